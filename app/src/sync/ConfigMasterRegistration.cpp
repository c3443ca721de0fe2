#include "app/sync/ConfigMasterRegistration.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <unistd.h>

#include <exception>

#include "app/sync/ConfigServerClient.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"

namespace vuna {

namespace {

// Fixed for the program: the same machine gives the same id to every run, and another program
// keyed otherwise gets another id from the same machine.
constexpr std::string_view kMachineIdKey = "vuna config client 7f3c9e21";

std::string Failure(int32_t code) { return "configuration server failure " + std::to_string(code); }

}  // namespace

std::u16string ConfigMachineId(std::u16string_view machineId) {
    const std::string text = Orvik::toUtf8(machineId);
    unsigned char digest[EVP_MAX_MD_SIZE] = {};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), kMachineIdKey.data(), int(kMachineIdKey.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length))
        return {};
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::u16string ConfigMachineId() {
    std::u16string id = plat::DesktopIntegration::MachineId();
    if (id.empty()) {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0) id = Orvik::fromUtf8(host);
    }
    return ConfigMachineId(id);
}

bool RegisterConfigMaster(ConfigServerClient& client, std::u16string_view accountId, int32_t& error,
                          std::u16string& uploadId, std::string& reason) {
    try {
        const RegisterReply reply = client.registerConfigClient(std::u16string(accountId), ConfigMachineId());
        error = reply.error;
        uploadId = reply.uploadId;
        return true;
    } catch (int32_t code) {
        reason = Failure(code);
    } catch (const std::exception& failure) {
        reason = failure.what();
    }
    return false;
}

bool UnregisterConfigMaster(ConfigServerClient& client, std::u16string_view accountId, std::string& reason) {
    try {
        client.unregisterConfigClient(std::u16string(accountId));
        return true;
    } catch (int32_t code) {
        reason = Failure(code);
    } catch (const std::exception& failure) {
        reason = failure.what();
    }
    return false;
}

}  // namespace vuna

#include "orvik/CheckSignature.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "orvik/TextConvert.h"

namespace Orvik {

namespace {

enum class Verdict { verified, notSigned, unknownError, notTrusted, failed };

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

std::mutex g_keyLock;
KeyPtr g_trustedKey;  // guarded by g_keyLock

KeyPtr parseKey(std::string_view pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  BIO_free);
    if (!bio) return nullptr;
    KeyPtr key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key) return nullptr;
    const int id = EVP_PKEY_get_base_id(key.get());
    return (id == EVP_PKEY_ED25519 || id == EVP_PKEY_RSA) ? std::move(key) : nullptr;
}

KeyPtr trustedKey() {
    const std::lock_guard<std::mutex> hold(g_keyLock);
    if (!g_trustedKey) return nullptr;
    EVP_PKEY_up_ref(g_trustedKey.get());
    return KeyPtr(g_trustedKey.get());
}

bool readWhole(const std::string& path, std::vector<unsigned char>& bytes, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && bytes.size() <= limit;
}

// 1 verified, 0 not, -1 an error of the library (left in OpenSSL's error queue).
int verify(EVP_PKEY* key, const std::string& path, const std::vector<unsigned char>& signature,
           bool& readFailed) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx) return -1;
    if (EVP_PKEY_get_base_id(key) == EVP_PKEY_ED25519) {
        // Ed25519 signs the whole message at once.
        std::vector<unsigned char> message;
        if (!readWhole(path, message, SIZE_MAX)) {
            readFailed = true;
            return -1;
        }
        if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1) return -1;
        return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(),
                                message.size()) == 1
                   ? 1
                   : 0;
    }
    EVP_PKEY_CTX* pctx = nullptr;
    if (EVP_DigestVerifyInit(ctx.get(), &pctx, EVP_sha256(), nullptr, key) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(pctx, EVP_sha256()) != 1 ||
        EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, RSA_PSS_SALTLEN_AUTO) != 1)
        return -1;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        readFailed = true;
        return -1;
    }
    std::vector<char> block(1 << 16);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize n = in.gcount();
        if (n > 0 && EVP_DigestVerifyUpdate(ctx.get(), block.data(), static_cast<std::size_t>(n)) != 1)
            return -1;
    }
    if (in.bad()) {
        readFailed = true;
        return -1;
    }
    return EVP_DigestVerifyFinal(ctx.get(), signature.data(), signature.size()) == 1 ? 1 : 0;
}

// Control characters of a name must not break the verdict into lines of its own.
std::string printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
}

}  // namespace

bool CheckSignature::check(const char16_t* path) {
    std::u16string verdict;
    return check(path, verdict);
}

bool CheckSignature::check(const char16_t* path, std::u16string& verdictLine) {
    const std::string file = path != nullptr ? toUtf8(path) : std::string();
    const std::string shown = printable(file);
    Verdict verdict = Verdict::failed;
    unsigned long error = 0;

    std::ifstream probe(file, std::ios::binary);
    if (file.empty() || !probe) {
        verdict = Verdict::unknownError;
    } else {
        probe.close();
        std::vector<unsigned char> signature;
        std::ifstream sig(file + ".sig", std::ios::binary);
        if (!sig) {
            verdict = Verdict::notSigned;
        } else if (!readWhole(file + ".sig", signature, 64 * 1024) || signature.empty()) {
            verdict = Verdict::notTrusted;
        } else if (KeyPtr key = trustedKey(); !key) {
            verdict = Verdict::notTrusted;
        } else {
            ERR_clear_error();
            bool readFailed = false;
            const int result = verify(key.get(), file, signature, readFailed);
            if (result == 1)
                verdict = Verdict::verified;
            else if (result == 0)
                verdict = Verdict::notTrusted;
            else if (readFailed)
                verdict = Verdict::unknownError;
            else
                error = ERR_get_error();
            ERR_clear_error();
        }
    }

    std::string line;
    switch (verdict) {
        case Verdict::verified:
            line = "The file \"" + shown + "\" is signed and the signature was verified.";
            break;
        case Verdict::notSigned:
            line = "The file \"" + shown + "\" is not signed.";
            break;
        case Verdict::unknownError:
            line = "An unknown error occurred trying to verify the signature of the \"" + shown + "\" file.";
            break;
        case Verdict::notTrusted:
            line = "The signature is present, but not trusted.";
            break;
        case Verdict::failed: {
            char code[32];
            std::snprintf(code, sizeof code, "0x%lx", error);
            line = std::string("Error is: ") + code + ".";
            break;
        }
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    verdictLine = fromUtf8(line);
    return verdict == Verdict::verified;
}

bool CheckSignature::setTrustedKey(std::string_view pem) {
    KeyPtr key = parseKey(pem);
    if (!key) return false;
    const std::lock_guard<std::mutex> hold(g_keyLock);
    g_trustedKey = std::move(key);
    return true;
}

void CheckSignature::clearTrustedKey() {
    const std::lock_guard<std::mutex> hold(g_keyLock);
    g_trustedKey.reset();
}

}  // namespace Orvik

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FakeConfigServer.h"
#include "TestHarness.h"
#include "app/DefaultConfig.h"
#include "app/sync/ConfigMasterRegistration.h"
#include "app/sync/ConfigServerClient.h"
#include "config/AppConfigRoot.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CSettingsList.h"
#include "dialogs/SettingsListCommands.h"
#include "dialogs/SettingsListHost.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"

namespace vuna {
namespace {

using test::CannedReply;
using test::FakeConfigServer;
using test::RecordedRequest;
using test::TempFolder;

// The list's host as the program has it for the registration, over the test's client, folder and
// a recording file manager.
class MasterHost : public SettingsListHost {
public:
    void BroadcastTimePatternTest(const char16_t*) override {}
    void UpdateAllViews(uint32_t, bool) override {}
    std::vector<plat::Hwnd> ViewListWindows() override { return {}; }
    std::vector<std::u16string> GetMacroNames(bool) override { return {}; }
    std::vector<std::u16string> FormatterNames() override { return {}; }
    bool IsPortable() override { return false; }
    void RegisterFileTypes(std::u16string_view, bool) override {}
    void UpdateOpenWithLists(std::u16string_view, std::u16string_view) override {}
    void SetNetworkDrives(std::u16string_view) override {}
    void SetTempFolder(std::u16string_view) override {}
    void SetFilterSourceLimit(int64_t) override {}
    void ApplyColorScheme(CIVunaColoring coloring, bool dark) override {
        vuna::ApplyColorScheme(coloring, dark);
    }
    bool RegisterConfigClient(std::u16string_view accountId, int32_t& error, std::u16string& uploadId,
                              std::string& reason) override {
        return RegisterConfigMaster(*client, accountId, error, uploadId, reason);
    }
    bool UnregisterConfigClient(std::u16string_view accountId, std::string& reason) override {
        return UnregisterConfigMaster(*client, accountId, reason);
    }
    std::u16string SharedCodeFilePath() override { return codeFile; }
    void ShowFileInExplorer(std::u16string_view path) override { shown.emplace_back(path); }

    std::unique_ptr<ConfigServerClient> client;
    std::u16string codeFile;
    std::vector<std::u16string> shown;
};

std::string Member(const RecordedRequest& request, const char16_t* name) {
    const ConfigServerReply reply = parseJsonReply(request.body);
    const auto found = reply.find(name);
    if (found != reply.end()) return Orvik::toUtf8(found->second);
    const auto param = request.params.find(Orvik::toUtf8(name));
    return param == request.params.end() ? std::string() : param->second;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A port on 127.0.0.1 where nobody listens.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

constexpr const char* kTemplate =
    "using System;\r\nusing System.Diagnostics;\r\nusing System.Collections;\r\nusing "
    "System.Collections.Generic;\r\n"
    "using System.IO;\r\nusing System.Linq;\r\nusing Vuna;\r\nusing System.Globalization;\r\nusing "
    "System.Drawing;\r\n"
    "using System.ComponentModel;\r\n\r\n\r\n// add shared macros here!";

class ConfigMasterRegistration : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        if (!server.Running()) GTEST_SKIP() << "the loopback HTTPS server could not start";
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(root.get());
        shared = CISharedConfig(root.get()->GetSharedConfig(), false);
        shared.setAccountId(u"acc1");
        host.client = server.Client();
        codePath = folder.Path() + "/shared/macros/code.cs";
        host.codeFile = Orvik::fromUtf8(codePath);
        CSettingsList::SetOpenWithRefreshed(true);
    }
    void TearDown() override {
        if (list.IsWindow()) plat::DestroyWindow(list.GetHwnd());
        config::SetAppConfigRoot(nullptr);
        ActiveWindowTest::TearDown();
    }
    // Opens the list, selects "Master ID" and chooses "Register as config master".
    void Register() {
        ASSERT_TRUE(list.Create(Host(), {0, 0, 320, 400}));
        list.Initialize(root, nullptr, &host);
        for (bool changed = true; changed;) {
            changed = false;
            for (const SettingsItemPtr& item : list.lines)
                if (!item->children.empty() && !item->expanded) changed = item->expanded = true;
            list.RebuildLines(false, false);
        }
        const auto row = std::find_if(list.lines.begin(), list.lines.end(), [](const SettingsItemPtr& item) {
            return item->id == eSetting_RemoteId;
        });
        ASSERT_NE(row, list.lines.end());
        list.SelectLine(int64_t(row - list.lines.begin()), 0, false, false);
        std::set<uint32_t> hidden;
        list.GetHiddenCommands(hidden);
        ASSERT_FALSE(hidden.contains(ID_REGISTER_CONFIG_MASTER));
        RunSettingsListCommand(list, ID_REGISTER_CONFIG_MASTER);
    }
    std::u16string RemoteId() { return shared.getRemoteId() ? shared.getRemoteId() : u""; }
    std::u16string SlaveId() { return shared.getEncryptionID() ? shared.getEncryptionID() : u""; }

    FakeConfigServer server;
    TempFolder folder;
    std::string codePath;
    CIAppConfig root;
    CISharedConfig shared;
    MasterHost host;
    CSettingsList list;
};

TEST_F(ConfigMasterRegistration, AskedToRegisterAgainItUnregistersThenTakesTheNewUploadId) {
    int posts = 0;
    server.SetResponder([&](const httplib::Request& request) {
        if (request.method == "DELETE") return CannedReply{200, R"({"Error":"0"})"};
        return ++posts == 1 ? CannedReply{200, R"({"Error":"-10"})"}
                            : CannedReply{200, R"({"Error":"0","UploadId":"UP1","ClientId":"C1"})"};
    });
    Register();
    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[1].method, "DELETE");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(Member(requests[1], u"License"), "acc1");
    // The machine is named the same each time, never by its raw id.
    const std::string sysId = Member(requests[0], u"SysId");
    EXPECT_EQ(sysId.size(), 64u);
    EXPECT_EQ(Member(requests[2], u"SysId"), sysId);
    EXPECT_EQ(Orvik::fromUtf8(sysId), ConfigMachineId());
    EXPECT_NE(Orvik::fromUtf8(sysId), plat::DesktopIntegration::MachineId());

    EXPECT_EQ(RemoteId(), u"UP1");
    EXPECT_TRUE(list.sharedConfigActive);
    EXPECT_EQ(SlaveId().size(), 64u);
    EXPECT_EQ(ReadAll(codePath), kTemplate);
    EXPECT_EQ(host.shown, std::vector<std::u16string>{host.codeFile});
}

TEST_F(ConfigMasterRegistration, AnExistingCodeFileKeepsItsContentAndIsNotShown) {
    std::filesystem::create_directories(std::filesystem::path(codePath).parent_path());
    std::ofstream(codePath) << "// mine";
    server.SetResponder([](const httplib::Request&) {
        return CannedReply{200, R"({"Error":"0","UploadId":"UP2"})"};
    });
    Register();
    EXPECT_EQ(RemoteId(), u"UP2");
    EXPECT_EQ(SlaveId().size(), 64u);
    EXPECT_EQ(ReadAll(codePath), "// mine");
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(ConfigMasterRegistration, NoUploadIdOrNoServerChangesNothing) {
    server.SetResponder([](const httplib::Request&) {
        return CannedReply{200, R"({"Error":"0","UploadId":""})"};
    });
    Register();
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(RemoteId(), u"");
    EXPECT_EQ(SlaveId(), u"");
    EXPECT_FALSE(list.sharedConfigActive);
    EXPECT_FALSE(std::filesystem::exists(codePath));
    EXPECT_TRUE(host.shown.empty());

    plat::DestroyWindow(list.GetHwnd());
    const int port = ClosedPort();
    ASSERT_GT(port, 0);
    host.client = std::make_unique<ConfigServerClient>(u"127.0.0.1", port, server.CertificateFile());
    Register();
    EXPECT_EQ(RemoteId(), u"");
    EXPECT_EQ(SlaveId(), u"");
    EXPECT_FALSE(std::filesystem::exists(codePath));
    EXPECT_TRUE(host.shown.empty());
}

TEST(ConfigMachineIdTest, SameForTheSameMachineAndNeverTheRawId) {
    const std::u16string raw = u"0123456789abcdef0123456789abcdef";
    EXPECT_EQ(ConfigMachineId(raw), ConfigMachineId(raw));
    EXPECT_NE(ConfigMachineId(raw), ConfigMachineId(u"0123456789abcdef0123456789abcdee"));
    EXPECT_EQ(ConfigMachineId(raw).find(raw), std::u16string::npos);
    EXPECT_EQ(ConfigMachineId().size(), 64u);
}

}  // namespace
}  // namespace vuna

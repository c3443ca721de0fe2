#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FakeConfigServer.h"
#include "RemoteConfigSupport.h"
#include "app/sync/RemoteConfig.h"
#include "orvik/Compress.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/FileTools.h"
#include "orvik/ThreadId.h"

namespace vuna::test {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(RemoteConfigTexts, PayloadNeedsItsKey) {
    const Bytes plain{'s', 'h', 'a', 'r', 'e', 'd'};
    const Bytes sealed = RemoteConfig::CryptPayload(plain, u"K1", true);
    ASSERT_GE(sealed.size(), 16u);
    struct Case {
        Bytes bytes;
        std::u16string key;
        bool encrypt;
        Bytes expected;
    } cases[] = {
        {sealed, u"K1", false, plain},
        {sealed, u"K2", false, {}},
        {sealed, u"", false, {}},
        {plain, u"", true, {}},
        {Bytes(sealed.begin(), sealed.begin() + 15), u"K1", false, {}},
        {{}, u"K1", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteConfig::CryptPayload(c.bytes, c.key, c.encrypt), c.expected)
            << Orvik::toUtf8(c.key) << " " << c.bytes.size() << " bytes";
}

TEST(RemoteConfigTexts, GroupedNumbers) {
    struct Case {
        uint64_t value;
        std::u16string expected;
    } cases[] = {{0, u"0"},
                 {999, u"999"},
                 {1000, u"1.000"},
                 {1234567, u"1.234.567"},
                 {18446744073709551615ull, u"18.446.744.073.709.551.615"}};
    for (const Case& c : cases) EXPECT_EQ(FormatGroupedNumber(c.value), c.expected);
    EXPECT_TRUE(FormatStatusText(10373, u"Done").starts_with(u"I:"));
    EXPECT_TRUE(FormatStatusText(10373, u"Done").ends_with(u"|Done"));
}

TEST(RemoteConfigFiles, BothFilesExistAfterConstructionAndDamagedOnesAreReplaced) {
    TempFolder temp;
    std::filesystem::create_directories(temp / "shared");
    { std::ofstream(temp / "shared/server.cfg") << "<Root><broken"; }
    SyncHost host;
    ConfigServerClient client(u"127.0.0.1", 1);
    RemoteConfig remote({Orvik::fromUtf8(temp / "shared"), {}, u"user.bin"}, host, client);
    EXPECT_TRUE(std::filesystem::is_regular_file(temp / "shared/local.cfg"));
    EXPECT_TRUE(remote.GetServerConfig(true).get());
    EXPECT_TRUE(remote.GetLocalConfig(false).get());
    ConfigBasePtr again;
    EXPECT_TRUE(RemoteConfig::LoadOrCreate(remote.ServerPath(), again).get());
}

class RemoteConfigSync : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Running()); }

    FakeConfigServer server;
    std::unique_ptr<ConfigServerClient> client = server.Client();
};

TEST_F(RemoteConfigSync, StartUpdateQueuesOnlyWithAKeyAndNeverTwice) {
    SyncMachine machine(client.get());
    // No key: nothing queued, nothing asked.
    machine.remote->StartUpdate();
    EXPECT_FALSE(machine.remote->IsUpdatePending());

    machine.Shared().setEncryptionID(u"K");
    *machine.remote->BusyFlag() = true;
    machine.remote->StartUpdate();
    EXPECT_FALSE(machine.remote->IsUpdatePending());
    *machine.remote->BusyFlag() = false;

    machine.remote->StartUpdate();
    EXPECT_TRUE(machine.remote->IsUpdatePending());
    EXPECT_TRUE(machine.remote->Busy());
    machine.remote->StartUpdate();
    machine.FinishDownload();
    EXPECT_FALSE(machine.remote->IsUpdatePending());
    EXPECT_FALSE(machine.remote->Busy());
    EXPECT_EQ(server.Requests().size(), 1u);
    // The server holds nothing: the update says so.
    EXPECT_EQ(machine.host.statuses,
              (std::vector<std::u16string>{u"No data received - check connection / settings!"}));
}

// The debug log written to a file of the test for its lifetime, at the given level.
class ScopedDebugLog {
public:
    explicit ScopedDebugLog(Orvik::eMessageLevel level)
        : m_log(Orvik::DebugMessenger::getInstance()), m_level(m_log.getLevel()) {
        m_log.setLevel(level);
        m_log.openDumpFile(Orvik::fromUtf8(m_temp / "debug.log").c_str(), false);
    }
    ~ScopedDebugLog() {
        m_log.closeDumpFile();
        m_log.setLevel(m_level);
    }
    std::string Text() {
        m_log.closeDumpFile();
        std::ifstream in(m_temp / "debug.log");
        std::stringstream text;
        text << in.rdbuf();
        m_log.openDumpFile(Orvik::fromUtf8(m_temp / "debug.log").c_str(), true);
        return text.str();
    }

private:
    TempFolder m_temp;
    Orvik::DebugMessenger& m_log;
    Orvik::eMessageLevel m_level;
};

TEST_F(RemoteConfigSync, SkippedUpdatesAndLockTrafficGoToTheDebugLogAboveLevelTwo) {
    struct Case {
        Orvik::eMessageLevel level;
        bool logged;
    } cases[] = {{Orvik::eLevelDebug, true}, {Orvik::eLevelWarning, false}};
    for (const Case& c : cases) {
        ScopedDebugLog log(c.level);
        SyncMachine machine(client.get());
        machine.Shared().setEncryptionID(u"K");
        *machine.remote->BusyFlag() = true;
        machine.remote->StartUpdate();
        EXPECT_FALSE(machine.remote->IsUpdatePending());
        client->setTrace(true);
        client->unregisterConfigClient(u"a");
        client->setTrace(false);
        const std::string text = log.Text();
        char id[16];
        std::snprintf(id, sizeof id, "%08x", unsigned(Orvik::currentThreadId()));
        const std::string thread = std::string(" from thread ") + id;
        for (const std::string& line :
             {std::string("Update skipped -- lock found!"), "Lock" + thread, "Lock" + thread + " finished",
              "Leave" + thread, "Leave" + thread + " finished"})
            EXPECT_EQ(text.find(line) != std::string::npos, c.logged) << line << " at level " << c.level;
    }
    // A second request while one is queued writes nothing.
    ScopedDebugLog log(Orvik::eLevelDebug);
    SyncMachine machine(client.get());
    machine.Shared().setEncryptionID(u"K");
    machine.remote->StartUpdate();
    machine.remote->StartUpdate();
    machine.FinishDownload();
    EXPECT_EQ(log.Text().find("Update skipped"), std::string::npos);
}

TEST_F(RemoteConfigSync, OwnerGoingAwayDoesNotWaitForARunningDownload) {
    std::atomic<bool> asked{false};
    std::atomic<bool> release{false};
    server.SetResponder([&](const httplib::Request&) {
        asked = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return CannedReply{200, R"({"FileId":"late"})"};
    });
    // Should the owner wait after all, the server lets go after three seconds.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        release = true;
    });
    auto machine = std::make_unique<SyncMachine>(client.get());
    machine->Shared().setEncryptionID(u"K");
    machine->remote->StartUpdate();
    while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    machine.reset();
    EXPECT_FALSE(release.load());
    release = true;
    releaser.join();
    // The package ends on its own, touching nothing of its owner.
    Orvik::ThreadPool::getStandardThreadPool().waitForFinished();
}

TEST_F(RemoteConfigSync, UploadOfAMissingOrEmptyFileIsRefused) {
    SyncMachine machine(client.get());
    { std::ofstream(machine.temp / "empty.bin"); }
    EXPECT_EQ(
        machine.remote->UploadFile(Orvik::fromUtf8(machine.temp / "missing.bin"), u"a", u"f", u"upload-1"),
        -2);
    EXPECT_EQ(
        machine.remote->UploadFile(Orvik::fromUtf8(machine.temp / "empty.bin"), u"a", u"f", u"upload-1"), -2);
    { std::ofstream(machine.temp / "data.bin") << "data"; }
    EXPECT_EQ(machine.remote->UploadFile(Orvik::fromUtf8(machine.temp / "data.bin"), u"a", u"f", u"upload-1"),
              1);
    EXPECT_EQ(server.StoredContent("f"), std::optional<std::string>("64617461"));
}

TEST_F(RemoteConfigSync, MasterToServerToSlaveMergesSharedItemsAndKeepsOwnOnes) {
    SyncMachine master(client.get());
    master.MakeMaster("upload-1", u"K");
    master.AddAlias(u"Hosts", u"uid-alias", true);
    master.AddHighlight(u"Errors", u"uid-hl", true);
    master.AddHighlight(u"MasterOnly", u"uid-private", false);
    master.remote->SendSharedSettings();
    ASSERT_EQ(master.host.statuses.size(), 1u);
    EXPECT_TRUE(master.host.statuses[0].ends_with(u"|Send config succeeded!"));
    EXPECT_EQ(Orvik::toUtf8(master.Shared().getChangeId()), "id1");
    EXPECT_TRUE(FileTools::compareFiles(master.remote->LocalPath(), master.remote->ServerPath()));
    EXPECT_TRUE(std::filesystem::is_regular_file(master.temp / "shared/local.bak"));

    SyncMachine slave(client.get());
    slave.Shared().setEncryptionID(u"K");
    slave.AddHighlight(u"Errors", u"uid-own", false);  // the user's own, same name
    slave.AddHighlight(u"Stale", u"uid-stale", true);  // shared before, gone on the master
    slave.AddAlias(u"Hosts", u"uid-alias", true);      // shared and unchanged
    slave.CopyAliasFrom(master, u"uid-alias");
    slave.remote->StartUpdate();
    slave.FinishDownload();

    EXPECT_TRUE(slave.host.statuses.empty());
    EXPECT_EQ(Orvik::toUtf8(slave.Shared().getChangeId()), "id1");
    EXPECT_EQ(slave.host.changedBits & 0x80u, 0x80u);
    EXPECT_EQ(slave.HighlightNames(), (std::vector<std::u16string>{u"Errors(own)", u"Errors(shared)"}));
    EXPECT_EQ(slave.AliasNames(), (std::vector<std::u16string>{u"Hosts(shared)"}));
    // Only the new highlight filter changed; the alias came back as it was.
    EXPECT_EQ(slave.host.broadcasts, (std::vector<std::u16string>{u"uid-hl"}));

    // The same identity again: nothing merged.
    slave.host.statuses.clear();
    slave.host.broadcasts.clear();
    slave.remote->StartUpdate();
    slave.FinishDownload();
    EXPECT_EQ(slave.host.statuses, (std::vector<std::u16string>{u"User config up to date (unchanged)!"}));
    EXPECT_TRUE(slave.host.broadcasts.empty());
}

// The shared menu's entry names, and the reload interval.
std::pair<std::vector<std::u16string>, int> MenuAndInterval(const CISharedConfig& shared) {
    std::vector<std::u16string> names;
    ::Menu* menu = shared.get()->GetMenu();
    for (uint64_t i = 0; i < menu->GetEntryCount(); ++i) {
        ::Menu* entry = menu->GetEntryAt(i);
        names.push_back(entry->GetName());
        entry->Release();
    }
    menu->Release();
    return {names, shared.getReloadTimeout()};
}

void AddMenuEntry(const CISharedConfig& shared, const std::u16string& name) {
    ::Menu* menu = shared.get()->GetMenu();
    ::Menu* entry = menu->AddNewEntry();
    entry->SetName(name.c_str());
    entry->SetCommand(u"Macros.Run");
    entry->Release();
    menu->Release();
}

TEST_F(RemoteConfigSync, MenuAndIntervalReachOnlyMachinesThatShare) {
    SyncMachine master(client.get());
    master.MakeMaster("upload-1", u"K");
    AddMenuEntry(master.Shared(), u"Shared tool");
    master.Shared().setReloadTimeout(30);
    master.remote->SendSharedSettings();
    // The master keeps its own after a merge of what it sent.
    master.remote->ApplyServerConfig();
    EXPECT_EQ(MenuAndInterval(master.Shared()),
              (std::pair<std::vector<std::u16string>, int>{{u"Shared tool"}, 30}));

    SyncMachine slave(client.get());
    slave.Shared().setEncryptionID(u"K");
    AddMenuEntry(slave.Shared(), u"Old");
    slave.remote->StartUpdate();
    slave.FinishDownload();
    EXPECT_EQ(MenuAndInterval(slave.Shared()),
              (std::pair<std::vector<std::u16string>, int>{{u"Shared tool"}, 30}));

    // A machine that does not share keeps its own menu and interval at every start.
    SyncMachine alone(client.get());
    AddMenuEntry(alone.Shared(), u"Mine");
    alone.Shared().setReloadTimeout(5);
    alone.remote->ApplyServerConfig();
    EXPECT_EQ(MenuAndInterval(alone.Shared()), (std::pair<std::vector<std::u16string>, int>{{u"Mine"}, 5}));
}

TEST_F(RemoteConfigSync, ChangedItemsAreBroadcastOnceAliasesFirst) {
    SyncMachine master(client.get());
    master.MakeMaster("upload-1", u"K");
    master.AddHighlight(u"H1", u"h1", true);
    master.AddAlias(u"A1", u"a1", true);
    master.AddAlias(u"A2", u"a2", true);
    master.remote->SendSharedSettings();

    SyncMachine slave(client.get());
    slave.Shared().setEncryptionID(u"K");
    slave.AddAlias(u"A1 old", u"a1", true);
    slave.remote->StartUpdate();
    slave.FinishDownload();
    EXPECT_EQ(slave.host.broadcasts, (std::vector<std::u16string>{u"a1", u"a2", u"h1"}));
}

TEST_F(RemoteConfigSync, CodeFilesTravelBothWaysAndDeletionsArrive) {
    SyncMachine master(client.get());
    master.MakeMaster("upload-1", u"K");
    master.WriteCode("code.cs", "// shared code", -100);
    master.WriteCode("sub/tool.cs", "class Tool {}", -100);
    master.remote->SendSharedSettings();
    const std::vector<std::u16string> sent = master.host.lines;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].starts_with(u"Sending changes in file ./code.cs (14 bytes t = "))
        << Orvik::toUtf8(sent[0]);
    EXPECT_TRUE(sent[1].starts_with(u"Sending changes in file ./sub/tool.cs (13 bytes t = "))
        << Orvik::toUtf8(sent[1]);
    // The shared code of local.cfg is that of the shared code file.
    EXPECT_EQ(Orvik::toUtf8(master.LocalShared().getCode()), "// shared code");

    SyncMachine slave(client.get());
    slave.Shared().setEncryptionID(u"K");
    slave.remote->StartUpdate();
    slave.FinishDownload();
    EXPECT_EQ(slave.ReadCode("code.cs"), "// shared code");
    EXPECT_EQ(slave.ReadCode("sub/tool.cs"), "class Tool {}");

    // An unchanged file is not sent again; a deleted one goes as Deleted and disappears.
    master.host.lines.clear();
    std::filesystem::remove(master.CodePath("sub/tool.cs"));
    slave.SetCodeTime("sub/tool.cs", -50);
    master.remote->SendSharedSettings();
    EXPECT_TRUE(master.host.lines.empty());
    const auto files = RemoteConfig::CodeFilesOf(master.LocalShared());
    ASSERT_EQ(files.count(u"./sub/tool.cs"), 1u);
    EXPECT_TRUE(files.at(u"./sub/tool.cs").getDeleted());
    EXPECT_EQ(Orvik::toUtf8(files.at(u"./sub/tool.cs").getContent()), "");

    slave.remote->StartUpdate();
    slave.FinishDownload();
    EXPECT_FALSE(std::filesystem::exists(slave.CodePath("sub/tool.cs")));
    EXPECT_EQ(slave.ReadCode("code.cs"), "// shared code");
}

// Only ".cs" files below the macro folder are written, "\\" separators read as "/", never through
// a link, and names differing only by case are two files.
TEST_F(RemoteConfigSync, ServerNamesOutsideTheMacroFolderAreNeverWritten) {
    SyncMachine slave(client.get());
    namespace fs = std::filesystem;
    fs::create_directories(slave.temp / "outside");
    fs::create_symlink(slave.temp / "outside", slave.temp / "macros/link");
    { std::ofstream(slave.temp / "victim.txt") << "keep"; }
    fs::create_symlink(slave.temp / "victim.txt", slave.temp / "macros/target.cs");
    CISharedConfig serverShared(slave.remote->GetServerConfig(false).get()->GetSharedConfig(), false);
    for (const char16_t* name :
         {u"../escape.cs", u"./a/../../escape2.cs", u"/tmp/abs.cs", u"./fine.cs", u"./x.sh", u".\\sub\\x.cs",
          u"./link/evil.cs", u"./target.cs", u"./A.cs", u"./a.cs"}) {
        CICodeFile file(serverShared.get()->AddNewFile(), false);
        file.setName(name);
        file.setContent(name);
        // Newer than any local file, so that an existing one is replaced.
        file.setTimestamp(uint64_t(1) << 62);
    }
    slave.remote->WriteCodeFiles(serverShared);
    EXPECT_EQ(slave.ReadCode("fine.cs"), "./fine.cs");
    EXPECT_FALSE(fs::exists(slave.temp / "escape.cs"));
    EXPECT_FALSE(fs::exists(slave.temp / "escape2.cs"));
    EXPECT_FALSE(fs::exists("/tmp/abs.cs"));
    EXPECT_FALSE(fs::exists(slave.temp / "macros/x.sh"));
    EXPECT_EQ(slave.ReadCode("sub/x.cs"), ".\\sub\\x.cs");
    EXPECT_FALSE(fs::exists(slave.temp / "outside/evil.cs")) << "a folder that is a link to outside";
    std::ifstream victim(slave.temp / "victim.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep")
        << "never written through a link";
    EXPECT_FALSE(fs::is_symlink(slave.temp / "macros/target.cs"));
    EXPECT_EQ(slave.ReadCode("A.cs"), "./A.cs");
    EXPECT_EQ(slave.ReadCode("a.cs"), "./a.cs");
}

TEST_F(RemoteConfigSync, SendOutcomesAndTheirStatusTexts) {
    SyncMachine master(client.get());
    master.MakeMaster("upload-1", u"K");
    master.AddAlias(u"A", u"a", true);
    // Without a change nothing is sent, nothing shown.
    master.remote->SendSharedSettings();
    master.host.statuses.clear();
    server.ClearRequests();
    master.remote->SendSharedSettings();
    EXPECT_TRUE(master.host.statuses.empty());
    EXPECT_TRUE(server.Requests().empty());

    // server.cfg differs, but the server holds these very bytes.
    ConfigBasePtr holder;
    FileSystem::removeFile(master.remote->ServerPath());
    RemoteConfig::LoadOrCreate(master.remote->ServerPath(), holder);
    master.remote->SendSharedSettings();
    ASSERT_EQ(master.host.statuses.size(), 1u);
    EXPECT_TRUE(master.host.statuses[0].ends_with(u"|Send config omitted (unchanged)!"));
    EXPECT_EQ(Orvik::toUtf8(master.Shared().getChangeId()), "id1");

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::u16string status;
    } cases[] = {
        {"wrong upload id", [&] { server.SetUploadId("other"); }, u"|Send config failed (wrong upload ID)!"},
        {"refused",
         [&] {
             server.SetResponder([](const httplib::Request& req) {
                 return CannedReply{200, req.method == "GET" ? "{}" : R"({"Error":"-5"})"};
             });
         },
         u"|Send config failed (refused by the server)!"},
        {"no connection", [&] { master.UseClient(std::make_unique<ConfigServerClient>(u"127.0.0.1", 1)); },
         u"|Send config failed (connect error)!"},
    };
    for (const Case& c : cases) {
        c.arrange();
        master.AddAlias(Orvik::fromUtf8(c.name), Orvik::fromUtf8(c.name), true);
        const std::vector<uint8_t> serverBefore = FileTools::loadFile(master.remote->ServerPath());
        master.host.statuses.clear();
        master.remote->SendSharedSettings();
        ASSERT_EQ(master.host.statuses.size(), 1u) << c.name;
        EXPECT_TRUE(master.host.statuses[0].ends_with(c.status)) << c.name;
        EXPECT_EQ(Orvik::toUtf8(master.Shared().getChangeId()), "id1") << c.name;
        EXPECT_EQ(FileTools::loadFile(master.remote->ServerPath()), serverBefore) << c.name;
    }
    // Without an upload identity nothing happens at all.
    master.Shared().setRemoteId(u"");
    master.host.statuses.clear();
    master.remote->SendSharedSettings();
    EXPECT_TRUE(master.host.statuses.empty());
}

// Without an encryption key nothing is sent, and the status says why.
TEST_F(RemoteConfigSync, AnEmptyKeySendsNothing) {
    SyncMachine master(client.get());
    master.MakeMaster("upload-1", u"");
    master.AddAlias(u"A", u"a", true);
    server.ClearRequests();
    master.remote->SendSharedSettings();
    EXPECT_TRUE(server.Requests().empty());
    ASSERT_EQ(master.host.statuses.size(), 1u);
    EXPECT_EQ(master.host.statuses[0], FormatStatusText(10256, u"Send config failed (no encryption key)!"));
}

TEST_F(RemoteConfigSync, UnusableDownloadsLeaveServerCfgAlone) {
    SyncMachine master(client.get());
    master.MakeMaster("upload-1", u"K1");
    master.AddAlias(u"A", u"a", true);
    master.remote->SendSharedSettings();

    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char16_t* status;  // null: merged without a word
        const char* changeId;
    } cases[] = {
        {"wrong key", [] {}, u"No data received - check connection / settings!", ""},
        {"not compressed",
         [&] {
             const Bytes sealed = RemoteConfig::CryptPayload({'x', 'y', 'z'}, u"K2", true);
             server.StoreFile("user.bin", Orvik::toUtf8(bytesToHex(sealed)), "id9");
         },
         u"No data received - check connection / settings!", ""},
        {"deflated text that is no configuration",
         [&] {
             const std::string text = "just some text, no configuration";
             const Bytes sealed =
                 RemoteConfig::CryptPayload(Compress::deflate(Bytes(text.begin(), text.end())), u"K2", true);
             server.StoreFile("user.bin", Orvik::toUtf8(bytesToHex(sealed)), "id10");
         },
         u"No data received - check connection / settings!", ""},
        {"a configuration of another kind",
         [&] {
             const std::string text = "<Root Type=\"37\"><Name>x</Name></Root>";
             const Bytes sealed =
                 RemoteConfig::CryptPayload(Compress::deflate(Bytes(text.begin(), text.end())), u"K2", true);
             server.StoreFile("user.bin", Orvik::toUtf8(bytesToHex(sealed)), "id11");
         },
         u"No data received - check connection / settings!", ""},
        {"status 500",
         [&] { server.SetResponder([](const httplib::Request&) {
                   return CannedReply{500, "{}"};
               }); },
         u"No data received - check connection / settings!", ""},
        {"empty content, new identity",
         [&] {
             server.SetResponder([](const httplib::Request&) {
                 return CannedReply{200, R"({"FileId":"id7"})"};
             });
         },
         nullptr, "id7"},
    };
    for (const Case& c : cases) {
        SyncMachine slave(client.get());
        slave.Shared().setEncryptionID(u"K2");
        const std::vector<uint8_t> before = FileTools::loadFile(slave.remote->ServerPath());
        const uint64_t sharedBefore = slave.host.config.getGallery().getStoredAliasCount();
        c.arrange();
        slave.remote->StartUpdate();
        slave.FinishDownload();
        if (c.status) {
            EXPECT_EQ(slave.host.statuses, (std::vector<std::u16string>{c.status})) << c.name;
        } else {
            EXPECT_TRUE(slave.host.statuses.empty()) << c.name;
        }
        EXPECT_EQ(Orvik::toUtf8(slave.Shared().getChangeId()), c.changeId) << c.name;
        EXPECT_EQ(FileTools::loadFile(slave.remote->ServerPath()), before) << c.name;
        EXPECT_EQ(slave.host.config.getGallery().getStoredAliasCount(), sharedBefore) << c.name;
        EXPECT_FALSE(slave.remote->Busy()) << c.name;
    }
}

}  // namespace
}  // namespace vuna::test

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <functional>
#include <vector>

#include "TestFolder.h"
#include "engine/FileMirrorRegistry.h"
#include "engine/NetworkPath.h"
#include "engine/SharedFileHandle.h"
#include "orvik/MonotonicClock.h"
#include "engine/internal/SharedFileHandleUse.h"

using namespace vuna;

namespace {

class SharedFileHandleTest : public TestFolder {
protected:
    std::string ReadVia(SharedFileHandle& h, std::int64_t count, std::int64_t position) {
        std::string out(static_cast<std::size_t>(count), '\0');
        out.resize(static_cast<std::size_t>(h.Read(out.data(), count, position)));
        return out;
    }
};

struct Step {
    const char* what;
    std::function<void(const std::string&)> change;
    FileState expected;
};

// The states a watcher sees over a file's life; a second reader holds the file open the whole
// time, so replacement must be seen by identity, not by a failed open.
TEST_F(SharedFileHandleTest, ScriptedChangesGiveTheirStates) {
    const std::string path = Path("app.log");
    WriteFile(path, "first line\n");
    SetModified(path, 1000);
    SharedFileHandle handle(path);
    EXPECT_EQ(handle.FirstCheck(), eFileState_Continued) << "first check of a non-empty file";
    SharedFileHandleUse otherReader(handle);
    ASSERT_TRUE(otherReader.IsValid());

    const std::vector<Step> steps = {
        {"no change", [](const std::string&) {}, eFileState_Unchanged},
        {"append", [](const std::string& p) { AppendFile(p, "second line\n"); }, eFileState_Continued},
        {"still nothing", [](const std::string&) {}, eFileState_Unchanged},
        {"truncate", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 5), 0); },
         eFileState_Recreated},
        {"rewrite same size",
         [](const std::string& p) {
             WriteFile(p, "xxxxx");
             SetModified(p, 2000);
         },
         eFileState_Recreated},
        {"delete", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, eFileState_Deleted},
        {"still gone", [](const std::string&) {}, eFileState_Deleted},
        {"comes back",
         [](const std::string& p) {
             WriteFile(p, "new file\n");
             SetModified(p, 3000);
         },
         eFileState_Recreated},
        {"rename away and replace",
         [](const std::string& p) {
             ASSERT_EQ(::rename(p.c_str(), (p + ".1").c_str()), 0);
             // Same size and time as the old one: only the identity tells them apart.
             WriteFile(p, "new file\n");
             SetModified(p, 3000);
         },
         eFileState_Recreated},
        {"settled", [](const std::string&) {}, eFileState_Unchanged},
    };
    for (const Step& step : steps) {
        step.change(path);
        EXPECT_EQ(handle.CheckChange(true), step.expected) << step.what;
    }
    // After the replacement the handle reads the new file, not the one renamed away.
    EXPECT_EQ(ReadVia(handle, 100, 0), "new file\n");
}

TEST_F(SharedFileHandleTest, EmptyFileIsUnchangedUntilItGrows) {
    const std::string path = Path("empty.log");
    WriteFile(path, "");
    SharedFileHandle handle(path);
    EXPECT_EQ(handle.FirstCheck(), eFileState_Unchanged);
    AppendFile(path, "x");
    EXPECT_EQ(handle.CheckChange(), eFileState_Continued);
}

TEST_F(SharedFileHandleTest, SectionStartMovesAndResets) {
    const std::string path = Path("s.log");
    WriteFile(path, "0123456789");
    SharedFileHandle handle(path);
    EXPECT_EQ(handle.SetSectionStart(4), 4);
    EXPECT_EQ(handle.CheckChange(), eFileState_Recreated) << "a moved section is read anew";
    EXPECT_EQ(handle.CheckChange(), eFileState_Unchanged);
    {
        SharedFileHandleUse use(handle);
        EXPECT_EQ(ReadVia(handle, 3, 0), "456");
    }
    ASSERT_EQ(::truncate(path.c_str(), 2), 0);
    EXPECT_EQ(handle.CheckChange(), eFileState_Recreated);
    EXPECT_EQ(handle.GetSectionStart(), 0) << "a file shorter than the section start is shown from 0";
}

TEST_F(SharedFileHandleTest, AForgottenSectionMoveIsNotReported) {
    const std::string path = Path("s.log");
    WriteFile(path, "0123456789");
    SharedFileHandle handle(path);
    handle.SetSectionStart(4);
    handle.ClearSectionMoved();
    EXPECT_EQ(handle.CheckChange(), eFileState_Unchanged);
    EXPECT_EQ(handle.GetSectionStart(), 4) << "only the report is forgotten, not the move";
    AppendFile(path, "ab");
    EXPECT_EQ(handle.CheckChange(), eFileState_Continued);
}

TEST_F(SharedFileHandleTest, ChangeAfterAQuietSpellForcesAReload) {
    // The quiet spell passes on a clock of the test's own.
    struct ManualClock : MonotonicClock {
        std::int64_t now = 1000;
        std::int64_t NowMs() const override { return now; }
    } clock;
    MonotonicClock::Install(&clock);
    struct Uninstall {
        ~Uninstall() { MonotonicClock::Install(nullptr); }
    } uninstall;
    const std::string path = Path("quiet.log");
    WriteFile(path, "");
    SharedFileHandle::SetReloadTimeout(50);
    SharedFileHandle handle(path);
    AppendFile(path, "a");
    EXPECT_EQ(handle.CheckChange(true), eFileState_Continued) << "first change: nothing to compare with";
    clock.now += 40;
    AppendFile(path, "b");
    EXPECT_EQ(handle.CheckChange(true), eFileState_Continued) << "within the time-out";
    clock.now += 120;
    AppendFile(path, "b");
    EXPECT_EQ(handle.CheckChange(false), eFileState_Continued) << "not forced when not allowed";
    clock.now += 120;
    AppendFile(path, "c");
    EXPECT_EQ(handle.CheckChange(true), eFileState_Recreated);
    SharedFileHandle::SetReloadTimeout(0);
}

TEST_F(SharedFileHandleTest, FileIsOpenOnlyWhileUsed) {
    const std::string path = Path("u.log");
    WriteFile(path, "data");
    SharedFileHandle handle(path);
    EXPECT_FALSE(handle.IsOpen()) << "the first check closes what it opened";
    for (const bool firstReleasesFirst : {true, false}) {
        auto* a = new SharedFileHandleUse(handle);
        auto* b = new SharedFileHandleUse(handle);
        EXPECT_EQ(handle.UseCount(), 2);
        EXPECT_EQ(a->Handle(), b->Handle()) << "opened once";
        delete (firstReleasesFirst ? a : b);
        EXPECT_TRUE(handle.IsOpen());
        delete (firstReleasesFirst ? b : a);
        EXPECT_FALSE(handle.IsOpen());
    }
    EXPECT_EQ(ReadVia(handle, 4, 0), "") << "no read without an open file";
}

TEST_F(SharedFileHandleTest, MissingFileKeepsItsError) {
    SharedFileHandle handle(Path("none.log"));
    EXPECT_EQ(handle.FirstCheck(), eFileState_Deleted);
    EXPECT_EQ(handle.Acquire(), -1);
    EXPECT_EQ(handle.GetLastError(), ENOENT);
    EXPECT_EQ(handle.UseCount(), 0);
}

TEST_F(SharedFileHandleTest, TruncatedUnderAnOpenHandleGivesShortReads) {
    const std::string path = Path("t.log");
    WriteFile(path, PatternText(10000));
    SharedFileHandle handle(path);
    SharedFileHandleUse use(handle);
    ASSERT_EQ(::truncate(path.c_str(), 3000), 0);
    EXPECT_EQ(ReadVia(handle, 2000, 2500).size(), 500u);
    EXPECT_EQ(ReadVia(handle, 2000, 8000).size(), 0u);
    EXPECT_EQ(ReadVia(handle, 10, 2990), PatternText(3000).substr(2990));
}

class NetworkMirrorTest : public SharedFileHandleTest {
protected:
    void SetUp() override {
        SharedFileHandleTest::SetUp();
        SetForceNetworkPaths(true);
    }
    void TearDown() override {
        SetForceNetworkPaths(false);
        SharedFileHandleTest::TearDown();
    }
};

TEST_F(NetworkMirrorTest, RangesMergeAndRepeatedBytesComeFromTheCopy) {
    const std::string path = Path("net.log");
    const std::string content = PatternText(400);
    WriteFile(path, content);
    std::atomic<bool> mirrorOn{true};
    std::string tempPath;
    {
        SharedFileHandle handle(path, 0, 1, 0, &mirrorOn);
        auto mirror = handle.GetMirror();
        ASSERT_TRUE(mirror);
        tempPath = mirror->TempPath();
        EXPECT_TRUE(tempPath.ends_with(".log")) << tempPath;
        SharedFileHandleUse use(handle);
        EXPECT_EQ(ReadVia(handle, 100, 0), content.substr(0, 100));
        EXPECT_EQ(mirror->GetRanges(), (std::vector<NetworkMirror::Range>{{0, 100}}));
        EXPECT_EQ(ReadVia(handle, 100, 50), content.substr(50, 100));
        EXPECT_EQ(mirror->GetRanges(), (std::vector<NetworkMirror::Range>{{0, 150}}));
        EXPECT_EQ(ReadVia(handle, 20, 300), content.substr(300, 20));
        EXPECT_EQ(mirror->GetRanges(), (std::vector<NetworkMirror::Range>{{0, 150}, {300, 20}}));

        // A mirrored range needs no source at all.
        std::string direct(120, '\0');
        EXPECT_EQ(mirror->Read(direct.data(), 120, 10, -1, false), 120);
        EXPECT_EQ(direct, content.substr(10, 120));
        // A read spanning both ranges and the gap fills the gap from the source.
        EXPECT_EQ(ReadVia(handle, 250, 100), content.substr(100, 250));
        EXPECT_EQ(mirror->GetRanges(), (std::vector<NetworkMirror::Range>{{0, 350}}));
    }
    EXPECT_FALSE(Exists(tempPath)) << "the last release deletes the copy";
}

TEST_F(NetworkMirrorTest, RecreatedFileDropsTheMirror) {
    const std::string path = Path("net.log");
    WriteFile(path, "old content, long enough\n");
    std::atomic<bool> mirrorOn{true};
    SharedFileHandle handle(path, 0, 1, 0, &mirrorOn);
    ASSERT_TRUE(handle.GetMirror());
    const std::string tempPath = handle.GetMirror()->TempPath();
    {
        SharedFileHandleUse use(handle);
        EXPECT_EQ(ReadVia(handle, 11, 0), "old content");
    }
    ASSERT_EQ(::rename(path.c_str(), (path + ".1").c_str()), 0);
    WriteFile(path, "NEW");
    EXPECT_EQ(handle.CheckChange(), eFileState_Recreated);
    SharedFileHandleUse use(handle);
    EXPECT_EQ(ReadVia(handle, 11, 0), "NEW") << "no stale bytes from the copy";
    EXPECT_FALSE(handle.GetMirror());
    EXPECT_FALSE(mirrorOn.load()) << "the owner stops mirroring";
    EXPECT_FALSE(Exists(tempPath));
}

TEST_F(NetworkMirrorTest, MovedSectionStartKeepsMirrorPositionsRight) {
    const std::string path = Path("moved.log");
    const std::string content = PatternText(500);
    WriteFile(path, content);
    std::atomic<bool> on{true};
    SharedFileHandle handle(path, 0, 1, 0, &on);
    SharedFileHandleUse use(handle);
    EXPECT_EQ(ReadVia(handle, 300, 0), content.substr(0, 300));
    handle.SetSectionStart(200);
    EXPECT_EQ(handle.CheckChange(), eFileState_Recreated);
    EXPECT_EQ(ReadVia(handle, 200, 50), content.substr(250, 200))
        << "mirrored and fresh bytes at file positions";
    ASSERT_TRUE(handle.GetMirror());
    EXPECT_EQ(handle.GetMirror()->GetRanges(), (std::vector<NetworkMirror::Range>{{0, 450}}));
}

TEST_F(NetworkMirrorTest, HandlesOfOnePathShareOneMirror) {
    const std::string path = Path("shared.log");
    WriteFile(path, PatternText(1000));
    std::atomic<bool> on{true};
    auto first = std::make_unique<SharedFileHandle>(path, 0, 1, 0, &on);
    auto second = std::make_unique<SharedFileHandle>(path, 0, 1, 0, &on);
    ASSERT_EQ(first->GetMirror(), second->GetMirror());
    EXPECT_EQ(FileMirrorRegistry::UseCount(path), 2);
    const std::string tempPath = first->GetMirror()->TempPath();
    {
        SharedFileHandleUse use(*first);
        ReadVia(*first, 100, 0);
    }
    first.reset();
    EXPECT_EQ(FileMirrorRegistry::UseCount(path), 1);
    EXPECT_TRUE(second->GetMirror()->GetRanges().empty()) << "a release forgets the ranges for the rest";
    EXPECT_TRUE(Exists(tempPath));
    second.reset();
    EXPECT_EQ(FileMirrorRegistry::UseCount(path), 0);
    EXPECT_FALSE(Exists(tempPath));
}

TEST_F(NetworkMirrorTest, NoMirrorWithoutTheOwnersSetting) {
    const std::string path = Path("plain.log");
    WriteFile(path, "x");
    std::atomic<bool> off{false};
    SharedFileHandle withFlagOff(path, 0, 1, 0, &off);
    SharedFileHandle withoutFlag(path);
    EXPECT_FALSE(withFlagOff.GetMirror());
    EXPECT_FALSE(withoutFlag.GetMirror());
}

TEST(NetworkPath, LocalFoldersAreNotNetwork) {
    SetForceNetworkPaths(false);
    EXPECT_FALSE(IsNetworkPath("/proc/self/status"));
    EXPECT_FALSE(IsNetworkPath("/no/such/folder/file.log"));
    SetForceNetworkPaths(true);
    EXPECT_TRUE(IsNetworkPath("/proc/self/status"));
    SetForceNetworkPaths(false);
}

}  // namespace

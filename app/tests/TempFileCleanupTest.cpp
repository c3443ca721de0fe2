#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/TempFileCleanup.h"
#include "config/ConfigFiles.h"
#include "config/ConfigWrappers.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended and been reaped.
uint32_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return uint32_t(child);
}

TEST(TempFileCleanup, ProcessAliveness) {
    EXPECT_TRUE(IsProcessAlive(uint32_t(::getpid())));
    EXPECT_TRUE(IsProcessAlive(1)) << "another user's process counts as running";
    EXPECT_FALSE(IsProcessAlive(EndedProcessId()));
    EXPECT_FALSE(IsProcessAlive(0));
    EXPECT_FALSE(IsProcessAlive(0xFFFFFFFFu)) << "would be -1, every process";
}

// One list with an entry of each kind: only the ended process's regular files go; a folder and
// a link of an ended process stay with their entries and what the link points to survives.
TEST(TempFileCleanup, DeletesOnlyRegularFilesOfEndedProcesses) {
    test::TempFolder temp;
    const uint32_t self = uint32_t(::getpid());
    const uint32_t ended = EndedProcessId();
    test::WriteFile(temp / "live.tmp", "x");
    test::WriteFile(temp / "dead.tmp", "x");
    test::WriteFile(temp / "unknown.tmp", "x");
    test::WriteFile(temp / "dir.tmp/inner.txt", "keep");
    test::WriteFile(temp / "target.txt", "keep");
    fs::create_symlink(temp / "target.txt", temp / "link.tmp");
    struct Entry {
        std::string name;
        uint32_t pid;
        bool fileStays;
        bool entryStays;
    };
    const std::vector<Entry> entries = {
        {"live.tmp", self, true, true},       {"dead.tmp", ended, false, false},
        {"missing.tmp", ended, false, false}, {"dir.tmp", ended, true, true},
        {"link.tmp", ended, true, true},      {"unknown.tmp", 0, false, false},
    };
    const std::u16string list = Orvik::fromUtf8(temp / "tmpfiles.cfg");
    {
        config::ConfigFiles::File file = config::ConfigFiles::load(list, TempStorage::kTypeId);
        const CITempStorage root(file.base->getRoot(), false);
        TempStorage* storage = root.get();
        ASSERT_NE(storage, nullptr);
        for (const Entry& e : entries) {
            TempFileEntry* entry = storage->AddNewTempFile();
            entry->SetPath(Orvik::fromUtf8(temp / e.name).c_str());
            entry->SetProcessId(e.pid);
            entry->Release();
        }
        ASSERT_TRUE(config::ConfigFiles::save(file));
    }

    EXPECT_TRUE(CleanUpTempFiles(list));

    std::vector<std::string> kept;
    config::ConfigFiles::File file = config::ConfigFiles::load(list, TempStorage::kTypeId);
    const CITempStorage root(file.base->getRoot(), false);
    TempStorage* storage = root.get();
    ASSERT_NE(storage, nullptr);
    for (uint64_t i = 0; i < storage->GetTempFileCount(); ++i) {
        TempFileEntry* entry = storage->GetTempFileAt(i);
        kept.push_back(fs::path(Orvik::toUtf8(entry->GetPath())).filename().string());
        entry->Release();
    }
    std::vector<std::string> expectedKept;
    for (const Entry& e : entries) {
        if (e.entryStays) expectedKept.push_back(e.name);
        EXPECT_EQ(fs::exists(fs::symlink_status(temp / e.name)), e.fileStays) << e.name;
    }
    EXPECT_EQ(kept, expectedKept);
    EXPECT_TRUE(fs::exists(temp / "dir.tmp/inner.txt"));
    EXPECT_TRUE(fs::exists(temp / "target.txt"));
}

}  // namespace
}  // namespace vuna

#include "orvik/MonitoredFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include "TempTree.h"
#include "orvik/FileSystem.h"

namespace {

constexpr std::uint64_t kOldTime = 130000000000000000ULL;

class MonitoredTest : public TempTree {
protected:
    // Content written with a fixed old time, so that a rewrite shows as a new time.
    void writeOld(const std::string& rel, const std::string& content) const {
        write(rel, content);
        FileSystem::setTimestamp(wat(rel), kOldTime);
    }
    std::vector<std::string> listOf(const MonitoredFolder& folder) const {
        std::vector<std::string> names;
        for (const std::u16string& p : folder.getFileList())
            names.push_back(Orvik::toUtf8(p).substr(m_root.size() + 1));
        return names;
    }
};

TEST_F(MonitoredTest, FileReportsEachChangeOnce) {
    writeOld("a.log", "12345");
    MonitoredFile file(wat("a.log"));
    EXPECT_EQ(file.checkChange(), eNoChange);
    write("a.log", "54321");  // same size, new time
    EXPECT_EQ(file.checkChange(), eChanged);
    EXPECT_EQ(file.checkChange(), eNoChange);

    // Size alone, with the time put back to what was stored.
    const std::uint64_t time = FileSystem::getFileTime(wat("a.log"));
    write("a.log", "543210");
    FileSystem::setTimestamp(wat("a.log"), time);
    EXPECT_EQ(file.checkChange(), eChanged);

    std::filesystem::remove(at("a.log"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(file.checkChange(), eUnreadable);
    // The stored values survived: the same file back is no change.
    write("a.log", "543210");
    FileSystem::setTimestamp(wat("a.log"), time);
    EXPECT_EQ(file.checkChange(), eNoChange);
    EXPECT_EQ(Orvik::toUtf8(file.getFileName()), at("a.log"));
}

TEST_F(MonitoredTest, GrowthByExactly4GiBIsAChange) {
    // Sparse, so it takes no disk space.
    write("big.log", "x");
    ASSERT_EQ(truncate(at("big.log").c_str(), (1LL << 32) + 10), 0);
    FileSystem::setTimestamp(wat("big.log"), kOldTime);
    MonitoredFile file(wat("big.log"));
    if (truncate(at("big.log").c_str(), (2LL << 32) + 10) != 0) GTEST_SKIP() << "no sparse 8 GiB file here";
    FileSystem::setTimestamp(wat("big.log"), kOldTime);
    EXPECT_EQ(file.checkChange(), eChanged);

    MonitoredFolder folder(wat("*.log"));
    ASSERT_EQ(truncate(at("big.log").c_str(), (1LL << 32) + 10), 0);
    FileSystem::setTimestamp(wat("big.log"), kOldTime);
    EXPECT_EQ(folder.checkChange(), eChanged);
}

TEST_F(MonitoredTest, FolderSeesReplacedAddedAndRemovedFiles) {
    writeOld("m/a.vbs", "a");
    writeOld("m/b.vbs", "b");
    writeOld("m/c.js", "c");
    writeOld("m/d.txt", "d");
    MonitoredFolder folder(wat("m/*.vbs;*.js"));
    EXPECT_EQ(listOf(folder), (std::vector<std::string>{"m/a.vbs", "m/b.vbs", "m/c.js"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(folder.checkChange(), eNoChange);

    // Replaced by a file of another name: same count, new name.
    std::filesystem::rename(at("m/b.vbs"), at("m/e.vbs"));
    EXPECT_EQ(folder.checkChange(), eChanged);
    EXPECT_EQ(listOf(folder), (std::vector<std::string>{"m/a.vbs", "m/c.js", "m/e.vbs"}));
    EXPECT_EQ(folder.checkChange(), eNoChange);

    write("m/c.js", "changed");
    EXPECT_EQ(folder.checkChange(), eChanged);
    EXPECT_EQ(folder.checkChange(), eNoChange);

    writeOld("m/f.js", "f");
    EXPECT_EQ(folder.checkChange(), eChanged);
    writeOld("m/g.txt", "not watched");
    EXPECT_EQ(folder.checkChange(), eNoChange);
    for (const char* name : {"m/a.vbs", "m/c.js", "m/e.vbs", "m/f.js"}) std::filesystem::remove(at(name));
    EXPECT_EQ(folder.checkChange(), eChanged);
    EXPECT_TRUE(folder.getFileList().empty());
    EXPECT_EQ(folder.checkChange(), eNoChange);
}

TEST_F(MonitoredTest, PatternsOfOneFolder) {
    writeOld("m/a.log", "a");
    writeOld("m/b.txt", "b");
    struct Case {
        std::string path;
        std::vector<std::string> files;
    } cases[] = {
        {"m/*.log;*.txt", {"m/a.log", "m/b.txt"}}, {"m/*.log", {"m/a.log"}},
        {"m/*.log;;*.log", {"m/a.log"}},  // overlapping patterns count each file once
        {"m/*", {"m/a.log", "m/b.txt"}},           {"nowhere/*.log", {}},
    };
    for (const Case& c : cases) {
        MonitoredFolder folder(wat(c.path));
        EXPECT_EQ(listOf(folder), c.files) << c.path;
        EXPECT_EQ(folder.checkChange(), eNoChange) << c.path;
        EXPECT_EQ(Orvik::toUtf8(folder.getStoredPath()), at(c.path));
    }
    MonitoredFolder empty;
    EXPECT_EQ(empty.checkChange(), eNoChange);
    EXPECT_TRUE(MonitoredFolder(u"/a") < MonitoredFolder(u"/b"));
    EXPECT_FALSE(MonitoredFolder(u"/a") < MonitoredFolder(u"/A"));
}

TEST_F(MonitoredTest, FoundButUnreadableFileReportsTwo) {
    // A dangling link is listed by the finder but has no time to read.
    writeOld("m/a.log", "a");
    writeOld("m/target", "t");
    ASSERT_EQ(symlink(at("m/target").c_str(), at("m/b.log").c_str()), 0);
    MonitoredFolder folder(wat("m/*.log"));
    ASSERT_EQ(folder.getFileList().size(), 2u);
    std::filesystem::remove(at("m/target"));
    write("m/a.log", "changed");
    EXPECT_EQ(folder.checkChange(), eChangedAndUnreadable);
}

}  // namespace

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <set>
#include <thread>

#include "TempTree.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"

namespace {

namespace fs = std::filesystem;

std::string u8(std::u16string_view s) { return Orvik::toUtf8(s); }

class TempFiles : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        FileSystem::setTempFolder(wat());
        FileSystem::getTempFileList();  // forget what earlier tests of this process registered
    }
    void TearDown() override {
        FileSystem::setTempFolder(u"");
        TempTree::TearDown();
    }
    std::string privateName() const { return "vuna-" + std::to_string(geteuid()); }
    // "PID-START" of a process, START read from its stat record on its own.
    static std::string processName(long pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int n = 3; n <= 22; ++n) fields >> field;
        return std::to_string(pid) + "-" + field;
    }
    static std::string ownName() { return processName(getpid()); }
};

TEST_F(TempFiles, NumberedNamesSkipTakenFilesAndFolders) {
    write("a000.txt", "");
    write("a001.txt", "");
    mkdirs("a002.txt");
    const std::u16string name = FileSystem::getTempFileName(u"a", u".txt", 3, true);
    // A folder blocks its number too: no file could be written under that name.
    EXPECT_EQ(u8(name), at("a003.txt"));
    struct stat st {};
    ASSERT_EQ(lstat(at("a003.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The name is reserved: the next caller gets the next number.
    EXPECT_EQ(u8(FileSystem::getTempFileName(u"a", u".txt", 3, false)), at("a004.txt"));
    EXPECT_EQ(u8(FileSystem::getTempFileName(u"Clipboard_", u".txt", 5, false)), at("Clipboard_00000.txt"));
    EXPECT_EQ(u8(FileSystem::getTempFileName(u"n", u"", 0, false)), at("n0"));

    const std::vector<std::u16string> first = FileSystem::getTempFileList();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(u8(first[0]), at("a003.txt"));
    EXPECT_TRUE(FileSystem::getTempFileList().empty());
}

TEST_F(TempFiles, ThreadsNeverShareANumberedName) {
    std::vector<std::vector<std::u16string>> got(4);
    std::vector<std::thread> threads;
    for (auto& list : got) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 40; ++i) list.push_back(FileSystem::getTempFileName(u"t", u".tmp", 3, true));
        });
    }
    for (auto& t : threads) t.join();
    std::set<std::u16string> names;
    for (const auto& list : got) names.insert(list.begin(), list.end());
    EXPECT_EQ(names.size(), 160u);
    EXPECT_EQ(names.count(u""), 0u);
    EXPECT_EQ(FileSystem::getTempFileList().size(), 160u);
}

TEST_F(TempFiles, AllNumbersTakenGivesNothing) {
    for (int i = 0; i < 1000; ++i) {
        if (i % 2)
            write(u8(Orvik::format(u"b%03d.log", i)), "");
        else
            mkdirs(u8(Orvik::format(u"b%03d.log", i)));
    }
    EXPECT_EQ(u8(FileSystem::getTempFileName(u"b", u".log", 3, true)), "");
    EXPECT_TRUE(FileSystem::getTempFileList().empty());
    EXPECT_FALSE(exists("b1000.log"));
}

TEST_F(TempFiles, GuidNamesAndFormats) {
    const std::string plain = u8(FileSystem::getTempFileName(u"", true));
    const std::string text = u8(FileSystem::getTempFileName(u".txt", false));
    EXPECT_EQ(fs::path(plain).parent_path().string(), m_root);
    EXPECT_EQ(fs::path(plain).filename().string().size(), 32u);
    EXPECT_EQ(fs::path(text).filename().string().size(), 36u);
    EXPECT_EQ(fs::path(text).extension().string(), ".txt");
    EXPECT_TRUE(exists(fs::path(plain).filename().string()));
    EXPECT_EQ(FileSystem::getTempFileList().size(), 1u);

    const std::string a = u8(FileSystem::guidString()), b = u8(FileSystem::guidString());
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 32u);
    for (char c : a) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << a;
    // Memory order of a version 4 GUID: the version nibble leads byte 7, the variant byte 8.
    EXPECT_EQ(a[14], '4') << a;
    EXPECT_NE(std::string("89AB").find(a[16]), std::string::npos) << a;

    EXPECT_EQ(u8(FileSystem::guidFile(u"/x")).substr(0, 3), "/x/");
    EXPECT_EQ(u8(FileSystem::guidFile(u"/x")).size(), 35u);
    EXPECT_EQ(u8(FileSystem::getTempFileName(u"given.name", u"", true)), at("given.name"));
    EXPECT_FALSE(exists("given.name"));
    EXPECT_EQ(FileSystem::getTempFileList().size(), 1u);
}

TEST_F(TempFiles, DefaultFolderIsPrivate) {
    ScopedEnv tmp("TMPDIR", at("sys"));
    mkdirs("sys");
    FileSystem::setTempFolder(wat("missing"));
    // The process's own folder inside the user's.
    EXPECT_EQ(u8(FileSystem::getTempFolder()), at("sys/" + privateName() + "/" + ownName()));
    struct stat st {};
    for (const std::string& folder : {"sys/" + privateName(), "sys/" + privateName() + "/" + ownName()}) {
        ASSERT_EQ(lstat(at(folder).c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_FALSE(exists("missing"));

    // Someone planted a link where the private folder belongs: it is not used.
    const ScopedEnv shared("TMPDIR", at("shared"));
    mkdirs("shared");
    mkdirs("elsewhere");
    fs::create_symlink(at("elsewhere"), at("shared/" + privateName()));
    FileSystem::setTempFolder(u"");
    const std::string folder = u8(FileSystem::getTempFolder());
    EXPECT_NE(fs::path(folder).parent_path().string(), at("shared/" + privateName()));
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string file = u8(FileSystem::getTempFileName(u"c", u".txt", 2, false));
    EXPECT_EQ(fs::path(file).parent_path().string(), folder);
    EXPECT_TRUE(fs::is_empty(at("elsewhere")));
}

// A process killed midway leaves its outputs in its folder; the next process to start removes the
// folders of processes that no longer run, and nothing else.
TEST_F(TempFiles, FoldersOfEndedProcessesAreRemovedAtStart) {
    ScopedEnv tmp("TMPDIR", at("sys"));
    const std::string user = "sys/" + privateName() + "/";
    const std::string parent = processName(getppid());
    const struct {
        const char* what;
        std::string name;
        bool kept;
    } cases[] = {
        {"a process that ended", "999999999-1", false},
        {"a later process with the same number", std::to_string(getppid()) + "-1", false},
        {"a process that runs", parent, true},
        {"no process name", "keep-me", true},
        {"a number alone", "12345", true},
    };
    for (const auto& c : cases) write(user + c.name + "/output.log", "85 MB of filtered lines");
    ::chmod(at(user).c_str(), 0700);
    mkdirs("outside");
    write("outside/x.log", "not ours");
    fs::create_directory_symlink(at("outside"), at(user + "999999998-1"));

    FileSystem::setTempFolder(wat("missing"));
    const std::string own = u8(FileSystem::getTempFolder());
    EXPECT_EQ(own, at(user + ownName()));
    for (const auto& c : cases) EXPECT_EQ(exists(user + c.name + "/output.log"), c.kept) << c.what;
    EXPECT_TRUE(exists("outside/x.log")) << "a link is not followed";
    EXPECT_TRUE(fs::is_symlink(at(user + "999999998-1")));

    // The folder of the process itself stays while it runs, also when it looks again.
    write(user + ownName() + "/mine.log", "in use");
    FileSystem::setTempFolder(wat("missing"));
    EXPECT_EQ(u8(FileSystem::getTempFolder()), own);
    EXPECT_TRUE(exists(user + ownName() + "/mine.log"));
}

TEST_F(TempFiles, SetTempFolderTakesQuotesAndVariables) {
    mkdirs("with space");
    const ScopedEnv tmp("VUNA_T_TMP", at());
    FileSystem::setTempFolder(u"\"%VUNA_T_TMP%/with space/\"");
    EXPECT_EQ(u8(FileSystem::getTempFolder()), at("with space"));
}

std::string md5Hex(std::uint64_t time, std::uint64_t size) {
    unsigned char in[16], out[EVP_MAX_MD_SIZE];
    for (int i = 0; i < 8; ++i) {
        in[i] = static_cast<unsigned char>(time >> (8 * i));
        in[8 + i] = static_cast<unsigned char>(size >> (8 * i));
    }
    unsigned int n = 0;
    EVP_Digest(in, sizeof in, out, &n, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < n; ++i) hex += Orvik::format("%02x", static_cast<unsigned>(out[i]));
    return hex;
}

TEST_F(TempFiles, FileIdIsDigestOfTimeAndSize) {
    const std::uint64_t stamp = 133000000000000000ULL;
    write("one.log", "abc");
    FileSystem::setTimestamp(wat("one.log"), stamp);
    const std::string id = u8(FileSystem::getFileId(wat("one.log")));
    EXPECT_EQ(id, md5Hex(stamp, 3));

    write("two.log", "xyz");  // other name and content, same time and size
    FileSystem::setTimestamp(wat("two.log"), stamp);
    EXPECT_EQ(u8(FileSystem::getFileId(wat("two.log"))), id);

    write("one.log", "abcd");
    FileSystem::setTimestamp(wat("one.log"), stamp);
    EXPECT_NE(u8(FileSystem::getFileId(wat("one.log"))), id);
    write("two.log", "xyz");
    FileSystem::setTimestamp(wat("two.log"), stamp + 1);
    EXPECT_NE(u8(FileSystem::getFileId(wat("two.log"))), id);

    EXPECT_EQ(u8(FileSystem::getFileId(wat("missing.log"))), "");
}

TEST_F(TempFiles, VersionsFromSharedLibraryNames) {
    write("libtool.so.8.2.0.1", "");
    fs::create_symlink(at("libtool.so.8.2.0.1"), at("libtool.so"));
    write("plain.bin", "");
    EXPECT_EQ(u8(FileSystem::getFileVersionString(wat("libtool.so.8.2.0.1"))), "8.2.0.1");
    EXPECT_EQ(FileSystem::getFileVersion(wat("libtool.so")), 0x0008000200000001ULL);
    EXPECT_EQ(u8(FileSystem::getFileVersionString(wat("plain.bin"))), "0.0.0.0");
    EXPECT_EQ(u8(FileSystem::getFileVersionString(wat("missing.so.1"))), "0.0.0.0");

    // This library is built as liborvik.so.0.1.
    const FileSystem::FileInfo info =
        FileSystem::getModuleInfo(reinterpret_cast<const void*>(&FileSystem::guidString));
    EXPECT_EQ(u8(info.versionText), "0.1");
    EXPECT_EQ(info.versionMajor, 0);
    EXPECT_EQ(info.versionMinor, 1);
    EXPECT_EQ(info.versionBuild, 0);
    EXPECT_EQ(info.versionNumber, 65536);
    const FileSystem::FileInfo program = FileSystem::getModuleInfo(nullptr);
    EXPECT_EQ(u8(program.versionText), "");
    EXPECT_EQ(program.versionNumber, 0);
}

}  // namespace

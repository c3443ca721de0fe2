#include "orvik/FileTools.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "TempTree.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"

namespace {

const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kUtf16Mark = "\xFF\xFE";

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Text with one-, two-, three- and four-byte characters, so that chunk boundaries fall inside
// characters.
std::string mixedText(std::size_t minBytes) {
    std::string s;
    for (int i = 0; s.size() < minBytes; ++i)
        s += "line " + std::to_string(i) + " \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n";
    return s;
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

using FileToolsTest = TempTree;

TEST(FileTools, BomTypeOfBytes) {
    struct Case {
        std::string bytes;
        eBomType type;
    } cases[] = {
        {"", eNoBom},
        {"\xEF", eNoBom},
        {"\xEF\xBB", eNoBom},
        {"\xEF\xBB\xBFx", eUtf8},
        {"\xFF\xFE", eUtf16_le},
        {bytes({0xFF, 0xFE, 0x41, 0x00}), eUtf16_le},
        {"\xFE\xFF", eUtf16_be},
        {bytes({0xFF, 0xFE, 0x00, 0x00}), eUtf32_le},
        {bytes({0x00, 0x00, 0xFE, 0xFF}), eUtf32_be},
        {bytes({0x00, 0x00, 0xFE}), eNoBom},
        {"ab", eNoBom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTools::bomType(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
                  c.type)
            << testing::PrintToString(c.bytes);
}

TEST(FileTools, BomSizes) {
    const std::pair<eBomType, std::uint64_t> cases[] = {{eNoBom, 0},
                                                        {eUtf8, 3},
                                                        {eUtf16_le, 2},
                                                        {eUtf16_be, 2},
                                                        {eUtf32_le, 4},
                                                        {eUtf32_be, 4},
                                                        {static_cast<eBomType>(6), 0},
                                                        {static_cast<eBomType>(-1), 0}};
    for (const auto& [type, size] : cases) EXPECT_EQ(FileTools::bomSize(type), size) << type;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(FileTools::utf8Bom()), 3), kUtf8Mark);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(FileTools::unicodeBom()), 2), kUtf16Mark);
}

TEST_F(FileToolsTest, BomTypeOfFileStreamAndDescriptor) {
    write("u32.txt", bytes({0xFF, 0xFE, 0x00, 0x00, 'x', 0, 0, 0}));
    EXPECT_EQ(FileTools::bomType(wat("u32.txt")), eUtf32_le);
    EXPECT_EQ(FileTools::bomType(wat("missing.txt")), eNoBom);

    std::FILE* stream = std::fopen(at("u32.txt").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    std::fseek(stream, 5, SEEK_SET);
    EXPECT_EQ(FileTools::bomType(stream), eUtf32_le);
    EXPECT_EQ(std::ftell(stream), 0);
    std::fclose(stream);

    const int fd = ::open(at("u32.txt").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ::lseek(fd, 6, SEEK_SET);
    EXPECT_EQ(FileTools::bomType(fd), eUtf32_le);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
    EXPECT_TRUE(FileTools::skipBomBytes(fd, eUtf32_le));
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 4);
    ::close(fd);

    unsigned char buffer[16] = {};
    EXPECT_EQ(FileTools::readSomeBytes(wat("u32.txt"), buffer, 16), 8u);
    EXPECT_EQ(FileTools::readSomeBytes(wat("u32.txt"), buffer, 3), 3u);
    EXPECT_EQ(FileTools::readSomeBytes(wat("missing.txt"), buffer, 16), 0u);
}

TEST_F(FileToolsTest, LoadFileAndText) {
    write("a.txt", kUtf8Mark + "h\xC3\xA9llo");
    const std::vector<std::uint8_t> loaded = FileTools::loadFile(wat("a.txt"));
    EXPECT_EQ(std::string(loaded.begin(), loaded.end()), read("a.txt"));
    EXPECT_EQ(FileTools::loadTextFile(wat("a.txt"), true), u"\uFEFFh\u00e9llo");

    // UTF-16 text ends at the first zero character; an odd last byte is no character.
    write("w.txt", kUtf16Mark + bytes({'h', 0, 0xE9, 0, 0, 0, 'x', 0, 'y'}));
    EXPECT_EQ(FileTools::loadTextFile(wat("w.txt"), false), u"\uFEFFh\u00e9");
    write("z.txt", std::string("ab\0cd", 5));
    EXPECT_EQ(FileTools::loadTextFile(wat("z.txt"), true), u"ab");

    for (bool utf8 : {true, false}) EXPECT_EQ(FileTools::loadTextFile(wat("missing.txt"), utf8), u"");
    EXPECT_TRUE(FileTools::loadFile(wat("missing.txt")).empty());
    write("empty.txt", "");
    EXPECT_TRUE(FileTools::loadFile(wat("empty.txt")).empty());
}

TEST_F(FileToolsTest, CompareFilesBehindMarks) {
    const std::string text = mixedText(3 * 8192 + 17);
    struct Case {
        std::string a, b;
        bool equal;
    } cases[] = {
        {kUtf8Mark + text, text, true},
        {kUtf8Mark + text, kUtf16Mark + text, true},
        {text, text + "x", false},
        {kUtf8Mark + text, text.substr(1), false},
        // Differences at the first byte of the second chunk and at the very last byte; with a
        // mark on one side the chunks do not line up with file offsets.
        {kUtf8Mark + text, text.substr(0, 8192) + "#" + text.substr(8193), false},
        {text, text.substr(0, text.size() - 1) + "#", false},
        {kUtf16Mark + text, text.substr(0, text.size() - 1) + "#", false},
        {"", kUtf8Mark, true},
    };
    for (const Case& c : cases) {
        write("a", c.a);
        write("b", c.b);
        EXPECT_EQ(FileTools::compareFiles(wat("a"), wat("b")), c.equal) << c.a.size() << " " << c.b.size();
        EXPECT_EQ(FileTools::compareFiles(wat("b"), wat("a")), c.equal);
    }
    EXPECT_FALSE(FileTools::compareFiles(wat("a"), wat("missing")));
    EXPECT_FALSE(FileTools::compareFiles(wat("missing"), wat("missing")));
}

TEST_F(FileToolsTest, CompareFilesByLength) {
    // Larger than one 1 MiB buffer, so the compare runs over several chunks.
    const std::string text = mixedText((1 << 20) + 4000);
    const std::size_t cut = (1 << 20) + 10;
    write("a", text);
    write("b", text.substr(0, cut) + "#" + text.substr(cut + 1));
    write("short", text.substr(0, 100));
    struct Case {
        const char* other;
        std::uint64_t length;
        bool equal;
    } cases[] = {
        {"b", cut, true},
        {"b", cut + 1, false},
        {"b", 0, true},
        {"short", 100, true},
        {"short", 101, false},          // one file ends, the other does not
        {"a", text.size() + 50, true},  // both end together
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTools::compareFiles(wat("a"), wat(c.other), c.length), c.equal)
            << c.other << " " << c.length;
    EXPECT_FALSE(FileTools::compareFiles(wat("a"), wat("missing"), 0));
}

TEST_F(FileToolsTest, AppendDifference) {
    const std::string start = mixedText(5000), more = mixedText((1 << 20) + 300);
    write("copy", start);
    write("source", start + more);
    const ino_t inode = inodeOf(at("copy"));
    EXPECT_EQ(FileTools::appendDifference(wat("copy"), wat("source")), 0u);
    EXPECT_EQ(read("copy"), start + more);
    EXPECT_EQ(inodeOf(at("copy")), inode);  // appended in place, not copied over

    // A source that no longer begins with the copy, or is shorter, replaces it whole.
    for (const std::string& source : {"X" + start.substr(1) + more, start.substr(0, 10)}) {
        write("source", source);
        FileTools::appendDifference(wat("copy"), wat("source"));
        EXPECT_EQ(read("copy"), source);
    }
    FileTools::appendDifference(wat("new"), wat("source"));
    EXPECT_EQ(read("new"), read("source"));
}

TEST_F(FileToolsTest, ChangeEncodingRoundTrip) {
    // Beyond one 1 MiB chunk, so that the chunk boundary cuts through characters.
    const std::string text = mixedText((1 << 20) * 2 + 123);
    const std::string original = kUtf8Mark + text;
    write("t.txt", original);
    chmod(at("t.txt").c_str(), 0640);

    FileTools::changeEncoding(wat("t.txt"));
    const std::string wide = read("t.txt");
    std::u16string expected = u"\uFEFF" + Orvik::fromUtf8(text);
    std::string expectedBytes;
    for (char16_t c : expected) {
        expectedBytes.push_back(static_cast<char>(c & 0xFF));
        expectedBytes.push_back(static_cast<char>(c >> 8));
    }
    EXPECT_TRUE(wide == expectedBytes) << "UTF-16 form differs";
    struct stat st {};
    ASSERT_EQ(stat(at("t.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    FileTools::changeEncoding(wat("t.txt"));
    EXPECT_TRUE(read("t.txt") == original) << "round trip is not byte-identical";
    // Nothing is left beside the file.
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(at())) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u);
}

TEST_F(FileToolsTest, ChangeEncodingAcrossFileSystems) {
    // The temporary folder on another file system than the file: no plain rename works.
    struct stat here {
    }, there{};
    char pattern[] = "/dev/shm/orvik-test-XXXXXX";
    if (stat(at().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev ||
        mkdtemp(pattern) == nullptr)
        GTEST_SKIP() << "no second file system";
    FileSystem::setTempFolder(Orvik::fromUtf8(pattern));
    write("t.txt", kUtf8Mark + "caf\xC3\xA9");
    FileTools::changeEncoding(wat("t.txt"));
    EXPECT_EQ(read("t.txt"), kUtf16Mark + bytes({'c', 0, 'a', 0, 'f', 0, 0xE9, 0}));
    EXPECT_TRUE(std::filesystem::is_empty(pattern));
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(at())) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u);
    std::filesystem::remove_all(pattern);
}

TEST_F(FileToolsTest, DumpBomInfoLogsTheKind) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    const Orvik::eMessageLevel level = log.getLevel();
    write("u16.txt", kUtf16Mark + "x");
    log.openDumpFile(wat("debug.log").c_str(), false);
    log.setLevel(Orvik::eLevelDebug);
    FileTools::dumpBomInfo(wat("u16.txt"));
    log.setLevel(Orvik::eLevelWarning);
    FileTools::dumpBomInfo(wat("missing.txt"));
    log.closeDumpFile();
    log.setLevel(level);
    const std::string text = read("debug.log");
    EXPECT_NE(text.find("BI Type eUtf16_le in " + at("u16.txt")), std::string::npos) << text;
    EXPECT_EQ(text.find("missing.txt"), std::string::npos) << text;
}

TEST_F(FileToolsTest, ChangeEncodingLeavesOtherFilesAlone) {
    const std::string cases[] = {"plain text", "\xFE\xFF\x00x", bytes({0xFF, 0xFE, 0, 0, 'x', 0, 0, 0}), ""};
    for (const std::string& content : cases) {
        write("t.txt", content);
        FileSystem::setTimestamp(wat("t.txt"), 130000000000000000ULL);
        FileTools::changeEncoding(wat("t.txt"));
        EXPECT_EQ(read("t.txt"), content);
        EXPECT_EQ(FileSystem::getFileTime(wat("t.txt")), 130000000000000000ULL);
    }
    FileTools::changeEncoding(wat("missing.txt"));
    EXPECT_FALSE(exists("missing.txt"));
}

class MergeFilesTest : public TempTree {
protected:
    bool merge(const std::string& target, const std::vector<std::string>& sources, bool marks,
               const std::atomic<bool>* cancel = nullptr) {
        std::vector<std::u16string> paths;
        for (const std::string& s : sources) paths.push_back(wat(s));
        m_progress = 7;
        return FileTools::mergeFiles(wat(target), paths, marks, &m_progress, cancel);
    }
    std::atomic<std::uint16_t> m_progress{0};
};

TEST_F(MergeFilesTest, MarksOfTheSources) {
    write("u8a", kUtf8Mark + "one\n");
    write("u8b", kUtf8Mark + "two\n");
    write("u16", kUtf16Mark + std::string("t\0", 2));
    write("be", std::string("\xFE\xFFz", 3));
    write("plain", "three\n");
    struct Case {
        std::vector<std::string> sources;
        bool marks;
        std::string result;
    } cases[] = {
        {{"u8a", "u8b", "plain"}, true, kUtf8Mark + "one\ntwo\nthree\n"},
        {{"u8a", "u8b"}, false, kUtf8Mark + "one\n" + kUtf8Mark + "two\n"},
        {{"plain", "u8a"}, true, "three\none\n"},
        {{"u16", "u8a"}, true, kUtf16Mark + std::string("t\0", 2) + "one\n"},
        {{"be", "plain"}, true, "zthree\n"},
        {{}, true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(merge("out/sub/merged", c.sources, c.marks));
        EXPECT_EQ(read("out/sub/merged"), c.result);
        EXPECT_EQ(m_progress.load(), 100);
    }
}

TEST_F(MergeFilesTest, LargeSourcesAndProgress) {
    // More than one 10 MiB chunk.
    const std::string big = mixedText((10 << 20) + 999);
    write("a", big);
    write("b", "tail");
    EXPECT_TRUE(merge("merged", {"a", "b"}, true));
    EXPECT_TRUE(read("merged") == big + "tail");
    EXPECT_EQ(m_progress.load(), 100);
}

TEST_F(MergeFilesTest, FailuresRemoveTheTargetAndKeepTheSources) {
    write("a", "first");
    write("b", "second");
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(merge("merged", {"a", "b"}, true, &cancelled));
    EXPECT_FALSE(exists("merged"));
    EXPECT_EQ(m_progress.load(), 100);

    EXPECT_FALSE(merge("merged", {"a", "missing", "b"}, true));
    EXPECT_FALSE(exists("merged"));

    // A target that is one of the sources, by name or through a link, is left as it is.
    symlink(at("b").c_str(), at("link").c_str());
    for (const char* target : {"a", "link"}) {
        EXPECT_FALSE(merge(target, {"a", "b"}, true)) << target;
        EXPECT_EQ(read("a"), "first");
        EXPECT_EQ(read("b"), "second");
    }
    // A named pipe is refused, not waited on.
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(merge("merged", {"a", "pipe"}, true));
    EXPECT_FALSE(exists("merged"));
    EXPECT_TRUE(FileTools::loadFile(wat("pipe")).empty());
    EXPECT_FALSE(FileTools::compareFiles(wat("pipe"), wat("pipe")));
    EXPECT_FALSE(merge("pipe", {"a"}, true));

    // A target that cannot be opened.
    mkdirs("folder");
    EXPECT_FALSE(merge("folder", {"a"}, true));
    EXPECT_TRUE(FileSystem::existsDir(wat("folder")));
    EXPECT_EQ(m_progress.load(), 100);
}

TEST_F(MergeFilesTest, WriteErrorIsAFailure) {
    // A file-size limit makes the writes fail part-way, as a full disk would.
    write("a", std::string(10000, 'a'));
    write("b", std::string(10000, 'b'));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 15000;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool merged = merge("merged", {"a", "b"}, false);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(merged);
    EXPECT_FALSE(exists("merged"));
    EXPECT_EQ(read("a"), std::string(10000, 'a'));
    EXPECT_EQ(m_progress.load(), 100);
}

using ReplaceIfNotEqualTest = TempTree;

TEST_F(ReplaceIfNotEqualTest, CopiesOnlyWhenDifferent) {
    write("src", "new");
    write("dst", "old");
    EXPECT_TRUE(FileSystem::replaceIfNotEqual(wat("dst"), wat("src"), false));
    EXPECT_EQ(read("dst"), "new");
    EXPECT_TRUE(exists("src"));

    // Equal content (also behind a mark): no copy, but the source still goes.
    write("dst", kUtf8Mark + "new");
    EXPECT_FALSE(FileSystem::replaceIfNotEqual(wat("dst"), wat("src"), true));
    EXPECT_EQ(read("dst"), kUtf8Mark + "new");
    EXPECT_FALSE(exists("src"));

    write("src", "fresh");
    EXPECT_TRUE(FileSystem::replaceIfNotEqual(wat("created"), wat("src"), true));
    EXPECT_EQ(read("created"), "fresh");
    EXPECT_FALSE(exists("src"));
}

TEST_F(ReplaceIfNotEqualTest, NeverLosesTheSource) {
    write("src", "only copy");
    // The copy fails: its folder does not exist.
    EXPECT_FALSE(FileSystem::replaceIfNotEqual(wat("no/such/dst"), wat("src"), true));
    EXPECT_EQ(read("src"), "only copy");

    // Target and source are one file: by name, through a link, through a hard link.
    symlink(at("src").c_str(), at("soft").c_str());
    link(at("src").c_str(), at("hard").c_str());
    for (const char* target : {"src", "soft", "hard"}) {
        EXPECT_FALSE(FileSystem::replaceIfNotEqual(wat(target), wat("src"), true)) << target;
        EXPECT_EQ(read("src"), "only copy");
    }
}

}  // namespace

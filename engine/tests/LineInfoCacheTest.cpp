/*
 * Checks that a saved line table comes back for an unchanged file and is refused once the file has
 * changed or the cache is damaged. The fixture writes a 200 byte file and builds a matching table
 * by hand; Save stores it, a test alters the file or the cache bytes, and Load returns the table
 * or nothing. Patch offsets follow the byte layout summed up in the round-trip test, so a format
 * change has to touch both. Cache names and the buffered reader are tested on their own.
 */
#include "engine/LineInfoCache.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>

#include "TestFolder.h"
#include "engine/internal/BufferedFileReader.h"

using vuna::BlockEntry;
using vuna::LineInfoCache;

// The literal names pin the digest, so a change to the hashing, case folding or text encoding
// shows up here.
TEST(LineInfoCacheName, DigestOfTheUpperCasedUtf16Path) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/var/log/app.log", "/c/2d109b7583e750c81d0b2a43c961c53d.li"},
        {"/VAR/log/App.LOG", "/c/2d109b7583e750c81d0b2a43c961c53d.li"},         // ASCII case only
        {"/var/log/\xC3\xA4pp.log", "/c/3324e401521a6e6dffb184d5d68334ec.li"},  // ä stays as it is
    };
    for (const auto& c : cases) EXPECT_EQ(LineInfoCache::GetCacheFileName("/c", c.path), c.name) << c.path;
    EXPECT_EQ(LineInfoCache::GetCacheFileName("", "/var/log/app.log"), "");
}

// The name belongs to the file, not to the spelling of its path: relative paths and paths with
// "." or ".." name the cache of the absolute path.
TEST(LineInfoCacheName, AbsoluteNormalisedPath) {
    const std::string here = std::filesystem::current_path().string();
    const std::string expected = LineInfoCache::GetCacheFileName("/c", here + "/logs/app.log");
    for (const std::string& path :
         {std::string("logs/app.log"), std::string("./logs/app.log"), std::string("logs/../logs/./app.log"),
          here + "/logs//app.log", here + "/x/../logs/app.log"})
        EXPECT_EQ(LineInfoCache::GetCacheFileName("/c", path), expected) << path;
    EXPECT_NE(LineInfoCache::GetCacheFileName("/c", "logs/other.log"), expected);
    EXPECT_EQ(LineInfoCache::GetCacheFileName("/c", "/var/log/./app.log"),
              "/c/2d109b7583e750c81d0b2a43c961c53d.li");
}

TEST(BufferedFileReader, DeliversAcrossRefillsAndStopsAtTheEnd) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string data;
    // Multiples of 7 modulo 256 run through all byte values, zero and 0xFF included, so no value
    // can pass for an end mark.
    for (int i = 0; i < 1000; ++i) data.push_back(static_cast<char>(i * 7));
    std::fwrite(data.data(), 1, data.size(), file);
    std::rewind(file);
    vuna::BufferedFileReader reader(file, 64, true);
    std::string got;
    // The pieces ask for 1396 bytes in total: 396 before the last one, which wants 1000 and gets
    // the remaining 604.
    for (std::size_t piece : {1, 63, 64, 65, 200, 3, 1000}) {  // around and beyond the buffer size
        std::string part(piece, '\0');
        const std::size_t n = reader.Read(part.data(), piece);
        got += part.substr(0, n);
    }
    EXPECT_EQ(got, data);
    char c = 0;
    EXPECT_EQ(reader.Read(&c, 1), 0u);
}

class LineInfoCacheTest : public TestFolder {
protected:
    static constexpr std::uint32_t kBlock = 64;

    void SetUp() override {
        TestFolder::SetUp();
        m_file = Path("app.log");
        m_cache = Path("cache/x.li");
        WriteFile(m_file, std::string(200, 'a'));  // 4 blocks
        m_content.blockSize = kBlock;
        m_content.pattern = u"yyyy-MM-dd";
        std::int64_t first = 0;
        // Line ends of 1, 2, 3 and 4 give first values of 0, 1, 3 and 6. Load checks this chain
        // from block to block.
        for (int i = 0; i < 4; ++i) {
            BlockEntry e;
            e.first = first;
            e.lineEnds = static_cast<std::uint32_t>(i + 1);
            e.firstTime = 1000 + i;
            // 200 bytes are three blocks of 64 and a rest of 8, so the last block is not full.
            e.flags = static_cast<std::uint8_t>(i < 3 ? BlockEntry::kFull : 0);
            first += e.lineEnds;
            m_content.blocks.push_back(e);
        }
        m_content.blocks[2].flags |= BlockEntry::kHasNul;
        m_content.samples = {{1.5, 2.5}, {3.0, -4.0}};
    }
    bool Save() { return LineInfoCache::Save(m_cache, m_file, m_content); }
    std::optional<LineInfoCache::Content> Load() { return LineInfoCache::Load(m_cache, m_file, kBlock); }
    // Overwrites four bytes of the saved cache in the machine's byte order. A failed bounds check
    // ends only this helper, not the calling test.
    void Patch(std::size_t offset, std::uint32_t value) {
        std::string bytes = ReadAll(m_cache);
        ASSERT_LE(offset + 4, bytes.size());
        std::memcpy(bytes.data() + offset, &value, 4);
        WriteFile(m_cache, bytes);
    }
    void SetTimes(int accessDelta, int writeDelta) {
        struct stat st {};
        ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
        timespec times[2] = {st.st_atim, st.st_mtim};
        times[0].tv_sec += accessDelta;
        times[1].tv_sec += writeDelta;
        ASSERT_EQ(::utimensat(AT_FDCWD, m_file.c_str(), times, 0), 0);
    }

    std::string m_file, m_cache;
    LineInfoCache::Content m_content;
};

TEST_F(LineInfoCacheTest, RoundTripsTheTable) {
    ASSERT_TRUE(Save());
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pattern, m_content.pattern);
    ASSERT_EQ(loaded->blocks.size(), 4u);
    // The records can be compared as raw bytes because they are packed to 33 bytes without
    // padding.
    EXPECT_EQ(std::memcmp(loaded->blocks.data(), m_content.blocks.data(), 4 * sizeof(BlockEntry)), 0);
    EXPECT_EQ(loaded->samples, m_content.samples);
    EXPECT_TRUE(loaded->ascending);
    // Not set on m_content and not part of the layout below: it follows from the kHasNul flag of
    // block 2.
    EXPECT_TRUE(loaded->containsNul);
    // version, attributes, ascending, block size, pattern, count, blocks, samples
    EXPECT_EQ(ReadAll(m_cache).size(), 4 + 36 + 1 + 4 + 4 + 20 + 4 + 4 * 33 + 4 + 2 * 16);
}

// Patch offsets: version 0, block size 41, pattern length 45, block count 69, blocks from 73,
// sample count 205. Block 1 begins at 73 + 33 = 106, where 7 replaces its first value of 1. A
// write time moved back is refused too, so the times must be equal, not just no newer.
TEST_F(LineInfoCacheTest, RejectionRules) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool accepted;
    } cases[] = {
        {"only read since", [&] { SetTimes(100, 0); }, true},
        {"written since", [&] { SetTimes(0, -100); }, false},
        {"grown", [&] { AppendFile(m_file, "b"); }, false},
        {"mode changed", [&] { ::chmod(m_file.c_str(), 0600); }, false},
        {"another version", [&] { Patch(0, 15); }, false},
        {"another block size", [&] { Patch(41, kBlock * 2); }, false},
        {"block count of another file", [&] { Patch(4 + 36 + 1 + 4 + 4 + 20, 5); }, false},
        {"huge block count", [&] { Patch(4 + 36 + 1 + 4 + 4 + 20, 0xFFFFFFFF); }, false},
        {"huge pattern", [&] { Patch(45, 0x7FFFFFFF); }, false},
        {"huge sample count",
         [&] { Patch(static_cast<std::size_t>(4 + 36 + 1 + 4 + 4 + 20 + 4 + 4 * 33), 0xFFFFFFF0); }, false},
        {"numbering broken", [&] { Patch(4 + 36 + 1 + 4 + 4 + 20 + 4 + 33, 7); }, false},
        {"foreign file", [&] { WriteFile(m_cache, std::string(300, '\x10')); }, false},
        {"cache missing", [&] { std::remove(m_cache.c_str()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(m_file.c_str(), 0644);
        // File and cache are made anew, in this order, because Save records the attributes of the
        // file as it finds them and the case before may have changed either.
        WriteFile(m_file, std::string(200, 'a'));
        ASSERT_TRUE(Save());
        c.change();
        EXPECT_EQ(Load().has_value(), c.accepted);
    }
}

// A named pipe or a folder in place of the cache file is no cache, and reading it never waits.
TEST_F(LineInfoCacheTest, ACacheThatIsNoRegularFileIsRejectedAtOnce) {
    ASSERT_TRUE(Save());
    ASSERT_EQ(std::remove(m_cache.c_str()), 0);
    ASSERT_EQ(::mkfifo(m_cache.c_str(), 0600), 0);
    // Opening a pipe for reading blocks until a writer comes, so Load runs on another thread and
    // the test can stop waiting for it.
    auto loading = std::async(std::launch::async, [&] { return Load().has_value(); });
    if (loading.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        const int writer = ::open(m_cache.c_str(), O_WRONLY | O_CLOEXEC);  // ends the blocked open
        if (writer >= 0) ::close(writer);
        ADD_FAILURE() << "loading still waits on the pipe after 3 s";
    }
    EXPECT_FALSE(loading.get());
    ASSERT_EQ(std::remove(m_cache.c_str()), 0);
    ASSERT_EQ(::mkdir(m_cache.c_str(), 0700), 0);
    EXPECT_FALSE(Load());
}

TEST_F(LineInfoCacheTest, EveryTruncationIsRejected) {
    ASSERT_TRUE(Save());
    // The 241 byte cache is cut at each length from 0 to 240, so the end can fall inside a count,
    // the pattern, a block or a sample.
    const std::string whole = ReadAll(m_cache);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        WriteFile(m_cache, whole.substr(0, length));
        EXPECT_FALSE(Load()) << length;
    }
}

TEST_F(LineInfoCacheTest, EmptyFileNeverUsesACache) {
    WriteFile(m_file, "");
    m_content.blocks.resize(1);
    ASSERT_TRUE(Save());
    EXPECT_FALSE(Load());
}

TEST_F(LineInfoCacheTest, DescendingTimesClearAscending) {
    // Times now run 1000, 1001, 5, -1. Such a cache is still valid: falling times change the flag
    // but do not reject it.
    m_content.blocks[2].firstTime = 5;  // earlier than block 1
    m_content.blocks[3].firstTime = -1;
    ASSERT_TRUE(Save());
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->ascending);
}

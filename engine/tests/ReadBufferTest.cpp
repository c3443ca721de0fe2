/*
 * Windows of a patterned file are filled, moved, topped up and released, and each result is
 * compared with a copy of the content kept in memory. The SectionFile hands out the buffers and
 * counts the bytes read from disk, which shows whether a fill reused what the buffer already held.
 * Other tests change the file on disk between two fills, by appending or cutting, and check the
 * window's length, published range and change flag. Nearly all rely on zero bytes behind the data.
 */
#include <unistd.h>

#include <cstring>

#include "TestFolder.h"
#include "engine/SectionFile.h"

using namespace vuna;

namespace {

class ReadBufferTest : public TestFolder {
protected:
    // Replaces the SectionFile, so buffers of the previous one must not be used afterwards.
    // m_content keeps the text as first written and does not follow later appends or cuts.
    void Make(std::int64_t size) {
        m_path = Path("buffer.log");
        m_content = PatternText(size);
        WriteFile(m_path, m_content);
        m_file = std::make_unique<SectionFile>(m_path);
    }
    std::string Held(const ReadBuffer* b) const {
        return {reinterpret_cast<const char*>(b->data), static_cast<std::size_t>(b->dataLength)};
    }
    // substr shortens a length that runs past the end but throws when the offset itself lies
    // beyond it.
    std::string Expected(std::int64_t offset, std::int64_t length) const {
        return m_content.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }
    // Two bytes, so that a scan for a UTF-16 zero unit ends there too when the length is even.
    static bool ZeroBehind(const ReadBuffer* b) {
        return b->data[b->dataLength] == 0 && b->data[b->dataLength + 1] == 0;
    }

    std::string m_path;
    std::string m_content;
    std::unique_ptr<SectionFile> m_file;
};

TEST_F(ReadBufferTest, MovingWindowsKeepWhatTheyShare) {
    struct Case {
        const char* what;
        std::int64_t fileSize, capacity, first, second;
        std::int64_t length, diskBytes;
    };
    // Moving from 0 to 50 with capacity 100 keeps bytes 50 to 99 and reads only 100 to 149. The
    // short tail holds just 1000 to 1009; stepping back to 950 reads all 60 bytes up to the end,
    // including those ten. A full window asked for again reads nothing.
    const Case cases[] = {
        {"forward into the window", 1000, 100, 0, 50, 100, 50},
        {"back into the window", 1000, 100, 100, 50, 100, 50},
        {"back from a short tail", 1010, 100, 1000, 950, 60, 60},
        {"far away", 1000, 100, 0, 500, 100, 100},
        {"same full window", 1000, 100, 200, 200, 100, 0},
        {"beyond the end", 1000, 100, 0, 2000, 0, 0},
    };
    for (const Case& c : cases) {
        Make(c.fileSize);
        ReadBuffer* b = m_file->CreateReadBuffer(c.capacity, false);
        FillReadBuffer(b, c.first, false);
        // Only the second fill is to be counted.
        m_file->ResetCounters();
        FillReadBuffer(b, c.second, false);
        EXPECT_EQ(b->windowOffset, c.second) << c.what;
        EXPECT_EQ(b->dataLength, c.length) << c.what;
        // Offset 2000 is beyond the 1000 bytes of content, where Expected would throw.
        if (c.length > 0) {
            EXPECT_EQ(Held(b), Expected(c.second, c.length)) << c.what;
        }
        EXPECT_EQ(m_file->GetCounters().diskBytes, c.diskBytes) << c.what;
        EXPECT_TRUE(ZeroBehind(b)) << c.what;
        EXPECT_FALSE(b->changed) << c.what << ": the file did not change";
        EXPECT_EQ(b->rangeStart, c.second) << c.what;
        EXPECT_EQ(b->rangeEnd, c.second + c.length) << c.what;
        // Done before the next Make replaces the file the buffer belongs to.
        m_file->ReleaseReadBuffer(b);
    }
}

TEST_F(ReadBufferTest, RefillReadsOnlyWhatTheFileGained) {
    Make(1040);
    ReadBuffer* b = m_file->CreateReadBuffer(100, true);
    FillReadBuffer(b, 1000, false);
    ASSERT_EQ(b->dataLength, 40);
    AppendFile(m_path, std::string(30, 'z'));
    m_file->ResetCounters();
    // The window at 1000 holds 40 of 100 bytes. The same offset again keeps them and reads just
    // the 30 new ones behind them.
    FillReadBuffer(b, 1000, false);
    EXPECT_EQ(b->dataLength, 70);
    EXPECT_EQ(m_file->GetCounters().diskBytes, 30);
    EXPECT_EQ(Held(b), Expected(1000, 40) + std::string(30, 'z'));

    m_file->ResetCounters();
    FillReadBuffer(b, 1000, true);
    EXPECT_EQ(m_file->GetCounters().diskBytes, 70) << "force reads the window again";
}

TEST_F(ReadBufferTest, TopUpExtendsTheWindow) {
    Make(1000);
    ReadBuffer* b = m_file->CreateReadBuffer(300, true);
    // TopUp returns whether the window changed. It needs a window to extend, free room in the
    // buffer and new bytes in the file; each refusal here lacks one of these.
    EXPECT_FALSE(b->TopUp(false)) << "no window yet";
    FillReadBuffer(b, 900, false);
    ASSERT_EQ(b->dataLength, 100);
    EXPECT_FALSE(b->TopUp(false)) << "the section did not grow";
    AppendFile(m_path, "appended");
    EXPECT_TRUE(b->TopUp(false));
    EXPECT_EQ(Held(b), Expected(900, 100) + "appended");
    // The window started at 900 and held 100 bytes; the eight of "appended" move its end to 1008.
    EXPECT_EQ(b->rangeEnd, 1008);
    EXPECT_TRUE(ZeroBehind(b));

    ReadBuffer* full = m_file->CreateReadBuffer(50, true);
    FillReadBuffer(full, 0, false);
    EXPECT_FALSE(full->TopUp(false)) << "a full buffer";
    // With restart, a full buffer is no obstacle, since nothing has to fit behind the old bytes.
    EXPECT_TRUE(full->TopUp(true)) << "restart reads the window anew";
    EXPECT_EQ(Held(full), Expected(0, 50));
}

TEST_F(ReadBufferTest, ChecksumCoversTheHeadOnly) {
    Make(1000);
    ReadBuffer* b = m_file->CreateReadBuffer(100, false);
    // Offset 150 is below twice the capacity of 100, so this window still sets the checksum.
    // Offset 200 is the first that leaves it alone, although the data in the buffer changes.
    FillReadBuffer(b, 150, false);
    const std::uint32_t head = b->checksum;
    EXPECT_EQ(head, ReadBufferChecksum(b->data, 100));
    FillReadBuffer(b, 200, false);
    EXPECT_EQ(b->checksum, head) << "windows from two capacities on keep the checksum";
    ReadBuffer* none = m_file->CreateReadBuffer(100, false);
    // Has to be set before the fill, which is where the checksum is computed.
    none->noChecksum = true;
    FillReadBuffer(none, 0, false);
    EXPECT_EQ(none->checksum, 0u);
}

// A UTF-16 scan reads whole units from the window's start: behind an odd length the unit after the
// last whole one must be zero too, also when the window is full.
TEST_F(ReadBufferTest, AnOddLengthEndsWithAnAlignedZeroUnit) {
    // The pairs cover an odd and an even length with room to spare, an odd file that fills the
    // buffer exactly, an odd capacity that cuts a longer file, and a single byte.
    const struct {
        std::int64_t fileSize, capacity;
    } cases[] = {{51, 100}, {50, 100}, {101, 101}, {300, 101}, {1, 2}};
    for (const auto& c : cases) {
        Make(c.fileSize);
        ReadBuffer* b = m_file->CreateReadBuffer(c.capacity, false);
        // Fills the tail behind the capacity too, so zeros found later were put there by the fill
        // and are not left from the allocation.
        std::memset(b->data, 0xFF, static_cast<std::size_t>(c.capacity + ReadBuffer::kTailBytes));
        FillReadBuffer(b, 0, false);
        // Rounds up to the next even position: length 101 gives 102, so bytes 102 and 103 are
        // checked, both behind a capacity of 101. ZeroBehind adds 101, the other half of the last
        // unit.
        const std::int64_t unit = (b->dataLength + 1) / 2 * 2;
        EXPECT_EQ(b->data[unit], 0) << c.fileSize << "/" << c.capacity;
        EXPECT_EQ(b->data[unit + 1], 0) << c.fileSize << "/" << c.capacity;
        EXPECT_TRUE(ZeroBehind(b));
        m_file->ReleaseReadBuffer(b);
    }
}

TEST_F(ReadBufferTest, ANegativeOffsetGivesAnEmptyWindow) {
    Make(1000);
    ReadBuffer* b = m_file->CreateReadBuffer(100, true);
    FillReadBuffer(b, 0, false);
    const std::uint32_t head = b->checksum;
    for (const bool force : {false, true}) {
        // The offset is not stored as given: -10 becomes -1, the mark for no window. The checksum
        // from the fill at 0 must survive, forced or not.
        FillReadBuffer(b, -10, force);
        EXPECT_EQ(b->dataLength, 0) << force;
        EXPECT_EQ(b->windowOffset, -1) << force;
        EXPECT_EQ(b->rangeStart, -1) << "nothing is published";
        EXPECT_TRUE(ZeroBehind(b));
        EXPECT_EQ(b->checksum, head) << "the head checksum stays";
    }
    FillReadBuffer(b, 200, false);
    EXPECT_EQ(Held(b), Expected(200, 100)) << "a later fill reads its window";
}

// A file cut shorter than the bytes a window holds: the fill flags the change and keeps only
// bytes the file still has.
TEST_F(ReadBufferTest, AFileThatShrankUnderTheWindowIsFlagged) {
    // The length expected is what the cut file still has from the second offset on, but not less
    // than 0: cut to 880 and filled at 850 leaves 30 bytes. In the forward case the buffer holds
    // bytes 850 to 899 that the new window could reuse, yet the file now ends at 850, so they must
    // be dropped.
    const struct {
        const char* what;
        std::int64_t first, cutTo, second;
        bool force;
        std::int64_t length;
    } cases[] = {
        {"same window", 900, 950, 900, false, 50},
        {"same window, forced", 900, 950, 900, true, 50},
        {"same window, cut before it", 900, 850, 900, false, 0},
        {"forward into the window", 800, 850, 850, false, 0},
        {"back into the window", 900, 880, 850, false, 30},
        {"back, cut before the old window", 900, 870, 850, false, 20},
    };
    for (const auto& c : cases) {
        Make(1000);
        ReadBuffer* b = m_file->CreateReadBuffer(100, false);
        FillReadBuffer(b, c.first, false);
        ASSERT_EQ(b->dataLength, 100) << c.what;
        ASSERT_EQ(::truncate(m_path.c_str(), c.cutTo), 0);
        FillReadBuffer(b, c.second, c.force);
        EXPECT_TRUE(b->changed) << c.what;
        EXPECT_EQ(b->windowOffset, c.second) << c.what;
        EXPECT_EQ(b->dataLength, c.length) << c.what;
        // Works with the uncut m_content because cutting leaves the bytes before the cut as they
        // were.
        EXPECT_EQ(Held(b), Expected(c.second, c.length)) << c.what;
        EXPECT_EQ(b->rangeEnd, c.second + c.length) << c.what;
        EXPECT_TRUE(ZeroBehind(b)) << c.what;
        m_file->ReleaseReadBuffer(b);
    }
    // Growth is no change under the window.
    Make(1040);
    ReadBuffer* b = m_file->CreateReadBuffer(100, false);
    FillReadBuffer(b, 1000, false);
    AppendFile(m_path, "more");
    FillReadBuffer(b, 1000, false);
    EXPECT_FALSE(b->changed);
    // The 40 bytes held and the four of "more".
    EXPECT_EQ(b->dataLength, 44);
}

// The sums can be redone by hand: 590 is 97*1 + 98*2 + 99*3. 1684235966 is "abcd" taken as a
// little-endian 32-bit number, 1684234849, plus 101*5 + 102*6 for the two bytes left over.
TEST(ReadBufferChecksum, KnownValues) {
    EXPECT_EQ(ReadBufferChecksum("", 0), 0u);
    EXPECT_EQ(ReadBufferChecksum("abc", 3), 590u);
    EXPECT_EQ(ReadBufferChecksum("abcdef", 6), 1684235966u);
}

TEST_F(ReadBufferTest, ReleaseTwiceChangesNothing) {
    Make(10);
    ReadBuffer* a = m_file->CreateReadBuffer(10, true);
    ReadBuffer* b = m_file->CreateReadBuffer(10, true);
    m_file->ReleaseReadBuffer(a);
    // The second release of the same buffer must not disturb the other one, which is filled only
    // afterwards.
    m_file->ReleaseReadBuffer(a);
    FillReadBuffer(b, 0, false);
    EXPECT_EQ(Held(b), m_content);
}

}  // namespace

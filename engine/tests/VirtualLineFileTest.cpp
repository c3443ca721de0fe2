/*
 * Checks a paged line reader against a plain in-memory split of the same bytes. Each file test
 * writes its content to one scratch file, opens it with a chosen page size, and compares line
 * count, text and positions with the reference or with offsets worked out by hand. Small pages
 * make lines cross blocks, and blocks are half a page, so the page size decides which edge case a
 * text hits. Building the line information and then committing it comes before any check of exact
 * numbering. A recorder stands in for the view where notifications matter, and the last test
 * covers display text alone.
 */
#include "engine/VirtualLineFile.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/LineDisplayText.h"

using namespace vuna;

namespace {

struct RefLine {
    std::int64_t position;
    std::string text;  // raw bytes without the line end
};

// Lines as the engine defines them: split at LF, CR before LF dropped, a byte-order mark before
// line 0, a last line when the file is not empty and does not end with a line feed.
std::vector<RefLine> referenceLines(const std::string& bytes, bool wide) {
    std::vector<RefLine> lines;
    const std::size_t unit = wide ? 2 : 1;
    std::size_t start = 0;
    if (wide && bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) start = 2;
    if (!wide && bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    // Rounds down to whole units, so the loop can read bytes[i + 1] of a wide text without running
    // past the end when the length is odd.
    const std::size_t units = bytes.size() / unit * unit;
    for (std::size_t i = start; i < units; i += unit) {
        // In a wide text 0x0A ends a line only as the low byte of a unit whose high byte is zero.
        // Stepping by whole units from an even start keeps a 0x0A in a high byte from being looked
        // at.
        if (bytes[i] != '\n' || (wide && bytes[i + 1] != 0)) continue;
        std::size_t end = i;
        // The bound keeps the look back inside the current line. For a line that is only a line
        // feed, end equals start, and the unit before it belongs to the previous line or the mark.
        if (end >= start + unit && bytes[end - unit] == '\r' && (!wide || bytes[end - 1] == 0)) end -= unit;
        lines.push_back({static_cast<std::int64_t>(start), bytes.substr(start, end - start)});
        start = i + unit;
    }
    // An odd trailing byte means the file does not end with a line feed, even if its last whole
    // unit is one. The odd length fixture has 15 bytes, so units is 14, the test fails, and an
    // empty last line is added at position 14.
    const bool endsWithLf = units == bytes.size() && units >= unit && bytes[units - unit] == '\n' &&
                            (!wide || bytes[units - 1] == 0);
    // A file holding just a mark is not empty, so it gets one empty line: for the three bytes of a
    // UTF-8 mark that line is at position 3.
    if (!bytes.empty() && !endsWithLf)
        lines.push_back({static_cast<std::int64_t>(start), bytes.substr(start, units - start)});
    return lines;
}

// Gives each byte a zero high byte, low byte first, which is right for ASCII input only. No mark
// is added; callers put one in front where they want it.
std::string utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

std::string mixedLines(std::size_t count, std::uint32_t seed, const char* end = "\n") {
    std::string s;
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which is defined behaviour. The run length is
        // taken from the upper half because the low bits of such a generator repeat after short
        // periods.
        x = x * 1103515245u + 12345u;
        s += "line " + std::to_string(i) + " " + std::string((x >> 16) % 90, static_cast<char>('a' + i % 26));
        s += (i % 7 == 3) ? "\r\n" : end;
    }
    return s;
}

// Keeps every callback in order of arrival. It has no lock, so it fits only where callbacks do not
// run while the test reads the vectors. The file holds a plain pointer to it, so tests declare it
// before the file and it is destroyed after it.
class Recorder : public VirtualLineFileCallback {
public:
    void OnEvent(const CallbackEvent& e) override { events.push_back(e); }
    void OnLinesAdded(std::int32_t first, std::int32_t count) override { added.emplace_back(first, count); }
    void OnNotify(eFileNotify code, std::int64_t value) override { notes.emplace_back(code, value); }
    // Counts finished line-information events that report the whole file; events of other actions
    // and incomplete ones are left out. Tests compare the count before and after a call to see
    // that completion is told once.
    int Finished() const {
        int n = 0;
        for (const auto& e : events)
            n += e.kind == eCallbackEvent_AsyncActionFinished && e.action == eAsyncActionType_LineInfo &&
                         e.complete
                     ? 1
                     : 0;
        return n;
    }
    std::vector<CallbackEvent> events;
    std::vector<std::pair<std::int32_t, std::int32_t>> added;
    std::vector<std::pair<std::int32_t, std::int64_t>> notes;
};

class VirtualLineFileTest : public TestFolder {
protected:
    // Writes content over the one scratch file and opens it. With exact the line information is
    // built and committed before returning, so counts and numbers can be compared at once; without
    // it the caller gets the state right after opening, where middle blocks may still be
    // estimates. The path stays in m_path so that a test can append to the same file.
    std::unique_ptr<VirtualLineFile> OpenFile(const std::string& content, std::uint32_t page,
                                              bool exact = true,
                                              VirtualLineFileCallback* callback = nullptr) {
        m_path = Path("f.log");
        WriteFile(m_path, content);
        auto f = std::make_unique<VirtualLineFile>(false, m_path, page, 250, true, false);
        f->Open(callback, false, {}, false, true);
        if (exact) {
            f->BuildLineInfo();
            f->CommitBlockUpdates();
        }
        return f;
    }
    std::string m_path;
};

struct Fixture {
    const char* name;
    std::string content;
    bool wide;
};

std::vector<Fixture> fixtures() {
    // The long line has 307200 bytes, more than the largest page the tests use, 262144, so even
    // there it cannot fit a page of the starting size. The short lines on both sides show whether
    // numbering survives it.
    std::string longLine = "short 1\nshort 2\n" + std::string(300 * 1024, 'L') + "\nafter 1\r\nafter 2\n";
    std::string crOnly;
    // A carriage return alone ends nothing, so all fifty records form a single line.
    for (int i = 0; i < 50; ++i) crOnly += "record " + std::to_string(i) + "\r";
    // The explicit length is needed because the literal contains NUL bytes and would otherwise
    // stop at the first one. The text has four lines, one of them 40 NUL bytes.
    std::string nul = std::string("a\0b\nc\0\0d\n", 9) + std::string(40, '\0') + "\ne";
    return {
        {"empty", "", false},
        {"one char", "a", false},
        {"one line", "a\n", false},
        {"only line feeds", "\n\n\n", false},
        {"crlf", "a\r\nb\r\n\r\nc", false},
        {"utf8 bom", "\xEF\xBB\xBFhead\nbody\n", false},
        {"utf8 bom only", "\xEF\xBB\xBF", false},
        {"utf16 bom", "\xFF\xFE" + utf16("first\r\nsecond\nthird"), true},
        {"utf16 no bom", utf16(mixedLines(40, 3)), true},
        {"utf16 odd length", "\xFF\xFE" + utf16("ab\ncd\n") + "x", true},
        {"utf16 lf at odd byte", "\xFF\xFE" + std::string("\x0A\x41\x42\x0A\x0A\x00zz", 8), true},
        {"nul bytes", nul, false},
        {"cr only", crOnly, false},
        {"long line", longLine, false},
        {"long line into the last block", std::string(100, 'x') + "\nab\n", false},
        {"mixed", mixedLines(3000, 11), false},
    };
}

}  // namespace

// Every line's position, number and text, and the line of every position, against the plain
// definition, for page sizes from tiny (lines cross many blocks) to the default.
TEST_F(VirtualLineFileTest, LinesAndPositionsMatchTheDefinition) {
    for (const Fixture& fx : fixtures()) {
        const std::vector<RefLine> ref = referenceLines(fx.content, fx.wide);
        for (std::uint32_t page : {16u, 64u, 4096u, 262144u}) {
            // UTF-16 without a mark is told by block 0 alone, which must hold a few words.
            if (fx.wide && fx.content.compare(0, 2, "\xFF\xFE") != 0 && page < 64) continue;
            const std::string what = std::string(fx.name) + " page " + std::to_string(page);
            auto f = OpenFile(fx.content, page);
            // These are fatal checks because the loops below depend on them: a wrong width or line
            // count would make every later comparison meaningless.
            ASSERT_EQ(f->IsWide(), fx.wide) << what;
            ASSERT_EQ(f->GetLineCount(), ref.size()) << what;
            for (std::size_t n = 0; n < ref.size(); ++n) {
                const LineRecord* r = f->GetLine(static_cast<std::int64_t>(n));
                ASSERT_NE(r, nullptr) << what << " line " << n;
                EXPECT_EQ(r->line, static_cast<std::int64_t>(n)) << what;
                EXPECT_EQ(r->position, ref[n].position) << what << " line " << n;
                // The record's length counts characters of the file's unit size, so a wide line
                // has to be doubled before bytes are compared.
                const std::size_t bytes = static_cast<std::size_t>(r->length) * (fx.wide ? 2 : 1);
                ASSERT_EQ(bytes, ref[n].text.size() / (fx.wide ? 2 : 1) * (fx.wide ? 2 : 1))
                    << what << " line " << n;
                EXPECT_EQ(std::memcmp(r->text, ref[n].text.data(), bytes), 0) << what << " line " << n;
                EXPECT_EQ(f->LineToPosition(static_cast<std::int64_t>(n)), ref[n].position) << what;
            }
            EXPECT_EQ(f->GetLine(static_cast<std::int64_t>(ref.size())), nullptr) << what;
            // The line number one past the last is a valid question here and gives the file size,
            // while GetLine gives null for it.
            EXPECT_EQ(f->LineToPosition(static_cast<std::int64_t>(ref.size())),
                      static_cast<std::int64_t>(fx.content.size()));

            // Every position of small files; around every line start and a sample of the rest of
            // big ones.
            const auto size = static_cast<std::int64_t>(fx.content.size());
            std::vector<std::int64_t> positions;
            if (size < 20000) {
                for (std::int64_t p = 0; p < size; ++p) positions.push_back(p);
            } else {
                // The three offsets hit the last byte of the previous line end, the first byte of
                // the line and the one after it. For a line at 0 the first offset gives -1, which
                // the loop below skips.
                for (const RefLine& l : ref)
                    for (std::int64_t d : {-1, 0, 1}) positions.push_back(l.position + d);
                // An odd step moves the samples to changing offsets within the blocks, whose sizes
                // are powers of two.
                for (std::int64_t p = 0; p < size; p += 997) positions.push_back(p);
            }
            std::size_t line = 0;
            std::sort(positions.begin(), positions.end());
            for (std::int64_t p : positions) {
                if (p < 0 || p >= size) continue;
                while (line + 1 < ref.size() && ref[line + 1].position <= p) ++line;
                ASSERT_EQ(f->PositionToLine(p), static_cast<std::int64_t>(line)) << what << " position " << p;
            }
        }
    }
}

// Random short texts of line feeds, carriage returns and runs longer than a block, on tiny pages:
// every line and every position as the definition says.
TEST_F(VirtualLineFileTest, RandomTextsOnTinyPages) {
    std::uint32_t x = 99;
    // Gives 0 to 65535 from a fixed start value, so a failing round comes back the same on each
    // run.
    auto next = [&] { return (x = x * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 60; ++round) {
        std::string content;
        const std::size_t size = next() % 400;
        // The last piece may carry the text past size, by up to 88 bytes for a run. A size of 0
        // leaves the file empty, so that case can come up as well.
        while (content.size() < size) {
            switch (next() % 6) {
                case 0:
                    content += '\n';
                    break;
                case 1:
                    content += "\r\n";
                    break;
                case 2:
                    // If the next piece is a line feed, the two join into one CR LF line end,
                    // which may also fall across a block border.
                    content += '\r';
                    break;
                case 3:
                    content += std::string(next() % 90, 'r');
                    break;
                default:
                    content += static_cast<char>('a' + next() % 26);
                    break;
            }
        }
        // Pages of 16, 32 or 64 bytes, so a run of up to 89 letters can cross several blocks.
        const std::uint32_t page = 16u << (next() % 3);
        auto f = OpenFile(content, page, round % 2 == 0);
        if (round % 2 != 0) {
            // Reading before the line information is built analyses blocks of the live table on
            // the way; the commit afterwards must still give the exact numbering.
            for (std::int64_t p = 0; p < static_cast<std::int64_t>(content.size()); p += 37)
                f->GetLine(f->PositionToLine(p));
            f->BuildLineInfo();
            f->CommitBlockUpdates();
        }
        const auto ref = referenceLines(content, false);
        const std::string what = "round " + std::to_string(round) + " page " + std::to_string(page);
        ASSERT_EQ(f->GetLineCount(), ref.size()) << what;
        for (std::size_t n = 0; n < ref.size(); ++n) {
            const LineRecord* r = f->GetLine(static_cast<std::int64_t>(n));
            ASSERT_NE(r, nullptr) << what << " line " << n;
            ASSERT_EQ(r->position, ref[n].position) << what << " line " << n;
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(r->text), r->length), ref[n].text)
                << what << " line " << n;
        }
        std::size_t line = 0;
        for (std::int64_t p = 0; p < static_cast<std::int64_t>(content.size()); ++p) {
            while (line + 1 < ref.size() && ref[line + 1].position <= p) ++line;
            ASSERT_EQ(f->PositionToLine(p), static_cast<std::int64_t>(line)) << what << " position " << p;
        }
    }
}

// A line longer than the page may grow to: its record holds its first part, so memory stays
// bounded, and every line, line start and position around it is still right. With the line
// information built (the table tells where the line ends) and without (the end is scanned for).
TEST_F(VirtualLineFileTest, ALineLongerThanThePageBoundShowsItsFirstPart) {
    const std::int64_t longLength = VirtualLineFile::kMaxPageBytes + 12345;
    for (bool wide : {false, true}) {
        std::string head = "first\nsecond\n";
        std::string tail = "\nafter\r\nlast";
        std::string longLine(static_cast<std::size_t>(longLength), 'L');
        // Puts a changing letter every 4099 bytes into the equal ones, so a record that starts at
        // the wrong offset or skips a block fails the comparison.
        for (std::size_t i = 0; i < longLine.size(); i += 4099) longLine[i] = static_cast<char>('a' + i % 26);
        std::string content = head + longLine + tail;
        if (wide) content = "\xFF\xFE" + utf16(content);
        const std::int64_t unit = wide ? 2 : 1;
        const std::int64_t mark = wide ? 2 : 0;
        const std::int64_t longStart = mark + static_cast<std::int64_t>(head.size()) * unit;
        // The added one is the line feed that ends the long line. Without a mark, head is 13
        // bytes, so the long line starts at 13; in the wide file it starts at 2 + 26 = 28.
        const std::int64_t afterStart = longStart + (longLength + 1) * unit;
        for (std::uint32_t page : {4096u, 262144u}) {
            for (bool exact : {true, false}) {
                const std::string what = std::string(wide ? "utf16" : "8-bit") + " page " +
                                         std::to_string(page) + (exact ? " indexed" : " estimated");
                auto f = OpenFile(content, page, exact);
                const LineRecord* r = f->GetLine(2);
                ASSERT_NE(r, nullptr) << what;
                EXPECT_EQ(r->position, longStart) << what;
                ASSERT_GT(r->length, 0u) << what;
                // The limit is in bytes, so a wide record may hold only half as many characters as
                // an 8-bit one.
                EXPECT_LE(static_cast<std::int64_t>(r->length) * unit, VirtualLineFile::kMaxPageBytes)
                    << what;
                EXPECT_EQ(std::memcmp(r->text, content.data() + longStart,
                                      r->length * static_cast<std::size_t>(unit)),
                          0)
                    << what;
                if (!exact) continue;  // later line numbers are estimates until the blocks are analysed
                ASSERT_EQ(f->GetLineCount(), 5u) << what;
                const LineRecord* after = f->GetLine(3);
                ASSERT_NE(after, nullptr) << what;
                EXPECT_EQ(after->position, afterStart) << what;
                // The line ends with CR LF, and the 5 shows that the carriage return is not
                // counted.
                EXPECT_EQ(after->length, 5u) << what;
                EXPECT_EQ(f->LineToPosition(3), afterStart) << what;
                const std::vector<std::pair<std::int64_t, std::int64_t>> positions = {
                    {longStart, 2},
                    {longStart + longLength / 2 * unit, 2},
                    {afterStart - unit, 2},
                    {afterStart, 3},
                    {longStart - unit, 1}};
                for (const auto& [position, line] : positions)
                    EXPECT_EQ(f->PositionToLine(position), line) << what << " position " << position;
                EXPECT_EQ(f->GetLine(1)->position, mark + 6 * unit) << what;
            }
        }
    }
}

// A caller that needs only the start of a long line gets at least those bytes without the page
// growing for the rest; a caller that needs all of it afterwards still gets the page's full part,
// and the lines around stay right.
TEST_F(VirtualLineFileTest, ABoundedReadOfALongLineKeepsThePageSmall) {
    const std::int64_t longLength = 6 << 20;
    // More than the 262144-byte page, so the page has to grow for this read, yet far less than the
    // 6291456-byte line.
    const std::int64_t want = 300000;
    std::string longLine(static_cast<std::size_t>(longLength), 'L');
    for (std::size_t i = 0; i < longLine.size(); i += 4099) longLine[i] = static_cast<char>('a' + i % 26);
    const std::string content = "first\nsecond\n" + longLine + "\nafter\nlast\n";
    const std::int64_t longStart = 13;
    auto f = OpenFile(content, 262144);
    ASSERT_EQ(f->GetLineCount(), 5u);
    for (int round = 0; round < 2; ++round) {
        const LineRecord* after = f->GetLine(3, false, want);
        ASSERT_NE(after, nullptr) << round;
        EXPECT_EQ(after->position, longStart + longLength + 1) << round;
        EXPECT_EQ(after->length, 5u) << round;
        const LineRecord* r = f->GetLine(2, false, want);
        ASSERT_NE(r, nullptr) << round;
        EXPECT_EQ(r->position, longStart) << round;
        EXPECT_GE(std::int64_t{r->length}, want) << round;
        EXPECT_LT(std::int64_t{r->length}, 1 << 20) << "the page grew for the whole line, round " << round;
        EXPECT_EQ(std::memcmp(r->text, content.data() + longStart, r->length), 0) << round;
        EXPECT_EQ(f->GetLine(0, false, want)->length, 5u) << round;
    }
    // Cuts the page short again, so the position asked for next, the last byte of the long line,
    // lies beyond what the page holds.
    f->GetLine(2, false, want);
    EXPECT_EQ(f->PositionToLine(longStart + longLength - 1), 2);
    const LineRecord* whole = f->GetLine(2);
    ASSERT_NE(whole, nullptr);
    // An unbounded read gives the entire line, so this also relies on kMaxPageBytes being at least
    // 6 MiB.
    EXPECT_EQ(std::int64_t{whole->length}, longLength);
    EXPECT_EQ(std::memcmp(whole->text, content.data() + longStart, whole->length), 0);
}

// Positions in and after a long line find their lines while the page ends inside the long line,
// whichever the page was last cut for; the line after it is looked for only when asked.
TEST_F(VirtualLineFileTest, PositionsAroundALongLineFindTheirLines) {
    const std::int64_t longLength = 3 << 20;
    const std::string content =
        "first\nsecond\n" + std::string(static_cast<std::size_t>(longLength), 'L') + "\nafter\nlast\n";
    const std::int64_t longStart = 13;
    const std::int64_t afterStart = longStart + longLength + 1;
    auto f = OpenFile(content, 262144);
    ASSERT_EQ(f->GetLineCount(), 5u);
    const struct {
        std::int64_t position;
        std::int64_t line;
    } cases[] = {{longStart - 1, 1},  {longStart, 2},      {longStart + 200000, 2},
                 {afterStart - 2, 2}, {afterStart - 1, 2}, {afterStart, 3},
                 {afterStart + 5, 3}, {afterStart + 6, 4}, {longStart + 1, 2}};
    for (const std::int64_t bound : {std::int64_t{1}, std::int64_t{300000}}) {
        for (const auto& c : cases) {
            ASSERT_NE(f->GetLine(2, false, bound), nullptr);
            EXPECT_EQ(f->PositionToLine(c.position), c.line) << c.position << " after a read of " << bound;
        }
    }
}

// Whole blocks: the last line is neither lost nor doubled, and appending to such a file adds no
// block.
TEST_F(VirtualLineFileTest, FileOfWholeBlocks) {
    const std::uint32_t page = 64;  // blocks of 32 bytes
    struct Case {
        std::string content;
        std::uint64_t lines;
    } cases[] = {
        {std::string(31, 'a') + "\n" + std::string(31, 'b') + "\n", 2},
        {std::string(31, 'a') + "\n" + std::string(32, 'b'), 2},
        {std::string(64, 'c'), 1},
        {std::string(96, '\n'), 96},
    };
    for (const Case& c : cases) {
        Recorder rec;
        auto f = OpenFile(c.content, page, true, &rec);
        ASSERT_EQ(f->GetLineCount(), c.lines) << c.content;
        const LineRecord* last = f->GetLine(static_cast<std::int64_t>(c.lines - 1));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(f->GetLine(static_cast<std::int64_t>(c.lines)), nullptr);
        // Taken after the commit, so the comparison below shows only what AppendBlocks does to a
        // file that has not grown.
        const std::size_t blocks = f->CopyBlockTable().size();
        rec.added.clear();
        f->AppendBlocks();
        f->CommitBlockUpdates();
        EXPECT_EQ(f->CopyBlockTable().size(), blocks);
        EXPECT_EQ(f->GetLineCount(), c.lines);
    }
}

// Growth: the last partial block is analysed again, new blocks are counted, the view hears of the
// changed range, and the lines read afterwards are the new ones.
TEST_F(VirtualLineFileTest, AppendBlocksFollowsGrowth) {
    Recorder rec;
    auto f = OpenFile("one\ntwo", 64, true, &rec);
    ASSERT_EQ(f->GetLineCount(), 2u);
    AppendFile(m_path, " more\n" + mixedLines(20, 5));
    rec.added.clear();
    f->AppendBlocks();
    ASSERT_FALSE(rec.added.empty());
    EXPECT_EQ(rec.added.back().first, 0);
    f->CommitBlockUpdates();
    const std::string all = ReadAll(m_path);
    const auto ref = referenceLines(all, false);
    ASSERT_EQ(f->GetLineCount(), ref.size());
    std::u16string text;
    for (std::size_t n = 0; n < ref.size(); ++n) {
        const LineRecord* r = f->GetLine(static_cast<std::int64_t>(n));
        ASSERT_NE(r, nullptr) << n;
        GetLineDisplayText(*r, text, 0);
        // Narrowing each UTF-16 unit to a byte is lossless here because the text is ASCII.
        EXPECT_EQ(std::string(text.begin(), text.end()), ref[n].text) << n;
    }
    // Growth of an empty file starts at block 0.
    auto g = OpenFile("", 64, true);
    EXPECT_EQ(g->GetLineCount(), 0u);
    AppendFile(m_path, "x\ny\n");
    g->AppendBlocks();
    g->CommitBlockUpdates();
    EXPECT_EQ(g->GetLineCount(), 2u);
}

// Opening analyses block 0 and the last two; the others carry block 0's count until the line
// information is built, which then gives the exact count and tells the view once.
TEST_F(VirtualLineFileTest, OpenEstimatesAndBuildingGivesTheExactCount) {
    const std::uint32_t page = 256;  // blocks of 128 bytes
    // Block 0 is made as unlike the rest as possible: the following 20 blocks have no line end at
    // all, yet are estimated at 128 each, so an estimate cannot pass for an exact count.
    std::string content(128, '\n');  // block 0: 128 lines
    content += std::string(128 * 20, 'x');
    content += mixedLines(10, 1);
    Recorder rec;
    auto f = OpenFile(content, page, false, &rec);
    const auto table = f->CopyBlockTable();
    const std::size_t n = table.size();
    ASSERT_GT(n, 10u);
    for (std::size_t i = 0; i < n; ++i) {
        const bool analysed = i == 0 || i == n - 2 || i == n - 1;
        EXPECT_EQ(!table[i].IsEstimate(), analysed) << i;
        if (!analysed) {
            EXPECT_EQ(std::uint32_t{table[i].lineEnds}, 128u) << i;
            // Even with estimates the table stays a running sum: each block's first line is the
            // previous block's first plus its line ends.
            EXPECT_EQ(std::int64_t{table[i].first}, table[i - 1].first + table[i - 1].lineEnds) << i;
        }
    }
    EXPECT_FALSE(f->IsAllAnalysed());
    EXPECT_EQ(rec.Finished(), 0);
    f->BuildLineInfo();
    f->CommitBlockUpdates();
    EXPECT_TRUE(f->IsAllAnalysed());
    EXPECT_EQ(f->GetLastContiguousBlock(), static_cast<std::int32_t>(n - 1));
    EXPECT_EQ(f->GetLineCount(), referenceLines(content, false).size());
    EXPECT_EQ(rec.Finished(), 1);
    // A commit with nothing new to take over must not announce completion again.
    f->CommitBlockUpdates();
    EXPECT_EQ(rec.Finished(), 1);

    // Small files are analysed whole at once and say so.
    Recorder small;
    // 301 bytes make three blocks of 128, and block 0 plus the last two are all of them, so
    // opening alone leaves no estimate.
    auto g = OpenFile(std::string(300, 'y') + "\n", page, false, &small);
    EXPECT_TRUE(g->IsAllAnalysed());
    EXPECT_EQ(small.Finished(), 1);
}

// Records are 32 bytes, and a shorter rest counts as one more: 100 bytes give 4 records, the last
// of 4 bytes, 300 give 10, and 96 give exactly 3 with no empty one behind them.
TEST_F(VirtualLineFileTest, FixedRecordMode) {
    // A page that is no multiple of the record size must still give whole records.
    struct Case {
        std::int64_t size;
        std::uint32_t page;
        std::uint64_t records;
    } cases[] = {{100, 4096, 4}, {300, 100, 10}, {96, 64, 3}};
    for (const Case& c : cases) {
        const std::string content = PatternText(c.size);
        Recorder rec;
        auto f = OpenFile(content, c.page, true, &rec);
        f->SetFixedRecordMode(true);
        // Setting the mode it already has must be silent, so a single notice is expected for both
        // calls.
        f->SetFixedRecordMode(true);
        ASSERT_EQ(rec.notes.size(), 1u);
        EXPECT_EQ(rec.notes[0], std::make_pair(std::int32_t{eFileNotify_FixedRecordMode}, std::int64_t{1}));
        ASSERT_EQ(f->GetLineCount(), c.records);
        for (std::int64_t n = 0; n < static_cast<std::int64_t>(c.records); ++n) {
            const LineRecord* r = f->GetLine(n);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->position, 32 * n);
            EXPECT_EQ(r->length, static_cast<std::uint32_t>(std::min<std::int64_t>(32, c.size - 32 * n)))
                << n;
            EXPECT_EQ(std::memcmp(r->text, content.data() + 32 * n, r->length), 0)
                << "page " << c.page << " record " << n;
            // For 100 bytes and record 3 this asks for position 101, past the end of the file, and
            // the answer is still the record number by division.
            EXPECT_EQ(f->PositionToLine(32 * n + 5), n);
        }
        EXPECT_EQ(f->GetLine(static_cast<std::int64_t>(c.records)), nullptr);
        // The end is the file size, not the next multiple of 32: 100 and not 128 in the first
        // case.
        EXPECT_EQ(f->LineToPosition(static_cast<std::int64_t>(c.records)), c.size);
        // Back in line mode the page holds lines again, not the records.
        f->SetFixedRecordMode(false);
        const auto ref = referenceLines(content, false);
        ASSERT_EQ(f->GetLineCount(), ref.size());
        const LineRecord* r = f->GetLine(static_cast<std::int64_t>(ref.size() - 1));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->position, ref.back().position);
        EXPECT_EQ(std::memcmp(r->text, ref.back().text.data(), ref.back().text.size()), 0);
    }
}

// The encoding is -1 for UTF-16, with or without a mark, -2 for a UTF-8 mark and 0 otherwise. Zero
// high bytes of wide text do not count as NUL, and a single NUL in 8-bit text sets that flag
// without making the file binary.
TEST_F(VirtualLineFileTest, EncodingAndContentFlags) {
    std::string binary;
    // Since 37 is odd, every byte value occurs eight times, NUL and both line end bytes among
    // them. The byte before each line feed is 229, never a carriage return, which is why this
    // content still counts as line feeds only.
    for (int i = 0; i < 2048; ++i) binary.push_back(static_cast<char>(i * 37));
    struct Case {
        const char* name;
        std::string content;
        std::int32_t encoding;
        std::uint32_t bom;
        bool binary, lfOnly, nul;
    } cases[] = {
        {"plain", "a\nb\n", 0, 0, false, true, false},
        {"crlf", "a\r\nb\r\n", 0, 0, false, false, false},
        {"utf8 bom", "\xEF\xBB\xBFx\n", -2, 3, false, true, false},
        {"utf16 bom", "\xFF\xFE" + utf16("x\r\ny\r\n"), -1, 2, false, false, false},
        {"utf16 no bom", utf16("some words of text\nand more of them\n"), -1, 0, false, true, false},
        {"binary", binary, 0, 0, true, true, true},
        {"nul", std::string("a\0b\n", 4), 0, 0, false, true, true},
    };
    for (const Case& c : cases) {
        auto f = OpenFile(c.content, 4096);
        EXPECT_EQ(f->GetEncoding(), c.encoding) << c.name;
        EXPECT_EQ(f->GetBomLength(), c.bom) << c.name;
        EXPECT_EQ(f->IsBinary(), c.binary) << c.name;
        EXPECT_EQ(f->IsLfOnly(), c.lfOnly) << c.name;
        EXPECT_EQ(f->ContainsNul(), c.nul) << c.name;
    }
}

// The lines start at 0, 3 and 7. Setting the focus returns true only when it changes. Stepping
// past the first or last line gives back the position passed in, not the start of its line, so
// callers can tell that there was no neighbour.
TEST_F(VirtualLineFileTest, FocusLineAndNeighbours) {
    auto f = OpenFile("aa\nbbb\ncccc\n", 4096);
    EXPECT_TRUE(f->SetFocusLine(1));
    EXPECT_FALSE(f->SetFocusLine(1));
    EXPECT_EQ(f->GetFocusPosition(), 3);
    EXPECT_EQ(f->GetNextLinePosition(), 7);
    EXPECT_TRUE(f->GetLine(1)->focus);
    EXPECT_FALSE(f->GetLine(2)->focus);
    EXPECT_EQ(f->NextLineStart(4), 7);
    EXPECT_EQ(f->NextLineStart(8), 8);  // last line
    EXPECT_EQ(f->PreviousLineStart(8), 3);
    EXPECT_EQ(f->PreviousLineStart(1), 1);
    // An empty file answers without lines.
    auto e = OpenFile("", 4096);
    EXPECT_EQ(e->GetLineCount(), 0u);
    EXPECT_EQ(e->GetLine(0), nullptr);
    EXPECT_EQ(e->LineToPosition(0), 0);
}

// Tabs fill up to the next multiple of the tab size: with 4, "a" is followed by three spaces and
// "bc", ending at column 6, by two. A size of 0 keeps the tab. An 8-bit line without a decoder is
// shown as two hex digits per byte, while a wide line needs no decoder. The output is replaced,
// not appended to, which the stale start value shows.
TEST(LineDisplayText, DecodesExpandsAndFallsBack) {
    const std::string narrow = "a\tbc\td\xC3\xA9";
    LineRecord r;
    r.text = reinterpret_cast<const std::uint8_t*>(narrow.data());
    r.length = static_cast<std::uint32_t>(narrow.size());
    CodePageDecoder utf8;
    r.decoder = &utf8;
    std::u16string text = u"stale";
    GetLineDisplayText(r, text, 4);
    EXPECT_EQ(text, u"a   bc  d\u00E9");
    GetLineDisplayText(r, text, 0);
    EXPECT_EQ(text, u"a\tbc\td\u00E9");
    r.decoder = nullptr;
    GetLineDisplayText(r, text, 0);
    EXPECT_EQ(text, u"610962630964C3A9");
    const std::string wide = utf16("w\tx");
    r.text = reinterpret_cast<const std::uint8_t*>(wide.data());
    // Counts 16-bit units, not the 6 bytes of the string.
    r.length = 3;
    r.wide = true;
    GetLineDisplayText(r, text, 8);
    EXPECT_EQ(text, u"w       x");
    r.text = nullptr;
    GetLineDisplayText(r, text, 0);
    EXPECT_EQ(text, u"");
}

/*
 * Checks the way from a time to a place in a log and back: FindTimePosition gives the start of a
 * line, FindTimeLine its number, and GetTimeAtPosition the next stamp from a byte position on.
 * WriteLog writes a log from a time function and records where each line starts, and those offsets
 * are what the answers are compared with. The cases vary dates, character width, whether the file
 * was analysed after opening, and whether the times run backwards. Times are in microseconds, and
 * a shift set on the file applies to them in both directions.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/LineInfoCache.h"
#include "engine/VirtualLineFile.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"
#include "testsupport/RecordingView.h"

using namespace vuna;

namespace {

constexpr std::int64_t kDay = 86400000000LL;
// 2024-01-15 00:00:00 in the stamps' count from 1601.
constexpr std::int64_t kDate = 13349750400000000LL;
// A whole number of milliseconds, so Clock, which drops anything smaller, prints each stamp
// exactly.
constexpr std::int64_t kStep = 1500000;  // 1.5 s between the lines
constexpr int kLines = 2000;

std::string Clock(std::int64_t us) {
    return Orvik::format("%02d:%02d:%02d.%03d", static_cast<int>(us / 3600000000LL % 24),
                         static_cast<int>(us / 60000000 % 60), static_cast<int>(us / 1000000 % 60),
                         static_cast<int>(us / 1000 % 1000));
}

// Time of day of line i: from 08:00 on; every tenth line carries no stamp.
std::int64_t TimeOf(int i) { return 8 * 3600000000LL + i * kStep; }
bool Timed(int i) { return i % 10 != 9; }

}  // namespace

class TimePositionTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        // Keeps cached line info inside the folder of the test. The setting is static, so it is
        // not tied to one file object.
        LineInfoCache::SetCacheFolder(Path("cache"));
    }

    // A log of kLines lines, dated or times of day only, 8-bit or UTF-16; positions[i] is where
    // line i starts.
    std::string WriteLog(const std::string& name, bool dated, bool utf16,
                         std::vector<std::int64_t>& positions, std::int64_t (*timeOf)(int) = TimeOf) {
        std::string text;
        std::int64_t at = utf16 ? 2 : 0;
        for (int i = 0; i < kLines; ++i) {
            // Offsets are appended, so the caller must pass an empty vector for the index to equal
            // the line number.
            positions.push_back(at);
            std::string line = Timed(i) ? (dated ? "2024-01-15 " : "") + Clock(timeOf(i)) : "   continued";
            line += " message number " + std::to_string(i) + " with some text\n";
            // Counting one or two bytes per character is right only while the lines are pure
            // ASCII; other text would put all later positions off.
            at += static_cast<std::int64_t>(line.size()) * (utf16 ? 2 : 1);
            text += line;
        }
        if (utf16) {
            const std::u16string wide = u"\uFEFF" + Orvik::fromUtf8(text);
            text.assign(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
        }
        const std::string path = Path(name);
        WriteFile(path, text);
        return path;
    }
    void OpenAnalysed(VirtualLineFile& file, const std::u16string& pattern) {
        file.Open(&m_view, false, {pattern}, false, true);
        // Opening alone leaves blocks without a known time; this step and the commit make the file
        // an analysed one. An empty pattern opens it without times.
        file.BuildLineInfo();
        file.CommitBlockUpdates();
    }

    // Its address is handed to Open; as a fixture member it outlives the files, which are locals
    // of the test bodies.
    RecordingView m_view;
};

TEST_F(TimePositionTest, FindsTheFirstLineAtOrAfterATime) {
    struct Case {
        const char* name;
        bool dated;
        bool utf16;
        bool analysed;  // else the blocks between the first and the last are estimated
    };
    const Case cases[] = {{"dated", true, false, true},
                          {"times of day", false, false, true},
                          {"UTF-16", true, true, true},
                          {"not analysed", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> at;
        const std::string path = WriteLog(std::string(c.name) + ".log", c.dated, c.utf16, at);
        // The shortest log has 94,890 bytes, about 23 times 4096, which is enough for the more
        // than 20 blocks asked for below.
        VirtualLineFile file(false, path, 4096, -1, true, false);
        const std::u16string pattern = c.dated ? u"YYYY-MM-DD hh:mm:ss.lll" : u"hh:mm:ss.lll";
        if (c.analysed) {
            OpenAnalysed(file, pattern);
        } else {
            file.Open(&m_view, false, {pattern}, false, true);
        }
        ASSERT_TRUE(file.HasTimePattern());
        // Copied before any search, so in the case that is not analysed it shows what opening
        // alone has found out.
        const std::vector<BlockEntry> table = file.CopyBlockTable();
        ASSERT_GT(table.size(), 20u) << "the search must cross many blocks";
        const auto untimed =
            std::count_if(table.begin(), table.end(), [](const BlockEntry& e) { return e.firstTime < 0; });
        if (!c.analysed) {
            EXPECT_GT(untimed, 10) << "blocks of no known time are passed over";
        }
        // Times of day count from midnight, dated stamps from 1601, so only the latter need the
        // date added.
        const std::int64_t base = c.dated ? kDate : 0;
        struct Probe {
            std::int64_t time;
            int line;  // -1: none
        };
        const Probe probes[] = {
            {base + TimeOf(0), 0},
            {base + TimeOf(0) - 1000000, 0},
            {base + TimeOf(1234), 1234},
            {base + TimeOf(1234) + 1, 1235},
            {base + TimeOf(1238) + 1, 1240},
            {base + TimeOf(kLines - 2), kLines - 2},
            {base + TimeOf(kLines - 2) + 1, -1},
            {base + TimeOf(1500) - 700000, 1500},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.line);
            EXPECT_EQ(file.FindTimePosition(p.time), p.line < 0 ? -1 : at[static_cast<std::size_t>(p.line)]);
        }
        // A shown time carries the shift: the search takes it off.
        file.SetTimeShift(3600000000LL);
        EXPECT_EQ(file.FindTimePosition(base + TimeOf(700) + 3600000000LL), at[700]);
        // The check below passes an unshifted time and would miss its line if the hour stayed set.
        file.SetTimeShift(0);
        if (!c.dated) {
            // A date-time target in a file of times of day is found by its time of day.
            EXPECT_EQ(file.FindTimePosition(kDate + TimeOf(321)), at[321]);
        }
    }
}

// Stamps that go backwards: every seventh line 40 s back, and lines 900 to 1099 counting down.
std::int64_t BackwardsTimeOf(int i) {
    if (i >= 900 && i < 1100) return TimeOf(1999 - i);
    return TimeOf(i) - (i % 7 == 3 ? 40000000 : 0);
}

TEST_F(TimePositionTest, TheLineOfATimeIsTheLineOfItsPosition) {
    struct Case {
        const char* name;
        bool dated;
        bool utf16;
        bool analysed;
        std::int64_t (*timeOf)(int);
    };
    const Case cases[] = {{"dated", true, false, true, TimeOf},
                          {"times of day", false, false, true, TimeOf},
                          {"UTF-16", true, true, true, TimeOf},
                          {"not analysed", true, false, false, TimeOf},
                          {"backwards", true, false, true, BackwardsTimeOf},
                          {"backwards, times of day", false, false, true, BackwardsTimeOf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> at;
        const std::string path = WriteLog(std::string(c.name) + ".log", c.dated, c.utf16, at, c.timeOf);
        VirtualLineFile file(false, path, 4096, -1, true, false);
        const std::u16string pattern = c.dated ? u"YYYY-MM-DD hh:mm:ss.lll" : u"hh:mm:ss.lll";
        if (c.analysed) {
            OpenAnalysed(file, pattern);
        } else {
            file.Open(&m_view, false, {pattern}, false, true);
        }
        ASSERT_TRUE(file.HasTimePattern());
        const std::int64_t base = c.dated ? kDate : 0;
        // From before the first stamp to past the last, a third of a line's step at a time, and
        // then in the order a density chart asks after a move elsewhere.
        std::vector<std::int64_t> times;
        for (std::int64_t t = TimeOf(-5); t <= TimeOf(kLines + 5); t += kStep / 3) times.push_back(base + t);
        // These two jump back from the end of the log, so the answers must not depend on times
        // being asked in rising order.
        times.push_back(base + TimeOf(1500));
        times.push_back(base + TimeOf(10));
        for (const std::int64_t t : times) {
            const std::int64_t position = file.FindTimePosition(t);
            const std::int64_t line = file.FindTimeLine(t);
            // Only agreement between the two searches is tested here, not which line is right;
            // that matters for the backwards logs, where several lines may qualify.
            ASSERT_EQ(line, position < 0 ? -1 : file.PositionToLine(position)) << "time " << t;
            if (line >= 0) {
                // Must stop the test, because the line is used as an index next.
                ASSERT_LT(line, kLines);
                // The position must be the very start of the line, which PositionToLine alone
                // would not show.
                EXPECT_EQ(at[static_cast<std::size_t>(line)], position) << "time " << t;
            }
        }
    }
    std::vector<std::int64_t> at;
    VirtualLineFile plain(false, WriteLog("plain.log", true, false, at), 4096, -1, true, false);
    OpenAnalysed(plain, u"");
    EXPECT_EQ(plain.FindTimeLine(kDate + TimeOf(5)), -1);
}

TEST_F(TimePositionTest, TimeAtPositionIsTheNextStampWithTheShift) {
    std::vector<std::int64_t> at;
    const std::string path = WriteLog("at.log", true, false, at);
    VirtualLineFile file(false, path, 4096, -1, true, false);
    EXPECT_EQ(file.GetTimeAtPosition(0), -1) << "no time pattern before the file is opened";
    OpenAnalysed(file, u"YYYY-MM-DD hh:mm:ss.lll");
    EXPECT_EQ(file.GetTimeAtPosition(0), kDate + TimeOf(0));
    EXPECT_EQ(file.GetTimeAtPosition(at[1500]), kDate + TimeOf(1500));
    // Inside a line, or on a line without a stamp: the next stamp.
    EXPECT_EQ(file.GetTimeAtPosition(at[1500] + 3), kDate + TimeOf(1501));
    EXPECT_EQ(file.GetTimeAtPosition(at[9]), kDate + TimeOf(10));
    // The last line has no stamp and nothing follows it, so there is no time to give.
    EXPECT_EQ(file.GetTimeAtPosition(at[kLines - 1] + 5), -1);
    file.SetTimeShift(-7200000000LL);
    // The shift is added to the stamp: 08:37:30 is reported as 06:37:30.
    EXPECT_EQ(file.GetTimeAtPosition(at[1500]), kDate + TimeOf(1500) - 7200000000LL);

    // Times of day shifted below midnight wrap by a day; UTF-16 text is read by its characters.
    std::vector<std::int64_t> wideAt;
    const std::string widePath = WriteLog("wide.log", false, true, wideAt);
    VirtualLineFile wide(false, widePath, 4096, -1, true, false);
    OpenAnalysed(wide, u"hh:mm:ss.lll");
    EXPECT_EQ(wide.GetTimeAtPosition(0), TimeOf(0));
    // An odd position is read from the character that holds it.
    EXPECT_EQ(wide.GetTimeAtPosition(wideAt[800] + 1), TimeOf(800));
    EXPECT_EQ(wide.GetTimeAtPosition(wideAt[800] + 2), TimeOf(801));
    wide.SetTimeShift(-9 * 3600000000LL);
    // 08:00 less nine hours is one hour before midnight; a day is added and 23:00 comes out.
    EXPECT_EQ(wide.GetTimeAtPosition(wideAt[0]), TimeOf(0) - 9 * 3600000000LL + kDay);
}

TEST_F(TimePositionTest, AFileWithoutTimePatternHasNoTimePositions) {
    std::vector<std::int64_t> at;
    const std::string path = WriteLog("plain.log", true, false, at);
    VirtualLineFile file(false, path, 4096, -1, true, false);
    OpenAnalysed(file, u"");
    // The log does hold stamps; without a pattern they are not looked for, and both queries answer
    // -1.
    EXPECT_FALSE(file.HasTimePattern());
    EXPECT_EQ(file.FindTimePosition(kDate + TimeOf(5)), -1);
    EXPECT_EQ(file.GetTimeAtPosition(at[5]), -1);
}

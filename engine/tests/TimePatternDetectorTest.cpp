/*
 * Checks that a detector reading a log proposes the timestamp pattern its lines share, and that it
 * proposes nothing when too few lines carry a stamp or the times do not rise. Lambdas build a line
 * from its index, Lines joins them, and Propose writes the text to a new file, opens it and
 * returns the detector's pattern. The layout tests then feed that pattern to the timestamp parser,
 * so a proposal must be usable as well as spelled as expected. Two tests drive DigitFieldDetector
 * directly, without a file.
 */
#include <functional>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/LineDisplayText.h"
#include "engine/TimePatternDetector.h"
#include "engine/TimestampFormat.h"
#include "engine/VirtualLineFile.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Fixed, so that the range of years a detector accepts does not depend on the day the test runs.
constexpr std::int32_t kYear = 2024;

// The clock of line i: from 10:20:30 on, 37 seconds apart, with varying fractions.
struct Clock {
    int hour, minute, second, milli, micro, seven;
};
Clock ClockOf(int i) {
    const int s = 10 * 3600 + 20 * 60 + 30 + i * 37;
    const int fraction = (i * 7919) % 1000000;
    return {s / 3600 % 24, s / 60 % 60, s % 60, fraction / 1000, fraction, fraction * 10 + i % 10};
}

std::string Time(int i) {
    const Clock c = ClockOf(i);
    return Orvik::format("%02d:%02d:%02d", c.hour, c.minute, c.second);
}
std::string Milli(int i) { return Orvik::format(".%03d", ClockOf(i).milli); }
std::string Date(int year = kYear) { return Orvik::format("%04d-01-15", year); }

using LineMaker = std::function<std::string(int)>;

std::string Lines(int count, const LineMaker& make) {
    std::string text;
    for (int i = 0; i < count; ++i) text += make(i) + "\n";
    return text;
}

std::string Utf16(const std::string& text) {
    // The byte order mark goes first to mark the text as UTF-16; the units keep the byte order of
    // the host.
    const std::u16string wide = u"\xFEFF" + Orvik::fromUtf8(text);
    // The length is given in bytes, two per unit, because ASCII text in UTF-16 is full of zero
    // bytes that would end a plain C string.
    return {reinterpret_cast<const char*>(wide.data()), wide.size() * 2};
}

}  // namespace

class TimePatternDetectorTest : public TestFolder {
protected:
    // Writes content, opens it as a line file and runs a detector of the fixed year over it.
    std::u16string Propose(const std::string& content, TimePatternDetector* detector = nullptr) {
        // The counter gives each call its own file, so a test can call Propose many times without
        // overwriting an earlier log.
        const std::string path = Path("f" + std::to_string(m_files++) + ".log");
        WriteFile(path, content);
        VirtualLineFile file(false, path, 65536, -1, true, false);
        file.Open(nullptr, false, {}, false, true);
        // The detector gets the file only after its line info has been built and committed.
        file.BuildLineInfo();
        file.CommitBlockUpdates();
        // A caller that wants to question the detector after the scan passes its own; otherwise
        // this one is dropped with the call.
        TimePatternDetector own(kYear);
        return (detector != nullptr ? *detector : own).Detect(file);
    }

    // Every line of the content that holds a stamp gives a time with the pattern, rising.
    static void ExpectParsesEveryLine(const std::u16string& pattern, const std::string& content) {
        TimestampFormat<char16_t> format;
        format.Parse(pattern);
        const std::u16string text = Orvik::fromUtf8(content);
        // Starting at zero also makes a negative value on the first line fail the comparison
        // below.
        std::int64_t previous = 0;
        std::size_t start = 0;
        // Only text ended by a line feed is checked, which Lines guarantees for each line it
        // joins.
        for (std::size_t end = text.find(u'\n'); end != std::u16string::npos; end = text.find(u'\n', start)) {
            const std::u16string line = text.substr(start, end - start);
            start = end + 1;
            std::int64_t value = -1;
            // A failed ASSERT leaves this helper only; the calling test goes on with its next
            // case.
            ASSERT_NE(FindTimestampW(format, line.c_str(), line.c_str() + line.size(), &value, nullptr),
                      nullptr)
                << Orvik::toUtf8(pattern) << " on " << Orvik::toUtf8(line);
            EXPECT_GE(value, previous) << Orvik::toUtf8(line);
            previous = value;
        }
    }

    int m_files = 0;
};

TEST_F(TimePatternDetectorTest, LayoutsGiveTheirPatterns) {
    // All are five characters wide, so the stamp starts at column 6 whichever word precedes it.
    const std::vector<std::string> words = {"INFO ", "WARN ", "ERROR"};
    struct Case {
        const char* name;
        LineMaker make;
        // The pattern stops at its last field: text behind the stamp, such as the closing bracket
        // after the milliseconds, is not part of it.
        const char16_t* pattern;
    } cases[] = {
        {"date, time, milliseconds", [](int i) { return Date() + " " + Time(i) + Milli(i) + " started"; },
         u"YYYY-MM-DD hh:mm:ss.lll"},
        {"date and time", [](int i) { return Date() + " " + Time(i) + " x"; }, u"YYYY-MM-DD hh:mm:ss"},
        {"T between date and time, microseconds",
         [](int i) { return Date() + "T" + Time(i) + Orvik::format(".%06d", ClockOf(i).micro) + " y"; },
         u"YYYY-MM-DDThh:mm:ss.llliii"},
        {"seven-digit fraction",
         [](int i) { return Date() + " " + Time(i) + Orvik::format(".%07d", ClockOf(i).seven) + " y"; },
         u"YYYY-MM-DD hh:mm:ss.llliii"},
        {"time and milliseconds", [](int i) { return Time(i) + Milli(i) + " thread"; }, u"hh:mm:ss.lll"},
        {"time only", [](int i) { return Time(i) + " worker"; }, u"hh:mm:ss"},
        {"bracketed time", [](int i) { return "[" + Time(i) + Milli(i) + "] line"; }, u"[hh:mm:ss.lll"},
        {"year and five two-digit fields", [](int i) { return Date() + " " + Time(i).substr(0, 5) + " z"; },
         u"YYYY-MM-DD hh:mm"},
        {"two-digit year", [](int i) { return "24-01-15 " + Time(i) + " z"; }, u"YY-MM-DD hh:mm:ss"},
        {"two-digit year without seconds", [](int i) { return "24/01/15 " + Time(i).substr(0, 5) + " z"; },
         u"YY/MM/DD hh:mm"},
        {"day first", [](int i) { return "15.01.2024 " + Time(i) + " z"; }, u"DD.MM.YYYY hh:mm:ss"},
        {"same word before the stamp", [](int i) { return "INFO [" + Date() + " " + Time(i) + "] x"; },
         u"INFO [YYYY-MM-DD hh:mm:ss"},
        {"different words before the stamp",
         [&](int i) { return words[static_cast<std::size_t>(i % 3)] + " " + Date() + " " + Time(i) + " x"; },
         u"*YYYY-MM-DD hh:mm:ss"},
        {"separators that differ stay wildcards",
         [](int i) { return std::string(i % 2 ? "2024/01/15 " : "2024-01-15 ") + Time(i) + " x"; },
         u"YYYY?MM?DD?hh?mm?ss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = Lines(40, c.make);
        const std::u16string pattern = Propose(content);
        EXPECT_EQ(Orvik::toUtf8(pattern), Orvik::toUtf8(c.pattern));
        // An empty pattern has already failed the comparison above and would only add a second
        // failure here.
        if (!pattern.empty()) ExpectParsesEveryLine(pattern, content);
    }
}

TEST_F(TimePatternDetectorTest, Utf16FileGivesTheSamePattern) {
    const std::string content = Lines(40, [](int i) { return Date() + " " + Time(i) + Milli(i) + " m"; });
    TimePatternDetector detector(kYear);
    EXPECT_EQ(Propose(Utf16(content), &detector), u"YYYY-MM-DD hh:mm:ss.lll");
    // The 40 lines are numbered from 0, so a scan of the whole file ends at 39.
    EXPECT_EQ(detector.LastLineScanned(), 39);
    EXPECT_EQ(detector.ParsedLines(), 39);
}

// Letters of the pattern language in the line cannot stand for themselves in the pattern: the
// place stays a wildcard, and a prefix holding them stays *.
TEST_F(TimePatternDetectorTest, FieldLettersOfTheLineStayWildcards) {
    struct Case {
        LineMaker make;
        const char16_t* pattern;
    } cases[] = {
        {[](int i) { return "hostA " + Time(i) + Milli(i) + " up"; }, u"*hh:mm:ss.lll"},
        {[](int i) { return "*> " + Time(i) + " up"; }, u"*hh:mm:ss"},
        {[](int i) {
             const Clock c = ClockOf(i);
             return Orvik::format("%02dh%02dm%02d up", c.hour, c.minute, c.second);
         },
         u"hh?mm?ss"},
    };
    for (const Case& c : cases) {
        const std::string content = Lines(40, c.make);
        const std::u16string pattern = Propose(content);
        EXPECT_EQ(Orvik::toUtf8(pattern), Orvik::toUtf8(c.pattern));
        ExpectParsesEveryLine(pattern, content);
    }
}

TEST_F(TimePatternDetectorTest, TimesMustRise) {
    // Every fifth time falls back: more than 10 % of the lines.
    const auto stamp = [](int i, int fallEvery) {
        return Date() + " " + Time(i % fallEvery == fallEvery - 1 ? 0 : i) + " x";
    };
    EXPECT_EQ(Propose(Lines(40, [&](int i) { return stamp(i, 5); })), u"");
    // Here each line is 37 seconds earlier than the one before it.
    EXPECT_EQ(Propose(Lines(40, [](int i) { return Date() + " " + Time(40 - i) + " x"; })), u"");
    // One fall in twenty lines is within the 10 %.
    EXPECT_EQ(Propose(Lines(40, [&](int i) { return stamp(i, 20); })), u"YYYY-MM-DD hh:mm:ss");
}

TEST_F(TimePatternDetectorTest, YearOutsideItsRangeIsNoYear) {
    struct Case {
        std::int32_t year;
        bool isYear;
    } cases[] = {{kYear - 20, true}, {kYear + 2, true}, {kYear - 21, false}, {kYear + 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const std::u16string pattern =
            Propose(Lines(40, [&](int i) { return Date(c.year) + " " + Time(i) + " x"; }));
        // Only the start is compared, which leaves open what else is proposed for a line whose
        // year is refused.
        EXPECT_EQ(pattern.starts_with(u"YYYY-MM-DD"), c.isYear) << Orvik::toUtf8(pattern);
    }
}

TEST_F(TimePatternDetectorTest, DigitsInsideLongerNumbersAreNoFields) {
    struct Case {
        std::int32_t digits;
        const char16_t* line;
        std::vector<std::int32_t> inRange;
        std::vector<std::int32_t> outOfRange;
    } cases[] = {
        {4, u"x 123456 2024", {9}, {}},     // 1234 inside 123456 is skipped
        {4, u"923456 x", {}, {0}},          // at the line start it counts
        {3, u"ab12345 x", {2}, {}},         // a fraction may follow digits
        {2, u"12:345:67", {0, 7}, {}},      // 34 is followed by a digit
        {2, u"\u066315\u0664 x", {1}, {}},  // characters above 255 are no digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.line));
        // Values from 10 to 2030 are in range: 2024 at column 9 is, 9234 at column 0 is not.
        // Columns count characters from 0.
        DigitFieldDetector field(c.digits, 10, 2030);
        field.ScanLine(c.line);
        std::vector<std::int32_t> in, out;
        // The comparison below depends on the columns coming out in ascending order, as in {0, 7}.
        for (const auto& [column, count] : field.InRange()) in.push_back(column);
        for (const auto& [column, count] : field.OutOfRange()) out.push_back(column);
        EXPECT_EQ(in, c.inRange);
        EXPECT_EQ(out, c.outOfRange);
    }
}

TEST_F(TimePatternDetectorTest, PruningKeepsColumnsOfMostLines) {
    DigitFieldDetector field(2, 0, 59);
    // The first number is at column 0 in all 100 lines, the second at column 5 in the first 96
    // only. Both stay within 0 to 59, so range plays no part in the pruning.
    for (int i = 0; i < 100; ++i)
        field.ScanLine(Orvik::fromUtf8(Orvik::format(i < 96 ? "%02d x %02d" : "%02d x", i % 60, i % 50)));
    // Column 5 is in 96 of 100 lines: kept at 95 % of the best.
    field.PruneColumns(99);
    EXPECT_EQ(field.InRange().size(), 2u);
    EXPECT_TRUE(field.InRange().contains(5));
    DigitFieldDetector sparse(2, 0, 59);
    for (int i = 0; i < 100; ++i)
        sparse.ScanLine(Orvik::fromUtf8(Orvik::format(i < 93 ? "%02d x %02d" : "%02d x", i % 60, i % 50)));
    // Now column 5 is in 93 lines, below 95 % of the 100 that column 0 reaches.
    sparse.PruneColumns(99);
    EXPECT_FALSE(sparse.InRange().contains(5));
    // A pruned column must be absent from the rising columns too, not just from those in range.
    EXPECT_FALSE(sparse.Rising().contains(5));
}

TEST_F(TimePatternDetectorTest, OneLineHasNothingToVerifyAgainst) {
    TimePatternDetector detector(kYear);
    // The fields are still proposed, but each separator is a ?, where 40 such lines give the
    // separators themselves.
    EXPECT_EQ(Propose(Date() + " " + Time(0) + Milli(0) + " only\n", &detector), u"YYYY?MM?DD?hh?mm?ss?lll");
    EXPECT_EQ(detector.LastLineScanned(), 0);
}

TEST_F(TimePatternDetectorTest, FilesWithoutStamps) {
    EXPECT_EQ(Propose(""), u"");
    // The numbers rise from line to line at a fixed column, yet must not pass for a time.
    EXPECT_EQ(Propose(Lines(40, [](int i) { return "plain text line " + std::to_string(i * 13); })), u"");
    // Stamps in fewer than a tenth of the lines are not enough; a sixth is.
    const auto sparse = [](int every) {
        // Of 100 lines, every 13th gives 8 stamps and every 6th gives 17, on either side of the
        // limit of 10.
        return Lines(100, [=](int i) { return i % every == 0 ? Time(i) + " x" : std::string("no stamp"); });
    };
    EXPECT_EQ(Propose(sparse(13)), u"");
    EXPECT_EQ(Propose(sparse(6)), u"hh:mm:ss");
}

TEST_F(TimePatternDetectorTest, OnlyTheFirstLinesAreScanned) {
    std::string content = Lines(10000, [](int) { return std::string("no stamp yet"); });
    content += Lines(2000, [](int i) { return Time(i) + " late"; });
    TimePatternDetector detector(kYear);
    EXPECT_EQ(Propose(content, &detector), u"");
    EXPECT_EQ(detector.LastLineScanned(), 9999);
}

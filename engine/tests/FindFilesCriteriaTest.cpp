/*
 * Checks the file search criteria and the helpers for their settings, mostly with tables of inputs
 * and expected results. Mask text is compiled into a FindFilesCriteria, whose Matches then tests a
 * name together with its size and time. The settings tests cover size and folder parsing, age
 * choices, size formatting, and the checks that reject contradictory times or missing folders with
 * a row, title and text. CheckTimes takes the current time as an argument, so its results do not
 * depend on the clock.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "config/XMLConfigFactoryImpl.h"
#include "engine/FindFilesCriteria.h"
#include "engine/FindFilesSettings.h"
#include "engine/FormatFileSize.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

CIFindFilesPattern NewPattern() {
    return CIFindFilesPattern(GetConfigFactory()->CreateConfigObject(FindFilesPattern::kTypeId), false);
}

std::string U8(const std::u16string& text) { return Orvik::toUtf8(text); }

}  // namespace

TEST(FindFilesCriteria, NamesAgainstMasks) {
    struct Case {
        const char16_t* mask;
        const char16_t* name;
        bool matches;
    };
    // A name is split at its last dot, and base and extension must each match in full, ignoring
    // case. So *.log takes a.b.log with the base a.b, while log.* refuses log.txt.gz because the
    // base there is log.txt. A mask without an extension matches only names without one: * takes
    // readme but not a.txt. Empty mask text matches nothing, even an empty name.
    const Case cases[] = {
        {u"*", u"readme", true},
        {u"*", u"a.txt", false},
        {u"*.*", u"a.txt", true},
        {u"*.*", u"readme", false},
        {u"*.log", u"a.b.log", true},
        {u"*.log", u"a.log.old", false},
        {u"", u"a", false},
        {u"", u"", false},
        {u"*.LOG", u"x.log", true},
        {u"X*", u"xyz", true},
        {u"abc.", u"abc", true},
        {u"abc.", u"abc.txt", false},
        {u"abc.", u"abcd", false},
        {u"a*", u"abc", true},
        {u"a*", u"abc.log", false},
        {u"x?z.txt", u"xyz.txt", true},
        {u"x?z.txt", u"xyzz.txt", false},  // the whole base must be covered
        {u"log", u"catalog", false},
        {u"log.*", u"log.txt.gz", false},
        {u"*.log;*.txt", u"a.txt", true},
        {u"a;;b", u"b", true},
        {u"a;;b", u"c", false},
        {u"*.t?t", u"n.txt", true},
        {u"*.t?t", u"n.text", false},
        {u"*a*.log", u"xax.log", true},
    };
    for (const Case& c : cases) {
        FindFilesCriteria criteria;
        criteria.searchType = 1;
        criteria.CompileMasks(c.mask);
        EXPECT_EQ(criteria.Matches(c.name, 10, 10), c.matches) << U8(c.mask) << " / " << U8(c.name);
    }
}

TEST(FindFilesCriteria, MaskTextSplitsIntoMasks) {
    struct Case {
        const char16_t* text;
        std::size_t masks;
    };
    // A semicolon ends a mask, so a trailing one adds nothing: a;b; makes 2, and a lone ; makes
    // one empty mask. The first entry names Case so that the list's element type can be deduced.
    for (const Case& c : {Case{u"a;;b", 3}, {u"a;b;", 2}, {u"a", 1}, {u";", 1}, {u"", 0}}) {
        FindFilesCriteria criteria;
        criteria.CompileMasks(c.text);
        EXPECT_EQ(criteria.masks.size(), c.masks) << U8(c.text);
        EXPECT_EQ(criteria.maskText, c.text);
    }
    FindFilesCriteria criteria;
    criteria.CompileMasks(u"a;;b");
    EXPECT_TRUE(criteria.masks[1].namePattern.empty());
    EXPECT_TRUE(criteria.masks[0].extensionPattern.empty());
}

TEST(FindFilesCriteria, BoundsAreInclusiveAndZeroIsNone) {
    struct Case {
        std::uint64_t minSize, maxSize, minTime, maxTime, size, time;
        bool matches;
    };
    // A value equal to a bound passes: with maxSize 100, a size of 100 is accepted and 101 is not.
    // The largest 64-bit value has to pass both without bounds and against a maximum equal to it.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, true},
        {100, 0, 0, 0, 100, 5, true},
        {100, 0, 0, 0, 99, 5, false},
        {0, 100, 0, 0, 100, 5, true},
        {0, 100, 0, 0, 101, 5, false},
        {0, 0, 50, 0, 1, 50, true},
        {0, 0, 50, 0, 1, 49, false},
        {0, 0, 0, 50, 1, 50, true},
        {0, 0, 0, 50, 1, 51, false},
        {10, 20, 30, 40, 15, 35, true},
        {10, 20, 30, 40, 21, 35, false},
        {0, 0, 0, 0, ~0ull, ~0ull, true},
        {0, ~0ull, 0, ~0ull, ~0ull, ~0ull, true},
    };
    for (const Case& c : cases) {
        FindFilesCriteria criteria;
        criteria.CompileMasks(u"*.*");
        criteria.minSize = c.minSize;
        criteria.maxSize = c.maxSize;
        criteria.minTime = c.minTime;
        criteria.maxTime = c.maxTime;
        EXPECT_EQ(criteria.Matches(u"a.log", c.size, c.time), c.matches)
            << c.minSize << " " << c.maxSize << " " << c.minTime << " " << c.maxTime << " " << c.size << " "
            << c.time;
    }
}

TEST(FindFilesSettings, ParseSize) {
    struct Case {
        const char16_t* text;
        std::uint64_t bytes;
    };
    // Digits are read up to the first other character and the unit letter is looked for in the
    // rest, so 1.5 MB counts as 1 MB. Negative numbers and text without a leading number give 0.
    // Results too big for 64 bits saturate: 2^34 * 2^30 is 2^64 and becomes the maximum, while one
    // GB less still fits.
    const Case cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"KB", 0},
        {u"2 KB", 2048},
        {u"10k", 10240},
        {u"1m", 1048576},
        {u"1.5 MB", 1048576},
        {u"3 GB", 3ull << 30},
        {u"  42", 42},
        {u"+7", 7},
        {u"-5", 0},
        {u"-5k", 0},
        {u"12 bytes", 12},
        {u"3000000000", 3000000000ull},
        {u"99999999999999999999", ~0ull},
        {u"17179869184 GB", ~0ull},  // 2^34 GiB overflows 64 bits
        {u"17179869183 GB", 17179869183ull << 30},
        {u"1 mk", 1024},  // k is tested first
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSize(c.text), c.bytes) << U8(c.text);
}

TEST(FindFilesSettings, FoldersAreTrimmedSortedAndEmptyPartsDropped) {
    CIFindFilesPattern pattern = NewPattern();
    // Duplicates survive: /c/b is given twice and appears twice in the sorted result.
    SetFolders(pattern, u"/logs ; /d/a;;/c/b; /c/b ;");
    EXPECT_EQ(pattern.getFolders(), (std::vector<std::u16string>{u"/c/b", u"/c/b", u"/d/a", u"/logs"}));
    EXPECT_EQ(GetFoldersText(pattern), u"/c/b;/c/b;/d/a;/logs");
    // Code units, case counts: "B" sorts before "a".
    SetFolders(pattern, u"/a;/B");
    EXPECT_EQ(GetFoldersText(pattern), u"/B;/a");
    SetFolders(pattern, u" ; ");
    EXPECT_EQ(pattern.getFoldersCount(), 0u);
    EXPECT_EQ(GetFoldersText(pattern), u"");
}

TEST(FindFilesSettings, AgeChoicesAndSearchTypes) {
    const std::int32_t minutes[] = {0, 60, 1440, 10080, 20160, 43200, 129600, 259200, 525600, 2628000};
    for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(AgeChoiceMinutes(i), minutes[i]) << i;
    // An index outside 0 to 9 gives 0 minutes like choice 0, but an empty text instead of None.
    // Unknown search types, further down, fall back to Files.
    for (std::int32_t outside : {-1, 10, 100, -100000}) {
        EXPECT_EQ(AgeChoiceMinutes(outside), 0) << outside;
        EXPECT_EQ(std::u16string(AgeChoiceText(outside)), u"") << outside;
    }
    EXPECT_EQ(std::u16string(AgeChoiceText(0)), u"None");
    EXPECT_EQ(std::u16string(AgeChoiceText(3)), u"7 days back");
    EXPECT_EQ(std::u16string(AgeChoiceText(9)), u"5 years back");
    EXPECT_EQ(GetSearchTypeText(1), u"Files");
    EXPECT_EQ(GetSearchTypeText(2), u"Folders");
    EXPECT_EQ(GetSearchTypeText(3), u"Files and folders");
    EXPECT_EQ(GetSearchTypeText(0), u"Files");
    EXPECT_EQ(GetSearchTypeText(7), u"Files");
}

TEST(FindFilesSettings, CheckTimes) {
    constexpr std::uint32_t kNow = 24'000'000;  // minutes since 1980
    struct Case {
        std::uint32_t minTime, maxTime;
        std::int32_t minAge, maxAge;
        bool passes;
    };
    // minAge and maxAge are age choice indexes, not minutes; a nonzero one replaces the fixed time
    // with now minus its minutes. In the row {1, kNow, 2, 3} the minimum becomes kNow - 1440 and
    // the maximum kNow - 10080, so the check fails although the fixed times are in order. A limit
    // of 0 is open, and equal limits pass.
    const Case cases[] = {
        {0, 0, 0, 0, true},
        {1000, 0, 0, 0, true},
        {0, 1000, 0, 0, true},
        {1000, 2000, 0, 0, true},
        {2000, 2000, 0, 0, true},
        {2000, 1000, 0, 0, false},
        // Newer than one day back, older than last week: contradictory.
        {0, kNow - 7 * 1440, 2, 0, false},
        // Newer than last week, older than one day back.
        {kNow - 7 * 1440, 0, 0, 2, true},
        // The age wins over the fixed time on both sides.
        {kNow, 1, 3, 2, true},
        {1, kNow, 2, 3, false},
        {0, 0, 2, 0, true},
    };
    for (const Case& c : cases) {
        CIFindFilesPattern pattern = NewPattern();
        pattern.setMinTime(c.minTime);
        pattern.setMaxTime(c.maxTime);
        pattern.setMinTimeDist(c.minAge);
        pattern.setMaxTimeDist(c.maxAge);
        const SettingsCheck check = CheckTimes(pattern, kNow);
        EXPECT_EQ(check.passed, c.passes)
            << c.minTime << " " << c.maxTime << " " << c.minAge << " " << c.maxAge;
        if (!check.passed) {
            EXPECT_EQ(check.row, 7);
            EXPECT_EQ(check.title, u"Invalid time settings");
            EXPECT_EQ(check.text,
                      u"Min-time and max time values are contradictory (min time is bigger than max time)");
        }
    }
    // A default-constructed pattern, without the config object that NewPattern supplies, has to
    // pass as well.
    EXPECT_TRUE(CheckTimes(CIFindFilesPattern(), kNow).passed);
}

class FindFilesFolderCheck : public TestFolder {};

TEST_F(FindFilesFolderCheck, CheckFolders) {
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    WriteFile(Path("file"), "x");
    const std::u16string dir = Orvik::fromUtf8(Path(""));
    EXPECT_TRUE(CheckFolders(u"").passed);  // all drives
    EXPECT_TRUE(CheckFolders(dir + u"sub;;" + dir + u"sub/../sub").passed);
    // Only the first bad folder is named, in its resolved form: sub/../gone is reported as gone,
    // and file goes unmentioned. A regular file counts as not existing too, as the separate check
    // below shows.
    const SettingsCheck missing = CheckFolders(dir + u"sub;" + dir + u"sub/../gone;" + dir + u"file");
    EXPECT_FALSE(missing.passed);
    EXPECT_EQ(missing.row, 2);
    EXPECT_EQ(missing.title, u"Invalid folder settings");
    EXPECT_EQ(missing.text, u"Check search folders (Not existing: \"" + dir + u"gone\")");
    EXPECT_EQ(CheckFolders(dir + u"file").text, u"Check search folders (Not existing: \"" + dir + u"file\")");
    ::setenv("VUNA_FF_CHECK", Path("sub").c_str(), 1);
    // The %NAME% form is replaced by the environment variable's value, here the existing sub
    // folder.
    EXPECT_TRUE(CheckFolders(u"%VUNA_FF_CHECK%").passed);
    ::unsetenv("VUNA_FF_CHECK");
}

TEST(FindFilesSettings, FormatFileSize) {
    struct Case {
        std::int64_t bytes;
        const char16_t* text;
    };
    // Values below 8192 stay in bytes, negative ones included. KB is rounded: 8704 bytes are 8.5
    // KB and give 8, one byte more gives 9, and 1048575 gives 1024 KB. MB and GB carry one decimal
    // that is cut, not rounded, so INT64_MAX, just under 8589934592 GB, ends in .9.
    const Case cases[] = {
        {0, u"0 bytes"},
        {-5, u"-5 bytes"},
        {8191, u"8191 bytes"},
        {8192, u"8 KB"},
        {10240, u"10 KB"},
        {8192 + 511, u"8 KB"},
        {8192 + 512, u"8 KB"},
        {8192 + 513, u"9 KB"},
        {1048575, u"1024 KB"},
        {1048576, u"1.0 MB"},
        {1572864, u"1.5 MB"},
        {10485760, u"10.0 MB"},
        {1048576000, u"1.000.0 MB"},
        {1073741824, u"1.0 GB"},
        {1610612736, u"1.5 GB"},
        {INT64_MAX, u"8.589.934.591.9 GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(filelist::FormatFileSize(c.bytes), c.text) << c.bytes;
}

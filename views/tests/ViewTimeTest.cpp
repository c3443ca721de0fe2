#include <stdlib.h>
#include <time.h>

#include <climits>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "toolkit/ColorShading.h"
#include "views/FormatTimeOffset.h"

namespace vuna::test {
namespace {

constexpr int64_t kHour = 3600000000LL;
constexpr int64_t kDay = 24 * kHour;
// 2024-01-15 00:00:00 in the stamps' count from 1601.
constexpr int64_t kDate = 13349750400000000LL;

std::string Clock(int64_t us) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", int(us / kHour % 24), int(us / 60000000 % 60),
                  int(us / 1000000 % 60), int(us / 1000 % 1000));
    return text;
}

// Sets TZ for one scope and puts the old value back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = ::getenv("TZ");
        m_had = old != nullptr;
        m_old = old ? old : "";
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneScope() {
        if (m_had) {
            ::setenv("TZ", m_old.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

class ViewTimeTest : public ViewFixture {
protected:
    // A log whose line i is text(i); the patterns offered are the date-time and the time of day.
    CLargeFileView& OpenLog(const std::string& name, int64_t count,
                            const std::function<std::string(int64_t)>& text, CIRecentFileSetting entry = {}) {
        Config().clearDateTimePattern();
        Config().addDateTimePattern(u"YYYY-MM-DD hh:mm:ss.lll", true);
        Config().addDateTimePattern(u"hh:mm:ss.lll", true);
        const std::string path = WriteLines(name, count, text);
        CLargeFileView& v = OpenView(path, entry.get() ? entry : NewEntry(path));
        EXPECT_TRUE(PumpUntilIndexed());
        return v;
    }
    static CITimeSettings TimeSettings(const CIRecentFileSetting& entry) {
        return CITimeSettings(entry.get()->GetTimeSettings(), false);
    }
    // Dated lines one second apart from 10:00:00; every seventh line carries no stamp.
    static std::string DatedLine(int64_t i) {
        if (i % 7 == 6) return "    continued line " + std::to_string(i);
        return "2024-01-15 " + Clock(10 * kHour + i * 1000000) + " message " + std::to_string(i);
    }
    static int64_t DatedTime(int64_t i) { return kDate + 10 * kHour + i * 1000000; }
};

TEST_F(ViewTimeTest, OffsetTextsAsTheStatusBarShowsThem) {
    const struct {
        int64_t offset;
        const char16_t* text;
    } cases[] = {
        {kHour, u"+01:00"},
        {-(5 * kHour + 30 * 60000000LL), u"-05:30"},
        {12500000, u"+00:00:12.5"},
        {-61123450, u"-00:01:01.12345"},
        {12000001, u"+00:00:12.000001"},
        {101 * kHour, u"+101:00"},
        {0, u"+00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTimeOffset(c.offset), c.text) << c.offset;
}

TEST_F(ViewTimeTest, TimeSettingsGiveTheLineFileItsOffset) {
    struct Case {
        const char* zone;
        int32_t type;
        int64_t custom;
        bool showChanged;
        int64_t offset;
        const char16_t* text;
    };
    // POSIX zones, one with daylight time the whole year. The C library ends that daylight time
    // for an hour at the turn of the year, so there the expectation follows the library's own word.
    const Case cases[] = {
        {"XUT-1", 0, 5 * kHour, true, 0, u""},
        {"XUT-1", 1, kHour, true, kHour, u"+01:00 (*)"},
        {"XUT-1", 1, -(5 * kHour + 30 * 60000000LL), false, -(5 * kHour + 30 * 60000000LL), u"-05:30"},
        {"XUT-1", 1, 12500000, false, 12500000, u"+00:00:12.5"},
        {"XUT-1", 2, 0, false, 3600000000LL, u"+01:00"},
        {"XUT-1", 3, 0, true, -3600000000LL, u"-01:00 (*)"},
        {"XST-1XDT,0/0,J365/25", 2, 0, false, 7200000000LL, u"+02:00"},
        {"XST-1XDT,0/0,J365/25", 3, 0, false, -7200000000LL, u"-02:00"},
        {"UTC0", 2, 0, true, 0, u""},
    };
    OpenLog("zones.log", 20, DatedLine);
    const std::string first = DatedLine(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " type " + std::to_string(c.type));
        ZoneScope zone(c.zone);
        CITimeSettings settings = TimeSettings(view->GetRecentFile());
        ASSERT_TRUE(settings.get());
        settings.setTimeOffsetType(c.type);
        settings.setTimeOffset(c.custom);
        settings.setShowChangedTimestamps(c.showChanged);
        view->ApplyTimeSettings();
        int64_t offset = c.offset;
        std::u16string text = c.text;
        const time_t now = ::time(nullptr);
        tm local{};
        if (std::string(c.zone).find("XDT") != std::string::npos && ::localtime_r(&now, &local) &&
            local.tm_isdst == 0) {
            offset /= 2;
            text = offset > 0 ? u"+01:00" : u"-01:00";
        }
        EXPECT_EQ(view->GetLineFile()->GetTimeShift(), offset);
        const bool shown = c.type != 0 && c.showChanged;
        EXPECT_EQ(view->GetLineFile()->IsTimeShiftOn(), shown);
        EXPECT_EQ(view->GetTimeOffsetText(), text);
        // The rows show the stamps as they are, or changed by the offset while that is asked for.
        const std::u16string content = view->GetCellTexts(0).at(2);
        std::string expected = first;
        if (shown && offset != 0) expected.replace(0, 23, "2024-01-15 " + Clock(10 * kHour + offset));
        EXPECT_EQ(Orvik::toUtf8(content), expected);
    }
}

TEST_F(ViewTimeTest, GoToTimeFindsTheLineOfATime) {
    OpenLog("dated.log", 400, DatedLine);
    struct Case {
        int64_t time;
        int64_t line;
    };
    const Case cases[] = {
        {DatedTime(120), 120},
        {DatedTime(120) + 1, 121},
        {DatedTime(6) - 500000, 7},
        {DatedTime(0) - kDay, 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(view->GoToTime(c.time, u"", -1)) << c.line;
        EXPECT_EQ(view->GetFocusLine(), c.line);
    }
    // A row puts the line that many rows below the top.
    EXPECT_TRUE(view->GoToTime(DatedTime(301), u"", 4));
    EXPECT_EQ(view->GetFocusLine(), 301);
    EXPECT_EQ(view->GetLayout().panes.at(0).topLine, 297);
    // After the last stamp there is no line: the view stays.
    EXPECT_FALSE(view->GoToTime(DatedTime(400), u"", -1));
    EXPECT_EQ(view->GetFocusLine(), 301);

    // A file of times of day: a date-time target finds its line by the time of day.
    OpenLog("clock.log", 300,
            [](int64_t i) { return Clock(8 * kHour + i * 2000000) + " tick " + std::to_string(i); });
    EXPECT_TRUE(view->GoToTime(kDate + 8 * kHour + 150 * 2000000, u"", -1));
    EXPECT_EQ(view->GetFocusLine(), 150);
    EXPECT_TRUE(view->GoToTime(8 * kHour + 33 * 2000000, u"", -1));
    EXPECT_EQ(view->GetFocusLine(), 33);
}

TEST_F(ViewTimeTest, GoToTimeWithATextWalksTheLinesOfThatTime) {
    // Lines 50 to 54 share one time; an untimed line holds the text too but never matches.
    const auto line = [](int64_t i) -> std::string {
        const int64_t second = i < 50 ? i : i <= 54 ? 50 : i - 4;
        const std::string stamp = "2024-01-15 " + Clock(10 * kHour + second * 1000000);
        switch (i) {
            case 50:
                return stamp + " request alpha";
            case 51:
                return "    gamma continued";
            case 52:
                return stamp + " reply beta";
            case 53:
                return stamp + " reply gamma";
            default:
                return stamp + " other " + std::to_string(i);
        }
    };
    OpenLog("text.log", 120, line);
    const int64_t t = kDate + 10 * kHour + 50 * 1000000;
    const struct {
        const char16_t* text;
        int64_t line;
    } cases[] = {
        {u"gamma", 53},
        {u"beta", 52},
        // No line of the time matches: the last one at the time, before the first past it.
        {u"omega", 54},
        // The line text inside the text counts as well.
        {u"xx 2024-01-15 10:00:50.000 request alpha yy", 50},
    };
    for (const auto& c : cases) {
        view->SetCurrentLine(0, false, false, false);
        EXPECT_TRUE(view->GoToTime(t, c.text, -1)) << Orvik::toUtf8(c.text);
        EXPECT_EQ(view->GetFocusLine(), c.line) << Orvik::toUtf8(c.text);
    }
    // The target is a shown time: the offset is added to the stamps it is compared with.
    CITimeSettings settings = TimeSettings(view->GetRecentFile());
    settings.setTimeOffsetType(1);
    settings.setTimeOffset(kHour);
    view->ApplyTimeSettings();
    EXPECT_TRUE(view->GoToTime(t + kHour, u"gamma", -1));
    EXPECT_EQ(view->GetFocusLine(), 53);
}

// A text that never matches reads no further than 10,000 lines past the line of the time.
TEST_F(ViewTimeTest, GoToTimeWithATextIsBounded) {
    OpenLog("same.log", 15000,
            [](int64_t i) { return "2024-01-15 10:00:00.000 the same second " + std::to_string(i); });
    EXPECT_TRUE(view->GoToTime(kDate + 10 * kHour, u"never there", -1));
    EXPECT_EQ(view->GetFocusLine(), 9999);
}

TEST_F(ViewTimeTest, GoToTimeFailsWithoutTimeStampsAndInTheHexView) {
    OpenLog("plain.log", 50, NumberedLine);
    ASSERT_FALSE(view->HasTimestampFormat());
    view->SetCurrentLine(7, false, false, false);
    EXPECT_FALSE(view->GoToTime(DatedTime(3), u"", -1));
    EXPECT_FALSE(view->GoToTime(DatedTime(3), u"line", 2));
    EXPECT_EQ(view->GetFocusLine(), 7);

    OpenLog("hex.log", 50, DatedLine);
    ASSERT_TRUE(view->HasTimestampFormat());
    view->SetHexMode(true);
    EXPECT_FALSE(view->GoToTime(DatedTime(3), u"", -1));
}

TEST_F(ViewTimeTest, DeltaTimesAndTheStopwatchBase) {
    OpenLog("delta.log", 30, DatedLine);
    EXPECT_EQ(view->GetDeltaTime(0), INT64_MAX) << "no earlier stamp";
    EXPECT_EQ(view->GetDeltaTime(5), 1000000);
    EXPECT_EQ(view->GetDeltaTime(6), INT64_MAX) << "a line without a stamp";
    EXPECT_EQ(view->GetDeltaTime(7), 2000000) << "against the nearest earlier stamp";
    EXPECT_EQ(view->GetDeltaTime(30), INT64_MAX) << "past the end";
    EXPECT_EQ(view->GetLineTime(7), DatedTime(7));
    EXPECT_EQ(view->GetLineTime(6), -1);

    // The stopwatch looks at the first 5,001 lines for its base.
    for (const int64_t firstStamp : {5000, 5001}) {
        SCOPED_TRACE(firstStamp);
        OpenLog("late" + std::to_string(firstStamp) + ".log", 5100,
                [&](int64_t i) { return i < firstStamp ? NumberedLine(i) : DatedLine(1); });
        for (int64_t i = 0; i < 3; ++i) view->GetDeltaText(i);
        const int32_t widest = view->WidestDeltaText();
        view->ToggleStopWatch();
        if (firstStamp == 5000) {
            EXPECT_EQ(view->GetDeltaBase(), DatedTime(1));
            EXPECT_EQ(view->WidestDeltaText(), 1);
        } else {
            EXPECT_EQ(view->GetDeltaBase(), -1);
            EXPECT_EQ(view->WidestDeltaText(), widest) << "nothing changed, nothing to repaint";
        }
    }
}

TEST_F(ViewTimeTest, TimePatternPreviewMarksTheFieldsOfTheTriedPattern) {
    // The first visible lines have no stamp: the pattern is tried on the next ones.
    OpenLog("preview.log", 60, [](int64_t i) {
        return i < 3 ? "header " + std::to_string(i) : "12:34:56.789 work " + std::to_string(i);
    });
    ASSERT_TRUE(view->HasTimestampFormat());
    const plat::Hwnd hwnd = view->GetHwnd();
    const std::u16string pattern = u"hh:mm:ss.lll";
    plat::SendMessage(hwnd, TimePatternTestMessageId(), 0, plat::PackPointer<plat::LParam>(pattern.c_str()));
    ASSERT_TRUE(view->IsTimePatternPreview());
    const auto field = [](int64_t offset, int64_t length) { return offset | length << 32; };
    EXPECT_EQ(view->TimePatternFields(),
              (std::vector<int64_t>{field(0, 2), field(3, 2), field(6, 2), field(9, 3)}));

    const ColorRecord& c = view->GetColorRecord();
    const plat::ColorRef fg = ShadeColor(c.quickHighlightFg, 20), bg = ShadeColor(c.quickHighlightBg, 20);
    view->GetCellTexts(10);
    const std::vector<TreeListTextRun>& runs = view->LineInfo().runs;
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(size_t(runs[0].length), view->LineInfo().content.size());
    EXPECT_EQ(runs[0].textColor, ShadeColor(c.standardBg, 50)) << "the line is dimmed";
    EXPECT_EQ(runs[0].backColor, c.standardBg);
    for (size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const bool first = i % 2 == 1;
        EXPECT_EQ(runs[i].textColor, first ? fg : bg);
        EXPECT_EQ(runs[i].backColor, first ? bg : fg);
    }
    EXPECT_EQ(runs[4].start, 9);
    EXPECT_EQ(runs[4].length, 3);
    // A line without the stamp is only dimmed.
    view->GetCellTexts(1);
    EXPECT_EQ(view->LineInfo().runs.size(), 1u);

    // A pattern that no visible line has leaves the preview off; no text switches it off.
    const std::u16string other = u"YYYY/MM/DD";
    plat::SendMessage(hwnd, TimePatternTestMessageId(), 0, plat::PackPointer<plat::LParam>(other.c_str()));
    EXPECT_FALSE(view->IsTimePatternPreview());
    plat::SendMessage(hwnd, TimePatternTestMessageId(), 0, plat::PackPointer<plat::LParam>(pattern.c_str()));
    ASSERT_TRUE(view->IsTimePatternPreview());
    plat::SendMessage(hwnd, TimePatternTestMessageId(), 0, 0);
    EXPECT_FALSE(view->IsTimePatternPreview());
    EXPECT_TRUE(view->TimePatternFields().empty());
    view->GetCellTexts(10);
    EXPECT_TRUE(view->LineInfo().runs.empty());
}

TEST_F(ViewTimeTest, DetectTimePatternChangesNothingInTheView) {
    Config().clearDateTimePattern();
    const std::string path = WriteLines("detect.log", 300, [](int64_t i) {
        return "2024-01-15 " + Clock(10 * kHour + i * 1000000) + " detected " + std::to_string(i);
    });
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    const CLargeFileView::TimePatternDetection found = view->DetectTimePattern();
    EXPECT_EQ(found.pattern, u"YYYY-MM-DD hh:mm:ss.lll");
    EXPECT_GT(found.parsedLines, 0);
    EXPECT_FALSE(view->HasTimestampFormat());
}

}  // namespace
}  // namespace vuna::test

/*
 * Checks how numbers are grouped for display and what the frame's values pane lists for the log
 * view it is attached to. Values enter through a view's AddValue, counters through the frame's
 * AddCounter, which files them under a view; the pane shows those of its attached view, values
 * first. The fixture opens two logs and keeps the attached view in `shown` and the other in
 * `other`, so each test can change either side and compare the pane's rows as plain text. OpenTwo
 * must run before anything that uses the frame, the pane or these two pointers.
 */
#include "MainFrameSupport.h"
#include "engine/FormatGroupedNumber.h"
#include "orvik/ValueCollector.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// The counts the frame shows: full stops between groups of three digits, the sign before them.
TEST(GroupedNumberTest, DotsGoBetweenGroupsOfThreeAndTheSignBeforeThem) {
    // 999 and 1000 lie on either side of the first dot. 100000 and -123456 have a digit count
    // divisible by three, where a careless loop would put a dot in front of the first digit.
    // INT64_MIN has no positive counterpart in int64_t, so its sign cannot simply be removed by
    // negating it.
    const struct {
        int64_t value;
        std::u16string text;
    } cases[] = {
        {0, u"0"},
        {999, u"999"},
        {1000, u"1.000"},
        {100000, u"100.000"},
        {1234567, u"1.234.567"},
        {-123456, u"-123.456"},
        {INT64_MIN, u"-9.223.372.036.854.775.808"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGroupedNumber(c.value), c.text) << c.value;
}

// The frame's values pane fed by the views: value lists and monitor counters, the counters
// handed to the frame as a performance-log view hands them.
class MainFrameValuesTest : public MainFrameFixture {
protected:
    // A frame with two open logs; the values pane follows the second, active one.
    void OpenTwo() {
        const std::string first = WriteLog("first.log", 5);
        const std::string second = WriteLog("second.log", 5);
        Start({Orvik::fromUtf8(first), Orvik::fromUtf8(second)});
        for (CFileView* view : m_frame->Views()) views.push_back(view->GetLogView());
        ASSERT_EQ(views.size(), 2u);
        CFileView* active = m_frame->GetActiveView(true);
        ASSERT_NE(active, nullptr);
        shown = active->GetLogView();
        other = shown == views[0] ? views[1] : views[0];
        // Sent directly so that the pane is attached to the active view by the time the call
        // returns; the assertion after it guards what the tests build on.
        plat::SendMessage(m_frame->GetHwnd(), UpdateLineDetailsMessageId(), 0, 0);
        ASSERT_EQ(Pane().AttachedView(), shown);
    }
    CValueView& Pane() { return m_frame->ValuePane(); }
    // Builds a collector as a monitor would fill it. The samples go in under the collector's lock,
    // which is declared after `counter` and so is released before that pointer goes away.
    static std::shared_ptr<ValueCollector> Counter(const char16_t* label, uint32_t unit, uint32_t colour,
                                                   std::vector<double> samples = {}) {
        auto counter = std::make_shared<ValueCollector>();
        counter->label = label;
        counter->style = unit;
        counter->color = colour;
        CritSectLock lock(counter->lock);
        for (double s : samples) counter->values.append(s);
        return counter;
    }
    static std::shared_ptr<ValueItem> Item(const char16_t* name, const char16_t* value) {
        auto item = std::make_shared<ValueItem>();
        item->name = name;
        item->value = value;
        return item;
    }
    // Each row as "name=value", with "#colour" behind the name of a row painted in its own colour.
    std::vector<std::u16string> Rows() {
        std::vector<std::u16string> rows;
        // Reads the rows through GetCellInfo, the text and colour the pane gives for each cell,
        // with the name in column 0 and the value in column 1.
        for (int64_t line = 0; line < Pane().Layout().lineCount; ++line) {
            TreeListCellInfo name, value;
            EXPECT_TRUE(Pane().GetCellInfo(line, 0, 0, name)) << line;
            EXPECT_TRUE(Pane().GetCellInfo(line, 1, 1, value)) << line;
            std::u16string row = name.text;
            // The colour is added only where it differs from the standard text colour, so a plain
            // row reads "state=running" and a coloured one "memory#0000FF=4096 bytes".
            if (name.textColor != Pane().Colors().standardFg) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "#%06X", unsigned(name.textColor));
                row += Orvik::fromUtf8(hex);
            }
            rows.push_back(row + u"=" + value.text);
        }
        return rows;
    }

    std::vector<CLargeFileView*> views;
    CLargeFileView* shown = nullptr;
    CLargeFileView* other = nullptr;
};

TEST_F(MainFrameValuesTest, TheAttachedViewsValuesAndCountersAreShownAndFollowItsChanges) {
    OpenTwo();
    const auto memory = Counter(u"memory", 5, 0x0000FF, {1000, 4096});
    const auto cpu = Counter(u"cpu", 9, 0x00A000, {12.5});
    const auto waiting = Counter(u"waiting", 7, 0x123456);
    m_frame->AddCounter(shown, memory);
    m_frame->AddCounter(shown, cpu);
    m_frame->AddCounter(other, Counter(u"elsewhere", 0, 0x00FF00, {1}));
    m_frame->AddCounter(shown, waiting);
    // Adds the same collector a second time; it must neither make a second row nor move the first.
    m_frame->AddCounter(shown, memory);
    // Each row shows the last sample alone: 1000 and then 4096 gives "4096 bytes". `waiting` has
    // no sample yet, so its value is empty and carries no unit.
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"memory#0000FF=4096 bytes", u"cpu#00A000=12.50 %",
                                                   u"waiting#123456="}))
        << "only the attached view's counters, each once, in their order";

    shown->AddValue(Item(u"state", u"running"));
    EXPECT_EQ(Rows().front(), u"state=running") << "the view's own values come first";
    EXPECT_EQ(Rows().size(), 4u);

    {
        // The block ends the lock before NewValues is called, so that the frame can read the
        // collector without waiting for this test.
        CritSectLock lock(waiting->lock);
        waiting->values.append(3);
    }
    m_frame->NewValues(shown);
    EXPECT_EQ(Rows().back(), u"waiting#123456=3 /s");

    // A counter that was never added is passed over, and does not stop `cpu` in the same call from
    // being removed.
    m_frame->RemoveCounters(shown, {cpu, Counter(u"never added", 0, 0)});
    // Removal goes by view as well as by counter: `memory` belongs to `shown`, so removing it from
    // `other` leaves its row in place.
    m_frame->RemoveCounters(other, {memory});
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"state=running", u"memory#0000FF=4096 bytes",
                                                   u"waiting#123456=3 /s"}));
    m_frame->RemoveCounters(shown, {memory, waiting});
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"state=running"}));
    EXPECT_EQ(Pane().CountersOf(other).size(), 1u) << "another view's counters stay for when it is shown";
}

TEST_F(MainFrameValuesTest, AnotherViewsChangesWaitUntilThatViewIsShown) {
    OpenTwo();
    other->AddValue(Item(u"hidden", u"1"));
    m_frame->AddCounter(other, Counter(u"load", 8, 0x0000FF, {42}));
    // Both changes were kept for `other`, but the pane is attached to `shown`, which has no rows
    // of its own.
    EXPECT_TRUE(Rows().empty());
    Pane().SetView(other);
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"hidden=1", u"load#0000FF=42"}));
    // With no view attached the pane is empty, even though `other` still has its value and
    // counter.
    Pane().SetView(nullptr);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(MainFrameValuesTest, ACounterColouredLikeTheBackgroundKeepsTheTextColour) {
    OpenTwo();
    // Text in the background's colour could not be read, so the row falls back to the standard
    // text colour, and Rows() adds no "#colour" to it.
    m_frame->AddCounter(shown, Counter(u"plain", 0, Pane().Colors().standardBg, {7}));
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"plain=7"}));
}

TEST_F(MainFrameValuesTest, CounterValuesCarryTheirMonitorUnit) {
    // The unit picks the suffix and the decimals: 99.5 with unit 9 becomes "99.50 %", 1024 with
    // unit 5 "1024 bytes". With several samples the last one counts. Without samples the text is
    // empty, unit included, and an unknown unit such as 77 leaves the bare number.
    struct Case {
        uint32_t unit;
        std::vector<double> samples;
        const char16_t* text;
    } const cases[] = {
        {0, {3}, u"3"},
        {8, {1, 42}, u"42"},
        {5, {1024}, u"1024 bytes"},
        {9, {99.5}, u"99.50 %"},
        {7, {2}, u"2 /s"},
        {6, {10}, u"10 bytes/s"},
        {6, {}, u""},
        {77, {-1.25}, u"-1.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const auto counter = Counter(u"c", c.unit, 0, c.samples);
        EXPECT_EQ(CValueView::CounterValueText(*counter), c.text);
    }
}

TEST_F(MainFrameValuesTest, ProcessSettingsPaintThePaneInTheViewsColours) {
    OpenTwo();
    // Gives the pane colours that differ from the view's, so that the comparison below can hold
    // only if ProcessSettingsChanged has replaced them.
    Pane().PaintColors().standardBg = 0x010203;
    Pane().PaintColors().standardFg = 0x040506;
    m_frame->ProcessSettingsChanged(shown);
    EXPECT_EQ(Pane().Colors().standardBg, shown->GetColorRecord().standardBg);
    EXPECT_EQ(Pane().Colors().standardFg, shown->GetColorRecord().standardFg);
}

}  // namespace
}  // namespace vuna::test

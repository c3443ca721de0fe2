/*
 * Checks the frame's text helpers against tables of inputs and results, then two answers that need
 * a running frame: whether a view's stored filter would filter anything, and which pane counts as
 * last activated. The helper tests call free functions and share no state. The other two must call
 * Start() first, because they reach everything through m_frame, and their later checks build on
 * the state the earlier ones left, so the steps cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MainFrameSupport.h"
#include "app/frame/ActiveFilter.h"
#include "app/frame/FrameTexts.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

TEST(FrameTextsTest, ExtensionsAndTextLists) {
    // Blanks and asterisks drop out wherever they stand, and a missing dot goes in front: "t x t"
    // becomes "txt", then ".txt". If nothing is left, as for "*", no dot is added.
    const struct {
        const char16_t* typed;
        const char16_t* normal;
    } extensions[] = {{u"* .log", u".log"}, {u"log", u".log"}, {u"*", u""},        {u".txt", u".txt"},
                      {u"  ", u""},         {u"*.*", u"."},    {u"t x t", u".txt"}};
    for (const auto& c : extensions)
        EXPECT_EQ(NormaliseExtension(c.typed), c.normal) << Orvik::toUtf8(std::u16string(c.typed));
    // The empty second entry has to survive, or the texts after it would move down one index.
    const std::array<std::u16string_view, 5> table = {u"a", u"", u"c", u"d", u"e"};
    EXPECT_EQ(MakeTextList(table), (std::vector<std::u16string>{u"a", u"", u"c", u"d", u"e"}));
}

TEST(FrameTextsTest, IndentAndNumbers) {
    EXPECT_EQ(IndentText(0), u"");
    EXPECT_EQ(IndentText(1), u"   ");
    EXPECT_EQ(IndentText(4).size(), 12u);

    // INT64_MIN has no positive counterpart in int64_t, so a formatter that simply negates it
    // would overflow.
    const struct {
        int64_t number;
        const char* text;
    } formats[] = {{0, "0"},
                   {7, "7"},
                   {-7, "-7"},
                   {1000000, "1000000"},
                   {INT32_MIN, "-2147483648"},
                   {INT64_MIN, "-9223372036854775808"},
                   {INT64_MAX, "9223372036854775807"}};
    for (const auto& c : formats) EXPECT_EQ(Orvik::toUtf8(FormatInt(c.number)), c.text) << c.number;

    // Leading blanks and one sign are accepted, and digits count up to the first other character
    // or the range's end. Without digits the value is 0; beyond int32_t it stops at the nearer
    // limit, so 2147483648 gives 2147483647.
    const struct {
        const char16_t* text;
        size_t length;  // of the range, from the text's start
        int32_t value;
    } parses[] = {
        {u"42", 2, 42},
        {u"4217", 2, 42},  // the range ends the number, not the text
        {u"  -13", 5, -13},
        {u"+8", 2, 8},
        {u"12px", 4, 12},
        {u"px12", 4, 0},
        {u"-", 1, 0},
        {u"", 0, 0},
        {u"2147483647", 10, INT32_MAX},
        {u"2147483648", 10, INT32_MAX},
        {u"-2147483648", 11, INT32_MIN},
        {u"-99999999999999999999", 21, INT32_MIN},
    };
    for (const auto& c : parses)
        EXPECT_EQ(ParseIntRange(c.text, c.text + c.length), c.value)
            << Orvik::toUtf8(c.text) << " " << c.length;
    EXPECT_EQ(ParseIntRange(nullptr, nullptr), 0);
}

class FrameServicesTest : public MainFrameFixture {};

// Only an entry that is on and has something to look for makes a filter that filters.
TEST_F(FrameServicesTest, HasActiveFilterNeedsAnActiveEntryWithAnExpression) {
    Start();
    CFileView* view = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("filtered.log", 10)));
    ASSERT_NE(view, nullptr);
    CLargeFileView& log = *view->GetLogView();
    EXPECT_FALSE(HasActiveFilter(log)) << "no stored filter";

    const struct {
        const char* name;
        bool active;
        const char16_t* expression;
        bool filters;
    } cases[] = {
        {"an empty entry", true, u"", false},
        {"an entry that is off", false, u"error", false},
        {"an entry that is on", true, u"error", true},
    };
    // One filter serves all cases and its entries pile up, so the case that filters must come
    // last: after it the answer would stay true.
    CIStoredContentFilter filter = config::GetAppConfigRoot().getGallery().createFilter();
    for (const auto& c : cases) {
        CIFilterSetting entry = filter.createFilterSetting();
        entry.setActive(c.active);
        entry.getStartMatch().setExpression(c.expression);
        log.SetStoredContentFilter(filter);
        // The entries before stay: the answer is that of all of them so far.
        EXPECT_EQ(HasActiveFilter(log), c.filters) << c.name;
    }
}

// F4 goes to the pane the user last activated, but only while that window is still a pane.
TEST_F(FrameServicesTest, RememberedPaneIsOneOfThePanesOrNone) {
    Start();
    EXPECT_FALSE(m_frame->GetRememberedPane());
    plat::SetFocus(m_frame->MacroPane().GetHwnd());
    EXPECT_EQ(m_frame->GetRememberedPane(), m_frame->MacroPane().GetHwnd());

    const plat::MsgId activate = plat::RegisterWindowMessage(u"COutputView::Activate");
    CFileView* view = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("view.log", 10)));
    ASSERT_NE(view, nullptr);
    // This activation displaces the macro pane remembered above; the answer is then none, not the
    // earlier pane.
    plat::SendMessage(m_frame->GetHwnd(), activate, 0, view->GetHwnd().ToLParam());
    EXPECT_FALSE(m_frame->GetRememberedPane()) << "a view is no pane";

    plat::SendMessage(m_frame->GetHwnd(), activate, 0, m_frame->OutputPane().GetHwnd().ToLParam());
    EXPECT_EQ(m_frame->GetRememberedPane(), m_frame->OutputPane().GetHwnd());
}

}  // namespace
}  // namespace vuna::test

/*
 * Checks the line preview pane and the formatter menu behind it, from the list of choices to the
 * lines laid out. The settings select a formatter by number: -1 off, 0 word wrap, 1 JSON, 1000 a
 * named macro, 2000 the extender of a connection. FormatterChoice turns them into menu entries,
 * marks and captions, while SetContent on the window lays out a text and returns the height it
 * needs. A fake connection and a host with a scripted menu answer replace the surroundings. The
 * window tests share a fixture that creates the host before the pane and destroys them in reverse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneTestHost.h"
#include "TestHarness.h"
#include "WindowRecorder.h"
#include "app/frame/panes/LinePreviewWindow.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ToolbarClickInfo.h"
#include "toolkit/UserToolbar.h"
#include "views/BuildLinePreviewCaption.h"
#include "views/FormatterChoice.h"
#include "views/LinePreviewConnection.h"
#include "views/ToolbarClientWindow.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

using Texts = std::vector<std::u16string>;

// Each call creates a new settings object, so a change made by one test does not reach another.
// The wrap size is converted to unsigned and must therefore be zero or more.
CILinePreview NewPreview(int32_t type, int32_t wrapSize = 100, bool autoWrap = false) {
    CILinePreview preview(GetConfigFactory()->CreateConfigObject(::LinePreview::kTypeId), false);
    preview.setPopupType(type);
    preview.setWrapSize(unsigned(wrapSize));
    preview.setAutoWrap(autoWrap);
    return preview;
}

// Answers with a fixed "ext:" line ahead of the text, so that a test can tell the extender's
// output from the word wrap used as fallback.
class FakeConnection : public LinePreviewConnection {
public:
    FakeConnection(std::u16string name, bool extender) : m_name(std::move(name)), m_extender(extender) {}
    std::u16string Name() const override { return m_name; }
    // With false here the menu gets no entry for the connection, as the one named Plain shows.
    bool OffersExtender() const override { return m_extender; }
    std::vector<std::u16string> DisplayPopup(const std::u16string& text, int32_t width) override {
        widths.push_back(width);
        return {u"ext:", text};
    }
    std::vector<int32_t> widths;

private:
    std::u16string m_name;
    bool m_extender;
};

// The program around the pane with a scripted menu.
class PreviewHost : public test::PaneTestHost {
public:
    // Records what the menu would show and returns the scripted answer at once, so no test waits
    // for a user. The answer is an index into the texts, or -1 when nothing is chosen.
    int32_t ChooseFromPopupMenu(const Texts& texts, const std::vector<bool>& marks, plat::Point,
                                int32_t mode) override {
        shownTexts = texts;
        shownMarks = marks;
        shownMode = mode;
        ++menus;
        return answer;
    }
    // Counts over the whole frame log, so a test that wants the messages of one step has to clear
    // the log before it.
    size_t DetailsSent() const { return frame.Count(UpdateLineDetailsMessageId()); }

    Texts shownTexts;
    std::vector<bool> shownMarks;
    int32_t shownMode = -1;
    int32_t menus = 0;
    int32_t answer = -1;
};

TEST(FormatterChoiceTest, EntriesMarksAndChoices) {
    PreviewHost host;
    FakeConnection extender(u"Conn", true);
    FakeConnection plain(u"Plain", false);
    // The macros are listed sorted, whatever order they are passed in. The entries here are <off>
    // 0, Wrap 1, JSon 2, Alpha 3, Zeta 4 and Conn 5; without <off> each index is one lower. The 77
    // comes back as lParam of the update message.
    const FormatterChoice withOff({u"Zeta", u"Alpha"}, &extender, true, 77);
    EXPECT_EQ(withOff.GetEntries(true),
              (Texts{u"<off>", u"Wrap", u"JSon", u"Alpha (fmt)", u"Zeta (fmt)", u"Conn (ext)"}));
    EXPECT_EQ(withOff.GetEntries(false), (Texts{u"<off>", u"Wrap", u"JSon", u"Alpha", u"Zeta", u"Conn"}));
    EXPECT_EQ(FormatterChoice({}, &plain, false).GetEntries(true), (Texts{u"Wrap", u"JSon"}));

    struct Mark {
        int32_t type;
        const char16_t* name;
        // One flag per menu entry, in the order of GetEntries.
        std::vector<bool> marks;
    } marks[] = {
        {-1, u"", {true, false, false, false, false, false}},
        {0, u"", {false, true, false, false, false, false}},
        {1, u"", {false, false, true, false, false, false}},
        {1000, u"Zeta", {false, false, false, false, true, false}},
        // Only an exact name marks a macro.
        {1000, u"Zet", {false, false, false, false, false, false}},
        {1000, u"Missing", {false, false, false, false, false, false}},
        {2000, u"", {false, false, false, false, false, false}},
    };
    for (const Mark& m : marks) {
        CILinePreview preview = NewPreview(m.type);
        preview.setPopupName(m.name);
        EXPECT_EQ(withOff.GetMarkedEntries(preview), m.marks) << m.type << " " << Orvik::toUtf8(m.name);
    }

    // Kind -1 alone is ambiguous: both a cancelled menu and <off> give it, and only chosen tells
    // them apart. Neither sends an update message.
    struct Pick {
        int32_t answer;
        int32_t kind;
        std::u16string name;
        bool chosen;
        size_t sent;
    } picks[] = {
        {-1, -1, u"", false, 0},  {0, -1, u"", true, 0},        {1, 0, u"Wrap", true, 1},
        {2, 1, u"JSon", true, 1}, {3, 1000, u"Alpha", true, 1}, {5, 2000, u"", true, 1},
    };
    const CILinePreview preview = NewPreview(0);
    for (const Pick& p : picks) {
        // Without this the messages of earlier rows would be counted again.
        host.frame.log.clear();
        host.answer = p.answer;
        const FormatterChoice::Result r = withOff.Choose(preview, 120, plat::Point{5, 6});
        EXPECT_EQ(r.chosen, p.chosen) << p.answer;
        EXPECT_EQ(r.kind, p.kind) << p.answer;
        EXPECT_EQ(r.name, p.name) << p.answer;
        EXPECT_EQ(host.DetailsSent(), p.sent) << p.answer;
        if (p.sent) {
            EXPECT_EQ(host.frame.Only(UpdateLineDetailsMessageId())[0].lParam, 77);
        }
    }
    EXPECT_EQ(host.shownMode, 120);
    // Still Wrap after rows that picked JSon and Alpha: Choose reports the pick but leaves the
    // settings alone. ApplyIndex is what writes them.
    EXPECT_EQ(host.shownMarks, (std::vector<bool>{false, true, false, false, false, false}));

    CILinePreview target = NewPreview(0);
    // Behind <off>, Wrap and JSon, index 4 is the second macro in sorted order, so both type and
    // name are set.
    withOff.ApplyIndex(4, target);
    EXPECT_EQ(target.getPopupType(), 1000);
    EXPECT_EQ(std::u16string(target.getPopupName()), u"Zeta");
    withOff.ApplyIndex(0, target);
    EXPECT_EQ(target.getPopupType(), -1);
    // Index 9 lies behind the six entries and is taken as the extender.
    withOff.ApplyIndex(9, target);
    EXPECT_EQ(target.getPopupType(), 2000);
}

TEST(FormatterChoiceTest, Captions) {
    FakeConnection connection(u"Conn", true);
    // This choice knows no macros and no connection, so the caption "Pretty" must come from the
    // name in the settings, and "Conn" from the connection passed to the caption function.
    const FormatterChoice choice({}, nullptr, false);
    struct Case {
        int32_t type;
        const char16_t* name;
        const LinePreviewConnection* connection;
        bool suffix;
        std::u16string caption;
    } cases[] = {
        {-1, u"", nullptr, true, u"<off>"},
        {0, u"", nullptr, true, u"Wrap"},
        {1, u"", nullptr, true, u"JSon"},
        {1000, u"Pretty", nullptr, true, u"Pretty (fmt)"},
        {1000, u"Pretty", nullptr, false, u"Pretty"},
        {2000, u"", nullptr, true, u"<not available> (ext)"},
        {2000, u"", &connection, true, u"Conn (ext)"},
        {2000, u"", &connection, false, u"Conn"},
        {7, u"", nullptr, true, u""},
    };
    for (const Case& c : cases) {
        CILinePreview preview = NewPreview(c.type);
        preview.setPopupName(c.name);
        EXPECT_EQ(BuildLinePreviewCaption(choice, c.connection, preview, c.suffix), c.caption) << c.type;
    }
    // Settings without an object give an empty caption.
    EXPECT_EQ(BuildLinePreviewCaption(choice, nullptr, CILinePreview(), true), u"");
}

class LinePreviewTest : public plat::test::ActiveWindowTest {
protected:
    // The host must exist before the pane is created, since Create takes it. Drain handles the
    // queued messages before the character width is read; the width has to be positive because the
    // tests divide by it.
    void SetUp() override {
        ActiveWindowTest::SetUp();
        host = std::make_unique<PreviewHost>();
        ASSERT_TRUE(pane.Create(Host(), plat::Rect{0, 0, 300, 180}));
        plat::test::Drain();
        charWidth = Preview().GetAverageCharWidth();
        ASSERT_GT(charWidth, 0);
    }
    // The window goes first, while the host it was created with still exists. The check covers a
    // SetUp that stopped before the window was there, as TearDown runs even then.
    void TearDown() override {
        if (pane.IsWindow()) plat::DestroyWindow(pane.GetHwnd());
        host.reset();
        ActiveWindowTest::TearDown();
        AppearanceManager::Shutdown();
    }
    LinePreviewWindow& Preview() { return pane.Client(); }
    Texts Shown() {
        Texts texts;
        for (const TextWindowLine& line : Preview().Lines()) texts.push_back(line.text);
        return texts;
    }
    // A missing button gives a text that no expectation matches, so the test fails with a readable
    // message instead of following a null pointer.
    std::u16string Caption() {
        const ToolbarItem* item = pane.Toolbar().FindItem(LinePreviewWindow::kFormatterButton);
        return item ? item->text : u"<no item>";
    }
    // Returns the height SetContent asks for, which is at most the height offered unless not even
    // one line fits.
    int32_t Show(const CILinePreview& preview, const std::u16string& text,
                 const FindExpression* find = nullptr, plat::Size size = {600, 400},
                 LinePreviewConnection* connection = nullptr) {
        return Preview().SetContent(connection, preview, text, find, size);
    }

    std::unique_ptr<PreviewHost> host;
    ToolbarClientWindow<LinePreviewWindow> pane;
    int32_t charWidth = 0;
};

TEST_F(LinePreviewTest, FormattersByKind) {
    // Off is shown word-wrapped and the settings then read word wrap.
    CILinePreview off = NewPreview(-1, 10);
    // SetContent changes the caller's object although it is passed as const reference, so the new
    // type can be read from the same variable.
    Show(off, u"alpha beta gamma");
    EXPECT_EQ(off.getPopupType(), 0);
    EXPECT_EQ(Shown(), (Texts{u"alpha", u" beta", u" gamma"}));
    EXPECT_EQ(Caption(), u"Wrap");

    Show(NewPreview(0, 100), std::u16string(250, u'w'));
    EXPECT_EQ(Shown(),
              (Texts{std::u16string(100, u'w'), std::u16string(100, u'w'), std::u16string(50, u'w')}));

    Show(NewPreview(1), u"{'a':'x','b':'y'}");
    EXPECT_EQ(Shown(), (Texts{u"{", u"   'a':'x',", u"   'b':'y'", u"}"}));
    EXPECT_EQ(Caption(), u"JSon");

    // The extender without a connection falls back to the word wrap.
    Show(NewPreview(2000, 10), u"alpha beta gamma");
    EXPECT_EQ(Shown(), (Texts{u"alpha", u" beta", u" gamma"}));
    EXPECT_EQ(Caption(), u"<not available> (ext)");
    FakeConnection connection(u"Conn", true);
    // The same settings as before, now with a connection: its lines are shown as they come, and it
    // is given a width above zero.
    Show(NewPreview(2000, 10), u"text", nullptr, {600, 400}, &connection);
    EXPECT_EQ(Shown(), (Texts{u"ext:", u"text"}));
    ASSERT_FALSE(connection.widths.empty());
    EXPECT_GT(connection.widths.back(), 0);

    // A formatter macro needs the macro runtime: no lines.
    CILinePreview macro = NewPreview(1000);
    macro.setPopupName(u"Pretty");
    Show(macro, u"text");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LinePreviewTest, AutomaticWrapColumnFollowsTheWidth) {
    // The column is the width less this margin, divided by the character width, less one. Room for
    // 50 characters gives 49, and room for 20 gives 19.
    const int32_t margin = Preview().Layout().cellInset;
    Show(NewPreview(0, 100, true), u"x", nullptr, {50 * charWidth + margin, 400});
    EXPECT_EQ(Preview().LastWrapColumn(), 49);
    // WrapSize 0 wraps at the width as well; a width of no character wraps every character.
    Show(NewPreview(0, 0, false), u"x", nullptr, {20 * charWidth + margin, 400});
    EXPECT_EQ(Preview().LastWrapColumn(), 19);
    // No width left after the margin: the window's own width counts.
    Show(NewPreview(0, 0, false), u"ab", nullptr, {margin, 400});
    const int32_t client = plat::GetClientRect(Preview().GetHwnd()).Width();
    // A client area narrower than one character would give -1, so the column is held at 0 or
    // above.
    EXPECT_EQ(Preview().LastWrapColumn(), std::max(client / charWidth - 1, 0));
}

TEST_F(LinePreviewTest, FirstMatchIsSelectedAndShown) {
    std::u16string text;
    // Thirty words of six characters each, blank included, put 180 characters ahead of the needle.
    // At column 20 it ends up on the last line, out of view in a window 60 high until the list
    // scrolls.
    for (int i = 0; i < 30; ++i) text += u"word" + Orvik::fromUtf8(std::to_string(i % 10)) + u" ";
    text += u"NEEDLE here";
    FindExpression plain;
    plain.text = u"needle";
    const CILinePreview preview = NewPreview(0, 20);
    const plat::Size small{300, 60};
    Show(preview, text, &plain, small);
    const Texts lines = Shown();
    ASSERT_GT(lines.size(), 4u);
    const int64_t last = int64_t(lines.size()) - 1;
    // Checked before the position is cast to int32_t below, where npos would turn into a wrong
    // column.
    ASSERT_NE(lines[size_t(last)].find(u"NEEDLE"), std::u16string::npos);
    const int32_t at = int32_t(lines[size_t(last)].find(u"NEEDLE"));
    EXPECT_EQ(Preview().SelectionStart(), (TextPosition{last, at}));
    // The end is inclusive: the six letters cover the columns from at to at + 5. The lower-case
    // search text finds them because case is ignored unless matchCase is set.
    EXPECT_EQ(Preview().SelectionEnd(), (TextPosition{last, at + 5}));
    const TreeListPane& p = Preview().Layout().panes.front();
    EXPECT_LE(p.topLine, last);
    EXPECT_GT(p.topLine + p.visibleLines, last);

    // Matching case finds nothing, and a regular expression finds its own match.
    // Without a match the list goes back to the top line it had.
    const int64_t top = Preview().Layout().panes.front().topLine;
    plain.matchCase = true;
    Show(preview, text, &plain, small);
    EXPECT_FALSE(Preview().HasSelection());
    EXPECT_EQ(Preview().Layout().panes.front().topLine, top);
    FindExpression regex;
    regex.text = u"word3";
    regex.type = eFindExpression_Regex;
    // The compiled pattern decides the match, not the text field: "rd3 w" is selected although
    // text says "word3".
    regex.wideRegex = Regex16(u"rd3 w", false);
    Show(preview, u"aaaa word3 word4", &regex, small);
    ASSERT_TRUE(Preview().HasSelection());
    // The selected text is returned with a line end even when the selection lies within one line.
    EXPECT_EQ(Preview().GetSelectedText(), u"rd3 w\r\n");
}

TEST_F(LinePreviewTest, NeededHeightCountsWholeLines) {
    const int32_t lineHeight = Preview().LineHeight();
    ASSERT_GT(lineHeight, 0);
    const CILinePreview preview = NewPreview(0, 5);
    // Two lines fit.
    EXPECT_EQ(Show(preview, u"aaaaabbbbb", nullptr, {600, 400}), 2 * lineHeight);
    // Many lines are cut to the lines that fit, never below one.
    const int32_t height = 3 * lineHeight + lineHeight / 2;
    const int32_t needed = Show(preview, std::u16string(100, u'c'), nullptr, {600, height});
    EXPECT_LE(needed, height);
    EXPECT_GE(needed, 3 * lineHeight);
    // A height of one pixel still gives one full line.
    EXPECT_GE(Show(preview, std::u16string(100, u'c'), nullptr, {600, 1}), lineHeight);
    EXPECT_EQ(Preview().SetContent(nullptr, CILinePreview(), u"x", nullptr, {600, 400}), 0);
}

TEST_F(LinePreviewTest, ToolbarButtonChangesTheApplicationChoice) {
    CILinePreview application = host->config.getLinePreview();
    application.setPopupType(0);
    // The pane gets a clone, so the checks below can tell a change of the application's settings
    // from a change of the pane's copy.
    Show(CILinePreview(application.get()->Clone(), true), u"{'a':1}");
    ToolbarClickInfo info;
    // The button's width of 90 comes back as the mode argument of the menu.
    info.windowRect = plat::Rect{0, 0, 90, 20};

    host->answer = -1;
    plat::SendMessage(Preview().GetHwnd(), UserToolbar::ClickMessage(), LinePreviewWindow::kFormatterButton,
                      plat::PackPointer(&info));
    EXPECT_EQ(host->menus, 1);
    EXPECT_EQ(host->shownTexts, (Texts{u"Wrap", u"JSon"}));
    EXPECT_EQ(host->shownMode, 90);
    EXPECT_EQ(host->DetailsSent(), 0u);
    EXPECT_EQ(application.getPopupType(), 0);

    // This menu has no <off> entry, so index 1 is JSon; with <off> it would be Wrap.
    host->answer = 1;
    plat::SendMessage(Preview().GetHwnd(), UserToolbar::ClickMessage(), LinePreviewWindow::kFormatterButton,
                      plat::PackPointer(&info));
    EXPECT_EQ(host->DetailsSent(), 1u);
    EXPECT_EQ(application.getPopupType(), 1);
    // The pane holds a copy of its own, already laid out anew.
    EXPECT_NE(Preview().Settings().get(), application.get());
    EXPECT_EQ(Preview().Settings().getPopupType(), 1);
    EXPECT_EQ(Caption(), u"JSon");
    EXPECT_EQ(Shown(), (Texts{u"{", u"   'a':1", u"}"}));

    // Another item's click opens nothing.
    plat::SendMessage(Preview().GetHwnd(), UserToolbar::ClickMessage(), 33170, plat::PackPointer(&info));
    // Still the two menus opened by the clicks above.
    EXPECT_EQ(host->menus, 2);
}

TEST_F(LinePreviewTest, ToolbarClientWindowLaysOutItsTwoChildren) {
    const int32_t barHeight = ToolbarClientWindow<LinePreviewWindow>::ToolbarHeight();
    ASSERT_GT(barHeight, 0);
    EXPECT_EQ(Preview().Toolbar(), &pane.Toolbar());
    // Compares in screen coordinates, as GetWindowRect returns them. The bar keeps its fixed
    // height at the top over the full width, and the list takes what remains below.
    auto check = [&](int32_t width, int32_t height) {
        const plat::Rect bar = plat::GetWindowRect(pane.Toolbar().GetHwnd());
        const plat::Rect list = plat::GetWindowRect(Preview().GetHwnd());
        const plat::Point origin = plat::ClientToScreen(pane.GetHwnd(), plat::Point{0, 0});
        EXPECT_EQ(bar, (plat::Rect{origin.x, origin.y, origin.x + width, origin.y + barHeight}));
        EXPECT_EQ(list, (plat::Rect{origin.x, origin.y + barHeight, origin.x + width, origin.y + height}));
    };
    check(300, 180);
    plat::MoveWindow(pane.GetHwnd(), 0, 0, 250, 120, true);
    check(250, 120);
    // Settings changes reach the client and the tool bar.
    CIVunaColoring coloring = host->config.getAppearance().getColoring();
    coloring.setSelectedBg(0x0A0B0C);
    // The new color is stored first and reaches the list through this message. The result 1 says
    // that the message was handled.
    EXPECT_EQ(plat::SendMessage(pane.GetHwnd(), UpdateViewSettingsMessageId(), 0, 0), 1);
    EXPECT_EQ(Preview().PaneColors().selectedBg, plat::ColorRef(0x0A0B0C));
    check(250, 120);
}

}  // namespace
}  // namespace vuna

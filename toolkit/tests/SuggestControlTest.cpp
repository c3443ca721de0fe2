/*
 * Drives a SuggestControl popup with synthetic mouse and key input and checks its size, place,
 * selection, focus and capture, and the notifications its owner window hears. The fixture makes
 * the owner, a child of the host, and gives it the focus. A test shows a popup against the owner's
 * rectangle, drains the message queue so that the layout is current, sends input at points
 * computed from that layout, and reads the records collected in owner.heard. That list keeps
 * growing during a test, so it is cleared just before the input being judged. The last test covers
 * ShowEditField with a small editor window of its own.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SuggestTestSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Monitor.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Styles.h"
#include "toolkit/SuggestControl.h"

namespace vuna::test {
namespace {

using plat::Point;
using plat::Rect;

// Popups are locals of the test bodies, so they are destroyed before TearDown runs, while the
// owner they notify still exists as a member.
class SuggestControlTest : public AppearanceWindowTest {
protected:
    // The base set-up comes first because the owner is created inside Host(). At 96 dpi a scaled
    // pixel stays one pixel, which keeps the expected sizes simple.
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        Manager().Initialize(nullptr, 96);
        ASSERT_TRUE(
            owner.Create(Host(), Rect::FromSize(10, 10, 200, 24), {}, plat::WS_CHILD | plat::WS_VISIBLE));
        // The focus is put on the owner before a popup exists, so that later checks can tell
        // whether showing or closing one left it there or brought it back.
        plat::SetFocus(owner.GetHwnd());
    }
    // Mouse capture and key state belong to the platform layer, not to the fixture. A test that
    // ends with an open popup or a pressed Alt would otherwise pass them on to the next one.
    void TearDown() override {
        plat::ReleaseCapture();
        plat::ResetKeyState();
        AppearanceWindowTest::TearDown();
    }

    Rect Anchor() const { return plat::GetWindowRect(owner.GetHwnd()); }
    // Shows the popup below the owner and drains the queue, so Layout() and Row() can be used
    // right after it. With noActivate set, the focus stays with the owner; key tests pass false
    // and then focus the popup themselves. A failed assertion here leaves just this helper, and
    // the calling test goes on.
    void Open(SuggestControl& popup, int items, int maxVisible = 15, bool noActivate = true) {
        popup.Show(Anchor(), maxVisible, NumberedItems(items), owner.GetHwnd(), noActivate, false);
        plat::test::Drain();
        ASSERT_TRUE(popup.IsWindow());
    }
    // The middle of a shown line, in screen coordinates.
    static Point Row(const SuggestControl& popup, int64_t line) {
        const TreeListLayout& l = popup.Layout();
        const TreeListPane& pane = l.panes[0];
        const int32_t y = pane.rect.top + int32_t(line - pane.topLine) * l.lineHeight + l.lineHeight / 2;
        return plat::ClientToScreen(popup.GetHwnd(), {pane.rect.left + 20, y});
    }
    // A point of the host far right of the popup.
    Point Outside() const { return plat::ClientToScreen(Host(), {310, 190}); }

    SuggestOwner owner;
};

// Checks both placements with a long and a short list. The row count is the smaller of items and
// maxVisible, and the scroll bar shows just when items are left over: 30 items at 15 rows need it,
// 3 items do not.
TEST_F(SuggestControlTest, TheHeightIsTheVisibleRowsBelowTheAnchorOrAboveItAtTheMonitorsBottom) {
    plat::MonitorInfo monitor;
    ASSERT_TRUE(
        plat::GetMonitorInfo(plat::MonitorFromRect(Anchor(), plat::MONITOR_DEFAULTTONEAREST), &monitor));
    struct Case {
        int items;
        int maxVisible;
        bool nearBottom;
        int rows;
        bool scrollBar;
    };
    const Case cases[] = {
        {30, 15, false, 15, true},
        {3, 15, false, 3, false},
        {30, 15, true, 15, true},
        {3, 15, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, near the bottom " << c.nearBottom);
        SuggestControl popup;
        Rect anchor = Anchor();
        if (c.nearBottom) {
            // The anchor starts 30 pixels above the monitor's bottom and is 24 high, so 6 pixels
            // remain below it. Even the three-row list cannot fit there and has to open upwards.
            anchor = Rect::FromSize(anchor.left, monitor.rcMonitor.bottom - 30, anchor.Width(), 24);
        }
        popup.Show(anchor, c.maxVisible, NumberedItems(c.items), owner.GetHwnd(), true, false);
        plat::test::Drain();
        ASSERT_TRUE(plat::IsWindowVisible(popup.GetHwnd()));
        const int32_t h = popup.Layout().lineHeight;
        // The frame is one pixel at 96 dpi, scaled to the screen. It counts twice in the height,
        // once above and once below the rows.
        const int32_t p = plat::MulDiv(1, Manager().GetScreenDpi().vertical, 96);
        const Rect r = plat::GetWindowRect(popup.GetHwnd());
        EXPECT_EQ(r.Height(), c.rows * h + 2 * p);
        EXPECT_EQ(r.left, anchor.left);
        if (c.nearBottom) {
            // Opened upwards, the popup's bottom edge touches the anchor's top; otherwise its top
            // edge touches the anchor's bottom. The left edges match either way.
            EXPECT_EQ(r.bottom, anchor.top);
        } else {
            EXPECT_EQ(r.top, anchor.bottom);
        }
        EXPECT_EQ(popup.Layout().panes[0].visibleLines, c.rows);
        EXPECT_EQ(popup.Layout().vScrollVisible, c.scrollBar);
        EXPECT_FALSE(popup.Layout().headerVisible);
        // The owner's field keeps the keyboard; the popup has the mouse.
        EXPECT_EQ(plat::GetFocus(), owner.GetHwnd());
        EXPECT_EQ(plat::GetCapture(), popup.GetHwnd());
        // Showing a popup must not notify by itself.
        EXPECT_TRUE(owner.heard.empty());
    }
}

TEST_F(SuggestControlTest, AtA144DpiScreenTheFramePixelsScaleAndTheRowsStayWhole) {
    // SetUp has already initialized the manager at 96 dpi, so it is shut down and started again
    // before the popup is created and measures itself.
    AppearanceManager::Shutdown();
    Manager().Initialize(nullptr, 144);
    SuggestControl popup;
    Open(popup, 30, 15);
    const int32_t h = popup.Layout().lineHeight;
    // MulDiv(1, 144, 96) rounds to 2.
    EXPECT_EQ(plat::GetWindowRect(popup.GetHwnd()).Height(), 15 * h + 2 * 2);
    EXPECT_EQ(popup.Layout().panes[0].visibleLines, 15);
    EXPECT_TRUE(popup.Layout().vScrollVisible);
}

// The row height serves as the measure of the font: a list drawn in the large font has taller rows
// than one shown while neither window has a font set.
TEST_F(SuggestControlTest, TheListTakesTheFontOfTheRelatedWindowElseOfItsParent) {
    plat::HFont* large = Manager().GetLargeFont();
    ASSERT_TRUE(large && *large);
    int32_t plainRow = 0;
    {
        // The reference popup lives in its own block, so it is destroyed before the fonts change
        // and the compared popups open.
        SuggestControl popup;
        Open(popup, 3);
        plainRow = popup.Layout().lineHeight;
    }
    struct Case {
        bool onRelated;
        bool onParent;
        bool large;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "related " << c.onRelated << " parent " << c.onParent);
        // Both windows are set in each round, with an empty font for the one that should have
        // none. This wipes what the round before left, and the last round depends on it to get
        // back to the plain row height.
        plat::SetFont(owner.GetHwnd(), c.onRelated ? *large : plat::HFont(), false);
        plat::SetFont(Host(), c.onParent ? *large : plat::HFont(), false);
        SuggestControl popup;
        Open(popup, 3);
        // The comparison itself is compared with the flag, so the round without a font fails if
        // the rows did grow.
        EXPECT_EQ(popup.Layout().lineHeight > plainRow, c.large)
            << popup.Layout().lineHeight << " " << plainRow;
    }
}

TEST_F(SuggestControlTest, TheFirstHighlightedEntryIsScrolledIntoViewAndEachPopupHasItsOwnCaption) {
    std::vector<SuggestItem> items = NumberedItems(30);
    items[20].highlighted = true;
    items[25].highlighted = true;
    SuggestControl popup;
    popup.Show(Anchor(), 15, items, owner.GetHwnd(), true, false);
    plat::test::Drain();
    EXPECT_EQ(popup.Layout().panes[0].topLine, 20 - 15 + 1);
    // A highlight scrolls the list but does not select the entry.
    EXPECT_EQ(popup.GetSelection(), -1);

    // The first popup is still open here, so two windows exist whose captions can be compared.
    SuggestControl second;
    Open(second, 3);
    const std::u16string a = plat::GetWindowText(popup.GetHwnd());
    const std::u16string b = plat::GetWindowText(second.GetHwnd());
    ASSERT_EQ(a.rfind(u"Client ", 0), 0u);
    ASSERT_EQ(b.rfind(u"Client ", 0), 0u);
    // The caption is "Client " and a number. substr(7) skips the seven leading characters, and the
    // number must rise by one from the first popup to the second.
    EXPECT_EQ(std::stoi(Orvik::toUtf8(b.substr(7))), std::stoi(Orvik::toUtf8(a.substr(7))) + 1);
}

// The first move after Show is swallowed even when it lands on an entry. The other mouse tests
// therefore move twice, to two different lines, when they need a hovered selection.
TEST_F(SuggestControlTest, TheFirstMoveAfterShowLeavesTheSelectionLaterMovesSelectAndNavigate) {
    SuggestControl popup;
    Open(popup, 10);
    MoveMouse(popup.GetHwnd(), Row(popup, 2));
    EXPECT_EQ(popup.GetSelection(), -1);
    EXPECT_TRUE(owner.heard.empty());

    MoveMouse(popup.GetHwnd(), Row(popup, 4));
    EXPECT_EQ(popup.GetSelection(), 4);
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_FALSE(owner.heard[0].selectItem);
    EXPECT_EQ(owner.heard[0].action, SuggestNotify::kNavigated);
    EXPECT_EQ(owner.heard[0].index, 4);
    // The entry texts count letters from A at index 0, so index 4 reads "entry E".
    EXPECT_EQ(owner.heard[0].text, u"entry E");
    // A jitter inside the square around the last point changes nothing.
    const Point at = Row(popup, 4);
    MoveMouse(popup.GetHwnd(), {at.x + 1, at.y + 1});
    EXPECT_EQ(owner.heard.size(), 1u);
    EXPECT_TRUE(popup.IsWindow());

    // Opened again, the first move is a first move once more.
    Open(popup, 10);
    owner.heard.clear();
    MoveMouse(popup.GetHwnd(), Row(popup, 7));
    EXPECT_EQ(popup.GetSelection(), -1);
    EXPECT_TRUE(owner.heard.empty());
}

// Crosses two conditions: whether the entry was already selected by hovering, and whether the
// owner asks to keep the popup open. The number of choices must be one in all four rounds.
TEST_F(SuggestControlTest, AClickOnAnEntryIsOneChoiceAndClosesUnlessTheOwnerKeepsItOpen) {
    struct Case {
        bool hoverFirst;
        bool keepOpen;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "hover first " << c.hoverFirst << ", kept open " << c.keepOpen);
        SuggestControl popup;
        owner.heard.clear();
        // The owner's handler runs while the popup is still notifying, so a flag set in here must
        // be honoured once the handler returns. It is assigned anew each round because it refers
        // to that round's popup and case.
        owner.onChoice = [&](const SuggestNotify&) {
            if (c.keepOpen) popup.SetCloseAfterChoice(false);
        };
        Open(popup, 10);
        const plat::Hwnd window = popup.GetHwnd();
        if (c.hoverFirst) {
            MoveMouse(window, Row(popup, 1));
            MoveMouse(window, Row(popup, 3));
            ASSERT_EQ(popup.GetSelection(), 3);
        }
        // Without this the navigation heard while hovering would be the first record, where the
        // selectItem record is expected.
        owner.heard.clear();
        Click(window, Row(popup, 3));
        plat::test::Drain();
        EXPECT_EQ(owner.Choices(), 1u);
        // "Suggest::selectItem" with 0 and the related window, then the choice.
        ASSERT_GE(owner.heard.size(), 2u);
        EXPECT_TRUE(owner.heard[0].selectItem);
        EXPECT_EQ(owner.heard[0].wParam, 0u);
        EXPECT_EQ(owner.heard[0].lParam, owner.GetHwnd().ToLParam());
        // Just the first and the last record are pinned down. What may lie between them is left
        // open, apart from the count of choices.
        const Heard& choice = owner.heard.back();
        EXPECT_EQ(choice.action, SuggestNotify::kChosen);
        EXPECT_EQ(choice.index, 3);
        EXPECT_EQ(choice.text, u"entry D");
        // A popup that stays open also keeps the mouse capture. One that closes releases it and
        // leaves the focus with the owner.
        EXPECT_EQ(plat::IsWindow(window), c.keepOpen);
        EXPECT_EQ(popup.IsCapturing(), c.keepOpen);
        if (!c.keepOpen) {
            EXPECT_EQ(plat::GetFocus(), owner.GetHwnd());
            EXPECT_EQ(plat::GetCapture(), plat::Hwnd{});
        }
    }
}

TEST_F(SuggestControlTest, AClickOutsideOrARightPressClosesWithoutAChoice) {
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right press on an entry" : "click outside");
        SuggestControl popup;
        owner.heard.clear();
        Open(popup, 3);
        const plat::Hwnd window = popup.GetHwnd();
        // An entry is selected first, so a wrongly sent choice would have something to report. The
        // clear afterwards drops the navigation this caused.
        MoveMouse(window, Row(popup, 0));
        MoveMouse(window, Row(popup, 2));
        owner.heard.clear();
        if (right) {
            Click(window, Row(popup, 1), Qt::RightButton);
        } else {
            // Guards the test itself: if the popup covered this point, the click would hit an
            // entry or the frame instead of the outside.
            ASSERT_FALSE(plat::PtInRect(plat::GetWindowRect(window), Outside()));
            // Sent to the host under the pointer; the capture brings it to the popup.
            Click(Host(), Outside());
        }
        EXPECT_FALSE(plat::IsWindow(window));
        EXPECT_EQ(owner.Choices(), 0u);
        EXPECT_EQ(plat::GetCapture(), plat::Hwnd{});
        EXPECT_EQ(plat::GetFocus(), owner.GetHwnd());
    }
}

// Calls the movement methods as an owner would when passing its own keys on. They may notify about
// navigation, but must send neither a choice nor a selectItem record.
TEST_F(SuggestControlTest, MovesDrivenByTheOwnerNeverCountAsAChoice) {
    SuggestControl popup;
    Open(popup, 40);
    struct Step {
        void (SuggestControl::*move)();
        int64_t selection;
    };
    // The steps run in order, each starting from the selection the one before left. A page is 15
    // rows: from 1 a page down gives 16, one line up gives 15, and a page up gives 0. At the ends
    // the selection stops: a line up from 0 stays at 0, and a page down from 30 would be 45 but
    // stops at 39, the last of 40 lines.
    const Step steps[] = {
        {&SuggestControl::SelectNext, 0}, {&SuggestControl::SelectNext, 1},
        {&SuggestControl::PageDown, 16},  {&SuggestControl::SelectPrevious, 15},
        {&SuggestControl::PageUp, 0},     {&SuggestControl::SelectPrevious, 0},
        {&SuggestControl::PageDown, 15},  {&SuggestControl::PageDown, 30},
        {&SuggestControl::PageDown, 39},  {&SuggestControl::SelectNext, 39},
    };
    for (const Step& s : steps) {
        (popup.*s.move)();
        plat::test::Drain();
        EXPECT_EQ(popup.GetSelection(), s.selection);
    }
    // Index 39 is 26 + 13, so the letters have gone round once, which the plus sign marks, and
    // stand at N.
    EXPECT_EQ(popup.GetSelectedText(), u"entry N+");
    EXPECT_EQ(owner.Choices(), 0u);
    EXPECT_TRUE(
        std::none_of(owner.heard.begin(), owner.heard.end(), [](const Heard& h) { return h.selectItem; }));
    ASSERT_TRUE(popup.IsWindow());
    // The selected line was scrolled into view: the last page.
    EXPECT_EQ(popup.Layout().panes[0].topLine, 40 - 15);

    // Still armed for the user: a click chooses.
    Click(popup.GetHwnd(), Row(popup, 30));
    EXPECT_EQ(owner.Choices(), 1u);
    EXPECT_EQ(owner.heard.back().index, 30);
}

// Enter sends the choice twice and leaves the popup open, while the Alt+Enter round ends with one
// choice and a closed window. The popup is shown with noActivate false and focused, so that it
// receives the keys itself.
TEST_F(SuggestControlTest, EnterInAnActivatedPopupNotifiesTwiceUnlessAltIsDown) {
    struct Case {
        Qt::KeyboardModifiers mods;
        size_t choices;
        bool open;
    };
    for (const Case c : {Case{Qt::NoModifier, 2, true}, Case{Qt::AltModifier, 1, false}}) {
        SCOPED_TRACE(c.mods == Qt::AltModifier ? "Alt+Enter" : "Enter");
        SuggestControl popup;
        owner.heard.clear();
        Open(popup, 10, 15, false);
        plat::SetFocus(popup.GetHwnd());
        // Arrows in the popup navigate: no choice.
        SendKey(popup.GetHwnd(), Qt::Key_Down);
        SendKey(popup.GetHwnd(), Qt::Key_Down);
        EXPECT_EQ(popup.GetSelection(), 1);
        EXPECT_EQ(owner.Choices(), 0u);
        ASSERT_FALSE(owner.heard.empty());
        EXPECT_EQ(owner.heard.back().action, SuggestNotify::kNavigated);
        // Cleared before Alt goes down, so anything its own press causes counts towards the
        // expected total too.
        owner.heard.clear();
        // As a keyboard gives it: the modifier first, on its own.
        if (c.mods == Qt::AltModifier) PressOnly(popup.GetHwnd(), Qt::Key_Alt, Qt::AltModifier);
        SendKey(popup.GetHwnd(), Qt::Key_Return, c.mods, QStringLiteral("\r"));
        EXPECT_EQ(owner.Choices(), c.choices);
        // The selection does not move during these keys, so each record has to name entry 1,
        // whatever its kind.
        for (const Heard& h : owner.heard) {
            EXPECT_EQ(h.index, 1);
            EXPECT_EQ(h.text, u"entry B");
        }
        EXPECT_EQ(popup.IsWindow(), c.open);
    }
}

// Escape and Alt+F4 close without a choice. Plain F4 and Space choose once and leave the window
// open although SetCloseAfterChoice is not called here, unlike a mouse click, which closes by
// default.
TEST_F(SuggestControlTest, EscapeAndAltF4CloseTheActivatedPopupOtherKeysChoose) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        size_t choices;
        bool open;
    };
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 0, false},
        {Qt::Key_F4, Qt::AltModifier, 0, false},
        {Qt::Key_F4, Qt::NoModifier, 1, true},
        {Qt::Key_Space, Qt::NoModifier, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " mods " << int(c.mods));
        SuggestControl popup;
        Open(popup, 5, 15, false);
        plat::SetFocus(popup.GetHwnd());
        // End selects the last of five entries, index 4, so the key under test has an entry to
        // choose.
        SendKey(popup.GetHwnd(), Qt::Key_End);
        ASSERT_EQ(popup.GetSelection(), 4);
        owner.heard.clear();
        SendKey(popup.GetHwnd(), c.key, c.mods);
        EXPECT_EQ(owner.Choices(), c.choices);
        EXPECT_EQ(popup.IsWindow(), c.open);
    }
}

TEST_F(SuggestControlTest, ADoubleClickOnAKeptOpenPopupAsksTheOwnerToTakeTheEntry) {
    SuggestControl popup;
    // The first click would otherwise close the popup, and the second one would have no window to
    // land on.
    owner.onChoice = [&](const SuggestNotify&) { popup.SetCloseAfterChoice(false); };
    Open(popup, 5);
    const Point at = Row(popup, 2);
    const uint64_t t = NextInputTime();
    // The times are given by hand to keep the two clicks 60 apart, close enough for a double
    // click. The second press arrives as a press and a double-click event with the same time.
    SendMouse(popup.GetHwnd(), QEvent::MouseButtonPress, at, Qt::LeftButton, t);
    SendMouse(popup.GetHwnd(), QEvent::MouseButtonRelease, at, Qt::LeftButton, t + 10);
    SendMouse(popup.GetHwnd(), QEvent::MouseButtonPress, at, Qt::LeftButton, t + 60);
    SendMouse(popup.GetHwnd(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, t + 60);
    SendMouse(popup.GetHwnd(), QEvent::MouseButtonRelease, at, Qt::LeftButton, t + 70);
    ASSERT_FALSE(owner.heard.empty());
    const Heard& last = owner.heard.back();
    EXPECT_TRUE(last.selectItem);
    // A wParam of 1 tells the double click from the single one, which sends 0. The second click
    // must not add another choice, so the count stays at one.
    EXPECT_EQ(last.wParam, 1u);
    EXPECT_EQ(last.lParam, owner.GetHwnd().ToLParam());
    EXPECT_EQ(owner.Choices(), 1u);
    EXPECT_EQ(popup.GetSelection(), 2);
}

// The owner closes the popup while the popup's own click is still being handled, and the popup
// closes itself after that too.
TEST_F(SuggestControlTest, APopupClosedFromInsideItsOwnClickOpensAgainAndLogsItsSteps) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // one file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vuna-suggest-trace-" + std::to_string(::getpid()) + ".log");
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    // The messenger is shared by the whole process, so its level is remembered and put back right
    // after the click.
    const Orvik::eMessageLevel level = log.getLevel();
    SuggestControl popup;
    std::u16string textAfterClose;
    owner.onChoice = [&](const SuggestNotify&) {
        popup.Close();
        // The text is read after Close, still inside the handler: the selected text has to outlive
        // the window.
        textAfterClose = popup.GetSelectedText();
    };
    Open(popup, 6);
    const plat::Hwnd first = popup.GetHwnd();
    // Tracing starts after the popup is open and ends before the file is read. The trace therefore
    // covers the click alone, and closing the file makes sure that it is complete.
    log.openDumpFile(Orvik::fromUtf8(path.string()).c_str(), false);
    log.setLevel(Orvik::eLevelDebug);
    Click(first, Row(popup, 4));
    log.setLevel(level);
    log.closeDumpFile();
    plat::test::Drain();
    EXPECT_EQ(textAfterClose, u"entry E");
    EXPECT_FALSE(plat::IsWindow(first));
    EXPECT_EQ(owner.Choices(), 1u);

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (const char* what :
             {"Close with selection change ...", "Closing ...", "Is a window  ...", "back to related ..."}) {
            const std::string w = what;
            // Messages are matched by the end of the line, so anything the log writes in front of
            // them does not matter. None of the four texts is the ending of another, so a line
            // counts at most once.
            if (line.size() >= w.size() && line.compare(line.size() - w.size(), w.size(), w) == 0)
                lines.push_back(w);
        }
    }
    in.close();
    std::filesystem::remove(path);
    // The owner's close inside the choice, then the popup's own: its window is gone by then.
    const std::vector<std::string> expected = {"Closing ...", "Is a window  ...", "back to related ...",
                                               "Close with selection change ...", "Closing ..."};
    EXPECT_EQ(lines, expected);

    // With the handler gone, the second click takes the ordinary path: one choice, after which the
    // popup closes itself.
    owner.onChoice = nullptr;
    owner.heard.clear();
    Open(popup, 4);
    // Showing the same object again must create a new window and replace the six old entries with
    // four.
    EXPECT_NE(popup.GetHwnd(), first);
    EXPECT_EQ(popup.Layout().lineCount, 4);
    Click(popup.GetHwnd(), Row(popup, 1));
    EXPECT_EQ(owner.Choices(), 1u);
    EXPECT_EQ(owner.heard.back().text, u"entry B");
    EXPECT_FALSE(popup.IsWindow());
}

TEST_F(SuggestControlTest, AnOwnerThatReplacesTheEntriesWhileHearingAChoiceReadsTheChosenText) {
    SuggestControl popup;
    popup.SetCloseAfterChoice(false);
    std::u16string seen;
    owner.onChoice = [&](const SuggestNotify& n) {
        popup.SetCloseAfterChoice(false);
        // The entries are replaced before the text is read, and this order is the point of the
        // test: the notification's text must stay valid when the popup's own list changes. The new
        // list also starts without a selection.
        popup.SetItems(NumberedItems(100));
        seen = n.text;
    };
    Open(popup, 8);
    Click(popup.GetHwnd(), Row(popup, 6));
    EXPECT_EQ(seen, u"entry G");
    EXPECT_EQ(popup.GetSelection(), -1);
    EXPECT_EQ(popup.Layout().lineCount, 100);
}

// Shaped like the program's in-place editor, as far as opening an input field needs it.
class FieldEdit : public plat::Window {
public:
    // Keeps the arguments for the test to inspect and creates the window without WS_VISIBLE, so it
    // is ShowEditField that has to make it visible.
    plat::Hwnd Create(plat::Hwnd parent, int32_t r, int32_t c, const Rect& rect, int32_t f,
                      std::u16string_view text, uint32_t extra) {
        ++creates;
        row = r;
        column = c;
        flags = f;
        extraStyle = extra;
        return plat::Window::Create(parent, rect, text, plat::WS_CHILD);
    }
    // The fields start with values other than the expected zeros, so a zero found later proves
    // that ShowEditField passed or wrote it.
    int32_t endKey = 13;
    int creates = 0;
    int32_t row = -1, column = -1, flags = -1;
    uint32_t extraStyle = 1;
};

// The first call creates the field; the second finds a window and just moves, resizes and shows
// it. The text passed the second time is ignored, so what was typed stays.
TEST_F(SuggestControlTest, AnInputFieldIsCreatedOverTheRectangleOnceAndMovedAfterwards) {
    FieldEdit field;
    // The rectangle is given in screen coordinates while a child is placed in its parent's, so the
    // test converts both ways: client point 20, 30 must come back as 20, 30.
    const Point a = plat::ClientToScreen(Host(), {20, 30});
    ShowEditField(field, Rect{a.x, a.y, a.x + 100, a.y + 24}, u"typed", Host());
    ASSERT_TRUE(field.IsWindow());
    EXPECT_EQ(field.creates, 1);
    EXPECT_EQ(field.endKey, 0);
    EXPECT_EQ((std::vector<int32_t>{field.row, field.column, field.flags, int32_t(field.extraStyle)}),
              (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(plat::GetParent(field.GetHwnd()), Host());
    EXPECT_TRUE(plat::IsWindowVisible(field.GetHwnd()));
    EXPECT_EQ(plat::GetWindowText(field.GetHwnd()), u"typed");
    EXPECT_EQ(plat::ScreenToClient(Host(), plat::GetWindowRect(field.GetHwnd()).TopLeft()), (Point{20, 30}));
    EXPECT_EQ(plat::GetWindowRect(field.GetHwnd()).GetSize(), (plat::Size{100, 24}));

    // Spoils the end key and hides the window, so that the second call has both to restore.
    field.endKey = 27;
    plat::ShowWindow(field.GetHwnd(), plat::SW_HIDE);
    const Point b = plat::ClientToScreen(Host(), {150, 60});
    ShowEditField(field, Rect{b.x, b.y, b.x + 80, b.y + 20}, u"other", Host());
    EXPECT_EQ(field.creates, 1);
    EXPECT_EQ(field.endKey, 0);
    EXPECT_TRUE(plat::IsWindowVisible(field.GetHwnd()));
    EXPECT_EQ(plat::GetWindowText(field.GetHwnd()), u"typed");
    EXPECT_EQ(plat::ScreenToClient(Host(), plat::GetWindowRect(field.GetHwnd()).TopLeft()), (Point{150, 60}));
    EXPECT_EQ(plat::GetWindowRect(field.GetHwnd()).GetSize(), (plat::Size{80, 20}));

    // Without a window there is nothing to convert against, and the result is an empty rectangle,
    // not the input.
    EXPECT_EQ(ScreenRectToClient(plat::Hwnd{}, Rect{1, 2, 3, 4}), Rect{});
}

}  // namespace
}  // namespace vuna::test

/*
 * Drives a TextWindow pane with the messages a user's mouse and keyboard would cause, and checks
 * its selection, its painted runs, the text it hands out and its scrolling. The fixture makes a
 * fresh pane per test and turns line and character numbers into pixel points from the pane's own
 * layout, so the tests speak in text positions. Message boxes and the save dialog are answered by
 * hooks, and the scroll timer runs on a clock moved by hand, so nothing waits for a person.
 * Positions are zero-based {line, character} pairs with an inclusive end; {-1, -1} means no
 * selection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "PaneTestHost.h"
#include "TestHarness.h"
#include "app/frame/panes/TextWindow.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/shell/ClipboardService.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/AppearanceManager.h"
#include "WindowRecorder.h"
#include "app/frame/docking/DockMessages.h"
#include "config/XMLConfigFactoryImpl.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

using plat::test::Clock;
using test::ReadFile;
using test::TempFolder;

// Owns the pane under test and what surrounds it. TearDown undoes the process-wide parts of SetUp,
// so that one test's hooks, keys and clipboard text do not reach the next.
class TextWindowTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        plat::ClipboardService::Install();
        // Starts from an empty clipboard: the Ctrl+A test below expects empty text after a copy
        // that had nothing to copy.
        Orvik::ClipboardHelper::clear();
        // Records the text and answers 1 at once, so a message box cannot block the run. The
        // lambda holds this, which is why TearDown must remove it before the fixture object goes
        // away.
        plat::SetMessageBoxHook([this](plat::Hwnd, std::u16string_view text, std::u16string_view, uint32_t) {
            messages.emplace_back(text);
            return 1;
        });
        ASSERT_TRUE(window.Create(Host(), plat::Rect{0, 0, 300, 180}));
        plat::test::Drain();
        charWidth = window.GetAverageCharWidth();
        // A width of 0 would make At() return the same x for all characters, and the selection
        // checks would mean nothing.
        ASSERT_GT(charWidth, 0);
    }
    void TearDown() override {
        // The copy and save test installs a hook that refers to its own local variables. They are
        // gone when TearDown runs, so the hook must not outlive this point.
        plat::FileDialog::SetTestHook({});
        plat::SetMessageBoxHook({});
        plat::ResetKeyState();
        // TearDown also runs when an assertion in SetUp failed, so there may be no window to
        // destroy. The pane goes before the clipboard service and the base fixture are taken down.
        if (window.IsWindow()) plat::DestroyWindow(window.GetHwnd());
        plat::ClipboardService::Uninstall();
        ActiveWindowTest::TearDown();
        AppearanceManager::Shutdown();
    }

    // Replaces the pane's lines with plain ones that have no colour runs of their own.
    // UpdateWindow handles a pending paint here instead of leaving it to a later message loop.
    void Fill(const std::vector<std::u16string>& texts) {
        std::vector<TextWindowLine> lines;
        for (const std::u16string& t : texts) lines.push_back({t, {}});
        window.SetLines(std::move(lines));
        plat::UpdateWindow(window.GetHwnd());
    }
    // The middle of a character cell of a shown line.
    plat::Point At(int64_t line, int32_t character) const {
        const TreeListLayout& l = window.Layout();
        const TreeListPane& pane = l.panes.front();
        return {l.cellInset + character * charWidth + charWidth / 2,
                pane.rect.top + int32_t(line - pane.topLine) * l.lineHeight + l.lineHeight / 2};
    }
    // Sends synchronously, so the pane has reacted when this returns. MK_LBUTTON goes with all of
    // these messages, even a move without a press; whether a drag is on must therefore come from
    // an earlier button-down.
    plat::LResult Mouse(plat::MsgId msg, plat::Point p) {
        return plat::SendMessage(window.GetHwnd(), msg, plat::MK_LBUTTON, plat::PackPoint(p));
    }
    void Press(plat::Point p, bool shift = false) {
        // Shift is given through the key state, not through wParam, and is down just for the
        // button-down message. Moves and the button-up that follow see it released.
        plat::SetKeyDown(plat::VK_SHIFT, shift);
        Mouse(plat::WM_LBUTTONDOWN, p);
        plat::SetKeyDown(plat::VK_SHIFT, false);
    }
    // Makes a single move straight to the target, so the pane cannot count on seeing the points
    // between.
    void Drag(plat::Point from, plat::Point to) {
        Press(from);
        Mouse(plat::WM_MOUSEMOVE, to);
        Mouse(plat::WM_LBUTTONUP, to);
    }
    void Click(plat::Point p, bool shift = false) {
        Press(p, shift);
        Mouse(plat::WM_LBUTTONUP, p);
    }
    plat::LResult Command(int code) { return plat::SendMessage(window.GetHwnd(), plat::WM_COMMAND, code, 0); }
    // Start and end as the pane reports them, which is in text order whichever way the mouse went.
    std::pair<TextPosition, TextPosition> Selection() const {
        return {window.SelectionStart(), window.SelectionEnd()};
    }
    std::u16string Clipboard() { return Orvik::ClipboardHelper::getClipboardData(window.GetHwnd().Value()); }

    TextWindow window;
    int32_t charWidth = 0;
    std::vector<std::u16string> messages;
};

using Sel = std::pair<TextPosition, TextPosition>;

// The steps share one pane and run in order. A Shift-click extends the selection left by the step
// before it, so steps cannot be moved or dropped singly.
TEST_F(TextWindowTest, MouseSelectionSequences) {
    // The lengths matter below: "error:42" has its colon at 5 and ends at 7, "line seven" ends at
    // 9 and "line eight here" at 14.
    Fill({u"line zero here", u"line one here", u"line two here", u"error:42", u"line four here",
          u"line five here", u"line six here", u"line seven", u"line eight here"});
    struct Step {
        const char* what;
        std::function<void()> act;
        Sel expected;
    };
    const Step steps[] = {
        {"drag from (2,3) to (4,7)", [&] { Drag(At(2, 3), At(4, 7)); }, {{2, 3}, {4, 7}}},
        {"dragging back above the anchor swaps the ends",
         [&] {
             // The press fixes the anchor at (2,3). The first move puts the end below it, the
             // second goes above, so the anchor turns from start into end and the result is (1,1)
             // to (2,3).
             Press(At(2, 3));
             Mouse(plat::WM_MOUSEMOVE, At(4, 7));
             Mouse(plat::WM_MOUSEMOVE, At(1, 1));
             Mouse(plat::WM_LBUTTONUP, At(1, 1));
         },
         {{1, 1}, {2, 3}}},
        {"set up (4,2)-(6,5)", [&] { Drag(At(4, 2), At(6, 5)); }, {{4, 2}, {6, 5}}},
        {"Shift-click below extends from the start", [&] { Click(At(8, 0), true); }, {{4, 2}, {8, 0}}},
        {"set up (4,2)-(6,5) again", [&] { Drag(At(4, 2), At(6, 5)); }, {{4, 2}, {6, 5}}},
        {"Shift-click above extends from the end", [&] { Click(At(1, 1), true); }, {{1, 1}, {6, 5}}},
        {"a drag beyond the line end clamps to its last character",
         [&] { Drag(At(7, 2), At(7, 40)); },
         {{7, 2}, {7, 9}}},
        {"double click inside a word selects it",
         [&] { Mouse(plat::WM_LBUTTONDBLCLK, At(3, 1)); },
         {{3, 0}, {3, 4}}},
        {"double click on the colon takes the runs on both sides",
         [&] { Mouse(plat::WM_LBUTTONDBLCLK, At(3, 5)); },
         {{3, 0}, {3, 7}}},
        {"double click beyond the text selects just the position",
         [&] { Mouse(plat::WM_LBUTTONDBLCLK, At(3, 20)); },
         {{3, 20}, {3, 20}}},
        {"Escape as a key clears",
         [&] { plat::SendMessage(window.GetHwnd(), plat::WM_KEYDOWN, plat::VK_ESCAPE, 0); },
         {{-1, -1}, {-1, -1}}},
        {"Ctrl+A selects every line",
         [&] {
             // Ctrl has to be down in the key state while the key message is handled, and up again
             // before the next step runs.
             plat::SetKeyDown(plat::VK_CONTROL, true);
             plat::SendMessage(window.GetHwnd(), plat::WM_KEYDOWN, 'A', 0);
             plat::SetKeyDown(plat::VK_CONTROL, false);
         },
         {{0, 0}, {8, 14}}},
        {"Escape as a character clears",
         [&] { plat::SendMessage(window.GetHwnd(), plat::WM_CHAR, 27, 0); },
         {{-1, -1}, {-1, -1}}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Selection(), step.expected) << step.what;
        // Holds for the double clicks too, which send no button-up: they must not leave a drag
        // behind.
        EXPECT_FALSE(window.IsTracking()) << step.what;
    }
}

TEST_F(TextWindowTest, SelectionPaintsOneRunPerLineAndReadsClamped) {
    // A line's colour runs reach the painter; a whole-line run is marked as such.
    window.SetLines({{u"abcdef", {{0x0000FF, 0xEEEEEE, 0, -1}, {0x00FF00, 0x111111, 2, 3}}},
                     {u"0123456789", {}},
                     {u"xy", {}}});
    TreeListCellInfo cell;
    ASSERT_TRUE(window.GetCellInfo(0, 0, 0, cell));
    ASSERT_EQ(cell.runCount, 2);
    // The first run was given with length -1, which stands for the whole line; the second covers 3
    // characters from 2.
    EXPECT_EQ(cell.runs[0].marked, 1);
    EXPECT_EQ(cell.runs[0].textColor, plat::ColorRef(0x0000FF));
    EXPECT_EQ(cell.runs[1].marked, 0);
    EXPECT_EQ(cell.runs[1].start, 2);
    EXPECT_EQ(cell.runs[1].length, 3);
    EXPECT_EQ(std::u16string(cell.text), u"abcdef");
    ASSERT_TRUE(window.GetCellInfo(1, 0, 0, cell));
    EXPECT_EQ(cell.runCount, 0);
    EXPECT_EQ(cell.runs, nullptr);
    // A line with part of the selection shows the selection run alone.
    window.SetSelection({0, 2}, {2, 5});
    ASSERT_TRUE(window.GetCellInfo(0, 0, 0, cell));
    ASSERT_EQ(cell.runCount, 1);
    EXPECT_EQ(cell.runs[0].start, 2);
    // From column 2 to one past the 6 characters: 6 - 2 + 1 = 5. The line's own two colour runs
    // are not reported meanwhile.
    EXPECT_EQ(cell.runs[0].length, 5);
    ASSERT_TRUE(window.GetCellInfo(1, 0, 0, cell));
    ASSERT_EQ(cell.runCount, 1);
    // A middle line's run reaches one past its last character.
    EXPECT_EQ(cell.runs[0].start, 0);
    EXPECT_EQ(cell.runs[0].length, 11);
    EXPECT_EQ(cell.runs[0].backColor, window.PaneColors().selectedBg);
    ASSERT_TRUE(window.GetCellInfo(2, 0, 0, cell));
    // The selection ends at column 5, but "xy" has 2 characters, so the run stops one past them: 2
    // + 1 = 3.
    EXPECT_EQ(cell.runs[0].length, 3);
    EXPECT_FALSE(window.GetCellInfo(3, 0, 0, cell));

    // The end column is included, and each line read ends with a line break, the last one too. For
    // {2, 0} to {0, 4} the ends are swapped: "ef" from column 4, the middle line whole, then "x"
    // for column 0.
    struct Case {
        const char* what;
        TextPosition start, end;
        std::u16string text;
    } cases[] = {
        {"columns past the line ends are clamped", {0, 2}, {2, 5}, u"cdef\r\n0123456789\r\nxy\r\n"},
        {"a backward selection reads forward", {2, 0}, {0, 4}, u"ef\r\n0123456789\r\nx\r\n"},
        {"start past its line gives an empty first line", {0, 40}, {1, 1}, u"\r\n01\r\n"},
        {"an end line past the last line stops at the last", {1, 8}, {9, 0}, u"89\r\nxy\r\n"},
        {"a negative start column starts at 0", {2, -1}, {2, 0}, u"x\r\n"},
        {"no selection", {-1, -1}, {-1, -1}, u""},
    };
    for (const Case& c : cases) {
        window.SetSelection(c.start, c.end);
        EXPECT_EQ(window.GetSelectedText(), c.text) << c.what;
    }
}

TEST_F(TextWindowTest, PaneCommandsCopySaveAndAnswer) {
    TempFolder temp;
    std::vector<plat::FileDialogRequest> dialogs;
    std::string target = temp / "Output.txt";
    // The hook keeps each request for the checks below and answers with target. It refers to the
    // variable itself, so assigning a new path later redirects the next save.
    plat::FileDialog::SetTestHook(
        [&](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
            dialogs.push_back(request);
            answer.files = {Orvik::fromUtf8(target)};
            return true;
        });

    // An empty pane: the queries, and neither clipboard nor dialog is touched.
    Orvik::ClipboardHelper::copyString(u"kept", false, window.GetHwnd().Value());
    // Command 9 answers 1 while the pane has no lines, and command 7 answers 1 while there is a
    // selection.
    EXPECT_EQ(Command(9), 1);
    EXPECT_EQ(Command(7), 0);
    for (int code : {1, 2, 4, 5, 6}) EXPECT_EQ(Command(code), 0) << code;
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(Clipboard(), u"kept");

    Fill({u"first", u"second \u00e4", u"third"});
    EXPECT_EQ(Command(9), 0);
    EXPECT_EQ(Command(10), 0);
    EXPECT_EQ(plat::SendMessage(window.GetHwnd(), plat::WM_GETDLGCODE, 0, 0), 129);
    // Copy selection without a selection keeps the clipboard.
    Command(2);
    EXPECT_EQ(Clipboard(), u"kept");
    Command(1);
    // Command 1 copies all lines, each with a line break after it.
    EXPECT_EQ(Clipboard(), u"first\r\nsecond \u00e4\r\nthird\r\n");

    window.SetSelection({1, 0}, {2, 1});
    EXPECT_EQ(Command(7), 1);
    Command(2);
    EXPECT_EQ(Clipboard(), u"second \u00e4\r\nth\r\n");
    // Command 4 names no owner: the process clipboard gets it.
    Orvik::ClipboardHelper::clear();
    // The clipboard was cleared first because command 2 had left the same text there; otherwise a
    // command that did nothing would pass.
    Command(4);
    EXPECT_EQ(Orvik::ClipboardHelper::getInternalData(), u"second \u00e4\r\nth\r\n");

    // "Vuna::ClipboardCopy": wParam 1 appends, else replaces.
    Orvik::ClipboardHelper::copyString(u"before", false, window.GetHwnd().Value());
    plat::SendMessage(window.GetHwnd(), ClipboardCopyMessageId(), 1, 0);
    // Appending put a line break between "before" and the new text, as "before" had none at its
    // end.
    EXPECT_EQ(Clipboard(), u"before\r\nsecond \u00e4\r\nth\r\n");
    plat::SendMessage(window.GetHwnd(), ClipboardCopyMessageId(), 0, 0);
    EXPECT_EQ(Clipboard(), u"second \u00e4\r\nth\r\n");

    // Saving: the dialog as asked, UTF-8 with a byte-order mark, an old file replaced.
    test::WriteFile(target, "old content that is longer than the new one");
    Command(6);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, plat::FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs[0].title, u"Save file");
    EXPECT_EQ(dialogs[0].fileName, u"Output.txt");
    EXPECT_EQ(dialogs[0].filter.substr(0, 5), u"*.txt");
    // The 18 new bytes replace 43 old ones, so a file that was not cut to its new length would
    // show a rest of the old text.
    EXPECT_EQ(ReadFile(target), "\xEF\xBB\xBFsecond \xC3\xA4\r\nth\r\n");
    Command(5);
    // Command 5 writes all the lines although the selection still stands; command 6 wrote just the
    // selection.
    EXPECT_EQ(ReadFile(target),
              "\xEF\xBB\xBF"
              "first\r\nsecond \xC3\xA4\r\nthird\r\n");
    EXPECT_TRUE(messages.empty());

    // A refused write: one message naming the file, no partial file left behind.
    target = temp / "folder";
    std::filesystem::create_directory(target);
    // The hook now answers with a folder's path, which cannot be written as a file, so the save
    // has to fail and say so.
    EXPECT_FALSE(window.SaveOutput(false));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(Orvik::fromUtf8(target)), std::u16string::npos);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(temp.Path())) ++entries;
    EXPECT_EQ(entries, 2u);  // Output.txt and the folder

    // 0 clears everything.
    EXPECT_EQ(Command(0), 0);
    EXPECT_TRUE(window.Lines().empty());
    EXPECT_EQ(Command(9), 1);
    EXPECT_EQ(Command(7), 0);
}

TEST_F(TextWindowTest, AutoScrollTimerRunsOnlyWhileTracking) {
    std::vector<std::u16string> texts;
    // Sixty rows are far more than a pane 180 pixels high shows, so there is room to scroll
    // throughout.
    for (int i = 0; i < 60; ++i) texts.push_back(u"row " + Orvik::fromUtf8(std::to_string(i)));
    Fill(texts);
    const TreeListPane& pane = window.Layout().panes.front();
    const plat::Point below{20, pane.rect.bottom + 15};

    // Moving without a press scrolls nothing and starts no timer.
    Mouse(plat::WM_MOUSEMOVE, below);
    EXPECT_FALSE(window.AutoScrollRunning());
    EXPECT_EQ(pane.topLine, 0);

    Press(At(1, 1));
    EXPECT_TRUE(window.IsTracking());
    Mouse(plat::WM_MOUSEMOVE, below);
    EXPECT_TRUE(window.AutoScrollRunning());
    // The move below the pane scrolls one line at once, before the timer has fired.
    EXPECT_EQ(window.Layout().panes.front().topLine, 1);
    // A timer message carries no mouse point, so the cursor itself is placed below the pane too.
    plat::SetCursorPos(plat::ClientToScreen(window.GetHwnd(), below));
    Clock().Advance(199);
    plat::test::Drain();
    EXPECT_EQ(window.Layout().panes.front().topLine, 1);
    Clock().Advance(1);
    plat::test::Drain();
    EXPECT_EQ(window.Layout().panes.front().topLine, 2);
    Clock().Advance(400);
    plat::test::Drain();
    EXPECT_EQ(window.Layout().panes.front().topLine, 4);

    // Releasing the button ends tracking and the timer; the top line stays.
    Mouse(plat::WM_LBUTTONUP, below);
    EXPECT_FALSE(window.IsTracking());
    EXPECT_FALSE(window.AutoScrollRunning());
    Clock().Advance(1000);
    plat::test::Drain();
    // A timer still running would have scrolled on during these 1000 ms.
    EXPECT_EQ(window.Layout().panes.front().topLine, 4);

    // The capture taken by another window ends the drag as well.
    Press(At(5, 1));
    Mouse(plat::WM_MOUSEMOVE, below);
    EXPECT_TRUE(window.AutoScrollRunning());
    plat::SetCapture(Host());
    EXPECT_FALSE(window.IsTracking());
    EXPECT_FALSE(window.AutoScrollRunning());
    plat::ReleaseCapture();
    const TextPosition end = window.SelectionEnd();
    // The move still carries MK_LBUTTON, so an unchanged end shows that losing the capture really
    // ended the drag.
    Mouse(plat::WM_MOUSEMOVE, At(7, 2));
    EXPECT_EQ(window.SelectionEnd(), end);
}

TEST_F(TextWindowTest, CtrlAOnAnEmptyPaneSelectsNothing) {
    plat::SetKeyDown(plat::VK_CONTROL, true);
    plat::SendMessage(window.GetHwnd(), plat::WM_KEYDOWN, 'A', 0);
    plat::SetKeyDown(plat::VK_CONTROL, false);
    EXPECT_FALSE(window.HasSelection());
    Fill({u"later"});
    // Lines that arrive after Ctrl+A are not selected in hindsight.
    EXPECT_EQ(Command(7), 0);
    Command(2);
    EXPECT_EQ(Orvik::ClipboardHelper::getInternalData(), u"");
    // A click beyond the last line selects nothing.
    Click(At(5, 0));
    EXPECT_FALSE(window.HasSelection());
}

using ColorHost = test::PaneTestHost;

TEST_F(TextWindowTest, SettingsAndContextMenuGoThroughTheProgram) {
    ColorHost host;
    // Values set through this object reach the host's configuration, from which the pane takes its
    // colours when the settings message arrives.
    CIVunaColoring coloring = host.config.getAppearance().getColoring();
    coloring.setSelectedBg(0x123456);
    coloring.setStandardFg(0x654321);
    EXPECT_EQ(plat::SendMessage(window.GetHwnd(), UpdateViewSettingsMessageId(), 0, 0), 1);
    EXPECT_EQ(window.PaneColors().selectedBg, plat::ColorRef(0x123456));
    EXPECT_EQ(window.PaneColors().standardFg, plat::ColorRef(0x654321));
    EXPECT_EQ(window.Layout().columns.front().width, TextWindow::kContentWidth);

    // The context menu is the main frame's: it gets the point on the screen and the pane.
    TabPointRecord seen;
    host.frame.handler = [&](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult&) {
        // Copies the record while the message is being handled, since lParam is just a pointer to
        // it.
        if (msg == TabContextMenuMessageId()) seen = *plat::UnpackPointer<const TabPointRecord>(lParam);
        return false;
    };
    Fill({u"one", u"two"});
    const plat::Point at = At(1, 1);
    plat::SendMessage(window.GetHwnd(), plat::WM_RBUTTONDOWN, 0, plat::PackPoint(at));
    plat::SendMessage(window.GetHwnd(), plat::WM_RBUTTONUP, 0, plat::PackPoint(at));
    // Button-down and button-up together ask for one menu, not two.
    EXPECT_EQ(host.frame.Count(TabContextMenuMessageId()), 1u);
    EXPECT_EQ(seen.window, window.GetHwnd());
    EXPECT_EQ(seen.screenPoint, plat::ClientToScreen(window.GetHwnd(), at));
}

}  // namespace
}  // namespace vuna

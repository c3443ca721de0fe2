/*
 * Plays a list of parsed script steps against the viewer window, sending keys, mouse and window
 * messages or calling the view directly, and prints results to stdout. Tick is the engine: called
 * repeatedly, it runs steps through Run until one leaves a wait behind, returns to its caller, and
 * polls that wait on the next call. Waits live in members (m_waitUntil, m_waitIndexed,
 * m_waitAction, m_lag), which a step sets and Tick clears. A failing step goes through Fail, which
 * reports on stderr, sets exit code 1 and ends the script. Mouse steps share m_pointer, so a
 * press, moves and a release make up one gesture.
 */
#include "ScriptRunner.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "DialogAnswers.h"
#include "GapProbe.h"
#include "KeyName.h"
#include "ViewFrame.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "engine/FindParameters.h"
#include "engine/VirtualLineFile.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Capture.h"
#include "platform/core/Codes.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/QtBridge.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"
#include "views/DragTargetSelectorWnd.h"
#include "toolkit/SplitterImpl.h"
#include "views/CFileView.h"
#include "views/CFindMatchView.h"
#include "views/CLargeFileView.h"
#include "views/ViewCommands.h"
#include "views/ViewMessages.h"

namespace vuna::viewwindow {

namespace {

// Steady clock, so the deadlines built on it do not shift when the system time is changed. The
// value has meaning only as a difference or compared with another NowMs.
uint64_t NowMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// Serves both the wall clock and the thread's processor time, so what the result counts from
// depends on the clock passed in. 2 s and 5 ns give 2000000005.
int64_t ClockNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The write time a line of the follow benchmark's writer carries: "T=" and microseconds since
// 1970 at its start; -1 for another line.
int64_t WriteTimeUs(std::u16string_view text) {
    // Three characters are the least that can hold the mark and one digit.
    if (text.size() < 3 || text[0] != u'T' || text[1] != u'=') return -1;
    int64_t value = 0;
    size_t i = 2;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) value = value * 10 + (text[i] - u'0');
    // i is still 2 when no digit followed the mark, so "T=x" gives -1 while "T=0" gives 0. Reading
    // stops at the first other character: "T=1500000 abc" gives 1500000.
    return i > 2 ? value : -1;
}

// Plays a chord as the keyboard would: the modifiers go down first and come up last, so a handler
// that asks for the key state during either message finds them held. The messages are sent, not
// posted, so the view has handled both when this returns.
void SendKey(plat::Hwnd hwnd, const KeyChord& chord) {
    const struct {
        bool on;
        uint32_t vk;
    } modifiers[] = {
        {chord.ctrl, plat::VK_CONTROL}, {chord.shift, plat::VK_SHIFT}, {chord.alt, plat::VK_MENU}};
    for (const auto& m : modifiers) {
        if (m.on) plat::SetKeyDown(m.vk, true);
    }
    plat::SetKeyDown(chord.vk, true);
    plat::SendMessage(hwnd, plat::WM_KEYDOWN, chord.vk, 1);
    plat::SetKeyDown(chord.vk, false);
    // Transition and previous-state bits of a release.
    plat::SendMessage(hwnd, plat::WM_KEYUP, chord.vk, plat::LParam(0xC0000001u));
    for (const auto& m : modifiers) {
        if (m.on) plat::SetKeyDown(m.vk, false);
    }
}

// The middle of character column of line's text in the first pane showing it; the line's mark
// for a negative column.
plat::Point CellPoint(CLargeFileView& view, int64_t line, int32_t column) {
    const TreeListLayout& l = view.GetLayout();
    // Takes the active pane, or pane 0 when activePane is negative. With no panes at all, at()
    // throws std::out_of_range.
    const TreeListPane& pane = l.panes.at(size_t(std::max(l.activePane, 0)));
    const int32_t y = pane.rect.top + int32_t(line - pane.topLine) * l.lineHeight + l.lineHeight / 2;
    // Adds up the widths of the columns before the wanted one, starting left of zero by the
    // horizontal scroll offset, which gives the column's left edge in client coordinates.
    int32_t left = -l.hScrollPos;
    for (const TreeListColumn& c : l.columns) {
        if (c.id == (column < 0 ? CLargeFileView::eColumn_Marker : CLargeFileView::eColumn_Content)) break;
        left += c.width;
    }
    if (column < 0) return {left + 4, y};
    // At least 1, so a character width of 0 does not put all columns on the same x. With a width
    // of 8, column 10 lies at left + 6 + 80 + 4, the middle of its character cell.
    const int32_t w = std::max(view.CharWidth(), 1);
    return {left + 6 + column * w + w / 2, y};
}

}  // namespace

// Sends one mouse message at m_pointer, which is in client coordinates of hwnd. The cursor
// position and the button state are brought up to date before the message goes out, so a handler
// that asks for them sees the same as the message says.
void ScriptRunner::Mouse(plat::Hwnd hwnd, plat::MsgId msg) {
    plat::SetCursorPos(plat::ClientToScreen(hwnd, m_pointer));
    // A double-click message stands for a press too, so the button counts as held until a
    // WM_LBUTTONUP comes through here.
    if (msg == plat::WM_LBUTTONDOWN || msg == plat::WM_LBUTTONDBLCLK)
        plat::SetKeyDown(plat::VK_LBUTTON, true);
    if (msg == plat::WM_LBUTTONUP) plat::SetKeyDown(plat::VK_LBUTTON, false);
    // Read after the two updates above: a press carries MK_LBUTTON, a release does not, and a move
    // between the two does, which makes it a drag.
    const bool left = plat::GetKeyState(plat::VK_LBUTTON) < 0;
    plat::SendMessage(hwnd, msg, left ? plat::MK_LBUTTON : 0, plat::PackPoint(m_pointer));
    // Gives the capture back if the window still holds it after handling the release; otherwise
    // later mouse input would keep going to it.
    if (msg == plat::WM_LBUTTONUP && plat::GetCapture() == hwnd) plat::ReleaseCapture();
}

ScriptRunner::ScriptRunner(ViewFrame& frame, std::vector<ScriptStep> steps)
    : m_frame(frame), m_steps(std::move(steps)) {}

// Returns false in every case so that a step can end with "return Fail(...)" or "ok || Fail(...)";
// Tick stops the script on that false.
bool ScriptRunner::Fail(const ScriptStep& step, const std::string& message) {
    std::fprintf(stderr, "view_window: %s: %s\n", step.text.c_str(), message.c_str());
    m_frame.SetExitCode(1);
    return false;
}

// Queues the answers that open the script before any other step runs. It moves m_next past them,
// so Tick does not queue them again: with the steps answer, answer, goto, m_next ends at 2 and
// Tick begins with the goto.
void ScriptRunner::RunLeadingAnswers() {
    while (m_next < m_steps.size() && m_steps[m_next].op == ScriptOp::Answer) {
        QueueAnswer(m_steps[m_next++].words[0]);
    }
}

// Returns true once the script is over, be it by its last step, a quit, a failed step or a wait
// that ran out of time. False means "call again": a wait is pending, or this call came from inside
// another one. Steps that need no waiting run one after another within a single call.
bool ScriptRunner::Tick() {
    // A command that pumps messages (a screenshot) must not start the next one from inside.
    if (m_busy) {
        return false;
    }
    m_busy = true;
    // Clears the flag on each of the many returns below; a return that left it set would make all
    // later calls give up at the check above.
    struct Unbusy {
        bool& flag;
        ~Unbusy() { flag = false; }
    } unbusy{m_busy};
    CLargeFileView* view = m_frame.View();
    for (;;) {
        // The pending waits are checked before the next step is taken. A lag measurement holds
        // back the rest of the script until LagTick has printed its report.
        if (m_lag.active) {
            if (!view || !LagTick(*view)) return false;
        }
        // 0 stands for "no wait", so it is reset as soon as the time has come.
        if (m_waitUntil != 0) {
            if (NowMs() < m_waitUntil) return false;
            m_waitUntil = 0;
        }
        if (m_waitIndexed) {
            // A missing view counts as "not known yet", so this wait then ends by its deadline.
            if (!view || !view->AreLinePositionsValid()) {
                if (NowMs() < m_indexDeadline) return false;
                std::fprintf(stderr,
                             "view_window: wait indexed: the line positions were not known after %llu s\n",
                             (unsigned long long)(kIndexLimitMs / 1000));
                m_frame.SetExitCode(1);
                return true;
            }
            m_waitIndexed = false;
            m_frame.RefreshStatus();
        }
        // An empty name means that no action is awaited. Running out of time is treated like a
        // failure reported by ActionEnded: both set the exit code and end the script.
        if (!m_waitAction.empty()) {
            bool failed = false;
            if (!ActionEnded(failed)) {
                if (NowMs() < m_actionDeadline) return false;
                std::fprintf(stderr, "view_window: wait %s: not finished after %llu s\n",
                             m_waitAction.c_str(), (unsigned long long)(m_actionLimitMs / 1000));
                failed = true;
            }
            // Cleared after the timeout message, which still prints the name, and before the next
            // step, which may set a new one.
            m_waitAction.clear();
            if (failed) {
                m_frame.SetExitCode(1);
                return true;
            }
            m_frame.RefreshStatus();
        }
        // Comes after the waits, so a script whose last step is a wait still waits for it before
        // it ends.
        if (m_next >= m_steps.size()) {
            return true;
        }
        // m_next moves on before the step runs, so a step that leaves a wait behind is not run
        // again on the next call. The reference points into m_steps, which therefore must not
        // change while the step runs.
        const ScriptStep& step = m_steps[m_next++];
        if (step.op == ScriptOp::Quit) {
            return true;
        }
        if (!Run(step)) {
            return true;
        }
        m_frame.RefreshStatus();
    }
}

// Runs one step and returns false only if it failed. The view is fetched anew for each step, so
// steps after a tab change work on the view the frame then reports. A live view is demanded even
// of steps that touch only the frame.
bool ScriptRunner::Run(const ScriptStep& step) {
    CLargeFileView* view = m_frame.View();
    if (!view || !view->IsWindow()) {
        return Fail(step, "the view is gone");
    }
    const plat::Hwnd hwnd = view->GetHwnd();
    switch (step.op) {
        // Sets up the wait and returns at once; the waiting itself is done by Tick, so the
        // window's messages keep being handled meanwhile.
        case ScriptOp::WaitIndexed:
            m_waitIndexed = true;
            m_indexDeadline = NowMs() + kIndexLimitMs;
            return true;
        case ScriptOp::WaitMs:
            m_waitUntil = NowMs() + uint64_t(step.numbers[0]);
            return true;
        case ScriptOp::Goto:
        case ScriptOp::Top:
        case ScriptOp::PrintLine: {
            const int64_t line = step.numbers[0] - 1;
            const int64_t count = view->GetLineCount();
            if (line >= count) {
                return Fail(step, "line " + std::to_string(step.numbers[0]) + " is past the last line (" +
                                      std::to_string(count) + ")");
            }
            if (step.op == ScriptOp::Goto) {
                view->ShowLine(line, false, -1);
            } else if (step.op == ScriptOp::Top) {
                view->SetTopLine(line, -1);
            } else {
                std::string out;
                // The cells of the row are printed on one line with a tab between them, in the
                // order the view returns them.
                const std::vector<std::u16string> cells = view->GetCellTexts(line);
                for (size_t i = 0; i < cells.size(); ++i) {
                    if (i > 0) out += '\t';
                    out += Orvik::toUtf8(cells[i]);
                }
                std::printf("%s\n", out.c_str());
                // Stdout is block-buffered when it goes to a pipe or file; without the flush, a
                // program reading along would get the line much later.
                std::fflush(stdout);
            }
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::Key: {
            KeyChord chord;
            ParseKeyName(step.words[0], chord);
            SendKey(hwnd, chord);
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::Scroll: {
            const TreeListLayout& layout = view->GetLayout();
            if (layout.panes.empty()) {
                return Fail(step, "the view shows no rows");
            }
            // The check for empty panes has to come first: std::clamp needs its lower bound not
            // above its upper one, and with no panes the bounds would be 0 and -1.
            const size_t pane =
                size_t(std::clamp<int64_t>(layout.activePane, 0, int64_t(layout.panes.size()) - 1));
            // The number is relative to the pane's present top line: from 100, a step of -3 asks
            // for 97.
            view->SetTopLine(layout.panes[pane].topLine + step.numbers[0], -1);
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::HScroll:
            // Limited before the cast, since a number like 3000000000 does not fit 32 bits; it
            // becomes 2147483647.
            view->SetHorizontalOffset(int32_t(std::min<int64_t>(step.numbers[0], INT32_MAX)));
            plat::UpdateWindow(hwnd);
            return true;
        case ScriptOp::Post: {
            // The message is known by its registered name, and registering the same name again
            // gives the same number. It is posted, so the view handles it later, when messages are
            // next pumped, not before this step returns.
            const plat::MsgId msg = plat::RegisterWindowMessage(Orvik::fromUtf8(step.words[0]));
            if (msg == 0 ||
                !plat::PostMessage(hwnd, msg, plat::WParam(step.numbers[0]), plat::LParam(step.numbers[1]))) {
                return Fail(step, "the message could not be posted");
            }
            return true;
        }
        case ScriptOp::Answer:
            QueueAnswer(step.words[0]);
            return true;
        case ScriptOp::Query:
            return RunQuery(step, *view);
        case ScriptOp::Graph:
            return RunGraph(step, *view);
        case ScriptOp::SplitThreads:
            return RunSplitThreads(step, *view);
        case ScriptOp::FindDeltas:
            return RunFindDeltas(step, *view);
        case ScriptOp::GapsStart:
            // Made on first use and kept, so a later start works with the same probe.
            if (!m_gaps) m_gaps = std::make_unique<GapProbe>();
            return m_gaps->Start() || Fail(step, "the probe's window could not be made");
        case ScriptOp::FindDialog:
            // Only raises the flag and sets up a wait. ActionEnded lets the script go on once
            // neither m_findDialogPending nor m_findDialogOpen is set, so the next step runs after
            // the dialog has closed.
            m_findDialogPending = true;
            m_waitAction = "find-dialog";
            m_actionLimitMs = kIndexLimitMs;
            m_actionDeadline = NowMs() + m_actionLimitMs;
            return true;
        // Wall-clock time with microseconds, padded to six digits: 5000 ns after second 100 prints
        // as 100.000005.
        case ScriptOp::Clock: {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("clock %lld.%06ld\n", (long long)now.tv_sec, long(now.tv_nsec / 1000));
            std::fflush(stdout);
            return true;
        }
        case ScriptOp::GapsReport:
            if (!m_gaps || !m_gaps->Running()) return Fail(step, "no gaps start before");
            return m_gaps->Report() || Fail(step, "no message was answered");
        case ScriptOp::Screenshot:
            return Screenshot(step);
        case ScriptOp::DropTargets:
            return PrintDropTargets();
        // Differs from the Screenshot case above by one capital letter only, yet is an operation
        // of its own with its own method.
        case ScriptOp::ScreenShot:
            return ScreenShot(step);
        case ScriptOp::MenuShot:
            m_frame.ShootNextMenu(step.words[0]);
            return true;
        case ScriptOp::Tab: {
            // Tabs are counted from 1 in scripts. A 0 turns into -1 and, as an unsigned value,
            // into the largest size_t, so the one comparison below rejects it as well.
            const size_t tab = size_t(step.numbers[0] - 1);
            if (tab >= m_frame.Tabs().Tabs().size()) {
                return Fail(step, "there are " + std::to_string(m_frame.Tabs().Tabs().size()) + " tabs");
            }
            m_frame.Tabs().Show(tab);
            // Asks the frame for its view again, because the local view was fetched before the tab
            // changed.
            plat::SetFocus(m_frame.View()->GetHwnd());
            plat::UpdateWindow(m_frame.GetHwnd());
            return true;
        }
        case ScriptOp::SideBySide:
            if (m_frame.Tabs().Tabs().size() < 2) {
                return Fail(step, "side by side needs two files");
            }
            m_frame.Tabs().ShowSideBySide();
            plat::UpdateWindow(m_frame.GetHwnd());
            return true;
        case ScriptOp::Splitter: {
            const plat::Hwnd fileView = m_frame.ActiveFileView()->GetHwnd();
            plat::SendMessage(fileView, SplitterSetPosMessage(), plat::WParam(step.numbers[0]), 0);
            // Prints the position read back from the file view, not the number that was asked for.
            std::printf("splitter %d\n", int(m_frame.ActiveFileView()->GetSplitterPos()));
            std::fflush(stdout);
            return true;
        }
        case ScriptOp::FileInfo:
            std::printf("%s\n", Orvik::toUtf8(view->GetFileInfoText()).c_str());
            std::fflush(stdout);
            return true;
        case ScriptOp::Size: {
            // Keeps the top left corner where it is. The two numbers are the outer size of the
            // window, its frame included.
            const plat::Rect r = plat::GetWindowRect(m_frame.GetHwnd());
            plat::MoveWindow(m_frame.GetHwnd(), r.left, r.top, int32_t(step.numbers[0]),
                             int32_t(step.numbers[1]), true);
            plat::UpdateWindow(m_frame.GetHwnd());
            return true;
        }
        case ScriptOp::Socket: {
            std::string error;
            if (!m_frame.OpenSocket(Orvik::fromUtf8(step.words[0]), error)) {
                return Fail(step, error);
            }
            return true;
        }
        case ScriptOp::Highlight: {
            std::string name;
            // The step holds the name as separate words, so they are joined again with one space
            // between them: "My" and "Filter" give "My Filter".
            for (const std::string& word : step.words) name += (name.empty() ? "" : " ") + word;
            const std::u16string wide = Orvik::fromUtf8(name);
            view->SelectHighlightFilter(wide);
            // Selecting reports nothing by itself; an unknown name is noticed because the view
            // does not name that filter as its own afterwards.
            if (view->GetHighlightFilterName() != wide) {
                return Fail(step, "the configuration has no highlight filter \"" + name + "\"");
            }
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::Quick: {
            std::string text;
            for (const std::string& word : step.words) text += (text.empty() ? "" : " ") + word;
            view->SetQuickHighlightString(Orvik::fromUtf8(text));
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::Select: {
            const int64_t line = step.numbers[0] - 1;
            if (line >= view->GetLineCount()) {
                return Fail(step, "line " + std::to_string(step.numbers[0]) + " is past the last line (" +
                                      std::to_string(view->GetLineCount()) + ")");
            }
            // The selection is set in the line file directly, hence the explicit repaint of the
            // view after it.
            view->GetLineFile()->SelectLines(line, line);
            view->InvalidateAll();
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::Find: {
            // Option words at the end: the kind of pattern, the letter case, whole words.
            std::vector<std::string> words = step.words;
            int32_t type = eFindExpression_Text;
            bool matchCase = false;
            bool wordsOnly = false;
            // Takes option words off the end until another word comes up, so "foo bar regex case"
            // searches for "foo bar". One word is left over in any case, which lets "case" alone
            // be searched for. Of two kinds of pattern the left one wins, as it is read last: "x
            // regex wild" is a regex find.
            while (words.size() > 1) {
                const std::string& last = words.back();
                if (last == "regex")
                    type = eFindExpression_Regex;
                else if (last == "wild")
                    type = eFindExpression_Wildcards;
                else if (last == "simple")
                    type = eFindExpression_SimplePattern;
                else if (last == "case")
                    matchCase = true;
                else if (last == "words")
                    wordsOnly = true;
                else
                    break;
                words.pop_back();
            }
            std::string text;
            for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
            // Each find gets a new event, so one signalled by an earlier find cannot end the wait
            // for this one.
            m_findDone = std::make_unique<::EventEx>(true, false);
            m_findWithoutEvent = false;
            view->FindText(Orvik::fromUtf8(text), type, matchCase, wordsOnly, false, m_findDone.get(), false);
            // The view reports a find it could not start through its status text, marked by this
            // prefix. substr(4) cuts the mark off: "C:E|bad pattern" is reported as "bad pattern".
            if (view->GetStatusText().rfind(u"C:E|", 0) == 0) {
                return Fail(step, "the find cannot start: " + Orvik::toUtf8(view->GetStatusText().substr(4)));
            }
            return true;
        }
        case ScriptOp::MultiFind: {
            // The words are joined first and split at the bars afterwards, so a text may contain
            // spaces: "a b|c" gives "a b" and "c". Spaces next to a bar stay part of the text, and
            // "a||b" yields an empty text in the middle.
            std::string all;
            for (const std::string& word : step.words) all += (all.empty() ? "" : " ") + word;
            std::vector<std::u16string> texts;
            size_t from = 0;
            for (;;) {
                const size_t bar = all.find('|', from);
                // For the last piece bar is npos, which substr takes as "up to the end".
                texts.push_back(
                    Orvik::fromUtf8(all.substr(from, bar == std::string::npos ? bar : bar - from)));
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
            m_findDone = std::make_unique<::EventEx>(true, false);
            m_findWithoutEvent = false;
            view->MultiFind(texts, eFindExpression_Text, eFindValue_Text, true, false, m_findDone.get(),
                            false);
            return true;
        }
        case ScriptOp::Count:
            if (view->GetQuickHighlightString().empty()) {
                return Fail(step, "there is no quick-highlight text to count (quick TEXT first)");
            }
            // Only starts the count. Its outcome appears in the view's status text, from which
            // ActionEnded reads it during a later wait.
            view->CountQuickSelection();
            return true;
        case ScriptOp::Next:
        case ScriptOp::Prev: {
            // Finding no further match is not a failure: the step prints "false" with the current
            // line, and the script goes on.
            const bool moved = step.op == ScriptOp::Next ? view->GoToNextMatch() : view->GoToPreviousMatch();
            std::printf("%s %s line %lld\n", step.op == ScriptOp::Next ? "next" : "prev",
                        moved ? "true" : "false", (long long)view->GetFocusLine() + 1);
            std::fflush(stdout);
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::Filter:
        case ScriptOp::FilterRemove: {
            std::string text;
            for (const std::string& word : step.words) text += (text.empty() ? "" : " ") + word;
            // Only starts the filter; a script that needs the filtered lines has to wait for the
            // filter before it goes on.
            view->FilterContent(Orvik::fromUtf8(text), step.op == ScriptOp::FilterRemove, false);
            return true;
        }
        case ScriptOp::StopFilter:
            view->StopFilter();
            return true;
        case ScriptOp::Back:
            view->BackToOrigin();
            plat::UpdateWindow(hwnd);
            return true;
        case ScriptOp::WaitLines:
        case ScriptOp::WaitCurrent:
            m_waitAction = step.op == ScriptOp::WaitLines ? "lines" : "current";
            // Holds a line count for the one step and a line number counted from 1 for the other;
            // ActionEnded tells them apart by m_waitAction.
            m_waitLines = step.numbers[0];
            m_actionLimitMs = kGestureLimitMs;
            m_actionDeadline = NowMs() + m_actionLimitMs;
            return true;
        case ScriptOp::WaitAction: {
            // The last word of the step names the action: "wait find" gives "find". Without a
            // space rfind returns npos, npos + 1 is 0, and the whole text is taken.
            const std::string what = step.text.substr(step.text.rfind(' ') + 1);
            // Fails at once, since with no find under way the wait could end only by its deadline.
            if (what == "find" && !m_findDone && !m_findWithoutEvent) {
                return Fail(step, "no find was started");
            }
            m_waitAction = what;
            // A gesture's state follows the view's own timers within a moment, or never.
            m_actionLimitMs = what == "text-drag" || what == "drop-targets" ? kGestureLimitMs : kIndexLimitMs;
            m_actionDeadline = NowMs() + m_actionLimitMs;
            return true;
        }
        case ScriptOp::Matches: {
            CFindMatchView* pane = m_frame.ActiveFileView()->GetFindMatchView();
            if (!view->GetLineFile() || !pane) {
                return Fail(step, "the file shown has no find matches");
            }
            // The order matters: the results are committed first, then the pane is told to update
            // itself, and the count is read last, so what is printed includes the matches just
            // committed.
            view->GetLineFile()->CommitFindResults();
            plat::SendMessage(pane->GetHwnd(), CFindMatchView::UpdateContentMessageId(), 0, 0);
            std::printf("matches %lld\n", (long long)view->GetLineFile()->GetFindMatchCount());
            // The find's own report: how it ended (a limit, a cancel) and its time.
            std::vector<std::u16string> info;
            view->GetLineFile()->CopyFindInfoLines(info);
            for (const std::u16string& line : info)
                std::printf("find info %s\n", Orvik::toUtf8(line).c_str());
            std::fflush(stdout);
            return true;
        }
        case ScriptOp::FindPane: {
            CFileView* fileView = m_frame.ActiveFileView();
            fileView->SetSinglePaneMode(step.numbers[0] != 0 ? CFileView::SPLIT_PANE_NONE
                                                             : CFileView::SPLIT_PANE_TOP);
            plat::UpdateWindow(fileView->GetHwnd());
            return true;
        }
        case ScriptOp::Deltas:
        case ScriptOp::IpColours: {
            CIAppConfig root = config::GetAppConfigRoot();
            if (!root.get()) {
                return Fail(step, "there is no configuration");
            }
            const bool on = step.numbers[0] != 0;
            if (step.op == ScriptOp::Deltas) {
                // Written in two places: the setting for the whole program and, if the view has
                // one, the entry of its file.
                root.getAppearance().setShowDeltaTimeStamps(on);
                CIRecentFileSetting entry = view->GetRecentFile();
                if (entry.get()) entry.setShowDeltaTimes(on);
            } else {
                root.getAppearance().setIpHighlighting(on);
            }
            // As the settings dialog does: columns and colours made afresh.
            view->UpdateViewSettings(4);
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::Hex:
            view->SetHexMode(step.numbers[0] != 0);
            plat::UpdateWindow(hwnd);
            return true;
        case ScriptOp::LockSync: {
            CIRecentFileSetting entry = view->GetRecentFile();
            if (!entry.get()) {
                return Fail(step, "the view has no recent-file entry");
            }
            entry.setLockSync(step.numbers[0] != 0);
            return true;
        }
        case ScriptOp::GotoTime: {
            std::string text;
            // Begins at the second word because the first is the number, passed separately. The
            // words 3, 12:00 and PM give the time text "12:00 PM".
            for (size_t i = 1; i < step.words.size(); ++i) text += (text.empty() ? "" : " ") + step.words[i];
            const bool found = view->GoToTime(step.numbers[0], Orvik::fromUtf8(text), -1);
            std::printf("goto-time %s\n", found ? "true" : "false");
            std::fflush(stdout);
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::Sync:
            view->SendPositionSync();
            plat::UpdateWindow(m_frame.GetHwnd());
            return true;
        case ScriptOp::TimePattern: {
            std::string text;
            for (const std::string& word : step.words) text += (text.empty() ? "" : " ") + word;
            // The message carries a bare pointer to this string. That works because SendMessage
            // returns only after the message was handled, while the string still exists; a posted
            // message would arrive after its end. The word "off" sends 0 instead of a pointer.
            const std::u16string pattern = Orvik::fromUtf8(text);
            plat::SendMessage(hwnd, TimePatternTestMessageId(), 0,
                              text == "off" ? 0 : plat::PackPointer<plat::LParam>(pattern.c_str()));
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::TimeOffset:
            std::printf("time-offset %s\n", Orvik::toUtf8(view->GetTimeOffsetText()).c_str());
            std::fflush(stdout);
            return true;
        case ScriptOp::DeltaTime: {
            const int64_t line = step.numbers[0] - 1;
            std::printf("delta-time %lld %lld\n", (long long)step.numbers[0],
                        (long long)view->GetDeltaTime(line));
            std::fflush(stdout);
            return true;
        }
        // TZ applies to the whole process, and tzset makes the C library read it again. After that
        // all views of the frame have to apply their time settings anew, not just the active one.
        case ScriptOp::TimeZone:
            ::setenv("TZ", step.words[0].c_str(), 1);
            ::tzset();
            for (CLargeFileView* v : m_frame.Views()) v->ApplyTimeSettings();
            plat::UpdateWindow(m_frame.GetHwnd());
            return true;
        case ScriptOp::Command:
            if (!RunViewCommand(*view, int32_t(step.numbers[0]))) {
                return Fail(step, "the view has no command " + std::to_string(step.numbers[0]));
            }
            plat::UpdateWindow(hwnd);
            return true;
        case ScriptOp::Follow:
            view->FollowTail();
            plat::UpdateWindow(hwnd);
            return true;
        case ScriptOp::StopFollow:
            view->StopFollowTail();
            return true;
        case ScriptOp::SelectLine:
            // The line, counted from 0, travels in lParam and the step's second number in wParam,
            // the reverse of their order in the script.
            plat::SendMessage(hwnd, SelectLineMessageId(), plat::WParam(step.numbers[1]),
                              plat::LParam(step.numbers[0] - 1));
            plat::UpdateWindow(hwnd);
            return true;
        case ScriptOp::Click:
        case ScriptOp::DoubleClick:
        case ScriptOp::Press: {
            const int64_t line = step.numbers[0] - 1;
            if (line >= view->GetLineCount()) {
                return Fail(step, "line " + std::to_string(step.numbers[0]) + " is past the last line (" +
                                      std::to_string(view->GetLineCount()) + ")");
            }
            // The third word may name a key to hold. If it is absent or is not one of the three
            // names, vk stays 0 and no key is pressed.
            const std::string key = step.words.size() > 2 ? step.words[2] : "";
            const uint32_t vk = key == "shift"  ? plat::VK_SHIFT
                                : key == "ctrl" ? plat::VK_CONTROL
                                : key == "alt"  ? plat::VK_MENU
                                                : 0;
            // Has to precede CellPoint, which works out the row from the pane's top line as it is
            // after scrolling.
            view->ShowLineInPane(line, -1, false);
            // The point stays in m_pointer, and later move, wheel and release steps go on from
            // there.
            m_pointer = CellPoint(*view, line, int32_t(step.numbers[1]));
            if (vk) plat::SetKeyDown(vk, true);
            Mouse(hwnd, step.op == ScriptOp::DoubleClick ? plat::WM_LBUTTONDBLCLK : plat::WM_LBUTTONDOWN);
            // A press leaves the button held until a release step. A double click sends the
            // double-click message and a release, without a first single click before it. The
            // modifier key comes up in each case, so the moves after a press are made without it.
            if (step.op != ScriptOp::Press) Mouse(hwnd, plat::WM_LBUTTONUP);
            if (vk) plat::SetKeyDown(vk, false);
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::Move:
            // The numbers are distances from the last position and add up over several moves;
            // after a press each move continues the drag.
            m_pointer.x += int32_t(step.numbers[0]);
            m_pointer.y += int32_t(step.numbers[1]);
            Mouse(hwnd, plat::WM_MOUSEMOVE);
            plat::UpdateWindow(hwnd);
            return true;
        case ScriptOp::Hold:
            // The same wait as WaitMs. It does not touch the button state, so a button pressed
            // before remains held meanwhile.
            m_waitUntil = NowMs() + uint64_t(step.numbers[0]);
            return true;
        case ScriptOp::Release:
            Mouse(hwnd, plat::WM_LBUTTONUP);
            plat::UpdateWindow(hwnd);
            return true;
        case ScriptOp::Wheel: {
            const bool ctrl = step.words.size() > 1;
            if (ctrl) plat::SetKeyDown(plat::VK_CONTROL, true);
            // 120 is one notch of the wheel. The product goes into the signed 16-bit upper half of
            // wParam: -1 gives -120, or 0xFF88 there. Up to 273 notches fit (32760).
            const int32_t delta = int32_t(step.numbers[0]) * 120;
            // Wheel messages carry screen coordinates, unlike the button and move messages, so the
            // point is converted here.
            plat::SendMessage(
                hwnd, plat::WM_MOUSEWHEEL,
                plat::WParam((uint32_t(uint16_t(int16_t(delta))) << 16) | (ctrl ? plat::MK_CONTROL : 0)),
                plat::PackPoint(plat::ClientToScreen(hwnd, m_pointer)));
            if (ctrl) plat::SetKeyDown(plat::VK_CONTROL, false);
            plat::UpdateWindow(hwnd);
            return true;
        }
        case ScriptOp::RightClick: {
            const int64_t line = step.numbers[0] - 1;
            view->ShowLineInPane(line, -1, false);
            m_pointer = CellPoint(*view, line, 0);
            Mouse(hwnd, plat::WM_RBUTTONDOWN);
            Mouse(hwnd, plat::WM_RBUTTONUP);
            return true;
        }
        case ScriptOp::Clipboard:
            std::printf(
                "clipboard %s\n",
                Orvik::toUtf8(Orvik::ClipboardHelper::getClipboardData(uint64_t(hwnd.ToLParam()))).c_str());
            std::fflush(stdout);
            return true;
        case ScriptOp::Minimize:
        case ScriptOp::Restore:
            m_frame.SetMinimized(step.op == ScriptOp::Minimize);
            return true;
        case ScriptOp::ReportLag:
            // Starting from a fresh Lag drops the samples and times of an earlier measurement.
            m_lag = Lag();
            m_lag.active = true;
            m_lag.startMs = NowMs();
            m_lag.until = m_lag.startMs + uint64_t(step.numbers[0]) * 1000;
            // This clock counts the calling thread alone, so the figure is right only if LagTick
            // reads it on the same thread.
            m_lag.cpuStartNs = ClockNs(CLOCK_THREAD_CPUTIME_ID);
            // Lines present at the start are not measured: with 10 lines this is 9, and the first
            // line to count is the one with index 10.
            m_lag.lastLine = view->GetLineCount() - 1;
            view->SetCellLogging(true);
            return true;
        case ScriptOp::Save:
        case ScriptOp::SaveAs:
        case ScriptOp::SaveCopy:
        case ScriptOp::SaveSelection:
        case ScriptOp::KeepSelection:
        case ScriptOp::DeleteSelection:
        case ScriptOp::ReplaceNul:
        case ScriptOp::Modify:
        case ScriptOp::CloseView:
        case ScriptOp::SlowCopy:
            return RunSaveStep(step, *view);
        case ScriptOp::Toolbar:
        case ScriptOp::Choose:
        case ScriptOp::PrintToolbar:
        case ScriptOp::Append:
        case ScriptOp::NextPart:
        case ScriptOp::PrevPart:
            return RunToolbarStep(step, *view);
        case ScriptOp::Snippets:
        case ScriptOp::GlobalSnippet:
        case ScriptOp::Drag:
        case ScriptOp::DragDrop:
            return RunSnippetStep(step, *view);
        case ScriptOp::Details:
        case ScriptOp::PrintType:
        case ScriptOp::ProcessSettings:
        case ScriptOp::UpdateCounters:
            return RunSysLogStep(step, *view);
        // Tick ends the script at a quit before it gets here; the case completes the switch.
        case ScriptOp::Quit:
            return true;
    }
    return true;
}

// One look at a running measurement; false means it goes on. Until m_lag.until it gathers samples,
// then it waits for the line count to settle, and finally it prints the report and returns true.
// Rows painted while the count settles are still measured, as the loop runs on every look.
bool ScriptRunner::LagTick(CLargeFileView& view) {
    // The wall clock, because the write times in the lines count from 1970 too. It is read once,
    // so a row's lag runs up to this look, not to the moment of painting: written at 5000000 and
    // seen at 5250000 makes 0.25 s.
    const int64_t nowUs = ClockNs(CLOCK_REALTIME) / 1000;
    // Rows painted since the last look, newer than any measured: their lines' write times.
    int64_t newest = m_lag.lastLine;
    for (const auto& [line, kind] : view.CellLog()) {
        if (kind != CLargeFileView::eColumn_Content || line <= m_lag.lastLine) continue;
        const int64_t written = WriteTimeUs(view.GetLineFile()->GetLineText(line));
        // A line without a write time gives no sample, but still moves newest forward.
        if (written >= 0) m_lag.seconds.push_back(double(nowUs - written) / 1e6);
        newest = std::max(newest, line);
    }
    m_lag.lastLine = newest;
    view.SetCellLogging(true);
    const uint64_t now = NowMs();
    if (now < m_lag.until) return false;
    // Negative means "not taken yet". The processor time is read once, at the first look after the
    // end, so the work of the settling phase is not charged to it. Settling itself may last 15 s
    // at most.
    if (m_lag.cpuNs < 0) {
        m_lag.cpuNs = ClockNs(CLOCK_THREAD_CPUTIME_ID) - m_lag.cpuStartNs;
        m_lag.settleDeadline = now + 15000;
    }
    // The count is final once it stayed for a second.
    const int64_t count = view.GetLineCount();
    // A changed count starts the second anew: if the last change is seen at 61000 ms, the first
    // look from 62000 ms on ends the wait, unless the settle deadline comes first.
    if (count != m_lag.lastCount) {
        m_lag.lastCount = count;
        m_lag.countSince = now;
    }
    if (now - m_lag.countSince < 1000 && now < m_lag.settleDeadline) return false;
    view.SetCellLogging(false);
    std::vector<double> lags = m_lag.seconds;
    std::sort(lags.begin(), lags.end());
    const double largest = lags.empty() ? -1 : lags.back();
    // Takes the sorted sample at 99 % of the count: index 198 of 200, the second largest. With a
    // single sample the index is 0. Without samples both figures are -1.
    const double p99 =
        lags.empty() ? -1 : lags[std::min(lags.size() - 1, size_t(double(lags.size()) * 0.99))];
    // The length that was asked for, without the settling time. 3 s of processor time in a 60 s
    // measurement print as 5.0 %.
    const double wall = double(m_lag.until - m_lag.startMs) / 1000;
    std::printf("lag: largest %.3f s, 99th percentile %.3f s, %zu rows measured\n", largest, p99,
                lags.size());
    std::printf("ui thread cpu: %.3f s of %.1f s (%.1f%% of one core)\n", double(m_lag.cpuNs) / 1e9, wall,
                100.0 * double(m_lag.cpuNs) / 1e9 / wall);
    std::printf("lines: %lld\n", (long long)count);
    std::fflush(stdout);
    // Lets the loop in Tick go on with the next step.
    m_lag.active = false;
    return true;
}

bool ScriptRunner::Screenshot(const ScriptStep& step) {
    // Everything posted so far is handled and painted before the picture is taken.
    plat::MessageQueue::ProcessPending();
    m_frame.RefreshStatus();
    // A second round, since refreshing the status may itself have caused new messages.
    plat::MessageQueue::ProcessPending();
    // Looked up after the messages were handled, because one of them may have closed the window.
    QWidget* widget = plat::WidgetOf(m_frame.GetHwnd());
    if (!widget) {
        return Fail(step, "the window is gone");
    }
    // grab renders the widget itself, so windows lying over it do not show in the picture.
    const QImage image = widget->grab().toImage();
    const QString path = QString::fromStdString(step.words[0]);
    // The format is given explicitly, so the file is a PNG whatever its name ends in.
    if (image.isNull() || !image.save(path, "PNG")) {
        return Fail(step, "cannot write " + step.words[0]);
    }
    std::printf("screenshot %s %dx%d\n", step.words[0].c_str(), image.width(), image.height());
    std::fflush(stdout);
    return true;
}

// Polled by Tick for the action named in m_waitAction; returns true when the wait is over. failed
// is set only when the view is gone, while an action that ended with an error of its own counts as
// ended. Names not tested before the last branch are handled there as a count.
bool ScriptRunner::ActionEnded(bool& failed) {
    CLargeFileView* view = m_frame.View();
    if (!view || !view->IsWindow()) {
        failed = true;
        return true;
    }
    // Reaching the number is enough for "lines", so lines arriving in a burst do not miss it;
    // "current" needs the exact line.
    if (m_waitAction == "lines") return view->GetLineCount() >= m_waitLines;
    if (m_waitAction == "current") return view->GetFocusLine() + 1 == m_waitLines;
    if (m_waitAction == "find-dialog") return !m_findDialogPending && !m_findDialogOpen;
    if (m_waitAction == "text-drag" || m_waitAction == "drop-targets") {
        const DragTargetSelectorWnd* selector = view->GetDragTargetSelector();
        // A text drag is asked of the view itself; the drop targets count as shown once the
        // selector exists and has a window.
        return m_waitAction == "text-drag" ? view->IsTextDragActive() : selector && selector->IsWindow();
    }
    if (m_waitAction == "find") {
        // A wait of 0 only asks whether the event is set and does not block. A find that has no
        // event is checked by FindWithoutEventEnded instead.
        if (m_findDone ? !m_findDone->wait(0) : !FindWithoutEventEnded(*view)) return false;
        // Read after the check, which may have taken the find's last events.
        std::printf("find %s\n", Orvik::toUtf8(view->GetStatusText()).c_str());
        std::fflush(stdout);
        return true;
    }
    const std::u16string status = view->GetStatusText();
    if (m_waitAction == "filter") {
        // Not running is not enough, as that is also true before the filter has started; the
        // status must also name an end. An error counts as one, so the wait does not run to its
        // deadline.
        if (view->IsFilterRunning() ||
            (status.find(u":Finished") == std::u16string::npos &&
             status.find(u":Canceled") == std::u16string::npos && status.rfind(u"C:E|", 0) != 0)) {
            return false;
        }
        // The filtered file is shown once its lines are known.
        if (view->GetContentState() == CLargeFileView::kContentFiltered && !view->AreLinePositionsValid()) {
            return false;
        }
        std::printf("filter %s lines %lld\n", Orvik::toUtf8(status).c_str(), (long long)view->GetLineCount());
    } else {
        // Done once the count reports its matches at 100 % or as the final count (-1).
        const bool finished =
            status.find(u"|P:100:") != std::u16string::npos || status.find(u"|P:-1:") != std::u16string::npos;
        // The marks include their colons, so 10 % ("|P:10:") is not taken for 100 %.
        if (view->IsCountRunning() || status.find(u" matches") == std::u16string::npos || !finished) {
            return false;
        }
        std::printf("count %s\n", Orvik::toUtf8(status).c_str());
    }
    std::fflush(stdout);
    return true;
}

}  // namespace vuna::viewwindow

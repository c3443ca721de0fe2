// The script's snippet commands and drags onto other views and the drop-target selector.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ScriptRunner.h"
#include "ViewFrame.h"
#include "engine/VirtualLineFile.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Input.h"
#include "platform/windows/Window.h"
#include "views/CLargeFileView.h"
#include "views/DragTargetSelectorWnd.h"

namespace vuna::viewwindow {

namespace {

// How long the press is held before the drop: longer than the view's hold timer.
constexpr uint64_t kDragHoldMs = 450;

// Gives -1 when the file cannot be looked up, so that the output tells a missing file from an
// empty one, which gives 0.
long long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

// The size is read from the disk at the time of the call, so it shows what has been written by
// then and not what the view has loaded.
void PrintFile(const char* what, CLargeFileView* view) {
    if (!view || !view->GetLineFile()) {
        std::printf("%s none\n", what);
    } else {
        const std::string path = view->GetLineFile()->GetPath();
        std::printf("%s %s %lld\n", what, path.c_str(), FileSize(path));
    }
    std::fflush(stdout);
}

// Holds Shift for the life of a scope, so that an early return cannot leave the key down for later
// steps. With false it does not touch the key at all.
struct ShiftHeld {
    explicit ShiftHeld(bool on) : held(on) {
        if (held) plat::SetKeyDown(plat::VK_SHIFT, true);
    }
    ~ShiftHeld() {
        if (held) plat::SetKeyDown(plat::VK_SHIFT, false);
    }
    bool held;
};

// Read from the steady clock, which goes on evenly when the system time is set. The value is good
// for deadlines, not as a time of day.
uint64_t NowMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

}  // namespace

bool ScriptRunner::RunSnippetStep(const ScriptStep& step, CLargeFileView& view) {
    switch (step.op) {
        case ScriptOp::Snippets: {
            const std::string& what = step.words[0];
            if (what == "add") {
                // As the menu commands run: the snippet view opened when missing, Shift read now.
                const ShiftHeld shift(step.words.size() > 2);
                // A third word of any kind holds Shift for the command. "selection" and "matches"
                // are compared; another word here means the bookmarks.
                if (step.words[1] == "selection") {
                    view.AddSelectionToSnippetsCommand();
                } else if (step.words[1] == "matches") {
                    if (view.GetLineFile()) view.GetLineFile()->CommitFindResults();
                    view.AddFindMatchesToSnippetsCommand();
                } else {
                    view.AddBookmarksToSnippetsCommand();
                }
            } else if (what == "line") {
                // The script counts lines from 1, the view from 0: with 10 lines, number 10 gives
                // 9 and passes, 11 gives 10 and fails.
                const int64_t line = step.numbers[0] - 1;
                if (line >= view.GetLineCount()) {
                    return Fail(step, "line " + std::to_string(step.numbers[0]) + " is past the last line (" +
                                          std::to_string(view.GetLineCount()) + ")");
                }
                view.AddLineToSnippets(m_frame.SnippetViewOf(&view, true), line);
            } else if (what == "copy" || what == "copy-global") {
                // Needs a snippet view with a line file behind it. The copy replaces an existing
                // file, and the error code keeps a failed copy from throwing, so that it ends as a
                // failed step with the system's message.
                CLargeFileView* from = what == "copy" ? view.GetSnippetView() : m_frame.GlobalSnippetTarget();
                std::error_code error;
                if (!from || !from->GetLineFile() ||
                    !std::filesystem::copy_file(from->GetLineFile()->GetPath(), step.words[1],
                                                std::filesystem::copy_options::overwrite_existing, error)) {
                    return Fail(step, from ? "cannot copy to " + step.words[1] + ": " + error.message()
                                           : "there is no such snippet view");
                }
                return true;
            } else {
                // Any other word clears. It returns before the check below, so having no snippet
                // view afterwards prints "none" and is no failure.
                view.ClearSnippetsCommand();
                PrintFile("snippets", view.GetSnippetView());
                return true;
            }
            // The add commands return nothing to test, so a snippet view still missing after them
            // is what fails the step.
            if (!view.GetSnippetView()) {
                return Fail(step, "the view has no snippet view (only views of files and URLs have one)");
            }
            PrintFile("snippets", view.GetSnippetView());
            plat::UpdateWindow(m_frame.GetHwnd());
            return true;
        }
        case ScriptOp::GlobalSnippet: {
            CLargeFileView* global = m_frame.GlobalSnippetTarget();
            if (!global) {
                return Fail(step, "the global snippet view could not be opened");
            }
            // The file is printed on failure too, so that the output shows its size after the
            // attempt.
            if (!view.AddToGlobalSnippets(global)) {
                PrintFile("global-snippet", global);
                return Fail(step, "the global snippet could not be appended");
            }
            PrintFile("global-snippet", global);
            plat::UpdateWindow(m_frame.GetHwnd());
            return true;
        }
        case ScriptOp::Drag:
            return StartDrag(step, view);
        case ScriptOp::DragDrop:
            return FinishDrag(step);
        default:
            return true;
    }
}

// First half of a drag: presses the button and queues the drop. Numbers 0 and 1 go to the press,
// number 2 is a tab from 1 or a target id, number 3 tells which of the two it is, and number 4
// asks for Shift at the drop.
bool ScriptRunner::StartDrag(const ScriptStep& step, CLargeFileView& view) {
    const bool toTarget = step.numbers[3] != 0;
    if (!toTarget) {
        // Tab 2 is index 1. A 0 wraps round to a huge index, so the size check refuses it as well.
        const size_t tab = size_t(step.numbers[2] - 1);
        const int64_t source = m_frame.TabOfView(&view);
        if (tab >= m_frame.Tabs().Tabs().size() || int64_t(tab) == source) {
            return Fail(step, "tab " + std::to_string(step.numbers[2]) + " is no other tab");
        }
        // The view dropped on must be on the screen beside the dragging one.
        if (!plat::IsWindowVisible(m_frame.Tabs().Tabs()[tab].window)) {
            m_frame.Tabs().ShowPair(size_t(source), tab);
            plat::UpdateWindow(m_frame.GetHwnd());
        }
    }
    ScriptStep press;
    press.op = ScriptOp::Press;
    press.text = step.text;
    press.words = {step.words[0], step.words[1]};
    press.numbers = {step.numbers[0], step.numbers[1]};
    // The window is kept and not the view, because messages run before the drop and the view may
    // be gone by then; FinishDrag looks it up again.
    m_dragWindow = view.GetHwnd();
    if (!Run(press)) {
        return false;
    }
    // A copy of the drag with only the operation changed, so the drop finds the same numbers. It
    // is put in at m_next, ahead of the steps still to come, and the wait set here gives the
    // view's hold timer time to fire between press and drop.
    ScriptStep drop = step;
    drop.op = ScriptOp::DragDrop;
    m_waitUntil = NowMs() + kDragHoldMs;
    // Last: the step given may live in the list.
    m_steps.insert(m_steps.begin() + std::ptrdiff_t(m_next), std::move(drop));
    return true;
}

bool ScriptRunner::FinishDrag(const ScriptStep& step) {
    CLargeFileView* view = CLargeFileView::ViewFromWindow(m_dragWindow);
    if (!view || !plat::IsWindow(m_dragWindow)) {
        return Fail(step, "the dragging view is gone");
    }
    const DragTargetSelectorWnd* selector = view->GetDragTargetSelector();
    if (!selector) {
        // The button is still down from the press, so it is released before failing.
        Mouse(m_dragWindow, plat::WM_LBUTTONUP);
        return Fail(step,
                    "no drag started there (the line is not selected, bookmarked or a find match, or the "
                    "character is not in the quick-highlight text)");
    }
    // Collected before the drop, because the drop may take the selector away and both the failure
    // text and the result line need the ids.
    std::string ids;
    for (const DropTargetEntry& target : selector->Targets()) {
        if (!ids.empty()) ids += ',';
        ids += std::to_string(target.targetId);
    }
    plat::Point screen{};
    if (step.numbers[3] != 0) {
        // The script names a target by its id, but the selector gives rectangles by position, so
        // the id is looked up first; -1 means that it is not offered.
        int32_t index = -1;
        for (size_t i = 0; i < selector->Targets().size(); ++i) {
            if (selector->Targets()[i].targetId == step.numbers[2]) index = int32_t(i);
        }
        if (index < 0 || !selector->IsWindow()) {
            Mouse(m_dragWindow, plat::WM_LBUTTONUP);
            return Fail(step, "the selector offers no target " + std::to_string(step.numbers[2]) +
                                  " (it offers " + (ids.empty() ? "none" : ids) + ")");
        }
        const plat::Rect r = selector->TargetRect(index);
        screen = plat::ClientToScreen(selector->GetHwnd(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    } else {
        const plat::Hwnd tab = m_frame.Tabs().Tabs()[size_t(step.numbers[2] - 1)].window;
        const plat::Rect r = plat::GetClientRect(tab);
        // A client rectangle starts at 0,0, so half of right and bottom is its middle.
        screen = plat::ClientToScreen(tab, {r.right / 2, r.bottom / 2});
    }
    // Mouse sends to the dragging window, so the point is turned into that window's coordinates,
    // even where it lies outside it and may be negative.
    m_pointer = plat::ScreenToClient(m_dragWindow, screen);
    Mouse(m_dragWindow, plat::WM_MOUSEMOVE);
    // Read between the move and the release: the move sets what is hovered, and after the release
    // the selector may no longer exist.
    const int32_t hovered = selector->Hovered();
    {
        const ShiftHeld shift(step.numbers[4] != 0);
        Mouse(m_dragWindow, plat::WM_LBUTTONUP);
    }
    std::printf("drag targets %s hovered %d dropped\n", ids.empty() ? "none" : ids.c_str(), int(hovered));
    std::fflush(stdout);
    // Looked up anew, since the drop can have closed the dragging view; then no snippet line is
    // printed.
    if (CLargeFileView* still = CLargeFileView::ViewFromWindow(m_dragWindow);
        still && still->GetSnippetView()) {
        PrintFile("snippets", still->GetSnippetView());
    }
    plat::UpdateWindow(m_frame.GetHwnd());
    return true;
}

}  // namespace vuna::viewwindow

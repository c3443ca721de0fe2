#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GapProbe.h"
#include "ScriptCommand.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Rect.h"
#include "orvik/EventEx.h"

namespace vuna::viewwindow {

class ViewFrame;
}  // namespace vuna::viewwindow

namespace vuna {
class CLargeFileView;
}

namespace vuna::viewwindow {

// Runs the script's commands one after the other from a timer of the frame, so that the window
// keeps running its messages, painting and the line engine's notifications in between; a wait
// only tells the next ticks to look again.
class ScriptRunner {
public:
    static constexpr uintptr_t kTimerId = 0x5C21;
    static constexpr uint32_t kTickMs = 10;
    // What "wait indexed" waits at most before it fails.
    static constexpr uint64_t kIndexLimitMs = 30 * 60 * 1000;
    // What "wait lines|text-drag|drop-targets" waits at most.
    static constexpr uint64_t kGestureLimitMs = 60 * 1000;

    ScriptRunner(ViewFrame& frame, std::vector<ScriptStep> steps);

    // The answers at the start of the script are given before the file opens, so that the
    // message boxes of the opening get them.
    void RunLeadingAnswers();
    // Runs what can run now; true when the script has ended (its last command, quit or a failed
    // command), with the exit code given to the frame.
    bool Tick();
    // ---- saving from the view (ScriptRunnerSave.cpp) ----
    static constexpr uintptr_t kShotTimerId = 0x5C22;
    // The screen picture that slow-copy asked for, taken while a copy runs.
    void TakePendingShot();
    // ---- the program's find dialog (ScriptRunnerFindDialog.cpp) ----
    // Opens the dialog that find-dialog asked for; called by the frame after a tick, outside it,
    // so that the ticks go on inside the dialog's own message loop.
    void RunPendingFindDialog();

private:
    // False when the command failed (the message is written); waiting sets m_waitUntil or
    // m_waitIndexed.
    bool Run(const ScriptStep& step);
    bool Fail(const ScriptStep& step, const std::string& message);
    bool Screenshot(const ScriptStep& step);
    // The drop-target selector and the screen picture (ScriptRunnerDrop.cpp).
    bool PrintDropTargets();
    bool ScreenShot(const ScriptStep& step);
    bool RunSaveStep(const ScriptStep& step, CLargeFileView& view);
    // The system-log and performance-log views (ScriptRunnerSysLog.cpp).
    bool RunSysLogStep(const ScriptStep& step, CLargeFileView& view);
    std::string m_pendingShot;
    // One look of report-lag at the rows painted since the last; true once the report is printed.
    bool LagTick(CLargeFileView& view);
    // The mouse message at m_pointer, with the left button state it leaves.
    void Mouse(plat::Hwnd hwnd, plat::MsgId msg);

    ViewFrame& m_frame;
    std::vector<ScriptStep> m_steps;
    size_t m_next = 0;
    bool m_busy = false;
    bool m_waitIndexed = false;
    uint64_t m_waitUntil = 0;
    uint64_t m_indexDeadline = 0;
    plat::Point m_pointer;
    // "wait find|filter|count": what is waited for, until when; the find's event.
    std::string m_waitAction;
    uint64_t m_actionDeadline = 0;
    uint64_t m_actionLimitMs = kIndexLimitMs;
    int64_t m_waitLines = 0;
    std::unique_ptr<::EventEx> m_findDone;
    // Whether the action waited for has ended; a failure is written.
    bool ActionEnded(bool& failed);

    // report-lag: rows are measured until m_lagUntil, then the count must stay for a second.
    struct Lag {
        bool active = false;
        uint64_t startMs = 0;
        uint64_t until = 0;
        uint64_t settleDeadline = 0;
        int64_t cpuStartNs = 0;
        int64_t cpuNs = -1;
        int64_t lastLine = -1;
        int64_t lastCount = -1;
        uint64_t countSince = 0;
        std::vector<double> seconds;
    };
    Lag m_lag;

    // ---- dialog answers, queries, thread splits, delta times (ScriptQueries.cpp) ----
    // "answer DIALOG=VALUE": a message box's answer to the frame, the others to its dialogs.
    void QueueAnswer(const std::string& word);
    bool RunQuery(const ScriptStep& step, CLargeFileView& view);
    // "graph [FILE.cfg] NAME" (ScriptGraphs.cpp).
    bool RunGraph(const ScriptStep& step, CLargeFileView& view);
    bool RunSplitThreads(const ScriptStep& step, CLargeFileView& view);
    bool RunFindDeltas(const ScriptStep& step, CLargeFileView& view);
    // A find started without an event (a query, the delta times): "wait find" waits until the
    // line file's find has ended.
    bool FindWithoutEventEnded(CLargeFileView& view);
    bool m_findWithoutEvent = false;
    // "find-dialog": asked for, shown.
    bool m_findDialogPending = false;
    bool m_findDialogOpen = false;
    // "gaps start|report".
    std::unique_ptr<GapProbe> m_gaps;
    // ---- the view's tool bar, appended files and split parts (ScriptRunnerToolbar.cpp) ----
    bool RunToolbarStep(const ScriptStep& step, CLargeFileView& view);

    // ---- snippets and drops (ScriptRunnerSnippets.cpp) ----
    bool RunSnippetStep(const ScriptStep& step, CLargeFileView& view);
    // "drag": the press now; the drop is a step of its own, run once the hold has started the drag.
    bool StartDrag(const ScriptStep& step, CLargeFileView& view);
    bool FinishDrag(const ScriptStep& step);
    plat::Hwnd m_dragWindow;
};

}  // namespace vuna::viewwindow

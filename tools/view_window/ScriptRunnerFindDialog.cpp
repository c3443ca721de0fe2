// The program's find dialog over the test window: opened by find-dialog, closed by keys typed from
// outside (xdotool on a virtual display) or by clicks; OK and "Count matches" start the find or
// the count of the file shown as the program's frame starts them for the current file.
#include <cstdio>
#include <ctime>
#include <memory>

#include "ScriptRunner.h"
#include "ViewFrame.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "engine/FindParameters.h"
#include "find/CFindDialog.h"
#include "find/CompileMultiFind.h"
#include "orvik/EventEx.h"
#include "orvik/TextConvert.h"
#include "views/CLargeFileView.h"

namespace vuna::viewwindow {

namespace {

double WallClockSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace

void ScriptRunner::RunPendingFindDialog() {
    if (!m_findDialogPending || m_findDialogOpen) return;
    m_findDialogPending = false;
    CLargeFileView* view = m_frame.View();
    if (!view) return;
    m_findDialogOpen = true;
    struct Closed {
        bool& open;
        ~Closed() { open = false; }
    } closed{m_findDialogOpen};

    CFindDialog dialog(view->GetQuickHighlightString(), eFindScope_CurrentFile, eFindScope_CurrentFile);
    const intptr_t result = dialog.DoModal(m_frame.GetHwnd());
    // The moment the closing key was handled: the start of the find or count.
    const double closedAt = WallClockSeconds();
    const char* how = result == CFindDialog::kOk ? "ok" : result == CFindDialog::kCount ? "count" : "cancel";
    std::printf("find-dialog %s at %.6f\n", how, closedAt);
    std::fflush(stdout);
    if (result != CFindDialog::kOk && result != CFindDialog::kCount) return;

    FindParameters parameters = CompileMultiFind(dialog.GetMultiFindSetting());
    for (const FindExpression& e : parameters.expressions) {
        std::printf("find-dialog expression \"%s\" type %d%s%s\n", Orvik::toUtf8(e.text).c_str(), int(e.type),
                    e.matchCase ? " case" : "", e.wholeWords ? " words" : "");
    }
    std::fflush(stdout);
    if (!HasExpressionText(parameters)) return;
    parameters.countOnly = result == CFindDialog::kCount;
    // The limits of the configuration, as for every find of the view.
    const CIAppConfig cfg = config::GetAppConfigRoot();
    parameters.maxMatches = cfg.get() ? cfg.getMaxFindmarks() : 1000000;
    parameters.secondLimit = cfg.get() ? cfg.getMaxMarkups() : 1000000;
    m_findDone = std::make_unique<::EventEx>(true, false);
    m_findWithoutEvent = false;
    view->StartFind(parameters, m_findDone.get(), false);
}

}  // namespace vuna::viewwindow

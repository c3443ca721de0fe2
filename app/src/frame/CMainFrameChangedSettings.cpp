// Changed settings brought to the frame, its panes and every view.

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "app/frame/CMainFrame.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

constexpr uint32_t kTimerSharedConfig = 8;
constexpr int64_t kMillisecondsPerMinute = 60000;

plat::MsgId UpdateLineDetailsMessage() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CMainFrame::UpdateLineDetails");
    return id;
}

// The wait cursor for a scope; the previous one comes back.
struct WaitCursor {
    plat::HCursor previous = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
    ~WaitCursor() { plat::SetCursor(previous); }
};

}  // namespace

void CMainFrame::MarkChangedSettings(uint32_t bits) { m_changedSettings |= bits; }

int32_t CMainFrame::ReloadTimerPeriod(int64_t minutes) {
    if (minutes <= 0) return -1;
    if (minutes > INT32_MAX / kMillisecondsPerMinute) return INT32_MAX;
    return int32_t(minutes * kMillisecondsPerMinute);
}

void CMainFrame::ApplyChangedSettings() {
    // Taken before anything is applied: a change marked meanwhile waits for the next apply.
    const uint32_t changed = std::exchange(m_changedSettings, 0);

    if (changed & kChangedSharedMenu) {
        const WaitCursor wait;
        BuildSharedMenu();
    }
    if (changed & kChangedReloadTimeout) {
        const CISharedConfig shared(m_config.get() ? m_config.get()->GetSharedConfig() : nullptr, false);
        if (shared.get()) {
            // The running timer keeps its phase unless the period changed; no timeout, no reload.
            SetFrameTimer(kTimerSharedConfig, ReloadTimerPeriod(shared.getReloadTimeout()));
        }
    }

    if (m_config.get()) {
        const CIAppearance appearance = m_config.getAppearance();
        const CIVunaColoring coloring = appearance.get() ? appearance.getColoring() : CIVunaColoring();
        if (coloring.get()) m_viewBackground = plat::ColorRef(coloring.getStandardBg());
    }
    if (IsWindow()) plat::InvalidateRect(GetHwnd(), nullptr, true);

    // All bits set travel as -1, which the views take for "everything".
    const plat::WParam word = plat::WParam(intptr_t(int32_t(changed)));
    // By window: a view may close while another renews itself.
    std::vector<plat::Hwnd> views;
    for (const CFileView* view : m_views)
        if (view) views.push_back(view->GetHwnd());
    for (const plat::Hwnd view : views)
        if (plat::IsWindow(view)) plat::SendMessage(view, UpdateViewSettingsMessageId(), word, 0);
    std::set<uint64_t> told;
    for (const plat::Hwnd pane : m_paneWindows)
        if (plat::IsWindow(pane) && told.insert(pane.Value()).second)
            plat::SendMessage(pane, UpdateViewSettingsMessageId(), word, 0);
    for (DockFrame* frame : {&m_mainDockFrame, &m_outputDockFrame})
        if (frame->IsWindow()) frame->UpdateLayout(true);

    if (!IsWindow()) return;
    CFileView* active = GetActiveView(true);
    plat::SendMessage(GetHwnd(), UpdateLineDetailsMessage(), word, active ? active->GetHwnd().ToLParam() : 0);
}

}  // namespace vuna

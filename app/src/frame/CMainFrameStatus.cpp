// The frame's side of the status bar: what the panes show for the active view, the bar's
// notifications, the find-in-files progress and a change of the screen DPI.

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/frame/CCustomControlBar.h"
#include "app/frame/CMainFrame.h"
#include "engine/CodePages.h"
#include "engine/VirtualLineFile.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MessageParams.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Notifications.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/RedrawLock.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {

namespace {

constexpr int32_t kOutputNoticePane = 4;
constexpr int32_t kQuietUpdatesBeforeClear = 100;
constexpr uint32_t kIconMonotoneTime = 10295;
constexpr uint32_t kIconTimeOffset = 10328;
constexpr uint32_t kIconRemoteError = 10256;
constexpr uint32_t kIconMacroBusy = 10185;
constexpr uint32_t kIconFindInFiles = 10333;

std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text; ++text) out.push_back(char16_t(uint8_t(*text)));
    return out;
}

std::u16string ImageText(uint32_t icon) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "I:%d", AppearanceManager::GetInstance().GetImageIndex(icon));
    return Ascii(buffer);
}

std::u16string EncodingName(const VirtualLineFile& file) {
    const int32_t encoding = file.GetEncoding();
    if (encoding == -2) return u"UTF8";
    if (encoding < 0) return u"Unicode";
    const std::vector<std::u16string> names = GetCodePageNames();
    return size_t(encoding) < names.size() ? names[size_t(encoding)] : u"Unicode";
}

// Commands whose prompt is not their menu caption: help text, then after "\n" the tip.
struct CommandPrompt {
    uint32_t id;
    const char16_t* prompt;
};
constexpr CommandPrompt kCommandPrompts[] = {
    {103, u"Toggle favorite state (add/remove to favorites)"},
    {57600, u"Create a new document"},
    {57607, u"Print the active document"},
    {32974, u"Doanload and install the latest version."},
    {32891, u"Open the windows dialog (for multiple closes)\nOpen windows dialog"},
};

}  // namespace

std::u16string CMainFrame::GetCommandPrompt(uint32_t id) const {
    for (const CommandPrompt& entry : kCommandPrompts)
        if (entry.id == id) return entry.prompt;
    if (!m_menu || id == 0) return {};
    // The caption without its key text and without the "&" marks ("&&" stays one "&").
    const std::u16string caption = plat::GetMenuString(m_menu, id, plat::MF_BYCOMMAND);
    std::u16string text;
    for (size_t i = 0; i < caption.size() && caption[i] != u'\t'; ++i) {
        if (caption[i] == u'&' && ++i >= caption.size()) break;
        text.push_back(caption[i]);
    }
    return text;
}

std::u16string CMainFrame::GetMenuHelpText(uint32_t id) const {
    const std::u16string prompt = GetCommandPrompt(id);
    return prompt.substr(0, prompt.find(u'\n'));
}

std::u16string CMainFrame::GetToolTipText(uint32_t id) const {
    const std::u16string prompt = GetCommandPrompt(id);
    const size_t newline = prompt.find(u'\n');
    return newline == std::u16string::npos ? prompt : prompt.substr(newline + 1);
}

void CMainFrame::OnMenuSelectHelp(plat::WParam wParam, plat::LParam lParam) {
    const uint32_t flags = plat::HiWord(uintptr_t(wParam));
    if (flags == 0xFFFF && lParam == 0) {
        SetStatusPaneText(0, u"Ready");
        return;
    }
    if (flags & (plat::MF_POPUP | plat::MF_SEPARATOR)) {
        SetStatusPaneText(0, u"");
        return;
    }
    SetStatusPaneText(0, GetMenuHelpText(plat::LoWord(uintptr_t(wParam))));
}

void CMainFrame::ApplyUiFonts(bool notify) {
    const CIAppearance look = m_config.get() ? m_config.getAppearance() : CIAppearance();
    if (look.get()) {
        CIFontConfig logFont = look.getLogWindowFont();
        if (logFont.get() && std::u16string(logFont.getFaceName()).empty()) logFont.setFaceName(u"Consolas");
        CIFontConfig viewFont = look.getViewFont();
        if (viewFont.get()) {
            if (std::u16string(viewFont.getFaceName()).empty()) viewFont.setFaceName(u"Segoe UI");
            plat::DeviceContext* dc = plat::GetDC(plat::Hwnd());
            AppearanceManager::GetInstance().SetFont(
                std::u16string(viewFont.getFaceName()), viewFont.getWeight(),
                uint32_t(std::max(viewFont.getSize(), 1)), viewFont.getItalic(), dc);
            if (dc) plat::ReleaseDC(plat::Hwnd(), dc);
        }
    }
    // Bars and panes read their fonts again.
    if (notify) plat::SendMessage(GetHwnd(), plat::WM_SETTINGCHANGE, 0, 0);
}

void CMainFrame::ConfigureControlBar() {
    if (!m_statusBar) return;
    std::vector<int32_t> ids, widths;
    for (int32_t id = 0; id < kPaneCount; ++id) {
        ids.push_back(id);
        widths.push_back(m_paneWidths[size_t(id)]);
    }
    m_statusBar->SetPanes(std::move(ids), std::move(widths));
    for (int32_t pane : {1, 2, 3, 4, 6, 8, 9, 10})
        m_statusBar->SetPaneDisplayMode(pane, CCustomControlBar::kModeItems);
    m_statusBar->SetPaneDisplayMode(7, CCustomControlBar::kModeText);
    if (plat::HImageList* list = AppearanceManager::GetInstance().GetImageList())
        m_statusBar->SetImageList(*list);
}

void CMainFrame::UpdateStatusPanes() {
    CFileView* active = GetActiveView(false);
    CLargeFileView* view = active ? active->GetLogView() : nullptr;
    if (!view) {
        for (int32_t pane : {3, 7, 2, 5, 6, 8, 9}) SetStatusPaneText(pane, u"");
    } else {
        VirtualLineFile* file = view->GetLineFile();
        SetStatusPaneText(3, view->GetTemporaryStatusText());
        SetStatusPaneText(7, file ? EncodingName(*file) : std::u16string());
        SetStatusPaneText(2, view->GetStatusText());
        SetStatusPaneText(5, file ? view->GetPositionText() : std::u16string());
        SetStatusPaneText(6, view->GetSizeText());
        std::u16string timeState;
        if (view->HasTimestampFormat()) {
            const bool monotone = view->HasMonotoneTimestamps();
            timeState =
                ImageText(monotone ? kIconMonotoneTime : kIconTimeOffset) + u"|" + view->GetTimeOffsetText();
        }
        SetStatusPaneText(8, timeState);
        SetStatusPaneText(9, u"");
    }
    if (m_outputNotice) {
        m_quietUpdates = 0;
    } else if (m_quietUpdates < kQuietUpdatesBeforeClear && ++m_quietUpdates == kQuietUpdatesBeforeClear) {
        SetStatusPaneText(kOutputNoticePane, u"");
    }
    if (m_macroBusyText.empty()) m_macroBusyText = ImageText(kIconMacroBusy);
    SetStatusPaneText(10, MacroBusy() ? m_macroBusyText : std::u16string());
}

void CMainFrame::OnFindInFilesProgress() {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "I:%d|P:%d: %d%% ",
                  AppearanceManager::GetInstance().GetImageIndex(kIconFindInFiles), m_findInFilesPercent,
                  m_findInFilesPercent);
    SetStatusPaneText(kOutputNoticePane, Ascii(buffer));
    if (m_statusBar) plat::InvalidateRect(m_statusBar->GetHwnd(), nullptr, false);
}

bool CMainFrame::OnStatusBarNotify(plat::WParam paneId, const plat::NotifyHeader& header) {
    if (!m_statusBar || header.hwndFrom != m_statusBar->GetHwnd() || header.code != plat::NM_DBLCLK)
        return false;
    // A double click on the macro pane asks a running macro to stop.
    if (paneId == 10) MacroRuntime::StopRequested().store(true);
    return true;
}

void CMainFrame::OnDpiChanged(int32_t dpi, const plat::Rect* suggested) {
    // The bars show once, as they are built again; the locks end in reverse order.
    RedrawLock toolLock, commandLock, rebarLock;
    BeginRedrawLock(toolLock, m_toolBar.GetHwnd(), true, true, true);
    BeginRedrawLock(commandLock, m_commandBar.GetHwnd(), true, true, true);
    BeginRedrawLock(rebarLock, m_rebar.GetHwnd(), true, true, true);
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::DeviceContext* dc = plat::GetDC(GetHwnd());
    appearance.ReinitializeForDpi(dc, dpi);
    ++m_dpiChanges;
    ApplyUiFonts(false);
    // Sent, not posted: the views take the new metrics before the bars and panes are laid out.
    static const plat::MsgId updateAllViews = plat::RegisterWindowMessage(u"UpdateAllViews");
    plat::SendMessage(GetHwnd(), updateAllViews, 1, 1);
    if (m_splitter.IsWindow()) m_splitter.GetSystemSettings(true);
    if (m_mainDockFrame.IsWindow()) m_mainDockFrame.UpdateLayout(true);
    if (m_outputDockFrame.IsWindow()) m_outputDockFrame.UpdateLayout(true);
    SetupStatusBarPanes();
    RecreateBars();
    {
        // The frame's own state for the active view, without renewing the views a second time.
        const bool previous = std::exchange(m_suppressUpdates, true);
        UpdateStatusPanes();
        UpdateCommandStates(true);
        m_suppressUpdates = previous;
    }
    // The window takes the place the system proposes for the new DPI.
    if (suggested)
        plat::MoveWindow(GetHwnd(), suggested->left, suggested->top, suggested->Width(), suggested->Height(),
                         true);
    Layout();
    plat::InvalidateRect(GetHwnd(), nullptr, true);
    if (dc) plat::ReleaseDC(GetHwnd(), dc);
}

}  // namespace vuna

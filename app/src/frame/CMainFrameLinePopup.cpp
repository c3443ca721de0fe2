// The main frame's line content pane and hover popup, the choice menu, help topics, its message
// box and the notice of a matched trigger.

#include <algorithm>
#include <sys/stat.h>

#include "app/CommandResources.h"
#include "app/InstallPaths.h"
#include "app/frame/CMainFrame.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/shell/HelpViewer.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Popup.h"
#include "platform/windows/WindowOrder.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr uint32_t kPaneStyle = 0x52000000;  // WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN
constexpr uint32_t kPopupStyle = plat::WS_POPUP | plat::WS_CLIPCHILDREN | plat::WS_BORDER;
constexpr size_t kBalloonTextUnits = 255;
constexpr size_t kBalloonTitleUnits = 63;

// At most units UTF-16 units, never half a surrogate pair.
std::u16string CutUtf16(std::u16string_view text, size_t units) {
    if (text.size() <= units) {
        return std::u16string(text);
    }
    size_t cut = units;
    if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) {
        --cut;
    }
    return std::u16string(text.substr(0, cut));
}

// A settings copy the preview may change (it turns "off" into word wrap) without touching the
// stored settings.
CILinePreview CopyOf(const CILinePreview& settings) {
    return settings.get() ? CILinePreview(settings.get()->Clone(), true) : CILinePreview();
}

bool IsFolder(const std::u16string& path) {
    struct stat info {};
    return !path.empty() && ::stat(Orvik::toUtf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

plat::Hwnd CMainFrame::CreateLineContentPane(plat::Hwnd parent) {
    if (m_lineContentPane.IsWindow()) {
        return m_lineContentPane.GetHwnd();
    }
    return m_lineContentPane.Create(parent, plat::Rect{0, 0, 100, 100}, u"Line content", kPaneStyle);
}

bool CMainFrame::CreateLinePopup() {
    if (m_linePopup.IsWindow()) {
        return true;
    }
    // Never activated: the view under the mouse keeps the focus.
    if (!m_linePopup.Create(GetHwnd(), plat::Rect{0, 0, 10, 10}, u"", kPopupStyle,
                            plat::WS_EX_NOACTIVATE | plat::WS_EX_TOOLWINDOW)) {
        return false;
    }
    m_linePopup.SetShaded(true);
    m_linePopup.SetBorderChoice(4);
    return true;
}

void CMainFrame::UpdateLineContentPane(CFileView* view) {
    LinePreviewWindow& pane = m_lineContentPane.Client();
    if (!pane.IsWindow()) {
        return;
    }
    CLargeFileView* logView = view ? view->GetLogView() : nullptr;
    if (!logView) {
        pane.Clear();
        pane.InvalidateAll();
        return;
    }
    uint32_t flags = 0;
    const std::u16string text = logView->GetCurrentLineText(&flags);
    const std::vector<FindExpression> expressions = logView->GetViewFindParameters().expressions;
    const FindExpression* find = (flags & 2) != 0 && !expressions.empty() ? &expressions.front() : nullptr;
    const CILinePreview settings = CopyOf(m_config.get() ? m_config.getLinePreview() : CILinePreview());
    const plat::Rect rect = plat::GetWindowRect(pane.GetHwnd());
    // The view's line formatter comes with the macro runtime; until then none is passed.
    pane.SetContent(nullptr, settings, text, find, rect.GetSize());
}

void CMainFrame::ShowLinePopup(const plat::Rect& rect, plat::Hwnd window, const std::u16string& text,
                               LinePreviewConnection* connection) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2) {
        log.writeMessage(u"Show popup");
    }
    const plat::Hwnd focus = plat::GetFocus();
    plat::Point topLeft{0, 0};
    plat::Point bottomRight{rect.Width(), rect.Height()};
    if (plat::IsWindow(window)) {
        topLeft = plat::ClientToScreen(window, plat::Point{rect.left, rect.top});
        bottomRight = plat::ClientToScreen(window, plat::Point{rect.right, rect.bottom});
    }
    CFileView* view = ViewFromWindow(window);
    if (!view || !CreateLinePopup()) {
        return;
    }
    CLargeFileView* logView = view->GetLogView();
    CIRecentFileSetting entry = logView ? logView->GetRecentFile() : CIRecentFileSetting();
    CILinePreview settings =
        entry.get() ? CILinePreview(entry.get()->GetLinePreview(), false) : CILinePreview();
    if (!settings.get() && m_config.get()) {
        settings = m_config.getLinePreview();
    }
    const int32_t width = std::max<int32_t>(bottomRight.x - topLeft.x, 1);
    const plat::Rect frameClient = plat::GetClientRect(GetHwnd());
    const int32_t frameBottom = plat::ClientToScreen(GetHwnd(), plat::Point{0, frameClient.bottom}).y;
    const int32_t room = std::max(frameBottom - topLeft.y, 1);
    m_linePopup.Clear();
    const int32_t needed = m_linePopup.SetContent(connection, CopyOf(settings), text, nullptr, {width, room});
    const int32_t height = std::clamp(needed + 2, 1, room);
    plat::Popup::ShowNoActivate(m_linePopup.GetHwnd(), topLeft);
    plat::SetWindowPos(m_linePopup.GetHwnd(), plat::Hwnd(), topLeft.x, topLeft.y, width, height,
                       plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    m_linePopupOwner = window;
    SetFrameTimer(kTimerLinePopup, kLinePopupPeriodMs);
    if (focus && plat::IsWindow(focus) && plat::GetFocus() != focus) {
        plat::SetFocus(focus);
    }
}

void CMainFrame::ShowHoverPopup(CLargeFileView* view, int64_t line, const std::u16string& text, int64_t) {
    if (!view || !view->IsWindow()) {
        return;
    }
    // Below the row under the mouse, as wide as the view.
    const plat::Rect row = view->GetLineRect(line, -1);
    const plat::Rect client = plat::GetClientRect(view->GetHwnd());
    ShowLinePopup(plat::Rect{client.left, row.bottom, client.right, client.bottom}, view->GetHwnd(), text,
                  nullptr);
}

void CMainFrame::HideHoverPopup() {
    if (m_linePopup.IsWindow() && plat::IsWindowVisible(m_linePopup.GetHwnd())) {
        plat::ShowWindow(m_linePopup.GetHwnd(), plat::SW_HIDE);
        m_linePopupOwner = plat::Hwnd();
        SetFrameTimer(kTimerLinePopup, -1);
    }
}

void CMainFrame::OnLinePopupTimer() {
    if (!m_linePopup.IsWindow() || !plat::IsWindowVisible(m_linePopup.GetHwnd())) {
        SetFrameTimer(kTimerLinePopup, -1);
        m_linePopupOwner = plat::Hwnd();
        return;
    }
    const plat::Point cursor = plat::GetCursorPos();
    const bool overOwner =
        plat::IsWindow(m_linePopupOwner) && plat::PtInRect(plat::GetWindowRect(m_linePopupOwner), cursor);
    const bool overPopup = plat::PtInRect(plat::GetWindowRect(m_linePopup.GetHwnd()), cursor);
    if (!overOwner && !overPopup) {
        HideHoverPopup();
    }
}

int32_t CMainFrame::ChooseFromPopupMenu(const std::vector<std::u16string>& texts,
                                        const std::vector<bool>& marks, plat::Point at, int32_t mode) {
    if (texts.empty()) {
        return -1;
    }
    const plat::HMenu menu = plat::LoadMenu(kChoiceMenuId);
    const plat::HMenu popup = menu ? plat::GetSubMenu(menu, 0) : plat::HMenu{};
    if (!popup) {
        if (menu) {
            plat::DestroyMenu(menu);
        }
        return -1;
    }
    plat::DeleteMenu(popup, 0, plat::MF_BYPOSITION);
    for (size_t i = 0; i < texts.size(); ++i) {
        const bool checked = i < marks.size() && marks[i];
        const uint32_t id = kFirstChoiceId + uint32_t(i);
        plat::InsertMenu(popup, uint32_t(i),
                         plat::MF_BYPOSITION | plat::MF_STRING | (checked ? plat::MF_CHECKED : 0), id,
                         texts[i]);
        m_choiceChecks[id] = checked;
    }
    const int32_t savedMode = m_menuMode;
    m_menuMode = mode;
    plat::SetForegroundWindow(GetHwnd());
    const uint32_t chosen = plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD, at.x, at.y, GetHwnd());
    plat::PostMessage(GetHwnd(), plat::WM_NULL, 0, 0);
    m_choiceChecks.clear();
    m_menuMode = savedMode;
    plat::DestroyMenu(menu);
    if (chosen < kFirstChoiceId || chosen - kFirstChoiceId >= texts.size()) {
        return -1;
    }
    return int32_t(chosen - kFirstChoiceId);
}

bool CMainFrame::HelpAvailable() {
    if (m_helpOff) return false;
    return IsFolder(m_helpFolder.empty() ? InstallPaths::Get().helpFolder : m_helpFolder);
}

bool CMainFrame::ShowHelpTopic(std::u16string_view topic) {
    if (m_helpOff) {
        return false;
    }
    const std::u16string& folder = m_helpFolder.empty() ? InstallPaths::Get().helpFolder : m_helpFolder;
    if (!IsFolder(folder)) {
        m_helpOff = true;
        return false;
    }
    return plat::HelpViewer::ShowTopic(folder, topic);
}

int32_t CMainFrame::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                   uint32_t flags) {
    if (!m_messageBoxSuppression.empty()) {
        return 0;
    }
    ++m_openMessageBoxes;
    const int32_t answer = plat::MessageBox(GetHwnd(), text, caption, flags);
    --m_openMessageBoxes;
    return answer;
}

void CMainFrame::NotifyTrigger(const std::u16string& text) {
    plat::FlashWInfo flash;
    flash.hwnd = GetHwnd();
    flash.dwFlags = plat::FLASHW_ALL | plat::FLASHW_TIMERNOFG;
    flash.uCount = 5;
    flash.dwTimeout = 1000;
    plat::FlashWindowEx(flash);
    if (text.empty()) {
        return;
    }
    m_trayState = 2;
    if (m_trayIcon.IsAdded()) {
        // A refused balloon changes nothing the user could act on.
        m_trayIcon.ShowBalloon(CutUtf16(u"Trigger match!", kBalloonTitleUnits),
                               CutUtf16(text, kBalloonTextUnits), 5000);
    }
}

}  // namespace vuna

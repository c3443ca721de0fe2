/*
 * Hosts one log in a splitter window: the log view on top, below it a details split for system
 * logs or else a find-match pane, and an optional tool bar row above both. The constructor builds
 * the views the source type needs, OnCreate makes their windows, and ProcessWindowMessage passes
 * on size and settings changes. The divider is kept in the recent-file entry in millionths, while
 * the splitter counts in parts of kPropMax, so it is converted on the way in and out.
 */
#include "views/CFileView.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "orvik/TextConvert.h"
#include "platform/core/MulDiv.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/CDetailsDialog.h"
#include "views/CFindMatchView.h"
#include "views/CSimpleSplitView.h"
#include "views/SysLogReader.h"
#include "views/CLargeFileView.h"
#include "views/ViewHost.h"
#include "views/SocketLogSource.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

plat::MsgId FindMatchHasContentMessage() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CFindMatchView::HasContent");
    return id;
}

// Without a host or a configuration the tool bars count as wanted.
bool ShowLocalToolbars() {
    ViewHost* host = GetViewHost();
    const CIAppConfig cfg = host ? host->AppConfig() : CIAppConfig();
    return !cfg.get() || cfg.getShowLocalToolbars();
}

}  // namespace

// Empty means the entry can be opened; a missing entry counts as a plain file. For a socket the
// address is parsed only as a check, and the parsed address and port are dropped.
std::u16string CFileView::RefusalReason(const CIRecentFileSetting& entry) {
    const int32_t type = entry.get() ? entry.getType() : kTypeFile;
    switch (type) {
        case kTypeFile:
        case kTypeUrl:
        case kTypeSnippets:
        case kTypePerflog:
        case kTypeSysLog:
            return {};
        case kTypeSocket: {
            std::string address;
            uint16_t port = 0;
            std::u16string why;
            if (!SocketLogSource::ParseAddressText(std::u16string(entry.getFilePath()), address, port,
                                                   &why)) {
                return why;
            }
            return {};
        }
        default:
            return u"The source type " + Orvik::fromUtf8(std::to_string(type)) + u" has no view";
    }
}

CFileView::CFileView(const std::u16string& path, const char16_t* /*ignored*/, CIRecentFileSetting entry,
                     bool openFlag, std::shared_ptr<RemoteFileHandler> remote) {
    // Checked before anything is acquired, so this throw leaves nothing to release.
    const std::u16string refusal = RefusalReason(entry);
    if (!refusal.empty()) {
        throw std::invalid_argument(Orvik::toUtf8(refusal));
    }
    const int32_t type = entry.get() ? entry.getType() : kTypeFile;
    // Only a plain file is opened with the opener's flag; remote copies, snippets and
    // performance logs are always opened afresh.
    const bool open = type == kTypeFile && openFlag;
    std::u16string shown = path;
    if (type == kTypeSocket) {
        m_socketSource = AcquireSocketLogSource(std::u16string(entry.getFilePath()));
        // The log view opens the capture file of the socket source in place of the given path.
        shown = m_socketSource->CaptureFileName();
    }
    // The destructor does not run when a constructor throws, so the catch block has to give the
    // socket source back itself.
    try {
        if (type == kTypeSysLog) {
            m_logReader = std::make_shared<SysLogReader>();
            m_logView = std::make_unique<CLargeFileView>(m_logReader, entry);
            m_detailsDialog = std::make_unique<CDetailsDialog>(this);
            m_detailsSplit = std::make_unique<CSimpleSplitView>();
        } else {
            m_logView = std::make_unique<CLargeFileView>(shown, entry, open ? 1 : 0);
        }
        // Built last because it takes the line file holder and the colour record from the log
        // view.
        m_findMatchView =
            std::make_unique<CFindMatchView>(m_logView->LineFileHolder(), m_logView->GetColorRecord());
    } catch (...) {
        ReleaseSocketSource();
        throw;
    }
    if (type == kTypeUrl) {
        m_logView->SetRemoteFile(std::move(remote));
    }
    m_logView->SetFileView(this);
    remote.reset();
}

CFileView::~CFileView() {
    ReleaseSocketSource();
    CloseToolbarWindow();
}

// Reached from the constructor's catch block, WM_DESTROY and the destructor. Clearing the pointer
// turns a repeated call into a no-op, so each acquire is matched by one release.
void CFileView::ReleaseSocketSource() {
    if (m_socketSource) {
        ReleaseSocketLogSource(m_socketSource);
        m_socketSource = nullptr;
    }
}

void CFileView::InitializeContent() { m_logView->InitializeContent(); }

// Three gaps plus the icon height: a gap of 4 and icons of 16 give 28. It is 0 while the bar is
// hidden, and the panes then start at the top of the client area.
int32_t CFileView::ToolbarRowHeight() const {
    if (!m_toolbarShown) {
        return 0;
    }
    const AppearanceManager& appearance = AppearanceManager::GetInstance();
    return 3 * appearance.GetGap() + appearance.GetIconSize().cy;
}

// With a kPropMax of 10000, 750000 becomes 7500 and 333333 becomes 3333. Digits finer than one
// part of kPropMax are lost, so converting back need not give the stored number.
int32_t CFileView::ProportionalFromDivider(int32_t divider) {
    return int32_t(std::lround(double(divider) / 1000000.0 * double(kPropMax)));
}

int32_t CFileView::DividerFromProportional(int32_t proportional) {
    return int32_t(std::trunc(double(proportional) / double(kPropMax) * 1000000.0));
}

plat::Rect CFileView::PaneArea() const {
    plat::Rect rect = plat::GetClientRect(GetHwnd());
    // In a window lower than the tool bar row the area shrinks to zero height instead of turning
    // inside out: a row of 28 in a client height of 20 gives a top of 20.
    rect.top = std::min(rect.top + ToolbarRowHeight(), rect.bottom);
    return rect;
}

plat::LResult CFileView::OnCreate() {
    if (ShowLocalToolbars()) {
        m_toolbarWindow = CreateToolbarWindow();
        m_toolbarShown = bool(m_toolbarWindow);
    }
    const CIRecentFileSetting& entry = m_logView->GetRecentFile();
    // Read before any layout pass, because UpdateSplitterLayout writes the splitter's current
    // position into the entry and would replace the stored one. ApplyProportional puts this value
    // back afterwards. Without an entry the log gets three quarters of the height.
    const int32_t proportional = ProportionalFromDivider(entry.get() ? entry.getDividerPosition() : 750000);
    const bool details = m_detailsSplit != nullptr;
    if (details ? !CreateDetailsPanes(proportional) : !m_findMatchView->Create(GetHwnd())) {
        // A result of -1 from WM_CREATE makes the window creation fail.
        return -1;
    }
    if (!m_logView->Create(GetHwnd(), {0, 0, 0, 0})) {
        return -1;
    }
    m_findMatchView->SetWindows(m_logView->GetHwnd(), GetHwnd());
    SetSplitterPanes(m_logView->GetHwnd(), details ? m_detailsSplit->GetHwnd() : m_findMatchView->GetHwnd(),
                     false);
    // The find-match pane stays hidden for the life of the window; an event-log view shows its
    // details pane below the log.
    if (!details) {
        SetSinglePaneMode(SPLIT_PANE_TOP);
    }
    UpdateSplitterLayout();
    ApplyProportional(proportional);
    m_findMatchView->InitColumns();
    m_logView->SetFindMatchView(m_findMatchView.get());
    return 0;
}

// Without a height there are no pixels to divide, so only the proportion is set. Otherwise the bar
// is taken off first: a height of 606 with a bar width of 4 and an edge of 2 leaves 600, and three
// quarters of that is 450.
void CFileView::ApplyProportional(int32_t proportional) {
    const plat::Rect& rect = GetSplitterRect();
    if (rect.top == rect.bottom) {
        SetProportionalPos(proportional);
        return;
    }
    SetSplitterPos(plat::MulDiv(rect.Height() - m_barWidth - m_barEdge, proportional, kPropMax), false);
    UpdateSplitterLayout();
}

void CFileView::UpdateSplitterLayout() {
    if (m_toolbarShown && plat::IsWindow(m_toolbarWindow)) {
        const plat::Rect client = plat::GetClientRect(GetHwnd());
        plat::SetWindowPos(m_toolbarWindow, {}, client.left, client.top, client.Width(), ToolbarRowHeight(),
                           plat::SWP_NOZORDER);
    }
    CIRecentFileSetting entry = m_logView->GetRecentFile();
    if (entry.get()) {
        const int32_t divider = DividerFromProportional(GetProportionalPos());
        // Compared in the stored unit, so layout passes that leave the divider in place do not
        // write to the entry.
        if (entry.getDividerPosition() != divider) {
            entry.setDividerPosition(divider);
        }
    }
    Base::UpdateSplitterLayout();
}

plat::LResult CFileView::OnUpdateViewSettings(plat::WParam what, plat::LParam) {
    // Only -1 checks the tool bar setting again; the message goes on to both child views with any
    // value.
    if (intptr_t(what) == -1) {
        const bool wanted = ShowLocalToolbars();
        bool relayout = false;
        if (wanted && !m_toolbarWindow) {
            m_toolbarWindow = CreateToolbarWindow();
            m_toolbarShown = bool(m_toolbarWindow);
            relayout = true;
        } else if (!wanted && m_toolbarWindow) {
            CloseToolbarWindow();
            relayout = true;
        } else if (!wanted) {
            m_toolbarShown = false;
        }
        if (relayout) {
            // A zero size and back runs the whole layout pass with the new row.
            const plat::Hwnd hwnd = GetHwnd();
            const plat::Rect frame = plat::GetWindowRect(hwnd);
            // GetWindowRect answers in screen coordinates, but SetWindowPos places a child in its
            // parent's client coordinates. Both values are taken before the window is shrunk,
            // since the second call restores from them.
            const plat::Point topLeft = plat::ScreenToClient(plat::GetParent(hwnd), {frame.left, frame.top});
            plat::SetWindowPos(hwnd, {}, 0, 0, 0, 0, plat::SWP_NOZORDER | plat::SWP_NOMOVE);
            plat::SetWindowPos(hwnd, {}, topLeft.x, topLeft.y, frame.Width(), frame.Height(),
                               plat::SWP_NOZORDER);
        }
    }
    if (m_logView && m_logView->IsWindow()) {
        plat::SendMessage(m_logView->GetHwnd(), UpdateViewSettingsMessageId(), what, 0);
    }
    if (m_findMatchView && m_findMatchView->IsWindow()) {
        plat::SendMessage(m_findMatchView->GetHwnd(), UpdateViewSettingsMessageId(), what, 0);
    }
    return 1;
}

bool CFileView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                     plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) {
        return false;
    }
    // Registered message ids are known only at run time, so they are compared here and cannot be
    // case labels of the switch below.
    if (msg == UpdateViewSettingsMessageId()) {
        result = OnUpdateViewSettings(wParam, lParam);
        return true;
    }
    if (msg == ReloadExtensionsMessageId()) {
        m_logView->ReloadExtensions(wParam != 0);
        result = 0;
        return true;
    }
    if (msg == FindMatchHasContentMessage()) {
        // The pane stays hidden whatever it holds.
        result = 0;
        return true;
    }
    switch (msg) {
        case plat::WM_CREATE:
            // The splitter's own set-up (cursor, bar metrics) first.
            Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
            result = OnCreate();
            return true;
        case plat::WM_SIZE:
            // Minimising keeps the last splitter rectangle, so the divider is not worked out from
            // an empty area.
            if (wParam != plat::SIZE_MINIMIZED) {
                const plat::Rect area = PaneArea();
                SetSplitterRect(&area, true);
            }
            result = 0;
            return true;
        case plat::WM_DESTROY:
            // The log view gets its pending file events before its final message, and neither when
            // it is already closing.
            if (m_logView && !m_logView->IsClosing()) {
                m_logView->OnLineFileEvents();
                m_logView->OnFinalMessage();
            }
            // Done here without waiting for the destructor, because an object its window does not
            // own can outlive the window.
            ReleaseSocketSource();
            result = 0;
            return true;
        default:
            break;
    }
    return Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

plat::Hwnd CFileView::Create(plat::Hwnd parent, const plat::Rect& rect) {
    const plat::Hwnd hwnd = Base::Create(parent, rect);
    // Set only after Base::Create has returned, so a final message during a failed creation does
    // not delete the object under this function; the caller then still owns it.
    m_ownedByWindow = bool(hwnd);
    return hwnd;
}

// The find-match view drops its link to the log view before the members are destroyed. Deleting
// must stay the last step, as no member may be touched after it, and callers must not use the
// object once its window is gone.
void CFileView::OnFinalMessage(plat::Hwnd) {
    if (m_findMatchView) {
        m_findMatchView->ForgetLogView();
    }
    if (m_ownedByWindow) {
        delete this;
    }
}

}  // namespace vuna

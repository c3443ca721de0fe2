// The docked output panes of the main frame: their creation and default tabs, the notifications
// and commands that reach them, and their context menu.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>

#include "app/CommandResources.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/docking/DockMessages.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/FindResultNotification.h"
#include "views/OutputMessageNotification.h"

namespace vuna {
namespace {

// The panes in the order of the pane table; index is the pane's place in the frame's pane list,
// which stored output layouts refer to.
struct PaneRow {
    int32_t index;
    const char16_t* name;
    uint32_t icon;
    plat::Hwnd (*create)(CMainFrame& frame, plat::Hwnd parent, const char16_t* name);
};

constexpr PaneRow kPaneRows[] = {
    {0, u"Find", 10094,
     [](CMainFrame& frame, plat::Hwnd parent, const char16_t* name) {
         return frame.FindPane().Create(parent, plat::Rect{0, 0, 100, 100}, name,
                                        CFindResultView::kPaneStyle);
     }},
    {1, u"Find in files", 10333,
     [](CMainFrame& frame, plat::Hwnd parent, const char16_t* name) {
         return frame.FindInFilesPane().Create(parent, plat::Rect{0, 0, 100, 100}, name,
                                               CFindInFilesResultView::kPaneStyle);
     }},
    {2, u"Macro", 10185,
     [](CMainFrame& frame, plat::Hwnd parent, const char16_t* name) {
         return frame.MacroPane().Create(parent, name);
     }},
    {3, u"Output", 10240,
     [](CMainFrame& frame, plat::Hwnd parent, const char16_t* name) {
         return frame.OutputPane().Create(parent, name);
     }},
    {4, u"Line content", 10138,
     [](CMainFrame& frame, plat::Hwnd parent, const char16_t*) {
         return frame.CreateLineContentPane(parent);
     }},
    {5, u"Values", 10237,
     [](CMainFrame& frame, plat::Hwnd parent, const char16_t* name) {
         return frame.ValuePane().Create(parent, name);
     }},
    // 6 to 15, "Graphics I" to "Graphics X", follow with the statistics panes.
};

// The pane selectors of the notifications -2197 and -2192, by pane index.
constexpr int32_t kSelectorPane[] = {3, 2, 0, 1};

// "Output windows" of the Windows menu, by pane index.
struct ShowPaneCommand {
    uint16_t id;
    int32_t pane;
};
constexpr ShowPaneCommand kShowPaneCommands[] = {{33065, 0}, {33066, 1}, {33067, 2}, {33068, 3}};

// The items of the "OutputView" context menu and the pane command each one sends.
struct PaneMenuItem {
    uint32_t id;
    int32_t code;
};
constexpr PaneMenuItem kPaneMenuItems[] = {
    {kOutputMenuClear, ePaneClear},
    {kOutputMenuCopy, ePaneCopyAll},
    {kOutputMenuCopySelection, ePaneCopySelected},
    {kOutputMenuCopySelectionContent, ePaneCopySelectedContent},
    {kOutputMenuSave, ePaneSaveAll},
    {kOutputMenuSaveSelection, ePaneSaveSelected},
};

constexpr int32_t kMinFontSize = 6;
constexpr uint32_t kGraphicsPaneIcon = 10337;

// What tells a search of another kind from the view's own find: the query id of a find record,
// the payload of any other notification.
std::array<uint8_t, 16> SearchPayload(const FrameNotification& record) {
    const FindResultNotification* find = AsFindResultNotification(record);
    return find ? find->queryId : record.payload;
}
constexpr int32_t kMaxFontSize = 24;

plat::LResult AskPane(plat::Hwnd pane, int32_t code) {
    return plat::SendMessage(pane, plat::WM_COMMAND, plat::MakeWParam(code, 0), 0);
}

}  // namespace

std::u16string FrameFindInFilesLink::GetViewTitleById(const FindViewId& id) {
    return m_frame.GetViewTitleById(id);
}

void FrameFindInFilesLink::ShowViewById(const FindViewId& id, int64_t position, bool select) {
    m_frame.ShowViewById(id, position, select);
}

void FrameFindInFilesLink::OpenFileAtPosition(const std::u16string& path, int64_t position) {
    m_frame.OpenFileAtPosition(path, position);
}

void CMainFrame::CreatePanes() {
    m_findInFilesLink = std::make_unique<FrameFindInFilesLink>(*this);
    m_findInFilesPane.Client().SetFrame(m_findInFilesLink.get());
    for (const PaneRow& row : kPaneRows) {
        const plat::Hwnd window = row.create(*this, m_outputDockFrame.GetHwnd(), row.name);
        if (window) SetPaneWindow(row.index, window);
    }
    m_statisticPanes.Create(m_outputDockFrame.GetHwnd(), m_config,
                            [this](int32_t index, plat::Hwnd window) { SetPaneWindow(index, window); });
    // A closing view leaves the find pane; none means every view closes.
    AddViewClosingHook([this](CFileView* view) {
        CFindResultView& pane = m_findPane.Client();
        if (!view) {
            pane.SetFile(nullptr);
            m_statisticPanes.FileClosing(nullptr);
        } else if (CLargeFileView* log = view->GetLogView()) {
            pane.DetachFile(log);
            m_statisticPanes.FileClosing(log);
        }
    });
    m_frameFindInFilesSearch = std::make_unique<FrameFindInFilesSearch>(
        m_findInFilesPane.Client(), m_findInFilesProgress, m_findInFilesRunning,
        [this] { BringPaneToFront(m_findInFilesPane.GetHwnd()); });
    if (!m_findInFilesSearch) m_findInFilesSearch = m_frameFindInFilesSearch.get();
    // The floating line preview popup, after the panes.
    CreateLinePopup();
}

void CMainFrame::DestroyPanes() {
    // A running search ends while the pane it reports to still exists.
    if (m_findInFilesSearch == m_frameFindInFilesSearch.get()) m_findInFilesSearch = nullptr;
    if (m_frameFindInFilesSearch) m_findInFilesStop.store(true);
    m_frameFindInFilesSearch.reset();
    // The panes' windows go with the frame's; the list must not hand out their handles after.
    m_statisticPanes.Destroy();
    for (int32_t i = 0; i < kPaneWindowCount; ++i) SetPaneWindow(i, {});
}

bool CMainFrame::OutputLayoutFits(const DockLayoutNode& node) const {
    std::set<int32_t> indices;
    if (!node.CollectIndices(indices)) return false;
    const int32_t existing = int32_t(std::count_if(m_paneWindows.begin(), m_paneWindows.end(),
                                                   [](plat::Hwnd pane) { return plat::IsWindow(pane); }));
    return int32_t(indices.size()) == existing &&
           std::all_of(indices.begin(), indices.end(),
                       [this](int32_t i) { return plat::IsWindow(GetPaneWindow(i)); });
}

void CMainFrame::LayoutOutputPanes() {
    // Selecting a tab focuses its pane; that is no choice of the user's, so neither the focus nor
    // the pane that keys go to moves.
    const plat::Hwnd focus = plat::GetFocus();
    const plat::Hwnd activePane = m_activeOutputPane;
    const auto restoreFocus = [&] {
        if (plat::GetFocus() != focus) plat::SetFocus(focus);
        m_activeOutputPane = activePane;
    };
    std::u16string text;
    if (m_config.get()) {
        if (CIRecentSettings recent = m_config.getRecentSettings(); recent.get())
            text = recent.getRecentOutputLayout();
    }
    DockLayoutNode layout;
    if (!text.empty() && ParseDockLayout(text, layout, kPaneWindowCount) && OutputLayoutFits(layout)) {
        RestorePaneLayout(m_outputDockFrame, layout);
        restoreFocus();
        return;
    }
    // Each pane goes in front of the others and becomes active: the last one ends up in front.
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    for (const PaneRow& row : kPaneRows) {
        const plat::Hwnd pane = GetPaneWindow(row.index);
        if (!plat::IsWindow(pane)) continue;
        AddTab(m_outputDockFrame, pane, row.name, appearance.GetImageIndex(row.icon), 0, false);
    }
    for (size_t i = 0; i < m_statisticPanes.Count(); ++i) {
        const plat::Hwnd pane = m_statisticPanes.At(i).GetHwnd();
        if (!plat::IsWindow(pane)) continue;
        AddTab(m_outputDockFrame, pane, plat::GetWindowText(pane),
               appearance.GetImageIndex(kGraphicsPaneIcon), 0, false);
    }
    restoreFocus();
}

void CMainFrame::ApplySettingsToPanes() {
    for (const plat::Hwnd pane : m_paneWindows)
        if (plat::IsWindow(pane)) plat::SendMessage(pane, UpdateViewSettingsMessageId(), 0, 0);
}

void CMainFrame::PrintToOutputPane(int32_t kind, const std::u16string& text) {
    m_outputPane.AddLine(text, kind);
    BringPaneToFront(m_outputPane.GetHwnd());
}

// The open view whose log view has the id (the view's own, not its file's).
static CFileView* ViewWithGuid(const std::vector<CFileView*>& views, const CMainFrame::ViewId& id) {
    for (CFileView* view : views) {
        if (CLargeFileView* log = view->GetLogView(); log && log->GetViewGuid() == id) return view;
    }
    return nullptr;
}

std::u16string CMainFrame::GetViewTitleById(const ViewId& id) {
    CFileView* view = ViewWithGuid(m_views, id);
    return view ? view->GetLogView()->GetFilePath() : std::u16string();
}

void CMainFrame::ShowViewById(const ViewId& id, int64_t position, bool select) {
    CFileView* view = ViewWithGuid(m_views, id);
    if (!view) return;
    ActivateView(view);
    CLargeFileView* log = view->GetLogView();
    if (position < 0 || !log) return;
    // Going to the position makes its line the current one, which is the mark a selection gives.
    (void)select;
    log->GoToPosition(position);
}

CFileView* CMainFrame::OpenFileAtPosition(const std::u16string& path, int64_t position) {
    CFileView* view = OpenFile(path, 0, true);
    CLargeFileView* log = view ? view->GetLogView() : nullptr;
    if (log && position >= 0) log->GoToPositionWhenValid(position);
    return view;
}

bool CMainFrame::BringPaneToFront(plat::Hwnd pane) {
    if (!plat::IsWindow(pane)) return false;
    return m_outputDockFrame.ActivateWindow(pane, false) || m_mainDockFrame.ActivateWindow(pane, false);
}

plat::LResult CMainFrame::OnShowOutputPane(MapCall& call) {
    for (const ShowPaneCommand& command : kShowPaneCommands)
        if (command.id == call.CommandId()) BringPaneToFront(GetPaneWindow(command.pane));
    return 0;
}

plat::LResult CMainFrame::OnViewNotify(MapCall& call) {
    const auto* record = plat::UnpackPointer<const FrameNotification>(call.lParam);
    if (!record) return 0;
    const int32_t code = record->header.code;
    if (code < -2200 || code > -2190) return OnFrameNotify(call);
    const uint8_t selector = record->payload[0];
    const auto fromActiveView = [&] {
        CFileView* active = GetActiveView(true);
        const plat::Hwnd window = active ? active->GetHwnd() : plat::Hwnd{};
        const plat::Hwnd from = record->header.hwndFrom;
        return window && from && (from == window || plat::IsChild(window, from));
    };
    switch (code) {
        case kOutputMessageNotify:
            if (const OutputMessageNotification* message = AsOutputMessage(*record)) {
                if (selector == 0) {
                    m_outputPane.AddLine(message->text, message->kind);
                } else if (selector == 1) {
                    m_macroPane.AddLine(message->text, message->kind);
                }
            }
            break;
        case -2196:
        case -2195: {
            const CIAppearance appearance = m_config.get() ? m_config.getAppearance() : CIAppearance();
            CIFontConfig font = appearance.get() ? appearance.getLogWindowFont() : CIFontConfig();
            if (font.get())
                font.setSize(
                    std::clamp(font.getSize() + (code == -2196 ? 1 : -1), kMinFontSize, kMaxFontSize));
            plat::PostMessage(GetHwnd(), plat::RegisterWindowMessage(u"UpdateAllViews"), 1, 0);
            break;
        }
        case -2200: {
            m_findPane.Client().UpdateResults(record->header.hwndFrom, SearchPayload(*record));
            const FindResultNotification* find = AsFindResultNotification(*record);
            m_statisticPanes.FindResults(record->header.hwndFrom, SearchPayload(*record),
                                         find && find->finished);
            break;
        }
        case -2190:
            m_statisticPanes.FileChanged(record->header.hwndFrom);
            break;
        case -2199:
            // A zero payload: the view went to a match of its own find.
            if (const FindResultNotification* find = AsFindResultNotification(*record)) {
                const auto payload = SearchPayload(*record);
                if (std::all_of(payload.begin(), payload.end(), [](uint8_t b) { return b == 0; }))
                    m_findPane.Client().GoToRow(find->value);
            }
            break;
        case -2194:
            if (fromActiveView()) {
                CFileView* active = GetActiveView(true);
                CLargeFileView* log = active ? active->GetLogView() : nullptr;
                m_valuePane.SetView(log);
                m_findPane.Client().SetFile(log);
                m_findPane.Client().UpdateResults(log ? log->GetHwnd() : plat::Hwnd{},
                                                  SearchPayload(*record));
                m_statisticPanes.SetFile(log);
            }
            break;
        case -2193:
            if (fromActiveView()) {
                m_valuePane.SetView(nullptr);
                CFileView* active = GetActiveView(true);
                CLargeFileView* log = active ? active->GetLogView() : nullptr;
                m_findPane.Client().SetFile(nullptr);
                m_findPane.Client().UpdateResults(log ? log->GetHwnd() : plat::Hwnd{},
                                                  SearchPayload(*record));
                m_statisticPanes.SetFile(nullptr);
            }
            break;
        case -2191:
            m_findInFilesRunning.store(false);
            break;
        case -2192:
            if (selector < std::size(kSelectorPane)) BringPaneToFront(GetPaneWindow(kSelectorPane[selector]));
            break;
        default:
            // The find results and the statistics panes take the others once they exist.
            break;
    }
    return 0;
}

plat::LResult CMainFrame::OnUpdateLineDetails(MapCall&) {
    CFileView* view = GetActiveView(true);
    m_valuePane.SetView(view ? view->GetLogView() : nullptr);
    // The find pane follows the active view; with no view left it shows none.
    CLargeFileView* log = view ? view->GetLogView() : nullptr;
    if (log != m_findPane.Client().File() || (!log && m_views.empty())) m_findPane.Client().SetFile(log);
    m_statisticPanes.SetFile(log);
    UpdateLineContentPane(view);
    return 0;
}

plat::LResult CMainFrame::OnLocateViewFromId(MapCall& call) {
    auto* record = plat::UnpackPointer<LocateViewRecord>(call.lParam);
    if (!record) return 0;
    for (CFileView* view : m_views) {
        if (view && ViewIdText(view) == record->id) {
            record->window = view->GetHwnd();
            return 1;
        }
    }
    return 0;
}

bool CMainFrame::ShowPaneContextMenu(plat::Hwnd pane, plat::Point at) {
    if (!pane || std::find(m_paneWindows.begin(), m_paneWindows.end(), pane) == m_paneWindows.end())
        return false;
    const plat::HMenu menu = plat::LoadMenu(kContextMenusId);
    if (!menu) return true;
    const plat::HMenu popup = plat::GetSubMenu(plat::GetSubMenu(menu, 0), kOutputViewContextMenu);
    if (popup) {
        std::vector<uint32_t> hidden;
        // One at a time: GCC 12 takes an initializer-list insert for an out-of-bounds copy.
        const auto hide = [&hidden](std::initializer_list<uint32_t> ids) {
            for (const uint32_t id : ids) hidden.push_back(id);
        };
        if (AskPane(pane, ePaneQueryContentCopy) == 0) hide({kOutputMenuCopySelectionContent});
        if (AskPane(pane, ePaneQueryHasSelection) == 0)
            hide({kOutputMenuCopySelection, kOutputMenuCopySelectionContent, kOutputMenuSaveSelection});
        if (AskPane(pane, ePaneQueryEmpty) != 0)
            hide({kOutputMenuCopy, kOutputMenuCopySelection, kOutputMenuCopySelectionContent, kOutputMenuSave,
                  kOutputMenuSaveSelection});
        for (const uint32_t id : hidden) plat::DeleteMenu(popup, id, plat::MF_BYCOMMAND);
        const uint32_t chosen = plat::GetMenuItemCount(popup) > 0
                                    ? plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD, at.x, at.y, GetHwnd())
                                    : 0;
        for (const PaneMenuItem& item : kPaneMenuItems)
            if (item.id == chosen) AskPane(pane, item.code);
    }
    plat::DestroyMenu(menu);
    return true;
}

}  // namespace vuna

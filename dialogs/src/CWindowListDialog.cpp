#include "dialogs/CWindowListDialog.h"

#include <algorithm>
#include <set>

#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageMap.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/RedrawLock.h"
#include "toolkit/ResizableDialog.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// Case-insensitive order of the paths, as the list shows them.
bool PathLess(const CFileView* a, const CFileView* b) {
    const auto path = [](const CFileView* view) -> std::u16string {
        const CLargeFileView* list = view ? view->GetLogView() : nullptr;
        const char16_t* text =
            list && list->GetRecentFile().get() ? list->GetRecentFile().getCurrentPath() : nullptr;
        return text ? text : u"";
    };
    const std::u16string x = path(a);
    const std::u16string y = path(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char16_t p, char16_t q) { return Lower(p) < Lower(q); });
}

int32_t Scaled(int32_t pixels) { return ResizableDialog::ScaleVertical(pixels); }

plat::DialogItem Button(const char16_t* text, int32_t id, int32_t x, int32_t y, uint32_t style = 0) {
    return {u"Button", text, id, plat::WS_TABSTOP | style, 0, plat::Rect::FromSize(x, y, 50, 12), {}};
}

}  // namespace

plat::DialogTemplate CWindowListDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Windows";
    t.style =
        plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN;
    t.rect = plat::Rect::FromSize(0, 0, 340, 168);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    t.items = {
        {u"WindowList", u"ListCtrl", kListId, plat::WS_TABSTOP, 0, plat::Rect::FromSize(7, 7, 326, 131),
         [] { return CWindowList::MakeDialogControl(); }},
        Button(u"Close &others", kCloseOthersId, 61, 146),
        Button(u"&Close", kCloseId, 112, 146),
        Button(u"Close a&ll", kCloseAllId, 168, 146),
        Button(u"OK", plat::IDOK, 283, 148, plat::BS_DEFPUSHBUTTON),
        Button(u"Help", kHelpId, 7, 146, plat::WS_DISABLED),
        Button(u"Cancel", plat::IDCANCEL, 226, 146),
    };
    return t;
}

CWindowListDialog::CWindowListDialog(WindowListHost& host)
    : CCtlColored<plat::Dialog>(MakeTemplate()), m_host(host), m_initialViews(host.OpenViews()) {
    std::sort(m_initialViews.begin(), m_initialViews.end(), PathLess);
}

CWindowListDialog::~CWindowListDialog() {
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

CWindowList* CWindowListDialog::List() const { return static_cast<CWindowList*>(Control(kListId)); }

void CWindowListDialog::OnInitDialog() {
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(GetHwnd(), plat::WM_SETFONT, plat::PackPointer<plat::WParam>(font), 1);
    CWindowList* list = List();
    if (!list) return;
    list->activate = [this](CFileView* view) {
        if (view) m_host.ActivateView(view);
    };
    list->AddColumn(u"Path", CWindowList::kColumnWidth, 0, 0, -1, -1, 0);
    list->InitializeMetrics();
    list->views = m_initialViews;
    list->SetLineCount(int64_t(list->views.size()));
    list->LoadColumnWidths(kColumnKey, {CWindowList::kColumnWidth});
    SortViews();
    // The active tab's view, when it is listed, is selected (and brought to the front again).
    if (CFileView* active = m_host.ActiveView()) {
        const auto found = std::find(list->views.begin(), list->views.end(), active);
        if (found != list->views.end())
            SelectLineAlone(std::min<int64_t>(found - list->views.begin(), int64_t(list->views.size()) - 1));
    }
    Layout();
    PlaceDialog();
}

void CWindowListDialog::Layout() {
    if (!IsWindow()) return;
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    const int32_t gap = Scaled(8);
    const int32_t bottom = client.bottom - Scaled(12);
    int32_t right = client.right - gap;
    int32_t okTop = bottom;
    // From the right: Cancel, OK, "Close &others", "Close a&ll", "&Close"; Help at the left.
    for (const int32_t id :
         {int32_t(plat::IDCANCEL), int32_t(plat::IDOK), kCloseOthersId, kCloseAllId, kCloseId}) {
        const plat::Hwnd button = plat::GetDlgItem(GetHwnd(), id);
        const plat::Rect r = plat::GetWindowRect(button);
        plat::MoveWindow(button, right - r.Width(), bottom - r.Height(), r.Width(), r.Height(), true);
        if (id == plat::IDOK) okTop = bottom - r.Height();
        right -= r.Width() + gap;
    }
    const plat::Hwnd help = plat::GetDlgItem(GetHwnd(), kHelpId);
    const plat::Rect h = plat::GetWindowRect(help);
    plat::MoveWindow(help, client.left + gap, bottom - h.Height(), h.Width(), h.Height(), true);
    if (CWindowList* list = List())
        plat::MoveWindow(list->GetHwnd(), client.left + gap, client.top + gap, client.Width() - 2 * gap,
                         std::max(okTop - Scaled(16) - (client.top + gap), 0), true);
}

void CWindowListDialog::PlaceDialog() {
    const plat::Hwnd main = m_host.MainWindow();
    const plat::Rect own = plat::GetWindowRect(GetHwnd());
    plat::Rect rect = AppearanceManager::GetInstance().GetStoredWindowRect(kPlacementName, main, own);
    const plat::Rect m = main ? plat::GetWindowRect(main) : own;
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        plat::SetWindowPos(GetHwnd(), {}, m.left + (m.Width() - own.Width()) / 2,
                           m.top + (m.Height() - own.Height()) / 2, 0, 0,
                           plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
        return;
    }
    // Fitted into the main window: never larger, never outside.
    const int32_t width = std::min(rect.Width(), m.Width());
    const int32_t height = std::min(rect.Height(), m.Height());
    const int32_t x = std::min(m.right, std::max(rect.left, m.left) + width) - width;
    const int32_t y = std::min(m.bottom, std::max(rect.top, m.top) + height) - height;
    plat::MoveWindow(GetHwnd(), x, y, width, height, true);
}

void CWindowListDialog::SortViews() {
    CWindowList* list = List();
    if (!list) return;
    std::sort(list->views.begin(), list->views.end(), PathLess);
    list->InvalidateAll();
}

void CWindowListDialog::UpdateViewList() {
    CWindowList* list = List();
    if (!list) return;
    list->views = m_host.OpenViews();
    list->SetLineCount(int64_t(list->views.size()));
    SortViews();
}

void CWindowListDialog::SelectLineAlone(int64_t line) {
    CWindowList* list = List();
    if (!list) return;
    list->ClearSelection(true);
    list->SelectLine(line, 0, false, false);
}

void CWindowListDialog::ActivateSingleSelection() {
    CWindowList* list = List();
    if (!list) return;
    const std::vector<int64_t> lines = list->GetSelectedLines();
    if (lines.size() == 1)
        if (CFileView* view = list->ViewAt(lines.front())) m_host.ActivateView(view);
}

void CWindowListDialog::CloseSequence() {
    if (m_closed) return;
    m_closed = true;
    if (CWindowList* list = List()) list->SaveColumnWidths(kColumnKey);
    m_host.WindowListClosed();
    if (IsWindow()) {
        AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, GetHwnd(), m_host.MainWindow());
        plat::DestroyWindow(GetHwnd());
    }
}

void CWindowListDialog::OnCloseCmd(int32_t id) {
    if (id == plat::IDOK) ActivateSingleSelection();
    CloseSequence();
}

void CWindowListDialog::OnCloseViews(int32_t id) {
    RedrawLock lock;
    BeginRedrawLock(lock, m_host.MainWindow(), true, true, true);
    const bool suppressed = m_host.SuppressUpdates(true);
    switch (id) {
        case kCloseAllId:
            CloseAll();
            break;
        case kCloseId:
            CloseSelected();
            break;
        case kCloseOthersId:
            CloseOthers();
            break;
        default:
            break;
    }
    m_host.SuppressUpdates(suppressed);
    EndRedrawLock(lock);
    // One update of the views after the action, now that the frame listens again.
    if (const plat::Hwnd main = m_host.MainWindow(); main && plat::IsWindow(main))
        plat::SendMessage(main, plat::RegisterWindowMessage(u"UpdateAllViews"), 64, 1);
}

void CWindowListDialog::CloseAll() {
    CWindowList* list = List();
    const std::vector<CFileView*> views = list ? list->views : std::vector<CFileView*>();
    for (CFileView* view : views)
        if (!m_host.QuerySaveOnClose(view)) break;
    // The dialog closes even when a view stayed.
    CloseSequence();
}

void CWindowListDialog::CloseSelected() {
    CWindowList* list = List();
    if (!list) return;
    const plat::Hwnd focus = plat::GetFocus();
    const std::vector<int64_t> selected = list->GetSelectedLines();
    int64_t first = selected.empty() ? -1 : selected.front();
    // Bottom up: every close re-sorts the list, and the lines above keep their views.
    for (auto line = selected.rbegin(); line != selected.rend(); ++line) {
        CFileView* view = list->ViewAt(*line);
        if (!view || !m_host.QuerySaveOnClose(view)) break;
    }
    list->SetLineCount(int64_t(list->views.size()));
    list->ClearSelection(true);
    first = std::min<int64_t>(first, int64_t(list->views.size()) - 1);
    if (first >= 0) SelectLineAlone(first);
    list->InvalidateAll();
    if (list->views.empty()) {
        OnCloseCmd(kCloseAllId);
    }
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
}

void CWindowListDialog::CloseOthers() {
    CWindowList* list = List();
    if (!list) return;
    const std::vector<int64_t> lines = list->GetSelectedLines();
    const std::set<int64_t> keep(lines.begin(), lines.end());
    const std::vector<CFileView*> views = list->views;
    list->ClearSelection(true);
    for (size_t i = 0; i < views.size(); ++i) {
        if (keep.count(int64_t(i))) continue;
        if (!m_host.QuerySaveOnClose(views[i])) break;
        // The frame's update may have taken it out already.
        std::erase(list->views, views[i]);
        list->SetLineCount(int64_t(list->views.size()));
        if (list->IsWindow()) {
            list->InvalidateAll();
            plat::UpdateWindow(list->GetHwnd());
        }
    }
    // The frame's updates re-filled the list; it stays open with nothing selected.
    list->ClearSelection(true);
}

bool CWindowListDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                             plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (ProcessCtlColor(msg, wParam, lParam, result, mapId)) return true;
    if (mapId == 0 && msg >= 0xC000) {
        if (msg == SelectWindowAndActivateMessageId()) {
            ActivateSingleSelection();
            result = 0;
            return true;
        }
        if (msg == SelectWindowAndCloseMessageId()) {
            if (CFileView* view = plat::UnpackPointer<CFileView>(lParam)) m_host.ActivateView(view);
            CloseSequence();
            result = 0;
            return true;
        }
    }
    plat::MessageMap map(*this, msg, wParam, lParam, result, mapId);
    return map.On(plat::WM_INITDIALOG, [&] {
        OnInitDialog();
        return 1;
    }) || map.On(plat::WM_COMMAND, [&] {
        const int32_t id = int32_t(plat::LoWord(wParam));
        switch (id) {
            case plat::IDOK:
            case plat::IDCANCEL:
                OnCloseCmd(id);
                break;
            case kCloseAllId:
            case kCloseId:
            case kCloseOthersId:
                OnCloseViews(id);
                break;
            default:
                SetMsgHandled(false);
                break;
        }
        return 0;
    }) || map.On(plat::WM_GETDLGCODE, [&] {
        return plat::LResult(plat::DLGC_WANTALLKEYS);
    }) || map.On(plat::WM_SIZE, [&] {
        Layout();
        SetMsgHandled(false);
        return 0;
    }) || map.On(plat::WM_CLOSE, [&] {
        OnCloseCmd(plat::IDCANCEL);
        return 0;
    }) || map.On(plat::WM_DESTROY, [&] {
        // Also when the window goes with its owner: the frame forgets it.
        if (!m_closed) {
            m_closed = true;
            m_host.WindowListClosed();
        }
        SetMsgHandled(false);
        return 0;
    }) || Dialog::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

void CWindowListDialog::OnFinalMessage(plat::Hwnd) { delete this; }

}  // namespace vuna

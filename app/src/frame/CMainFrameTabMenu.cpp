// The context menu of a view's tab, the commands the view context menu leaves out, and the three
// broadcasts by which one view hands its quick find or quick selection to the others.

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "app/CommandResources.h"
#include "app/frame/CMainFrame.h"
#include "engine/VirtualLineFile.h"
#include "orvik/FilePathString.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/FormatString.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/ViewContextRecord.h"

namespace vuna {
namespace {

// Views and tab strips send the context-menu request with one record layout.
static_assert(offsetof(ViewContextRecord, screenPoint) == offsetof(TabPointRecord, screenPoint) &&
              offsetof(ViewContextRecord, parent) == offsetof(TabPointRecord, window));

// Positions count from zero, so this is the second entry of the first submenu in the context menu
// resource.
constexpr int32_t kFileMenuPosition = 1;
// The "Encoding" item of the "File" menu, left out for a file of unknown encoding.
constexpr int32_t kEncodingItemPosition = 31;

// What the dropped commands depend on, read from one view.
struct ViewFacts {
    // The defaults describe a view that has none of these things, so a fact that cannot be read
    // leaves its commands dropped.
    bool url = false;
    bool timeFormat = false;
    bool twoViews = false;
    int32_t kind = 0;
    bool bookmarks = false;
    bool deltaBase = false;
    bool canDuplicate = false;
    bool splitSet = false;
    bool quickSelection = false;
    bool selection = false;
    // Filled in only when threadSplitting holds; otherwise it stays false.
    bool threadOfLine = false;
    bool snippets = false;
    bool matches = false;
    int32_t contentState = 0;
    bool threadSplitting = false;
};

// The predicates capture nothing, which lets them convert to plain function pointers. An
// initializer_list does not own its elements: they live as long as the table because the braces
// there initialise the member directly. Copying a row copies only the reference to them.
struct DropRow {
    bool (*applies)(const ViewFacts& f);
    std::initializer_list<uint32_t> ids;
};

// Each row whose condition holds adds its ids, so a command stays only if no row naming it
// applies. An id may stand in several rows: 33034 needs both threadOfLine and threadSplitting, and
// 32865 goes for kind 4 even when two views are open.
const DropRow kDropRows[] = {
    {[](const ViewFacts& f) { return f.url; }, {32868}},
    {[](const ViewFacts& f) { return !f.timeFormat || !f.twoViews; }, {32883, 32885}},
    {[](const ViewFacts& f) { return !f.timeFormat; }, {32954}},
    {[](const ViewFacts& f) { return f.kind != 0; }, {32988}},
    {[](const ViewFacts& f) { return !f.bookmarks; }, {33008}},
    {[](const ViewFacts& f) { return !f.deltaBase; }, {32957}},
    {[](const ViewFacts& f) { return !f.canDuplicate; }, {32950}},
    {[](const ViewFacts& f) { return !f.splitSet; }, {33258, 33259}},
    {[](const ViewFacts& f) { return !f.twoViews; }, {32865}},
    {[](const ViewFacts& f) { return !f.quickSelection; }, {32942, 32959, 32943, 32946, 32969, 33078}},
    {[](const ViewFacts& f) { return !f.selection; }, {32882, 32872, 32982, 33109}},
    {[](const ViewFacts& f) { return !f.threadOfLine; }, {33034}},
    {[](const ViewFacts& f) { return !f.snippets; }, {32985}},
    {[](const ViewFacts& f) { return !f.matches; }, {32983}},
    {[](const ViewFacts& f) {
         // The two ids below survive only in content states 1, 3, 4 and 5.
         return f.contentState != 1 && f.contentState != 3 && f.contentState != 4 && f.contentState != 5;
     },
     {57603, 32874}},
    {[](const ViewFacts& f) { return !f.selection; }, {32826, 57632}},
    {[](const ViewFacts& f) { return !f.threadSplitting; }, {32871, 33034, 32872}},
    {[](const ViewFacts& f) { return f.kind == 4; }, {32865, 32983, 32982}},
};

// Separators at the ends and next to each other say nothing.
void RemoveRedundantSeparators(plat::HMenu menu) {
    const auto isSeparator = [menu](int32_t i) {
        return (plat::GetMenuState(menu, uint32_t(i), plat::MF_BYPOSITION) & plat::MF_SEPARATOR) != 0;
    };
    // Running from the back means a deletion shifts only entries already visited. With A,
    // separator, separator, B, separator, index 4 goes as the last entry, index 2 goes because
    // index 1 is a separator too, and index 1 stays between A and B.
    for (int32_t i = plat::GetMenuItemCount(menu) - 1; i >= 0; --i) {
        // Read again on each turn, because earlier deletions move the last position.
        const int32_t count = plat::GetMenuItemCount(menu);
        if (!isSeparator(i)) continue;
        // The test for 0 comes first, so position -1 is never asked for.
        if (i == 0 || i == count - 1 || isSeparator(i - 1))
            plat::DeleteMenu(menu, uint32_t(i), plat::MF_BYPOSITION);
    }
    if (plat::GetMenuItemCount(menu) > 0 && isSeparator(0)) plat::DeleteMenu(menu, 0, plat::MF_BYPOSITION);
}

}  // namespace

// Decides whether an entry of the tab menu stays enabled. The first group is carried out by
// ShowFileTabMenu itself and needs no state of the frame. The next three are sent on under another
// id, so the state of that other command counts. A new case in the switch of ShowFileTabMenu needs
// its counterpart here.
bool CMainFrame::TabMenuCommandHasWork(uint32_t id) {
    switch (id) {
        case 57602:
        case 32865:
        case 32988:
        case 32871:
        case 32872:
        case 33034:
        case 32950:
            return true;
        case 32946:
            return CommandHasWork(32803);
        case 32969:
            return CommandHasWork(32825);
        case 33078:
            return CommandHasWork(32953);
        default:
            return CommandHasWork(id);
    }
}

// Adds to the ids passed in and returns the result. A null fileView stands for the active view; if
// there is no view with a log view, the set comes back unchanged.
std::set<uint32_t> CMainFrame::GetDroppedViewCommands(std::set<uint32_t> ids, CFileView* fileView) {
    if (!fileView) fileView = GetActiveView(false);
    CLargeFileView* view = fileView ? fileView->GetLogView() : nullptr;
    if (!view) return ids;
    // May be null. Bookmarks, selection, snippets and thread splitting then count as absent, and
    // their commands are dropped.
    VirtualLineFile* file = view->GetLineFile();
    const CIRecentFileSetting& entry = view->GetRecentFile();
    ViewFacts f;
    // A remote view shows its local copy; its entry keeps the address.
    f.url =
        FilePathString::isUrlPath(entry.get() ? std::u16string(entry.getFilePath()) : view->GetFilePath());
    f.timeFormat = view->HasTimestampFormat();
    f.twoViews = m_views.size() >= 2;
    // Without an entry the kind is 0, but canDuplicate and splitSet still turn out false, since
    // both test the entry itself.
    f.kind = entry.get() ? entry.getType() : 0;
    f.bookmarks = file && !file->GetBookmarks().empty();
    f.deltaBase = view->GetDeltaBase() != -1;
    f.canDuplicate = entry.get() && f.kind != CFileView::kTypeSnippets && f.kind != CFileView::kTypeSocket;
    f.splitSet = entry.get() && entry.getSplitCount() > 0;
    f.quickSelection = !view->GetQuickHighlightString().empty();
    f.selection = file && !file->Selection().IsEmpty();
    f.snippets = file && !file->SnippetRanges().IsEmpty();
    f.matches = view->GetFindMatchCount() > 0;
    f.contentState = view->GetContentState();
    const char16_t* pattern = m_config.get() ? m_config.getThreadSplitPattern() : nullptr;
    // An empty pattern counts as none. When this is true, pattern and file are both non-null,
    // which the call below relies on.
    f.threadSplitting = pattern && *pattern && file;
    if (f.threadSplitting) {
        const std::vector<std::u16string> threads = file->CollectThreadIds(pattern);
        // Only the first thread id decides; if it is empty, the command is dropped even when
        // others follow.
        f.threadOfLine = !threads.empty() && !threads.front().empty();
    }
    // The set absorbs ids that several rows name.
    for (const DropRow& row : kDropRows)
        if (row.applies(f)) ids.insert(row.ids.begin(), row.ids.end());
    return ids;
}

plat::LResult CMainFrame::OnMapTabContextMenu(MapCall& call) {
    if (const auto* record = plat::UnpackPointer<const TabPointRecord>(call.lParam))
        OnTabContextMenu(*record);
    return 0;
}

void CMainFrame::OnTabContextMenu(const TabPointRecord& record) {
    // The open popup handles messages while it waits, so a second request can arrive before the
    // first has returned. The flag makes that one do nothing.
    if (m_inTabMenu) return;
    m_inTabMenu = true;
    // The output panes have a menu of their own.
    if (!ShowPaneContextMenu(record.window, record.screenPoint) && !IsPaneWindow(record.window))
        ShowFileTabMenu(record);
    m_inTabMenu = false;
}

// Returns true only once the file has been removed; the caller closes the tab after that. On "No"
// or any failure the tab stays open.
bool CMainFrame::AskCloseAndDelete(CFileView* view) {
    const std::u16string path = view->GetLogView()->GetRecentFile().get()
                                    ? std::u16string(view->GetLogView()->GetRecentFile().getCurrentPath())
                                    : view->GetLogView()->GetFilePath();
    // MB_DEFBUTTON2 preselects "No", so pressing Enter at once deletes nothing.
    const int32_t answer = plat::MessageBox(
        GetHwnd(),
        FormatString(u"Close and delete file\n\"%s\"?\nSay \"Yes\" to proceed \"No\" to cancel!", path),
        u"Close and delete file?", plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
    if (answer != plat::IDYES) return false;
    // Only a regular file is deleted; a folder, a device or a link stays where it is.
    std::error_code error;
    const std::filesystem::path file = Orvik::toUtf8(path);
    // symlink_status does not follow links, so a link to a regular file is seen as a link and
    // refused. A path whose status cannot be read is not regular either.
    const bool regular = std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error));
    // Removal is tried only for a regular file. If the file vanishes in between, remove returns
    // false without an error, and that is reported as a failure as well.
    if (!regular || !std::filesystem::remove(file, error) || error) {
        const std::u16string why = regular ? Orvik::fromUtf8(error.message()) : u"It is not a regular file.";
        const std::u16string text = FormatString(u"Could not delete file\n\"%s\"\n%s", path, why);
        // When a report callback is set, it takes the text in place of the message box.
        if (m_closeReport) {
            m_closeReport(text);
        } else {
            plat::MessageBox(GetHwnd(), text, u"Vuna", plat::MB_OK | plat::MB_ICONWARNING);
        }
        return false;
    }
    return true;
}

void CMainFrame::ShowFileTabMenu(const TabPointRecord& record) {
    // The menu is loaded anew for each request, so the entries deleted or greyed below are back
    // the next time. The popup is part of it and is freed with it, which is why every path
    // destroys menu and not popup.
    plat::HMenu menu = plat::LoadMenu(kContextMenusId);
    if (!menu) return;
    const plat::HMenu popup = plat::GetSubMenu(plat::GetSubMenu(menu, 0), kFileMenuPosition);
    // Everything here is about the tab's view, which need not be the active one.
    CFileView* tabView = ViewFromWindow(record.window);
    if (!popup || !tabView) {
        plat::DestroyMenu(menu);
        return;
    }
    // The encoding item goes first, while it still stands at its position.
    if (const VirtualLineFile* file = tabView->GetLogView()->GetLineFile();
        file && file->GetEncoding() == -1 && plat::GetSubMenu(popup, kEncodingItemPosition))
        plat::DeleteMenu(popup, kEncodingItemPosition, plat::MF_BYPOSITION);
    // Deleting by command id does not depend on positions, which shift with every removal.
    for (const uint32_t id : GetDroppedViewCommands({}, tabView))
        plat::DeleteMenu(popup, id, plat::MF_BYCOMMAND);
    // Has to follow the removals, since they are what leaves separators side by side or at the
    // ends.
    RemoveRedundantSeparators(popup);
    // GetMenuItemID gives 0 for a separator and -1 for an entry that opens a submenu; neither has
    // a command to check. Nothing is deleted here, so the count can be read once.
    for (int32_t i = 0, n = plat::GetMenuItemCount(popup); i < n; ++i)
        if (const uint32_t id = plat::GetMenuItemID(popup, i);
            id != 0 && id != uint32_t(-1) && !TabMenuCommandHasWork(id))
            plat::EnableMenuItem(popup, uint32_t(i), plat::MF_BYPOSITION | plat::MF_GRAYED);
    // The items are those of the tab's view already; the update-UI states of the active view
    // must not disable them.
    const uint32_t chosen = plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD | plat::TPM_NONOTIFY,
                                                 record.screenPoint.x, record.screenPoint.y, GetHwnd());
    plat::DestroyMenu(menu);
    // The menu may have run messages that closed the view.
    if (chosen == 0 || ViewFromWindow(record.window) != tabView) return;
    CLargeFileView* view = tabView->GetLogView();
    // Sent, not posted: the command has finished when this returns. The cases that raise a member
    // flag around it depend on that.
    const auto frameCommand = [this](uint32_t id) {
        plat::SendMessage(GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(int32_t(id), 0), 0);
    };
    switch (chosen) {
        case 57602:
            // Posted, so the tab is closed from the message loop after this function has finished
            // with the view.
            plat::PostMessage(GetHwnd(), TabCloseItemMessageId(), 0, record.window.ToLParam());
            break;
        case 32865:
            CloseAllButThis(record.window);
            break;
        case 32988:
            if (AskCloseAndDelete(tabView))
                plat::PostMessage(GetHwnd(), TabCloseItemMessageId(), 0, record.window.ToLParam());
            break;
        case 32871:
        case 32872:
        case 33034: {
            // OpenFiles may move the focus, so it is put back afterwards if the window that had it
            // still exists. The three commands share one call and are told apart by the id passed
            // along.
            const plat::Hwnd focus = plat::GetFocus();
            if (const VirtualLineFile* file = view->GetLineFile()) OpenFiles(file->GetId(), true, chosen);
            if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
            break;
        }
        case 32946:
            ActivateView(tabView);
            // The flag is up only while the command runs, which tells its handler that the request
            // came from a tab.
            m_highlightFromTab = true;
            frameCommand(32803);
            m_highlightFromTab = false;
            // The command may have run messages that closed the view, so the view is looked up
            // again before its quick highlight text is cleared. The text is cleared whatever the
            // command did.
            if (ViewFromWindow(record.window) == tabView) view->SetQuickHighlightString(u"", true);
            break;
        case 32969:
            ActivateView(tabView);
            m_contentFilterFromTab = true;
            frameCommand(32825);
            m_contentFilterFromTab = false;
            break;
        case 32950:
            CloneView(tabView);
            break;
        case 33078:
            // The alias dialog opens with the view's quick-highlight text.
            ActivateView(tabView);
            m_aliasesFromTab = true;
            frameCommand(32953);
            m_aliasesFromTab = false;
            break;
        default:
            // The view commands act on the active view: the tab's view becomes it first.
            ActivateView(tabView);
            frameCommand(chosen);
            break;
    }
}

// ---- broadcasts ---------------------------------------------------------------------------------

plat::LResult CMainFrame::OnBroadcastQuickSelect(MapCall& call) {
    const char16_t* text = plat::UnpackPointer<const char16_t>(call.lParam);
    // A null pointer counts as empty text. The copy keeps the text independent of the sender's
    // buffer while the views are changed one after another.
    const std::u16string shown = text ? text : u"";
    // Iterating over a copy keeps the loop valid if m_views changes meanwhile. It copies pointers
    // only and does not keep the views alive.
    const std::vector<CFileView*> views = m_views;
    for (CFileView* view : views)
        if (CLargeFileView* list = view->GetLogView())
            list->SetQuickHighlightString(shown, true, call.wParam != 0, -1);
    return 0;
}

plat::LResult CMainFrame::OnBroadcastQuickFind(MapCall& call) {
    // lParam carries the sender's window, and the view found for it is left out below. If none is
    // found, the comparison excludes nobody.
    const CLargeFileView* sender =
        CLargeFileView::ViewFromWindow(plat::Hwnd::FromParam(uintptr_t(call.lParam)));
    const std::vector<CFileView*> views = m_views;
    for (CFileView* view : views) {
        CLargeFileView* list = view->GetLogView();
        // A view without quick highlight text has nothing to search for and is passed over.
        if (list && list != sender && !list->GetQuickHighlightString().empty()) list->QuickFindSelection();
    }
    return 0;
}

plat::LResult CMainFrame::OnClearQuickFindResults(MapCall& call) {
    const CLargeFileView* sender =
        CLargeFileView::ViewFromWindow(plat::Hwnd::FromParam(uintptr_t(call.lParam)));
    const std::vector<CFileView*> views = m_views;
    // Unlike the quick find broadcast, this reaches the other views whether or not they hold a
    // highlight text.
    for (CFileView* view : views)
        if (CLargeFileView* list = view->GetLogView(); list && list != sender) list->EndQuickFind();
    return 0;
}

}  // namespace vuna

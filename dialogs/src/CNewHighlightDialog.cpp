/*
 * Edits the highlight filters of the application's gallery in place: one list shows the filters,
 * the other the rules of the selected one. OnInitDialog clones the gallery into a snapshot,
 * connects the lists and starts a timer whose ticks compare fingerprints and broadcast the filters
 * that changed. Cancel writes the snapshot back and checks once more, while OK keeps the edits and
 * moves a single selected filter to the front. m_resultFilter carries the filter in and the chosen
 * one out. The snapshot has to be taken before anything touches the gallery, or Cancel would keep
 * part of the edits.
 */
#include "dialogs/CNewHighlightDialog.h"

#include <memory>
#include <utility>

#include "config/AppConfigRoot.h"
#include "dialogs/CNewFilterDialog.h"
#include "dialogs/FilterListSupport.h"
#include "dialogs/StoredPlacement.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/StringTable.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/TitleTip.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

using D = CNewHighlightDialog;

constexpr int32_t kEntryWidths[] = {45, 250, 40, 40, 40, 40, 60, 50, 50, 50, 250};
constexpr int32_t kGalleryWidths[] = {150, 150, 80, 80};

// Fetched anew at each use rather than kept. It is empty when there is no configuration root, so
// callers test get() first.
CIGallery AppGallery() {
    const CIAppConfig root = config::GetAppConfigRoot();
    return root.get() ? root.getGallery() : CIGallery();
}

// {control, reference (0: the client area), attach type, 96-dpi pixels or per mille for 7}
struct LayoutRow {
    int32_t control;
    int32_t reference;
    int32_t type;
    int32_t offset;
};
// kEntryBar and both lists refer to kGalleryBar for one rule each, which keeps the two halves of
// the dialog in step when that bar's own offset changes.
constexpr LayoutRow kLayout[] = {
    {plat::IDCANCEL, 0, 23, -8},
    {plat::IDOK, plat::IDCANCEL, 24, -8},
    {D::kHelp, 0, 20, 8},
    {D::kHelp, 0, 18, -12},
    {plat::IDOK, 0, 18, -12},
    {plat::IDCANCEL, 0, 18, -12},
    {D::kApply, plat::IDOK, 24, -8},
    {D::kApply, 0, 18, -12},
    // The filters take 30 % of the width, the rules the rest; both end on the bars.
    {D::kGalleryList, 0, 2, 8},
    {D::kGalleryList, 0, 7, 300},
    {D::kGalleryList, 0, 8, 8},
    {D::kEntryList, 0, 8, 8},
    {D::kEntryList, D::kGalleryList, 3, 8},
    {D::kEntryList, 0, 5, -8},
    {D::kGalleryBar, plat::IDOK, 17, -16},
    {D::kEntryBar, plat::IDOK, 17, -16},
    {D::kGalleryBar, D::kGalleryList, 2, 0},
    {D::kGalleryBar, D::kGalleryList, 5, 0},
    {D::kEntryBar, D::kEntryList, 2, 0},
    {D::kEntryBar, D::kEntryList, 5, 0},
    {D::kGalleryBar, D::kGalleryBar, 9, -24},
    {D::kEntryBar, D::kGalleryBar, 9, -24},
    {D::kGalleryList, D::kGalleryBar, 11, 0},
    {D::kEntryList, D::kGalleryBar, 11, 0},
};

plat::Rect At(int32_t x, int32_t y, int32_t w, int32_t h) { return plat::Rect::FromSize(x, y, w, h); }

// Null gives an empty text, which later means that no rule is to be created. A number such as 101
// passed as a pointer goes to LoadString, while a real address is copied as a string, so the
// caller's buffer need not outlive the constructor.
std::u16string TextArgument(const char16_t* text) {
    if (!text) return {};
    // A value that fits 16 bits names a string resource, as the callers have always passed it.
    if (reinterpret_cast<uintptr_t>(text) <= 0xFFFF)
        return plat::LoadString(uint32_t(reinterpret_cast<uintptr_t>(text)));
    return text;
}

// A missing filter or UID becomes an empty string, so the result can serve as a map key without
// further tests.
std::u16string UidOf(const CIStoredHighlightFilter& filter) {
    const char16_t* uid = filter.get() ? filter.getUID() : nullptr;
    return uid ? uid : u"";
}

std::u16string FingerprintOf(const CIStoredHighlightFilter& filter) {
    return filter.get() ? filter.get()->Fingerprint() : std::u16string();
}

}  // namespace

// The positions are dialog units for the start; the layout rules take over later. An item with a
// lambda creates its own control object, and that is what lets EntryList, GalleryList and Bar cast
// the result of Control(id) to the concrete class.
plat::DialogTemplate CNewHighlightDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Highlight settings";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME;
    t.rect = At(0, 0, 400, 200);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    const uint32_t list = plat::WS_BORDER | plat::WS_TABSTOP;
    t.items = {
        {HighlightGalleryList::GetWndClassName(), u"ListCtrl", kGalleryList, list, 0, At(7, 7, 191, 151),
         [] { return HighlightGalleryList::MakeDialogControl(); }},
        {HighlightEntryList::GetWndClassName(), u"ListCtrl", kEntryList, list, 0, At(204, 7, 189, 151),
         [] { return HighlightEntryList::MakeDialogControl(); }},
        {ListButtonBar::kClassName, u"Custom1", kGalleryBar, 0, 0, At(7, 160, 191, 14),
         [] { return std::make_unique<ListButtonBar>(); }},
        {ListButtonBar::kClassName, u"Custom1", kEntryBar, 0, 0, At(204, 159, 189, 14),
         [] { return std::make_unique<ListButtonBar>(); }},
        {u"Button",
         u"OK",
         plat::IDOK,
         plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
         0,
         At(288, 179, 50, 12),
         {}},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, At(344, 179, 50, 12), {}},
        {u"Button", u"Help", kHelp, plat::WS_TABSTOP, 0, At(7, 179, 50, 12), {}},
        {u"Button", u"&Apply", kApply, plat::WS_TABSTOP, 0, At(230, 179, 50, 12), {}},
    };
    return t;
}

CNewHighlightDialog::CNewHighlightDialog(CIStoredHighlightFilter filter, const char16_t* text,
                                         plat::Hwnd notify, EditDialogHost* host)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      m_host(host),
      m_resultFilter(std::move(filter)),
      m_initialText(TextArgument(text)),
      m_notifyWindow(notify) {
    // The template names these window classes, so they must be registered before the dialog
    // creates its children.
    ListButtonBar::RegisterClass();
    HighlightGalleryList::RegisterClass();
    HighlightEntryList::RegisterClass();
}

// OnCloseCmd and WM_DESTROY release the busy flag as well, so Release has to bear repeated calls.
// The window is destroyed here, while the members its message handler uses still exist.
CNewHighlightDialog::~CNewHighlightDialog() {
    m_busy.Release();
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

// Null when the control does not exist or is of another class, which is why callers test the
// result.
HighlightEntryList* CNewHighlightDialog::EntryList() const {
    return dynamic_cast<HighlightEntryList*>(Control(kEntryList));
}
HighlightGalleryList* CNewHighlightDialog::GalleryList() const {
    return dynamic_cast<HighlightGalleryList*>(Control(kGalleryList));
}
ListButtonBar* CNewHighlightDialog::Bar(int32_t id) const {
    return dynamic_cast<ListButtonBar*>(Control(id));
}

void CNewHighlightDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    // Held until OnCloseCmd, WM_DESTROY or the destructor releases it. Without a host there is no
    // flag to take.
    m_busy.Take(m_host ? m_host->EditDialogBusyFlag() : nullptr);
    // Only now: a download merged while the dialog waited belongs to what Cancel restores.
    CIGallery gallery = AppGallery();
    if (gallery.get()) m_snapshot = CIGallery(gallery.get()->Clone(), true);
    // Text without a filter means that a new filter has to be made for it. This comes after the
    // snapshot, so Cancel takes the new filter away again.
    if (!m_resultFilter.get() && !m_initialText.empty() && gallery.get()) {
        m_resultFilter = gallery.createHighlightFilter();
        AssignNewUid(m_resultFilter);
        m_resultFilter.setName(kNewFilterName);
        m_newFilter = true;
    }
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(SmallProgramIcon().ToLResult()));
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::PackPointer<plat::WParam>(font), 1);
    HighlightEntryList* entries = EntryList();
    HighlightGalleryList* galleryList = GalleryList();
    if (entries) entries->AttachParent(m_resultFilter);
    if (galleryList) galleryList->AttachParent(gallery);
    if (entries) entries->LoadColumnWidths(kEntryWidthsKey, kEntryWidths);
    if (galleryList) galleryList->LoadColumnWidths(kGalleryWidthsKey, kGalleryWidths);
    // The link runs both ways: the bar sends its commands to the list's window, not to the dialog,
    // and the list knows its bar. That is why ProcessWindowMessage has no case for ID_ADD and the
    // other buttons.
    if (ListButtonBar* bar = Bar(kGalleryBar); bar && galleryList) {
        bar->SetNotifyWindow(galleryList->GetHwnd());
        galleryList->SetButtonBar(bar);
        bar->AddButtons({int32_t(ID_ADD), int32_t(ID_DELETE), int32_t(ID_COPY_ENTRY)});
    }
    if (ListButtonBar* bar = Bar(kEntryBar); bar && entries) {
        bar->SetNotifyWindow(entries->GetHwnd());
        entries->SetButtonBar(bar);
        bar->AddButtons({int32_t(ID_ADD), int32_t(ID_DELETE), int32_t(ID_COPY_ENTRY), int32_t(ID_MOVE_UP),
                         int32_t(ID_MOVE_DOWN)});
    }
    SelectStartLine();
    // The timer message comes through the queue, thus after this handler has returned, and then
    // opens the new filter's line for editing.
    if (m_newFilter) plat::SetTimer(hwnd, kNameEditorTimer, kNameEditorDelayMs);
    plat::SetTimer(hwnd, kChangeTimer, kChangeIntervalMs);
    AddLayoutRules();
    InitializeLayout();
    RestoreStoredPlacement(hwnd, kPlacementName, m_host ? m_host->MainWindow() : plat::Hwnd());
    // This baseline is taken after a new filter or rule has been added, so the first tick reports
    // what changes from here on.
    for (uint64_t i = 0; gallery.get() && i < gallery.getHighlightFilterCount(); ++i) {
        const CIStoredHighlightFilter filter = gallery.getHighlightFilterAt(i);
        m_filterStates.insert_or_assign(UidOf(filter), FingerprintOf(filter));
    }
}

// Looks for the start filter by name; the first line with an equal name wins. A given text becomes
// the expression of a new rule in that filter, and the last rule line is then selected. If no line
// is selected after that, the first one is. Either way m_resultFilter ends as the filter under the
// selection, if there is one.
void CNewHighlightDialog::SelectStartLine() {
    HighlightGalleryList* galleryList = GalleryList();
    HighlightEntryList* entries = EntryList();
    if (!galleryList) return;
    const int64_t count = int64_t(galleryList->Count());
    if (m_resultFilter.get() && count > 0) {
        const std::u16string name = m_resultFilter.getName() ? m_resultFilter.getName() : u"";
        int64_t found = -1;
        for (int64_t i = 0; i < count && found < 0; ++i) {
            const CIStoredHighlightFilter filter = galleryList->ChildAt(i);
            const char16_t* own = filter.get() ? filter.getName() : nullptr;
            if (own && name == own) found = i;
        }
        if (found >= 0) {
            // The line's own filter replaces the one passed in, so the rule is added to what the
            // list shows.
            m_resultFilter = galleryList->ChildAt(found);
            if (!m_initialText.empty()) {
                CIHighlightSetting rule = m_resultFilter.createHighlightSetting();
                CIFindSetting match = rule.get() ? rule.getMatch() : CIFindSetting();
                if (match.get()) match.setExpression(m_initialText.c_str());
            }
            galleryList->ClearSelection(false);
            galleryList->SelectLine(found, 0, false, false);
            if (!m_initialText.empty() && entries && entries->Count() > 0)
                entries->SelectLine(int64_t(entries->Count()) - 1, 0, false, false);
        }
    }
    if (galleryList->GetSelectedLines().empty() && count > 0) galleryList->SelectLine(0, 0, false, false);
    const CIStoredHighlightFilter selected = galleryList->GetSelectedEntry();
    if (selected.get()) m_resultFilter = selected;
}

void CNewHighlightDialog::AddLayoutRules() {
    ClearRules();
    for (const LayoutRow& row : kLayout) {
        // Type 7 is a share of the width, so 300 must reach the rule as 300 at any resolution,
        // while a pixel distance such as -8 is scaled first.
        const int32_t offset = row.type == 7 ? row.offset : ResizableDialog::ScaleVertical(row.offset);
        AddRule({row.control, row.reference, row.type, offset, 0, {}});
    }
}

// The sender is compared first, so a message from the rule list changes nothing. For the gallery
// list, the rule list moves to the filter now selected.
void CNewHighlightDialog::OnListSelectionChanged(plat::Hwnd list) {
    HighlightGalleryList* galleryList = GalleryList();
    HighlightEntryList* entries = EntryList();
    if (!galleryList || !entries || list != galleryList->GetHwnd()) return;
    entries->ReplaceParent(galleryList->GetSelectedEntry());
}

// Hands the selected filter to the notify window while the dialog stays open. The message carries
// this object as its LPARAM, and SendMessage returns only after the receiver has handled it, so
// the pointer need hold only for that call.
void CNewHighlightDialog::OnApply() {
    HideTitleTip();
    if (!m_resultFilter.get()) return;
    if (HighlightGalleryList* galleryList = GalleryList()) m_resultFilter = galleryList->GetSelectedEntry();
    if (m_notifyWindow)
        plat::SendMessage(m_notifyWindow, HighlightDialogApplyMessageId(), 0,
                          plat::PackPointer<plat::LParam>(this));
}

void CNewHighlightDialog::OnTimer(uintptr_t id) {
    if (id == kNameEditorTimer) {
        // A timer repeats until it is killed, and the editor is to open once.
        plat::KillTimer(GetHwnd(), kNameEditorTimer);
        HighlightGalleryList* galleryList = GalleryList();
        const std::vector<int64_t> lines =
            galleryList ? galleryList->GetSelectedLines() : std::vector<int64_t>();
        if (m_newFilter && !lines.empty()) {
            TreeListEvent open;
            // A made-up double click on the first column goes through the list's own event
            // handler. The column id is -1 if the list has no columns.
            MakeTreeListTextEvent(
                open, TreeListEventKind::DoubleClick, u"", 0, lines.front(), 0,
                galleryList->Layout().columns.empty() ? -1 : galleryList->Layout().columns[0].id);
            galleryList->HandleListEvent(open);
        }
    } else if (id == kChangeTimer) {
        CheckHighlightChanges();
    }
}

// Compares each filter in the gallery with the fingerprint last reported for its UID. With A
// stored and B found, B is stored and the UID broadcast; the next tick finds B on both sides and
// stays quiet.
void CNewHighlightDialog::CheckHighlightChanges() {
    CIGallery gallery = AppGallery();
    for (uint64_t i = 0; gallery.get() && i < gallery.getHighlightFilterCount(); ++i) {
        const CIStoredHighlightFilter filter = gallery.getHighlightFilterAt(i);
        const std::u16string uid = UidOf(filter);
        const std::u16string fingerprint = FingerprintOf(filter);
        // A new UID starts with an empty string, so the added flag is needed to report a new
        // filter whose own fingerprint is empty too.
        auto [at, added] = m_filterStates.try_emplace(uid);
        if (added || at->second != fingerprint) {
            at->second = fingerprint;
            if (m_host) m_host->BroadcastChangeHighlights(uid);
        }
    }
}

void CNewHighlightDialog::OnCloseCmd(int32_t id) {
    // Lets the first close through and drops later ones, so the snapshot is not restored twice.
    if (m_closed) return;
    m_closed = true;
    HighlightGalleryList* galleryList = GalleryList();
    if (HighlightEntryList* entries = EntryList()) entries->SaveColumnWidths(kEntryWidthsKey);
    if (galleryList) galleryList->SaveColumnWidths(kGalleryWidthsKey);
    m_busy.Release();
    plat::KillTimer(GetHwnd(), kNameEditorTimer);
    plat::KillTimer(GetHwnd(), kChangeTimer);
    plat::EndDialog(GetHwnd(), id);
    AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, GetHwnd(),
                                                     m_host ? m_host->MainWindow() : plat::Hwnd());
    HideTitleTip();
    CIGallery gallery = AppGallery();
    if (id == plat::IDOK) {
        if (m_resultFilter.get() && galleryList) {
            m_resultFilter = galleryList->GetSelectedEntry();
            const std::vector<int64_t> lines = galleryList->GetSelectedLines();
            if (lines.size() == 1 && gallery.get()) gallery.moveHighlightFilter(uint64_t(lines.front()), 0);
        }
    } else {
        // Assign fills the existing gallery object instead of replacing it. The check afterwards
        // broadcasts a filter only if its restored state differs from the one last reported: an
        // edit already announced is followed by its old form, an edit made since the last tick
        // needs no message.
        if (gallery.get() && m_snapshot.get()) gallery.get()->Assign(m_snapshot.get());
        CheckHighlightChanges();
        m_resultFilter = CIStoredHighlightFilter();
    }
}

bool CNewHighlightDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                               plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // The cases below belong to map 0; other maps go straight to the base class.
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    if (msg == ListSelectionChangedMessageId()) {
        OnListSelectionChanged(plat::Hwnd::FromParam(uintptr_t(lParam)));
        result = 0;
        return true;
    }
    if (msg == plat::WM_TIMER && (wParam == kNameEditorTimer || wParam == kChangeTimer)) {
        OnTimer(uintptr_t(wParam));
        result = 0;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        const auto id = int32_t(plat::LoWord(wParam));
        if (id == plat::IDOK || id == plat::IDCANCEL) {
            OnCloseCmd(id);
            result = 0;
            return true;
        }
        if (id == kApply) {
            OnApply();
            result = 0;
            return true;
        }
        if (id == kHelp) {
            if (m_host) m_host->ShowHelpTopic(kHelpTopic);
            result = 0;
            return true;
        }
    }
    // These two lines add a side effect without returning, so the layout code and the base class
    // still see both messages.
    if (msg == plat::WM_DESTROY) m_busy.Release();
    if (msg == plat::WM_MOVE) HideTitleTip();
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna

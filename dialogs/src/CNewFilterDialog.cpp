/*
 * Runs a resizable dialog that edits the stored content filters of the live configuration, with
 * filters in one list and the entries of the selected filter in the other. The constructor clones
 * the gallery before any change, so that Cancel can assign the clone back. OK keeps the edits and
 * hands over the selected filter, while "Save (no apply)" keeps the edits but hands over none.
 * Opening binds the lists first, then selects a start row, then applies the layout; afterwards a
 * message from the filter list rebinds the entry list at each selection change. m_resultFilter
 * holds the outcome.
 */
#include "dialogs/CNewFilterDialog.h"

#include <utility>

#include "config/AppConfigRoot.h"
#include "dialogs/FilterListSupport.h"
#include "dialogs/StoredPlacement.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

using D = CNewFilterDialog;

// Internal linkage gives this dialog its own slot, separate from the function of the same name
// used by the alias dialog. All instances of this dialog share it.
CNewFilterDialog::HelpHandler& HelpSlot() {
    static CNewFilterDialog::HelpHandler handler;
    return handler;
}

constexpr int32_t kGalleryWidths[] = {120, 50, 80, 80};
constexpr int32_t kEntryWidths[] = {45, 350, 45, 60, 350};

// The gallery is fetched again by the constructor, OnInitDialog and OnCloseCmd, and each of them
// has to cope with an empty result.
CIGallery AppGallery() {
    const CIAppConfig root = config::GetAppConfigRoot();
    return root.get() ? root.getGallery() : CIGallery();
}

// {control, reference, attach type, offset (96-dpi pixels, or per mille for type 7), second offset}
struct LayoutRow {
    int32_t control;
    int32_t reference;
    int32_t type;
    int32_t offset;
    // Passed on to the layout rule without DPI scaling; each row of the table has 0 here.
    int32_t extra;
};
constexpr LayoutRow kLayout[] = {
    // The button row: Cancel rightmost, OK and "Save (no apply)" each left of the next, Help left.
    {plat::IDCANCEL, 0, 23, -8, 0},
    {plat::IDOK, plat::IDCANCEL, 24, -8, 0},
    {D::kHelp, 0, 20, 8, 0},
    {D::kHelp, 0, 18, -12, 0},
    {plat::IDOK, 0, 18, -12, 0},
    {plat::IDCANCEL, 0, 18, -12, 0},
    {D::kSaveNoApply, plat::IDOK, 24, -8, 0},
    {D::kSaveNoApply, 0, 18, -12, 0},
    // The gallery takes 30 % of the width, the entries the rest; both end on the bars.
    {D::kGalleryList, 0, 2, 8, 0},
    {D::kGalleryList, 0, 7, 300, 0},
    {D::kGalleryList, 0, 8, 8, 0},
    {D::kEntryList, 0, 8, 8, 0},
    {D::kEntryList, D::kGalleryList, 3, 8, 0},
    {D::kEntryList, 0, 5, -8, 0},
    {D::kGalleryBar, plat::IDOK, 11, -12, 0},
    {D::kEntryBar, plat::IDOK, 11, -12, 0},
    {D::kGalleryBar, D::kGalleryBar, 9, -24, 0},
    {D::kEntryBar, D::kGalleryBar, 9, -24, 0},
    {D::kGalleryList, D::kGalleryBar, 11, 0, 0},
    {D::kEntryList, D::kGalleryBar, 11, 0, 0},
    {D::kEntryBar, D::kEntryList, 2, 0, 0},
    {D::kEntryBar, D::kEntryList, 5, 0, 0},
    {D::kGalleryBar, D::kGalleryList, 2, 0, 0},
    {D::kGalleryBar, D::kGalleryList, 5, 0, 0},
};

// Height is fixed at 12 dialog units, while y and width are parameters because "Save (no apply)"
// needs 61 units where the other buttons take 50.
plat::DialogItem Button(const char16_t* text, int32_t id, int32_t x, int32_t y, int32_t width,
                        uint32_t style) {
    return {u"Button", text, id, plat::WS_TABSTOP | style, 0, plat::Rect::FromSize(x, y, width, 12), {}};
}

}  // namespace

// The handler outlives any single dialog, so whatever it captures must stay valid until it is
// replaced.
void CNewFilterDialog::SetHelpHandler(HelpHandler handler) { HelpSlot() = std::move(handler); }

// WS_THICKFRAME lets the user resize the window. The rectangles matter only until the layout rules
// take over in OnInitDialog.
plat::DialogTemplate CNewFilterDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Content filter";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME;
    t.rect = plat::Rect::FromSize(0, 0, 400, 200);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    const uint32_t list = plat::WS_BORDER | plat::WS_TABSTOP;
    t.items = {
        {ContentFilterGalleryList::GetWndClassName(), u"ListCtrl", kGalleryList, list, 0,
         plat::Rect::FromSize(7, 7, 194, 147), [] { return ContentFilterGalleryList::MakeDialogControl(); }},
        {ContentFilterEntryList::GetWndClassName(), u"ListCtrl", kEntryList, list, 0,
         plat::Rect::FromSize(204, 7, 195, 147), [] { return ContentFilterEntryList::MakeDialogControl(); }},
        {ListButtonBar::kClassName, u"Custom1", kGalleryBar, 0, 0, plat::Rect::FromSize(7, 155, 195, 12),
         [] { return std::make_unique<ListButtonBar>(); }},
        {ListButtonBar::kClassName, u"Custom1", kEntryBar, 0, 0, plat::Rect::FromSize(204, 155, 195, 12),
         [] { return std::make_unique<ListButtonBar>(); }},
        Button(u"Cancel", plat::IDCANCEL, 343, 180, 50, plat::BS_PUSHBUTTON),
        Button(u"OK", plat::IDOK, 282, 180, 50, plat::BS_DEFPUSHBUTTON),
        Button(u"Save (no apply)", kSaveNoApply, 215, 179, 61, plat::BS_PUSHBUTTON),
        Button(u"Help", kHelp, 7, 179, 50, plat::BS_PUSHBUTTON),
    };
    return t;
}

// The filter parameter is also an output: if it comes in empty together with some text, and a
// gallery exists, the caller's variable is set to a newly created filter before the dialog is
// shown.
CNewFilterDialog::CNewFilterDialog(CIStoredContentFilter& filter, std::u16string_view text, Options options)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      m_options(options),
      m_resultFilter(filter),
      m_entryText(text) {
    ListButtonBar::RegisterClass();
    ContentFilterGalleryList::RegisterClass();
    ContentFilterEntryList::RegisterClass();
    CIGallery gallery = AppGallery();
    // Taken before createFilter below, so the clone lacks the new filter and Cancel removes it
    // from the gallery.
    if (gallery.get()) m_backup = CIGallery(gallery.get()->Clone(), true);
    // The text is not stored in the new filter yet; SelectStartLine adds an entry for it after
    // locating the filter in the list.
    if (!filter.get() && !m_entryText.empty() && gallery.get()) {
        filter = gallery.createFilter();
        EnsureStoredFilterUid(filter);
        filter.setName(kNewFilterName);
        m_resultFilter = filter;
    }
}

CNewFilterDialog::~CNewFilterDialog() {
    // Covers a dialog that is destroyed without having been closed through OnCloseCmd; after a
    // normal close this is a repeated release.
    m_busy.Release();
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

// Gives null if the control is missing or of another type. The callers then skip the steps for
// that list and carry on with the rest.
ContentFilterEntryList* CNewFilterDialog::EntryList() const {
    return dynamic_cast<ContentFilterEntryList*>(Control(kEntryList));
}
ContentFilterGalleryList* CNewFilterDialog::GalleryList() const {
    return dynamic_cast<ContentFilterGalleryList*>(Control(kGalleryList));
}
ListButtonBar* CNewFilterDialog::Bar(int32_t id) const { return dynamic_cast<ListButtonBar*>(Control(id)); }

// Order matters here: the example filter must exist before the lists are attached, and the lists
// must be attached before a start row can be selected.
void CNewFilterDialog::OnInitDialog() {
    m_busy.Take(m_options.busyFlag);
    CIGallery gallery = AppGallery();
    // Screenshot mode puts a sample filter with two entries, "Error" and "Warning", into the live
    // gallery. m_exampleFilter remembers the object so that OnCloseCmd can take it out again on
    // OK.
    if (m_options.screenshot && gallery.get()) {
        m_exampleFilter = gallery.createFilter();
        m_resultFilter = m_exampleFilter;
        m_exampleFilter.setName(u"Errors and warnings");
        m_exampleFilter.setFilePattern(u"ServerLo.*\\.log");
        m_exampleFilter.setFilterRemoves(false);
        for (const char16_t* text : {u"Error", u"Warning"}) {
            CIFilterSetting entry = m_exampleFilter.createFilterSetting();
            CIFindSetting match = entry.get() ? entry.getStartMatch() : CIFindSetting();
            // An entry without a start match cannot hold an expression, so it is passed over and
            // the next text is tried.
            if (!match.get()) continue;
            match.setExpression(text);
            match.setMatchCase(true);
        }
    }
    plat::SendMessage(GetHwnd(), plat::WM_SETICON, plat::ICON_BIG,
                      plat::LParam(SmallProgramIcon().ToLResult()));
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(GetHwnd(), plat::WM_SETFONT, plat::PackPointer<plat::WParam>(font), 1);
    ContentFilterEntryList* entries = EntryList();
    ContentFilterGalleryList* galleryList = GalleryList();
    // m_resultFilter may still be empty at this point, namely when the caller passed neither a
    // filter nor text and screenshot mode is off.
    if (entries) entries->AttachParent(m_resultFilter);
    if (galleryList) galleryList->AttachParent(gallery);
    if (entries) entries->LoadColumnWidths(kEntryWidthsKey, kEntryWidths);
    if (galleryList) galleryList->LoadColumnWidths(kGalleryWidthsKey, kGalleryWidths);
    // The bar and its list need each other: the bar gets the list's window for its notifications,
    // and the list gets the bar to update its buttons.
    if (ListButtonBar* bar = Bar(kGalleryBar); bar && galleryList) {
        bar->AddButtons({int32_t(ID_ADD), int32_t(ID_DELETE), int32_t(ID_COPY_ENTRY)});
        bar->SetNotifyWindow(galleryList->GetHwnd());
        galleryList->SetButtonBar(bar);
    }
    if (ListButtonBar* bar = Bar(kEntryBar); bar && entries) {
        // Entries can be moved up and down, unlike the filters, whose bar above has no such
        // buttons.
        bar->AddButtons({int32_t(ID_ADD), int32_t(ID_DELETE), int32_t(ID_COPY_ENTRY), int32_t(ID_MOVE_UP),
                         int32_t(ID_MOVE_DOWN)});
        bar->SetNotifyWindow(entries->GetHwnd());
        entries->SetButtonBar(bar);
    }
    SelectStartLine();
    AddLayoutRules();
    InitializeLayout();
    // Comes after the layout is initialized, so a size change made by restoring the placement
    // meets rules that are already in force.
    RestoreStoredPlacement(GetHwnd(), kPlacementName, m_options.mainWindow);
    if (galleryList) {
        const CIStoredContentFilter selected = galleryList->GetSelectedEntry();
        // OnCloseCmd looks at the selection on OK only when m_resultFilter is set, so the start
        // selection is stored here even if the caller came without a filter.
        if (selected.get()) m_resultFilter = selected;
    }
}

// Looks up the wanted filter in the gallery, adds the caller's text as a new entry and falls back
// to the first row if nothing ends up selected.
void CNewFilterDialog::SelectStartLine() {
    ContentFilterGalleryList* galleryList = GalleryList();
    ContentFilterEntryList* entries = EntryList();
    if (!galleryList) return;
    const int64_t count = int64_t(galleryList->Count());
    if (m_resultFilter.get() && count > 0) {
        int64_t found = -1;
        for (int64_t i = 0; i < count && found < 0; ++i) {
            const CIStoredContentFilter filter = galleryList->ChildAt(i);
            // Filters are matched with Compare rather than by object identity, so a separate copy
            // held by the caller can be found too. The first match ends the loop.
            if (filter.get() && filter.get()->Compare(m_resultFilter.get()) == 0) found = i;
        }
        if (found >= 0) {
            // Switching to the gallery's object matters for the next step: the new entry has to go
            // into the filter on display, not into the caller's copy.
            m_resultFilter = galleryList->ChildAt(found);
            if (!m_entryText.empty()) {
                CIFilterSetting entry = m_resultFilter.createFilterSetting();
                CIFindSetting match = entry.get() ? entry.getStartMatch() : CIFindSetting();
                if (match.get()) match.setExpression(m_entryText.c_str());
                galleryList->SelectLine(found, 0, false, false);
                // The new entry is taken to be the last row, so with 3 entries row 2 is selected.
                // The count is checked first because an empty list would give row -1.
                if (entries && entries->Count() > 0)
                    entries->SelectLine(int64_t(entries->Count()) - 1, 0, false, false);
            } else {
                galleryList->ClearSelection(false);
                galleryList->SelectLine(found, 0, false, false);
            }
        }
    }
    // Also reached when the wanted filter was not found. With an empty gallery there is no row 0
    // to select, hence the count check.
    if (!galleryList->GetSelectedEntry().get() && count > 0) {
        galleryList->ClearSelection(false);
        galleryList->SelectLine(0, 0, false, false);
    }
}

void CNewFilterDialog::AddLayoutRules() {
    // Old rules are dropped first, so a repeated call does not add the table a second time.
    ClearRules();
    for (const LayoutRow& row : kLayout) {
        // Only pixel offsets follow the DPI: 8 becomes 16 at 192 dpi, while the 300 per mille of
        // type 7 is a share of the width and stays as it is.
        const int32_t offset = row.type == 7 ? row.offset : ResizableDialog::ScaleVertical(row.offset);
        AddRule({row.control, row.reference, row.type, offset, row.extra, {}});
    }
}

void CNewFilterDialog::OnGallerySelectionChanged() {
    ContentFilterGalleryList* galleryList = GalleryList();
    ContentFilterEntryList* entries = EntryList();
    if (!galleryList || !entries) return;
    // The UID is ensured before the entry list is bound to the filter. If no filter is selected,
    // the entry list is handed whatever empty entry the filter list returns.
    EnsureStoredFilterUid(galleryList->GetSelectedEntry());
    entries->ReplaceParent(galleryList->GetSelectedEntry());
}

void CNewFilterDialog::ShowHelp() {
    if (HelpSlot()) HelpSlot()(kHelpTopic);
}

void CNewFilterDialog::OnCloseCmd(int32_t id) {
    // EndDialog and the gallery changes below must not run twice, for instance when a second
    // command arrives while the dialog is closing.
    if (m_closed) return;
    m_closed = true;
    m_busy.Release();
    ContentFilterGalleryList* galleryList = GalleryList();
    // Widths are stored whatever the closing id is, so Cancel discards filter edits but keeps
    // column changes.
    if (ContentFilterEntryList* entries = EntryList()) entries->SaveColumnWidths(kEntryWidthsKey);
    if (galleryList) galleryList->SaveColumnWidths(kGalleryWidthsKey);
    m_result = id;
    plat::EndDialog(GetHwnd(), id);
    AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, GetHwnd(), m_options.mainWindow);
    HideTitleTip();
    CIGallery gallery = AppGallery();
    switch (id) {
        case plat::IDOK:
            if (m_resultFilter.get() && galleryList) {
                // The selection at closing time decides the result, not the filter the dialog was
                // opened with.
                m_resultFilter = galleryList->GetSelectedEntry();
                const std::vector<int64_t> lines = galleryList->GetSelectedLines();
                // Only a single selected row is moved. Row 3 of A, B, C, D goes to the front,
                // giving D, A, B, C.
                if (lines.size() == 1 && gallery.get()) gallery.moveFilter(uint64_t(lines.front()), 0);
            }
            if (m_exampleFilter.get() && gallery.get()) {
                for (uint64_t i = 0; i < gallery.getFilterCount(); ++i) {
                    // The move above may have changed the position, so the sample is searched for
                    // by object identity; a user's filter with equal content is not touched.
                    if (gallery.getFilterAt(i).get() == m_exampleFilter.get()) {
                        gallery.removeFilterAt(i);
                        // Removal shifts the later filters down by one, so the loop stops instead
                        // of continuing with outdated indexes.
                        break;
                    }
                }
            }
            break;
        case plat::IDCANCEL:
            // The clone predates the sample filter and any new filter, so assigning it removes
            // both along with the user's edits.
            if (gallery.get() && m_backup.get()) gallery.get()->Assign(m_backup.get());
            m_resultFilter = CIStoredContentFilter();
            break;
        // ProcessWindowMessage passes three ids to this method, so from there this case means
        // kSaveNoApply: the gallery keeps its edits, and the empty result tells the caller that
        // there is no filter to apply.
        default:
            m_resultFilter = CIStoredContentFilter();
            break;
    }
}

// Handles the dialog's own messages first, then offers the rest to the layout code and finally to
// the base class. Messages with a nonzero mapId skip all of this and go straight to the base.
bool CNewFilterDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                            plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        // For WM_INITDIALOG a result of 1 leaves setting the initial keyboard focus to the system.
        result = 1;
        return true;
    }
    if (msg == ListSelectionChangedMessageId()) {
        ContentFilterGalleryList* galleryList = GalleryList();
        // The sender's window handle arrives in lParam. Selection changes in the entry list are
        // consumed too, but must not rebind that list to its parent.
        if (galleryList && plat::Hwnd::FromParam(uintptr_t(lParam)) == galleryList->GetHwnd())
            OnGallerySelectionChanged();
        result = 0;
        return true;
    }
    if (msg == plat::WM_HELP) {
        ShowHelp();
        result = 1;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        const auto id = int32_t(plat::LoWord(wParam));
        if (id == plat::IDOK || id == plat::IDCANCEL || id == kSaveNoApply) {
            OnCloseCmd(id);
            result = 0;
            return true;
        }
        if (id == kHelp) {
            ShowHelp();
            result = 0;
            return true;
        }
    }
    // The flag is also released when the window goes away without a closing command. There is no
    // return, so the message continues to the handlers below.
    if (msg == plat::WM_DESTROY) m_busy.Release();
    if (msg == plat::WM_MOVE) HideTitleTip();
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna

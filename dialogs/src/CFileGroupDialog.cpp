/*
 * Edits file groups through three linked lists: the groups, the entries of the selected group and
 * the files that match it at present. The selected line sets m_current, from which
 * OnCurrentLineChanged feeds the other two lists and UpdateControls sets the options and the
 * warning tip. Edits go straight into the groups, and no step here takes them back on Cancel. The
 * matching files are found by an update that may still be running at the end, so OnCloseCmd stops
 * it and waits before it ends the dialog.
 */
#include "dialogs/CFileGroupDialog.h"

#include <array>

#include "dialogs/StoredPlacement.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

plat::HIcon ProgramIcon() {
    // Loaded on first use and kept for the life of the process, in the small icon size that
    // applied at that moment.
    static const plat::HIcon icon =
        plat::IconStore::Load(CFileGroupDialog::kProgramIcon, plat::GetSystemMetrics(plat::SM_CXSMICON));
    return icon;
}

plat::MsgId RefocusMessageId() {
    // The registered id is the same each time for this string and does not collide with message
    // numbers chosen by other code.
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CFileGroupDialog::Refocus");
    return id;
}

// Process-wide: a call made while one runs (through the notices it causes) does nothing.
bool g_updatingControls = false;

// Default widths for the group, entry and matching-file lists, one number per column; a column
// added to a list needs one here too.
constexpr std::array<int32_t, 1> kGroupWidths = {350};
constexpr std::array<int32_t, 5> kEntryWidths = {60, 400, 80, 80, 80};
constexpr std::array<int32_t, 3> kMatchWidths = {550, 100, 80};

}  // namespace

CFileGroupDialog::CFileGroupDialog(CIFileGroups groups)
    : CCtlColored<plat::Dialog>(MakeTemplate()), m_groups(std::move(groups)) {
    // The template names these three window classes, so they are registered before the window can
    // be created.
    CFileGroupList::RegisterWindowClass();
    EntryList::RegisterWindowClass();
    MatchList::RegisterWindowClass();
}

CFileGroupDialog::~CFileGroupDialog() {
    // Done in the body, while m_groups and m_current, which the message handlers use, are still
    // alive.
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

plat::DialogTemplate CFileGroupDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"File group settings";
    t.style =
        plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN;
    t.rect = plat::Rect::FromSize(0, 0, 435, 269);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    // Adds WS_VISIBLE to each control. The order of the calls below is also the tab order, so a
    // control moved in this list is reached at another point with the Tab key.
    const auto item = [&t](const char16_t* className, const char16_t* text, int32_t id, uint32_t style,
                           plat::Rect rect) {
        plat::DialogItem d;
        d.className = className;
        d.text = text;
        d.id = id;
        d.style = style | plat::WS_VISIBLE;
        d.rect = rect;
        t.items.push_back(std::move(d));
    };
    const uint32_t tab = plat::WS_TABSTOP;
    const uint32_t check = plat::BS_AUTOCHECKBOX | tab;
    using R = plat::Rect;
    item(u"Static", u"&Groups:", kGroupsLabelId, plat::SS_LEFT, R::FromSize(7, 8, 24, 9));
    item(CFileGroupList::kWindowClass, u"ListCtrl", kGroupListId, tab | plat::WS_BORDER,
         R::FromSize(114, 7, 314, 58));
    item(u"Button", u"&Add", kAddGroupId, tab, R::FromSize(249, 70, 50, 12));
    item(u"Button", u"&Delete", kDeleteGroupId, tab, R::FromSize(378, 70, 50, 12));
    item(u"Static", u"", kSeparatorId, plat::SS_LEFT | plat::WS_BORDER, R::FromSize(14, 104, 337, 1));
    item(u"Static", u"&Files:", kFilesLabelId, plat::SS_LEFT, R::FromSize(8, 108, 24, 9));
    item(EntryList::kWindowClass, u"ListCtrl", kEntryListId, tab | plat::WS_BORDER,
         R::FromSize(115, 108, 313, 51));
    item(u"Button", u"A&dd file", kAddFileId, tab, R::FromSize(251, 183, 50, 12));
    item(u"Button", u"&Remove", kRemoveFileId, tab, R::FromSize(378, 183, 50, 12));
    item(u"Button", u"Close current files", kCloseFilesId, check, R::FromSize(14, 205, 72, 10));
    // Starts disabled; UpdateControls enables it once a group is selected.
    item(u"Button", u"Browse for sample", kBrowseSampleId, check | plat::WS_DISABLED,
         R::FromSize(164, 206, 75, 10));
    item(u"Button", u"Merge files", kMergeFilesId, check, R::FromSize(164, 218, 51, 10));
    item(u"Button", u"Auto delete target", kAutoDeleteId, check, R::FromSize(226, 217, 51, 10));
    item(u"Static", u"Target file:", kTargetLabelId, plat::SS_LEFT, R::FromSize(14, 232, 33, 8));
    item(u"Edit", u"", kTargetFileId, tab | plat::WS_BORDER | plat::ES_AUTOHSCROLL,
         R::FromSize(144, 236, 48, 12));
    item(u"Button", u"OK", plat::IDOK, tab | plat::BS_DEFPUSHBUTTON, R::FromSize(378, 249, 50, 12));
    item(u"Button", u"&Open", kOpenId, tab, R::FromSize(248, 249, 50, 12));
    item(u"Button", u"Help", kHelpId, tab, R::FromSize(7, 249, 50, 12));
    item(MatchList::kWindowClass, u"ListCtrl", kMatchListId, tab | plat::WS_BORDER,
         R::FromSize(115, 166, 313, 25));
    item(u"Static", u"&Current matches:", kMatchesLabelId, plat::SS_LEFT, R::FromSize(7, 165, 55, 9));
    item(u"Button", u"Merge by timestamps", kMergeTimeStampsId, check, R::FromSize(232, 221, 85, 10));
    return t;
}

// This cast and the two below are unchecked: they rely on the template giving each id its matching
// list class. Callers test for null.
CFileGroupList* CFileGroupDialog::Groups() const {
    return static_cast<CFileGroupList*>(Control(kGroupListId));
}
CFileGroupDialog::EntryList* CFileGroupDialog::Entries() const {
    return static_cast<EntryList*>(Control(kEntryListId));
}
CFileGroupDialog::MatchList* CFileGroupDialog::Matches() const {
    return static_cast<MatchList*>(Control(kMatchListId));
}

// Some rules carry a share in thousandths followed by pixels. The group list has 250 and -32: in a
// client area 600 pixels high at 96 dpi that makes 150 - 32 = 118 pixels. With 1000 and 0 the
// entry list takes the full height of the group list.
void CFileGroupDialog::AddLayoutRules() {
    const auto s = [](int32_t n) { return ResizableDialog::ScaleVertical(n); };
    // Starts from an empty set, so a second call does not add the same rules twice.
    ClearRules();
    AddRules({
        // 1. The button row.
        {plat::IDOK, 0, 23, -s(8), 0, {}},
        {plat::IDOK, 0, 18, -s(12), 0, {}},
        {kHelpId, 0, 20, s(8), 0, {}},
        {kHelpId, 0, 18, -s(12), 0, {}},
        {kOpenId, plat::IDOK, 24, -s(8), 0, {}},
        {kOpenId, 0, 18, -s(12), 0, {}},
        // 2., 3. The lists' right edges; the group list a quarter of the height.
        {kGroupListId, 0, 5, -s(8), 0, {}},
        {kEntryListId, 0, 5, -s(8), 0, {}},
        {kMatchListId, 0, 5, -s(8), 0, {}},
        {kGroupListId, 0, 32, 250, -s(32), {}},
        // 4. The group buttons under the group list.
        {kDeleteGroupId, kGroupListId, 23, 0, 0, {}},
        {kAddGroupId, kGroupListId, 15, s(8), 0, {}},
        {kDeleteGroupId, kAddGroupId, 14, 0, 0, {}},
        // 5. The separator.
        {kSeparatorId, 0, 2, s(8), 0, {}},
        {kSeparatorId, 0, 5, -s(8), 0, {}},
        {kSeparatorId, kAddGroupId, 15, s(8), 0, {}},
        // 6. The entry list as tall as the group list.
        {kEntryListId, kSeparatorId, 15, s(8), 0, {}},
        {kFilesLabelId, kEntryListId, 14, 0, 0, {}},
        {kEntryListId, kGroupListId, 32, 1000, 0, {}},
        // 7. The entry buttons.
        {kRemoveFileId, kEntryListId, 15, s(8), 0, {}},
        {kRemoveFileId, kMatchListId, 23, 0, 0, {}},
        {kAddFileId, kRemoveFileId, 24, -s(8), 0, {}},
        {kAddFileId, kRemoveFileId, 26, 0, 0, {}},
        // 8. The matching-file list under them.
        {kMatchListId, kRemoveFileId, 9, s(8), 0, {}},
        {kMatchListId, kGroupListId, 2, 0, 0, {}},
        {kEntryListId, kGroupListId, 2, 0, 0, {}},
        {kMatchesLabelId, kMatchListId, 14, 0, 0, {}},
        // 9.
        {kAddGroupId, kDeleteGroupId, 24, -s(8), 0, {}},
        // 10. The option band above the buttons: two rows of five columns.
        {kOptionBandId, 0, 2, s(8), 0, {}},
        {kOptionBandId, 0, 5, -s(8), 0, {}},
        {kOptionBandId, plat::IDOK, 8, -s(98), 0, {}},
        {kOptionBandId, plat::IDOK, 11, 0, 0, {}},
        {kOptionRow1Id, kOptionBandId, 28, 0, 0, {}},
        {kOptionRow1Id, kOptionBandId, 8, s(24), 0, {}},
        {kOptionRow1Id, kOptionBandId, 11, s(52), 0, {}},
        {kOptionRow2Id, kOptionBandId, 28, 0, 0, {}},
        {kOptionRow2Id, kOptionBandId, 8, s(52), 0, {}},
        {kOptionRow2Id, kOptionBandId, 11, s(80), 0, {}},
    });
    struct Cell {
        int32_t id;
        int32_t row;
        int32_t first;  // columns from 1
        int32_t last;
    };
    // The option band and its two rows are not controls of the template but named areas that these
    // cells are placed in. At 96 dpi the rows run from 24 to 52 and from 52 to 80 pixels below the
    // top of the band, 28 pixels each.
    constexpr Cell kCells[] = {
        {kCloseFilesId, kOptionRow1Id, 1, 1},      {kBrowseSampleId, kOptionRow1Id, 2, 2},
        {kAutoDeleteId, kOptionRow1Id, 3, 5},      {kMergeFilesId, kOptionRow2Id, 1, 1},
        {kMergeTimeStampsId, kOptionRow2Id, 2, 2}, {kTargetLabelId, kOptionRow2Id, 3, 3},
        {kTargetFileId, kOptionRow2Id, 4, 5},
    };
    // A column is 200 thousandths of the row. kAutoDeleteId with columns 3 to 5 runs from 400 to
    // 1000, with 8 scaled pixels kept free at both ends.
    for (const Cell& c : kCells)
        AddRules({{c.id, c.row, 4, 200 * (c.first - 1), s(8), {}},
                  {c.id, c.row, 7, 200 * c.last, -s(8), {}},
                  {c.id, c.row, 26, 0, 0, {}}});
    // 11. The matching-file list fills down to the options.
    AddRules({{kMatchListId, kGroupListId, 5, 0, 0, {}},
              {kMatchListId, kGroupListId, 2, 0, 0, {}},
              {kMatchListId, kCloseFilesId, 11, -s(8), 0, {}}});
}

void CFileGroupDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(ProgramIcon().ToLResult()));
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
    CFileGroupList* groups = Groups();
    EntryList* entries = Entries();
    MatchList* matches = Matches();
    // The two dependent lists are set up before the groups, because SetGroups can already send a
    // line change that calls SetGroup and StartUpdate on them.
    if (matches) matches->InitColumns();
    if (entries) entries->Init(CIFileGroup());
    if (groups) {
        groups->AddColumn(u"Defined groups", 250, 0, 0, -1, -1, 0);
        // With a group this selects line 0, whose notice starts a first update.
        groups->SetGroups(m_groups);
        groups->InitializeMetrics();
        groups->LoadColumnWidths(kListKey, kGroupWidths);
    }
    if (entries) entries->LoadColumnWidths(kEntryListKey, kEntryWidths);
    if (matches) matches->LoadColumnWidths(kMatchListKey, kMatchWidths);
    if (groups) groups->InvalidateAll();
    // The second request overtakes the first.
    OnCurrentLineChanged(nullptr);
    AddLayoutRules();
    InitializeLayout();
    if (const plat::Hwnd main = plat::GetParent(hwnd)) RestoreStoredPlacement(hwnd, kPlacementName, main);
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelpId), bool(showHelp));
    // Repeated after the placement was restored: moving the window can send WM_MOVE, which hides a
    // tip shown by an earlier update.
    UpdateControls();
}

// A notice from the group list, or null, takes over the new selection. Notices from other lists
// skip that part and only refresh the controls, which is needed because the Remove button depends
// on the selected entry.
void CFileGroupDialog::OnCurrentLineChanged(const plat::NotifyHeader* header) {
    CFileGroupList* groups = Groups();
    if (groups && (!header || header->hwndFrom == groups->GetHwnd())) {
        const std::vector<int64_t> lines = groups->GetSelectedLines();
        // Exactly one selected group becomes current. None or several give an empty wrapper, which
        // clears the other lists' group and disables the group's options.
        m_current = lines.size() == 1 ? groups->GroupAt(lines.front()) : CIFileGroup();
        if (EntryList* entries = Entries()) entries->SetGroup(m_current);
        if (MatchList* matches = Matches()) matches->StartUpdate(m_current);
    }
    UpdateControls();
}

void CFileGroupDialog::ShowTip(int32_t controlId, std::u16string_view title, std::u16string_view text) {
    // Title and control are remembered next to the tip itself, so OnTargetFileChanged can tell
    // whether the tip belongs to its edit box.
    m_tipTitle = title;
    m_tipControl = controlId;
    ShowTitleTipForControl(GetHwnd(), controlId, text, title, kTipIcon, CTitleTip::kPointerAtTop);
}

void CFileGroupDialog::HideTip() {
    m_tipTitle.clear();
    m_tipControl = 0;
    HideTitleTip();
}

// Brings check boxes, target text, enabled states and tip in line with m_current. Without a group
// the boxes are cleared and the text is emptied.
void CFileGroupDialog::UpdateControls() {
    if (g_updatingControls || !IsWindow()) return;
    g_updatingControls = true;
    const plat::Hwnd hwnd = GetHwnd();
    const CIFileGroup& g = m_current;
    const bool has = g.get() != nullptr;
    const struct {
        int32_t id;
        bool on;
    } checks[] = {
        {kCloseFilesId, has && g.getCloseOtherFiles()},
        {kBrowseSampleId, has && g.getBrowseForFile()},
        {kMergeFilesId, has && g.getMergeToSingleFile()},
        {kMergeTimeStampsId, has && g.getMergeTimeStamps()},
        {kAutoDeleteId, has && g.getAutoDeleteMergeTarget()},
    };
    for (const auto& c : checks) plat::CheckDlgButton(hwnd, c.id, c.on ? uint32_t(plat::BST_CHECKED) : 0u);
    const std::u16string target = has ? std::u16string(g.getTargetFile()) : std::u16string();
    // The text is written only if it differs, since setting it would also reset the caret. The
    // change notice this causes reaches OnTargetFileChanged, which returns while the guard is set,
    // so the text is not stored back into the group.
    if (plat::GetDlgItemText(hwnd, kTargetFileId) != target)
        plat::SetDlgItemText(hwnd, kTargetFileId, target);
    // The target name and the auto delete option have a use only when merging is on, so a selected
    // group alone does not enable them.
    const bool merges = has && g.getMergeToSingleFile();
    for (const int32_t id : {kAddFileId, kCloseFilesId, kBrowseSampleId, kMergeFilesId})
        plat::EnableWindow(plat::GetDlgItem(hwnd, id), has);
    plat::EnableWindow(plat::GetDlgItem(hwnd, kTargetFileId), merges);
    plat::EnableWindow(plat::GetDlgItem(hwnd, kAutoDeleteId), merges);
    const EntryList* entries = Entries();
    // Removing a file needs exactly one selected entry.
    plat::EnableWindow(plat::GetDlgItem(hwnd, kRemoveFileId),
                       entries && entries->GetSelectedLines().size() == 1);

    const bool inverted = has && !AreEntryOffsetsValid(g);
    // There is one tip at a time. A missing merge target goes before invalid entry offsets, whose
    // tip appears once a target is set or merging is off. With neither problem the tip is hidden.
    if (merges && target.empty())
        ShowTip(kTargetFileId, kNoTargetTitle, kNoTargetText);
    else if (inverted)
        ShowTip(kEntryListId, kInvalidOffsetsTitle, kInvalidOffsetsText);
    else
        HideTip();
    // The guard must be cleared on the way out: a return added above this line would block all
    // later updates in the process.
    g_updatingControls = false;
}

// Writes the clicked box into the current group. The box has already toggled when this runs, so
// the value read is the new one. Without a group the click is ignored.
void CFileGroupDialog::OnOptionClicked(int32_t id) {
    if (!m_current.get()) return;
    const bool on = plat::IsDlgButtonChecked(GetHwnd(), id) == plat::BST_CHECKED;
    switch (id) {
        case kCloseFilesId:
            // This option and the next change no other control, so both return without a refresh.
            m_current.setCloseOtherFiles(on);
            return;
        case kBrowseSampleId:
            m_current.setBrowseForFile(on);
            return;
        case kMergeFilesId:
            // Merging switches the target box and the auto delete option on or off and may call
            // for the missing target tip, so UpdateControls follows.
            m_current.setMergeToSingleFile(on);
            break;
        case kAutoDeleteId:
            m_current.setAutoDeleteMergeTarget(on);
            break;
        case kMergeTimeStampsId:
            m_current.setMergeTimeStamps(on);
            break;
        default:
            return;
    }
    UpdateControls();
}

void CFileGroupDialog::OnTargetFileChanged() {
    // Besides a missing group this turns away the change notice that UpdateControls itself causes
    // when it sets the text.
    if (!m_current.get() || g_updatingControls) return;
    const std::u16string text = plat::GetDlgItemText(GetHwnd(), kTargetFileId);
    // Stored with each change of the text, so the group is current without waiting for OK.
    m_current.setTargetFile(text.c_str());
    // Takes away only the tip that belongs to this box; a tip about entry offsets stays. Clearing
    // the text shows no tip here, that is left to the next UpdateControls.
    if (!text.empty() && m_tipControl == kTargetFileId) HideTip();
}

// The lists do the work; afterwards the controls are refreshed because selection and entries may
// have changed. Unknown ids return without a refresh.
void CFileGroupDialog::OnListButton(int32_t id) {
    switch (id) {
        case kAddGroupId:
            if (CFileGroupList* groups = Groups()) groups->AddGroup();
            break;
        case kDeleteGroupId:
            if (CFileGroupList* groups = Groups()) groups->RemoveSelected();
            break;
        case kAddFileId:
            if (EntryList* entries = Entries()) entries->AddEntry();
            break;
        case kRemoveFileId:
            if (EntryList* entries = Entries()) entries->RemoveSelected();
            break;
        default:
            return;
    }
    UpdateControls();
}

// Common way out for OK, Cancel and Open. The running update is ended first, then the column
// widths are saved, the dialog is ended and the placement stored; the order of the groups changes
// only for Open.
void CFileGroupDialog::OnCloseCmd(int32_t id) {
    // The loop below dispatches messages, so another close command could arrive while this one is
    // waiting; the flag makes it return at once.
    if (m_closing) return;
    m_closing = true;
    const plat::Hwnd hwnd = GetHwnd();
    // Keeps user input away from the dialog while messages are still handled in the loop.
    plat::EnableWindow(hwnd, false);
    if (MatchList* matches = Matches(); matches && matches->Update().Running()) {
        const plat::HCursor previous = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
        // A pending restart is dropped as well: it would scan again with the stop flag cleared,
        // and a scan waiting on an unreachable folder would hold the dialog.
        matches->Update().StopForClose();
        // Running() is asked again after each message. GetMessage blocks until one arrives, so the
        // wait uses no processor time and the window stays responsive to the system.
        while (matches->Update().Running()) {
            plat::Msg msg;
            const int got = plat::GetMessage(msg);
            if (got <= 0) {
                // The loop outside must end too; the thread is told to stop and joined here.
                if (got == 0) plat::PostQuitMessage(int32_t(msg.wParam));
                matches->Update().StopForClose();
                matches->Update().OnUpdate();
                break;
            }
            plat::DispatchMessage(msg);
        }
        plat::SetCursor(previous);
    }
    // Saved before EndDialog, while the list controls are certain to exist.
    if (CFileGroupList* groups = Groups()) groups->SaveColumnWidths(kListKey);
    if (EntryList* entries = Entries()) entries->SaveColumnWidths(kEntryListKey);
    if (MatchList* matches = Matches()) matches->SaveColumnWidths(kMatchListKey);
    m_endCode = id;
    plat::EndDialog(hwnd, id);
    // EndDialog only asks the modal loop to finish, so the window can still be measured here.
    if (const plat::Hwnd main = plat::GetParent(hwnd))
        AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, hwnd, main);
    if (id == kOpenId && m_current.get() && m_groups.get()) {
        const int index = m_groups.get()->IndexOfGroup(m_current.get());
        // Open brings the selected group to the front: a group at index 2 moves to 0. An index of
        // 0 needs no move, and a negative one means the group was not found.
        if (index > 0) m_groups.get()->MoveGroup(uint64_t(index), 0);
    }
    HideTip();
}

bool CFileGroupDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                            plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // Only map 0 is handled here; other map ids go to the base class untouched.
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    if (msg == plat::WM_CHAR) {
        if (wParam == 45)
            if (CFileGroupList* groups = Groups()) {
                plat::SetFocus(groups->GetHwnd());
                plat::SendMessage(groups->GetHwnd(), plat::WM_KEYDOWN, 45, 0);
            }
        // Character messages end here whichever key was pressed, so neither the layout nor the
        // base class sees them.
        result = 0;
        return true;
    }
    // A request to look for matching files again: the update is started for the group that is
    // current now.
    if (msg == MatchingFileListUpdateMessageId()) {
        if (MatchList* matches = Matches()) matches->StartUpdate(m_current);
        result = 0;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        const int32_t id = int32_t(plat::LoWord(wParam));
        switch (id) {
            case kTargetFileId:
                // Other notices of the edit box, such as a focus change, leave the switch and go
                // on to the layout and the base class.
                if (plat::HiWord(wParam) != plat::EN_CHANGE) break;
                OnTargetFileChanged();
                result = 0;
                return true;
            case plat::IDOK:
            case plat::IDCANCEL:
            case kOpenId:
                // The command id is also the dialog's end code, so the caller can tell Open from
                // OK and Cancel.
                OnCloseCmd(id);
                result = 0;
                return true;
            case kCloseFilesId:
            case kBrowseSampleId:
            case kMergeFilesId:
            case kAutoDeleteId:
            case kMergeTimeStampsId:
                OnOptionClicked(id);
                result = 0;
                return true;
            case kAddGroupId:
            case kDeleteGroupId:
            case kAddFileId:
            case kRemoveFileId:
                OnListButton(id);
                result = 0;
                return true;
            case kHelpId:
                if (showHelp) showHelp(kHelpTopic);
                result = 0;
                return true;
            default:
                break;
        }
    }
    if (msg == plat::WM_HELP) {
        if (showHelp) showHelp(kHelpTopic);
        result = 1;
        return true;
    }
    if (msg == plat::WM_NOTIFY) {
        const auto* header = plat::UnpackPointer<const plat::NotifyHeader>(lParam);
        // Only the line change notice is consumed; others go on, so the lists' remaining notices
        // still reach the base class.
        if (header && header->code == kFileGroupLineChangedCode) {
            OnCurrentLineChanged(header);
            result = 0;
            return true;
        }
    }
    if (msg == plat::WM_ACTIVATE && plat::LoWord(wParam) != 0) {
    }
    // Posted, not sent, so that it is handled after the current message, when the window is being
    // shown. The show message itself goes on to the code below.
    if (msg == plat::WM_SHOWWINDOW && wParam != 0) plat::PostMessage(hwnd, RefocusMessageId(), 0, 0);
    if (msg == RefocusMessageId()) {
        // The focus was given to the control while the window was hidden; the window system
        // only takes it once the window shows.
        const plat::Hwnd focus = plat::GetFocus();
        // Acts only if the focus is on a direct child of this dialog, so it does not take the
        // focus from another window.
        if (focus && plat::GetParent(focus) == hwnd) {
            // The focus is cleared first because setting it to the control that already has it
            // would change nothing.
            plat::SetFocus({});
            plat::SetFocus(focus);
        }
        result = 0;
        return true;
    }
    // Hides the tip but leaves m_tipControl and m_tipTitle as they are; the next UpdateControls
    // shows the tip again if its cause remains.
    if (msg == plat::WM_MOVE) HideTitleTip();
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna

/*
 * Runs the dialog in which the user picks files from folders or from favourite sets. Window
 * messages enter at ProcessWindowMessage and go on to OnNotify, OnInputEvent or a click handler;
 * folder changes meet in NavigateTo, which brings drive list, folder tree, file list and path bar
 * into step. Three flags keep the controls' echoes from coming back as user input: m_busy during a
 * navigation, m_textGuard while code writes a text field, m_ending once the dialog closes.
 * EndWithResult gathers the chosen paths, stores the settings and closes the window.
 */
#include "dialogs/CFileOpenDialog.h"

#include <algorithm>
#include <cmath>

#include "config/AppConfigRoot.h"
#include "dialogs/DialogHelp.h"
#include "dialogs/DirectoryList.h"
#include "dialogs/DriveList.h"
#include "dialogs/FavoriteSetsList.h"
#include "dialogs/FileList.h"
#include "dialogs/FileResultList.h"
#include "dialogs/FolderMemory.h"
#include "dialogs/ListNotification.h"
#include "dialogs/PathSuggestions.h"
#include "dialogs/StoredPlacement.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/core/WindowPos.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CommonList.h"
#include "toolkit/FileOrFolderSuggest.h"
#include "toolkit/ListButtonBar.h"
#include "toolkit/ListColumnStore.h"
#include "toolkit/RedrawLock.h"
#include "toolkit/SplitterControl.h"
#include "toolkit/SuggestControl.h"
#include "toolkit/SuggestEdit.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListControlCore.h"
#include "toolkit/ToolbarClickInfo.h"
#include "toolkit/ToolbarItem.h"
#include "toolkit/UserToolbar.h"

namespace vuna {
namespace {

using Rule = DialogLayoutRule;
using D = CFileOpenDialog;

plat::HIcon ProgramIcon() {
    // Loaded on first use and kept for the life of the program, so later dialogs share the one
    // icon.
    static const plat::HIcon icon =
        plat::IconStore::Load(CFileOpenDialog::kProgramIcon, plat::GetSystemMetrics(plat::SM_CXSMICON));
    return icon;
}

// Saves a flag, sets it, and puts the saved value back at the end of the scope.
class FlagScope {
public:
    // Scopes on the same flag can nest: the inner one puts back the true it found, and the flag
    // falls only when the outermost scope ends. NavigateTo relies on this when a caller has set
    // m_busy already.
    explicit FlagScope(bool& flag) : m_flag(flag), m_saved(flag) { flag = true; }
    ~FlagScope() { m_flag = m_saved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

// Posted by the start: the name field gets the focus once the dialog is on the screen.
constexpr plat::MsgId kFocusNameFieldMessage = plat::WM_APP + 1;

// Posted by a click beside the path bar's buttons: the bar gives the focus back once the click is
// reported, and the path edit takes it after that.
constexpr plat::MsgId kOpenPathEditMessage = plat::WM_APP + 2;
// Posted by a path-bar click that moved to a folder: the folder tree takes the focus once the bar
// gave it back.
constexpr plat::MsgId kFocusFolderTreeMessage = plat::WM_APP + 3;

// Lines of the dialog's popup: under the path edit, and under an arrow of the path bar.
constexpr int32_t kSuggestionLines = 15;
constexpr int32_t kSubfolderLines = 20;

bool EndsWithSlash(std::u16string_view text) { return !text.empty() && text.back() == u'/'; }

// Folds just the letters A to Z, so "*.LOG" equals "*.log", while letters outside that range have
// to match exactly. Texts of different length are unequal at once.
bool SameNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

// One source shared by all dialogs of the program. It starts as an empty function, so callers test
// it before they call it; being a local static, it exists by the time of the first use, even from
// another static's constructor.
CFileOpenDialog::FavoriteFilesSource& FavoriteFiles() {
    static CFileOpenDialog::FavoriteFilesSource source;
    return source;
}

// The favourites collection a "Favorites" line stands for: the configuration's collection of that
// index; an empty handle when there is none.
CIFavoriteSetCollection CollectionOf(const DriveInfo& info) {
    const CIAppConfig root = config::GetAppConfigRoot();
    // The index is tested for being negative before it is cast, and against the count before the
    // lookup; a line of another kind, with a negative index, so ends in an empty handle.
    if (!root.get() || info.collection < 0 ||
        uint64_t(info.collection) >= root.get()->GetFavoriteSetCollectionCount())
        return {};
    return CIFavoriteSetCollection(root.get()->GetFavoriteSetCollectionAt(uint64_t(info.collection)), false);
}

}  // namespace

// The order here is the order of the buttons, since OnInitDialog adds them to the bar one after
// another. The same numbers come back as the command in OnFavoritesCommand.
const int32_t CFileOpenDialog::kFavoritesCommands[6] = {int32_t(ID_ADD),        int32_t(ID_DELETE),
                                                        int32_t(ID_COPY_ENTRY), kEditSetCommand,
                                                        int32_t(ID_MOVE_UP),    int32_t(ID_MOVE_DOWN)};

void CFileOpenDialog::SetFavoriteFilesSource(FavoriteFilesSource source) {
    FavoriteFiles() = std::move(source);
}

plat::Window* CFileOpenDialog::GetFavoriteSetsWindow() const { return m_favoriteSets; }

// Command, button text and age limit in minutes: 24 hours are 24 * 60 = 1440, a year is 365 * 1440
// = 525600. OnInitDialog checks the first entry's button, so it has to stay the one that fits the
// starting age limit.
const CFileOpenDialog::TimeRange CFileOpenDialog::kTimeRanges[8] = {
    {1, u"All", 0},    {2, u"1h", 60},      {3, u"12h", 720},   {4, u"24h", 1440},
    {5, u"48h", 2880}, {6, u"Week", 10080}, {7, u"30d", 43200}, {8, u"Year", 525600},
};

// MakeTemplate gets this object before its members are constructed. That works because the
// template's factories just keep the pointer; they must not write to a member before the
// constructor is through, or the member's own initialisation would follow and undo it.
CFileOpenDialog::CFileOpenDialog(std::u16string folder, bool withFavorites)
    : CCtlColored<plat::Dialog>(MakeTemplate(this)),
      m_withFavorites(withFavorites),
      m_initialFolder(std::move(folder)),
      m_popup(std::make_unique<SuggestControl>()) {}

// The popup is a window of its own and not an item of the template, so it is destroyed separately,
// and before the dialog that was set as its owner.
CFileOpenDialog::~CFileOpenDialog() {
    if (m_popup->IsWindow()) plat::DestroyWindow(m_popup->GetHwnd());
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

// Describes the controls with factories that hand each new object to the window and leave a bare
// pointer in the dialog, which is good for as long as that window lives. Some controls share a
// place on purpose: the path edit lies on the path bar, the favourite sets on the folder tree, the
// result list on the file list. ShowPathBar and ShowMode decide which of them is seen.
plat::DialogTemplate CFileOpenDialog::MakeTemplate(CFileOpenDialog* self) {
    plat::DialogTemplate t =
        plat::DialogTemplate::Popup(u"Open file", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 393, 202);
    t.fontFace = u"Segoe UI";
    const uint32_t tab = plat::WS_TABSTOP;
    // The objects are the window's; the dialog keeps where they are.
    t.AddItem(u"FileOpenToolbar", u"Custom1", kPathBarId, 0, plat::Rect::FromSize(0, 0, 393, 14), [self] {
        auto bar = std::make_unique<UserToolbar>(0, UserToolbar::kLayoutRow);
        self->m_pathBar = bar.get();
        return bar;
    });
    t.AddItem(u"Edit", u"", kPathEditId, tab | plat::WS_BORDER | plat::ES_AUTOHSCROLL,
              plat::Rect::FromSize(0, 0, 393, 14), [self] {
                  auto edit = std::make_unique<CSuggestEdit>();
                  self->m_pathEdit = edit.get();
                  return edit;
              });
    t.AddItem(u"DriveList", u"ListCtrl", kDriveListId, tab, plat::Rect::FromSize(7, 16, 80, 148), [self] {
        auto list = std::make_unique<DriveList>();
        list->SetAddBorder(true);
        self->m_driveList = list.get();
        return list;
    });
    t.AddItem(u"Static", u"", kSplitter1Id, plat::SS_NOTIFY, plat::Rect::FromSize(87, 16, 3, 148), [self] {
        auto splitter = std::make_unique<CSplitterControl>();
        self->m_splitter1 = splitter.get();
        return splitter;
    });
    t.AddItem(u"DirectoryList", u"ListCtrl", kDirectoryListId, tab, plat::Rect::FromSize(90, 16, 120, 148),
              [self] {
                  auto list = std::make_unique<DirectoryList>();
                  list->SetAddBorder(true);
                  self->m_directoryList = list.get();
                  return list;
              });
    t.AddItem(u"FavoriteSetsList", u"ListCtrl", kFavoriteSetsId, tab, plat::Rect::FromSize(90, 16, 120, 132),
              [self] {
                  auto list = std::make_unique<FavoriteSetsList>();
                  list->SetAddBorder(true);
                  self->m_favoriteSets = list.get();
                  return list;
              });
    t.AddItem(u"ListButtonBar", u"Custom1", kFavoritesBarId, 0, plat::Rect::FromSize(90, 148, 120, 14),
              [self] {
                  auto bar = std::make_unique<ListButtonBar>();
                  self->m_favoritesBar = bar.get();
                  return bar;
              });
    t.AddItem(u"Static", u"", kSplitter2Id, plat::SS_NOTIFY, plat::Rect::FromSize(210, 16, 3, 148), [self] {
        auto splitter = std::make_unique<CSplitterControl>();
        self->m_splitter2 = splitter.get();
        return splitter;
    });
    t.AddItem(u"FileList", u"ListCtrl", kFileListId, tab, plat::Rect::FromSize(214, 16, 172, 132), [self] {
        auto list = std::make_unique<FileList>();
        list->SetAddBorder(true);
        self->m_fileList = list.get();
        return list;
    });
    t.AddItem(u"FileResultList", u"ListCtrl", kResultListId, tab, plat::Rect::FromSize(214, 16, 172, 148),
              [self] {
                  auto list = std::make_unique<FileResultList>();
                  list->SetAddBorder(true);
                  self->m_resultList = list.get();
                  return list;
              });
    t.AddItem(u"ListButtonBar", u"Custom1", kTimeBarId, 0, plat::Rect::FromSize(214, 148, 172, 14), [self] {
        auto bar = std::make_unique<UserToolbar>(0, 2);
        self->m_timeBar = bar.get();
        return bar;
    });
    t.AddItem(u"Static", u"File &name(s):", kNameLabelId, 0, plat::Rect::FromSize(7, 170, 50, 10));
    t.AddItem(u"CustomCombo", u"Custom1", kNameFieldId, tab, plat::Rect::FromSize(60, 168, 196, 13), [self] {
        auto field = std::make_unique<CFileOrFolderSuggest>(true);
        self->m_nameField = field.get();
        return field;
    });
    t.AddItem(u"Static", u"Types:", kTypeLabelId, 0, plat::Rect::FromSize(262, 170, 26, 10));
    t.AddItem(u"ComboBox", u"", kTypeComboId, tab | plat::CBS_DROPDOWN | plat::WS_VSCROLL,
              plat::Rect::FromSize(292, 168, 94, 100));
    t.AddItem(u"Button", u"Help", kHelpId, tab, plat::Rect::FromSize(7, 184, 50, 14));
    t.AddItem(u"Button", u"Back to old dialog", kBackToOldId, tab, plat::Rect::FromSize(200, 184, 78, 14));
    t.AddItem(u"Button", u"OK", plat::IDOK, tab | plat::BS_DEFPUSHBUTTON,
              plat::Rect::FromSize(283, 184, 50, 14));
    t.AddItem(u"Button", u"Cancel", plat::IDCANCEL, tab, plat::Rect::FromSize(337, 184, 50, 14));
    return t;
}

CIRecentSettings CFileOpenDialog::Recent() const {
    const CIAppConfig root = config::GetAppConfigRoot();
    // Without a configuration the handle is empty, so callers test get() before they read or store
    // anything.
    return root.get() ? root.getRecentSettings() : CIRecentSettings();
}

std::u16string CFileOpenDialog::CurrentFolder() const {
    return m_directoryList ? m_directoryList->GetCurrentPath() : std::u16string();
}

// Replaces the whole rule set, so a second call does not double it. Offsets in pixels go through
// s() to follow the DPI; the two splitter rules of kind 22 carry m_splitters unscaled, because
// those are thousandths of the width. OnSplitterMoved looks these two up by control and kind and
// rewrites their offsets, so the kind here and the one there must stay the same.
void CFileOpenDialog::AddLayoutRules() {
    const auto s = [](int32_t n) { return ResizableDialog::ScaleVertical(n); };
    ClearRules();
    AddRules({
        // The button row.
        {plat::IDCANCEL, 0, 23, -s(8), 0, {}},
        {plat::IDOK, plat::IDCANCEL, 24, -s(8), 0, {}},
        {kHelpId, 0, 20, s(8), 0, {}},
        {kBackToOldId, plat::IDOK, 24, -s(8), 0, {}},
        {plat::IDCANCEL, 0, 18, -s(12), 0, {}},
        {plat::IDOK, 0, 18, -s(12), 0, {}},
        {kHelpId, 0, 18, -s(12), 0, {}},
        {kBackToOldId, 0, 18, -s(12), 0, {}},
        // The name row above it.
        {kNameFieldId, plat::IDOK, 17, -s(16), 0, {}},
        {kTypeComboId, kNameFieldId, 26, 0, 0, {}},
        {kNameLabelId, kNameFieldId, 26, 0, 0, {}},
        {kTypeLabelId, kNameFieldId, 26, 0, 0, {}},
        // The path bar along the top.
        {kPathBarId, 0, 2, 0, 0, {}},
        {kPathBarId, 0, 14, 0, 0, {}},
        {kPathBarId, 0, 5, 0, 0, {}},
        // The path edit takes the bar's place while the user types.
        {kPathEditId, 0, 2, 0, 0, {}},
        {kPathEditId, 0, 14, 0, 0, {}},
        {kPathEditId, 0, 5, 0, 0, {}},
        // The splitters between the panes, at their thousandths of the width.
        {kSplitter1Id, kPathBarId, 9, 0, 0, {}},
        {kSplitter1Id, kNameFieldId, 11, -s(8), 0, {}},
        {kSplitter2Id, kNameFieldId, 11, -s(8), 0, {}},
        {kSplitter1Id, 0, 22, m_splitters[0], 0, {}},
        {kSplitter1Id, 0, 33, 0, s(4), {}},
        {kSplitter2Id, kPathBarId, 9, 0, 0, {}},
        {kSplitter2Id, 0, 22, m_splitters[1], 0, {}},
        {kSplitter2Id, 0, 33, 0, s(4), {}},
        {kNameLabelId, 0, 20, s(8), 0, {}},
        {kTypeComboId, 0, 23, -s(8), 0, {}},
        {kTypeLabelId, kTypeComboId, 24, -s(8), 0, {}},
        {kTypeLabelId, kTypeComboId, 26, 0, 0, {}},
        {kNameFieldId, kTypeLabelId, 6, -s(8), 0, {}},
        {kNameFieldId, kTypeLabelId, 26, 0, 0, {}},
        {kNameFieldId, kNameLabelId, 3, s(8), 0, {}},
        // The panes.
        {kDriveListId, kSplitter1Id, 6, 0, 0, {}},
        {kDriveListId, 0, 2, s(8), 0, {}},
        {kDriveListId, kPathBarId, 9, 0, 0, {}},
        {kDriveListId, kSplitter1Id, 12, 0, 0, {}},
        {kDirectoryListId, kSplitter1Id, 12, 0, 0, {}},
        {kFileListId, kSplitter1Id, 12, 0, 0, {}},
        {kDirectoryListId, kSplitter1Id, 3, 0, 0, {}},
        {kDirectoryListId, kSplitter1Id, 8, 0, 0, {}},
        {kDirectoryListId, kSplitter1Id, 12, 0, 0, {}},
        {kDirectoryListId, kSplitter2Id, 6, 0, 0, {}},
        {kFileListId, 0, 5, -s(8), 0, {}},
        {kFileListId, kSplitter2Id, 3, 0, 0, {}},
        {kFileListId, kSplitter2Id, 8, 0, 0, {}},
        {kFileListId, kSplitter2Id, 12, -s(24), 0, {}},
        {kFavoriteSetsId, kDirectoryListId, 30, 0, 0, {}},
        {kFavoriteSetsId, kDirectoryListId, 12, -s(24), 0, {}},
        {kFavoritesBarId, kFavoriteSetsId, 15, 0, 0, {}},
        {kFavoritesBarId, kFavoriteSetsId, 28, 0, 0, {}},
        {kFavoritesBarId, 0, 32, 0, s(24), {}},
        {kTimeBarId, kFileListId, 28, 0, 0, {}},
        {kTimeBarId, kFileListId, 9, 0, 0, {}},
        {kTimeBarId, 0, 32, 0, s(24), {}},
        {kResultListId, kFileListId, 30, 0, 0, {}},
        {kResultListId, kSplitter2Id, 12, 0, 0, {}},
    });
}

void CFileOpenDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    // Shares are added to m_tree here, ahead of the call that fills the drive list from it; added
    // later, they would be missing from the list.
    CIRecentSettings recent = Recent();
    // Network shares that the dialog was used with become sources of their own.
    if (recent.get()) {
        for (uint64_t i = 0; i < recent.getStoredOpenPathCount(); ++i) {
            std::u16string path = recent.getStoredOpenPathAt(i);
            if (!FileSystem::isNetworkPath(path) || path.rfind(u"//", 0) != 0) continue;
            FilePathString share(path);
            // Climbs until just the two leading slashes are left: "//server/share/logs" has four,
            // "//server/share" three, "//server" two. Cutting off the first two characters then
            // gives "server". If a step up fails, the loop ends with the path reached so far.
            while (std::count(std::u16string_view(share).begin(), std::u16string_view(share).end(), u'/') > 2)
                if (!share.changeDir(u"..")) break;
            const std::u16string name = std::u16string(std::u16string_view(share).substr(2));
            if (!name.empty()) m_tree.addShare(name.c_str(), false);
        }
    }
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(ProgramIcon().ToLResult()));
    if (plat::HFont* font = appearance.GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)), 1);
    // Splitters: two stored thousandths, clamped, else the defaults. Stored unscaled: they are
    // fractions of the width, whatever the DPI.
    std::vector<int32_t> stored = LoadListExpansion(kSplittersKey);
    if (stored.size() == 2) {
        ClampSplitters(stored);
        m_splitters = stored;
    }
    // The rules copy the values of m_splitters, so the stored positions have to be in place before
    // this call.
    AddLayoutRules();
    // The edit inside the name field must exist before its window is asked for the focus further
    // down.
    if (m_nameField) m_nameField->CreateEditControl();
    if (recent.get()) {
        for (uint64_t i = 0; i < recent.getRecentFileFilterCount(); ++i)
            plat::SendDlgItemMessage(hwnd, kTypeComboId, plat::CB_ADDSTRING, 0,
                                     plat::LParam(recent.getRecentFileFilterAt(i)));
    }
    if (m_splitter1) m_splitter1->SetDirection(CSplitterControl::kLeftRight);
    if (m_splitter2) m_splitter2->SetDirection(CSplitterControl::kLeftRight);
    // Clicks on these bars are reported to the dialog as a message, and OnToolbarClick tells the
    // bars apart by their window.
    for (UserToolbar* bar : {m_pathBar, m_timeBar, m_favoritesBar})
        if (bar) bar->SetNotifyWindow(hwnd);
    if (m_driveList) m_driveList->SetFont(appearance.GetDefaultFont());
    if (m_directoryList) m_directoryList->SetFont(appearance.GetDefaultFont());
    if (m_fileList) {
        m_fileList->SetFont(appearance.GetDefaultFont());
        // The columns have to exist before LoadColumnWidths below can give them their widths; the
        // same holds for the result list.
        m_fileList->CreateColumns();
        m_fileList->InitializeMetrics();
    }
    if (m_directoryList) {
        m_directoryList->InitColumns();
        m_directoryList->InitializeMetrics();
    }
    if (m_resultList) {
        m_resultList->SetFont(appearance.GetDefaultFont());
        m_resultList->CreateColumns();
        m_resultList->InitializeMetrics();
    }
    if (auto* sets = static_cast<FavoriteSetsList*>(m_favoriteSets)) {
        sets->SetFont(appearance.GetDefaultFont());
        // The list starts on an empty collection; choosing a "Favorites" line puts the real one in
        // its place through ApplyDriveSelection.
        sets->AttachParent(CIFavoriteSetCollection());
    }
    if (m_driveList) {
        m_driveList->Fill(&m_tree, m_withFavorites);
        m_driveList->InitializeMetrics();
    }
    // These four belong to the favourites view or to typing a path, and the dialog starts with
    // neither. ShowMode and ShowPathBar bring them out later.
    for (int32_t id :
         {int32_t(kPathEditId), int32_t(kFavoriteSetsId), int32_t(kFavoritesBarId), int32_t(kResultListId)})
        plat::ShowWindow(plat::GetDlgItem(hwnd, id), plat::SW_HIDE);
    // The layout takes its starting measures first and applies the rules after that, with the
    // rules already complete.
    InitializeLayout();
    ApplyLayout();
    if (m_fileList) m_fileList->LoadColumnWidths(FileList::GetListName(), {300, 120, 120, 120});
    // A stored placement fitted into the owner; without one (or an empty one) centred over it.
    const auto& placements = appearance.GetStoredPlacements();
    const auto placement = placements.find(kPlacementName);
    if (placement != placements.end() && placement->second.rect.Width() > 0 &&
        placement->second.rect.Height() > 0) {
        RestoreStoredPlacement(hwnd, kPlacementName, plat::GetParent(hwnd));
    } else if (const plat::Hwnd owner = plat::GetParent(hwnd)) {
        // Half of the difference in size goes to each side: an owner at 100 with width 800 and a
        // dialog of width 600 give a left edge of 100 + 200 / 2 = 200. Size and z-order stay as
        // they are.
        const plat::Rect own = plat::GetWindowRect(hwnd);
        const plat::Rect m = plat::GetWindowRect(owner);
        plat::SetWindowPos(hwnd, {}, m.left + (m.Width() - own.Width()) / 2,
                           m.top + (m.Height() - own.Height()) / 2, 0, 0,
                           plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    }
    if (m_resultList) m_resultList->LoadColumnWidths(kResultListKey, {250, 120, 120, 120, 500});
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelpId), HasDialogHelp());

    // The start: the remembered favourites, else the initial folder; then the first recent type
    // filter.
    bool favorites = false;
    if (recent.get() && recent.getFavoriteSelected() && m_driveList) {
        const std::u16string collection = recent.getRecentFavoriteCollection();
        const auto& lines = m_driveList->Lines();
        for (size_t line = 0; line < lines.size(); ++line) {
            // The collection is found again by its display name, and lines that stand for no
            // collection are passed over. The drive selection is applied before the set is looked
            // up, because that step fills the list of sets. If the collection is gone, favorites
            // stays false and the initial folder is used.
            if (lines[line]->collection < 0 || lines[line]->GetDisplayName() != collection) continue;
            m_driveList->SetSelectedLine(int64_t(line));
            ApplyDriveSelection(true);
            favorites = true;
            SelectFavoriteSet(recent.getRecentFavoriteSelection());
            break;
        }
    }
    if (!favorites && !m_initialFolder.empty()) {
        NavigateTo(m_initialFolder, false, false, false);
        if (m_nameField) m_nameField->SetBaseFolder(m_initialFolder);
    }
    const std::u16string filter =
        recent.get() && recent.getRecentFileFilterCount() > 0 ? recent.getRecentFileFilterAt(0) : u"";
    // The file list gets the filter directly; the combo box is then set to the same text so that
    // the two agree.
    if (m_fileList) m_fileList->SetFilter(filter, m_ageLimit);
    plat::SendDlgItemMessage(hwnd, kTypeComboId, plat::CB_SELECTSTRING, plat::WParam(-1),
                             plat::LParam(filter.c_str()));
    if (m_nameField) plat::SetFocus(m_nameField->GetEditHwnd());
    // Showing the dialog moves the focus again; once it is shown the name field takes it back.
    plat::PostMessage(hwnd, kFocusNameFieldMessage, 0, 0);
    // Shows the panes that fit the current line of the drive list without moving anywhere, since
    // the navigation has been done above.
    ApplyDriveSelection(false);
    UpdateOkButton();
    UpdatePathBar();
    if (m_favoritesBar) {
        for (int32_t command : kFavoritesCommands) m_favoritesBar->AddButton(command);
        m_favoritesBar->UpdateLayout();
        UpdateFavoriteButtons();
    }
    if (m_timeBar) {
        for (const TimeRange& range : kTimeRanges) m_timeBar->AddTextButton(range.command, range.text, 0);
        m_timeBar->UpdateLayout();
        m_timeBar->SetChecked(kTimeRanges[0].command, true, true);
    }
}

// Switches between two views that share the same space: folders with the file list and its time
// bar, or favourite sets with their buttons and the result list. The type filter is applied to the
// file list alone, so its combo box is disabled in the favourites view. m_favoritesMode is what
// the other methods ask to know which list gives the result.
void CFileOpenDialog::ShowMode(bool favorites) {
    const plat::Hwnd hwnd = GetHwnd();
    m_favoritesMode = favorites;
    for (int32_t id : {int32_t(kDirectoryListId), int32_t(kFileListId), int32_t(kTimeBarId)})
        plat::ShowWindow(plat::GetDlgItem(hwnd, id), favorites ? plat::SW_HIDE : plat::SW_SHOW);
    for (int32_t id : {int32_t(kFavoriteSetsId), int32_t(kFavoritesBarId), int32_t(kResultListId)})
        plat::ShowWindow(plat::GetDlgItem(hwnd, id), favorites ? plat::SW_SHOW : plat::SW_HIDE);
    plat::EnableWindow(plat::GetDlgItem(hwnd, kTypeComboId), !favorites);
}

// Brings the panes in line with the current drive line. With navigate true, for a choice by the
// user, it also loads the sets or moves to a folder; NavigateTo itself calls it with false, which
// keeps the two methods from calling each other without end.
void CFileOpenDialog::ApplyDriveSelection(bool navigate) {
    if (!m_driveList) return;
    const DriveInfo* info = m_driveList->GetCurrentInfo();
    if (!info) return;
    // A line without a source is taken as a "Favorites" line; lines with one are drives or shares.
    if (!info->source) {
        // The "Favorites" line: its collection's sets; the file list keeps its lines unwatched.
        if (navigate) {
            if (auto* sets = static_cast<FavoriteSetsList*>(m_favoriteSets))
                sets->ReplaceParent(CollectionOf(*info));
            if (m_resultList) m_resultList->SetFiles({});
        }
        if (m_fileList) m_fileList->SetFolder(nullptr, false);
        ShowMode(true);
        UpdatePathBar();
        UpdateOkButton();
        return;
    }
    if (navigate) {
        // A drive opens in the folder remembered for it by RememberDriveFolder, or in its root
        // when nothing is remembered.
        const std::u16string root = info->GetName();
        std::u16string folder = FindDriveFolder(root);
        if (folder.empty()) folder = root;
        NavigateTo(folder, false, false, false);
    }
    ShowMode(false);
}

// Moves the whole dialog to a path, which may be relative, contain environment variables or name a
// file. In folder C:/data the text "logs/a.txt", if that file exists, gives folder C:/data/logs
// with a.txt selected in the file list. Does nothing once the dialog is ending. With refresh the
// folder is read again; keepNameField leaves the base folder of the name field alone.
void CFileOpenDialog::NavigateTo(std::u16string_view path, bool refresh, bool keepSelection,
                                 bool keepNameField) {
    if (m_ending || !m_directoryList || !m_driveList || !m_fileList) return;
    FilePathString typed{std::u16string(path)};
    typed.replaceEnvironmentStrings();
    FilePathString target{CurrentFolder()};
    target.changeDir(typed);
    if (!keepNameField && m_nameField) m_nameField->SetBaseFolder(target);
    std::u16string file;
    // The lists can show just a folder, so an existing file is split into its name, selected at
    // the end, and its folder, which becomes the target.
    if (FileSystem::existsFile(target)) {
        file = FileSystem::getFileName(target);
        target.changeDir(u"..");
    }
    // Selecting in the drive list and the tree can report a change, and OnNotify would answer it
    // with a navigation of its own. While m_busy is set such reports are swallowed.
    FlagScope busy(m_busy);
    const std::u16string folder(target);
    // The order matters: the drive line decides the source, the tree needs that source before it
    // can find the folder, and the file list takes the entry the tree ends on.
    m_driveList->SelectByPath(folder);
    ApplyDriveSelection(false);
    if (const DriveInfo* info = m_driveList->GetCurrentInfo(); info && info->source)
        m_directoryList->SetSource(info->source);
    m_directoryList->SelectPath(folder, keepSelection);
    const FileSystemEntry::Ptr current = m_directoryList->GetCurrentFolder();
    // The tree has no current folder to offer, so the file list keeps what it shows and the path
    // bar is just brought up to date.
    if (!current) {
        UpdatePathBar();
        return;
    }
    if (refresh) current->clear();
    m_fileList->SetFolder(current, refresh);
    if (!file.empty()) m_fileList->SelectByName(file);
    UpdatePathBar();
}

// Navigates to the folder already shown, with the flag that makes its content be read anew.
void CFileOpenDialog::Refresh(bool keepSelection) { NavigateTo(CurrentFolder(), true, keepSelection, false); }

std::u16string CFileOpenDialog::NameFieldText() const { return m_nameField ? m_nameField->GetText() : u""; }

// Gives the full path if the text in the name field names an existing file, seen from the current
// folder, and an empty string otherwise. Several quoted names as written by OnFileSelectionChanged
// are looked up as one text, and the selection of the file list then counts instead.
std::u16string CFileOpenDialog::NamedFile() const {
    const std::u16string text = NameFieldText();
    if (text.empty()) return {};
    FilePathString path{CurrentFolder()};
    path.changeDir(text);
    return FileSystem::existsFile(path) ? std::u16string(path) : std::u16string();
}

void CFileOpenDialog::SetNameFieldText(std::u16string_view text) {
    if (m_nameField) m_nameField->SetText(text, false);
}

// OK needs something to open. In the favourites view that is a selected line of the result list;
// in the folder view it is a selected file or an existing file named in the name field.
void CFileOpenDialog::UpdateOkButton() {
    if (m_favoritesMode) {
        plat::EnableWindow(plat::GetDlgItem(GetHwnd(), plat::IDOK),
                           m_resultList && !m_resultList->GetSelectedLines().empty());
        return;
    }
    const bool selected = m_fileList && !m_fileList->GetSelectedLines().empty();
    plat::EnableWindow(plat::GetDlgItem(GetHwnd(), plat::IDOK), selected || !NamedFile().empty());
}

// Follows a new selection in the file list: m_result takes the selected paths, OK is updated and
// the name field shows the names. In the favourites view the result list gives m_result, and the
// name field keeps its text.
void CFileOpenDialog::OnFileSelectionChanged() {
    if (!m_fileList) return;
    if (m_favoritesMode) {
        FlagScope busy(m_busy);
        UpdateOkButton();
        if (m_resultList) m_result = m_resultList->GetSelectedPaths();
        return;
    }
    FlagScope busy(m_busy);
    if (m_nameField) m_nameField->GetPopup().Close();
    {
        // Without the guard, writing the names would come back as an edit change, whose handler
        // clears the file selection that the names were just taken from.
        FlagScope guard(m_textGuard);
        UpdateOkButton();
        m_result = m_fileList->GetSelectedPaths();
        if (m_result.size() == 1) {
            SetNameFieldText(FileSystem::getFileName(m_result.front()));
        } else if (m_result.size() > 1) {
            // Several files appear quoted with a blank between them, such as "a.txt" "b.txt"; a
            // single file stands there without quotes.
            std::u16string names;
            for (const std::u16string& path : m_result) {
                if (!names.empty()) names += u' ';
                names += u'"' + FileSystem::getFileName(path) + u'"';
            }
            SetNameFieldText(names);
        }
    }
    // Typing in the path edit clears the file selection itself: the edit stays for the typing.
    if (m_pathEdit && m_pathEdit->IsWindow() && plat::IsWindowVisible(m_pathEdit->GetHwnd()) &&
        plat::GetFocus() != m_pathEdit->GetHwnd())
        ShowPathBar(true);
}

void CFileOpenDialog::OnPathAccepted() {
    // An empty field names nothing to go to: Enter then reaches OK as it is.
    if (m_ending || NameFieldText().empty()) return;
    FilePathString typed{NameFieldText()};
    typed.replaceEnvironmentStrings();
    // What the text names, taken from the folder it was typed in: a relative folder name made
    // relative to itself once there leaves nothing in the field.
    FilePathString relative{CurrentFolder()};
    // Example: in C:/data the text "logs" becomes C:/data/logs; once the dialog is there, nothing
    // but dots and slashes can be left and the field is emptied. For "logs/a.txt" the folder is
    // the same and "a.txt" stays in the field. The path has to be built before NavigateTo changes
    // the current folder.
    relative.changeDir(typed);
    NavigateTo(typed, false, false, false);
    relative.makeRelative(CurrentFolder());
    std::u16string rest(relative);
    size_t skip = 0;
    while (skip < rest.size() && (rest[skip] == u'.' || rest[skip] == u'/')) ++skip;
    FlagScope guard(m_textGuard);
    SetNameFieldText(rest.substr(skip));
}

// A line picked in the name field is treated like one chosen from its suggestions; a line picked
// in the type field becomes the new file filter.
void CFileOpenDialog::OnComboChoice(int32_t id) {
    if (m_ending) return;
    if (id == kNameFieldId) {
        OnInputEvent(InputSource::kNameField, InputEvent::kSuggestionChosen);
        return;
    }
    if (id == kTypeComboId) ApplyTypeFilter(TypeComboSelection());
}

std::u16string CFileOpenDialog::TypeComboSelection() const {
    const plat::Hwnd hwnd = GetHwnd();
    // Asks for the picked line instead of the field's text, because a combo box reports the change
    // before its edit shows the new line. A negative index means no line is current and gives an
    // empty filter.
    const plat::LResult index = plat::SendDlgItemMessage(hwnd, kTypeComboId, plat::CB_GETCURSEL);
    if (index < 0) return {};
    char16_t buffer[1024] = {};
    plat::SendDlgItemMessage(hwnd, kTypeComboId, plat::CB_GETLBTEXT, plat::WParam(index),
                             plat::LParam(buffer));
    return buffer;
}

// A new filter can take selected files out of the list, so the OK button is looked at again.
void CFileOpenDialog::ApplyTypeFilter(const std::u16string& text) {
    if (m_fileList) m_fileList->SetFilter(text, m_ageLimit);
    UpdateOkButton();
}

void CFileOpenDialog::OnTimeRange(int32_t command) {
    // Maps a button to its limit: command 3 gives 720 minutes. A command not in the table changes
    // nothing.
    for (const TimeRange& range : kTimeRanges) {
        if (range.command != command) continue;
        m_ageLimit = range.minutes;
        if (m_timeBar) m_timeBar->SetChecked(command, true, true);
        // The patterns the user sees in the field, typed or picked: a typed text must not be
        // dropped by a change of the range.
        ApplyTypeFilter(plat::GetDlgItemText(GetHwnd(), kTypeComboId));
        return;
    }
}

// Rebuilds the buttons from the folder tree's current chain. m_pathItems runs parallel to the
// bar's items and says which level a button belongs to and whether it is an arrow, and
// m_pathLevels holds the path of each level. Bar and both vectors are cleared together, because a
// click is resolved by index alone.
void CFileOpenDialog::UpdatePathBar() {
    if (!m_pathBar) return;
    m_pathBar->RemoveAllButtons();
    m_pathLevels.clear();
    m_pathItems.clear();
    if (m_favoritesMode) {
        // This button gets no entry in m_pathItems, so a click on it fails the range test in
        // OnPathBarClick and does nothing.
        if (m_driveList && m_driveList->GetCurrentInfo())
            m_pathBar->AddTextButton(0, m_driveList->GetCurrentDisplayName(), 0);
    } else if (m_directoryList) {
        // A name per level from the root down, each followed by the arrow of its subfolders: the
        // items of level n are 2n and 2n + 1, and only the last level can lack its arrow.
        for (DirectoryListEntry* entry : m_directoryList->GetCurrentChain()) {
            FilePathString path;
            entry->BuildPath(path);
            // The size of m_pathLevels is the index of this level as long as its path has not been
            // added, so the push at the end of the loop must stay last. For three levels without
            // subfolders at the end, the items are 0 to 4, and item 3 is the arrow of level 1.
            m_pathItems.push_back({m_pathLevels.size(), false});
            m_pathBar->AddTextButton(0, entry->folder ? entry->GetDisplayName() : std::u16string(), 0);
            if (entry->HasChildren()) {
                m_pathItems.push_back({m_pathLevels.size(), true});
                m_pathBar->AddItem(0, eToolbarItem_Arrow, u"");
            }
            m_pathLevels.push_back(std::u16string(path));
        }
    }
    m_pathBar->UpdateLayout();
    plat::InvalidateRect(m_pathBar->GetHwnd(), nullptr, true);
}

// A click beside the buttons opens the path edit, one on a name goes to that folder, and one on an
// arrow lists the folders below it. Focus changes are posted instead of made here, since the bar
// is still busy with the click.
void CFileOpenDialog::OnPathBarClick(const ToolbarClickInfo& info) {
    if (info.index < 0) {
        if (info.reason == ToolbarClickInfo::kEmptyClick)
            plat::PostMessage(GetHwnd(), kOpenPathEditMessage, 0, 0);
        return;
    }
    if (info.reason != ToolbarClickInfo::kItemClick || size_t(info.index) >= m_pathItems.size()) return;
    const PathItem item = m_pathItems[size_t(info.index)];
    if (item.level >= m_pathLevels.size()) return;
    if (item.arrow) {
        // The name a level's arrow belongs to is the item just before it, so both rectangles can
        // be found from the clicked index.
        ShowArrowFolders(item.level, info.index - 1, info.index);
        return;
    }
    NavigateTo(m_pathLevels[item.level], false, false, false);
    plat::PostMessage(GetHwnd(), kFocusFolderTreeMessage, 0, 0);
}

// Opens the popup with the subfolders of one level of the path bar. m_arrowFolders gets the full
// path for each popup line in the same order, and OnSuggestionChosen later picks from it by line
// number, so the two must be filled together. The children are loaded first, as the tree may not
// have opened this folder yet. Without subfolders no popup opens.
void CFileOpenDialog::ShowArrowFolders(size_t level, int32_t nameItem, int32_t arrowItem) {
    if (!m_directoryList || !m_pathBar) return;
    const std::vector<DirectoryListEntry*> chain = m_directoryList->GetCurrentChain();
    if (level >= chain.size()) return;
    DirectoryListEntry* entry = chain[level];
    entry->LoadChildren();
    std::vector<SuggestItem> items;
    m_arrowFolders.clear();
    for (const DirectoryListEntry::Ptr& child : entry->children) {
        FilePathString path;
        child->BuildPath(path);
        m_arrowFolders.push_back(std::u16string(path));
        items.push_back({child->GetDisplayName(), kFolderIcon, false});
    }
    if (items.empty()) return;
    const auto& bar = m_pathBar->GetItems();
    // The popup is placed in screen coordinates while the bar's items are measured in its own
    // client area, so both corners are converted. An index outside the bar gives an empty
    // rectangle.
    const auto screen = [this, &bar](int32_t index) {
        if (index < 0 || size_t(index) >= bar.size()) return plat::Rect();
        const plat::Rect r = bar[size_t(index)].rect;
        const plat::Point a = plat::ClientToScreen(m_pathBar->GetHwnd(), plat::Point{r.left, r.top});
        const plat::Point b = plat::ClientToScreen(m_pathBar->GetHwnd(), plat::Point{r.right, r.bottom});
        return plat::Rect{a.x, a.y, b.x, b.y};
    };
    // The popup is tied to the path bar's window here, and that is how OnSuggestionChosen knows a
    // chosen line as a subfolder and not as a typed path.
    m_popup->Show(BoundingRect(screen(nameItem), screen(arrowItem)), kSubfolderLines, items,
                  m_pathBar->GetHwnd(), true, true);
    m_popup->SetOwner(GetHwnd());
    // The popup is shared, and the path edit has to give it up while it serves the bar.
    if (m_pathEdit) m_pathEdit->SetPopupWindow({});
}

// Swaps the path bar for an edit with the current folder in it. The text gets a closing slash so
// that typing can go on with the name of a subfolder, and it is fully selected so that typing can
// also replace it.
void CFileOpenDialog::OpenPathEdit() {
    if (!m_pathEdit || !m_pathEdit->IsWindow() || m_ending) return;
    ShowPathBar(false);
    std::u16string text = m_favoritesMode ? std::u16string() : CurrentFolder();
    if (!EndsWithSlash(text)) text += u'/';
    {
        // Keeps the suggestions closed: the edit change caused by this text is not typing by the
        // user.
        FlagScope guard(m_textGuard);
        plat::SetWindowText(m_pathEdit->GetHwnd(), text);
    }
    plat::SendMessage(m_pathEdit->GetHwnd(), plat::EM_SETSEL, 0, -1);
    plat::SendMessage(m_pathEdit->GetHwnd(), plat::EM_SCROLLCARET);
    plat::SetFocus(m_pathEdit->GetHwnd());
}

// Shows either the path bar or the path edit in the same spot. Before the edit appears it is moved
// onto the bar's present rectangle, turned into the dialog's client coordinates, because the
// layout may have changed since the last time. A popup that belongs to the edit is closed in both
// directions.
void CFileOpenDialog::ShowPathBar(bool show) {
    const plat::Hwnd hwnd = GetHwnd();
    if (!m_pathEdit || !m_pathEdit->IsWindow() || !m_pathBar) return;
    if (!show) {
        // Over the bar, where the bar is now.
        const plat::Rect bar = plat::GetWindowRect(m_pathBar->GetHwnd());
        const plat::Point a = plat::ScreenToClient(hwnd, plat::Point{bar.left, bar.top});
        plat::MoveWindow(m_pathEdit->GetHwnd(), a.x, a.y, bar.Width(), bar.Height(), true);
        if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
            plat::SendMessage(m_pathEdit->GetHwnd(), plat::WM_SETFONT, plat::WParam(plat::PackPointer(font)),
                              0);
    }
    ClosePopupOf(m_pathEdit->GetHwnd());
    plat::ShowWindow(m_pathBar->GetHwnd(), show ? plat::SW_SHOW : plat::SW_HIDE);
    plat::ShowWindow(m_pathEdit->GetHwnd(), show ? plat::SW_HIDE : plat::SW_SHOW);
}

bool CFileOpenDialog::IsSuggestionPopupOpen() const {
    return m_popup->IsWindow() && plat::IsWindowVisible(m_popup->GetHwnd());
}

// One popup serves both the path edit and the arrows of the path bar, so its related window tells
// whom it works for. The popup need not be visible for this to be true.
bool CFileOpenDialog::PopupBelongsTo(plat::Hwnd window) const {
    return m_popup->IsWindow() && m_popup->GetRelatedWindow() == window;
}

void CFileOpenDialog::ClosePopupOf(plat::Hwnd window) {
    if (PopupBelongsTo(window) && IsSuggestionPopupOpen()) m_popup->Close();
}

std::u16string CFileOpenDialog::PopupEntry() const {
    // Without a current line the result is empty, which callers must not mistake for a path.
    return m_popup->GetSelection() >= 0 ? m_popup->GetSelectedText() : std::u16string();
}

// Fills the popup under an edit with matches for its text, or closes it when there are none. The
// focus is noted before and put back after, so that the user can keep typing while the popup comes
// and goes.
void CFileOpenDialog::ShowSuggestions(plat::Hwnd edit) {
    if (!plat::IsWindow(edit)) return;
    const std::u16string text = plat::GetWindowText(edit);
    const bool nameField = m_nameField && edit == m_nameField->GetEditHwnd();
    const std::vector<SuggestItem> items = GetSuggestions(m_tree, text, CurrentFolder(), true, nameField);
    const plat::Hwnd focus = plat::GetFocus();
    if (!items.empty()) {
        m_popup->Show(plat::GetWindowRect(edit), kSuggestionLines, items, edit, true, true);
        m_popup->SetOwner(GetHwnd());
        if (m_pathEdit)
            m_pathEdit->SetPopupWindow(m_pathEdit->GetHwnd() == edit ? m_popup->GetHwnd() : plat::Hwnd());
    } else if (m_popup->IsWindow()) {
        m_popup->Close();
    }
    if (plat::IsWindow(focus)) plat::SetFocus(focus);
}

// Puts a text chosen by code into the path edit. An existing folder gets a closing slash, C:/data
// becoming C:/data/, so that the next suggestions can be taken from inside it. The guard keeps
// this change from being handled as typing.
void CFileOpenDialog::SetPathEditText(std::u16string_view text) {
    if (!m_pathEdit || !m_pathEdit->IsWindow()) return;
    FlagScope guard(m_textGuard);
    std::u16string shown(text);
    if (!EndsWithSlash(shown) && !shown.empty() && FileSystem::existsDir(shown)) shown += u'/';
    m_pathEdit->SetText(shown);
    plat::SetFocus(m_pathEdit->GetHwnd());
}

void CFileOpenDialog::SetFileNameText(std::u16string_view text) {
    if (!m_nameField) return;
    FlagScope guard(m_textGuard);
    std::u16string shown(text);
    // The name field may hold a path relative to the current folder, so the test for a folder is
    // made on the joined path, while the field keeps the short text.
    FilePathString path{CurrentFolder()};
    path.changeDir(shown);
    if (!EndsWithSlash(shown) && !shown.empty() && FileSystem::existsDir(path)) shown += u'/';
    m_nameField->SetText(shown, true);
    plat::SetFocus(m_nameField->GetEditHwnd());
}

void CFileOpenDialog::SetSingleResult(std::u16string path) { m_result = {std::move(path)}; }

// Like NavigateTo, but the base folder of the name field is set afterwards from where the dialog
// really is, which can differ from the path asked for if that was a file or was not found.
void CFileOpenDialog::GoToFolder(std::u16string_view path) {
    NavigateTo(path, false, false, false);
    if (m_nameField) m_nameField->SetBaseFolder(CurrentFolder());
}

// Moves the current line of the popup and copies its entry into the path edit. With no current
// line, Page Up and Up also start at the first entry, as the first test comes before the look at
// the key.
void CFileOpenDialog::MoveInPopup(InputEvent event) {
    // From no current line every move goes to the first one.
    if (m_popup->GetSelection() < 0) {
        m_popup->SelectNext();
    } else if (event == InputEvent::kDown) {
        m_popup->SelectNext();
    } else if (event == InputEvent::kUp) {
        m_popup->SelectPrevious();
    } else if (event == InputEvent::kPageDown) {
        m_popup->PageDown();
    } else {
        m_popup->PageUp();
    }
    SetPathEditText(PopupEntry());
}

// Handles what the user does in the path edit or the name field, whichever way it was reported.
// The first half deals with the path edit and returns in each case; the second half is the name
// field's. Events that mean nothing to a field fall to the default and are ignored.
void CFileOpenDialog::OnInputEvent(InputSource source, InputEvent event) {
    if (m_ending) return;
    const plat::Hwnd pathEdit = m_pathEdit ? m_pathEdit->GetHwnd() : plat::Hwnd();
    if (source == InputSource::kPathEdit) {
        switch (event) {
            case InputEvent::kEnter:
                if (m_directoryList) {
                    // The typed text is taken from the current folder and selected in the tree at
                    // once, with reports held back by m_busy. The case then runs on into the next
                    // one, which moves the remaining panes.
                    FilePathString typed{CurrentFolder()};
                    typed.changeDir(plat::GetWindowText(pathEdit));
                    FlagScope busy(m_busy);
                    m_directoryList->SelectPath(std::u16string(typed), false);
                }
                [[fallthrough]];
            case InputEvent::kSuggestionChosen: {
                // An open popup without a current line gives "": the folder just selected.
                const std::u16string target = PopupBelongsTo(pathEdit) && IsSuggestionPopupOpen()
                                                  ? PopupEntry()
                                                  : plat::GetWindowText(pathEdit);
                GoToFolder(target);
                UpdatePathBar();
                // The bar returns after the move, so it comes back with the buttons of the new
                // folder.
                ShowPathBar(true);
                return;
            }
            case InputEvent::kDown:
            case InputEvent::kUp:
            case InputEvent::kPageDown:
            case InputEvent::kPageUp:
                // A popup opened by an arrow of the path bar is not moved by keys typed in the
                // edit.
                if (PopupBelongsTo(pathEdit)) MoveInPopup(event);
                return;
            case InputEvent::kTab: {
                // Tab completes in three steps of certainty: a single suggestion is taken whole,
                // an open popup gives its current line, and otherwise the text grows to what
                // GetCommonPrefix finds.
                const bool own = PopupBelongsTo(pathEdit);
                const std::vector<SuggestItem> items = own ? m_popup->GetItems() : std::vector<SuggestItem>();
                if (items.size() == 1) {
                    SetPathEditText(items.front().text);
                } else if (own && IsSuggestionPopupOpen()) {
                    // No current line: the text stays.
                    if (m_popup->GetSelection() >= 0) SetPathEditText(PopupEntry());
                } else {
                    const std::u16string common = GetCommonPrefix(plat::GetWindowText(pathEdit), items);
                    if (!common.empty()) SetPathEditText(common);
                }
                // The new text was written under the guard and brought up no suggestions by
                // itself, so they are asked for here.
                ShowSuggestions(pathEdit);
                return;
            }
            case InputEvent::kEscape:
            case InputEvent::kFocusLost:
                // Leaving the edit or pressing Escape drops the typed text and brings the path bar
                // back.
                if (plat::IsWindowVisible(pathEdit)) ShowPathBar(true);
                return;
            default:
                return;
        }
    }
    if (!m_nameField) return;
    switch (event) {
        case InputEvent::kSuggestionChosen:
        case InputEvent::kEnter: {
            // An empty field names nothing: Enter reaches OK as it is.
            if (NameFieldText().empty()) return;
            // A file named in the field ends the dialog at once, a folder is entered, and a text
            // that names neither leaves everything as it is.
            const std::u16string typed = GetTypedPath(NameFieldText(), CurrentFolder());
            if (FileSystem::existsFile(typed)) {
                SetSingleResult(typed);
                // Tells EndWithResult to keep the path set here; otherwise it would work out the
                // result from the field and the file list again.
                m_directResult = true;
                plat::EnableWindow(plat::GetDlgItem(GetHwnd(), plat::IDOK), true);
                EndWithResult(plat::IDOK);
            } else if (!typed.empty() && FileSystem::existsDir(typed)) {
                GoToFolder(typed);
                // The text has been used up by the move: left in place, it would be read as a name
                // inside the new folder.
                m_nameField->SetText(u"", false);
                m_nameField->GetPopup().Close();
            }
            return;
        }
        case InputEvent::kDown:
        case InputEvent::kUp:
        case InputEvent::kPageDown:
        case InputEvent::kPageUp: {
            // The field moved its own popup's line already: its entry goes into the field.
            SuggestControl& popup = m_nameField->GetPopup();
            // All four keys can share this code, because it just copies the current line and does
            // not need to know the direction.
            SetFileNameText(popup.GetSelection() >= 0 ? popup.GetSelectedText() : std::u16string());
            return;
        }
        case InputEvent::kCtrlUp: {
            FilePathString parent{CurrentFolder()};
            // At the top there is no parent, changeDir gives false and the dialog stays where it
            // is.
            if (parent.changeDir(u"..")) GoToFolder(std::u16string(parent));
            return;
        }
        case InputEvent::kEscape:
        case InputEvent::kFocusLost:
            m_nameField->GetPopup().Close();
            return;
        default:
            return;
    }
}

// Called for a line chosen in the shared popup; related is the window the popup was opened for.
// For the path edit the choice goes the way of its other input, for the path bar the line number
// picks a folder from m_arrowFolders.
void CFileOpenDialog::OnSuggestionChosen(plat::Hwnd related) {
    if (m_busy || m_ending || !IsSuggestionPopupOpen()) return;
    if (m_pathEdit && related == m_pathEdit->GetHwnd()) {
        OnInputEvent(InputSource::kPathEdit, InputEvent::kSuggestionChosen);
        return;
    }
    if (m_pathBar && related == m_pathBar->GetHwnd()) {
        const int64_t line = m_popup->GetSelection();
        if (line < 0 || size_t(line) >= m_arrowFolders.size()) return;
        // A copy, because GoToFolder takes a view of the text, which must stay valid while the
        // popup closes and the panes change.
        const std::u16string folder = m_arrowFolders[size_t(line)];
        m_popup->Close();
        GoToFolder(folder);
        plat::PostMessage(GetHwnd(), kFocusFolderTreeMessage, 0, 0);
    }
}

// The bars share one click message, so the sender's window decides: the time range, the favourites
// commands or the path bar. Favourites commands count just in the favourites view.
void CFileOpenDialog::OnToolbarClick(int32_t command, plat::LParam lParam) {
    if (m_busy || m_ending) return;
    const auto* info = reinterpret_cast<const ToolbarClickInfo*>(lParam);
    if (info && info->window == (m_timeBar ? m_timeBar->GetHwnd() : plat::Hwnd())) {
        OnTimeRange(command);
        return;
    }
    if (info && m_favoritesBar && m_favoriteSets && info->window == m_favoritesBar->GetHwnd()) {
        if (m_favoritesMode) OnFavoritesCommand(command);
        return;
    }
    if (info && m_pathBar && info->window == m_pathBar->GetHwnd()) OnPathBarClick(*info);
}

// Carries out a button of the favourites bar on the selected set. Commands that change the list
// end in OnListSelectionChanged, which refreshes buttons, result list and OK; an unknown command,
// or a copy without a selected set, returns before that.
void CFileOpenDialog::OnFavoritesCommand(int32_t command) {
    auto* sets = static_cast<FavoriteSetsList*>(m_favoriteSets);
    if (!sets) return;
    // The editor over the one selected set; nothing when there is none (a click on a disabled
    // button is still reported).
    const auto edit = [sets] {
        const std::vector<int64_t> lines = sets->GetSelectedLines();
        if (lines.size() == 1) EditFavoriteSet(*sets, lines.front());
    };
    switch (command) {
        case int32_t(ID_MOVE_UP):
            sets->MoveSelectedEntriesUp();
            break;
        case int32_t(ID_MOVE_DOWN):
            sets->MoveSelectedEntriesDown();
            break;
        case int32_t(ID_ADD):
            sets->InsertNewEntry();
            edit();
            break;
        case int32_t(ID_DELETE):
            sets->DeleteSelectedEntries();
            break;
        case int32_t(ID_COPY_ENTRY): {
            const CIFavoriteSet source = sets->GetSelectedEntry();
            if (!source.get()) return;
            // The name is built before the copy is made: "Logs" gives "Logs (copy)", and a missing
            // name counts as empty.
            const std::u16string name =
                std::u16string(source.getName() ? source.getName() : u"") + u" (copy)";
            sets->CopySelectedEntry();
            // Relies on the copy being added as the last line of the list.
            CIFavoriteSet copy = sets->ChildAt(int64_t(sets->Count()) - 1);
            if (copy.get()) copy.setName(name.c_str());
            edit();
            break;
        }
        case kEditSetCommand:
            edit();
            break;
        default:
            return;
    }
    // OnToolbarClick lets no command in once the dialog is ending, so the flag can have been set
    // just while the command ran; the lists are then left alone.
    if (!m_ending) OnListSelectionChanged();
}

CIFavoriteSet CFileOpenDialog::SelectedFavoriteSet() const {
    const auto* sets = static_cast<const FavoriteSetsList*>(m_favoriteSets);
    return sets ? sets->GetSelectedEntry() : CIFavoriteSet();
}

// Selects the first set whose name matches exactly, scrolls to it and loads its files. Returns
// false, with the selection untouched, when no set has the name.
bool CFileOpenDialog::SelectFavoriteSet(std::u16string_view name) {
    auto* sets = static_cast<FavoriteSetsList*>(m_favoriteSets);
    if (!sets) return false;
    for (uint64_t line = 0; line < sets->Count(); ++line) {
        const CIFavoriteSet set = sets->ChildAt(int64_t(line));
        if (!set.get() || name != std::u16string_view(set.getName())) continue;
        sets->SelectLine(int64_t(line), 0, false, false);
        sets->EnsureLineVisible(int64_t(line), -1);
        OnListSelectionChanged();
        return true;
    }
    return false;
}

void CFileOpenDialog::UpdateFavoriteButtons() {
    const auto* sets = static_cast<const FavoriteSetsList*>(m_favoriteSets);
    if (!m_favoritesBar || !sets) return;
    const std::vector<int64_t> lines = sets->GetSelectedLines();
    const bool one = lines.size() == 1;
    const int64_t first = lines.empty() ? -1 : lines.front();
    const int64_t last = int64_t(sets->Count()) - 1;
    m_favoritesBar->EnableButton(int32_t(ID_ADD), true);
    m_favoritesBar->EnableButton(int32_t(ID_DELETE), one);
    m_favoritesBar->EnableButton(int32_t(ID_COPY_ENTRY), one);
    m_favoritesBar->EnableButton(kEditSetCommand, one);
    m_favoritesBar->EnableButton(int32_t(ID_MOVE_UP), first > 0);
    m_favoritesBar->EnableButton(int32_t(ID_MOVE_DOWN), first >= 0 && first < last);
    plat::InvalidateRect(m_favoritesBar->GetHwnd(), nullptr, true);
}

// Separates the dialog's own lists from a list in the set editor: both report the end of an edit
// with the same code, and OnNotify refills the result list just for the editor's.
bool CFileOpenDialog::IsOwnList(plat::Hwnd window) const {
    const plat::Hwnd hwnd = GetHwnd();
    for (int32_t id : {int32_t(kDriveListId), int32_t(kDirectoryListId), int32_t(kFileListId),
                       int32_t(kFavoriteSetsId), int32_t(kResultListId)})
        if (window == plat::GetDlgItem(hwnd, id)) return true;
    return false;
}

// Reloads the files after a change inside a set. Unlike OnListSelectionChanged it works with the
// first selected set even when several are selected, and it leaves the favourites buttons alone.
void CFileOpenDialog::RefillResultList() {
    const auto* sets = static_cast<const FavoriteSetsList*>(m_favoriteSets);
    if (!m_resultList || !sets) return;
    const std::vector<int64_t> lines = sets->GetSelectedLines();
    const CIFavoriteSet set = lines.empty() ? CIFavoriteSet() : sets->ChildAt(lines.front());
    std::vector<Orvik::FileFind::Entry> files;
    if (set.get() && FavoriteFiles()) files = FavoriteFiles()(set);
    m_resultList->SetFiles(files);
    if (m_favoritesMode) m_result = m_resultList->GetSelectedPaths();
    plat::EnableWindow(plat::GetDlgItem(GetHwnd(), plat::IDOK), !m_resultList->GetSelectedLines().empty());
}

// Runs when the selected set has changed: updates the buttons, asks the source for the set's files
// and shows them. m_result is taken from the list after it has been filled, so that it holds no
// path of the set shown before.
void CFileOpenDialog::OnListSelectionChanged() {
    UpdateFavoriteButtons();
    const auto* sets = static_cast<const FavoriteSetsList*>(m_favoriteSets);
    if (!m_resultList || !sets) return;
    // Several sets selected: the pane keeps the files it shows. None: it shows none, so that OK
    // cannot give the files of a set that is gone.
    const size_t selected = sets->GetSelectedLines().size();
    if (selected <= 1) {
        const CIFavoriteSet set = SelectedFavoriteSet();
        std::vector<Orvik::FileFind::Entry> files;
        if (set.get() && FavoriteFiles()) files = FavoriteFiles()(set);
        m_resultList->SetFiles(files);
    }
    if (m_favoritesMode) m_result = m_resultList->GetSelectedPaths();
    UpdateOkButton();
}

// Turns a dragged splitter's screen position into thousandths of the dialog width and lays the
// panes out again.
void CFileOpenDialog::OnSplitterMoved(int32_t id, int32_t screenX) {
    const plat::Hwnd hwnd = GetHwnd();
    const plat::Rect client = plat::GetClientRect(hwnd);
    // Nothing to divide while the dialog has no width.
    if (client.Width() <= 0) return;
    const plat::Point point = plat::ScreenToClient(hwnd, plat::Point{screenX, 0});
    // Adding 0.5 and rounding down gives the nearest thousandth: x = 250 in a width of 800 is
    // 312.5, which becomes 313.
    const int32_t position = int32_t(std::floor(double(point.x) * 1000.0 / double(client.Width()) + 0.5));
    const size_t which = id == kSplitter1Id ? 0 : 1;
    m_splitters[which] = position;
    // Clamping works on the pair of positions, so the rules of both splitters are written again
    // afterwards and not just the one that was dragged.
    ClampSplitters(m_splitters);
    for (size_t k = 0; k < 2; ++k)
        if (DialogLayoutRule* rule = FindRule(k == 0 ? kSplitter1Id : kSplitter2Id, 22))
            rule->offset = m_splitters[k];
    // The panes hold their drawing until the new layout stands, which avoids flicker while they
    // move. The locks are released in the reverse order, from 3 down to 0.
    RedrawLock locks[4];
    const int32_t locked[4] = {kFileListId, kDirectoryListId, kDriveListId, kResultListId};
    for (size_t k = 0; k < 4; ++k)
        BeginRedrawLock(locks[k], plat::GetDlgItem(hwnd, locked[k]), true, false, false);
    ApplyLayout();
    for (size_t k = 4; k-- > 0;) EndRedrawLock(locks[k]);
}

// Saves column widths, splitter positions and the window's place under the keys that OnInitDialog
// reads. It measures live windows, so it has to run before EndDialog.
void CFileOpenDialog::StoreState() {
    const plat::Hwnd hwnd = GetHwnd();
    if (m_fileList) m_fileList->SaveColumnWidths(FileList::GetListName());
    if (m_resultList) m_resultList->SaveColumnWidths(kResultListKey);
    if (m_directoryList) m_directoryList->SaveColumnWidths(DirectoryList::GetListName());
    SaveListExpansion(kSplittersKey, m_splitters);
    AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, hwnd, plat::GetParent(hwnd));
}

// Every button, Enter on a file and a double click on a set end here. The steps are: close the
// popups, remember filter and favourites, remember the folder, work out m_result, follow links,
// store the layout and end the dialog. A link to a folder stops this halfway and leaves the dialog
// open.
void CFileOpenDialog::EndWithResult(int32_t code) {
    if (m_ending) return;
    // Stays set once the dialog ends: a repeated report of the same key finds nothing to do.
    m_ending = true;
    const plat::Hwnd hwnd = GetHwnd();
    if (m_nameField) m_nameField->GetPopup().Close();
    if (IsSuggestionPopupOpen()) m_popup->Close();
    if (CIRecentSettings recent = Recent(); recent.get()) {
        const std::u16string type = plat::GetDlgItemText(hwnd, kTypeComboId);
        if (!type.empty()) {
            recent.addRecentFileFilter(type.c_str(), false);
            // The loop spares entry 0, where the new filter is expected, and removes empty entries
            // and older spellings of it. With "*.txt", "*.log", "*.TXT" it drops entry 2 and keeps
            // two. Going from the end means a removal does not shift the entries still to be
            // looked at.
            for (uint64_t i = recent.getRecentFileFilterCount(); i-- > 1;) {
                const std::u16string entry = recent.getRecentFileFilterAt(i);
                if (entry.empty() || SameNoCase(entry, type)) recent.removeRecentFileFilterAt(i);
            }
            recent.truncateRecentFileFilter(kMaxRecentFilters);
        }
        // View, set and collection are what OnInitDialog reads to open in the same place next
        // time; they are stored on Cancel as well.
        recent.setFavoriteSelected(m_favoritesMode);
        if (const CIFavoriteSet set = SelectedFavoriteSet(); set.get())
            recent.setRecentFavoriteSelection(set.getName());
        if (m_driveList && m_driveList->GetCurrentInfo())
            recent.setRecentFavoriteCollection(m_driveList->GetCurrentDisplayName().c_str());
    }
    const std::u16string folder = CurrentFolder();
    // Leaves the folder where the old dialog can pick it up, so that the change of dialogs does
    // not lose the place.
    if (code == kBackToOldId) LastOpenDialogFolder() = folder;
    RememberDriveFolder(folder);
    if (code == plat::IDOK && m_favoritesMode && m_resultList) {
        m_result = m_resultList->GetSelectedPaths();
        // With five files listed and five selected the answer is the set; with three selected it
        // is just the three paths.
        const CIFavoriteSet set = SelectedFavoriteSet();
        // Every file of the set chosen: the set itself is the answer.
        if (set.get() && !m_result.empty() && int64_t(m_result.size()) == m_resultList->Layout().lineCount)
            m_favoriteSet = set;
    } else if (code == plat::IDOK && !m_directResult && m_fileList) {
        // A file named in the field wins over the selection in the list. The branch is skipped
        // when Enter in the name field has set the result already.
        const std::u16string named = NamedFile();
        if (!named.empty())
            m_result = {named};
        else
            m_result = m_fileList->GetSelectedPaths();
    }
    if (code == plat::IDOK) {
        std::vector<std::u16string> resolved;
        for (const std::u16string& path : m_result) {
            // Links are replaced by their targets, so that the caller gets real files. Paths that
            // are no links are kept in their order.
            if (!FileSystem::isLink(path)) {
                resolved.push_back(path);
                continue;
            }
            const std::u16string target = FileSystem::resolveLink(path);
            // A dangling link names nothing to open.
            if (target.empty()) continue;
            if (FileSystem::existsDir(target)) {
                // A link to a folder moves into it; the dialog stays.
                m_ending = false;
                // Both flags are lowered before the move: NavigateTo returns at once while
                // m_ending is set, and a left-over m_directResult would make the next OK keep the
                // old result.
                m_directResult = false;
                NavigateTo(target, true, true, false);
                return;
            }
            resolved.push_back(target);
        }
        m_result = std::move(resolved);
    }
    StoreState();
    m_endCode = code;
    plat::EndDialog(hwnd, code);
}

// Sorts the reports of the child controls and returns true when one is dealt with. The order of
// the tests matters: splitters work even while the dialog is busy, reports after the m_busy test
// do not, and the test by code for the set editor comes before those by control id.
bool CFileOpenDialog::OnNotify(plat::WParam wParam, plat::LParam lParam) {
    const auto* header = reinterpret_cast<const plat::NotifyHeader*>(lParam);
    if (!header) return false;
    const int32_t id = int32_t(wParam);
    if (id == kSplitter1Id || id == kSplitter2Id) {
        // The position is a screen coordinate, which OnSplitterMoved converts.
        const auto* notify = reinterpret_cast<const SplitterNotify*>(lParam);
        OnSplitterMoved(id, notify->position);
        return true;
    }
    if (id == kTypeComboId) return true;
    if (m_popup->IsWindow() && header->hwndFrom == m_popup->GetHwnd()) return true;
    // Counts as handled although nothing is done: these are echoes of changes the dialog is making
    // itself.
    if (m_busy || m_ending) return true;
    if (id == kPathEditId && m_pathEdit && header->hwndFrom == m_pathEdit->GetHwnd()) {
        // Translates the edit's codes into the events that OnInputEvent knows. The path edit has
        // no case for gaining the focus or for Ctrl+Up, so these two end in its default.
        static constexpr struct {
            int32_t code;
            InputEvent event;
        } kEvents[] = {
            {CSuggestEdit::kAccept, InputEvent::kEnter},
            {CSuggestEdit::kDown, InputEvent::kDown},
            {CSuggestEdit::kUp, InputEvent::kUp},
            {CSuggestEdit::kPageDown, InputEvent::kPageDown},
            {CSuggestEdit::kPageUp, InputEvent::kPageUp},
            {CSuggestEdit::kTab, InputEvent::kTab},
            {CSuggestEdit::kEscape, InputEvent::kEscape},
            {CSuggestEdit::kFocusIn, InputEvent::kFocusGained},
            {CSuggestEdit::kFocusOut, InputEvent::kFocusLost},
            {CSuggestEdit::kCtrlUp, InputEvent::kCtrlUp},
        };
        for (const auto& entry : kEvents) {
            if (entry.code != header->code) continue;
            // Covers the whole event, so text written by any of its steps is not taken for typing.
            FlagScope guard(m_textGuard);
            OnInputEvent(InputSource::kPathEdit, entry.event);
            break;
        }
        return true;
    }
    if (header->code == TreeListControlCore::kEditEndNotify && !IsOwnList(header->hwndFrom)) {
        // A date edited in the set editor: the set's files again.
        RefillResultList();
        return true;
    }
    if (id == kFavoriteSetsId) {
        const auto* record = reinterpret_cast<const ListNotification*>(lParam);
        if (record->request == ListNotification::kRefresh) {
            // Just the folder view has a folder to read again; in the favourites view the request
            // counts as handled without effect.
            if (!m_favoritesMode) Refresh(true);
            return true;
        }
        // A double click on a set: the dialog ends with it.
        if (record->activate == 1) {
            if (const CIFavoriteSet set = SelectedFavoriteSet(); set.get()) {
                // Set before the dialog ends, because EndWithResult by itself names the set as the
                // answer just when all of its files are selected.
                m_favoriteSet = set;
                EndWithResult(plat::IDOK);
            }
            UpdateFavoriteButtons();
        }
        return true;
    }
    if (id == kDriveListId || id == kDirectoryListId || id == kFileListId) {
        const auto* record = reinterpret_cast<const ListNotification*>(lParam);
        if (record->request == ListNotification::kRefresh) {
            Refresh(true);
        } else if (record->request == ListNotification::kCurrentChanged) {
            if (id == kDriveListId) {
                ApplyDriveSelection(true);
            } else if (id == kDirectoryListId && record->text) {
                // Copied first: the navigation below changes the very list that sent the record,
                // and its text might not last.
                const std::u16string folder = record->text;
                RememberDriveFolder(folder);
                NavigateTo(folder, false, false, false);
                if (m_nameField) m_nameField->SetBaseFolder(CurrentFolder());
            }
        }
        UpdatePathBar();
        return true;
    }
    return false;
}

// Takes the dialog's own messages and passes the rest to the layout and then to the base class.
// Leaving the switch by break means a message still goes on to them, while return true ends it
// here.
bool CFileOpenDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                           plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    switch (msg) {
        case plat::WM_INITDIALOG:
            OnInitDialog();
            // The focus is where the start put it.
            result = 0;
            return true;
        case plat::WM_SETFOCUS:
            result = 0;
            return true;
        case plat::WM_CLOSE:
            EndWithResult(plat::IDCANCEL);
            result = 0;
            return true;
        case plat::WM_HELP:
            ShowDialogHelp(kHelpTopic);
            result = 1;
            return true;
        case plat::WM_KEYDOWN:
            // The file list is read again without holding on to the selection in the tree.
            if (wParam == plat::VK_F5) Refresh(false);
            result = 0;
            return true;
        case plat::WM_COMMAND: {
            const int32_t id = int32_t(plat::LoWord(wParam));
            const uint16_t code = plat::HiWord(wParam);
            result = 0;
            if (id == kHelpId && code == 0) {
                ShowDialogHelp(kHelpTopic);
                return true;
            }
            if (id == kPathEditId && code == plat::EN_CHANGE) {
                // While the dialog is busy the change is its own doing. Otherwise typed text
                // brings up suggestions and clears the file selection, so that OK does not open
                // files the user has turned away from; under the guard just the OK button is
                // updated.
                if (m_busy) return true;
                if (!m_textGuard && m_pathEdit) {
                    ShowSuggestions(m_pathEdit->GetHwnd());
                    if (m_fileList && plat::IsWindowVisible(m_fileList->GetHwnd()))
                        m_fileList->ClearSelection(true);
                }
                UpdateOkButton();
                return true;
            }
            if (id == kNameFieldId && code == plat::CBN_SELCHANGE) {
                // The field moved its popup's line: by a key the entry goes into the field, by the
                // mouse hovering it does not.
                const bool key = plat::GetKeyState(plat::VK_DOWN) < 0 || plat::GetKeyState(plat::VK_UP) < 0 ||
                                 plat::GetKeyState(plat::VK_NEXT) < 0 ||
                                 plat::GetKeyState(plat::VK_PRIOR) < 0;
                if (key && !m_busy && !m_textGuard) {
                    FlagScope guard(m_textGuard);
                    // Down stands for any of the four keys here, since the name field treats the
                    // moves alike and reads the popup's current line.
                    OnInputEvent(InputSource::kNameField, InputEvent::kDown);
                }
                return true;
            }
            if (id == kNameFieldId && code == CFileOrFolderSuggest::kParentFolder) {
                if (!m_busy) OnInputEvent(InputSource::kNameField, InputEvent::kCtrlUp);
                return true;
            }
            if (id == kNameFieldId && code == CFileOrFolderSuggest::kTextConfirmed) {
                if (!m_busy) OnPathAccepted();
                return true;
            }
            if (code == plat::CBN_EDITCHANGE && (id == kTypeComboId || id == kNameFieldId)) {
                // Text set by the dialog itself is ignored. Typed text in the type field filters
                // at once, and in the name field it clears the selection, since the typed name is
                // now what counts.
                if (m_busy || m_textGuard) return true;
                if (id == kTypeComboId) {
                    ApplyTypeFilter(plat::GetDlgItemText(hwnd, kTypeComboId));
                } else {
                    UpdateOkButton();
                    if (m_fileList && plat::IsWindowVisible(m_fileList->GetHwnd()))
                        m_fileList->ClearSelection(true);
                }
                return true;
            }
            if (code == plat::CBN_SELENDOK && (id == kTypeComboId || id == kNameFieldId)) {
                if (!m_busy) OnComboChoice(id);
                return true;
            }
            if (code == plat::CBN_SELCHANGE && id == kTypeComboId) {
                if (!m_busy) OnComboChoice(id);
                return true;
            }
            // A code of 0 is a plain button click; other notifications with these ids must not
            // close the dialog.
            if (code == 0 && (id == plat::IDOK || id == kBackToOldId || id == plat::IDCANCEL)) {
                EndWithResult(id);
                return true;
            }
            if (id == FileList::kSelectionChangedCommand) {
                // Selections made by NavigateTo arrive while m_busy is set and are dropped, so
                // they do not overwrite the name field.
                if (!m_busy && !m_ending) OnFileSelectionChanged();
                return true;
            }
            break;
        }
        case plat::WM_NOTIFY:
            if (OnNotify(wParam, lParam)) {
                result = 0;
                return true;
            }
            break;
        case plat::WM_WINDOWPOSCHANGING: {
            const auto* pos = reinterpret_cast<const plat::WindowPos*>(lParam);
            const uint32_t both = plat::SWP_NOSIZE | plat::SWP_NOMOVE;
            // With both flags set neither place nor size changes, and open popups can stay. In
            // other cases they are closed before the window moves away from under them, and the
            // message goes on.
            if (pos && (pos->flags & both) != both) {
                if (m_nameField) m_nameField->GetPopup().Close();
                if (IsSuggestionPopupOpen()) m_popup->Close();
            }
            break;
        }
        default:
            break;
    }
    if (msg == kFocusNameFieldMessage) {
        if (m_nameField && !m_ending) {
            // Moved off and on again, so that the window system's focus follows too.
            plat::SetFocus(GetHwnd());
            plat::SetFocus(m_nameField->GetEditHwnd());
        }
        result = 0;
        return true;
    }
    if (msg == kFocusFolderTreeMessage) {
        // Posted by the path bar, so the dialog may have begun to end before the message arrives.
        if (m_directoryList && !m_ending) plat::SetFocus(m_directoryList->GetHwnd());
        result = 0;
        return true;
    }
    if (msg == kOpenPathEditMessage) {
        // A request that arrives during a navigation is dropped, because the edit would be filled
        // with a folder that is about to change.
        if (!m_busy) OpenPathEdit();
        result = 0;
        return true;
    }
    // From here on the ids come from function calls and not from constants, which is why they are
    // compared one by one instead of being cases of the switch.
    if (msg == SuggestControl::SelectItemMessageId()) {
        OnSuggestionChosen(plat::Hwnd::FromParam(uintptr_t(lParam)));
        result = 0;
        return true;
    }
    if (msg == ListSelectionChangedMessageId()) {
        // Changes of the selection made by the dialog during its own work, or after it began to
        // end, are left out.
        if (!m_busy && !m_ending) OnListSelectionChanged();
        result = 0;
        return true;
    }
    if (msg == UserToolbar::ClickMessage()) {
        OnToolbarClick(int32_t(wParam), lParam);
        result = 0;
        return true;
    }
    if (msg == plat::WM_MOVE) HideTitleTip();
    // The layer reports a move or a size change by these (a change of the z-order alone by
    // neither): the popup would stand beside its field.
    if (msg == plat::WM_MOVE || msg == plat::WM_SIZE) {
        if (m_nameField) m_nameField->GetPopup().Close();
        if (IsSuggestionPopupOpen()) m_popup->Close();
    }
    // The layout sees the message before the base class and can finish it; a size change thus
    // reaches the rules set up in AddLayoutRules.
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna

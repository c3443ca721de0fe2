/*
 * Edits one favorite set: its name, options, window arrangement and file entries. The entry list
 * works on the set itself while the other controls are written on OK, so the constructor keeps a
 * clone that Cancel copies back. ExchangeData moves the values between the set and the controls in
 * both directions. OnCloseCmd handles OK and Cancel alike: it stores the window state, removes
 * entries without a pattern and ends the dialog.
 */
#include "dialogs/CFavoritesSetupDialog.h"

#include <iterator>
#include <memory>
#include <utility>

#include "dialogs/DialogHelp.h"
#include "dialogs/StoredPlacement.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

using D = CFavoritesSetupDialog;

constexpr int32_t kColumnDefaults[] = {300, 40, 40, 60};

// {control, reference (0: the client area), attach type, 96-dpi pixels}
struct LayoutRow {
    int32_t control;
    int32_t reference;
    int32_t type;
    // Kept unscaled so that the table can be constexpr; AddLayoutRules scales it when it adds the
    // rules.
    int32_t offset;
};
// Controls are tied to one another: kNameEdit to kAddToMenu, and that one to kCloseOpenedFiles.
// Changing a row can therefore also move the controls that refer to it.
constexpr LayoutRow kLayout[] = {
    {plat::IDCANCEL, 0, 23, -8},
    {plat::IDOK, plat::IDCANCEL, 24, -8},
    {D::kHelp, 0, 20, 8},
    {D::kHelp, 0, 18, -12},
    {plat::IDOK, 0, 18, -12},
    {plat::IDCANCEL, 0, 18, -12},
    {D::kNameLabel, 0, 20, 8},
    {D::kNameLabel, 0, 14, 12},
    {D::kNameEdit, D::kNameLabel, 21, 8},
    {D::kNameEdit, D::kNameLabel, 26, 0},
    {D::kCloseOpenedFiles, D::kNameEdit, 26, 0},
    {D::kAddToMenu, D::kNameEdit, 26, 0},
    {D::kCloseOpenedFiles, 0, 23, -8},
    {D::kAddToMenu, D::kCloseOpenedFiles, 24, -8},
    {D::kAddToMenu, D::kCloseOpenedFiles, 26, 0},
    {D::kNameEdit, D::kAddToMenu, 6, -8},
    {D::kAllowPatterns, D::kNameLabel, 20, 0},
    {D::kAllowPatterns, D::kNameLabel, 15, 8},
    {D::kArrangeLabel, D::kAllowPatterns, 20, 0},
    {D::kArrangeLabel, D::kAllowPatterns, 15, 8},
    {D::kArrangeCombo, D::kArrangeLabel, 21, 8},
    {D::kArrangeCombo, D::kArrangeLabel, 26, 0},
    // The bar: 24 pixels high above the buttons.
    {D::kButtonBar, plat::IDOK, 17, -8},
    {D::kButtonBar, D::kButtonBar, 9, -24},
    {D::kEntryList, D::kButtonBar, 11, 0},
    {D::kEntryList, 0, 2, 8},
    {D::kEntryList, D::kArrangeCombo, 9, 8},
    {D::kEntryList, 0, 5, -8},
    {D::kButtonBar, D::kEntryList, 2, 0},
    {D::kButtonBar, D::kEntryList, 5, 0},
};

plat::Rect At(int32_t x, int32_t y, int32_t w, int32_t h) { return plat::Rect::FromSize(x, y, w, h); }

plat::DialogItem CheckBox(const char16_t* text, int32_t id, plat::Rect rect) {
    return {u"Button", text, id, plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX, 0, rect, {}};
}

bool IsChecked(plat::Hwnd dialog, int32_t id) {
    return plat::IsDlgButtonChecked(dialog, id) == plat::BST_CHECKED;
}

}  // namespace

// The entry list and the button bar carry a function that makes their C++ object, which is what
// EntryList and Bar later look up by type. The 120 units of the combo box include its dropped
// list, as usual for this style.
plat::DialogTemplate CFavoritesSetupDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Favorite set definition";
    t.style =
        plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN;
    t.rect = At(0, 0, 330, 200);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    t.items = {
        {u"Static", u"Name:", kNameLabel, 0, 0, At(7, 9, 22, 8), {}},
        {u"Edit",
         u"",
         kNameEdit,
         plat::WS_TABSTOP | plat::WS_BORDER | plat::ES_AUTOHSCROLL,
         0,
         At(33, 7, 138, 12),
         {}},
        CheckBox(u"Add to menu", kAddToMenu, At(176, 8, 62, 10)),
        CheckBox(u"Close opened files", kCloseOpenedFiles, At(242, 8, 82, 10)),
        CheckBox(u"Allow date / time patterns", kAllowPatterns, At(7, 24, 110, 10)),
        {u"Static", u"Arrange windows:", kArrangeLabel, 0, 0, At(7, 40, 72, 8), {}},
        {u"ComboBox",
         u"",
         kArrangeCombo,
         plat::WS_TABSTOP | plat::WS_VSCROLL | plat::CBS_DROPDOWNLIST,
         0,
         At(82, 38, 130, 120),
         {}},
        {FavoriteEntryList::GetWndClassName(), u"ListCtrl", kEntryList, plat::WS_TABSTOP, 0,
         At(7, 54, 316, 108), [] { return FavoriteEntryList::MakeDialogControl(); }},
        {ListButtonBar::kClassName, u"Custom1", kButtonBar, 0, 0, At(7, 162, 316, 12),
         [] { return std::make_unique<ListButtonBar>(); }},
        {u"Button", u"Cancel", plat::IDCANCEL, plat::WS_TABSTOP, 0, At(273, 180, 50, 12), {}},
        {u"Button",
         u"OK",
         plat::IDOK,
         plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
         0,
         At(215, 180, 50, 12),
         {}},
        {u"Button", u"Help", kHelp, plat::WS_TABSTOP, 0, At(7, 180, 50, 12), {}},
    };
    return t;
}

CFavoritesSetupDialog::CFavoritesSetupDialog(CIFavoriteSet set, plat::Hwnd mainWindow)
    : CCtlColored<plat::Dialog>(MakeTemplate()), m_set(std::move(set)), m_mainWindow(mainWindow) {
    // Cloned before the window exists, so the backup holds the set as it was before the first
    // edit.
    if (m_set.get()) m_backup = CIFavoriteSet(m_set.get()->Clone(), true);
    // The template names both window classes, so they must be registered before Run creates the
    // controls.
    ListButtonBar::RegisterClass();
    FavoriteEntryList::RegisterClass();
}

CFavoritesSetupDialog::~CFavoritesSetupDialog() {
    // Done in the body because the members are still alive here; the base class destructor runs
    // after they are gone.
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

// Without a set there is nothing to edit, and the caller gets Cancel without a window being shown.
intptr_t CFavoritesSetupDialog::Run(plat::Hwnd owner) {
    if (!m_set.get()) return plat::IDCANCEL;
    return DoModal(owner);
}

// The result is null when the control is missing or has another class, so callers test it.
FavoriteEntryList* CFavoritesSetupDialog::EntryList() const {
    return dynamic_cast<FavoriteEntryList*>(Control(kEntryList));
}
ListButtonBar* CFavoritesSetupDialog::Bar() const {
    return dynamic_cast<ListButtonBar*>(Control(kButtonBar));
}

void CFavoritesSetupDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    ListButtonBar* bar = Bar();
    if (bar) {
        // The buttons are added with a command id and no text, and laid out once after the last of
        // them.
        for (const uint32_t command : {ID_ADD, ID_DELETE, ID_COPY_ENTRY, ID_MOVE_UP, ID_MOVE_DOWN})
            bar->AddTextButton(int32_t(command), u"", 0);
        bar->UpdateLayout();
    }
    AddLayoutRules();
    InitializeLayout();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(SmallProgramIcon().ToLResult()));
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(hwnd, plat::WM_SETFONT, plat::PackPointer<plat::WParam>(font), 1);
    // The placement is restored against the main window given to the constructor; OnCloseCmd
    // stores it against the same one, and the two must match.
    RestoreStoredPlacement(hwnd, kPlacementName, m_mainWindow);
    FavoriteEntryList* list = EntryList();
    if (list) {
        const plat::Hwnd window = list->GetHwnd();
        const uint32_t style = uint32_t(plat::GetWindowLong(window, plat::GWL_STYLE));
        if (!(style & plat::WS_BORDER))
            plat::SetWindowLong(window, plat::GWL_STYLE, int32_t(style | plat::WS_BORDER));
        list->InitializeMetrics();
        list->AttachParent(m_set);
        if (bar) {
            // The bar reports to the list's window instead of the dialog, which is why
            // ProcessWindowMessage has no case for commands such as ID_ADD.
            bar->SetNotifyWindow(window);
            list->SetButtonBar(bar);
        }
    }
    // The texts must be in the combo box before ExchangeData selects a line. Line i stands for
    // kArrangeValues[i], so texts and values have to keep the same order.
    for (const char16_t* text : kArrangeTexts)
        plat::SendDlgItemMessage(hwnd, kArrangeCombo, plat::CB_ADDSTRING, 0,
                                 plat::PackPointer<plat::LParam>(text));
    if (list) list->LoadColumnWidths(kFavoriteEntryWidthsKey, kColumnDefaults);
    ExchangeData(false);
    plat::EnableWindow(plat::GetDlgItem(hwnd, kHelp), HasDialogHelp());
}

void CFavoritesSetupDialog::AddLayoutRules() {
    ClearRules();
    for (const LayoutRow& row : kLayout)
        AddRule({row.control, row.reference, row.type, ResizableDialog::ScaleVertical(row.offset), 0, {}});
}

// The arrangement can be chosen only while the close box is checked. Disabling the combo box does
// not clear its selection, and OK still saves it.
void CFavoritesSetupDialog::EnableArrangeCombo() {
    plat::EnableWindow(plat::GetDlgItem(GetHwnd(), kArrangeCombo), IsChecked(GetHwnd(), kCloseOpenedFiles));
}

// With save the controls are written to the set, without it the set is shown in the controls.
// Without a set both directions do nothing.
void CFavoritesSetupDialog::ExchangeData(bool save) {
    const plat::Hwnd hwnd = GetHwnd();
    if (!m_set.get()) return;
    if (save) {
        m_set.setName(plat::GetDlgItemText(hwnd, kNameEdit).c_str());
        m_set.setShowInMenu(IsChecked(hwnd, kAddToMenu));
        m_set.setUsePatterns(IsChecked(hwnd, kAllowPatterns));
        m_set.setCloseOtherFiles(IsChecked(hwnd, kCloseOpenedFiles));
        const plat::LResult index = plat::SendDlgItemMessage(hwnd, kArrangeCombo, plat::CB_GETCURSEL);
        // No selection is reported as a negative index; that, or an index past the table, falls
        // back to the first mode.
        m_set.setArrangeMode(index >= 0 && size_t(index) < std::size(kArrangeValues) ? kArrangeValues[index]
                                                                                     : kArrangeValues[0]);
    } else {
        plat::SetDlgItemText(hwnd, kNameEdit, m_set.getName() ? m_set.getName() : u"");
        plat::CheckDlgButton(hwnd, kAddToMenu, m_set.getShowInMenu() ? plat::BST_CHECKED : 0);
        plat::CheckDlgButton(hwnd, kAllowPatterns, m_set.getUsePatterns() ? plat::BST_CHECKED : 0);
        plat::CheckDlgButton(hwnd, kCloseOpenedFiles, m_set.getCloseOtherFiles() ? plat::BST_CHECKED : 0);
        intptr_t selection = -1;
        // A mode that is not in the table leaves -1, which clears the selection. OK then stores
        // the first mode unless the user picks another.
        for (size_t i = 0; i < std::size(kArrangeValues); ++i)
            if (kArrangeValues[i] == m_set.getArrangeMode()) selection = intptr_t(i);
        plat::SendDlgItemMessage(hwnd, kArrangeCombo, plat::CB_SETCURSEL, plat::WParam(selection));
    }
    EnableArrangeCombo();
}

void CFavoritesSetupDialog::OnCloseCmd(int32_t id) {
    // A second close command is ignored, so the set is cleaned up and restored once and EndDialog
    // is called once.
    if (m_closed) return;
    m_closed = true;
    // The controls are read while they still exist. Cancel skips this, since the backup is copied
    // back below.
    if (id == plat::IDOK) ExchangeData(true);
    AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, GetHwnd(), m_mainWindow);
    if (FavoriteEntryList* list = EntryList()) list->SaveColumnWidths(kFavoriteEntryWidthsKey);
    HideTitleTip();
    if (m_set.get()) {
        // Runs from the last entry down so that a removal does not shift those still to be
        // visited: with a, empty, empty the indices 2 and 1 are removed and 0 stays. A missing
        // entry and a null pattern count as empty, and a count of 0 skips the loop.
        for (uint64_t i = m_set.getFilePatternCount(); i-- > 0;) {
            const CIFavoriteFileEntry entry = m_set.getFilePatternAt(i);
            const char16_t* pattern = entry.get() ? entry.getPattern() : nullptr;
            if (!pattern || !pattern[0]) m_set.removeFilePatternAt(i);
        }
        // Comes after the clean-up so that the backup has the last word: Cancel brings back the
        // entries removed above as well.
        if (id == plat::IDCANCEL && m_backup.get()) m_set.get()->Assign(m_backup.get());
    }
    // Entries may have been removed or overwritten above, so the list is given the set again
    // before the dialog ends.
    if (FavoriteEntryList* list = EntryList()) list->ReplaceParent(m_set);
    plat::EndDialog(GetHwnd(), id);
}

bool CFavoritesSetupDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                                 plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    switch (msg) {
        case plat::WM_INITDIALOG:
            OnInitDialog();
            result = 1;
            return true;
        case plat::WM_HELP:
            ShowDialogHelp(kHelpTopic);
            result = 1;
            return true;
        case plat::WM_NOTIFY: {
            const auto* header = plat::UnpackPointer<const plat::NotifyHeader>(lParam);
            // The end of an edit in the list is passed on to the parent window. Other notices stop
            // here with result 0 and reach neither the layout nor the base class.
            if (header && header->code == TreeListControlCore::kEditEndNotify) {
                if (const plat::Hwnd parent = plat::GetParent(hwnd))
                    plat::SendMessage(parent, plat::WM_NOTIFY, wParam, lParam);
            }
            result = 0;
            return true;
        }
        case plat::WM_COMMAND: {
            const auto id = int32_t(plat::LoWord(wParam));
            const auto code = int32_t(plat::HiWord(wParam));
            // OK and Cancel close the dialog whatever the notification code is, while Help reacts
            // to code 0, a plain button click.
            if (id == plat::IDOK || id == plat::IDCANCEL) {
                OnCloseCmd(id);
                result = 0;
                return true;
            }
            if (id == kHelp && code == 0) {
                ShowDialogHelp(kHelpTopic);
                result = 0;
                return true;
            }
            // An automatic check box has already changed when its click arrives, so
            // EnableArrangeCombo reads the new state.
            if (id == kCloseOpenedFiles) {
                EnableArrangeCombo();
                result = 0;
                return true;
            }
            break;
        }
        case plat::WM_MOVE:
            HideTitleTip();
            break;
        default:
            break;
    }
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna

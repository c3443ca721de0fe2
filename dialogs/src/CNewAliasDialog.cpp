/*
 * Runs a resizable dialog that edits the gallery of alias sets in the live configuration: one list
 * shows the sets, the other the aliases of the selected set. The constructor clones the gallery
 * before any change, and closing with anything but OK assigns that clone back. WM_INITDIALOG binds
 * the lists, their button bars and the layout rules, in that order, and then a timer opens a cell
 * for editing when the caller supplied text. Selecting a set sends a message back to the dialog,
 * which rebinds the alias list. m_aliases carries the chosen set through all of this and ends up
 * empty unless OK was pressed.
 */
#include "dialogs/CNewAliasDialog.h"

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
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

using D = CNewAliasDialog;

// The handler is a function-local static, so it is built on first use and shared by all instances
// of the dialog. It starts empty, which is why callers test it before calling.
CNewAliasDialog::HelpHandler& HelpSlot() {
    static CNewAliasDialog::HelpHandler handler;
    return handler;
}

constexpr int32_t kSetWidths[] = {120, 150, 80};
constexpr int32_t kAliasWidths[] = {65, 250, 250};

// Gives an empty gallery when there is no configuration root, so callers must check get() before
// they use the result.
CIGallery AppGallery() {
    const CIAppConfig root = config::GetAppConfigRoot();
    return root.get() ? root.getGallery() : CIGallery();
}

// {control, reference, attach type, offset (96-dpi pixels, or per mille for type 7)}
struct LayoutRow {
    int32_t control;
    int32_t reference;
    int32_t type;
    int32_t offset;
};
// Both lists and the alias bar are tied to the set bar by their last rows, so changing the set
// bar's rows moves them as well.
constexpr LayoutRow kLayout[] = {
    {plat::IDCANCEL, 0, 23, -8},
    {plat::IDOK, plat::IDCANCEL, 24, -8},
    {D::kHelp, 0, 20, 8},
    {D::kHelp, 0, 18, -12},
    {plat::IDOK, 0, 18, -12},
    {plat::IDCANCEL, 0, 18, -12},
    {D::kSetList, 0, 2, 8},
    {D::kSetList, 0, 7, 300},
    {D::kSetList, 0, 8, 8},
    {D::kAliasList, 0, 8, 8},
    {D::kAliasList, D::kSetList, 3, 8},
    {D::kAliasList, 0, 5, -8},
    {D::kSetBar, plat::IDOK, 11, -16},
    {D::kAliasBar, plat::IDOK, 11, -16},
    {D::kSetBar, D::kSetList, 2, 0},
    {D::kSetBar, D::kSetList, 5, 0},
    {D::kAliasBar, D::kAliasList, 2, 0},
    {D::kAliasBar, D::kAliasList, 5, 0},
    {D::kSetBar, D::kSetBar, 9, -24},
    {D::kAliasBar, D::kSetBar, 9, -24},
    {D::kSetList, D::kSetBar, 11, 0},
    {D::kAliasList, D::kSetBar, 11, 0},
};

// Position and size are in dialog units, and only x and the style differ between the buttons. The
// last, empty member is the place where the lists and bars pass a factory.
plat::DialogItem Button(const char16_t* text, int32_t id, int32_t x, uint32_t style) {
    return {u"Button", text, id, plat::WS_TABSTOP | style, 0, plat::Rect::FromSize(x, 179, 50, 12), {}};
}

}  // namespace

// Replaces the handler for every instance at once; passing an empty one turns help off.
void CNewAliasDialog::SetHelpHandler(HelpHandler handler) { HelpSlot() = std::move(handler); }

// The rectangles are only starting positions, because the rules from kLayout arrange the controls
// once OnInitDialog has run.
plat::DialogTemplate CNewAliasDialog::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Alias settings (text replacements)";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME;
    t.rect = plat::Rect::FromSize(0, 0, 400, 200);
    t.fontFace = u"Segoe UI";
    t.pointSize = 9;
    const uint32_t list = plat::WS_BORDER | plat::WS_TABSTOP;
    t.items = {
        {AliasSetList::GetWndClassName(), u"", kSetList, list, 0, plat::Rect::FromSize(7, 6, 135, 148),
         [] { return AliasSetList::MakeDialogControl(); }},
        {AliasEntryList::GetWndClassName(), u"", kAliasList, list, 0, plat::Rect::FromSize(152, 7, 234, 147),
         [] { return AliasEntryList::MakeDialogControl(); }},
        {ListButtonBar::kClassName, u"", kSetBar, 0, 0, plat::Rect::FromSize(7, 155, 135, 14),
         [] { return std::make_unique<ListButtonBar>(); }},
        {ListButtonBar::kClassName, u"", kAliasBar, 0, 0, plat::Rect::FromSize(152, 155, 233, 14),
         [] { return std::make_unique<ListButtonBar>(); }},
        Button(u"Cancel", plat::IDCANCEL, 334, plat::BS_PUSHBUTTON),
        Button(u"OK", plat::IDOK, 278, plat::BS_DEFPUSHBUTTON),
        Button(u"Help", kHelp, 7, plat::BS_PUSHBUTTON),
    };
    return t;
}

// A null text is treated like an empty one. The caller may pass an empty set: with text a new set
// is created for it, without text SelectStartLine picks one from the gallery.
CNewAliasDialog::CNewAliasDialog(CIStoredAliases aliases, const char16_t* text, Options options)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      m_aliases(std::move(aliases)),
      m_options(options),
      m_text(text ? text : u"") {
    // The window classes must be registered before the dialog creates its controls from the
    // template, which refers to them by name.
    ListButtonBar::RegisterClass();
    AliasSetList::RegisterClass();
    AliasEntryList::RegisterClass();
    CIGallery gallery = AppGallery();
    // The clone has to be made before createStoredAlias below; otherwise restoring it on Cancel
    // would keep the newly created set.
    if (gallery.get()) m_galleryCopy = CIGallery(gallery.get()->Clone(), true);
    // The new set gets just its name here. SelectStartLine adds the alias that holds the text
    // after it has found the set in the list.
    if (!m_aliases.get() && !m_text.empty() && gallery.get()) {
        m_aliases = gallery.createStoredAlias();
        if (m_aliases.get()) {
            m_aliases.setName(kNewSetName);
            m_newSetCreated = true;
        }
    }
    m_textGiven = !m_text.empty();
}

CNewAliasDialog::~CNewAliasDialog() {
    // OnCloseCmd or WM_DESTROY may already have released the flag, so Release has to tolerate
    // being repeated.
    m_busy.Release();
    if (IsWindow()) plat::DestroyWindow(GetHwnd());
}

// The cast gives null when the control does not exist or has another type, so each caller checks
// the pointer.
AliasSetList* CNewAliasDialog::SetList() const { return dynamic_cast<AliasSetList*>(Control(kSetList)); }
AliasEntryList* CNewAliasDialog::AliasList() const {
    return dynamic_cast<AliasEntryList*>(Control(kAliasList));
}
ListButtonBar* CNewAliasDialog::Bar(int32_t id) const { return dynamic_cast<ListButtonBar*>(Control(id)); }

void CNewAliasDialog::OnInitDialog() {
    m_busy.Take(m_options.busyFlag);
    plat::SendMessage(GetHwnd(), plat::WM_SETICON, plat::ICON_SMALL,
                      plat::LParam(SmallProgramIcon().ToLResult()));
    // The last argument of WM_SETFONT, 1, asks for a redraw with the new font.
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont())
        plat::SendMessage(GetHwnd(), plat::WM_SETFONT, plat::PackPointer<plat::WParam>(font), 1);
    AliasEntryList* aliases = AliasList();
    AliasSetList* sets = SetList();
    if (aliases) aliases->AttachParent(m_aliases);
    if (sets) sets->AttachParent(AppGallery());
    if (aliases) aliases->LoadColumnWidths(kAliasWidthsKey, kAliasWidths);
    if (sets) sets->LoadColumnWidths(kSetWidthsKey, kSetWidths);
    // The connection runs both ways: the bar gets the list's window to notify, and the list gets
    // the bar so that it can update the buttons.
    if (ListButtonBar* bar = Bar(kSetBar); bar && sets) {
        bar->AddButtons({int32_t(ID_ADD), int32_t(ID_DELETE), int32_t(ID_COPY_ENTRY)});
        bar->SetNotifyWindow(sets->GetHwnd());
        sets->SetButtonBar(bar);
    }
    if (ListButtonBar* bar = Bar(kAliasBar); bar && aliases) {
        bar->AddButtons({int32_t(ID_ADD), int32_t(ID_DELETE), int32_t(ID_COPY_ENTRY), int32_t(ID_MOVE_UP),
                         int32_t(ID_MOVE_DOWN)});
        bar->SetNotifyWindow(aliases->GetHwnd());
        aliases->SetButtonBar(bar);
    }
    // The lists must be attached by now, since this step searches their rows and selects lines in
    // them.
    SelectStartLine();
    // Editing starts 100 ms later through WM_TIMER, after this handler has returned, instead of
    // while the dialog is still being set up.
    if (m_newSetCreated || m_textGiven) plat::SetTimer(GetHwnd(), kEditTimer, 100);
    ClearRules();
    for (const LayoutRow& row : kLayout) {
        // Type 7 offsets are per mille and must not be scaled: 300 stays 300 at any DPI. The
        // others are 96-dpi pixels, so -8 becomes -12 at 144 dpi.
        const int32_t offset = row.type == 7 ? row.offset : ResizableDialog::ScaleVertical(row.offset);
        AddRule({row.control, row.reference, row.type, offset, 0, {}});
    }
    InitializeLayout();
    RestoreStoredPlacement(GetHwnd(), kPlacementName, m_options.mainWindow);
}

// Finds the caller's set by name, adds the given text to it and makes sure one set is selected if
// the gallery has any. Without a match the text is not added to a set here.
void CNewAliasDialog::SelectStartLine() {
    AliasSetList* sets = SetList();
    AliasEntryList* aliases = AliasList();
    if (!sets) return;
    const int64_t count = int64_t(sets->Count());
    if (m_aliases.get()) {
        const std::u16string name(m_aliases.getName() ? m_aliases.getName() : u"");
        int64_t found = -1;
        // The loop ends at the first match, so among sets with equal names the topmost is used. A
        // null name counts as an empty one.
        for (int64_t i = 0; i < count && found < 0; ++i) {
            const CIStoredAliases set = sets->ChildAt(i);
            if (set.get() && std::u16string_view(set.getName() ? set.getName() : u"") == name) found = i;
        }
        if (found >= 0) {
            // From here on the gallery's own object replaces the caller's, so the alias is added
            // to the set that the list shows.
            m_aliases = sets->ChildAt(found);
            if (m_textGiven) {
                CIAlias alias = m_aliases.createAlias();
                if (alias.get()) alias.setText(m_text.c_str());
            }
            sets->ClearSelection(false);
            sets->SelectLine(found, 0, false, false);
            if (m_textGiven && aliases && aliases->Count() > 0) {
                aliases->ClearSelection(false);
                // The alias just created is taken to be the last row: with 5 rows, row 4 is
                // selected.
                aliases->SelectLine(int64_t(aliases->Count()) - 1, 0, false, false);
            }
        }
    }
    // This covers no match, no selection and several selected lines alike. An empty gallery is
    // left without a selection.
    if (sets->GetSelectedLines().size() != 1 && count > 0) {
        sets->ClearSelection(false);
        sets->SelectLine(0, 0, false, false);
    }
    // OnCloseCmd reads the selection on OK only if m_aliases is set, so the set selected here is
    // stored even if the caller passed none.
    if (const CIStoredAliases selected = sets->GetSelectedEntry(); selected.get()) m_aliases = selected;
}

void CNewAliasDialog::OnSetSelectionChanged() {
    AliasSetList* sets = SetList();
    AliasEntryList* aliases = AliasList();
    if (!sets || !aliases) return;
    CIStoredAliases selected = sets->GetSelectedEntry();
    // A null UID and an empty one both count as missing; the set receives one before the alias
    // list is bound to it.
    if (selected.get() && !(selected.getUID() && *selected.getUID())) AssignNewUid(selected);
    aliases->ReplaceParent(selected);
    // Selected line numbers refer to the previous set's aliases and mean nothing for the new one.
    aliases->ClearSelection(false);
    aliases->UpdateButtons();
    aliases->InvalidateAll();
}

void CNewAliasDialog::OnEditTimer() {
    // A window timer repeats until it is killed, so it is stopped first to make the edit start
    // just once.
    plat::KillTimer(GetHwnd(), kEditTimer);
    AliasSetList* sets = SetList();
    AliasEntryList* aliases = AliasList();
    // Opens a cell as if the user had asked to edit it. The column id is translated to its
    // position in the layout, and the result is false when not exactly one line is selected or the
    // column is absent.
    const auto edit = [](auto& list, int32_t columnId) {
        const std::vector<int64_t> lines = list.GetSelectedLines();
        if (lines.size() != 1) return false;
        const auto& columns = list.Layout().columns;
        for (size_t k = 0; k < columns.size(); ++k) {
            if (columns[k].id != columnId) continue;
            TreeListEvent event(TreeListEventKind::EditRequest);
            event.line = lines.front();
            event.column = int32_t(k);
            event.columnId = columnId;
            list.ActivateCell(event);
            return true;
        }
        return false;
    };
    // Naming a new set comes first. The replacement cell is opened only if no name edit was
    // started.
    if (m_newSetCreated && sets && edit(*sets, kColumnName)) return;
    if (m_textGiven && aliases) edit(*aliases, kColumnReplacement);
}

void CNewAliasDialog::OnCloseCmd(int32_t id) {
    // Closing must run once: a second pass would move a set or restore the clone again.
    if (m_closed) return;
    m_closed = true;
    plat::KillTimer(GetHwnd(), kEditTimer);
    AliasSetList* sets = SetList();
    if (AliasEntryList* aliases = AliasList()) aliases->SaveColumnWidths(kAliasWidthsKey);
    if (sets) sets->SaveColumnWidths(kSetWidthsKey);
    m_busy.Release();
    m_result = id;
    plat::EndDialog(GetHwnd(), id);
    // This and the code below still use the window handle and the lists, so they depend on the
    // window outliving the EndDialog call.
    AppearanceManager::GetInstance().StoreWindowRect(kPlacementName, GetHwnd(), m_options.mainWindow);
    HideTitleTip();
    CIGallery gallery = AppGallery();
    if (id == plat::IDOK) {
        if (m_aliases.get() && sets) {
            m_aliases = sets->GetSelectedEntry();
            const std::vector<int64_t> lines = sets->GetSelectedLines();
            // Moving the chosen set to the front makes it the first row next time: choosing row 2
            // of A, B, C gives C, A, B. The entry is read before the move because the move changes
            // its row.
            if (lines.size() == 1 && gallery.get()) gallery.moveStoredAlias(uint64_t(lines.front()), 0);
        }
        return;
    }
    // Any id but OK lands here, including kCloseCommand. Assigning the clone undoes additions,
    // deletions, edits and newly assigned UIDs together, and the empty m_aliases tells the caller
    // that no set was chosen.
    if (gallery.get() && m_galleryCopy.get()) gallery.get()->Assign(m_galleryCopy.get());
    m_aliases = CIStoredAliases();
}

bool CNewAliasDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                           plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    // Both lists can send this message, but only the set list leads to a rebind; one from the
    // alias list is consumed without further action.
    if (msg == ListSelectionChangedMessageId()) {
        AliasSetList* sets = SetList();
        if (sets && plat::Hwnd::FromParam(uintptr_t(lParam)) == sets->GetHwnd()) OnSetSelectionChanged();
        result = 0;
        return true;
    }
    if (msg == plat::WM_TIMER && wParam == kEditTimer) {
        OnEditTimer();
        result = 0;
        return true;
    }
    if (msg == plat::WM_HELP) {
        if (HelpSlot()) HelpSlot()(kHelpTopic);
        result = 1;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        // The low word holds the control or command id; the high word of WM_COMMAND carries other
        // data and must be cut off before comparing.
        const auto id = int32_t(plat::LoWord(wParam));
        if (id == plat::IDOK || id == plat::IDCANCEL || id == kCloseCommand) {
            OnCloseCmd(id);
            result = 0;
            return true;
        }
        if (id == kHelp) {
            if (HelpSlot()) HelpSlot()(kHelpTopic);
            result = 0;
            return true;
        }
    }
    // These two messages are only observed: no return follows, so the layout code and the base
    // class still get them.
    if (msg == plat::WM_DESTROY) m_busy.Release();
    if (msg == plat::WM_MOVE) HideTitleTip();
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna

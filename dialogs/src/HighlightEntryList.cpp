/*
 * Shows and edits the entries of one highlight filter, one entry per line. GetCellInfo reads an
 * entry for drawing; ActivateCell either toggles a flag at once or opens an editor, a combo box or
 * the colour dialog. Text, type and colour edits are written to the entry by CommitEdit, which
 * takes text from event.text and colours from event.detail. The context menu swaps foreground and
 * background for the selected lines or for the whole list. Part of an entry's data sits in its
 * match object, which may be absent, so it is tested before use.
 */
#include "dialogs/HighlightEntryList.h"

#include <cstring>

#include "config/AppConfigRoot.h"
#include "dialogs/FilterListSupport.h"
#include "platform/windows/Focus.h"
#include "platform/windows/WindowOrder.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/PopupMenu.h"
#include "toolkit/ContextMenus.h"

namespace vuna {
namespace {

// Decides both which cells are drawn as check boxes and which toggle when activated. A new flag
// column has to be added here and in Flag and SetFlag, or it shows unchecked and ignores clicks.
bool IsFlagColumn(int32_t id) {
    switch (id) {
        case kColumnActive:
        case kColumnCase:
        case kColumnHalt:
        case kColumnExtTrigger:
        case kColumnFullLine:
        case kColumnInline:
            return true;
        default:
            return false;
    }
}

// The case flag belongs to the match object, the others to the entry itself. Without a match
// object the case flag reads as false, and SetFlag drops a write to it.
bool Flag(const CIHighlightSetting& entry, int32_t id) {
    const CIFindSetting match = entry.getMatch();
    switch (id) {
        case kColumnActive:
            return entry.getActive();
        case kColumnCase:
            return match.get() && match.getMatchCase();
        case kColumnHalt:
            return entry.getHaltOutput();
        case kColumnExtTrigger:
            return entry.getExtensionTrigger();
        case kColumnFullLine:
            return entry.getFullLine();
        case kColumnInline:
            return entry.getInlineHighlight();
        default:
            return false;
    }
}

void SetFlag(CIHighlightSetting& entry, int32_t id, bool value) {
    CIFindSetting match = entry.getMatch();
    switch (id) {
        case kColumnActive:
            entry.setActive(value);
            break;
        case kColumnCase:
            if (match.get()) match.setMatchCase(value);
            break;
        case kColumnHalt:
            entry.setHaltOutput(value);
            break;
        case kColumnExtTrigger:
            entry.setExtensionTrigger(value);
            break;
        case kColumnFullLine:
            entry.setFullLine(value);
            break;
        case kColumnInline:
            entry.setInlineHighlight(value);
            break;
        default:
            break;
    }
}

void SwapColors(CIHighlightSetting entry) {
    if (!entry.get()) return;
    // Both colours are read before either is written, otherwise the second write would copy the
    // new value back.
    const int foreground = entry.getForeground();
    const int background = entry.getBackground();
    entry.setForeground(background);
    entry.setBackground(foreground);
}

}  // namespace

plat::CustomColors& HighlightCustomColors() {
    // Lives as long as the process, so each colour dialog opened from the list works on the same
    // set of custom colours, which starts out all white.
    static plat::CustomColors colors = [] {
        plat::CustomColors white;
        white.fill(0xFFFFFF);
        return white;
    }();
    return colors;
}

template <>
const char16_t* HighlightEntryList::GetWndClassName() {
    return u"HighlightFilterEntryList";
}

template <>
void HighlightEntryList::AttachParent(CIStoredHighlightFilter parent) {
    KeepParent(std::move(parent), 1);
    AddFilterListColumns(*this, {{u"Active", 30, kColumnActive},
                                 {u"String to match", 400, kColumnExpression},
                                 {u"Type", 30, kColumnType},
                                 {u"Case", 30, kColumnCase},
                                 {u"Halt", 30, kColumnHalt},
                                 {u"Ext.-Trigger", 30, kColumnExtTrigger},
                                 {u"Full line", 40, kColumnFullLine},
                                 {u"Inline", 40, kColumnInline},
                                 {u"Fg-col.", 50, kColumnForeground},
                                 {u"Bg-col", 50, kColumnBackground},
                                 {u"Description", 350, kColumnDescription}});
    ResetLines();
    InitializeMetrics();
}

template <>
bool HighlightEntryList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    MarkSelection(line, cell);
    // A negative line has no entry and reports false. A line whose entry can't be fetched reports
    // true and keeps only what MarkSelection set.
    if (line < 0) return false;
    const CIHighlightSetting entry = ChildAt(line);
    if (!entry.get()) return true;
    const CIFindSetting match = entry.getMatch();
    switch (columnId) {
        case kColumnType:
            cell.kind = eCellKind_Text;
            // A missing match object passes -1, which shows as "Invalid value".
            cell.text = MatchModeName(match.get() ? match.getType() : -1);
            break;
        case kColumnExpression:
            cell.kind = eCellKind_Text;
            cell.text = match.get() ? match.getExpression() : u"";
            // Type 1 is Regex in MatchModeNames. The other modes aren't checked, since text such
            // as "(" is a legitimate search there but a broken regular expression.
            if (match.get() && match.getType() == 1 && !IsValidRegex(cell.text)) MarkCellInvalid(cell);
            break;
        case kColumnDescription:
            cell.kind = eCellKind_Text;
            cell.text = entry.getDescription();
            break;
        case kColumnBackground:
            cell.kind = eCellKind_Color;
            cell.color = plat::ColorRef(entry.getBackground());
            break;
        case kColumnForeground:
            cell.kind = eCellKind_Color;
            cell.color = plat::ColorRef(entry.getForeground());
            break;
        default:
            if (IsFlagColumn(columnId)) {
                cell.kind = eCellKind_CheckBox;
                cell.checked = Flag(entry, columnId) ? 1 : 0;
            }
            break;
    }
    return true;
}

// The colour dialog over the list; a chosen colour ends the edit like an editor would.
static void EditColorCell(HighlightEntryList& list, int64_t line, int32_t column, int32_t columnId,
                          plat::ColorRef initial) {
    uint32_t flags = plat::CC_ANYCOLOR | plat::CC_FULLOPEN | plat::CC_ENABLEHOOK;
    // Zero is black, where the dialog starts without CC_RGBINIT as well.
    if (initial != 0) flags |= plat::CC_RGBINIT;
    plat::ColorRef color = initial;
    const plat::Hwnd owner = list.GetHwnd() ? list.GetHwnd() : plat::GetForegroundWindow();
    // Cancelling leaves here before an event is sent, so the entry keeps its colour.
    if (!plat::ColorDialog::Choose(owner, color, HighlightCustomColors(), flags)) return;
    // Two events follow: the first carries the colour as raw bytes in extra, the second as the
    // detail value that CommitEdit stores.
    TreeListEvent chosen(TreeListEventKind::ColorChosen);
    std::memcpy(chosen.extra.data(), &color, sizeof color);
    list.DispatchEvent(chosen);
    TreeListEvent ended;
    MakeTreeListDetailEvent(ended, TreeListEventKind::EditEnded, int32_t(color), list.Layout().activePane,
                            line, column, columnId);
    list.DispatchEvent(ended);
}

// Toggles take effect right here, whereas the editor, combo box and colour columns only start an
// edit that CommitEdit finishes. Columns backed by the match object do nothing when the entry has
// none.
template <>
void HighlightEntryList::ActivateCell(TreeListEvent& event) {
    CIHighlightSetting entry = ChildAt(event.line);
    if (!entry.get()) return;
    const CIFindSetting match = entry.getMatch();
    switch (event.columnId) {
        case kColumnType:
            if (match.get())
                OpenCombo(event.line, event.column, MatchModeName(match.getType()), MatchModeNames());
            break;
        case kColumnExpression:
            if (match.get()) OpenEditor(event.line, event.column, match.getExpression());
            break;
        case kColumnDescription:
            OpenEditor(event.line, event.column, entry.getDescription());
            break;
        case kColumnForeground:
        case kColumnBackground: {
            const int colour =
                event.columnId == kColumnForeground ? entry.getForeground() : entry.getBackground();
            // The end of the dialog is an edit of this entry.
            m_editLine = event.line;
            m_editColumn = event.column;
            // The line, column and child have to be recorded before the dialog opens, because
            // EditColorCell dispatches the closing event before it returns.
            RememberEditedChild(event.line);
            EditColorCell(*this, event.line, event.column, event.columnId, plat::ColorRef(colour));
            break;
        }
        default:
            if (IsFlagColumn(event.columnId)) {
                // The new value comes from the activated cell and is then set, not toggled, on the
                // selected lines. With on, off, on selected and the middle one activated, all
                // three end up on.
                const bool value = !Flag(entry, event.columnId);
                if (event.columnId == kColumnFullLine) {
                    const CIAppConfig root = config::GetAppConfigRoot();
                    CIRecentSettings recent = root.get() ? root.getRecentSettings() : CIRecentSettings();
                    // The choice for full line is also kept in the recent settings, apart from the
                    // entries themselves.
                    if (recent.get()) recent.setFullLineHighlight(value);
                }
                for (const int64_t line : GetSelectedLines()) {
                    CIHighlightSetting selected = ChildAt(line);
                    // A selected line without an entry is skipped, so the rest of the selection
                    // still gets the value.
                    if (!selected.get()) continue;
                    SetFlag(selected, event.columnId, value);
                    InvalidateLine(line, -1);
                }
                InvalidateLine(event.line, -1);
            }
            break;
    }
}

template <>
void HighlightEntryList::CommitEdit(TreeListEvent& event) {
    CIHighlightSetting entry = ChildAt(event.line);
    if (!entry.get()) return;
    CIFindSetting match = entry.getMatch();
    // A null text counts as empty, so such an edit clears the expression or description.
    const std::u16string text = event.text ? event.text : u"";
    switch (event.columnId) {
        case kColumnType:
            // A text that isn't one of the mode names is stored as -1 and then shown as "Invalid
            // value".
            if (match.get()) match.setType(MatchModeValue(text));
            break;
        case kColumnExpression:
            if (match.get()) match.setExpression(text.c_str());
            break;
        case kColumnDescription:
            entry.setDescription(text.c_str());
            break;
        case kColumnBackground:
            entry.setBackground(event.detail);
            break;
        case kColumnForeground:
            entry.setForeground(event.detail);
            break;
        default:
            // Flag columns end up here: ActivateCell has already written and repainted them.
            return;
    }
    InvalidateLine(event.line, -1);
}

// Returns 1 for the expression cell of a Regex entry and 0 for everything else, including entries
// in other modes and entries without a match object.
template <>
int HighlightEntryList::IsExpressionCell(TreeListEvent& event) {
    if (event.columnId != kColumnExpression) return 0;
    const CIHighlightSetting entry = ChildAt(event.line);
    const CIFindSetting match = entry.get() ? entry.getMatch() : CIFindSetting();
    return match.get() && match.getType() == 1 ? 1 : 0;
}

template <>
bool HighlightEntryList::HandleContextMenu(TreeListEvent& event) {
    // A click on an unselected line moves the selection there, so that the command applies to what
    // was clicked. A click inside the selection leaves it alone, which lets a command reach
    // several lines.
    if (event.line >= 0 && !IsLineSelected(event.line)) {
        // Limits the line to the last entry; an empty list gives -1 and selects nothing.
        const int64_t line = std::min<int64_t>(event.line, int64_t(Count()) - 1);
        if (line >= 0) {
            ClearSelection(false);
            SelectLine(line, 0, false, false);
            // Paints the new selection now, before the menu starts its own message loop.
            plat::UpdateWindow(GetHwnd());
        }
    }
    RegisterContextMenus();
    const plat::HMenu menu = plat::LoadMenu(kContextMenusResource);
    plat::HMenu popup =
        menu ? plat::GetSubMenu(plat::GetSubMenu(menu, 0), kHighlightColorMenu) : plat::HMenu();
    // Without the program's table (a list outside the program) the two commands make the menu.
    plat::HMenu own{};
    // Checking the first command guards against a resource whose submenu at this position is a
    // different menu.
    if (!popup || plat::GetMenuItemCount(popup) <= 0 || plat::GetMenuItemID(popup, 0) != ID_SWAP_COLORS) {
        own = plat::CreatePopupMenu();
        plat::AppendMenu(own, plat::MF_STRING, ID_SWAP_COLORS, u"Swap colors");
        plat::AppendMenu(own, plat::MF_STRING, ID_SWAP_ALL_COLORS, u"Swap all colors");
        popup = own;
    }
    const plat::Point at = FitMenuPointToMonitor(event.screenPoint);
    // With TPM_RETURNCMD the chosen command is the return value and isn't posted to the window.
    // Dismissing the menu gives 0, which matches neither branch below.
    const uint32_t chosen = plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD, at.x, at.y, GetHwnd());
    if (own) plat::DestroyMenu(own);
    // Destroying the loaded menu also destroys its submenus, so popup needs no call of its own;
    // the menu built here has no parent and is destroyed separately.
    if (menu) plat::DestroyMenu(menu);
    if (chosen == ID_SWAP_COLORS && event.line >= 0) {
        for (const int64_t line : GetSelectedLines()) {
            SwapColors(ChildAt(line));
            InvalidateLine(line, -1);
        }
    } else if (chosen == ID_SWAP_ALL_COLORS) {
        // Covers each entry regardless of selection, and so also works for a click below the last
        // line.
        for (int64_t line = 0; line < int64_t(Count()); ++line) SwapColors(ChildAt(line));
        InvalidateAll();
    }
    return true;
}

}  // namespace vuna

/*
 * Shows a query's search expressions as lines with a text column and a check box column, and
 * writes edits straight into the query object. No copy of the entries is kept: count, text and
 * flag are read from m_query when needed, so code that adds or removes an entry must also set the
 * list's line count and redraw. HandleListEvent takes the list's events and passes them to the
 * selection, edit, append, delete and menu methods. During an edit the changed text is checked and
 * a tip shows an error, but the text is stored at the end whether or not it passed.
 */
#include "graphs/CQueryList.h"

#include <algorithm>

#include "engine/ExpressionCheck.h"
#include "graphs/QueryHelpers.h"
#include "platform/core/Keys.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/Monitor.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ContextMenus.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListLayout.h"

namespace vuna {
namespace {

using Kind = TreeListEventKind;

constexpr int32_t kDefaultWidths[] = {600, 100};

// A point on no monitor is moved into the nearest monitor's width.
plat::Point FitToMonitor(plat::Point point) {
    if (plat::MonitorFromPoint(point, plat::MONITOR_DEFAULTTONULL)) return point;
    plat::MonitorInfo info;
    const plat::HMonitor nearest = plat::MonitorFromPoint(point, plat::MONITOR_DEFAULTTONEAREST);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. The right edge itself lies outside the monitor: with a monitor from 0 to 1920, x
    // = 2000 becomes 1919. y stays as it was.
    if (nearest && plat::GetMonitorInfo(nearest, &info))
        point.x =
            std::clamp(point.x, info.rcMonitor.left, std::max(info.rcMonitor.left, info.rcMonitor.right - 1));
    return point;
}

}  // namespace

void CQueryList::SetQuery(const CIQuerySetting& query) {
    m_query = query;
    // Kept as a flag for CheckEditedExpression, which runs on each change of the edited text.
    // Without a query it is false.
    m_regex = m_query.get() && m_query.getPatternType() == eQueryPattern_Regex;
    Relayout();
}

// Gives 0 without a query, so the range checks built on it also cover the missing query.
int64_t CQueryList::LineCount() const {
    return m_query.get() ? int64_t(m_query.getSearchExpressionCount()) : 0;
}

// An empty wrapper stands for "no such line". That includes -1, the value for no selection, so
// callers test get() instead of checking the range themselves.
CISearchExpression CQueryList::EntryAt(int64_t line) const {
    if (line < 0 || line >= LineCount()) return {};
    return m_query.getSearchExpressionAt(uint64_t(line));
}

void CQueryList::Relayout() {
    SetLineCount(LineCount());
    // A query can be set before the window exists; the layout is skipped then, while the line
    // count is still stored.
    if (GetHwnd()) UpdateLayout(-1, false);
    InvalidateAll();
}

void CQueryList::AddDialogColumns() {
    AddColumn(u"Expressions", 500, kColumnExpression, 0, -1, -1, 0);
    AddColumn(u"Active", 100, kColumnActive, 0, -1, -1, 0);
    InitializeMetrics();
    LoadColumnWidths(kWidthsKey, kDefaultWidths);
}

// The cell is chosen by column id and the unnamed argument is ignored. False means there is
// nothing to show: no entry at this line, or an unknown column.
bool CQueryList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    const CISearchExpression entry = EntryAt(line);
    if (!entry.get()) return false;
    if (columnId == kColumnExpression) {
        cell.kind = eCellKind_Text;
        cell.text = entry.getExpression();
        cell.selected = line == m_selectedLine;
        return true;
    }
    if (columnId == kColumnActive) {
        cell.kind = eCellKind_CheckBox;
        cell.checked = entry.getActive() ? 1 : 0;
        return true;
    }
    return false;
}

void CQueryList::MakeCurrent(int64_t line) {
    if (line < 0 || line >= LineCount()) return;
    SetSelectedLine(line);
}

void CQueryList::StartEdit(int64_t line) {
    const CISearchExpression entry = EntryAt(line);
    if (!entry.get()) return;
    EditCell(line, kColumnExpression, entry.getExpression(), false);
}

void CQueryList::AppendAndEdit(const std::u16string& text) {
    if (!m_query.get()) return;
    CISearchExpression added(m_query.get()->AddNewSearchExpression(), false);
    if (added.get()) added.setExpression(text.c_str());
    SetLineCount(LineCount());
    const int64_t last = LineCount() - 1;
    m_selectedLine = last;
    EnsureLineVisible(last, -1);
    InvalidateAll();
    StartEdit(last);
}

// An invalid line, such as -1 when nothing is selected, changes nothing.
void CQueryList::DeleteLine(int64_t line) {
    CISearchExpression entry = EntryAt(line);
    if (!entry.get()) return;
    m_query.get()->RemoveSearchExpression(entry.get());
    const int64_t count = LineCount();
    SetLineCount(count);
    if (m_selectedLine >= count) m_selectedLine = count - 1;
    UpdateLayout(-1, false);
    InvalidateAll();
}

// The line is -1 when the menu was opened away from the entries. Delete then does nothing, while
// the copy command still works because it uses the selected line.
void CQueryList::ShowMenu(plat::Point screen, int64_t line) {
    RegisterContextMenus();
    const plat::HMenu menu = plat::LoadMenu(kContextMenusResource);
    if (!menu) return;
    const plat::HMenu popup = plat::GetSubMenu(plat::GetSubMenu(menu, 0), kListContextMenu);
    const plat::Point at = FitToMonitor(screen);
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it to the window;
    // 0 means the menu was closed without a choice. The menu can therefore be destroyed before the
    // command runs.
    const uint32_t chosen =
        popup ? plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD, at.x, at.y, GetHwnd()) : 0;
    plat::DestroyMenu(menu);
    switch (chosen) {
        case kMenuInsertNew:
            AppendAndEdit(u"");
            break;
        case kMenuAddCopy: {
            // The copy is active whatever the line's flag is.
            const CISearchExpression current = EntryAt(m_selectedLine);
            AppendAndEdit(current.get() ? std::u16string(current.getExpression()) : std::u16string());
            break;
        }
        case kMenuDelete:
            DeleteLine(line);
            break;
        default:
            break;
    }
}

void CQueryList::HideEditorTip() {
    m_tipTitle.clear();
    m_tipText.clear();
    HideTitleTip();
}

void CQueryList::ShowEditorTip(const std::u16string& title, const std::u16string& text) {
    if (!m_edit.IsWindow()) return;
    m_tipTitle = title;
    m_tipText = text;
    const plat::Rect editor = plat::GetWindowRect(m_edit.GetHwnd());
    // The tip starts just under the editor, 5 percent of its width in from the left: 15 pixels for
    // a width of 300.
    const plat::Point at{editor.left + editor.Width() * 5 / 100, editor.bottom};
    // The tip must not end the edit by taking the focus.
    m_edit.keepOnFocusLoss = true;
    ShowTitleTip(&at, true, GetHwnd(), text, title,
                 AppearanceManager::GetInstance().GetImageIndex(kErrorIcon), CTitleTip::kRectangle);
    // Reset at once, so that a real loss of focus later is treated as usual.
    m_edit.keepOnFocusLoss = false;
}

void CQueryList::CheckEditedExpression(const std::u16string& text) {
    std::u16string error;
    if (m_regex) {
        if (IsValidRegex(text, error)) {
            HideEditorTip();
        } else {
            ShowEditorTip(u"Invalid expression",
                          u"Regex check returned an error  -- please check the expression:\n" + error);
        }
    } else if (IsValidSimplePattern(text, error)) {
        HideEditorTip();
    } else {
        ShowEditorTip(u"Invalid pattern", u"Error: " + error);
    }
}

// True means the event was dealt with, even when it had no effect, as for a press beside the
// entries. False leaves other kinds and keys to the caller.
bool CQueryList::HandleListEvent(TreeListEvent& event) {
    const int64_t count = LineCount();
    const bool onLine = event.line >= 0 && event.line < count;
    switch (event.kind) {
        case Kind::LeftDown:
            if (onLine) MakeCurrent(event.line);
            return true;
        case Kind::EditRequest:
            // A press on the check box's glyph, or a request to edit a cell.
            if (!onLine) return true;
            MakeCurrent(event.line);
            if (event.columnId == kColumnActive) {
                // The flag is changed in the query directly, so redrawing this one line is enough.
                EntryAt(event.line).toggleActive();
                InvalidateLine(event.line, -1);
            } else {
                StartEdit(event.line);
            }
            return true;
        case Kind::RightDown:
            if (onLine) MakeCurrent(event.line);
            ShowMenu(event.screenPoint, onLine ? event.line : -1);
            return true;
        case Kind::ContextMenu:
            // The mouse's menu opened at the press already.
            if (event.value == int32_t(plat::VK_F10) && m_selectedLine >= 0 && m_selectedLine < count) {
                const plat::Rect line = GetLineRect(m_selectedLine, -1);
                const int32_t height = Layout().lineHeight;
                const plat::Point at = plat::ClientToScreen(GetHwnd(), {line.left + height, line.bottom});
                ShowMenu(at, m_selectedLine);
            }
            return true;
        case Kind::DoubleClick:
            // A double click past the last line adds an entry; a negative line does neither.
            if (onLine) {
                MakeCurrent(event.line);
                StartEdit(event.line);
            } else if (event.line >= count) {
                AppendAndEdit(u"");
            }
            return true;
        case Kind::EditEnded: {
            // Looked up again, because the line may no longer exist when the edit ends. A null
            // text is stored as an empty one.
            CISearchExpression entry = EntryAt(event.line);
            if (entry.get()) {
                entry.setExpression(event.text ? event.text : u"");
                InvalidateLine(event.line, -1);
            }
            HideEditorTip();
            return true;
        }
        // Nothing has to be undone, as the entry is written only when an edit ends. A line added
        // by AppendAndEdit therefore stays, with the text it was added with.
        case Kind::EditCancelled:
            HideEditorTip();
            return true;
        case Kind::EditChanged:
            CheckEditedExpression(event.text ? event.text : u"");
            return true;
        case Kind::KeyDown:
            switch (uint32_t(event.value)) {
                case plat::VK_UP:
                case plat::VK_DOWN:
                    if (count > 0) {
                        // Without a selection the step starts just outside the list. With 5 lines,
                        // Up goes from 5 to 4, the last, and Down from -1 to 0, the first. The
                        // clamp stops the selection at both ends instead of wrapping.
                        const int64_t from =
                            m_selectedLine < 0 ? (event.value == plat::VK_UP ? count : -1) : m_selectedLine;
                        SetSelectedLine(
                            std::clamp<int64_t>(from + (event.value == plat::VK_UP ? -1 : 1), 0, count - 1));
                    }
                    return true;
                case plat::VK_INSERT:
                    AppendAndEdit(u"");
                    return true;
                case plat::VK_DELETE:
                    DeleteLine(m_selectedLine);
                    return true;
                case plat::VK_F2:
                    StartEdit(m_selectedLine);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

}  // namespace vuna

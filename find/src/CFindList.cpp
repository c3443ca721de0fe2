/*
 * Shows a list of find settings as an editable grid, where line n is entry n of the model, and
 * writes each edit back into that entry. HandleListEvent is the entry point for events: it selects
 * lines, flips check boxes, starts and commits edits, drags entries and passes keys on. Painting
 * goes the other way, through GetCellInfo, which reads the model afresh for each cell. Line-based
 * access goes through EntryAt, whose empty result means there is nothing to show or change. The
 * parent window learns of insert, delete, update and selection events through registered messages.
 */
#include "find/CFindList.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "config/AppConfigRoot.h"
#include "engine/ExpressionCheck.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListLayout.h"

namespace vuna {
namespace {

using Kind = TreeListEventKind;

bool IsCheckColumn(int32_t id) {
    return id == CFindList::kColumnWholeWords || id == CFindList::kColumnMatchCase;
}
bool IsTimeColumn(int32_t id) { return id == CFindList::kColumnMinTime || id == CFindList::kColumnMaxTime; }
bool IsLineColumn(int32_t id) { return id == CFindList::kColumnMinLines || id == CFindList::kColumnMaxLines; }

// The C library's reading of a 64-bit decimal: blanks, a sign, the leading digits; none give 0.
int64_t ReadInt64(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    // One sign at most is consumed, so "+-5" stops at the second sign and gives 0.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    // The negative range reaches one further than the positive, so the limit depends on the sign.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const uint64_t digit = uint64_t(text[i] - u'0');
        // Testing before multiplying keeps the sum from wrapping. Once value reaches the limit,
        // each further digit leaves it there, so an overlong number saturates at INT64_MAX or
        // INT64_MIN.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    // The magnitude of INT64_MIN does not fit in int64_t, so it is returned directly rather than
    // by negating.
    if (negative) return value == limit ? INT64_MIN : -int64_t(value);
    return int64_t(value);
}

std::u16string NumberText(int64_t value) {
    // The longest result, "-9223372036854775808", takes 20 characters and a terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return Orvik::fromUtf8(text);
}

// A negative distance means no limit is set: the cell shows "-" and the editor opens blank. Ids of
// other columns give the same -1.
int64_t Distance(const CIFindSetting& entry, int32_t id) {
    switch (id) {
        case CFindList::kColumnMinLines:
            return entry.getMinLineDifference();
        case CFindList::kColumnMaxLines:
            return entry.getMaxLineDifference();
        case CFindList::kColumnMinTime:
            return entry.getMinTimeDifference();
        case CFindList::kColumnMaxTime:
            return entry.getMaxTimeDifference();
        default:
            return -1;
    }
}

void SetDistance(CIFindSetting& entry, int32_t id, int64_t value) {
    switch (id) {
        case CFindList::kColumnMinLines:
            entry.setMinLineDifference(value);
            break;
        case CFindList::kColumnMaxLines:
            entry.setMaxLineDifference(value);
            break;
        case CFindList::kColumnMinTime:
            entry.setMinTimeDifference(value);
            break;
        case CFindList::kColumnMaxTime:
            entry.setMaxTimeDifference(value);
            break;
        default:
            break;
    }
}

}  // namespace

CFindList::CFindList()
    : m_typeNames{u"Text", u"Regex", u"WildCards", u"Simple patterns"}, m_typeValues{0, 1, 2, 3} {}

CFindList::~CFindList() {
    // A drag entry and the model are released with their wrappers.
    EndDrag();
}

// The system hands out the same id for the same string, so a parent that registers this text can
// recognise the message. The static keeps the id after the first call; the three functions below
// work alike.
plat::MsgId CFindList::InsertMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"FindList::Insert");
    return id;
}
plat::MsgId CFindList::DeleteMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"FindList::Delete");
    return id;
}
plat::MsgId CFindList::UpdateMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"FindList::Update");
    return id;
}
plat::MsgId CFindList::SelChangedMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"FindList::selChanged");
    return id;
}

// The line count is taken from the model here, so a model whose number of entries changes
// elsewhere needs this call again, or another update of the count, to keep lines and entries in
// step. An empty setting gives an empty list.
void CFindList::SetMultiFindSetting(const CIMultiFindSetting& setting) {
    m_model = setting;
    SetLineCount(m_model.get() ? int64_t(m_model.getFindSettingCount()) : 0);
    InvalidateAll();
}

void CFindList::AddDialogColumns() {
    for (const FindListColumn& column : kFindListColumns) {
        AddColumn(column.title, column.width, column.id, 0, -1, -1, 0);
    }
    InitializeMetrics();
    LoadColumnWidths(kFindListWidthsKey, kFindListDefaultWidths);
}

// Returns a reference to a member string because GetCellInfo keeps a raw pointer to its
// characters; a returned copy would leave that pointer dangling. The two arrays run in parallel,
// and a type found in neither gives m_invalidType.
const std::u16string& CFindList::TypeName(int32_t type) const {
    for (size_t i = 0; i < m_typeValues.size(); ++i) {
        if (m_typeValues[i] == type) return m_typeNames[i];
    }
    return m_invalidType;
}

// Column ids say what a column holds, while EditCell wants its position in the layout. Gives -1
// when the column is not there.
int32_t CFindList::ColumnIndexOf(int32_t columnId) const {
    const auto& columns = Layout().columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].id == columnId) return int32_t(i);
    }
    return -1;
}

// Gives an empty wrapper when there is no model or the line is out of range, so callers test get()
// instead of checking the line themselves. The sign test must come before the cast, since -1 would
// turn into a huge unsigned index.
CIFindSetting CFindList::EntryAt(int64_t line) const {
    if (!m_model.get() || line < 0 || uint64_t(line) >= m_model.getFindSettingCount()) return {};
    return m_model.getFindSettingAt(uint64_t(line));
}

// Without a configuration, time distances are shown with microseconds.
bool CFindList::MicroSeconds() const {
    const CIAppConfig root = config::GetAppConfigRoot();
    return root.get() ? root.getMicroSecsInTimeDistance() : true;
}

// The selection state is set before the entry is looked up, so it is filled in even for a line
// without an entry.
bool CFindList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    cell.selected = IsLineSelected(line);
    const CIFindSetting entry = EntryAt(line);
    if (!entry.get()) return true;
    switch (columnId) {
        case kColumnExpression:
            cell.kind = eCellKind_Text;
            cell.text = entry.getExpression();
            break;
        case kColumnType:
            cell.kind = eCellKind_Text;
            cell.text = TypeName(entry.getType()).c_str();
            break;
        case kColumnWholeWords:
        case kColumnMatchCase:
            cell.kind = eCellKind_CheckBox;
            cell.checked =
                (columnId == kColumnWholeWords ? entry.getWholeWords() : entry.getMatchCase()) ? 1 : 0;
            break;
        case kColumnMinLines:
        case kColumnMaxLines: {
            cell.kind = eCellKind_Text;
            const int64_t value = Distance(entry, columnId);
            if (value < 0) {
                cell.text = u"-";
            } else {
                const std::u16string text = NumberText(value);
                // The cell holds only a pointer, so the digits are copied with their terminator
                // into a member that outlives the local string. The next line distance to be
                // fetched overwrites that buffer, so the text has to be used before then.
                std::copy_n(text.c_str(), text.size() + 1, m_numberText.data());
                cell.text = m_numberText.data();
            }
            break;
        }
        case kColumnMinTime:
        case kColumnMaxTime: {
            cell.kind = eCellKind_Text;
            const int64_t value = Distance(entry, columnId);
            cell.text =
                value < 0 ? u"-" : FormatTimeDifference(value, true, MicroSeconds(), m_timeText.data());
            break;
        }
        default:
            break;
    }
    return true;
}

// The left edge is the width of the columns before this one, less the horizontal scroll. With
// columns 200 and 80 wide and a scroll of 50, column 1 runs from 150 to 230. The right edge is cut
// at the inner area so that an editor placed here does not stick out of the list.
plat::Rect CFindList::CellRect(int64_t line, int32_t column) const {
    plat::Rect rect = GetLineRect(line, -1);
    rect.left = TreeListColumnsWidth(Layout(), column) - Layout().hScrollPos;
    rect.right =
        std::min(Layout().innerRect.right, TreeListColumnsWidth(Layout(), column + 1) - Layout().hScrollPos);
    return rect;
}

// Picks the editor by column: a text editor for expressions and distances, a combo box for the
// type. Check columns have no editor and flip at once; a double click gets here that way, while an
// edit request on them goes to CheckColumnClick.
void CFindList::BeginEdit(const TreeListEvent& event) {
    const CIFindSetting entry = EntryAt(event.line);
    if (!entry.get()) return;
    switch (event.columnId) {
        case kColumnExpression:
            EditCell(event.line, event.column, entry.getExpression(), false);
            break;
        case kColumnType: {
            // The combo box is created outside EditCell, so the cell being edited is recorded here
            // by hand.
            m_editLine = event.line;
            m_editColumn = event.column;
            if (m_combo.Create(GetHwnd(), int32_t(event.line), event.column,
                               CellRect(event.line, event.column), 0, TypeName(entry.getType()),
                               m_typeNames)) {
                if (m_font) plat::SetFont(m_combo.GetHwnd(), *m_font, false);
                m_combo.FitDroppedWidth();
            }
            break;
        }
        case kColumnWholeWords:
        case kColumnMatchCase:
            ToggleFlag(event.line, event.columnId);
            break;
        case kColumnMinLines:
        case kColumnMaxLines: {
            const int64_t value = Distance(entry, event.columnId);
            // No limit opens as an empty field, not as "-", and CommitEdit turns an empty line
            // distance back into -1.
            EditCell(event.line, event.column, value < 0 ? std::u16string() : NumberText(value), false);
            break;
        }
        case kColumnMinTime:
        case kColumnMaxTime: {
            const int64_t value = Distance(entry, event.columnId);
            EditCell(event.line, event.column,
                     value < 0 ? std::u16string() : FormatTimeDifference(value, true, MicroSeconds()), false);
            break;
        }
        default:
            break;
    }
}

// Writes the finished text into the entry by column. Check columns return early, as they have no
// text to store.
void CFindList::CommitEdit(const TreeListEvent& event) {
    CIFindSetting entry = EntryAt(event.line);
    if (!entry.get()) return;
    const std::u16string text = event.text ? event.text : u"";
    if (event.columnId == kColumnExpression) {
        entry.setExpression(text.c_str());
    } else if (event.columnId == kColumnType) {
        for (size_t i = 0; i < m_typeNames.size(); ++i) {
            // A text that matches none of the names leaves the type as it was.
            if (m_typeNames[i] == text) entry.setType(m_typeValues[i]);
        }
    } else if (IsLineColumn(event.columnId)) {
        // Text without leading digits, such as "abc", is stored as 0, and "12abc" as 12. A typed
        // negative number is kept and then shows as "-", like any other negative distance.
        SetDistance(entry, event.columnId, text.empty() ? -1 : ReadInt64(text));
    } else if (IsTimeColumn(event.columnId)) {
        SetDistance(entry, event.columnId, ParseTimeDifference(text));
    } else {
        return;
    }
    InvalidateLine(event.line, -1);
}

// Runs while the user types, so the entry follows the editor before the edit ends. Regex text is
// stored even when the check fails, with only a tip shown, whereas a simple pattern that fails is
// not stored at this point. The other types are stored unchecked.
void CFindList::OnExpressionTextChanged(const TreeListEvent& event) {
    if (event.columnId == kColumnExpression) {
        CIFindSetting entry = EntryAt(event.line);
        if (entry.get()) {
            const std::u16string text = event.text ? event.text : u"";
            std::u16string error;
            bool store = true;
            if (entry.getType() == 1) {
                if (IsValidRegex(text, error)) {
                    HideEditTip();
                } else {
                    ShowEditTip(u"Invalid expression",
                                u"Regex check returned an error  -- please check the expression:\n" + error);
                }
            } else if (entry.getType() == 3) {
                store = IsValidSimplePattern(text, error);
                if (store) {
                    HideEditTip();
                } else {
                    ShowEditTip(u"Invalid pattern", u"Error: " + error);
                }
            }
            if (store) {
                entry.setExpression(text.c_str());
                InvalidateLine(event.line, -1);
            }
        }
    }
    // The parent is told of every text change, including those in other columns and those not
    // stored.
    SendToParent(UpdateMessageId());
}

void CFindList::ShowEditTip(const std::u16string& title, const std::u16string& text) {
    if (!m_edit.IsWindow()) return;
    const plat::Rect editor = plat::GetWindowRect(m_edit.GetHwnd());
    // The tip hangs from the bottom of the editor, a twentieth of the width in from the left: an
    // editor from 100 to 300 gives x = 110. Multiplying first matters, because 5 / 100 alone is 0
    // in integers.
    const plat::Point at{editor.left + editor.Width() * 5 / 100, editor.bottom};
    // Showing the tip must not end the edit through the lost focus.
    m_edit.keepOnFocusLoss = true;
    ShowTitleTip(&at, true, GetHwnd(), text, title,
                 AppearanceManager::GetInstance().GetImageIndex(kErrorIcon), CTitleTip::kRectangle);
    m_edit.keepOnFocusLoss = false;
}

void CFindList::HideEditTip() { HideTitleTip(); }

// SendMessage returns only after the parent has handled the message, so the parent may have
// changed the list by then. Line numbers and counts read before the call may be stale after it.
void CFindList::SendToParent(plat::MsgId msg) {
    const plat::Hwnd parent = plat::GetParent(GetHwnd());
    if (parent) plat::SendMessage(parent, msg);
}

void CFindList::NotifyListUpdated() { SendToParent(SelChangedMessageId()); }

void CFindList::ToggleFlag(int64_t line, int32_t columnId) {
    const CIFindSetting clicked = EntryAt(line);
    if (!clicked.get()) return;
    const bool value = !(columnId == kColumnWholeWords ? clicked.getWholeWords() : clicked.getMatchCase());
    for (const int64_t selected : GetSelectedLines()) {
        CIFindSetting entry = EntryAt(selected);
        if (!entry.get()) continue;
        if (columnId == kColumnWholeWords) {
            entry.setWholeWords(value);
        } else {
            entry.setMatchCase(value);
        }
        InvalidateLine(selected, -1);
    }
}

void CFindList::CheckColumnClick(const TreeListEvent& event, bool onBox) {
    // On the box a selection that holds the line stays, so that a click flips all its lines.
    if (!onBox || !IsLineSelected(event.line)) SelectLine(event.line, 0, event.shift, event.ctrl);
    // Must follow the selection step, because ToggleFlag works on the selected lines.
    ToggleFlag(event.line, event.columnId);
}

void CFindList::SelectAll() {
    const int64_t count = LineCount();
    // An empty list has no line to select, so the anchor and focus are reset along with the
    // selection.
    if (count <= 0) {
        ClearSelection(true);
        m_anchorLine = -1;
        m_focusLine = -1;
        NotifyListUpdated();
        return;
    }
    SelectLine(0, 0, false, false);
    if (count > 1) SelectLine(count - 1, 0, true, false);
    NotifyListUpdated();
}

// Returns false for Insert and Delete only. The parent may have added or removed lines by the time
// those messages return, and HandleListEvent then leaves without touching the event's line.
bool CFindList::OnKey(const TreeListEvent& event) {
    const int64_t count = LineCount();
    const std::vector<int64_t> selected = GetSelectedLines();
    switch (uint32_t(event.value)) {
        case plat::VK_UP:
            if (IsAltKeyDown()) {
                MoveSelectedUp();
            } else if (!selected.empty() && selected.front() > 0) {
                SelectLine(selected.front() - 1, 0, event.shift, event.ctrl);
            }
            return true;
        case plat::VK_DOWN:
            if (IsAltKeyDown()) {
                MoveSelectedDown();
            } else if (count > 0) {
                SelectLine(selected.empty() ? 0 : std::min(selected.back() + 1, count - 1), 0, event.shift,
                           event.ctrl);
            }
            return true;
        case plat::VK_INSERT:
            SendToParent(InsertMessageId());
            return false;
        case plat::VK_DELETE:
            SendToParent(DeleteMessageId());
            return false;
        case 'A':
            if (event.ctrl) SelectAll();
            return true;
        case plat::VK_F2: {
            const int32_t column = ColumnIndexOf(kColumnExpression);
            // F2 opens the expression editor only when exactly one line is selected.
            const CIFindSetting entry = selected.size() == 1 ? EntryAt(selected.front()) : CIFindSetting();
            if (entry.get() && column >= 0) EditCell(selected.front(), column, entry.getExpression(), false);
            return true;
        }
        case plat::VK_F4: {
            const plat::Hwnd parent = plat::GetParent(GetHwnd());
            // F4 is passed on to the parent as a posted key press, which it handles after this
            // event is done.
            if (parent) plat::PostMessage(parent, plat::WM_KEYDOWN, plat::VK_F4, 0);
            return true;
        }
        default:
            return true;
    }
}

// Moves the dragged entry to the line under the mouse as the mouse travels, so the list shows the
// new order before the button is released. HandleListEvent has already checked that the target
// line exists.
bool CFindList::DragMove(const TreeListEvent& event) {
    if (!IsDragging() || !m_dragEntry.get()) return false;
    plat::SetCursor(plat::LoadCursor(kDragCursor));
    const int64_t count = LineCount();
    int64_t index = -1;
    for (int64_t i = 0; i < count && index < 0; ++i) {
        // The entry is found by identity, not by m_dragLine, since earlier moves in the same drag
        // have changed its position.
        if (EntryAt(i).get() == m_dragEntry.get()) index = i;
    }
    // While the mouse stays on the entry's own line nothing is moved or redrawn.
    if (index >= 0 && index != event.line) {
        m_model.get()->MoveFindSetting(uint64_t(index), uint64_t(event.line));
        ClearSelection(true);
        SelectLine(event.line, 0, false, false);
        InvalidateAll();
    }
    return true;
}

void CFindList::EndDrag() {
    m_dragLine = -1;
    m_dragEntry = CIFindSetting();
}

void CFindList::MoveSelected(bool down) {
    const int64_t count = LineCount();
    std::vector<int64_t> lines = GetSelectedLines();
    if (down) std::reverse(lines.begin(), lines.end());
    // The limit is the outermost place still free. Moving up with 0, 1 and 3 selected, 0 and 1
    // stay and raise the limit to 2, then 3 moves to 2, so the new selection is 0, 1 and 2.
    int64_t limit = down ? count - 1 : 0;
    std::vector<std::pair<int64_t, int64_t>> pairs;
    std::vector<int64_t> moved;
    // Lines packed against the end stay; the others move one place past their neighbour.
    for (const int64_t s : lines) {
        if (down ? s < limit : s > limit) {
            const int64_t to = down ? s + 1 : s - 1;
            pairs.emplace_back(s, to);
            moved.push_back(to);
        } else {
            moved.push_back(limit);
            limit += down ? -1 : 1;
        }
    }
    // With nothing selected, or every selected line packed against the end, the selection stays
    // untouched.
    if (pairs.empty()) return;
    ClearSelection(true);
    // The ctrl argument adds each line to the selection; without it each call would replace the
    // line before.
    for (const int64_t line : moved) SelectLine(line, 0, false, true);
    InvalidateAll();
    // The moves run in the order they were collected, on which their line numbers depend.
    for (const auto& [from, to] : pairs) m_model.get()->MoveFindSetting(uint64_t(from), uint64_t(to));
    InvalidateAll();
}

// Sends each list event to its handler and then redraws the event's line. Cases that return early
// skip that redraw: the drag events, and the keys for which OnKey gives false.
bool CFindList::HandleListEvent(TreeListEvent& event) {
    const Kind kind = event.kind;
    // Releases, keys and focus moves come for any line; everything else only for lines shown.
    const bool anyLine = kind == Kind::MouseReleased || kind == Kind::KeyDown || kind == Kind::FocusChanged;
    if (!anyLine && (event.line < 0 || event.line >= LineCount())) return false;
    switch (kind) {
        case Kind::LeftDown:
            if (IsCheckColumn(event.columnId)) {
                CheckColumnClick(event, false);
            } else {
                SelectLine(event.line, 0, event.shift, event.ctrl);
            }
            break;
        case Kind::EditRequest:
            if (IsCheckColumn(event.columnId)) {
                CheckColumnClick(event, true);
            } else {
                BeginEdit(event);
            }
            break;
        case Kind::DoubleClick:
            BeginEdit(event);
            break;
        case Kind::EditEnded: {
            // The text is stored before Tab moves on, so the next editor opens on an entry that is
            // already up to date.
            CommitEdit(event);
            const plat::Hwnd self = GetHwnd();
            const int32_t columns = int32_t(Layout().columns.size());
            if (event.tabForward && event.column + 1 < columns) {
                // Posted, not sent, so the neighbouring editor opens only after the handling of
                // this edit's end has returned. The column travels in WParam and the line in
                // LParam. Tab in the last column opens nothing.
                plat::PostMessage(self, EditItemMessageId(), plat::WParam(event.column + 1),
                                  plat::LParam(event.line));
            } else if (event.tabBackward) {
                if (event.column > 0) {
                    plat::PostMessage(self, EditItemMessageId(), plat::WParam(event.column - 1),
                                      plat::LParam(event.line));
                } else if (event.line > 0 && columns > 0) {
                    plat::PostMessage(self, EditItemMessageId(), plat::WParam(columns - 1),
                                      plat::LParam(event.line - 1));
                }
            }
            break;
        }
        case Kind::EditChanged:
            OnExpressionTextChanged(event);
            break;
        case Kind::DragStart:
            m_dragLine = event.line;
            // Keeping the entry itself lets DragMove find it again after each move.
            m_dragEntry = EntryAt(event.line);
            plat::SetCursor(plat::LoadCursor(kDragCursor));
            return false;
        case Kind::MouseHover:
            return DragMove(event);
        case Kind::MouseReleased:
            if (IsDragging()) EndDrag();
            break;
        case Kind::KeyDown:
            if (!OnKey(event)) return true;
            break;
        case Kind::FocusChanged:
            NotifyListUpdated();
            break;
        default:
            break;
    }
    // The range is checked again because releases, keys and focus changes may carry a line outside
    // the list, and because a message sent to the parent may have changed the line count.
    if (event.line >= 0 && event.line < LineCount()) InvalidateLine(event.line, -1);
    return true;
}

}  // namespace vuna

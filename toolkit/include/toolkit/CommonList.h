#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/ExpressionCheck.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/core/NotifyHeader.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CommandIds.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TitleTip.h"
#include "toolkit/ToolbarClickInfo.h"
#include "toolkit/ToolbarItem.h"
#include "toolkit/TreeListLayout.h"
#include "toolkit/TreeListView.h"
#include "toolkit/UserToolbar.h"

namespace vuna {

// "List::SelectionChanged", sent to an editable list's parent (wParam 0, lParam the list window)
// after its selection changed and after its lines moved; registered on first use.
plat::MsgId ListSelectionChangedMessageId();

// The error icon of cells and tips whose expression does not compile.
inline constexpr uint32_t kInvalidExpressionIcon = 10256;
inline constexpr char16_t kInvalidExpressionTitle[] = u"Invalid expression";
inline constexpr char16_t kInvalidExpressionText[] =
    u"Regex check returned an error  -- please check the expression:\n";
// The compiler's text when it gives none.
inline constexpr char16_t kUnknownRegexError[] = u"Unknown exception";

// The editable list of the children of one configuration object P, each a C, reached only through
// the five members of P's wrapper given as template arguments. The template does the selection,
// the keys, the button-bar commands and the expression check; each list supplies its hooks as
// explicit specialisations (declared next to its alias, before any use): GetWndClassName,
// AttachParent, GetCellInfo, ActivateCell, CommitEdit, IsExpressionCell and, where it differs
// from the default, HandleContextMenu, OnEntryInserted and AfterListEvent.
template <class P, class C, auto GetAt, auto GetCount, auto CreateChild, auto MoveChild, auto RemoveAt>
class CCommonList
    : public CTreeListView<CCommonList<P, C, GetAt, GetCount, CreateChild, MoveChild, RemoveAt>>,
      public FocusAndSelectionHandler<CCommonList<P, C, GetAt, GetCount, CreateChild, MoveChild, RemoveAt>> {
    using Self = CCommonList;
    using Selection = FocusAndSelectionHandler<CCommonList>;

public:
    using Parent = P;
    using Child = C;

    CCommonList() {
        char text[32];
        std::snprintf(text, sizeof text, "Client %d", s_constructed++);
        m_name.assign(text, text + std::char_traits<char>::length(text));
        this->m_caption = m_name;
    }
    ~CCommonList() override = default;

    // ---- hooks of each list --------------------------------------------------------------------
    static const char16_t* GetWndClassName();
    // Keeps the parent, defines the columns and sets the line count.
    void AttachParent(P parent);
    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    void ActivateCell(TreeListEvent& event);
    void CommitEdit(TreeListEvent& event);
    // 1 when the edited cell holds a regular expression to check.
    int IsExpressionCell(TreeListEvent& event);
    bool HandleContextMenu(TreeListEvent&) { return false; }
    void OnEntryInserted(int64_t) {}
    bool AfterListEvent(TreeListEvent&, bool result) { return result; }

    // ---- generic operations --------------------------------------------------------------------
    // Registers the list class under its class name for dialog templates; once per process.
    static bool RegisterClass() {
        static const bool registered = Self::RegisterDialogClass(GetWndClassName());
        return registered;
    }

    // Another parent (or the same again) without new columns; an open editor is ended first, so
    // that its text never lands in an entry of the new parent.
    void ReplaceParent(P parent) {
        EndOpenEditor();
        m_parent = std::move(parent);
        ResetLines();
    }
    const P& GetParentObject() const { return m_parent; }

    void SetButtonBar(UserToolbar* bar) { m_buttonBar = bar; }
    UserToolbar* GetButtonBar() const { return m_buttonBar; }
    const std::u16string& GetName() const { return m_name; }
    int32_t GetEditColumn() const { return m_editColumn; }

    uint64_t Count() const { return m_parent.get() ? uint64_t((m_parent.*GetCount)()) : 0; }
    bool IsValidLine(int64_t line) const { return m_parent.get() && line >= 0 && uint64_t(line) < Count(); }
    C ChildAt(int64_t line) const { return IsValidLine(line) ? C((m_parent.*GetAt)(uint64_t(line))) : C(); }
    // The child of the one selected line; empty unless exactly one line is selected.
    C GetSelectedEntry() const {
        const std::vector<int64_t> lines = this->GetSelectedLines();
        return lines.size() == 1 ? ChildAt(lines.front()) : C();
    }
    int64_t FocusLine() const { return this->m_focusLine; }
    // The in-place edit's window; null while none is open.
    plat::Hwnd EditorWindow() const {
        return this->m_edit.IsWindow() ? this->m_edit.GetHwnd() : plat::Hwnd();
    }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (mapId == 0 && msg == UserToolbar::ClickMessage()) {
            result = OnToolbarClick(wParam, lParam);
            return true;
        }
        return CTreeListView<Self>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }

    plat::LResult OnToolbarClick(plat::WParam, plat::LParam lParam) {
        const auto* info = plat::UnpackPointer<const ToolbarClickInfo>(lParam);
        if (!info || !info->item) return 0;
        switch (uint32_t(info->item->command)) {
            case ID_ADD:
                InsertNewEntry();
                break;
            case ID_DELETE:
                DeleteSelectedEntries();
                break;
            case ID_COPY_ENTRY:
                CopySelectedEntry();
                break;
            case ID_MOVE_UP:
                MoveSelectedEntriesUp();
                break;
            case ID_MOVE_DOWN:
                MoveSelectedEntriesDown();
                break;
            default:
                break;
        }
        return 0;
    }

    bool HandleListEvent(TreeListEvent& event) {
        bool result = false;
        try {
            result = DispatchListEvent(event);
        } catch (...) {
            AfterListEvent(event, result);
            throw;
        }
        AfterListEvent(event, result);
        return result;
    }

    bool HandleKeyDown(TreeListEvent& event) {
        const int64_t count = int64_t(Count());
        const bool alt = event.alt || IsAltKeyDown();
        switch (uint32_t(event.value)) {
            case plat::VK_SPACE:
                if (this->m_focusLine >= 0) this->SelectLine(this->m_focusLine, 0, event.shift, event.ctrl);
                return true;
            case plat::VK_PRIOR:
            case plat::VK_NEXT: {
                const int64_t page = std::max<int64_t>(1, ActivePaneLines());
                const int64_t from = std::max<int64_t>(this->m_focusLine, 0);
                const int64_t to = event.value == int32_t(plat::VK_PRIOR) ? std::max<int64_t>(0, from - page)
                                                                          : std::min(count - 1, from + page);
                this->SelectLine(to, 0, event.shift, event.ctrl);
                return true;
            }
            case plat::VK_HOME:
            case plat::VK_END:
                if (!event.ctrl) return false;
                this->SelectLine(event.value == int32_t(plat::VK_HOME) ? 0 : count - 1, 0, event.shift,
                                 false);
                return true;
            case plat::VK_UP:
            case plat::VK_DOWN:
                if (alt) {
                    if (event.value == int32_t(plat::VK_UP)) {
                        MoveSelectedEntriesUp();
                    } else {
                        MoveSelectedEntriesDown();
                    }
                } else {
                    MoveFocus(event, event.value == int32_t(plat::VK_UP) ? -1 : 1);
                }
                return true;
            case plat::VK_INSERT:
                InsertNewEntry();
                return true;
            case plat::VK_DELETE:
                DeleteSelectedEntries();
                return true;
            case 'A':
                if (!event.ctrl) return false;
                SelectAll();
                return true;
            case plat::VK_F2: {
                const std::vector<int64_t> lines = this->GetSelectedLines();
                if (lines.size() == 1 && m_editColumn < int32_t(this->Layout().columns.size())) {
                    event.line = lines.front();
                    event.column = m_editColumn;
                    event.columnId = this->Layout().columns[size_t(m_editColumn)].id;
                    ActivateCell(event);
                }
                return false;
            }
            default:
                return false;
        }
    }

    void InsertNewEntry() {
        if (!m_parent.get()) return;
        const std::vector<int64_t> lines = this->GetSelectedLines();
        int64_t p = !lines.empty() && lines.back() >= 0 ? lines.back() + 1 : int64_t(Count());
        C created((m_parent.*CreateChild)());
        if (!created.get()) return;
        const int64_t count = int64_t(Count());
        p = std::min(p, count - 1);
        (m_parent.*MoveChild)(uint64_t(count - 1), uint64_t(p));
        this->ClearSelection(false);
        this->EnsureLineVisible(p, -1);
        OnEntryInserted(p);
        this->SetLineCount(count);
        SelectOnly(std::min(count - 1, p));
        OpenEditor(p, m_editColumn, u"");
        this->InvalidateAll();
    }

    void DeleteSelectedEntries() {
        if (!m_parent.get()) return;
        const std::vector<int64_t> lines = this->GetSelectedLines();
        if (lines.empty()) return;
        m_editChild = C();
        int64_t first = lines.front();
        int64_t removed = 0;
        for (const int64_t line : lines) {
            const int64_t at = line - removed++;
            if (at >= 0 && uint64_t(at) < Count()) (m_parent.*RemoveAt)(uint64_t(at));
        }
        this->ClearSelection(false);
        const int64_t count = int64_t(Count());
        this->SetLineCount(count);
        first = std::min(first, count - 1);
        if (first >= 0) SelectOnly(first);
        this->InvalidateAll();
    }

    // The values of exactly one selected line; with any other selection the new child keeps its
    // defaults (never an Assign from an empty source).
    void CopySelectedEntry() {
        if (!m_parent.get()) return;
        const C source = GetSelectedEntry();
        C created((m_parent.*CreateChild)());
        if (!created.get()) return;
        if (source.get()) created.get()->Assign(source.get());
        const int64_t count = int64_t(Count());
        this->SetLineCount(count);
        SelectOnly(count - 1);
        OnEntryInserted(count - 1);
        this->InvalidateAll();
    }

    void MoveSelectedEntriesUp() { MoveSelected(false); }
    void MoveSelectedEntriesDown() { MoveSelected(true); }

    void SelectAll() {
        const int64_t count = int64_t(Count());
        if (count <= 0) return;
        this->ClearSelection(false);
        this->SelectLine(0, 0, false, false);
        if (count > 1) this->SelectLine(count - 1, 0, true, false);
    }

    void UpdateButtons() {
        if (!m_buttonBar) return;
        const std::vector<int64_t> lines = this->GetSelectedLines();
        const int64_t first = lines.empty() ? -1 : lines.front();
        const bool any = !lines.empty();
        m_buttonBar->EnableButton(ID_DELETE, any);
        m_buttonBar->EnableButton(ID_COPY_ENTRY, any);
        m_buttonBar->EnableButton(ID_MOVE_DOWN, any && first >= 0 && first < int64_t(Count()) - 1);
        m_buttonBar->EnableButton(ID_MOVE_UP, any && first > 0);
        if (m_buttonBar->IsWindow()) plat::InvalidateRect(m_buttonBar->GetHwnd(), nullptr, true);
    }

    bool IsOnCheckBox(plat::Point point) { return TreeListControlCore::IsOnCheckBox(point); }

protected:
    // AttachParent's common part: the parent kept, the lines and the buttons reset.
    void KeepParent(P parent, int32_t editColumn) {
        EndOpenEditor();
        m_editColumn = editColumn;
        m_parent = std::move(parent);
    }
    void ResetLines() {
        this->SetLineCount(int64_t(Count()));
        this->ClearSelection(false);
        this->InvalidateAll();
        UpdateButtons();
    }

    // The child whose edit is under way; an end of edit reaches no other.
    void RememberEditedChild(int64_t line) { m_editChild = ChildAt(line); }
    // The in-place edit over a cell, remembering the child it edits.
    void OpenEditor(int64_t line, int32_t column, std::u16string_view text) {
        m_editChild = ChildAt(line);
        this->EditCell(line, column, text, false);
    }
    // A combo box over a cell with the names; the current one preselected (none when empty).
    void OpenCombo(int64_t line, int32_t column, const std::u16string& current,
                   std::vector<std::u16string> names) {
        m_editChild = ChildAt(line);
        this->m_editLine = line;
        this->m_editColumn = column;
        if (this->m_combo.Create(this->GetHwnd(), int32_t(line), column, CellRect(line, column), 0, current,
                                 names)) {
            if (this->m_font) plat::SetFont(this->m_combo.GetHwnd(), *this->m_font, false);
            this->m_combo.FitDroppedWidth();
        }
    }
    plat::Rect CellRect(int64_t line, int32_t column) const {
        plat::Rect rect = this->GetLineRect(line, -1);
        const TreeListLayout& layout = this->Layout();
        rect.left = TreeListColumnsWidth(layout, column) - layout.hScrollPos;
        rect.right =
            std::min(layout.innerRect.right, TreeListColumnsWidth(layout, column + 1) - layout.hScrollPos);
        rect.bottom = rect.top + layout.lineHeight;
        return rect;
    }
    // The cell shows the error icon.
    void MarkCellInvalid(TreeListCellInfo& cell) { ShowCellIcon(cell, kInvalidExpressionIcon); }
    // The cell shows the icon; valid until the next cell is asked for.
    void ShowCellIcon(TreeListCellInfo& cell, uint32_t icon) {
        m_cellImage = uint32_t(AppearanceManager::GetInstance().GetImageIndex(icon));
        cell.imageCount = 1;
        cell.images = &m_cellImage;
    }
    // WM_NOTIFY to the parent window, sent: a value was stored in a child.
    void NotifyParentChanged() {
        const plat::Hwnd parent = plat::GetParent(this->GetHwnd());
        if (!parent) return;
        plat::NotifyHeader header;
        header.hwndFrom = this->GetHwnd();
        header.idFrom = uintptr_t(plat::GetDlgCtrlID(this->GetHwnd()));
        header.code = TreeListControlCore::kEditEndNotify;
        plat::SendMessage(parent, plat::WM_NOTIFY, plat::WParam(header.idFrom),
                          plat::PackPointer<plat::LParam>(&header));
    }
    void MarkSelection(int64_t line, TreeListCellInfo& cell) const {
        cell.selected = this->IsLineSelected(line) ? 1 : 0;
    }

    P m_parent;
    UserToolbar* m_buttonBar = nullptr;
    int32_t m_editColumn = 0;

private:
    friend class FocusAndSelectionHandler<CCommonList>;

    bool DispatchListEvent(TreeListEvent& event) {
        using Kind = TreeListEventKind;
        if (SelectionRules(event)) {
            if (event.kind == Kind::LeftDown && IsValidLine(event.line) && IsOnCheckBox(event.clientPoint))
                ActivateCell(event);
            return true;
        }
        switch (event.kind) {
            case Kind::LeftDown:
                if (IsValidLine(event.line) && IsOnCheckBox(event.clientPoint)) {
                    ActivateCell(event);
                    return true;
                }
                return false;
            case Kind::DoubleClick:
            case Kind::Reserved:
                if (!IsValidLine(event.line)) return false;
                ActivateCell(event);
                return true;
            case Kind::EditEnded:
                // Only into the child the editor was opened on, and only while it is still there.
                if (m_editChild.get() && ChildAt(event.line).get() == m_editChild.get()) CommitEdit(event);
                m_editChild = C();
                return true;
            case Kind::EditCancelled:
                m_editChild = C();
                return false;
            case Kind::EditChanged:
                return IsExpressionCell(event) == 1 && !CheckExpression(event);
            case Kind::KeyDown:
                return HandleKeyDown(event);
            case Kind::ContextMenu:
                return HandleContextMenu(event);
            case Kind::FocusChanged:
                SendSelectionChanged();
                UpdateButtons();
                return true;
            default:
                return false;
        }
    }

    // The clicks and, while Alt is up, the navigation keys; true when taken.
    bool SelectionRules(TreeListEvent& event) {
        using Kind = TreeListEventKind;
        if (event.kind == Kind::LeftDown) {
            if (!IsValidLine(event.line)) return false;
            // A check glyph of a selected line keeps the selection, so that the toggle is one click.
            if (!(IsOnCheckBox(event.clientPoint) && this->IsLineSelected(event.line) && !event.shift &&
                  !event.ctrl))
                this->SelectLine(event.line, 0, event.shift, event.ctrl);
            return true;
        }
        if (event.kind != Kind::KeyDown || event.alt || IsAltKeyDown()) return false;
        const int64_t count = int64_t(Count());
        switch (uint32_t(event.value)) {
            case plat::VK_PRIOR:
            case plat::VK_NEXT: {
                if (count <= 0) return true;
                const int64_t page = std::max<int64_t>(1, ActivePaneLines());
                const int64_t from = std::max<int64_t>(this->m_focusLine, 0);
                const int64_t to = event.value == int32_t(plat::VK_PRIOR) ? std::max<int64_t>(0, from - page)
                                                                          : std::min(count - 1, from + page);
                this->SelectLine(to, 0, event.shift, event.ctrl);
                return true;
            }
            case plat::VK_HOME:
            case plat::VK_END:
                if (count > 0)
                    this->SelectLine(event.value == int32_t(plat::VK_HOME) ? 0 : count - 1, 0, event.shift,
                                     event.ctrl);
                return true;
            case plat::VK_UP:
            case plat::VK_DOWN:
                MoveFocus(event, event.value == int32_t(plat::VK_UP) ? -1 : 1);
                return true;
            case 'A':
                if (!event.ctrl) return false;
                SelectAll();
                return true;
            default:
                return false;
        }
    }

    void MoveFocus(const TreeListEvent& event, int64_t step) {
        const int64_t count = int64_t(Count());
        if (count <= 0) return;
        const int64_t from = this->m_focusLine;
        const int64_t to = from < 0 ? 0 : std::clamp<int64_t>(from + step, 0, count - 1);
        if (to == from && !event.shift) return;
        this->SelectLine(to, 0, event.shift, false);
    }

    int64_t ActivePaneLines() const {
        const TreeListLayout& layout = this->Layout();
        if (layout.activePane < 0 || size_t(layout.activePane) >= layout.panes.size()) return 1;
        return layout.panes[size_t(layout.activePane)].visibleLines;
    }

    void SelectOnly(int64_t line) {
        if (line < 0) return;
        this->ClearSelection(false);
        this->SelectLine(line, 0, false, false);
    }

    void MoveSelected(bool down) {
        if (!m_parent.get()) return;
        const SelectionMoves computed = down ? this->MoveSelectionDown() : this->MoveSelectionUp();
        const auto& moves = computed.moves;
        const auto& selected = computed.selected;
        if (moves.empty()) return;
        EndOpenEditor();
        // The order changes before the selection, so that no notification names a moving child.
        for (const auto& [from, to] : moves) (m_parent.*MoveChild)(uint64_t(from), uint64_t(to));
        this->ClearSelection(false);
        for (const int64_t line : selected) this->SelectLine(line, 0, false, true);
        this->ReleasePaintBuffers();
        SendSelectionChanged();
        this->InvalidateAll();
    }

    // The tip follows the text's validity; true when the text compiles.
    bool CheckExpression(const TreeListEvent& event) {
        const std::u16string text = event.text ? event.text : u"";
        std::u16string error;
        if (IsValidRegex(text, error)) {
            HideTitleTip();
            return true;
        }
        if (this->m_edit.IsWindow()) {
            const bool keep = this->m_edit.keepOnFocusLoss;
            this->m_edit.keepOnFocusLoss = true;
            const plat::Rect editor = plat::GetWindowRect(this->m_edit.GetHwnd());
            const plat::Point at{editor.left + int32_t(double(editor.Width()) * 5.0 / 100.0), editor.bottom};
            ShowTitleTip(
                &at, true, this->m_edit.GetHwnd(),
                kInvalidExpressionText + (error.empty() ? std::u16string(kUnknownRegexError) : error),
                kInvalidExpressionTitle,
                AppearanceManager::GetInstance().GetImageIndex(kInvalidExpressionIcon),
                CTitleTip::kPointerAtTop);
            this->m_edit.keepOnFocusLoss = keep;
        }
        return false;
    }

    void SendSelectionChanged() {
        const plat::Hwnd parent = plat::GetParent(this->GetHwnd());
        if (parent)
            plat::SendMessage(parent, ListSelectionChangedMessageId(), 0,
                              plat::LParam(this->GetHwnd().Value()));
    }

    void EndOpenEditor() {
        m_editChild = C();
        if (this->m_edit.IsWindow()) plat::SendMessage(this->m_edit.GetHwnd(), plat::WM_CLOSE);
        if (this->m_combo.IsWindow()) plat::SendMessage(this->m_combo.GetHwnd(), plat::WM_CLOSE);
        HideTitleTip();
    }

    static inline int s_constructed = 0;
    std::u16string m_name;
    C m_editChild;
    uint32_t m_cellImage = 0;
};

}  // namespace vuna

// The hooks every list specialises, declared before any use; L is the list's alias.
#define VUNA_COMMON_LIST_HOOKS(L)                                                                        \
    template <>                                                                                          \
    const char16_t* L::GetWndClassName();                                                                \
    template <>                                                                                          \
    void L::AttachParent(L::Parent parent);                                                              \
    template <>                                                                                          \
    bool L::GetCellInfo(int64_t line, int32_t column, int32_t columnId, ::vuna::TreeListCellInfo& cell); \
    template <>                                                                                          \
    void L::ActivateCell(::vuna::TreeListEvent& event);                                                  \
    template <>                                                                                          \
    void L::CommitEdit(::vuna::TreeListEvent& event);                                                    \
    template <>                                                                                          \
    int L::IsExpressionCell(::vuna::TreeListEvent& event);

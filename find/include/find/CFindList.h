#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigWrappers.h"
#include "find/FindTexts.h"
#include "platform/core/MessageParams.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The expression list of the find dialog: one line per FindSetting of a MultiFindSetting, every
// shown property edited in place, lines reordered by Alt+Up/Down, by the dialog's buttons or by
// dragging. Inserting, deleting and all other controls belong to the parent, which hears of the
// list's requests and changes through registered messages.
struct FindListColumn {
    const char16_t* title;
    // Pixels at 96 DPI.
    int32_t width;
    int32_t id;
};

// The columns of the find dialog's list in display order, and the widths that apply when none are
// stored under kFindListWidthsKey.
inline constexpr FindListColumn kFindListColumns[] = {
    {u"String to match", 400, 0},
    {u"Type", 30, 1},
    {u"Case", 30, 3},
    {u"Whole words", 30, 2},
    {u"Min line diff", 30, 4},
    {u"Max line diff", 30, 6},
    {u"Min time diff (s)", 30, 5},
    {u"Max time diff (s)", 30, 7},
};
inline constexpr int32_t kFindListDefaultWidths[] = {500, 50, 50, 100, 100, 100, 100, 100};
inline constexpr char16_t kFindListWidthsKey[] = u"FindDialog::List";

class CFindList : public CTreeListView<CFindList>, public FocusAndSelectionHandler<CFindList> {
public:
    // Column ids: which FindSetting property a column shows.
    enum ColumnId : int32_t {
        kColumnExpression = 0,
        kColumnType = 1,
        kColumnWholeWords = 2,
        kColumnMatchCase = 3,
        kColumnMinLines = 4,
        kColumnMinTime = 5,
        kColumnMaxLines = 6,
        kColumnMaxTime = 7,
    };
    static constexpr uint32_t kDragCursor = 10011;
    static constexpr uint32_t kErrorIcon = 10256;

    CFindList();
    ~CFindList() override;

    // The model is held (one reference) until replaced; the line count is its count now.
    void SetMultiFindSetting(const CIMultiFindSetting& setting);
    const CIMultiFindSetting& GetMultiFindSetting() const { return m_model; }

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    void BeginEdit(const TreeListEvent& event);
    void CommitEdit(const TreeListEvent& event);
    void OnExpressionTextChanged(const TreeListEvent& event);

    void MoveSelectedUp() { MoveSelected(false); }
    void MoveSelectedDown() { MoveSelected(true); }
    // Every line, or with none a cleared selection; the parent hears of it either way.
    void SelectAll();

    // The selection hook of the mixin: "FindList::selChanged" to the parent.
    void NotifyListUpdated();

    // "FindList::Insert", "FindList::Delete", "FindList::Update", "FindList::selChanged".
    static plat::MsgId InsertMessageId();
    static plat::MsgId DeleteMessageId();
    static plat::MsgId UpdateMessageId();
    static plat::MsgId SelChangedMessageId();

    // The type names by Type value; "Invalid value" outside them.
    const std::u16string& TypeName(int32_t type) const;
    bool IsDragging() const { return m_dragLine >= 0; }
    // The index of the first column with the id; -1 when none has it.
    int32_t ColumnIndexOf(int32_t columnId) const;

    // The columns of kFindListColumns, the row metrics, then the stored or default widths.
    void AddDialogColumns();

    using FocusAndSelectionHandler<CFindList>::ClearSelection;
    using FocusAndSelectionHandler<CFindList>::SelectLine;

private:
    int64_t LineCount() const { return Layout().lineCount; }
    CIFindSetting EntryAt(int64_t line) const;
    bool MicroSeconds() const;
    void ToggleFlag(int64_t line, int32_t columnId);
    void CheckColumnClick(const TreeListEvent& event, bool onBox);
    // False for Insert and Delete, which repaint nothing.
    bool OnKey(const TreeListEvent& event);
    bool DragMove(const TreeListEvent& event);
    void EndDrag();
    void MoveSelected(bool down);
    void ShowEditTip(const std::u16string& title, const std::u16string& text);
    void HideEditTip();
    void SendToParent(plat::MsgId msg);
    plat::Rect CellRect(int64_t line, int32_t column) const;

    std::vector<std::u16string> m_typeNames;
    std::vector<int32_t> m_typeValues;
    std::u16string m_invalidType = u"Invalid value";
    CIMultiFindSetting m_model;
    int64_t m_dragLine = -1;
    CIFindSetting m_dragEntry;
    // The cell texts of numbers and time differences, valid until the next cell query of this list.
    std::array<char16_t, kTimeDifferenceBufferSize> m_numberText{};
    std::array<char16_t, kTimeDifferenceBufferSize> m_timeText{};
};

}  // namespace vuna

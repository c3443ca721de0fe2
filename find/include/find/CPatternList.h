#pragma once

#include <cstdint>
#include <string>

#include "config/ConfigWrappers.h"
#include "platform/core/MessageParams.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The stored find-files patterns of the program's configuration, one row each; row 0 is the
// working pattern "current (unnamed)", which is never renamed, deleted or moved. One row at a
// time is selected; the parent hears of every change with "List::SelectionChanged" and of a
// Ctrl+double click with "List::Execute".
class CPatternList : public CTreeListView<CPatternList>, public FocusAndSelectionHandler<CPatternList> {
public:
    static constexpr char16_t kCurrentName[] = u"current (unnamed)";

    CPatternList();
    ~CPatternList() override;

    // "List::SelectionChanged" and "List::Execute", registered on first use.
    static plat::MsgId SelectionChangedMessageId();
    static plat::MsgId ExecuteMessageId();

    void AddPatternColumn();
    // The row count from the configuration's patterns.
    void Reload();
    int64_t PatternCount() const;
    CIFindFilesPattern PatternAt(int64_t row) const;

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    void AddPattern();
    void CopySelected();
    void DeleteSelected();
    void MoveSelected(bool up);
    // The row (clamped to the last) becomes the only selection and the focused row.
    void SelectOnly(int64_t row);
    // The row alone selected, without moving the focus or the scroll position.
    void MarkSelected(int64_t row);

    // The selection hook of the mixin.
    void NotifyListUpdated();

    using FocusAndSelectionHandler<CPatternList>::ClearSelection;

private:
    void PostEdit(int64_t row);
    void BeginEdit(const TreeListEvent& event);

    std::u16string m_cellText;
};

}  // namespace vuna

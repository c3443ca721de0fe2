#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/ErrorItem.h"
#include "toolkit/SingleSelect.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The macro dialog's lower list: the compile errors of the macros, one line per item. The parent
// is the macro dialog, which gets WM_COMMAND 1092 ("&Edit") on a double click.
class CErrorList : public CTreeListView<CErrorList>, public SingleSelect<CErrorList> {
public:
    static constexpr uint32_t kEditCommand = 1092;

    // "Error", "File" and "Line", as the dialog creates them.
    void AddDialogColumns();
    // The items stay shared with their owner; an empty pointer is a line without cells.
    void SetErrors(std::vector<std::shared_ptr<ErrorItem>> errors);
    const std::vector<std::shared_ptr<ErrorItem>>& Errors() const { return m_errors; }
    int64_t GetSelectedLine() const { return m_selectedLine; }

    // The line number's text lives in one buffer for all calls: valid until the next call.
    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

private:
    std::vector<std::shared_ptr<ErrorItem>> m_errors;
};

}  // namespace vuna

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/MessageParams.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

class CFileView;

// "SelectWindowAndActivate()" (exactly one line is selected) and "SelectWindowAndClose()" (a line
// was double-clicked; lParam its view), both sent to the list's parent.
plat::MsgId SelectWindowAndActivateMessageId();
plat::MsgId SelectWindowAndCloseMessageId();

// The list of the window list dialog: one line per open view, showing the path of its file. It
// owns none of the views and never changes its lines by itself: the dialog fills, sorts and
// shrinks views and keeps the line count equal to its size.
class CWindowList : public CTreeListView<CWindowList>, public FocusAndSelectionHandler<CWindowList> {
public:
    static constexpr int32_t kColumnWidth = 1000;

    CWindowList();

    std::vector<CFileView*> views;
    // Brings a view to the front (the main frame's activation); set by the dialog.
    std::function<void(CFileView* view)> activate;

    // The view of a line; null outside the lines.
    CFileView* ViewAt(int64_t line) const;
    // "%d : %s" with the clone number for a clone, else the path.
    static std::u16string RowText(const CFileView* view);
    int64_t SelectedLineCount() const;
    void SelectAll();

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    // Every change of the selection: with one line selected the parent hears of it.
    void OnSelectionChanged();
    // The selection mixin's notification.
    void NotifyListUpdated() { OnSelectionChanged(); }

private:
    std::u16string m_text;
};

}  // namespace vuna

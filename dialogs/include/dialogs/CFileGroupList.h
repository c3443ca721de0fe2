#pragma once

#include <cstdint>
#include <string>

#include "config/ConfigWrappers.h"
#include "dialogs/FileGroupListSupport.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The defined file groups by name, in collection order; the name is edited in place.
class CFileGroupList : public CTreeListView<CFileGroupList>,
                       public FocusAndSelectionHandler<CFileGroupList>,
                       public FileGroupListBehaviour<CFileGroupList> {
public:
    static constexpr char16_t kWindowClass[] = u"FileGroupList";

    static void RegisterWindowClass();

    // The collection as the lines, line 0 selected when there is one.
    void SetGroups(CIFileGroups groups);
    const CIFileGroups& Groups() const { return m_groups; }
    int64_t Count() const;
    CIFileGroup GroupAt(int64_t line) const;

    // A new group after the last selected line, selected, with the editor open on its name.
    void AddGroup();
    void RemoveSelected();

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    // The selection mixin's notice: -1501 to the parent.
    void NotifyListUpdated();

    // The hooks of the shared keys, moves and drags.
    ListCollection Items() const;
    int64_t CurrentFocus() const { return m_focusLine; }
    void AddItem() { AddGroup(); }
    void EditFirstColumn(int64_t line);
    // The line of the open in-place editor; false while none is open.
    bool EditorOpen(int64_t& line) const;
    // A drop selects the line it landed on.
    void ItemsMoved(int64_t target);

private:
    CIFileGroups m_groups;
    std::u16string m_cellText;
};

}  // namespace vuna

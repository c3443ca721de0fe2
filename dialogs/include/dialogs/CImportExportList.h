#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemCompare.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// One line of the export and import list: a group of settings or one entry of the source.
struct ImExItem {
    std::u16string name;
    bool expanded = false;
    bool identical = false;  // groups: nothing of the group differs
    bool different = false;  // groups: something of the group differs
    int32_t line = -1;
    int32_t depth = 0;
    uint32_t kind = 0;                    // the group's kind bit; 0 for an entry
    config::ItemCompare* node = nullptr;  // an entry's node, borrowed from the dialog's tree
    std::vector<std::shared_ptr<ImExItem>> children;
    uint32_t checked = 0;  // 0 unchecked, 1 checked, 2 partly checked (groups)

    // Exists on both sides and compares equal (entries); nothing differs (groups).
    bool IsIdentical() const;
    // A child that counts as differing: neither identical by its flag nor by IsIdentical.
    static bool IsDiffering(const ImExItem& child);
    void UpdateState();
    // On an item that is not identical: the state, passed on to the differing children.
    void SetCheck(uint32_t state);
    // The entries of this group below node: left-side nodes of the group's entry class that have
    // an ancestor of the group's ancestor class.
    void AddEntries(config::ItemCompare& node);
};

// The list of the settings export and import dialog: eight groups with the source's entries,
// "identical" or a check box in column 1.
class CImportExportList : public CTreeListView<CImportExportList>,
                          public FocusAndSelectionHandler<CImportExportList> {
public:
    static constexpr char16_t kWindowClass[] = u"CfgImExList";

    // The group kinds.
    static constexpr uint32_t kHighlight = 1;
    static constexpr uint32_t kAlias = 2;
    static constexpr uint32_t kFilter = 4;
    static constexpr uint32_t kColors = 8;
    static constexpr uint32_t kTimePatterns = 16;
    static constexpr uint32_t kAccounts = 32;
    static constexpr uint32_t kFavorites = 64;
    static constexpr uint32_t kQueries = 256;

    CImportExportList();
    ~CImportExportList() override;

    // Registers the window class once, so that a dialog template can name it.
    static void RegisterWindowClass();

    // Every item again from the tree: root's left is the source, its right the destination.
    void Fill(config::ItemCompare& root, std::u16string_view caption);
    // Every entry's check mark to its node's selected flag.
    void ApplyChecksToNodes();
    void ToggleCheck(int64_t line);
    void RebuildLines();
    // The indices of the expanded groups, stored under key.
    void SaveExpansion(std::u16string_view key) const;

    const std::vector<std::shared_ptr<ImExItem>>& Groups() const { return m_groups; }
    const std::vector<std::shared_ptr<ImExItem>>& Lines() const { return m_lines; }
    ImExItem* Group(uint32_t kind) const;

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    void NotifyListUpdated();

private:
    ImExItem* ItemAt(int64_t line) const;
    // The line becomes the only selected line, the anchor and the focus, scrolled into view.
    void SelectOnly(int64_t line);
    // Click on an expander or a double click: select the line, open or close its group.
    void ToggleExpansion(int64_t line);
    // Left and Right: to the nearest line with children above or below.
    void MoveToGroup(int direction);
    bool OnKey(const TreeListEvent& event);
    void SelectAll();

    std::vector<std::shared_ptr<ImExItem>> m_lines;
    std::vector<std::shared_ptr<ImExItem>> m_groups;
    uint32_t m_groupImages[8] = {};
};

}  // namespace vuna

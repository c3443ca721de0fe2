#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigWrappers.h"
#include "dialogs/DriveInfo.h"
#include "orvik/FileSystemTree.h"
#include "toolkit/SingleSelect.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The context menu of the program (menu 129): "RemoveEntry" is the thirteenth popup of its first
// popup, with the one item "Remove from list".
constexpr uint32_t kRemoveEntryMenu = 129;
constexpr int32_t kRemoveEntryPopup = 12;
constexpr uint32_t kRemoveFromListCommand = 33215;

// The open dialog's source pane: an optional "Favorites" line, then the roots of the dialog's
// folder tree (the root, the home folder, the mounts). It selects the source of a path, and a
// network source can be taken off the list with its stored paths. The current source goes to the
// parent as a ListNotification (request 1), F5 as request 2. User-interface thread only.
class DriveList : public CTreeListView<DriveList>, public SingleSelect<DriveList> {
public:
    DriveList();

    void Fill(FileSystemTree* tree, bool withFavorites);
    // Remembers path as the dialog's last folder and makes its source current: the line whose
    // root is the longest prefix of the path; a server path goes through its mounted share.
    // True when a line was selected for a local path.
    bool SelectByPath(const std::u16string& path);
    void SelectSource(const std::u16string& path);
    DriveInfo* GetCurrentInfo() const;
    std::u16string GetCurrentDisplayName() const;
    void Redraw(bool erase);
    int64_t GetCurrentLine() const { return m_selectedLine; }
    const std::vector<DriveInfo::Ptr>& Lines() const { return m_lines; }

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    // Where "Remove from list" removes the stored paths; the application's recent settings
    // unless a test puts its own in place.
    std::function<CIRecentSettings()> recentSettings;

private:
    // The line of the longest source root of a local path, from the first source line on; -1.
    int64_t LineOfPath(const std::u16string& path) const;
    void OfferRemove(int64_t line);
    void MoveTo(int64_t line);
    void Notify(int32_t request);

    std::vector<DriveInfo::Ptr> m_lines;
    uint32_t m_cellImage = 0;
    FileSystemTree* m_tree = nullptr;
    std::u16string m_text;
};

}  // namespace vuna

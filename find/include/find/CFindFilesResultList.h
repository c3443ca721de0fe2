#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvik/FileSystemEntry.h"
#include "platform/core/Hwnd.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// True when a must stand before b under the sort key of the result list: |key| is the column
// position + 1, a positive key sorts descending. Ties go on to the later columns, ascending.
bool CompareFoundEntries(int32_t key, const FileSystemEntry& a, const FileSystemEntry& b);

// The list of the find-files dialog that shows what a search found: every entry it was given, in
// arrival order or sorted by a column, and the commands of its context menu on the selected ones.
class CFindFilesResultList : public CTreeListView<CFindFilesResultList>,
                             public FocusAndSelectionHandler<CFindFilesResultList> {
public:
    using EntryPtr = FileSystemEntry::Ptr;

    enum ColumnId : int32_t {
        kColumnName = 0,
        kColumnSize = 1,
        kColumnDate = 2,
        kColumnFolder = 4,
        kColumnExt = 5,
    };
    enum Command : uint32_t {
        kCommandOpen = 57601,
        kCommandEdit = 33257,
        kCommandOpenLocation = 32868,
        kCommandCopyPath = 32869,
        kCommandDelete = 33209,
    };
    static constexpr uint32_t kFolderIcon = 10097;
    static constexpr uint32_t kFileIcon = 10240;
    static constexpr uint32_t kMenuResource = 129;
    static constexpr int32_t kMenuPopup = 13;
    static constexpr char16_t kWidthsKey[] = u"FindFiles::List";

    // What the commands hand to the desktop; tests put recorders in. Each one reports success,
    // which the list does not look at except for the removal.
    struct Services {
        std::function<bool(const std::u16string& path)> openDocument;
        std::function<void(const std::u16string& path)> showInFileManager;
        std::function<bool(const std::u16string& path)> removeFile;
        std::function<bool(const std::u16string& path)> openInEditor;
    };
    static Services& DesktopServices();
    static void ResetDesktopServices();

    CFindFilesResultList();
    ~CFindFilesResultList() override;

    // The five result columns.
    void AddResultColumns();
    // The window that opens a file in a view ("CMeinFrame::openFile").
    void SetMainFrame(plat::Hwnd frame) { m_mainFrame = frame; }

    void AddEntries(std::vector<EntryPtr> found);
    void Clear();
    void RebuildRows();

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    bool ShowContextMenu(const TreeListEvent& event);

    const std::vector<EntryPtr>& Rows() const { return m_rows; }
    const std::vector<EntryPtr>& AllEntries() const { return m_allEntries; }
    int32_t SortKey() const { return m_sortKey; }

    using FocusAndSelectionHandler<CFindFilesResultList>::ClearSelection;
    using FocusAndSelectionHandler<CFindFilesResultList>::SelectLine;

private:
    int64_t IndexOf(const EntryPtr& entry) const;
    bool OnKey(const TreeListEvent& event);
    void OnHeaderClick(int32_t position);
    void OpenSelected();
    void CarryOut(uint32_t command);

    std::vector<EntryPtr> m_allEntries;
    std::vector<EntryPtr> m_rows;
    int32_t m_sortKey = 0;
    plat::Hwnd m_mainFrame;
    std::u16string m_cellText;
    uint32_t m_cellImage = 0;
};

}  // namespace vuna

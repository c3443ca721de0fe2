#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvik/FileFind.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The open dialog's file pane in favourites mode: the files a favourite set stands for, local
// files and URLs, in five sortable columns with multi-selection. It never searches: the dialog
// hands it the files. Towards the parent: WM_COMMAND 108 when the focus changes, IDOK on a double
// click, a ListNotification with request 2 for F5. User-interface thread only.
class FileResultList : public CTreeListView<FileResultList>, public FocusAndSelectionHandler<FileResultList> {
public:
    static constexpr int32_t kSelectionChangedCommand = 108;

    FileResultList() = default;
    ~FileResultList() override;

    // Replaces the entries in input order, without sorting. A file named twice stays once: local
    // files by their exact path (Linux names differ in case), URLs exactly. Local files with the
    // preselect flag (Entry::flag) come selected.
    void SetFiles(const std::vector<Orvik::FileFind::Entry>& files);
    std::vector<std::u16string> GetSelectedPaths() const;
    std::u16string CellText(int64_t line, int32_t column) const;
    void CreateColumns();
    static const char16_t* GetListName() { return u"FileResultList"; }
    static std::u16string FullPath(const Orvik::FileFind::Entry& entry);
    // The folder that holds the path; for a URL the text up to its last "/".
    static std::u16string GetParentLocation(const std::u16string& path);
    // From the name's last "." on; empty without one.
    static std::u16string GetEntryExtension(const Orvik::FileFind::Entry& entry);
    // Strict comes-before of the sort mode (+-1 name, +-2 type, +-3 date, +-4 size, +-5 location).
    static bool CompareEntries(int32_t mode, const Orvik::FileFind::Entry& l,
                               const Orvik::FileFind::Entry& r);
    // What a header click on column c makes of mode m.
    static int32_t NextSortMode(int32_t mode, int32_t column);

    int32_t GetSortMode() const { return m_sortMode; }
    const std::vector<Orvik::FileFind::Entry>& Entries() const { return m_entries; }

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    void NotifyListUpdated();

private:
    // Keeps the selection on the same entries.
    void Resort();
    void SendCommand(int32_t command);
    bool OnKey(const TreeListEvent& event);

    std::vector<Orvik::FileFind::Entry> m_entries;
    int32_t m_sortMode = -1;
    mutable std::u16string m_cellText;
};

}  // namespace vuna

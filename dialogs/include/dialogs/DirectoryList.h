#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DirectoryListEntry.h"
#include "orvik/FileSystemEntry.h"
#include "toolkit/SingleSelect.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The open dialog's folder pane: one source as line 0 and its folders below it as a tree the user
// opens level by level, read on demand and kept. The current line goes to the parent as a
// ListNotification (request 1 with the full path); F5 asks for a reload (request 2).
// User-interface thread only.
class DirectoryList : public CTreeListView<DirectoryList>, public SingleSelect<DirectoryList> {
public:
    DirectoryList() = default;

    // The image list and the stretch column "Directories".
    void InitColumns();
    // A new source discards the old entry tree; the same one again changes nothing.
    void SetSource(const FileSystemEntry::Ptr& source);
    // The deepest folder of path that exists below the source becomes current; its line, or -1.
    int64_t SelectPath(const std::u16string& path, bool keepCollapsed);
    int64_t SelectNames(const std::vector<std::u16string>& names, bool keepCollapsed);
    std::u16string GetCurrentPath() const;
    FileSystemEntry::Ptr GetCurrentFolder() const;
    DirectoryListEntry::Ptr GetCurrentEntry() const;
    // From the root entry down to the current one; empty without a current line.
    std::vector<DirectoryListEntry*> GetCurrentChain() const;
    void RevealEntry(DirectoryListEntry* entry);
    void SelectAncestorAtDepth(int32_t depth);
    void Rebuild();
    void EnsureChildrenVisible();
    int64_t GetCurrentLine() const { return m_selectedLine; }
    const std::vector<DirectoryListEntry::Ptr>& VisibleLines() const { return m_lines; }
    static const char16_t* GetListName() { return u"DirectoryList"; }

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

private:
    bool HandleKey(uint32_t key);
    void MoveTo(int64_t line);
    bool TypeAhead(const char16_t* text);
    void SendCurrentFolder();
    void SendRefresh();

    FileSystemEntry::Ptr m_source;
    std::vector<DirectoryListEntry::Ptr> m_lines;
    uint32_t m_cellImage = 0;
    DirectoryListEntry::Ptr m_root;
    bool m_busy = false;
    std::u16string m_path;
};

}  // namespace vuna

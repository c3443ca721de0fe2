#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileChangeCallback.h"
#include "orvik/FileSystemEntry.h"
#include "orvik/FileSystemTree.h"
#include "orvik/FindFileEntry.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The order of names in the open dialog's lists: ASCII letters without case, then by length.
int CompareNamesNoCase(std::u16string_view a, std::u16string_view b);

// One file of the open dialog's file pane, shared between the pane's two entry vectors.
struct FileListEntry {
    using Ptr = std::shared_ptr<FileListEntry>;

    std::shared_ptr<FindFileEntry> file;
    FileInfoEx icon;
    // Where the extension (".log") begins in the name; the name's length without one.
    int32_t extensionOffset = 0;

    std::u16string_view Extension() const {
        return std::u16string_view(file->name()).substr(size_t(extensionOffset));
    }
};

// The open dialog's file pane: the files, and only the files, of one folder that pass the type
// patterns and the age limit, in four sortable columns with multi-selection. It watches its folder
// and asks the dialog for a reload at most once per timer period. Towards the parent: WM_COMMAND
// 108 when the selection or the focus changes, IDOK on a double click, a ListNotification with
// request 2 for F5 and for changes. User-interface thread only, but for CountChange.
class FileList : public CTreeListView<FileList>,
                 public FocusAndSelectionHandler<FileList>,
                 public FileChangeCallback {
public:
    static constexpr int32_t kSelectionChangedCommand = 108;
    static constexpr uintptr_t kChangeTimer = 1;
    static constexpr uint32_t kChangePeriodMs = 3000;

    FileList();
    ~FileList() override;

    // The same folder again does nothing unless keepSelection; no folder stops the watch and
    // keeps the lines.
    void SetFolder(const FileSystemEntry::Ptr& folder, bool keepSelection);
    // Patterns separated by ";" (empty parts dropped), each a whole-name wildcard; age limit in
    // minutes, 0 for none.
    void SetFilter(std::u16string_view patterns, uint32_t ageMinutes);
    void ApplyFilter();
    // Keeps the selection on the same entries.
    void Resort();
    // Strict comes-before of the sort mode (+-1 name, +-2 type, +-3 date, +-4 size).
    static bool CompareEntries(int32_t mode, const FileListEntry& l, const FileListEntry& r);
    int64_t SearchByString(std::u16string_view text);
    void SelectByName(std::u16string_view name);
    std::vector<std::u16string> GetSelectedPaths() const;
    std::u16string CellText(int64_t line, int32_t column) const;
    // The four columns and the change timer, once the window exists.
    void CreateColumns();
    static const char16_t* GetListName() { return u"FileList"; }
    // What a header click on column c makes of mode m.
    static int32_t NextSortMode(int32_t mode, int32_t column);

    int32_t GetSortMode() const { return m_sortMode; }
    void SetSortMode(int32_t mode);
    uint32_t GetAgeLimit() const { return m_ageLimit; }
    const FileSystemEntry::Ptr& GetFolder() const { return m_folder; }
    const std::vector<FileListEntry::Ptr>& ShownEntries() const { return m_shown; }
    int64_t FocusLine() const { return m_focusLine; }

    // The file-time cut-off of the age limit: files at or before it are hidden.
    uint64_t CutOffTime() const;
    // UTC minutes as Calendar::now gives them; tests put a fixed clock in place.
    std::function<uint32_t()> minuteClock;

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    void NotifyListUpdated();
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // The folder watch's thread: one atomic increment.
    void CountChange() { m_changes.fetch_add(1); }
    void OnReload() override { CountChange(); }
    void OnChange() override { CountChange(); }
    void OnShrink() override { CountChange(); }
    // The timer's work: one request for any number of changes.
    void OnChangeTimer();

private:
    void SortShown();
    void UpdateSortMark();
    void SelectSingle(int64_t line);
    void SendCommand(int32_t command);
    void SendRefresh();
    bool OnKey(const TreeListEvent& event);
    void StopWatching();
    bool Matches(const FileListEntry& entry, uint64_t cutOff) const;

    std::atomic<int32_t> m_changes{0};
    FileSystemEntry::Ptr m_folder;
    std::vector<FileListEntry::Ptr> m_all;
    std::vector<FileListEntry::Ptr> m_shown;
    std::vector<std::u16string> m_patterns;
    uint32_t m_ageLimit = 0;
    int32_t m_sortMode = -1;
    bool m_watching = false;
    uint32_t m_cellImage = 0;
    mutable std::u16string m_cellText;
};

}  // namespace vuna

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvik/TimeTypes.h"
#include "platform/core/MessageParams.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// One file to append: its creation time, the first time stamp found in it, its size and path.
struct AppendEntry {
    std::u16string path;
    SYSTEMTIME creationLocal{};
    uint64_t creationTime = 0;  // 100 ns since 1601, UTC
    int64_t detectedTime = -1;  // microseconds since 1601; -1 when none
    int64_t size = 0;
    std::vector<std::u16string> notes;

    // Reads the file: the slow part, safe on any thread. The creation time is the file system's
    // birth time, its last write time where it keeps none. patterns: the date-time patterns.
    static std::unique_ptr<AppendEntry> Make(const std::u16string& path,
                                             const std::vector<std::u16string>& patterns);
};

// The id of "AppendList::selChanged", sent to the list's parent on every selection change.
plat::MsgId AppendSelChangedMessageId();

// The files to append in their append order, sorted by time whenever a file is added; the user
// moves the selected entries with the buttons or by dragging. User-interface thread only.
class CAppendList : public CTreeListView<CAppendList>, public FocusAndSelectionHandler<CAppendList> {
public:
    static constexpr char16_t kWindowClass[] = u"AppendFileList";

    CAppendList();
    ~CAppendList() override;

    static void RegisterWindowClass();

    void SetPatterns(std::vector<std::u16string> patterns) { m_patterns = std::move(patterns); }
    // Makes the entry and inserts it.
    void AddFile(const std::u16string& path);
    // A path listed already is dropped; the entries are sorted again (stably).
    void Insert(std::unique_ptr<AppendEntry> entry);
    void RemoveFile(const std::u16string& path);
    void MoveSelected(int64_t delta);
    void SetOwnPath(const std::u16string& path) { m_ownPath = path; }
    const std::u16string& OwnPath() const { return m_ownPath; }
    bool Contains(const std::u16string& path) const { return m_index.count(path) != 0; }

    size_t Count() const { return m_entries.size(); }
    const AppendEntry& Entry(size_t line) const { return *m_entries[line]; }
    std::vector<std::u16string> Paths() const;
    // By data index: "File time", "Detected time", "Size", "Path".
    std::u16string CellText(int64_t line, int32_t column) const;
    bool DragUnderWay() const { return m_dragStart >= 0; }

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    void NotifyListUpdated();

private:
    void Sort();
    void Changed();
    bool OnKey(const TreeListEvent& event);

    std::vector<std::unique_ptr<AppendEntry>> m_entries;
    std::map<std::u16string, AppendEntry*> m_index;
    std::vector<std::u16string> m_patterns;
    std::u16string m_ownPath;
    std::u16string m_cellText;
    int64_t m_dragStart = -1;
    bool m_selectedOnPress = false;
};

}  // namespace vuna

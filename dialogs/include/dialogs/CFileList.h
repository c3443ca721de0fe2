#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/SplitPart.h"
#include "platform/core/MessageParams.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

class VirtualLineFile;

// One line of the split preview: the part's file name (a date in the time modes), its size and
// its start offset in the file.
struct FileListRow {
    std::u16string label;
    std::u16string extra;
    int64_t size = 0;
    int64_t start = 0;
};

// The id of "FileList::DoubleClick" (wparam: the row), sent to the list's parent.
plat::MsgId FileListDoubleClickMessageId();

// The parts a split would write, before anything is written: size and full path per part. It
// owns what the split needs: the mode and its value, the engine's plan and the target folder.
class CFileList : public CTreeListView<CFileList>, public FocusAndSelectionHandler<CFileList> {
public:
    static constexpr char16_t kWindowClass[] = u"FileList";
    enum Mode : int32_t { kNone = 0, kByCount = 1, kBySize = 2, kByHours = 3, kByDays = 4 };
    static constexpr int64_t kMaxParts = 1000;
    static constexpr int64_t kHour = 3600000000LL;
    static constexpr int64_t kDay = 86400000000LL;

    CFileList();
    ~CFileList() override;

    static void RegisterWindowClass();

    void SetLineFile(VirtualLineFile* file) { m_lineFile = file; }
    VirtualLineFile* LineFile() const { return m_lineFile; }
    // Recomputes only when mode or value differ from the list's (the time modes by mode alone);
    // the parent hears "FileList::UpdateList" in every case.
    void SetSplitMode(int32_t mode, int64_t size, int64_t count);
    void UpdateListByCount();
    void UpdateListBySize();
    void UpdateListByTime(int64_t period);
    // The line count follows the rows, everything repainted.
    void ShowRows();

    int32_t GetMode() const { return m_mode; }
    int64_t GetValue() const { return m_value; }
    void SetModeValue(int32_t mode, int64_t value) {
        m_mode = mode;
        m_value = value;
    }
    const std::vector<FileListRow>& Rows() const { return m_rows; }
    const std::vector<SplitPart>& Plan() const { return m_plan; }
    const std::u16string& TargetDirectory() const { return m_targetDirectory; }
    void SetTargetDirectory(const std::u16string& folder) { m_targetDirectory = folder; }
    // The cell text of column 0 ("Size") or 1 ("Filename"); empty beyond the rows.
    std::u16string CellText(int64_t line, int32_t column) const;

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    void NotifyListUpdated();

private:
    void Reset();
    void PlanRows(std::vector<SplitPart> plan);
    bool OnKey(const TreeListEvent& event);
    int64_t VisibleRows() const;

    VirtualLineFile* m_lineFile = nullptr;
    std::vector<FileListRow> m_rows;
    std::vector<SplitPart> m_plan;
    std::u16string m_targetDirectory;
    int32_t m_mode = kNone;
    int64_t m_value = 0;
    int64_t m_firstTime = -1;
    int64_t m_lastTime = -1;
    // The cell texts live until the next paint asks again.
    std::u16string m_cellText;
};

}  // namespace vuna

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "findspeed/PerfTestResult.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// One line of the find-speed list: a find type's progress as the dialog last copied it.
struct PerfTestRow {
    std::int32_t findType = 0;
    PerfTestValues best;
    PerfTestValues current;
    std::int32_t iteration = 0;
    double bestSpeed = 0;
    double lastSpeed = 0;
};

// The list of the "Optimize find speed" dialog: one line per find type. It only shows rows; the
// dialog fills them.
class CPerfTestList : public CTreeListView<CPerfTestList> {
public:
    static constexpr char16_t kClassName[] = u"PerfTestList";
    static constexpr int32_t kColumnWidth = 100;

    CPerfTestList() = default;

    // The six columns and the five lines of the find types at the starting values.
    void InitList();
    // "" for lines and columns outside the list.
    std::u16string GetCellText(int64_t line, int32_t column) const;
    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);

    std::vector<PerfTestRow> rows;

private:
    std::u16string m_text;
};

}  // namespace vuna

/*
 * Shows one line per find type, formatting a cell's text only when it is asked for. The dialog
 * writes new values into the rows and invalidates the lines. InitList must run first, since it
 * creates the columns and rows.
 */
#include "dialogs/CPerfTestList.h"

#include "findspeed/PerfTest.h"
#include "toolkit/FormatString.h"

namespace vuna {
namespace {

// The index becomes the column id, so the order has to match the cases in GetCellText.
constexpr const char16_t* kColumns[] = {u"Find type",   u"Iteration", u"Current",
                                        u"Last speed)", u"Best",      u"best speed"};

// Threads, size, blocks, divider: the order a user tunes them in.
std::u16string FourNumbers(const PerfTestValues& v) {
    return FormatString(u"%d %d %d %d", v.threads, v.size, v.blocks, v.divider);
}

// Pads to five characters: 3.14159 becomes 3.14 with one leading space.
std::u16string Speed(double megabytesPerSecond) {
    return FormatString(u"%5.2f %s", megabytesPerSecond, u"MB/s");
}

}  // namespace

void CPerfTestList::InitList() {
    int32_t id = 0;
    for (const char16_t* title : kColumns) AddColumn(title, kColumnWidth, id++, 0, -1, -1, 0);
    rows.clear();
    // Types count from 1, rows from 0, so row 0 holds type 1. The dialog pairs rows with its
    // results by index.
    for (int32_t type = 1; type <= PerfTest::kFindTypes; ++type) rows.push_back({type, {}, {}, 0, 0, 0});
    SetLineCount(int64_t(rows.size()));
}

std::u16string CPerfTestList::GetCellText(int64_t line, int32_t column) const {
    if (line < 0 || uint64_t(line) >= rows.size()) return {};
    const PerfTestRow& row = rows[size_t(line)];
    switch (column) {
        case 0:
            return row.findType >= 1 && row.findType <= PerfTest::kFindTypes
                       ? PerfTest::kFindTypeNames[size_t(row.findType - 1)]
                       : u"";
        case 1:
            return FormatString(u"%d", row.iteration);
        case 2:
            return FourNumbers(row.current);
        case 3:
            return Speed(row.lastSpeed);
        case 4:
            return FourNumbers(row.best);
        case 5:
            return Speed(row.bestSpeed);
        default:
            return {};
    }
}

bool CPerfTestList::GetCellInfo(int64_t line, int32_t, int32_t columnId, TreeListCellInfo& cell) {
    // The cell only points to the text, so a member keeps it alive; the next call overwrites it.
    m_text = GetCellText(line, columnId);
    cell.text = m_text.c_str();
    cell.kind = eCellKind_Text;
    return true;
}

}  // namespace vuna

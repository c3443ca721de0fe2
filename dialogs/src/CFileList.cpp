/*
 * Lists the parts a file would be split into, by part count, part size, hour or day, with a size
 * and a target path for a row. SetSplitMode picks the update method, which empties rows and plan,
 * checks its input against kMaxParts and fills m_rows anew; count and size splits also keep the
 * engine's plan in m_plan. ShowRows then hands the row count to the control, and the parent window
 * is told last. Keys and clicks change the selection, and a double click is passed to the parent.
 */
#include "dialogs/CFileList.h"

#include <algorithm>

#include "engine/VirtualLineFile.h"
#include "orvik/Calendar.h"
#include "orvik/FilePathString.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/FileSizeText.h"
#include "toolkit/FormatString.h"

namespace vuna {
namespace {

// The first (or last) timed line's time as shown, -1 when no line has one.
int64_t ScanTime(VirtualLineFile& file, bool fromEnd) {
    const auto count = int64_t(file.GetLineCount());
    for (int64_t i = 0; i < count; ++i) {
        const LineRecord* line = file.GetLine(fromEnd ? count - 1 - i : i, true);
        if (line && line->time >= 0) return line->time;
    }
    return -1;
}

// The period's start as a date text; hours and days both convert without a zone, so a period
// that starts at midnight is labelled with its own day wherever the program runs.
std::u16string PeriodLabel(int64_t start, int64_t period) {
    if (start < 0) return {};
    // FILETIME counts 100-nanosecond ticks and start counts microseconds, hence the factor 10; the
    // 64-bit tick count is then cut into its low and high 32 bits.
    const uint64_t ticks = uint64_t(start) * 10;
    const SYSTEMTIME t =
        Calendar::fileTimeToSystemTime(FILETIME{uint32_t(ticks & 0xFFFFFFFFu), uint32_t(ticks >> 32)});
    if (t.wYear == 0) return {};
    if (period == CFileList::kDay)
        return FormatString(u"%04d/%02d/%02d", int(t.wYear), int(t.wMonth), int(t.wDay));
    return FormatString(u"%04d/%02d/%02d - %02d", int(t.wYear), int(t.wMonth), int(t.wDay), int(t.wHour));
}

}  // namespace

plat::MsgId FileListDoubleClickMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"FileList::DoubleClick");
    return id;
}

// Drawn in the theme's colours; the selection follows the blocks.
CFileList::CFileList() = default;

CFileList::~CFileList() {
    m_rows.clear();
    Clear();
}

void CFileList::RegisterWindowClass() {
    static const bool registered = RegisterDialogClass(kWindowClass);
    (void)registered;
}

void CFileList::NotifyListUpdated() {
    if (!IsWindow()) return;
    if (const plat::Hwnd parent = plat::GetParent(GetHwnd()))
        plat::SendMessage(parent, FileListUpdateMessageId(), 0, 0);
}

void CFileList::ShowRows() {
    if (!IsWindow()) return;
    SetLineCount(int64_t(m_rows.size()));
    InvalidateAll();
}

void CFileList::SetSplitMode(int32_t mode, int64_t size, int64_t count) {
    // The destructor tells the parent on the way out, so the early return for an unchanged mode is
    // reported too, and a real change is reported after ShowRows has run.
    struct Notify {
        CFileList& list;
        ~Notify() { list.NotifyListUpdated(); }
    } notify{*this};
    // Hours and days have fixed periods, so for them the mode alone decides; size and count are
    // not looked at.
    const bool same = (mode == kByCount && m_mode == kByCount && m_value == count) ||
                      (mode == kBySize && m_mode == kBySize && m_value == size) ||
                      ((mode == kByHours || mode == kByDays) && m_mode == mode);
    if (same) return;
    switch (mode) {
        case kByCount:
            SetModeValue(kByCount, count);
            UpdateListByCount();
            break;
        case kBySize:
            SetModeValue(kBySize, size);
            UpdateListBySize();
            break;
        case kByHours:
            m_mode = kByHours;
            UpdateListByTime(kHour);
            break;
        case kByDays:
            m_mode = kByDays;
            UpdateListByTime(kDay);
            break;
        default:
            break;
    }
    ShowRows();
}

// An update that stops early leaves no plan behind: a split must never write parts the list
// does not show.
void CFileList::Reset() {
    m_rows.clear();
    m_plan.clear();
    ClearSelection(true);
}

void CFileList::PlanRows(std::vector<SplitPart> plan) {
    // Expects m_rows to be empty, as Reset leaves it, so that row i belongs to part i of the plan.
    m_plan = std::move(plan);
    m_rows.reserve(m_plan.size());
    for (const SplitPart& part : m_plan)
        m_rows.push_back({part.name, {}, int64_t(part.length), int64_t(part.start)});
}

void CFileList::UpdateListByCount() {
    Reset();
    if (m_value <= 0 || !m_lineFile) return;
    const int64_t size = m_lineFile->GetFileSize(true);
    // Parts below a byte each, or more parts than the list plans, give nothing: the engine would
    // cut one part per byte.
    if (m_value > size || m_value > kMaxParts) return;
    PlanRows(m_lineFile->GetSplitPlan(false, m_value, 0));
}

void CFileList::UpdateListBySize() {
    Reset();
    if (m_value <= 0 || !m_lineFile) return;
    // A cheap test before the engine builds a plan. The division rounds down, 1001 bytes in parts
    // of 10 giving 100 instead of 101, so the finished plan is counted again.
    if (m_lineFile->GetFileSize(true) / m_value > kMaxParts) return;
    std::vector<SplitPart> plan = m_lineFile->GetSplitPlan(false, 0, m_value);
    if (int64_t(plan.size()) > kMaxParts) return;
    PlanRows(std::move(plan));
}

void CFileList::UpdateListByTime(int64_t period) {
    Reset();
    if (!m_lineFile || !m_lineFile->HasTimePattern() || period <= 0) return;
    // The scans can read the whole file, so their results are kept; a negative first time means
    // none is known yet.
    if (m_firstTime < 0) {
        m_firstTime = ScanTime(*m_lineFile, false);
        m_lastTime = ScanTime(*m_lineFile, true);
    }
    if (m_firstTime < 0 || m_lastTime < m_firstTime) return;
    // Both times are rounded down to the start of their period. With period 60, times 95 and 200
    // give 60 and 180, so n is 2 and three rows follow; a period without lines gets its row as
    // well.
    const int64_t firstStart = m_firstTime - m_firstTime % period;
    const int64_t lastStart = m_lastTime - m_lastTime % period;
    const int64_t n = (lastStart - firstStart) / period;
    if (n >= kMaxParts) return;
    const int64_t size = m_lineFile->GetFileSize(true);
    m_rows.reserve(size_t(n + 1));
    int64_t start = 0;
    for (int64_t k = 0; k <= n; ++k) {
        const int64_t end = firstStart + (k + 1) * period;
        int64_t position = m_lineFile->FindTimePosition(end);
        // With 1000 bytes and positions 400, 400 and -1 the rows get 400, 0 and 600 bytes. A
        // position not found means the end of the file, and one before the last start is raised to
        // it, so no row gets a negative size.
        if (position < 0 || position > size) position = size;
        position = std::max(position, start);
        m_rows.push_back({PeriodLabel(end - period, period), {}, position - start, start});
        start = position;
    }
}

std::u16string CFileList::CellText(int64_t line, int32_t column) const {
    if (line < 0 || uint64_t(line) >= m_rows.size()) return {};
    const FileListRow& row = m_rows[size_t(line)];
    if (column == 0) return FormatFileSize(row.size);
    return FilePathString::combine(m_targetDirectory, row.label);
}

bool CFileList::GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
    if (line < 0 || uint64_t(line) >= m_rows.size()) return false;
    m_cellText = CellText(line, column);
    cell.text = m_cellText.c_str();
    cell.kind = eCellKind_Text;
    cell.selected = IsLineSelected(line);
    return true;
}

int64_t CFileList::VisibleRows() const {
    const TreeListLayout& layout = Layout();
    if (layout.activePane < 0 || size_t(layout.activePane) >= layout.panes.size()) return 1;
    // At least 1, so that Page Up and Page Down ask for a move even in a very low window.
    return std::max<int64_t>(layout.panes[size_t(layout.activePane)].visibleLines, 1);
}

bool CFileList::OnKey(const TreeListEvent& event) {
    const std::vector<int64_t> selected = GetSelectedLines();
    const int64_t first = selected.empty() ? -1 : selected.front();
    const int64_t last = selected.empty() ? -1 : selected.back();
    int64_t target = 0;
    switch (uint32_t(event.value)) {
        case plat::VK_PRIOR:
            target = first - VisibleRows();
            break;
        case plat::VK_NEXT:
            target = last + VisibleRows();
            break;
        case plat::VK_END:
            target = int64_t(m_rows.size()) - 1;
            break;
        case plat::VK_HOME:
            target = 0;
            break;
        case plat::VK_UP:
            target = first - 1;
            break;
        case plat::VK_DOWN:
            target = last + 1;
            break;
        case 'A':
            if (!event.ctrl) return false;
            ClearSelection(true);
            if (!m_rows.empty()) {
                SelectLine(0, 0, false, false);
                SelectLine(int64_t(m_rows.size()) - 1, 0, true, false);
            }
            return true;
        default:
            return false;
    }
    SelectLine(std::max<int64_t>(target, 0), 0, event.shift, event.ctrl);
    if (event.line >= 0) InvalidateLine(event.line, -1);
    return true;
}

bool CFileList::HandleListEvent(TreeListEvent& event) {
    using Kind = TreeListEventKind;
    if (event.kind == Kind::KeyDown) return OnKey(event);
    const bool shown = event.line >= 0 && uint64_t(event.line) < m_rows.size();
    if (!shown) return false;
    switch (event.kind) {
        case Kind::LeftDown: {
            // A click inside a selection of several lines leaves it whole, so that a drag can take
            // them along.
            const bool keep = IsLineSelected(event.line) && GetSelectedLines().size() > 1;
            if (!keep) SelectLine(event.line, 0, event.shift, event.ctrl);
            InvalidateLine(event.line, -1);
            return true;
        }
        case Kind::DragStart:
            return false;
        case Kind::DoubleClick: {
            const int64_t line = event.line;
            ClearSelection(true);
            SelectLine(line, 0, false, false);
            EnsureLineVisible(line, -1);
            if (const plat::Hwnd parent = plat::GetParent(GetHwnd()))
                plat::SendMessage(parent, FileListDoubleClickMessageId(), plat::WParam(line), 0);
            return true;
        }
        default:
            InvalidateLine(event.line, -1);
            return true;
    }
}

}  // namespace vuna

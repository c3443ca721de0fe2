/*
 * Holds a gallery page with a prepared million-line tree-list, and a command that measures how
 * much work a list does to scroll by one line. Both lists compute their cells from the line number
 * in GetCellInfo, so the line count costs no storage here. The page creates its list and then
 * prepares it, since the layout calls act on an existing window. The command resets its counter
 * and attaches its draw log between paints, so the order of those steps decides what each printed
 * figure covers.
 */
#include "TreeListPage.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/IconTable.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TreeListView.h"

namespace vuna::gallery {

namespace {

constexpr int64_t kLines = 1000000;

// Runs at least once, so 0 gives one digit; expects v not to be negative.
std::u16string Number(int64_t v) {
    std::u16string out;
    do {
        out.insert(out.begin(), char16_t(u'0' + v % 10));
        v /= 10;
    } while (v > 0);
    return out;
}

}  // namespace

class GalleryTreeList : public CTreeListView<GalleryTreeList> {
public:
    bool GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
        // Lines repeat in fours: 0 and 1 are expanded, 2 is collapsed with children, and 3 is a
        // leaf.
        const int32_t depth = int32_t(line % 4);
        switch (column) {
            case 0:
                m_name = u"node " + Number(line);
                cell.text = m_name.c_str();
                cell.indent = depth;
                cell.hasChildren = depth < 3;
                cell.showExpander = depth < 3;
                cell.expanded = depth < 2;
                cell.showMarker = 1;
                // The icon table is reused from its start when the lines outrun it, so it must not
                // be empty. A negative index is raised to 0 first, as the cast would turn -1 into
                // 4294967295.
                m_image = uint32_t(std::max(AppearanceManager::GetInstance().GetImageIndex(
                                                GetIconTable()[size_t(line) % GetIconTable().size()].iconId),
                                            0));
                // Points into this object, so the index holds only until the next name cell is
                // filled.
                cell.images = &m_image;
                cell.imageCount = 1;
                cell.selected = line % 7 == 3;
                return true;
            case 1:
                cell.kind = eCellKind_CheckBox;
                // Cycles through 0, 1 and 2, so the cell gets three values and not just off and
                // on.
                cell.checked = uint8_t(line % 3);
                return true;
            case 2:
                cell.kind = eCellKind_Color;
                cell.color = plat::RGB(uint8_t(line * 40), uint8_t(255 - line * 25), uint8_t(line * 90));
                return true;
            default:
                // Uses a string apart from m_name, so filling this cell leaves the name's
                // characters alone.
                m_text = u"size " + Number(line * 4096 + 17) + u" bytes, line " + Number(line);
                cell.text = m_text.c_str();
                return true;
        }
    }

    void Prepare() {
        AddColumn(u"Name", 230, 0, 0, -1, -1, 0);
        AddColumn(u"Checked", 70, 1, 1, -1, -1, 0);
        AddColumn(u"Colour", 70, 2, 1, -1, -1, 0);
        AddColumn(u"Details", 420, 3, 0, -1, -1, 0);
        m_layout.sortColumn = -2;
        const plat::ColorRef colours[] = {plat::RGB(220, 40, 40), plat::RGB(40, 170, 40),
                                          plat::RGB(40, 90, 230)};
        for (int32_t k = 0; k < 3; ++k) {
            ScrollMarkerKind kind;
            kind.colour = colours[k];
            // Each range is a single line, with equal ends. The first kind marks 1000, 51000 and
            // so on up to 951000, which is 20 marks; the others start later and lie further apart.
            for (int64_t l = 1000 + k * 7000; l < kLines; l += 50000 + k * 13000)
                kind.ranges.push_back({l, l});
            m_scrollMarkers.push_back(kind);
        }
        SetLineCount(kLines);
        // A split as the split box makes it: a first pane of a few rows, the second below.
        TreeListPane second;
        m_layout.panes[0].visibleLines = 5;
        m_layout.panes.push_back(second);
        // Both panes must be laid out before the calls below scroll them by index.
        UpdateLayout(-1, false);
        SetTopLine(120, 0);
        SetTopLine(500000, 1);
        SetHorizontalOffset(24);
    }

private:
    std::u16string m_name;
    std::u16string m_text;
    uint32_t m_image = 0;
};

// GalleryTreeList is only declared in the header; the unique_ptr member needs the full type here
// to delete it.
TreeListPage::TreeListPage() = default;
TreeListPage::~TreeListPage() = default;

plat::Size TreeListPage::GetPageSize() const { return {Scaled(640), Scaled(440)}; }

plat::ColorRef TreeListPage::GetBackground() const {
    return AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack].GetColor();
}

void TreeListPage::OnShown() {
    m_list = std::make_unique<GalleryTreeList>();
    const plat::Size size = GetPageSize();
    const int32_t m = Scaled(10);
    m_list->Create(GetHwnd(), {m, m, size.cx - m, size.cy - m}, u"",
                   plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER);
    m_list->Prepare();
}

void TreeListPage::Paint(plat::DeviceContext&) {}

namespace {

// Counts cell requests, so the cost of a paint can be read as a number, and opens the layout and
// buffer bookkeeping of the base class for reading.
class CountingList : public CTreeListView<CountingList> {
public:
    int64_t calls = 0;
    bool GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
        ++calls;
        m_text = Number(line);
        cell.text = m_text.c_str();
        return true;
    }
    const TreeListLayout& L() const { return m_layout; }
    size_t Mapped() const { return m_lineBuffers.size(); }
    uint64_t Pool() const { return m_bufferCount; }
    // The line whose buffer the map holds for the pane's last whole row.
    int64_t LastWholeRowLine() const {
        const TreeListPane& p = m_layout.panes[0];
        const int64_t line = p.topLine + p.visibleLines - 1;
        return m_lineBuffers.count(line) ? line : -1;
    }

private:
    std::u16string m_text;
};

// Paints at once instead of waiting for the message loop, then drains the queue, so the counters
// are settled when this returns.
void PaintNow(CountingList& list) {
    plat::UpdateWindow(list.GetHwnd());
    plat::MessageQueue::ProcessPending();
}

}  // namespace

bool PrintTreeListScroll(const std::vector<std::string_view>& arguments, std::FILE* out) {
    int64_t lines = 0;
    // Text that is no number, a number too large for 64 bits and a count below 1 all end here,
    // before a window exists.
    if (arguments.size() != 1 ||
        std::from_chars(arguments[0].data(), arguments[0].data() + arguments[0].size(), lines).ec !=
            std::errc() ||
        lines < 1) {
        return false;
    }
    CountingList list;
    if (!list.Create({}, {0, 0, 600, 410}, u"", plat::WS_POPUP | plat::WS_VISIBLE)) {
        return false;
    }
    for (int32_t i = 0; i < 3; ++i) list.AddColumn(u"Column", 150, i, 0, -1, -1, 0);
    list.SetLineCount(lines);
    list.InvalidateAll();
    // Zeroed after the setup calls and just before the paint, so the first figure holds that paint
    // alone.
    list.calls = 0;
    PaintNow(list);
    // Stays a valid reference because no pane is added below, and its topLine follows the
    // scrolling.
    const TreeListPane& pane = list.L().panes[0];
    std::fprintf(out, "lines %lld rows %d partial %d\n", (long long)lines, pane.visibleLines,
                 pane.visibleLinesPartial);
    std::fprintf(out, "first paint cells %lld\n", (long long)list.calls);
    plat::DrawLog log;
    plat::SetWindowDrawLog(list.GetHwnd(), &log);
    list.calls = 0;
    list.SetTopLine(pane.topLine + 1, 0);
    PaintNow(list);
    // Detached before the later paint, so the log holds the one-line step only, and before the
    // local log goes out of scope.
    plat::SetWindowDrawLog(list.GetHwnd(), nullptr);
    int32_t copies = 0;
    // Counts a copy when it lies wholly inside the pane, so that the intersection equals the
    // rectangle itself, and is at most one line high. Larger copies, such as one of the whole
    // pane, are left out.
    for (const plat::DrawRecord& r : log.OfKind(plat::DrawKind::BitBlt)) {
        copies +=
            plat::Rect::Intersect(r.rect, pane.rect) == r.rect && r.rect.Height() <= list.L().lineHeight;
    }
    // Three columns are asked for per row, so 3 cells mean one rendered row.
    std::fprintf(out, "step rows %lld cells %lld copies %d\n", (long long)(list.calls / 3),
                 (long long)list.calls, copies);
    std::fprintf(out, "pool %llu mapped %zu\n", (unsigned long long)list.Pool(), list.Mapped());
    // The last index is lines - 1, so this asks for a top line past the end, and the figure
    // printed next tells where the list came to rest.
    list.SetTopLine(lines, 0);
    PaintNow(list);
    std::fprintf(out, "last whole row %lld\n", (long long)list.LastWholeRowLine());
    plat::DestroyWindow(list.GetHwnd());
    return true;
}

}  // namespace vuna::gallery

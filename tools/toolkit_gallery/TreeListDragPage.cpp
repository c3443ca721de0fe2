/*
 * Shows a tree-list frozen part way through mouse work. OnShown creates the list as a child
 * window, Prepare fills in its columns, line count and layout, a forced paint follows, and
 * DriveDrags then sends the mouse messages. That order matters, because the drag points are worked
 * out from the layout that Prepare leaves behind. Cell contents are computed from the line number
 * on request, so the 100000 lines need no storage here.
 */
#include "TreeListDragPage.h"

#include <string>

#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TreeListView.h"

namespace vuna::gallery {

namespace {

// Puts each digit in front of the earlier ones, so 42 gives 2, then 42. The test comes after the
// first pass, which makes 0 yield one digit. Expects v not to be negative.
std::u16string Number(int64_t v) {
    std::u16string out;
    do {
        out.insert(out.begin(), char16_t(u'0' + v % 10));
        v /= 10;
    } while (v > 0);
    return out;
}

}  // namespace

class DragDemoList : public CTreeListView<DragDemoList> {
public:
    bool GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
        // Held in a member so the characters outlive this call; the next call overwrites them.
        m_text = column == 0 ? u"entry " + Number(line)
                             : u"message of line " + Number(line) + u", column " + Number(column);
        cell.text = m_text.c_str();
        if (column == 0) {
            cell.indent = int32_t(line % 3);
            cell.showExpander = line % 3 < 2;
            cell.hasChildren = cell.showExpander;
            cell.expanded = line % 3 == 0;
        }
        return true;
    }

    void Prepare() {
        AddColumn(u"Name", Scaled(160), 0, 0, -1, -1, 0);
        AddColumn(u"Message", Scaled(240), 1, 0, -1, -1, 0);
        AddColumn(u"Source", Scaled(200), 2, 0, -1, -1, 0);
        SetLineCount(100000);
        // The layout leaves the split box without height; the page gives it the one it is drawn with.
        m_layout.splitBoxHeight = Scaled(9);
        UpdateLayout(-1, false);
        SetTopLine(4000, 0);
    }

    // Press, moves and release as the window system would deliver them.
    void Send(plat::MsgId msg, plat::Point p, plat::WParam keys) {
        plat::SendMessage(GetHwnd(), msg, keys, plat::MakeLParam(p.x, p.y));
        plat::MessageQueue::ProcessPending();
    }

    void DriveDrags() {
        // A reference, so values read after the split come from the changed layout.
        const TreeListLayout& l = m_layout;
        // Split: from the box above the scroll bar down to the fifth row.
        const plat::Point box{l.panes[0].splitBoxRect.left + l.panes[0].splitBoxRect.Width() / 2,
                              l.panes[0].rect.top + l.splitBoxHeight / 2};
        Send(plat::WM_LBUTTONDOWN, box, 1);
        for (int32_t row = 1; row <= 5; ++row) {
            Send(plat::WM_MOUSEMOVE, {box.x, l.panes[0].rect.top + row * l.lineHeight}, 1);
        }
        Send(plat::WM_LBUTTONUP, {box.x, l.panes[0].rect.top + 5 * l.lineHeight}, 0);
        // Pane 1 exists only once the split has taken effect, so this must follow the release.
        SetTopLine(90000, 1);
        // Column resize: the first column's right edge taken half way to the second's.
        const int32_t edge = l.columns[0].width - l.hScrollPos;
        const int32_t y = l.headerRect.top + l.headerRect.Height() / 2;
        Send(plat::WM_LBUTTONDOWN, {edge, y}, 1);
        const int32_t target = edge + l.columns[1].width / 2;
        for (int32_t x = edge; x <= target; x += Scaled(20)) {
            Send(plat::WM_MOUSEMOVE, {x, y + Scaled(40)}, 1);
        }
        // Lands exactly on the target when the step does not divide the distance. No release
        // follows, so the resize is still in progress on return.
        Send(plat::WM_MOUSEMOVE, {target, y + Scaled(40)}, 1);
    }

private:
    std::u16string m_text;
};

// Defined here, where DragDemoList is complete, because the unique_ptr member must be able to
// delete it.
TreeListDragPage::TreeListDragPage() = default;
TreeListDragPage::~TreeListDragPage() = default;

plat::Size TreeListDragPage::GetPageSize() const { return {Scaled(560), Scaled(380)}; }

plat::ColorRef TreeListDragPage::GetBackground() const {
    return AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack].GetColor();
}

void TreeListDragPage::OnShown() {
    m_list = std::make_unique<DragDemoList>();
    const plat::Size size = GetPageSize();
    const int32_t m = Scaled(10);
    m_list->Create(GetHwnd(), {m, m, size.cx - m, size.cy - m}, u"", plat::WS_CHILD | plat::WS_VISIBLE);
    m_list->Prepare();
    plat::UpdateWindow(m_list->GetHwnd());
    m_list->DriveDrags();
}

void TreeListDragPage::Paint(plat::DeviceContext&) {}

}  // namespace vuna::gallery

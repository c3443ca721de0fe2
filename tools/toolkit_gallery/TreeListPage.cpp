#include "TreeListPage.h"

#include <algorithm>
#include <string>

#include "platform/DeviceContext.h"
#include "platform/Styles.h"
#include "platform/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/IconTable.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TreeListView.h"

namespace vuna::gallery {

namespace {

constexpr int64_t kLines = 1000000;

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
                m_image = uint32_t(std::max(AppearanceManager::GetInstance().GetImageIndex(
                                                GetIconTable()[size_t(line) % GetIconTable().size()].iconId),
                                            0));
                cell.images = &m_image;
                cell.imageCount = 1;
                cell.selected = line % 7 == 3;
                return true;
            case 1:
                cell.kind = eCellKind_CheckBox;
                cell.checked = uint8_t(line % 3);
                return true;
            case 2:
                cell.kind = eCellKind_Color;
                cell.color = plat::RGB(uint8_t(line * 40), uint8_t(255 - line * 25), uint8_t(line * 90));
                return true;
            default:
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
        const plat::ColorRef colours[] = {plat::RGB(220, 40, 40), plat::RGB(40, 170, 40), plat::RGB(40, 90, 230)};
        for (int32_t k = 0; k < 3; ++k) {
            ScrollMarkerKind kind;
            kind.colour = colours[k];
            for (int64_t l = 1000 + k * 7000; l < kLines; l += 50000 + k * 13000) kind.ranges.push_back({l, l});
            m_scrollMarkers.push_back(kind);
        }
        SetLineCount(kLines);
        // A split as the split box makes it: a first pane of a few rows, the second below.
        TreeListPane second;
        m_layout.panes[0].visibleLines = 5;
        m_layout.panes.push_back(second);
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

TreeListPage::TreeListPage() = default;
TreeListPage::~TreeListPage() = default;

plat::Size TreeListPage::GetPageSize() const {
    return {Scaled(640), Scaled(440)};
}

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

}  // namespace vuna::gallery

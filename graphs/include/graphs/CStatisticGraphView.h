#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/GraphicsView.h"

namespace vuna {

// The chart window of a statistics view: the hover box of an XY chart, and clicks that ask the
// parent to show a point's line or time.
class CStatisticGraphView : public GraphicsView {
public:
    static constexpr uint32_t kHoverIntervalMs = 500;

    // "GraphicView::dropClicked", "GraphicView::GotoLine", "GraphicView::GotoTime".
    static plat::MsgId DropClickedMessageId();
    static plat::MsgId GotoLineMessageId();
    static plat::MsgId GotoTimeMessageId();

    CStatisticGraphView();
    ~CStatisticGraphView() override;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    void SetData(GraphInputDataPtr data);
    // The query bar of the pane is hidden: the drop glyph shows in the corner.
    void SetCollapsed(bool collapsed) { showDropArrow = collapsed; }
    bool IsCollapsed() const { return showDropArrow; }

    // The series with the most points (the first of equal ones); -1 without any.
    int32_t LongestSeries() const;
    // The point of the series (-1: the longest) at the mouse x: the first whose x is not below the
    // x value there, else the last; -1 without a point or a plot.
    int64_t HitPoint(int32_t mouseX, int32_t series) const;
    std::vector<GraphPoint> HoverValues(int32_t mouseX) const;
    void OnClick(plat::Point point);
    void OnMouseMove(plat::Point point);
    void OnHoverTimer();
    bool HoverShown() const { return m_hoverShown; }

private:
    bool m_hoverShown = false;
};

}  // namespace vuna

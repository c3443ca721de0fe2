/*
 * Links the mouse to the data behind a drawn graph. Moving over the plot shows a box with one
 * point from each series that has one there, and a click tells the parent window which line or
 * time belongs to the point found. Both use HitPoint, which needs the plot rectangle the painter
 * works out, so new data is laid out as soon as it is set. The parent is told by registered
 * messages that carry the address of a local variable, so they must be sent and not posted.
 */
#include "graphs/CStatisticGraphView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Messages.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

plat::MsgId CStatisticGraphView::DropClickedMessageId() {
    // Registered ids are known only at run time, so receivers compare them with if and cannot use
    // them as case labels. The static keeps the registration to one call.
    static const plat::MsgId id = plat::RegisterWindowMessage(u"GraphicView::dropClicked");
    return id;
}
plat::MsgId CStatisticGraphView::GotoLineMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"GraphicView::GotoLine");
    return id;
}
plat::MsgId CStatisticGraphView::GotoTimeMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"GraphicView::GotoTime");
    return id;
}

CStatisticGraphView::CStatisticGraphView() = default;
CStatisticGraphView::~CStatisticGraphView() = default;

void CStatisticGraphView::SetData(GraphInputDataPtr data) {
    Painter().SetData(std::move(data));
    const plat::Hwnd hwnd = GetHwnd();
    // Without a window the painter just keeps the data, since there is no device context to lay it
    // out with.
    if (!hwnd) return;
    // Laid out at once, so that clicks and hovers find the new plot before the next paint.
    if (plat::DeviceContext* dc = plat::GetDC(hwnd)) {
        Painter().Prepare(*dc);
        plat::ReleaseDC(hwnd, dc);
    }
    plat::InvalidateRect(hwnd, nullptr, false);
}

// Gives -1 without data or series. The comparison is strict, so the first of equally long series
// wins: lengths 3, 7, 7 give index 1.
int32_t CStatisticGraphView::LongestSeries() const {
    const GraphInputDataPtr& data = const_cast<CStatisticGraphView*>(this)->Painter().GetData();
    if (!data || data->series.empty()) return -1;
    int32_t best = 0;
    for (size_t i = 1; i < data->series.size(); ++i)
        if (data->series[i].size() > data->series[size_t(best)].size()) best = int32_t(i);
    return best;
}

// Gives the index of the first point at or to the right of the mouse, or the last point when the
// mouse is beyond it; -1 means no point. A negative series selects the longest. The points must be
// in rising order of x.
int64_t CStatisticGraphView::HitPoint(int32_t mouseX, int32_t series) const {
    GraphPainter& painter = const_cast<CStatisticGraphView*>(this)->Painter();
    const GraphInputDataPtr& data = painter.GetData();
    if (series < 0) series = LongestSeries();
    if (!data || series < 0 || size_t(series) >= data->series.size()) return -1;
    const GraphSeries& points = data->series[size_t(series)];
    const plat::Rect& plot = painter.GetPlot();
    // A collapsed plot has no x to map onto.
    if (points.empty() || plot.right <= plot.left) return -1;
    // Linear mapping from pixels to the visible x range: with a plot from 100 to 500 and a view
    // from 0 to 10, mouse 300 gives 200 / 400 * 10 = 5.
    const double x = double(mouseX - plot.left) / double(plot.right - plot.left) *
                         (data->xAxis.viewMax - data->xAxis.viewMin) +
                     data->xAxis.viewMin;
    if (!std::isfinite(x)) return -1;
    const auto last = int64_t(points.size()) - 1;
    int64_t at = last / 2;
    // Coarse search with halving steps, left to the two loops below to finish one point at a time.
    // With 1001 points it starts at 500 and moves by 250, 125, 62, 31, 15 and 7. Short series skip
    // it: for x values 0, 10, 20 and x = 12 the search starts at index 1 and walks to 2.
    for (int64_t step = (last + 1) / 4; step >= 4; step /= 2) {
        const double px = points[size_t(at)].x;
        if (x == px) break;
        at = std::clamp<int64_t>(x < px ? at - step : at + step, 0, last);
    }
    while (at > 0 && x < points[size_t(at)].x) --at;
    while (at < last && x > points[size_t(at)].x) ++at;
    return at;
}

// Series without a hit are left out, so an index in the result need not be the series index.
std::vector<GraphPoint> CStatisticGraphView::HoverValues(int32_t mouseX) const {
    std::vector<GraphPoint> values;
    const GraphInputDataPtr& data = const_cast<CStatisticGraphView*>(this)->Painter().GetData();
    if (!data) return values;
    for (size_t s = 0; s < data->series.size(); ++s) {
        const int64_t k = HitPoint(mouseX, int32_t(s));
        if (k < 0) continue;
        GraphPoint p = data->series[s][size_t(k)];
        // Times are shown relative to the left edge of the view: a point at 5200 in a view from
        // 5000 gives 200. p is a copy, so the graph's data is unchanged.
        if (data->timeValues) p.x -= data->xAxis.viewMin;
        values.push_back(p);
    }
    return values;
}

void CStatisticGraphView::OnClick(plat::Point point) {
    const plat::Hwnd parent = plat::GetParent(GetHwnd());
    const int32_t corner = AppearanceManager::GetInstance().GetRowHeight();
    // The corner is tested before the plot, so a click there never jumps to a point. It counts
    // only while the graph is collapsed.
    if (IsCollapsed() && point.x >= 0 && point.y >= 0 && point.x < corner && point.y < corner) {
        if (parent) plat::SendMessage(parent, DropClickedMessageId());
        return;
    }
    if (!plat::PtInRect(Painter().GetPlot(), point)) return;
    const GraphInputDataPtr& data = Painter().GetData();
    const int32_t series = LongestSeries();
    const int64_t k = HitPoint(point.x, series);
    if (!data || k < 0 || !parent) return;
    const std::vector<int64_t>& lines = data->pointLines;
    if (k < int64_t(lines.size())) {
        // -1 marks a point without a line. The nearest line to the left is tried first, then to
        // the right: with -1, -1, 7 and k = 1 the search goes to 0, then up to 2 and finds 7.
        int64_t i = k;
        while (i > 0 && lines[size_t(i)] == -1) --i;
        while (i < int64_t(lines.size()) - 1 && lines[size_t(i)] == -1) ++i;
        int64_t line = lines[size_t(i)];
        if (line == -1) return;
        plat::SendMessage(parent, GotoLineMessageId(), plat::PackPointer<plat::WParam>(&line));
    } else if (data->timeValues) {
        const double x = data->series[size_t(series)][size_t(k)].x;
        // Converting a double outside the range of int64_t is undefined; the bound lies just below
        // 2^63, about 9.22e18.
        if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) return;
        int64_t time = int64_t(x);
        plat::SendMessage(parent, GotoTimeMessageId(), plat::PackPointer<plat::WParam>(&time));
    }
}

void CStatisticGraphView::OnMouseMove(plat::Point point) {
    const GraphInputDataPtr& data = Painter().GetData();
    if (!data || data->kind != XYDiagram) return;
    const plat::Hwnd hwnd = GetHwnd();
    if (!plat::PtInRect(Painter().GetPlot(), point)) {
        if (m_hoverShown) Painter().HideValueBox(hwnd);
        m_hoverShown = false;
        return;
    }
    const std::vector<GraphPoint> values = HoverValues(point.x);
    if (plat::DeviceContext* dc = plat::GetDC(hwnd)) {
        Painter().ShowValueBox(hwnd, *dc, point, values);
        plat::ReleaseDC(hwnd, dc);
    }
    m_hoverShown = true;
    // No mouse move arrives once the pointer has left the window, so a timer has to notice it.
    // Each move sets the same timer id again, which restarts the interval.
    plat::SetTimer(hwnd, 0, kHoverIntervalMs);
    plat::UpdateWindow(hwnd);
}

// Does nothing while the pointer is inside the window, and the timer goes on. Once it is outside,
// the box is hidden and the timer ended. Both positions are in screen coordinates.
void CStatisticGraphView::OnHoverTimer() {
    const plat::Hwnd hwnd = GetHwnd();
    if (plat::PtInRect(plat::GetWindowRect(hwnd), plat::GetCursorPos())) return;
    if (m_hoverShown) Painter().HideValueBox(hwnd);
    m_hoverShown = false;
    plat::KillTimer(hwnd, 0);
}

bool CStatisticGraphView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                               plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId == 0) {
        switch (msg) {
            // The timer id is not looked at, so a second timer on this window would need a test of
            // wParam here.
            case plat::WM_TIMER:
                OnHoverTimer();
                result = 0;
                return true;
            case plat::WM_MOUSEMOVE:
                OnMouseMove(plat::UnpackPoint(lParam));
                result = 0;
                return true;
            case plat::WM_LBUTTONDOWN:
                OnClick(plat::UnpackPoint(lParam));
                result = 0;
                return true;
            default:
                break;
        }
    }
    return GraphicsView::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna

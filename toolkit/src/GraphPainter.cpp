/*
 * Lays out a chart, draws it into an off-screen bitmap and copies that bitmap to a window.
 * SetColours comes before SetData, which picks default bar colours from the background; Resize or
 * Prepare then refreshes the metrics and runs Layout. Layout carves the picture into the plot,
 * rows, title boxes and bar slots that the paint methods read. Render redraws only while m_dirty
 * is set, and Blit puts the finished bitmap on the target. The value box near the mouse has its
 * own bitmap, which Blit lays over the chart without redrawing it.
 */
#include "toolkit/GraphPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/FormatDuration.h"
#include "engine/FormatNumber.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/drawing/Pen.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ColorShading.h"
#include "toolkit/FormatString.h"

namespace vuna {

namespace {

constexpr uint32_t kCentred = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;

int32_t TextWidth(const plat::DeviceContext& dc, std::u16string_view text) {
    plat::Size extent;
    dc.GetTextExtentPoint32(text, &extent);
    return extent.cx;
}

void DrawTextIn(plat::DeviceContext& dc, std::u16string_view text, plat::Rect rect, uint32_t format) {
    dc.DrawText(text, &rect, format);
}

// Two rectangles overlap only when both have an area and they meet.
bool Overlaps(const plat::Rect& a, const plat::Rect& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.Intersects(b);
}

// Rounds halves upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round
// would give -3. The result must fit an int32_t.
int32_t RoundHalfUp(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// A pen of its own, selected while the object lives.
class SelectedPen {
public:
    SelectedPen(plat::DeviceContext& dc, plat::ColorRef colour)
        : m_dc(dc), m_pen(plat::CreatePen(plat::PS_SOLID, 1, colour)), m_previous(dc.SelectObject(m_pen)) {}
    // GDI does not delete a pen that is still selected, so the previous one goes back first.
    ~SelectedPen() {
        m_dc.SelectObject(m_previous);
        plat::DeleteObject(m_pen);
    }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    plat::DeviceContext& m_dc;
    plat::HPen m_pen;
    plat::HPen m_previous;
};

// A memory context on a bitmap; the bitmap is deselected before the context goes.
class MemoryContext {
public:
    MemoryContext(const plat::DeviceContext& like, plat::HBitmap bitmap, plat::DrawLog* log)
        : m_dc(plat::CreateCompatibleDC(&like)) {
        if (m_dc && bitmap) m_previous = m_dc->SelectObject(bitmap);
        if (m_dc && log) m_dc->SetDrawLog(log);
    }
    ~MemoryContext() {
        if (!m_dc) return;
        m_dc->SetDrawLog(nullptr);
        // GDI lets a bitmap be selected into only one context at a time, so it is released here
        // for the next MemoryContext or for DeleteObject.
        if (m_previous) m_dc->SelectObject(m_previous);
        plat::DeleteDC(m_dc);
    }
    MemoryContext(const MemoryContext&) = delete;
    MemoryContext& operator=(const MemoryContext&) = delete;
    plat::DeviceContext* Get() const { return m_dc; }

private:
    plat::DeviceContext* m_dc;
    plat::HBitmap m_previous;
};

// Cuts the segment a-b to the box; false when nothing of it lies inside. t0 and t1 give the part
// kept along the segment.
bool ClipSegment(plat::Point a, plat::Point b, const plat::Rect& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - box.left, double(box.right) - a.x, double(a.y) - box.top,
                         double(box.bottom) - a.y};
    // Each pass handles one box edge: with a negative p the segment enters across it and can raise
    // t0, with a positive p it leaves and can lower t1. From (-11, 5) to (9, 5) with the left edge
    // at -1, p is -20 and q is -10, so t0 becomes 0.5 and Along gives x = -1.
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

plat::Point Along(plat::Point a, plat::Point b, double t) {
    return {RoundHalfUp(a.x + (double(b.x) - a.x) * t), RoundHalfUp(a.y + (double(b.y) - a.y) * t)};
}

}  // namespace

GraphPainter::GraphPainter() = default;

GraphPainter::~GraphPainter() {
    if (m_chartBitmap) plat::DeleteObject(m_chartBitmap);
    if (m_valueBoxBitmap) plat::DeleteObject(m_valueBoxBitmap);
}

void GraphPainter::SetColours(plat::ColorRef background, plat::ColorRef text) {
    m_background = background;
    m_textColour = text;
}

// Margins, category count and default colours are written into the passed object itself. Label and
// slot positions are not updated here, so Prepare, or a Resize to a new size, has to follow before
// the next Render.
void GraphPainter::SetData(GraphInputDataPtr data) {
    m_data = std::move(data);
    m_dirty = true;
    if (!m_data) return;
    GraphInputData& d = *m_data;
    if (d.kind < XYDiagram || d.kind > SplitBars) return;
    if (d.kind == XYDiagram) d.yAxis.ApplyMargins(d.yAxis.autoMin ? 0.05 : 0, d.yAxis.autoMax ? 0.05 : 0);
    // The longest series decides, so shorter ones leave empty places instead of cutting the others
    // off.
    if (d.kind == MultiBars) {
        std::size_t longest = 0;
        for (const GraphSeries& s : d.series) longest = std::max(longest, s.size());
        d.categoryCount = longest;
    }
    if ((d.kind == MultiBars || d.kind == SplitBars) && d.colours.empty()) {
        // Dark bars on a light background and light ones on a dark background.
        const std::vector<plat::ColorRef>& palette =
            IsLightColour(m_background) ? DarkPalette() : LightPalette();
        const std::size_t n = std::min(d.series.size(), palette.size());
        d.colours.assign(palette.begin(), palette.begin() + std::ptrdiff_t(n));
    }
    if (d.kind != XYDiagram) d.yAxis.ApplyMargins(0, 0.1);
    d.xAxis.ApplyMargins(0, 0);
}

// The flag is the tone of the colours themselves, not of the background. Entries already present
// keep their index, because the new ones go behind them.
void GraphPainter::AssignDefaultColours(bool light) {
    if (!m_data || m_data->colours.size() >= m_data->series.size()) return;
    const std::vector<plat::ColorRef>& palette = light ? LightPalette() : DarkPalette();
    const std::size_t n = std::min(m_data->series.size(), palette.size());
    m_data->colours.insert(m_data->colours.end(), palette.begin(), palette.begin() + std::ptrdiff_t(n));
}

// The distances come from the row height by whole-number division: a row of 20 gives a margin of 5
// and a half line of 10. Layout depends on them, so this runs first.
void GraphPainter::RenewMetrics() {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    m_lineHeight = appearance.GetRowHeight();
    m_textHeight = appearance.GetDefaultTextMetrics().height;
    m_margin = m_lineHeight / 4;
    m_halfLine = m_lineHeight / 2;
    m_iconSize = appearance.GetIconSize();
    const plat::HFont* font = appearance.GetDefaultFont();
    m_font = font ? *font : plat::HFont{};
}

// For changes that leave the size alone, such as new data: lays out again and leaves the painting
// to the next Render.
void GraphPainter::Prepare(plat::DeviceContext& dc) {
    m_dirty = true;
    RenewMetrics();
    Layout(dc);
}

void GraphPainter::Resize(int32_t width, int32_t height, plat::DeviceContext& dc) {
    // This bitmap was made for the old picture size. It is dropped even when the size turns out
    // unchanged; ShowValueBox creates the next one.
    if (m_valueBoxBitmap) {
        plat::DeleteObject(m_valueBoxBitmap);
        m_valueBoxBitmap = {};
    }
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    m_dirty = true;
    RenewMetrics();
    Layout(dc);
    if (m_chartBitmap) plat::DeleteObject(m_chartBitmap);
    // Made from the target context, because a new memory context holds a monochrome bitmap and
    // anything compatible with that would be monochrome too.
    m_chartBitmap = plat::CreateCompatibleBitmap(&dc, width, height);
    PaintInto(dc, nullptr);
}

// Updates only the off-screen bitmap; nothing appears on dc until Blit. The font counts only when
// m_font is empty, since Paint selects m_font over it.
void GraphPainter::Render(plat::DeviceContext& dc, const plat::HFont* font) {
    if (m_dirty) PaintInto(dc, font);
}

void GraphPainter::PaintInto(plat::DeviceContext& dc, const plat::HFont* font) {
    const MemoryContext memory(dc, m_chartBitmap, m_drawLog);
    if (plat::DeviceContext* mem = memory.Get()) {
        if (font) mem->SelectObject(*font);
        Paint(*mem);
    }
    m_dirty = false;
}

void GraphPainter::Blit(plat::DeviceContext& dc) {
    if (m_chartBitmap) {
        const MemoryContext memory(dc, m_chartBitmap, nullptr);
        if (memory.Get()) dc.BitBlt(0, 0, m_width, m_height, memory.Get(), 0, 0, plat::SRCCOPY);
    }
    // Copied second so that it covers the chart. After HideValueBox the bitmap still exists, but
    // the empty m_valueBox makes this copy no pixels.
    if (m_valueBoxBitmap) {
        const MemoryContext memory(dc, m_valueBoxBitmap, nullptr);
        if (memory.Get()) {
            dc.BitBlt(m_valueBox.left, m_valueBox.top, m_valueBox.Width(), m_valueBox.Height(), memory.Get(),
                      0, 0, plat::SRCCOPY);
        }
    }
}

// The flags pin edges of the box to the area, then a non-zero size sets the opposite edge; a size
// of 0 leaves the box stretched between its pinned edges. The cut flags then take the box away
// from the area, so the next call sees only the space left. With an area of (1, 5, 399, 299), a
// title of height 20 pinned left, top and right becomes (1, 5, 399, 25), and the area's top moves
// to 25.
void GraphPainter::PlaceBox(plat::Rect& box, plat::Rect& area, plat::Size size, uint32_t flags) {
    if (flags & kBoxLeft) box.left = area.left;
    if (flags & kBoxTop) box.top = area.top;
    if (flags & kBoxRight) box.right = area.right;
    if (flags & kBoxBottom) box.bottom = area.bottom;
    if (size.cx != 0) {
        if (flags & kBoxLeft) box.right = box.left + size.cx;
        if (flags & kBoxRight) box.left = box.right - size.cx;
    }
    if (size.cy != 0) {
        if (flags & kBoxTop) box.bottom = box.top + size.cy;
        if (flags & kBoxBottom) box.top = box.bottom - size.cy;
    }
    if (flags & kCutHorizontally) {
        if (box.right == area.right)
            area.right = box.left;
        else if (box.left == area.left)
            area.left = box.right;
    }
    if (flags & kCutVertically) {
        if (box.bottom == area.bottom)
            area.bottom = box.top;
        else if (box.top == area.top)
            area.top = box.bottom;
    }
}

// Appends equal bars with a gap before, between and after them. The gap is 15 % of w / (n + 1) and
// the bars share the rest: for a width of 400 and 3 bars the gap is 15 and each bar is (400 - 60)
// / 3 = 113.33 wide. Rounding happens only on the stored edges, so errors do not add up.
void GraphPainter::AddSlots(std::size_t count) {
    if (count == 0) return;
    const double n = double(count);
    const double w = double(m_plot.right - m_plot.left);
    const double gap = w / (n + 1) * 0.15;
    const double barWidth = (w - gap * (n + 1)) / n;
    double x = m_plot.left + gap;
    m_slots.reserve(m_slots.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        m_slots.push_back({RoundHalfUp(x), m_plot.top, RoundHalfUp(x + barWidth), m_plot.bottom});
        x += barWidth + gap;
    }
}

// The order of the steps matters, because each box is cut from what the earlier ones left of
// m_plot. Slots and axis labels come last, when the plot has its final size.
void GraphPainter::Layout(plat::DeviceContext& dc) {
    // The text that stands for missing data is centred in the whole area, so it is known first.
    m_full = {0, 0, m_width, m_height};
    if (!m_data) return;
    GraphInputData& d = *m_data;
    // The widths measured below depend on the selected font, so it must be the one Paint uses.
    const plat::HFont previousFont = m_font ? dc.SelectObject(m_font) : plat::HFont{};
    m_slots.clear();
    m_legendRow = m_xValuesRow = m_titleBox = m_xTitleBox = m_yTitleBox = {};
    m_plot = m_full;

    const int32_t q = m_margin / 4;
    const int32_t halfWidth = m_full.Width() / 2;
    const int32_t halfHeight = m_full.Height() / 2;
    // Capping each inset at half the size keeps opposite edges from crossing in a very small
    // picture.
    m_plot.left += std::min(q, halfWidth);
    m_plot.right -= std::min(q, halfWidth);
    m_plot.top += std::min(m_margin, halfHeight);
    m_plot.bottom -= std::min(q, halfHeight);

    if (!d.title.empty())
        PlaceBox(m_titleBox, m_plot, {0, m_lineHeight}, kCutVertically | kBoxLeft | kBoxTop | kBoxRight);
    if (!d.yAxis.title.empty()) {
        PlaceBox(m_yTitleBox, m_plot, {m_halfLine + TextWidth(dc, d.yAxis.title), m_lineHeight},
                 kCutHorizontally | kBoxLeft | kBoxTop);
    }

    if (d.xAxis.visible) d.xAxis.ComputeLabels(dc);
    if (d.yAxis.visible) {
        d.yAxis.ComputeLabels(dc);
        // The half line holds the left margin and the tick marks. With a margin of 5, a half line
        // of 10 and labels 30 wide, the labels span 5 to 35, the ticks 35 to 40, and the plot
        // starts at 40 or further right.
        m_plot.left = std::max(m_plot.left, d.yAxis.maxLabelWidth + m_halfLine);
    }

    const auto bottomRow = [&](plat::Rect& row) {
        PlaceBox(row, m_plot, {0, m_lineHeight}, kCutVertically | kBoxLeft | kBoxRight | kBoxBottom);
    };
    // The legend is the lowest row; an XY diagram with names gets one too.
    if (!d.names.empty()) bottomRow(m_legendRow);
    if (d.kind == XYDiagram ? d.xAxis.visible : !d.xAxis.labels.empty()) bottomRow(m_xValuesRow);

    if (!d.xAxis.title.empty()) {
        const plat::Size size{TextWidth(dc, d.xAxis.title), m_lineHeight};
        // The title shares the lowest existing row and shortens it, so the row ends where the
        // title begins. Only without such a row does it take height from the plot.
        if (!m_legendRow.IsEmpty())
            PlaceBox(m_xTitleBox, m_legendRow, size, kCutHorizontally | kBoxRight | kBoxBottom);
        else if (!m_xValuesRow.IsEmpty())
            PlaceBox(m_xTitleBox, m_xValuesRow, size, kCutHorizontally | kBoxRight | kBoxBottom);
        else
            PlaceBox(m_xTitleBox, m_plot, size, kCutVertically | kBoxRight | kBoxBottom);
    }

    if ((d.kind == Columns || d.kind == SplitBars) && !d.series.empty()) AddSlots(d.series.front().size());
    if (d.kind == Columns || d.kind == MultiBars || d.kind == SplitBars)
        AddSlots(std::size_t(d.categoryCount));

    PlaceAxisLabels();
    if (m_font) dc.SelectObject(previousFont);
}

// Chooses which labels fit. labelRects runs parallel to labels, and an entry left empty marks a
// label that is not drawn, although its tick mark can still be.
void GraphPainter::PlaceAxisLabels() {
    GraphInputData& d = *m_data;
    if (d.yAxis.visible) {
        GraphAxis& axis = d.yAxis;
        axis.labelRects.assign(axis.labels.size(), plat::Rect{});
        // Holds the last placed label plus a margin. It starts empty, and an empty rectangle
        // overlaps nothing, so it cannot hold back the first label.
        plat::Rect guard;
        for (std::size_t i = 0; i < axis.labels.size() && i < axis.tickValues.size(); ++i) {
            const std::optional<int32_t> y = axis.MapY(axis.tickValues[i], m_plot);
            if (!y) continue;
            const plat::Rect rect{m_margin, *y - (m_textHeight + 1) / 2, m_margin + axis.maxLabelWidth,
                                  *y + m_textHeight / 2};
            if (Overlaps(rect, m_yTitleBox) || Overlaps(rect, guard) || rect.top < m_plot.top) continue;
            axis.labelRects[i] = rect;
            guard = rect;
            // At a text height of 15 and a margin of 5, a label at y = 100 covers 92 to 107 and
            // guards 87 to 112. One at y = 84 (76 to 91) is then skipped, while one at y = 70 (62
            // to 77) fits.
            guard.Inflate(0, m_margin);
        }
    }
    if (d.xAxis.visible) {
        GraphAxis& axis = d.xAxis;
        axis.labelRects.assign(axis.labels.size(), plat::Rect{});
        plat::Rect guard;
        // The row begins at the bottom of the plot, and the tick marks use its first m_margin
        // pixels.
        const int32_t top = m_xValuesRow.top + m_margin;
        for (std::size_t i = 0;
             i < axis.labels.size() && i < axis.tickValues.size() && i < axis.labelWidths.size(); ++i) {
            const std::optional<int32_t> x = axis.MapX(axis.tickValues[i], m_plot);
            if (!x) continue;
            const int32_t half = (axis.labelWidths[i] + 1) / 2;
            const plat::Rect rect{*x - half, top + 1, *x + half, top + 1 + m_textHeight};
            // A label may hang out to the left of the plot as far as the picture's edge, but not
            // past the plot's right side.
            if (Overlaps(rect, m_xTitleBox) || Overlaps(rect, guard) || rect.right > m_plot.right ||
                rect.left < 0)
                continue;
            axis.labelRects[i] = rect;
            guard = rect;
            guard.Inflate(m_margin, 0);
        }
    }
}

// kGraphDefaultColour in the list asks for the fallback, as does a missing entry. Needs m_data to
// be set.
plat::ColorRef GraphPainter::ColourOr(std::size_t index, plat::ColorRef fallback) const {
    if (index >= m_data->colours.size() || m_data->colours[index] == kGraphDefaultColour) return fallback;
    return m_data->colours[index];
}

// Draws from back to front with the boxes of the last Layout. Later steps cover earlier ones, so
// their order is part of the result.
void GraphPainter::Paint(plat::DeviceContext& dc) {
    const plat::HBrush frame = plat::CreateSolidBrush(m_textColour);
    const plat::HFont previousFont = m_font ? dc.SelectObject(m_font) : plat::HFont{};
    dc.SetTextColor(m_textColour);
    dc.SetBkColor(m_background);
    dc.SetBkMode(plat::OPAQUE);

    if (!m_data) {
        dc.SetTextColor(ShadeColor(m_textColour, 50));
        dc.FillSolidRect(m_full, m_background);
        DrawTextIn(dc, u"No data available", m_full, kCentred);
    } else {
        const GraphInputData& d = *m_data;
        dc.FillSolidRect(m_full, m_background);
        {
            // The title line and the X ticks use the text pen too.
            const SelectedPen pen(dc, m_textColour);
            DrawYAxis(dc);
            if (d.xAxis.visible && !d.xAxis.labels.empty()) DrawXAxis(dc);
            if (!d.title.empty()) {
                DrawTextIn(dc, d.title, {0, 0, m_width, m_lineHeight}, kCentred);
                dc.MoveToEx(0, 0, nullptr);
                dc.LineTo(m_width, 0);
            }
        }
        plat::Rect framed = m_plot;
        // The frame lies one pixel outside the plot, so bars that reach the plot's edge do not
        // paint over it.
        framed.Inflate(1, 1);
        dc.FrameRect(framed, frame);

        switch (d.kind) {
            case XYDiagram:
                PaintLines(dc);
                break;
            case Columns:
                PaintColumns(dc, frame);
                break;
            case MultiBars:
                PaintGroupedBars(dc);
                break;
            case SplitBars:
                PaintStackedBars(dc);
                break;
            default:
                break;
        }
        DrawLegend(dc);
        DrawCategoryLabels(dc);
        dc.SetTextColor(m_textColour);
        if (!d.yAxis.title.empty()) DrawTextIn(dc, d.yAxis.title, m_yTitleBox, kCentred);
        if (!d.xAxis.title.empty()) DrawTextIn(dc, d.xAxis.title, m_xTitleBox, kCentred);
        // Labels and tick marks stay on top of lines that run past the plot.
        DrawYAxis(dc);
    }
    if (m_font) dc.SelectObject(previousFont);
    plat::DeleteObject(frame);
}

// Paint calls this twice, the second time when its own text pen is gone, so the method selects one
// itself.
void GraphPainter::DrawYAxis(plat::DeviceContext& dc) {
    const GraphAxis& axis = m_data->yAxis;
    for (std::size_t i = 0; i < axis.labelRects.size() && i < axis.labels.size(); ++i) {
        if (!axis.labelRects[i].IsEmpty())
            DrawTextIn(dc, axis.labels[i], axis.labelRects[i],
                       plat::DT_RIGHT | plat::DT_BOTTOM | plat::DT_SINGLELINE);
    }
    const SelectedPen pen(dc, m_textColour);
    for (const double tick : axis.tickValues) {
        const std::optional<int32_t> y = axis.MapY(tick, m_plot);
        if (!y || *y < m_plot.top || *y >= m_plot.bottom) continue;
        dc.MoveToEx(m_plot.left, *y, nullptr);
        dc.LineTo(m_plot.left - m_margin, *y);
    }
}

// Unlike DrawYAxis this uses the pen already selected, so it must be called while Paint's text pen
// is alive.
void GraphPainter::DrawXAxis(plat::DeviceContext& dc) {
    const GraphAxis& axis = m_data->xAxis;
    for (std::size_t i = 0; i < axis.labelRects.size() && i < axis.labels.size(); ++i) {
        if (!axis.labelRects[i].IsEmpty())
            DrawTextIn(dc, axis.labels[i], axis.labelRects[i], plat::DT_CENTER);
    }
    for (const double tick : axis.tickValues) {
        const std::optional<int32_t> x = axis.MapX(tick, m_plot);
        if (!x || *x < m_plot.left || *x >= m_plot.right) continue;
        dc.MoveToEx(*x, m_plot.bottom, nullptr);
        dc.LineTo(*x, m_plot.bottom + m_margin);
    }
}

void GraphPainter::PaintLines(plat::DeviceContext& dc) {
    const GraphInputData& d = *m_data;
    // Segments are cut to the bitmap and one pixel around it, so that far-away points cost no
    // more than the picture is wide.
    const plat::Rect drawable{-1, -1, m_width + 1, m_height + 1};
    std::vector<plat::Point> kept;
    std::vector<plat::Point> run;
    for (std::size_t k = 0; k < d.series.size(); ++k) {
        const GraphSeries& series = d.series[k];
        kept.clear();
        kept.reserve(std::size_t(std::max(m_plot.Width(), 0)) + 1);
        for (const GraphPoint& p : series) {
            const std::optional<int32_t> x = d.xAxis.MapX(p.x, m_plot);
            const std::optional<int32_t> y = d.yAxis.MapY(p.y, m_plot);
            // A point that cannot be mapped is left out, and the line joins its neighbours
            // directly.
            if (!x || !y) continue;
            const plat::Point point{*x, *y};
            // Dense data puts many points on one pixel. Dropping consecutive repeats shortens the
            // line without changing its path, and leaves no zero-length segment to clip.
            if (kept.empty() || kept.back() != point) kept.push_back(point);
        }
        if (kept.empty()) continue;
        const SelectedPen pen(dc, ColourOr(k, m_textColour));
        const bool inside =
            std::all_of(kept.begin(), kept.end(), [&](const plat::Point& p) { return drawable.Contains(p); });
        if (inside) {
            dc.Polyline(kept.data(), kept.size());
            continue;
        }
        run.clear();
        const auto flush = [&] {
            if (run.size() > 1) dc.Polyline(run.data(), run.size());
            run.clear();
        };
        // Connected visible parts gather in one run. If A and C are inside and B is outside, A-B
        // adds A and the exit point and is flushed because t1 < 1; B-C starts a new run at its
        // entry point because t0 > 0. Without the flush, a false line would join exit and entry.
        for (std::size_t i = 1; i < kept.size(); ++i) {
            double t0 = 0;
            double t1 = 1;
            if (!ClipSegment(kept[i - 1], kept[i], drawable, t0, t1)) {
                flush();
                continue;
            }
            if (t0 > 0) flush();
            // A run that is not empty already ends at this segment's start, so only a new run
            // needs it.
            if (run.empty()) run.push_back(Along(kept[i - 1], kept[i], t0));
            run.push_back(Along(kept[i - 1], kept[i], t1));
            if (t1 < 1) flush();
        }
        flush();
    }
}

// Draws the first series only, with a colour for each point instead of each series. The slot gives
// the sides and the bottom, the value sets the top.
void GraphPainter::PaintColumns(plat::DeviceContext& dc, plat::HBrush frame) {
    const GraphInputData& d = *m_data;
    if (d.series.empty()) return;
    const GraphSeries& points = d.series.front();
    const plat::ColorRef defaultFill = ShadeColor(m_textColour, 50);
    const std::size_t count = std::min(points.size(), m_slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<int32_t> top = d.yAxis.MapY(points[i].y, m_plot);
        if (!top) continue;
        plat::Rect column = m_slots[i];
        column.top = *top;
        if (column.Height() > 0 && column.Width() > 0) {
            dc.FillSolidRect(column, ColourOr(i, defaultFill));
            dc.FrameRect(column, frame);
        }
    }
    if (!d.showValues) return;
    // A second pass, so that no column covers a text. Going from right to left puts the left text
    // on top where two overlap.
    for (std::size_t i = std::min(count, d.names.size()); i-- > 0;) {
        const std::optional<int32_t> top = d.yAxis.MapY(points[i].y, m_plot);
        if (!top) continue;
        const std::u16string text = FormatString(u"%s (%s)", d.names[i], FormatNumber(points[i].y, 5));
        const int32_t w = TextWidth(dc, text);
        const plat::Rect& slot = m_slots[i];
        const int32_t centre = (slot.left + slot.right) / 2;
        dc.SetTextColor(ColourOr(i, m_textColour));
        DrawTextIn(dc, text, {centre - w / 2, *top - m_lineHeight, centre + (w + 1) / 2, *top}, kCentred);
    }
    dc.SetTextColor(m_textColour);
}

void GraphPainter::PaintGroupedBars(plat::DeviceContext& dc) {
    const GraphInputData& d = *m_data;
    const plat::ColorRef defaultFill = ShadeColor(m_textColour, 30);
    const int32_t gap = d.names.empty() ? 0 : m_lineHeight / 8;
    const std::size_t n = d.series.size();
    const std::size_t categories = std::min<std::size_t>(std::size_t(d.categoryCount), m_slots.size());
    for (std::size_t i = 0; i < categories; ++i) {
        const plat::Rect& s = m_slots[i];
        const double width = double(s.right - s.left);
        for (std::size_t j = 0; j < n && s.Width() > 0 && s.Height() > 0; ++j) {
            if (i >= d.series[j].size()) continue;
            const std::optional<int32_t> top = d.yAxis.MapY(d.series[j][i].y, m_plot);
            if (!top) continue;
            // A bar's right edge and the next one's left edge round the same position, so they
            // meet exactly: a slot from 0 to 100 with 3 series gives 0-33, 33-67 and 67-100.
            const plat::Rect bar{RoundHalfUp(double(j) * width / double(n) + s.left), *top,
                                 RoundHalfUp(double(j + 1) * width / double(n) + s.left), s.bottom};
            if (!bar.IsEmpty()) dc.FillSolidRect(bar, ColourOr(j, defaultFill));
        }
        if (!d.xAxis.visible && i < d.xAxis.labels.size())
            DrawTextIn(dc, d.xAxis.labels[i],
                       {s.left, s.bottom + gap, s.right, s.bottom + gap + m_lineHeight}, kCentred);
    }
}

// Piles up the values that share an index: 3, 4 and 5 become segments 0-3, 3-7 and 7-12. A
// segment's bottom maps the same sum as the top of the one below, so the two meet without a gap.
void GraphPainter::PaintStackedBars(plat::DeviceContext& dc) {
    const GraphInputData& d = *m_data;
    const plat::ColorRef defaultFill = ShadeColor(m_textColour, 30);
    std::size_t longest = 0;
    for (const GraphSeries& s : d.series) longest = std::max(longest, s.size());
    // The slots come from the first series; a longer later series has no slot for the rest.
    const std::size_t count = std::min(longest, m_slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        const plat::Rect& slot = m_slots[i];
        double base = 0;
        for (std::size_t j = 0; j < d.series.size(); ++j) {
            if (i >= d.series[j].size()) continue;
            const double v = d.series[j][i].y;
            // Adding a NaN or an infinity to base would spoil the segments above it.
            if (!std::isfinite(v)) continue;
            const std::optional<int32_t> top = d.yAxis.MapY(base + v, m_plot);
            const std::optional<int32_t> bottom = d.yAxis.MapY(base, m_plot);
            // The sum moves on even if this segment cannot be mapped, so that later ones keep
            // their true position.
            base += v;
            if (!top || !bottom) continue;
            const plat::Rect segment{slot.left, *top, slot.right, *bottom};
            if (segment.Height() > 0 && segment.Width() > 0)
                dc.FillSolidRect(segment, ColourOr(j, defaultFill));
        }
    }
}

// With showValues set there is no legend; PaintColumns writes the names above the columns instead.
void GraphPainter::DrawLegend(plat::DeviceContext& dc) {
    const GraphInputData& d = *m_data;
    if (d.names.empty() || d.showValues || d.colours.empty() || m_legendRow.IsEmpty()) return;
    dc.SetTextColor(m_textColour);
    dc.SetBkColor(m_background);
    int32_t x = m_legendRow.left;
    const int32_t iw = m_iconSize.cx;
    const int32_t ih = m_iconSize.cy;
    // Leaves one pixel free on each side, or none for an icon under two pixels: a 16 by 16 icon
    // gives a 14 by 14 swatch.
    const int32_t mx = std::min(iw / 2, 1);
    const int32_t my = std::min(ih / 2, 1);
    const int32_t h = ih - 2 * my;
    const int32_t rowHeight = m_legendRow.Height();
    for (std::size_t i = 0; i < d.names.size() && i < d.colours.size(); ++i) {
        const int32_t top = m_legendRow.top + (rowHeight - h) / 2;
        const plat::Rect swatch{x + mx, top, x + iw - mx, top + h};
        // The stored colour, also when it asks for the default.
        dc.FillSolidRect(swatch, d.colours[i]);
        const plat::Rect text{swatch.right + m_margin, m_legendRow.top, m_legendRow.right,
                              m_legendRow.bottom};
        DrawTextIn(dc, d.names[i], text, plat::DT_SINGLELINE | plat::DT_VCENTER);
        x = text.left + m_halfLine + TextWidth(dc, d.names[i]);
    }
}

// The counterpart of DrawXAxis for a hidden X axis: labels are centred under the slots instead of
// at tick values.
void GraphPainter::DrawCategoryLabels(plat::DeviceContext& dc) {
    const GraphAxis& axis = m_data->xAxis;
    if (axis.visible || axis.labels.empty()) return;
    plat::Rect guard;
    for (std::size_t j = 0; j < axis.labels.size() && j < m_slots.size(); ++j) {
        plat::Rect r{m_slots[j].left, m_xValuesRow.top, m_slots[j].right, m_xValuesRow.bottom};
        const int32_t w = TextWidth(dc, axis.labels[j]);
        // Both sides grow equally, and the extra 1 covers an odd remainder: a text of 55 over a
        // slot of 40 gives 15 / 2 + 1 = 8 and a width of 56.
        if (w > r.Width()) r.Inflate((w - r.Width()) / 2 + 1, 0);
        if (Overlaps(r, guard)) continue;
        DrawTextIn(dc, axis.labels[j], r, kCentred);
        guard = r;
        guard.Inflate(m_margin, m_margin);
    }
}

// Draws the box at the origin of its own bitmap, then works out its place in the picture. It
// becomes visible when the window repaints through Blit. An empty list of values just removes the
// old box.
void GraphPainter::ShowValueBox(plat::Hwnd window, plat::DeviceContext& dc, plat::Point mouse,
                                const std::vector<GraphPoint>& values) {
    if (m_valueBoxBitmap) {
        plat::DeleteObject(m_valueBoxBitmap);
        m_valueBoxBitmap = {};
    }
    if (!m_valueBox.IsEmpty()) {
        // The old area must be invalidated before m_valueBox is overwritten, or the old box could
        // stay on the screen.
        plat::InvalidateRect(window, &m_valueBox, false);
        m_valueBox = {};
    }
    if (!m_data) return;
    const ScreenDpi& dpi = AppearanceManager::GetInstance().GetScreenDpi();
    const int32_t step = m_lineHeight - plat::MulDiv(3, dpi.vertical, 96);

    std::vector<std::u16string> texts;
    int32_t widest = 0;
    {
        // No bitmap is needed for measuring, but the font must be selected, or the widths would
        // not match the text drawn later.
        const MemoryContext measure(dc, {}, nullptr);
        if (!measure.Get()) return;
        if (m_font) measure.Get()->SelectObject(m_font);
        for (const GraphPoint& v : values) {
            std::u16string x;
            if (m_data->timeValues) {
                // The comparisons also reject NaN, and the upper limit keeps the cast within 64
                // bits. A rejected time leaves x empty, so only the value appears beside the
                // slash.
                if (v.x >= 0 && v.x < 9.2e18) {
                    const auto us = static_cast<std::int64_t>(v.x);
                    // Microseconds after the seconds need the milliseconds between them, or
                    // 1.000250 s would read as 1.250.
                    const bool micros = us % 1000 != 0;
                    FormatDuration(us, micros || us / 1000 % 1000 != 0, micros, x, us / 1'000'000 % 60 != 0,
                                   true, true);
                }
            } else {
                x = FormatNumber(v.x, 5);
            }
            texts.push_back(FormatString(u"%s / %s", x, FormatNumber(v.y, 5)));
            widest = std::max(widest, TextWidth(*measure.Get(), texts.back()));
        }
    }
    plat::Rect box{0, 0, widest, int32_t(texts.size()) * step};
    if (box.IsEmpty()) return;

    // As large as the picture. The placed box is later limited to the inside of the plot, so Blit
    // does not read beyond this bitmap.
    m_valueBoxBitmap = plat::CreateCompatibleBitmap(&dc, m_width, m_height);
    {
        const MemoryContext memory(dc, m_valueBoxBitmap, m_drawLog);
        plat::DeviceContext* mem = memory.Get();
        if (!mem) return;
        if (m_font) mem->SelectObject(m_font);
        mem->SetBkColor(m_background);
        mem->SetTextColor(m_textColour);
        mem->FillSolidRect(box, m_background);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Line i takes colour i, so the values have to come in the order of the series for the
            // colours to match.
            mem->SetTextColor(ColourOr(i, m_textColour));
            DrawTextIn(*mem, texts[i], {0, int32_t(i) * step, widest, int32_t(i + 1) * step}, 0);
        }
    }

    const int32_t d = plat::MulDiv(16, dpi.horizontal, 96);
    box.Offset(mouse.x + d, mouse.y - d);
    plat::Rect inner = m_plot;
    const int32_t three = plat::MulDiv(3, dpi.horizontal, 96);
    inner.left += std::min(three, m_plot.Width() / 2);
    inner.right -= std::min(three, m_plot.Width() / 2);
    inner.top += std::min(three, m_plot.Height() / 2);
    inner.bottom -= std::min(three, m_plot.Height() / 2);
    // Shrinking comes before shifting: once the box is no larger than inner, moving one edge
    // inside cannot push the opposite edge out. With inner from 43 to 396 and a box from 396 to
    // 476, the shift moves it to 316 to 396.
    box.right = box.left + std::min(box.Width(), inner.Width());
    box.bottom = box.top + std::min(box.Height(), inner.Height());
    if (box.left < inner.left) box.Offset(inner.left - box.left, 0);
    if (box.top < inner.top) box.Offset(0, inner.top - box.top);
    if (box.right > inner.right) box.Offset(inner.right - box.right, 0);
    if (box.bottom > inner.bottom) box.Offset(0, inner.bottom - box.bottom);
    m_valueBox = box;
    plat::InvalidateRect(window, &m_valueBox, false);
}

// The bitmap is kept until the next ShowValueBox, Resize or the destructor; the empty rectangle is
// what stops Blit from showing it.
void GraphPainter::HideValueBox(plat::Hwnd window) {
    if (m_valueBox.IsEmpty()) return;
    plat::InvalidateRect(window, &m_valueBox, false);
    m_valueBox = {};
}

std::u16string GraphPainter::KindName(int32_t kind) {
    switch (kind) {
        case XYDiagram:
            return u"XY-Diagram";
        case Columns:
            return u"Columns";
        case MultiBars:
            return u"MultiBars";
        case SplitBars:
            return u"SplitBars";
        default:
            return u"Unknwon graph";  // sic: the diagnostic's own text
    }
}

// 3.0 gives 3 and 2.5 gives 2.50. A whole number of 9.2e18 or more takes the second form, as do
// infinities and NaN.
std::u16string GraphPainter::FormatValue(double value) {
    // Only whole numbers that fit 64 bits may go through the integer form.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.2e18)
        return FormatString(u"%lld", static_cast<long long>(value));
    return FormatString(u"%0.2f", value);
}

// A diagnostic view that outlines the results of the last Layout in red over whatever dc already
// shows. Slots and axis labels get no caption, and labels left out by PlaceAxisLabels have empty
// rectangles.
void GraphPainter::DrawLayoutBoxes(plat::DeviceContext& dc) {
    const plat::HBrush red = plat::CreateSolidBrush(plat::RGB(255, 0, 0));
    const auto box = [&](const plat::Rect& r, std::u16string_view name) {
        dc.FrameRect(r, red);
        if (!name.empty()) DrawTextIn(dc, name, r, kCentred);
    };
    box(m_plot, KindName(m_data ? m_data->kind : kGraphNone));
    box(m_titleBox, u"Title");
    box(m_xTitleBox, u"XLabel");
    box(m_yTitleBox, u"YLabel");
    box(m_legendRow, u"Legend");
    box(m_xValuesRow, u"X-Values");
    for (const plat::Rect& s : m_slots) box(s, {});
    if (m_data) {
        for (const plat::Rect& r : m_data->xAxis.labelRects) box(r, {});
        for (const plat::Rect& r : m_data->yAxis.labelRects) box(r, {});
    }
    plat::DeleteObject(red);
}

}  // namespace vuna

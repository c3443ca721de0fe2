#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"
#include "toolkit/GraphInputData.h"

namespace plat {
class DeviceContext;
class DrawLog;
}  // namespace plat

namespace vuna {

// Draws one chart into an off-screen bitmap of its window's size and copies it to the window on
// every paint; over an XY diagram it can show a small box of values next to the mouse. The
// owner calls SetData then Prepare after new data, Resize on WM_SIZE, Render then Blit on
// WM_PAINT. User-interface thread only.
class GraphPainter {
public:
    // PlaceBox flags: the edges of the area the box takes, and which side of the area it cuts off.
    enum : uint32_t {
        kBoxLeft = 1,
        kBoxTop = 2,
        kBoxRight = 4,
        kBoxBottom = 8,
        kCutHorizontally = 0x100,
        kCutVertically = 0x200,
    };

    GraphPainter();
    ~GraphPainter();
    GraphPainter(const GraphPainter&) = delete;
    GraphPainter& operator=(const GraphPainter&) = delete;

    void SetColours(plat::ColorRef background, plat::ColorRef text);
    // Takes the data (the previous reference goes) and applies its kind's axis margins and colours.
    void SetData(GraphInputDataPtr data);
    // New metrics and layout; the next Render paints.
    void Prepare(plat::DeviceContext& dc);
    // Drops the value-box bitmap; a new size lays out and paints the chart bitmap anew.
    void Resize(int32_t width, int32_t height, plat::DeviceContext& dc);
    // Paints the chart bitmap when it is out of date; font null keeps the memory context's own.
    void Render(plat::DeviceContext& dc, const plat::HFont* font);
    void Blit(plat::DeviceContext& dc);
    // values: one (x, y) pair per series, the points under the mouse.
    void ShowValueBox(plat::Hwnd window, plat::DeviceContext& dc, plat::Point mouse,
                      const std::vector<GraphPoint>& values);
    void HideValueBox(plat::Hwnd window);

    // Docks box inside area by the flags' edges and size (0 keeps the copied edges) and, with a cut
    // flag, takes the box's side off the area.
    static void PlaceBox(plat::Rect& box, plat::Rect& area, plat::Size size, uint32_t flags);
    static std::u16string KindName(int32_t kind);
    // "%lld" for a whole number, else "%0.2f".
    static std::u16string FormatValue(double value);
    // Appends palette colours for the series when there are fewer colours than series.
    void AssignDefaultColours(bool light);
    // Diagnostic: frames and names every layout rectangle, slot and label rectangle in red.
    void DrawLayoutBoxes(plat::DeviceContext& dc);

    const GraphInputDataPtr& GetData() const { return m_data; }
    plat::ColorRef GetBackground() const { return m_background; }
    plat::ColorRef GetTextColour() const { return m_textColour; }
    bool IsDirty() const { return m_dirty; }
    plat::Size GetSize() const { return {m_width, m_height}; }
    const plat::Rect& GetPlot() const { return m_plot; }
    const plat::Rect& GetTitleBox() const { return m_titleBox; }
    const plat::Rect& GetXTitleBox() const { return m_xTitleBox; }
    const plat::Rect& GetYTitleBox() const { return m_yTitleBox; }
    const plat::Rect& GetLegendRow() const { return m_legendRow; }
    const plat::Rect& GetXValuesRow() const { return m_xValuesRow; }
    const std::vector<plat::Rect>& GetSlots() const { return m_slots; }
    const plat::Rect& GetValueBox() const { return m_valueBox; }
    bool HasValueBoxBitmap() const { return !m_valueBoxBitmap.IsNull(); }
    // For tests: the memory contexts of later paints record into log (null stops).
    void SetDrawLog(plat::DrawLog* log) { m_drawLog = log; }

private:
    void RenewMetrics();
    void Layout(plat::DeviceContext& dc);
    void PlaceAxisLabels();
    void PaintInto(plat::DeviceContext& dc, const plat::HFont* font);
    void Paint(plat::DeviceContext& dc);
    void DrawYAxis(plat::DeviceContext& dc);
    void DrawXAxis(plat::DeviceContext& dc);
    void PaintLines(plat::DeviceContext& dc);
    void PaintColumns(plat::DeviceContext& dc, plat::HBrush frame);
    void PaintGroupedBars(plat::DeviceContext& dc);
    void PaintStackedBars(plat::DeviceContext& dc);
    void DrawLegend(plat::DeviceContext& dc);
    void DrawCategoryLabels(plat::DeviceContext& dc);
    void AddSlots(std::size_t count);
    plat::ColorRef ColourOr(std::size_t index, plat::ColorRef fallback) const;

    bool m_dirty = false;
    GraphInputDataPtr m_data;
    plat::HBitmap m_chartBitmap;
    plat::HBitmap m_valueBoxBitmap;
    plat::Rect m_valueBox;
    plat::ColorRef m_background = 0xFFFFFF;
    plat::ColorRef m_textColour = 0;
    int32_t m_lineHeight = 0;
    int32_t m_textHeight = 0;
    int32_t m_margin = 0;
    int32_t m_halfLine = 0;
    plat::Size m_iconSize;
    plat::HFont m_font;
    int32_t m_width = 0;
    int32_t m_height = 0;
    plat::Rect m_plot;
    plat::Rect m_full;
    plat::Rect m_legendRow;
    plat::Rect m_xValuesRow;
    plat::Rect m_titleBox;
    plat::Rect m_xTitleBox;
    plat::Rect m_yTitleBox;
    std::vector<plat::Rect> m_slots;
    plat::DrawLog* m_drawLog = nullptr;
};

}  // namespace vuna

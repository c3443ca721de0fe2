/*
 * Builds the same four sample charts once for each colour scheme as child windows and paints only
 * the scheme headings itself. WM_CREATE leads to CreateCharts, which makes the data, hands it to
 * the painter of a GraphicsView and stores the view in m_views. GetPageSize, CreateCharts and
 * Paint walk one grid from the same Gap, Heading and chart sizes, so a change of spacing in one
 * has to be made in the other two.
 */
#include "ChartsPage.h"

#include <cmath>

#include "platform/drawing/DeviceContext.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/GraphAxis.h"
#include "toolkit/GraphInputData.h"

namespace vuna::gallery {

namespace {

constexpr int32_t kColumns = 4;
// In microseconds, the unit of the values on a time axis.
constexpr double kMinute = 60'000'000;

struct Scheme {
    const char16_t* name;
    plat::ColorRef background;
    plat::ColorRef text;
};
// The order gives the rows from top to bottom, for the charts and for their headings alike.
constexpr Scheme kSchemes[] = {{u"Light colours", 0xFFFFFF, 0x000000}, {u"Dark colours", 0x202020, 0xE0E0E0}};

int32_t ChartWidth() { return Scaled(300); }
int32_t ChartHeight() { return Scaled(220); }
int32_t Gap() { return Scaled(8); }
int32_t Heading() { return AppearanceManager::GetInstance().GetMetrics().lineHeight + Scaled(8); }

// Five labels for the x values 0 to 4 used by the column and bar data below.
const std::vector<std::u16string> kDays = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri"};

GraphInputDataPtr ResponseTimes() {
    auto data = std::make_shared<GraphInputData>();
    data->kind = XYDiagram;
    data->title = u"Response time";
    data->timeValues = true;
    for (int k = 0; k < 2; ++k) {
        GraphSeries s;
        // 181 points half a minute apart cover 0 to 90 minutes. The second series lies 25 higher
        // and swings more slowly, its sine divided by 14 instead of 9, and i % 7 adds a sawtooth
        // of 0 to 9 to both. Both series have the same times, which CreateCharts relies on when it
        // picks one index for the two.
        for (int i = 0; i <= 180; ++i) {
            const double t = i * 0.5 * kMinute;
            s.push_back({t, 40 + 25 * k + 18 * std::sin(i / (9.0 + 5 * k)) + (i % 7) * 1.5});
        }
        data->series.push_back(std::move(s));
    }
    data->names = {u"api", u"database"};
    ComputeAxisRange(data->xAxis, data->series, true, true, true, false);
    ComputeAxisRange(data->yAxis, data->series, true, true, false, true);
    data->xAxis.type = kAxisTime;
    data->xAxis.title = u"elapsed";
    data->yAxis.title = u"ms";
    return data;
}

GraphInputDataPtr ErrorsPerDay() {
    auto data = std::make_shared<GraphInputData>();
    data->kind = Columns;
    data->title = u"Errors per day";
    data->showValues = true;
    data->series = {{{0, 12}, {1, 30}, {2, 7}, {3, 21}, {4, 16}}};
    data->names = kDays;
    // One series with five points, so colours and names here go by point: the fourth, with the
    // value 21, has the differing colour. In Bars the names go by series instead.
    data->colours = {0x3060C0, 0x3060C0, 0x3060C0, 0x2020D0, 0x3060C0};
    ComputeAxisRange(data->yAxis, data->series, true, true, false, true);
    data->yAxis.type = kAxisCount;
    data->yAxis.title = u"errors";
    data->xAxis.visible = false;
    data->xAxis.labels = kDays;
    return data;
}

GraphInputDataPtr Bars(GraphKind kind) {
    auto data = std::make_shared<GraphInputData>();
    data->kind = kind;
    data->title = kind == MultiBars ? u"Requests by server" : u"Requests stacked";
    const double values[3][5] = {{120, 180, 150, 210, 90}, {80, 60, 130, 110, 140}, {40, 90, 70, 50, 100}};
    // A row of the table is one server and becomes one series; its position in the row is the
    // weekday, used as x.
    for (const auto& row : values) {
        GraphSeries s;
        for (int i = 0; i < 5; ++i) s.push_back({double(i), row[i]});
        data->series.push_back(std::move(s));
    }
    data->names = {u"web", u"app", u"db"};
    // Only the last argument tells the two kinds apart. Stacked, the fourth day reaches 210 + 110
    // + 50 = 370, while the tallest single bar is 210.
    ComputeStackedAxisRange(data->yAxis, data->series, true, true, false, true, kind == SplitBars);
    data->yAxis.type = kAxisCount;
    data->yAxis.title = u"requests";
    data->xAxis.visible = false;
    data->xAxis.labels = kDays;
    data->xAxis.title = u"weekday";
    return data;
}

}  // namespace

// One gap before the first chart and one after each: unscaled, the width is 8 + 4 * (300 + 8) =
// 1240.
plat::Size ChartsPage::GetPageSize() const {
    const int32_t rows = int32_t(std::size(kSchemes));
    return {Gap() + kColumns * (ChartWidth() + Gap()), rows * (Heading() + ChartHeight() + Gap()) + Gap()};
}

// Differs from both scheme backgrounds, so the edges of the charts show in either row. The
// headings are drawn in black to suit it.
plat::ColorRef ChartsPage::GetBackground() const { return 0xC8C8C8; }

bool ChartsPage::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                      plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // The message still goes on to the base class, which therefore handles WM_CREATE after the
    // charts exist.
    if (mapId == 0 && msg == plat::WM_CREATE) CreateCharts(hwnd);
    return GalleryPage::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

void ChartsPage::CreateCharts(plat::Hwnd hwnd) {
    int32_t top = Gap();
    // Runs on across the schemes: 1 to 4 in the upper row, 5 to 8 in the lower.
    int client = 0;
    for (const Scheme& scheme : kSchemes) {
        top += Heading();
        // Made anew for each scheme, so the light and the dark views share no data object.
        const GraphInputDataPtr charts[kColumns] = {ResponseTimes(), ErrorsPerDay(), Bars(MultiBars),
                                                    Bars(SplitBars)};
        for (int32_t i = 0; i < kColumns; ++i) {
            auto view = std::make_unique<GraphicsView>();
            view->title = FormatString(u"Client %d", ++client);
            view->showDropArrow = i == 0;
            view->Painter().SetColours(scheme.background, scheme.text);
            view->Painter().SetData(charts[i]);
            // Lines get the palette a builder would give them: dark ones on a light background.
            if (charts[i]->kind == XYDiagram)
                view->Painter().AssignDefaultColours(!IsLightColour(scheme.background));
            const plat::Rect rect =
                plat::Rect::FromSize(Gap() + i * (ChartWidth() + Gap()), top, ChartWidth(), ChartHeight());
            const plat::Hwnd chart = view->Create(hwnd, rect, {}, plat::WS_CHILD | plat::WS_VISIBLE);
            if (chart && i == 0) {
                // As the owner does under the mouse: one value of each series.
                if (plat::DeviceContext* dc = plat::GetDC(chart)) {
                    const GraphInputData& d = *charts[i];
                    // 181 * 2 / 5 = 72, the point at 36 minutes. The box takes its x from the
                    // first series and its height from the second.
                    const std::size_t at = d.series[0].size() * 2 / 5;
                    const plat::Rect& plot = view->Painter().GetPlot();
                    const plat::Point mouse{*d.xAxis.MapX(d.series[0][at].x, plot),
                                            *d.yAxis.MapY(d.series[1][at].y, plot)};
                    view->Painter().ShowValueBox(chart, *dc, mouse, {d.series[0][at], d.series[1][at]});
                    plat::ReleaseDC(chart, dc);
                }
            }
            // Kept even if the window could not be created; the page owns the views until it is
            // destroyed itself.
            m_views.push_back(std::move(view));
        }
        top += ChartHeight() + Gap();
    }
}

// Steps down by the same amounts as CreateCharts, so a heading falls into the strip left free
// above its row.
void ChartsPage::Paint(plat::DeviceContext& dc) {
    int32_t top = Gap();
    for (const Scheme& scheme : kSchemes) {
        DrawLabel(dc, Gap(), top + Scaled(3), scheme.name, 0x000000, true);
        top += Heading() + ChartHeight() + Gap();
    }
}

}  // namespace vuna::gallery

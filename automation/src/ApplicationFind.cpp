/*
 * Converts a macro's graph description into the input of a graph pane, and starts searches through
 * files and hands back their results. The searches and panes themselves belong to m_host; this
 * code prepares the arguments, checks pane indexes and copies results out. A graph goes through
 * BuildGraphInput, which takes over the axis settings, fills the series and then computes the axis
 * ranges, before ShowGraph moves it to its pane.
 */
#include "automation/ApplicationImpl.h"
#include "automation/AutomationException.h"
#include "orvik/FilePathString.h"
#include "toolkit/FormatString.h"

namespace vna {

namespace {

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

plat::ColorRef ColourOf(int32_t color) { return static_cast<plat::ColorRef>(color); }

// The axis settings of the record; row labels switch the scalings off.
void CopyAxis(const Axis* from, vuna::GraphAxis& to) {
    // A missing axis record leaves the target axis at its defaults.
    if (!from) return;
    // The given limits fill both the data range and the visible range; the automatic flags go
    // along for the range computation that follows.
    to.dataMin = to.viewMin = from->Min;
    to.dataMax = to.viewMax = from->Max;
    to.autoMin = from->AutoMin;
    to.autoMax = from->AutoMax;
    to.labels = from->RowLabels;
    to.title = from->Label;
    to.visible = from->RowLabels.empty() && from->ShowScalings;
}

void RangeAxis(vuna::GraphAxis& axis, const std::vector<vuna::GraphSeries>& series, bool useX) {
    vuna::ComputeAxisRange(axis, series, axis.autoMin, axis.autoMax, useX, false);
}

}  // namespace

// The order matters: the axes are copied first because the range functions take their automatic
// flags from them, and the series must be complete before a range is computed. Without any rows
// the result carries just the title and the axes.
vuna::GraphInputDataPtr ApplicationImpl::BuildGraphInput(const GraphData& data) {
    auto graph = std::make_shared<vuna::GraphInputData>();
    CopyAxis(data.XAxis.get(), graph->xAxis);
    CopyAxis(data.YAxis.get(), graph->yAxis);
    graph->title = data.Title;
    // The first kind of rows present is drawn: single bars, then multi-bars, then XY rows.
    if (data.SingleBarData) {
        graph->kind = vuna::Columns;
        graph->showValues = data.ShowValues;
        vuna::GraphSeries points;
        // A bar's x is its position, and points, names and colours grow together, so one index
        // fits all three.
        for (size_t i = 0; i < data.SingleBarData->Values.size(); ++i) {
            const SingleBarValue& v = data.SingleBarData->Values[i];
            points.push_back({double(i), v.Value});
            graph->names.push_back(v.Label);
            graph->colours.push_back(ColourOf(v.Color));
        }
        graph->series.push_back(std::move(points));
        RangeAxis(graph->xAxis, graph->series, true);
        RangeAxis(graph->yAxis, graph->series, false);
        // The x values are mere positions, so their axis is hidden.
        graph->xAxis.visible = false;
    } else if (!data.MultiBarData.empty()) {
        // Type 3 selects MultiBars; other types give SplitBars.
        graph->kind = data.Type == 3 ? vuna::MultiBars : vuna::SplitBars;
        for (size_t r = 0; r < data.MultiBarData.size(); ++r) {
            const MultiBarRow& row = data.MultiBarData[r];
            graph->names.push_back(row.Name);
            graph->colours.push_back(ColourOf(row.Color));
            vuna::GraphSeries points;
            // The values of one row share its index as x: the second row with 2 and 5 gives the
            // points (1, 2) and (1, 5).
            for (double value : row.Values) points.push_back({double(r), value});
            graph->series.push_back(std::move(points));
        }
        vuna::ComputeStackedAxisRange(graph->yAxis, graph->series, graph->yAxis.autoMin, graph->yAxis.autoMax,
                                      false, false, data.Type == 4);
    } else if (!data.XYGraphData.empty()) {
        graph->kind = vuna::XYDiagram;
        for (const XYRow& row : data.XYGraphData) {
            vuna::GraphSeries points;
            // Factor scales y alone, before the range is computed, so the axis covers the scaled
            // values: 3 with factor 10 is drawn at 30.
            for (const XYValue& v : row.Values) points.push_back({v.X, v.Y * row.Factor});
            graph->series.push_back(std::move(points));
            graph->colours.push_back(ColourOf(row.Color));
        }
        RangeAxis(graph->xAxis, graph->series, true);
        RangeAxis(graph->yAxis, graph->series, false);
    }
    return graph;
}

// Without wait the call returns while the search may still be running; with it, messages are
// pumped until the search ends.
void ApplicationImpl::FindInFiles(const char16_t* Expression, const char16_t* fileMask, int32_t searchType,
                                  bool countOnly, bool matchWords, bool matchCase, bool recursive,
                                  bool wait) {
    FilePathString mask(Text(fileMask));
    mask.replaceEnvironmentStrings();
    m_host.StartFindInFiles(mask, Text(Expression), searchType, recursive, matchCase, matchWords, countOnly);
    if (!wait) return;
    // Only the end of the search ends this wait, not the stop flag; a quit message does too, so
    // that the program can still close.
    while (m_host.FindInFilesRunning())
        if (!m_host.PumpMessages(0)) break;
}

void ApplicationImpl::SelectFindInFilesMatch(int32_t Index) { m_host.SelectFindInFilesMatch(Index); }

GraphData* ApplicationImpl::CreateGraphData() { return new GraphData(); }

// A null graph is ignored. The host receives a converted copy, so the macro's record is not tied
// to what is displayed.
void ApplicationImpl::ShowGraph(int32_t outputIndex, const GraphData* graph) {
    if (!graph) return;
    vuna::GraphInputDataPtr input = BuildGraphInput(*graph);
    // An index out of range shows nothing, without an error.
    if (outputIndex >= 0 && uint32_t(outputIndex) < m_host.StatisticPaneCount())
        m_host.ShowPaneGraph(uint32_t(outputIndex), std::move(input));
}

// Unlike ShowGraph, an index out of range raises an error here; with 3 panes the valid indexes are
// 0 to 2.
bool ApplicationImpl::SelectQuery(int32_t ViewIndex, const char16_t* Query) {
    const uint32_t panes = m_host.StatisticPaneCount();
    if (ViewIndex < 0 || uint32_t(ViewIndex) >= panes) {
        // The text has no closing parenthesis.
        RaiseApplicationError(
            vuna::FormatString(u"Invalid index \"%d\" for graphic output (only %d views are available",
                               ViewIndex, int32_t(panes)));
    }
    return m_host.SelectPaneQuery(uint32_t(ViewIndex), Text(Query));
}

uint32_t ApplicationImpl::getFindInFileMatches() { return uint32_t(m_host.FindInFilesMatches().size()); }

std::vector<std::u16string> ApplicationImpl::getFindInFilesFiles() { return m_host.FindInFilesFiles(); }

// The entries are separate heap copies, so later changes to the host's list do not reach them;
// releasing them is up to the receiver.
std::vector<FindInFileMatchInfo*> ApplicationImpl::getFindInFileMatchInfos() {
    std::vector<FindInFileMatchInfo*> infos;
    for (const FindInFileMatchInfo& match : m_host.FindInFilesMatches())
        infos.push_back(new FindInFileMatchInfo(match));
    return infos;
}

}  // namespace vna

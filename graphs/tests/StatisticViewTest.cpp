#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeQuerySource.h"
#include "QueryTestSupport.h"
#include "graphs/CStatisticView.h"
#include "graphs/QueryHelpers.h"
#include "orvik/TextConvert.h"
#include <algorithm>
#include <cmath>
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/UserToolbar.h"
#include "views/ToolbarClientWindow.h"
#include "views/ViewHost.h"

namespace vuna::test {
namespace {

// The log view of a file as a statistics view sees it: what it was asked to do is noted.
class FakeFile : public IStatisticFile {
public:
    explicit FakeFile(std::u16string path) : path(std::move(path)) {}
    plat::Hwnd Window() const override { return window; }
    IQuerySource& Source() override { return source; }
    std::u16string FilePath() const override { return path; }
    bool RunQuery(const CIQuerySetting& query) override {
        runs.emplace_back(query.getName());
        return true;
    }
    void ShowLine(int64_t line) override { shownLines.push_back(line); }
    void GoToTime(int64_t time) override { shownTimes.push_back(time); }

    plat::Hwnd window;
    FakeSource source;
    std::u16string path;
    std::vector<std::u16string> runs;
    std::vector<int64_t> shownLines, shownTimes;
};

// The frame's part the view asks for: its popup menus, answered with a scripted choice.
class PopupHost : public ViewHost {
public:
    plat::Hwnd MainWindow() override { return {}; }
    CIAppConfig AppConfig() override { return config::GetAppConfigRoot(); }
    bool AutomationCallInProgress() override { return false; }
    bool MacroRunning() override { return false; }
    void ViewActivated(plat::Hwnd) override {}
    ViewMacroConnector* MacroConnector() override { return nullptr; }
    int32_t ChooseFromPopupMenu(const std::vector<std::u16string>& texts, const std::vector<bool>&,
                                plat::Point, int32_t) override {
        offered = texts;
        return choice;
    }
    std::vector<std::u16string> offered;
    int32_t choice = -1;
};

class StatisticViewTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        SetViewHost(&host);
        GetBuiltInQuery(0);
        pane = std::make_unique<ToolbarClientWindow<CStatisticView>>();
        ASSERT_TRUE(
            pane->Create(Host(), {0, 0, 300, 190}, u"", ToolbarClientWindow<CStatisticView>::kChildStyle));
        plat::test::Drain();
    }
    void TearDown() override {
        if (pane && pane->GetHwnd()) plat::DestroyWindow(pane->GetHwnd());
        pane.reset();
        SetViewHost(nullptr);
        QueryTest::TearDown();
    }
    CStatisticView& View() { return pane->Client(); }
    std::vector<std::u16string> Items() {
        std::vector<std::u16string> out;
        for (const ToolbarItem& item : pane->Toolbar().GetItems())
            out.push_back(Orvik::fromUtf8(std::to_string(item.command)) + u":" + item.text);
        return out;
    }
    CIQuerySetting UserQuery(const char16_t* name, const char16_t* filePattern) {
        CIQuerySetting query = AddUserQuery(name, {u"ERROR"});
        query.setAutoRun(true);
        query.setFilePattern(filePattern);
        RenumberUserQueries();
        return query;
    }
    // The chart on the view's graph window, painted once so that its plot is laid out.
    GraphInputDataPtr Chart(std::vector<double> xs, std::vector<int64_t> lines, bool time) {
        auto data = std::make_shared<GraphInputData>();
        data->kind = Columns;
        data->timeValues = time;
        GraphSeries series;
        for (const double x : xs) series.push_back({x, 1});
        data->series.push_back(series);
        data->pointLines = std::move(lines);
        data->xAxis.viewMin = xs.front() - 0.5;
        data->xAxis.viewMax = xs.back() + 0.5;
        data->xAxis.dataMin = xs.front();
        data->xAxis.dataMax = xs.back();
        data->yAxis.viewMax = data->yAxis.dataMax = 1;
        View().SetExternalData(data);
        plat::InvalidateRect(View().Graph().GetHwnd(), nullptr, false);
        plat::UpdateWindow(View().Graph().GetHwnd());
        return data;
    }
    // The client x of point x on the chart's axis, kept inside the plot (its right edge is not).
    int32_t PixelOf(double x) {
        const plat::Rect& plot = View().Graph().Painter().GetPlot();
        const GraphAxis& axis = View().Graph().Painter().GetData()->xAxis;
        const auto pixel =
            plot.left +
            int32_t(std::floor((x - axis.viewMin) / (axis.viewMax - axis.viewMin) * plot.Width()));
        return std::clamp(pixel, plot.left, plot.right - 1);
    }
    void ClickAt(double x) {
        const plat::Rect& plot = View().Graph().Painter().GetPlot();
        plat::SendMessage(View().Graph().GetHwnd(), plat::WM_LBUTTONDOWN, 0,
                          plat::MakeLParam(uint16_t(PixelOf(x)), uint16_t(plot.top + plot.Height() / 2)));
    }

    PopupHost host;
    std::unique_ptr<ToolbarClientWindow<CStatisticView>> pane;
};

TEST_F(StatisticViewTest, TheQueryBarNamesTheQueryTheMacroDataOrNone) {
    EXPECT_EQ(Items(), (std::vector<std::u16string>{u"33173:", u"105:---", u"33174:...", u"0:"}));
    View().SetQuery(BuiltInQueryUids[1]);
    View().UpdateToolbar();
    EXPECT_EQ(Items()[1], u"105:Find matches by line");
    EXPECT_EQ(pane->Toolbar().GetItems()[1].kind, eToolbarItem_InputField);
    EXPECT_EQ(pane->Toolbar().GetItems()[2].kind, eToolbarItem_Text);
    View().SetExternalData(std::make_shared<GraphInputData>());
    EXPECT_EQ(Items()[1], u"105:extern / macro");
    // A choice from the query popup drops the macro data.
    host.choice = 2;
    View().OnToolbarClick(CStatisticView::kItemQuery);
    EXPECT_EQ(host.offered, GetQueryNames());
    EXPECT_EQ(View().ExternalData(), nullptr);
    EXPECT_EQ(Items()[1], u"105:" + host.offered[2]);
    host.choice = -1;
    View().OnToolbarClick(CStatisticView::kItemQuery);
    EXPECT_EQ(Items()[1], u"105:" + host.offered[2]) << "no choice changes nothing";
    EXPECT_EQ(plat::GetWindowText(View().Graph().GetHwnd()).rfind(u"Client ", 0), 0u);
}

TEST_F(StatisticViewTest, AutoRunRunsUserQueriesOnFilesTheirPatternNames) {
    const CIQuerySetting access = UserQuery(u"access", u"access.*\\.log");
    const CIQuerySetting every = UserQuery(u"every", u"");
    const CIQuerySetting broken = UserQuery(u"broken", u"access(");
    struct Case {
        const CIQuerySetting* query;
        const char16_t* path;
        bool runs;
    };
    const Case cases[] = {
        {&access, u"/var/log/access_2024.log", true},
        {&access, u"/var/log/error.log", false},
        {&access, u"/var/log/access_2024.log.1", false},
        {&every, u"/var/log/error.log", true},
        {&every, u"/x/notes.txt", true},
        {&broken, u"/var/log/access(.log", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.path));
        FakeFile file(c.path);
        View().SetQuery(c.query->getUid());
        View().SetFile(&file);
        EXPECT_EQ(file.runs.size(), c.runs ? 1u : 0u);
        View().SetFile(nullptr);
    }
    // Built-in queries never run, AutoRun or not.
    CIQuerySetting byLine = GetBuiltInQuery(1);
    byLine.setAutoRun(true);
    FakeFile file(u"/var/log/access_2024.log");
    View().SetQuery(byLine.getUid());
    View().SetFile(&file);
    View().RunQuery();
    EXPECT_TRUE(file.runs.empty());
}

TEST_F(StatisticViewTest, AClickGoesToTheNearestLineLeftThenRightOrToTheTime) {
    FakeFile file(u"/a.log");
    View().SetFile(&file);
    Chart({0, 1, 2, 3, 4}, {-1, 7, -1, -1, 9}, false);
    ASSERT_GT(View().Graph().Painter().GetPlot().Width(), 0);
    for (const double x : {3.0, 2.0, 0.0, 4.0}) ClickAt(x);
    EXPECT_EQ(file.shownLines, (std::vector<int64_t>{7, 7, 7, 9}));
    // A time axis without lines: the point's time.
    Chart({1e6, 2e6, 3e6}, {}, true);
    ClickAt(2e6);
    EXPECT_EQ(file.shownTimes, std::vector<int64_t>{2000000});
    View().SetQuery(BuiltInQueryUids[1]);
    View().OnFileClosed(&file);
    EXPECT_EQ(View().Graph().Painter().GetData(), nullptr) << "No data available";
    // Without a file the go-to is ignored.
    Chart({0, 1}, {3, 4}, false);
    ClickAt(1);
    EXPECT_EQ(file.shownLines.size(), 4u);
}

TEST_F(StatisticViewTest, ACollapsedPlotHasNoPoint) {
    Chart({0, 1, 2}, {1, 2, 3}, false);
    EXPECT_EQ(View().Graph().HitPoint(PixelOf(1), -1), 1);
    plat::MoveWindow(View().Graph().GetHwnd(), 0, 0, 0, 0, true);
    plat::UpdateWindow(View().Graph().GetHwnd());
    EXPECT_LE(View().Graph().Painter().GetPlot().Width(), 0);
    EXPECT_EQ(View().Graph().HitPoint(10, -1), -1);
}

TEST_F(StatisticViewTest, TheHoverBoxGoesAtTheNextTickAfterTheCursorLeft) {
    auto data = Chart({0, 1, 2, 3}, {0, 1, 2, 3}, false);
    data->kind = XYDiagram;
    const plat::Hwnd graph = View().Graph().GetHwnd();
    const plat::Rect& plot = View().Graph().Painter().GetPlot();
    const plat::Point inside{PixelOf(1), plot.top + plot.Height() / 2};
    plat::SetCursorPos(plat::ClientToScreen(graph, inside));
    plat::SendMessage(graph, plat::WM_MOUSEMOVE, 0, plat::MakeLParam(uint16_t(inside.x), uint16_t(inside.y)));
    ASSERT_TRUE(View().Graph().HoverShown());
    plat::test::Clock().Advance(CStatisticGraphView::kHoverIntervalMs);
    EXPECT_TRUE(View().Graph().HoverShown()) << "the cursor is still inside";
    plat::SetCursorPos({-500, -500});
    plat::test::Clock().Advance(CStatisticGraphView::kHoverIntervalMs - 1);
    EXPECT_TRUE(View().Graph().HoverShown());
    plat::test::Clock().Advance(1);
    EXPECT_FALSE(View().Graph().HoverShown());
}

TEST_F(StatisticViewTest, TheCornersToggleTheQueryBar) {
    ASSERT_TRUE(View().IsQueryBarVisible());
    plat::SendMessage(View().GetHwnd(), plat::WM_LBUTTONDOWN, 0, plat::MakeLParam(1, 1));
    EXPECT_FALSE(View().IsQueryBarVisible());
    EXPECT_TRUE(View().Graph().IsCollapsed());
    plat::SendMessage(View().Graph().GetHwnd(), plat::WM_LBUTTONDOWN, 0, plat::MakeLParam(1, 1));
    EXPECT_TRUE(View().IsQueryBarVisible());
    EXPECT_FALSE(View().Graph().IsCollapsed());
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

TEST_F(StatisticViewTest, DensityWaitsForTheLineIndexIsReusedAndIsDroppedWhenTheFileChanges) {
    CIQuerySetting density = GetBuiltInQuery(2);
    ASSERT_TRUE(density.get());
    density.setMaxTopResults(10);
    FakeFile file(u"/a.log");
    file.source.times = std::vector<int64_t>(100, 0);
    for (size_t i = 0; i < 100; ++i) file.source.times[i] = 10'000'000 + int64_t(i) * 1'000'000;
    file.source.indexComplete = false;
    View().SetQuery(density.getUid());
    View().SetFile(&file);
    EXPECT_EQ(View().Graph().Painter().GetData(), nullptr) << "not before the line index is complete";
    file.source.indexComplete = true;
    plat::SendMessage(View().GetHwnd(), CStatisticView::QueryChangedMessageId());
    const GraphInputDataPtr first = View().Graph().Painter().GetData();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->series.at(0).size(), 10u);
    double lines = 0;
    for (const GraphPoint& p : first->series[0]) lines += p.y;
    EXPECT_EQ(lines, 100);
    View().SetFile(&file);
    EXPECT_EQ(View().Graph().Painter().GetData(), first) << "reused while n is unchanged";
    View().OnFileChanged(file.Window(), file.source.GetFileId());
    const GraphInputDataPtr rebuilt = View().Graph().Painter().GetData();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, first) << "the change drops the cached data";
}

}  // namespace
}  // namespace vuna::test

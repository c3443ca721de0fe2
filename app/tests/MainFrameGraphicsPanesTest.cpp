/*
 * Starts the frame with different numbers of graphics panes and checks what the panes show and
 * what survives a close. A test stores its settings in the configuration first and then calls
 * Start. The close message, followed by a drain, writes the panes' state back to that
 * configuration, where the test or a second frame reads it. The last test sends the matches of a
 * log view's find into the histogram of the first pane, which fills while messages are pumped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/frame/StatisticPanes.h"
#include "graphs/QueryHelpers.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

using MainFrameGraphicsPanesTest = MainFrameFixture;

TEST_F(MainFrameGraphicsPanesTest, TheNumberOfPanesFollowsGraphicsWindowsNumberUpToTen) {
    struct Case {
        int32_t number;
        size_t panes;
    };
    // The two ends of the range: 0 makes no pane at all, and 25 is cut to 10.
    for (const Case c : {Case{0, 0}, Case{25, 10}}) {
        SCOPED_TRACE(c.number);
        CIAppConfig config = config::GetAppConfigRoot();
        config.setGraphicsWindowsNumber(c.number);
        m_frame = std::make_unique<CMainFrame>();
        Start();
        StatisticPanes& panes = m_frame->GraphicsPanes();
        ASSERT_EQ(panes.Count(), c.panes);
        if (c.panes == 10) {
            EXPECT_EQ(plat::GetWindowText(panes.At(0).GetHwnd()), u"Graphics I");
            EXPECT_EQ(plat::GetWindowText(panes.At(9).GetHwnd()), u"Graphics X");
            // Pane number 15 of the frame is the last graphics pane, index 9, so the frame's
            // numbering and the order of these panes must change together.
            EXPECT_EQ(m_frame->GetPaneWindow(15), panes.At(9).GetHwnd());
            EXPECT_GE(config.get()->GetGraphConfigCount(), 10u);
        }
        plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
        plat::test::Drain();
    }
}

TEST_F(MainFrameGraphicsPanesTest, PanesShowTheStoredQueriesAndTheCloseStoresThemAgain) {
    CIAppConfig config = config::GetAppConfigRoot();
    GetBuiltInQuery(0);
    CIQuerySetting user(config.get()->AddNewQuery(), false);
    user.setName(u"errors");
    RenumberUserQueries();
    // Copied after the renumbering, so the uid compared below is the one the query has when the
    // frame starts.
    const std::u16string userUid = user.getUid();
    config.setGraphicsWindowsNumber(3);
    CIRecentSettings recent = config.getRecentSettings();
    recent.clearDefaultQuery();
    // One stored query for three panes: pane 0 takes it, while panes 1 and 2 have no entry and
    // fall back to the default uid.
    recent.addDefaultQuery(userUid.c_str(), true);
    Start();
    StatisticPanes& panes = m_frame->GraphicsPanes();
    ASSERT_EQ(panes.Count(), 3u);
    EXPECT_EQ(std::u16string(panes.At(0).Client().GetQuery().getUid()), userUid);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(std::u16string(panes.At(i).Client().GetQuery().getUid()), StatisticPanes::kDefaultQueryUid);
    plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
    plat::test::Drain();
    // The close writes one uid per pane, so the list has grown from one entry to three, with the
    // fallback written out for panes 1 and 2.
    std::vector<std::u16string> stored;
    for (uint64_t i = 0; i < recent.getDefaultQueryCount(); ++i)
        stored.emplace_back(recent.getDefaultQueryAt(i));
    EXPECT_EQ(stored, (std::vector<std::u16string>{userUid, StatisticPanes::kDefaultQueryUid,
                                                   StatisticPanes::kDefaultQueryUid}));
}

// Each pane's query bar comes back as it was left: the frame stores one graph entry per pane.
TEST_F(MainFrameGraphicsPanesTest, TheQueryBarOfEachPaneIsStoredAtItsPlace) {
    CIAppConfig config = config::GetAppConfigRoot();
    config.setGraphicsWindowsNumber(3);
    Start();
    StatisticPanes& panes = m_frame->GraphicsPanes();
    ASSERT_EQ(panes.Count(), 3u);
    // One toggle hides the bar, as it is visible at first. The middle pane is used so that an
    // entry stored one place too early or too late would be noticed.
    panes.At(1).Client().ToggleQueryBar();
    ASSERT_FALSE(panes.At(1).Client().IsQueryBarVisible());
    plat::SendMessage(m_frame->GetHwnd(), 0x0010 /* WM_CLOSE */, 0, 0);
    plat::test::Drain();
    ASSERT_GE(config.get()->GetGraphConfigCount(), 3u);
    for (uint64_t i = 0; i < 3; ++i) {
        const CIGraphConfig graph(config.get()->GetGraphConfigAt(i), false);
        EXPECT_EQ(graph.getSelectVisible(), i != 1) << i;
    }
    // The next start reads them back: only the second pane opens without its bar.
    m_frame = std::make_unique<CMainFrame>();
    Start();
    StatisticPanes& again = m_frame->GraphicsPanes();
    ASSERT_EQ(again.Count(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(again.At(i).Client().IsQueryBarVisible(), i != 1) << i;
}

// Changed colours reach the charts through the frame's update of all views, not only the views.
TEST_F(MainFrameGraphicsPanesTest, ChangedColoursReachEveryPanesChart) {
    CIAppConfig config = config::GetAppConfigRoot();
    config.setGraphicsWindowsNumber(2);
    Start();
    StatisticPanes& panes = m_frame->GraphicsPanes();
    ASSERT_EQ(panes.Count(), 2u);
    CIVunaColoring coloring = config.getAppearance().getColoring();
    ASSERT_TRUE(coloring.get());
    // The three bytes of each colour differ, so swapped channels would fail the comparison. Both
    // values fit in 24 bits and stay positive as int32_t.
    const plat::ColorRef background = 0x123456;
    const plat::ColorRef text = 0x00ABCD;
    coloring.setStandardBg(int32_t(background));
    coloring.setStandardFg(int32_t(text));
    // Storing the colours does not yet change the painters; without this check the comparison
    // after the message would prove nothing.
    for (size_t i = 0; i < 2; ++i)
        ASSERT_NE(panes.At(i).Client().Graph().Painter().GetBackground(), background) << i;
    plat::SendMessage(m_frame->GetHwnd(), plat::RegisterWindowMessage(u"UpdateAllViews"), 0x5E, 1);
    plat::test::Drain();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(panes.At(i).Client().Graph().Painter().GetBackground(), background) << i;
        EXPECT_EQ(panes.At(i).Client().Graph().Painter().GetTextColour(), text) << i;
    }
}

TEST_F(MainFrameGraphicsPanesTest, TheActiveViewsFindFillsTheByLineHistogram) {
    Start({Orvik::fromUtf8(WriteLog("a.log", 100))});
    StatisticPanes& panes = m_frame->GraphicsPanes();
    ASSERT_GE(panes.Count(), 1u);
    CFileView* active = m_frame->GetActiveView(true);
    CLargeFileView* log = active ? active->GetLogView() : nullptr;
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return panes.At(0).Client().GetFile() != nullptr; }));
    // Lines 1 and 10-19 hold "line 1": eleven matches.
    FindParameters find;
    find.option7 = 1;
    FindExpression expression;
    expression.text = u"line 1";
    expression.narrowText = "line 1";
    find.expressions.push_back(expression);
    ASSERT_TRUE(log->StartFind(find, nullptr, false));
    // The data is fetched anew in each round, as it can be missing or without a series at first.
    // The y values of the first series add up to the matches, 1 + 10 = 11, and whole numbers this
    // small compare exactly as doubles.
    ASSERT_TRUE(PumpUntil([&] {
        const auto data = panes.At(0).Client().Graph().Painter().GetData();
        double sum = 0;
        if (data && !data->series.empty())
            for (const GraphPoint& p : data->series[0]) sum += p.y;
        return sum == 11;
    }));
    const auto data = panes.At(0).Client().Graph().Painter().GetData();
    ASSERT_NE(data, nullptr);
    // The 89 lines without a match have a point too, so the size is the number of lines and not of
    // matches.
    EXPECT_EQ(data->series.at(0).size(), 100u) << "100 lines in buckets of one";
}

}  // namespace
}  // namespace vuna::test

#include <memory>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/frame/MainFrameApplicationHost.h"
#include "automation/ApplicationImpl.h"
#include "automation/AutomationException.h"
#include "automation/ViewImpl.h"
#include "dialogs/CUserInputDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "views/CLogView.h"

namespace vuna {
namespace {

// The Application object over a real frame; Views are not made here, the factory records what
// it was asked for.
class MainFrameApplicationHostTest : public test::MainFrameFixture {
protected:
    std::vector<CFileView*> made;
};

TEST_F(MainFrameApplicationHostTest, OpensFindsAndArrangesTheFramesViews) {
    Start();
    MainFrameApplicationHost frameHost(*m_frame, [this](CFileView* view) {
        made.push_back(view);
        return nullptr;
    });
    vna::ApplicationImpl app(frameHost);
    const std::string first = WriteLog("first.log", 20);
    const std::string second = WriteLog("second.log", 20);
    app.Open(Orvik::fromUtf8(first).c_str(), false, true, true);
    app.Open(Orvik::fromUtf8(second).c_str(), false, true, true);
    ASSERT_EQ(app.getViewCount(), 2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(app.IsOpen(Orvik::fromUtf8(first).c_str()));
    // A second open of an open path hands out that view and opens nothing.
    app.Open(Orvik::fromUtf8(first).c_str(), false, true, true);
    EXPECT_EQ(app.getViewCount(), 2);
    EXPECT_EQ(made.back(), made.front());
    app.GetView(1);
    EXPECT_EQ(made.back(), m_frame->Views()[1]);
    try {
        app.GetView(2);
        ADD_FAILURE() << "GetView(2) raised nothing";
    } catch (vna::AutomationException* thrown) {
        EXPECT_EQ(vna::TakeException(thrown)->Message(), u"Invalid index for view access!");
    }
    // Arranging runs the frame's own command and keeps the views.
    app.ArrangeWindows(0);
    plat::test::Drain();
    EXPECT_EQ(app.getViewCount(), 2);
    app.WriteMessage(u"one\r\ntwo", 0, nullptr);
    ASSERT_GE(m_frame->MacroPane().Lines().size(), 2u);
    std::u16string output = app.getMacroOutput();
    EXPECT_NE(output.find(u"one\r\ntwo\r\n"), std::u16string::npos);
    app.CloseAll();
    plat::test::Drain();
    EXPECT_EQ(app.getViewCount(), 0);
}

// Find in files, the statistics panes and the merge settings of the real frame.
TEST_F(MainFrameApplicationHostTest, FindInFilesQueriesAndGraphsReachTheFramesPanes) {
    const std::u16string a = Orvik::fromUtf8(WriteLog("a.log", 20));
    Start();
    MainFrameApplicationHost frameHost(*m_frame, {});
    vna::ApplicationImpl app(frameHost);
    // With wait the call returns once the frame's search has ended and the pane holds its rows.
    app.FindInFiles(u"line 1", a.c_str(), 0, false, false, true, false, true);
    EXPECT_FALSE(m_frame->FindInFilesRunning().load());
    EXPECT_EQ(app.getFindInFileMatches(), 11u) << "lines 1 and 10 to 19";
    EXPECT_EQ(app.getFindInFilesFiles(), std::vector<std::u16string>{a});
    const std::vector<vna::FindInFileMatchInfo*> infos = app.getFindInFileMatchInfos();
    ASSERT_EQ(infos.size(), 11u);
    EXPECT_EQ(infos[0]->File, a);
    for (vna::FindInFileMatchInfo* info : infos) delete info;
    // Selecting a match shows it in a view of its file.
    app.SelectFindInFilesMatch(0);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->Views().size() == 1; }));
    app.SelectFindInFilesMatch(99);
    app.FindInFiles(u"line 1", a.c_str(), 0, true, false, true, false, true);
    EXPECT_TRUE(m_frame->FindInFilesPane().Client().IsCountOnly());

    const uint32_t panes = uint32_t(m_frame->GraphicsPanes().Count());
    ASSERT_GT(panes, 0u);
    try {
        app.SelectQuery(int32_t(panes), u"q");
        ADD_FAILURE() << "SelectQuery past the panes raised nothing";
    } catch (vna::AutomationException* thrown) {
        EXPECT_NE(vna::TakeException(thrown)->Message().find(u"for graphic output"), std::u16string::npos);
    }
    EXPECT_TRUE(app.SelectQuery(0, u"no such query"));
    vna::GraphData graph;
    graph.XYGraphData = {{{{1.0, 2.0}}, 0x0000FF, u"xy", 1.0}};
    app.ShowGraph(int32_t(panes) - 1, &graph);
    const GraphInputDataPtr& shown = m_frame->GraphicsPanes().At(panes - 1).Client().ExternalData();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind, XYDiagram);

    // Merges write in the configured encoding, not in a fixed one.
    m_frame->AppConfig().setDefaultCodePage(u"windows-1252");
    EXPECT_EQ(frameHost.MergeEncoding(), u"windows-1252");
}

// The View object's windows operations over the real frame's dock panes.
TEST_F(MainFrameApplicationHostTest, ViewsMoveBetweenTheFramesPanes) {
    Start();
    std::vector<CFileView*> views;
    for (const char* name : {"a.log", "b.log", "c.log"})
        views.push_back(m_frame->OpenFile(Orvik::fromUtf8(WriteLog(name, 5))));
    plat::test::Drain();
    ASSERT_EQ(m_frame->Views().size(), 3u);
    ASSERT_EQ(m_frame->GetSortedPanes().size(), 1u) << "the three open as tabs of one pane";
    vna::ViewImpl a(views[0]), b(views[1]), c(views[2]);
    EXPECT_EQ(a.getPaneIndex(), 0);
    EXPECT_EQ(c.getTabIndex(), 2);

    // Dock mode 2 (right): a new pane right of the first holds b.
    b.Move(0, nullptr, 2, 0);
    plat::test::Drain();
    ASSERT_EQ(m_frame->GetSortedPanes().size(), 2u);
    EXPECT_EQ(b.getPaneIndex(), 1);
    EXPECT_EQ(a.getPaneIndex(), 0);
    // Tabbed into the pane of a target view, at its tab index; a pane index past the last is the last.
    c.Move(0, &b, 0, 0);
    plat::test::Drain();
    EXPECT_EQ(c.getPaneIndex(), 1);
    EXPECT_EQ(c.getTabIndex(), 0);
    EXPECT_EQ(b.getTabIndex(), 1);
    // A pane index past the last is the last pane; the tab index is held to the strip's end.
    a.Move(9, nullptr, 0, 5);
    plat::test::Drain();
    ASSERT_EQ(m_frame->GetSortedPanes().size(), 1u) << "the pane a left is gone";
    EXPECT_EQ(a.getTabIndex(), 2);
    // Dock mode 4 (bottom): a new pane below holds b; alone there it cannot move into its own pane.
    b.Move(0, nullptr, 4, 0);
    plat::test::Drain();
    ASSERT_EQ(m_frame->GetSortedPanes().size(), 2u);
    EXPECT_EQ(b.getPaneIndex(), 1);
    b.Move(1, nullptr, 0, 0);
    b.Move(1, nullptr, 1, 0);
    plat::test::Drain();
    EXPECT_EQ(m_frame->GetSortedPanes().size(), 2u);
    EXPECT_EQ(b.getPaneIndex(), 1);
    EXPECT_EQ(m_frame->Views().size(), 3u);
    // Mode 5 moves nothing.
    const int32_t before = c.getPaneIndex();
    c.Move(0, nullptr, 5, 0);
    EXPECT_EQ(c.getPaneIndex(), before);

    // A copy opened through the frame comes back as a view of its own.
    std::unique_ptr<vna::View> copy(a.SaveCopyAs(Orvik::fromUtf8(m_temp / "copy.log").c_str(), true));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getLines(), 5);
    EXPECT_EQ(m_frame->Views().size(), 4u);
}

// A macro's question as a user answers it: the box's text on OK, nothing on Cancel, and the focus
// back where it was.
TEST_F(MainFrameApplicationHostTest, QueryUserInputGivesTheTypedTextOnOkOnly) {
    Start();
    MainFrameApplicationHost frameHost(*m_frame, [](CFileView*) { return nullptr; });
    vna::ApplicationImpl app(frameHost);
    struct Seen {
        std::u16string caption, box;
        plat::Hwnd owner;
    } seen;
    int32_t button = plat::IDOK;
    CMainFrame::SetToolDialogRunner([&](CToolDialog& dialog, plat::Hwnd owner) {
        EXPECT_TRUE(dialog.Create(owner));
        seen = {plat::GetWindowText(dialog.GetHwnd()),
                plat::GetDlgItemText(dialog.GetHwnd(), CUserInputDialog::kInputId), owner};
        plat::SetDlgItemText(dialog.GetHwnd(), CUserInputDialog::kInputId, u"typed");
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(button), 0);
        return intptr_t(button);
    });
    const plat::Hwnd focus = plat::GetFocus();
    EXPECT_EQ(app.queryUserInput(u"Which host?", u"alpha"), u"typed");
    EXPECT_EQ(seen.caption, u"Which host?");
    EXPECT_EQ(seen.box, u"alpha");
    EXPECT_EQ(seen.owner, m_frame->GetHwnd());
    EXPECT_EQ(plat::GetFocus(), focus);

    button = plat::IDCANCEL;
    EXPECT_EQ(app.queryUserInput(nullptr, nullptr), u"") << "Cancel gives nothing, whatever the box held";
    EXPECT_EQ(seen.caption, u"Please enter input (macro query):");
    EXPECT_EQ(seen.box, u"");
    CMainFrame::SetToolDialogRunner({});
}

}  // namespace
}  // namespace vuna

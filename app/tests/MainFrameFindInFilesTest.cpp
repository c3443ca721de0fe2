#include <algorithm>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "find/CFindInFilesResultView.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

FindParameters OneExpression(const std::u16string& text, bool count = false) {
    FindParameters p;
    FindExpression e;
    e.text = text;
    p.expressions.push_back(e);
    p.countOnly = count;
    return p;
}

// The frame with its own search service: the engine searches fixture files on the thread pool and
// the "Find in files" pane shows what they report.
class MainFrameFindInFilesTest : public MainFrameFixture {
protected:
    CFindInFilesResultView& Pane() { return m_frame->FindInFilesPane().Client(); }
    // Starts the scope's search and runs the messages until the frame heard of its end.
    bool Run(const std::u16string& scope, const FindParameters& parameters) {
        m_frame->FindInFilesScope(scope, false, parameters);
        return PumpUntil([&] { return !m_frame->FindInFilesRunning().load() && Pane().ResultSet(); });
    }
    std::vector<std::u16string> SortedRows(bool textOnly = false) {
        std::vector<std::u16string> rows;
        for (int64_t r = 0; r < Pane().Layout().lineCount; ++r) {
            std::u16string text;
            int32_t prefix = 0;
            if (Pane().GetRowText(r, text, prefix, textOnly)) rows.push_back(text);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static std::vector<std::u16string> Sorted(std::vector<std::u16string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    std::u16string Folder() { return Orvik::fromUtf8(m_temp.Path()); }
};

// A folder scope, then the last results, then a count from the same files; the summary, the
// progress rule's last step and the end of the running state.
TEST_F(MainFrameFindInFilesTest, FolderLastResultsAndCount) {
    const std::u16string a = Orvik::fromUtf8(WriteLog("a.log", 20));
    const std::u16string b = Orvik::fromUtf8(WriteLog("b.log", 20));
    WriteLog("c.txt", 20);
    Start();
    config::GetAppConfigRoot().getAppearance().setShowFullFileNames(false);

    ASSERT_TRUE(Run(Folder() + u"/*.log", OneExpression(u"line 1")));
    // "line 1" is in lines 1 and 10 to 19 of each file.
    EXPECT_EQ(Pane().Layout().lineCount, 22);
    EXPECT_EQ(Sorted(Pane().GetResultFiles()), (std::vector<std::u16string>{a, b}));
    EXPECT_EQ(SortedRows().front(), u"a.log(11) : 2026-12-31 10:00:00 INFO line 10");
    EXPECT_EQ(Pane().ToolbarText(),
              u"Search line 1 in " + Folder() +
                  u"/*.log\": 22 matches in 2 files (2 total files, used time " +
                  CFindInFilesResultView::FormatElapsed(Pane().ResultSet()->elapsedSeconds) + u")");
    EXPECT_EQ(m_frame->FindInFilesProgressRule().LastPosted(), 100);
    EXPECT_EQ(plat::GetFocus(), Pane().GetHwnd()) << "the pane takes the focus";

    ASSERT_TRUE(Run(u"LastResults", OneExpression(u"line 5")));
    EXPECT_EQ(SortedRows(true), (std::vector<std::u16string>{u"2026-12-31 10:00:00 INFO line 5",
                                                             u"2026-12-31 10:00:00 INFO line 5"}));
    EXPECT_EQ(Pane().SearchLocation(), u"all recent find results.");

    ASSERT_TRUE(Run(Folder() + u"/*.log", OneExpression(u"line 1", true)));
    EXPECT_TRUE(Pane().IsCountOnly());
    EXPECT_EQ(SortedRows(),
              (std::vector<std::u16string>{u"      11 matches in a.log", u"      11 matches in b.log"}));
    EXPECT_TRUE(m_frame->FindInFilesHasRun());
}

// Two views of one file: searched once, shown once per view, each row opening its own view.
TEST_F(MainFrameFindInFilesTest, OpenFilesShowsAFileOncePerView) {
    const std::u16string a = Orvik::fromUtf8(WriteLog("a.log", 20));
    const std::u16string b = Orvik::fromUtf8(WriteLog("b.log", 20));
    Start({a, b});
    ASSERT_TRUE(m_frame->OpenFile(a));
    ASSERT_EQ(m_frame->Views().size(), 3u);
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(m_frame->Views().begin(), m_frame->Views().end(),
                           [](CFileView* v) { return v->GetLogView()->AreLinePositionsValid(); });
    }));

    ASSERT_TRUE(Run(u"OpenFiles", OneExpression(u"line 7")));
    EXPECT_EQ(Sorted(Pane().GetResultFiles()), (std::vector<std::u16string>{a, a, b}));
    ASSERT_EQ(Pane().Layout().lineCount, 3);
    EXPECT_EQ(Pane().ResultSet()->GetFilesSearched(), 2u);
    EXPECT_EQ(Pane().SearchLocation(), u"all open files");

    // Each row of a brings its own view to the front.
    std::vector<CLargeFileView*> shown;
    for (int64_t r = 0; r < 3; ++r) {
        Pane().OpenRow(r);
        plat::test::Drain();
        CFileView* active = m_frame->GetActiveView(false);
        ASSERT_NE(active, nullptr);
        shown.push_back(active->GetLogView());
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::unique(shown.begin(), shown.end()), shown.end()) << "three rows, three views";

    // The row of a view closed since opens nothing: the active view stays.
    CFileView* closing = m_frame->GetActiveView(false);
    int64_t closedRow = -1;
    for (int64_t r = 0; r < 3; ++r) {
        Pane().OpenRow(r);
        plat::test::Drain();
        if (m_frame->GetActiveView(false) == closing) closedRow = r;
    }
    ASSERT_GE(closedRow, 0);
    m_frame->CloseViewByWindow(closing->GetHwnd(), true);
    plat::test::Drain();
    ASSERT_EQ(m_frame->Views().size(), 2u);
    CFileView* before = m_frame->GetActiveView(false);
    const size_t views = m_frame->Views().size();
    Pane().OpenRow(closedRow);
    plat::test::Drain();
    EXPECT_EQ(m_frame->GetActiveView(false), before);
    EXPECT_EQ(m_frame->Views().size(), views);
}

// A second search started while the first runs shows only its own rows; closing the program
// during a search waits for it.
TEST_F(MainFrameFindInFilesTest, ASecondSearchAndClosingDuringASearch) {
    for (int i = 0; i < 12; ++i) WriteLog("f" + std::to_string(i) + ".log", 4000);
    Start();
    m_frame->FindInFilesScope(Folder() + u"/*.log", false, OneExpression(u"INFO"));
    ASSERT_TRUE(Run(Folder() + u"/f1.log", OneExpression(u"line 3999")));
    plat::test::Drain();
    EXPECT_EQ(Pane().Layout().lineCount, 1);
    EXPECT_EQ(Pane().GetResultFiles().size(), 1u);
    EXPECT_EQ(Pane().ResultSet()->GetTotalMatches(), 1u);

    m_frame->FindInFilesScope(Folder() + u"/*.log", false, OneExpression(u"INFO"));
    EXPECT_TRUE(m_frame->FindInFilesRunning().load());
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    EXPECT_FALSE(m_frame->FindInFilesRunning().load());
}

}  // namespace
}  // namespace vuna

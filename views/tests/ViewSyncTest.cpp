#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "views/CFileView.h"
#include "views/PositionSyncRecord.h"

namespace vuna::test {
namespace {

// Time offsets count in microseconds, so this is one second.
constexpr int64_t kSecond = 1000000;

// Makes a stamp from seconds since midnight, in the format SetUp registers: 36000 gives 10:00:00
// and 36300 gives 10:05:00. The date is fixed and the hour wraps, so from 86400 on the times start
// again at 00:00:00 of the same day.
std::string Clock(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "2024-01-15 %02d:%02d:%02d.000", int(seconds / 3600 % 24),
                  int(seconds / 60 % 60), int(seconds % 60));
    return text;
}

// The main frame as synchronised views need it: "CMainFrame::SyncTimestamps" reaches every other
// view while the send runs; commands and line-detail notices are recorded.
class SyncFrame : public plat::Window {
public:
    // Not owned. A test that opens a new first view or closes one itself has to clear the list, or
    // a sync would still go to the old view.
    std::vector<CLargeFileView*> views;
    int syncs = 0;
    std::vector<plat::WParam> commands;
    // Runs inside the sender's change of line, which lets a test step in while that view is still
    // moving. It may be empty.
    std::function<void(plat::Hwnd)> onLineDetails;

    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        result = 0;
        if (msg == SyncTimestampsMessageId()) {
            ++syncs;
            const auto* record = plat::UnpackPointer<const PositionSyncRecord>(lParam);
            // The sender is skipped here, although a view must also ignore its own record, as a
            // test below checks directly.
            for (CLargeFileView* v : views) {
                if (v != record->sender) v->OnPositionSync(*record);
            }
            return true;
        }
        if (msg == UpdateLineDetailsMessageId()) {
            if (onLineDetails) onLineDetails(plat::Hwnd::FromParam(uintptr_t(lParam)));
            return true;
        }
        if (msg == plat::WM_COMMAND) {
            commands.push_back(wParam);
            return true;
        }
        // Other messages of the view table count as handled with result 0; everything else is left
        // to the default handling.
        return !NameOfViewMessage(msg).empty();
    }
};

class ViewSyncTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        ASSERT_TRUE(m_syncFrame.Create({}, {0, 0, 100, 100}, u"sync frame", plat::WS_POPUP));
        // With the list emptied first, the one pattern that matches Clock decides which lines have
        // a time.
        Config().clearDateTimePattern();
        Config().addDateTimePattern(u"YYYY-MM-DD hh:mm:ss.lll", true);
    }
    // The extra views are shut down while the frame they report to still exists. Their objects are
    // freed only after the drain, and the frame and the fixture's own windows go last.
    void TearDown() override {
        for (Extra& e : m_extra) {
            e.view->OnLineFileEvents();
            e.view->OnFinalMessage();
            plat::DestroyWindow(e.view->GetHwnd());
        }
        plat::test::Drain();
        m_extra.clear();
        plat::DestroyWindow(m_syncFrame.GetHwnd());
        ViewFixture::TearDown();
    }
    plat::Hwnd MainWindow() override { return m_syncFrame.GetHwnd(); }

    // With lockSync a view sends its position at each change of its current line; without it, only
    // when asked. Receiving does not depend on it.
    CIRecentFileSetting Entry(const std::string& path, bool lockSync) {
        CIRecentFileSetting entry = NewEntry(path);
        entry.setLockSync(lockSync);
        return entry;
    }
    // The fixture's view (400 pixels high) on path.
    CLargeFileView* First(const std::string& path, bool lockSync) {
        OpenView(path, Entry(path, lockSync));
        EXPECT_TRUE(PumpUntilIndexed());
        // Listed only once it is indexed, so no sync reaches it before its lines are known.
        m_syncFrame.views.push_back(view.get());
        return view.get();
    }
    // One more view in a per-file window of its own.
    CLargeFileView* Another(const std::string& path, bool lockSync, int32_t height = kViewSize.cy) {
        Extra& e = m_extra.emplace_back();
        e.parent = std::make_unique<plat::Window>();
        EXPECT_TRUE(e.parent->Create(tabs.GetHwnd(), {0, 0, kViewSize.cx, height}, u"file view",
                                     plat::WS_CHILD | plat::WS_VISIBLE));
        e.view = std::make_unique<CLargeFileView>(Orvik::fromUtf8(path), Entry(path, lockSync), 0);
        EXPECT_TRUE(e.view->Create(e.parent->GetHwnd(), {0, 0, kViewSize.cx, height}));
        e.view->InitializeContent();
        CLargeFileView* v = e.view.get();
        EXPECT_TRUE(PumpUntil([v] { return v->AreLinePositionsValid(); }));
        m_syncFrame.views.push_back(v);
        return v;
    }
    std::string Log(const std::string& name) { return WriteLines(name, 500, NumberedLine); }

    SyncFrame m_syncFrame;

private:
    // Members are destroyed in reverse order, so the view goes before the parent that holds its
    // window.
    struct Extra {
        std::unique_ptr<plat::Window> parent;
        std::unique_ptr<CLargeFileView> view;
    };
    std::vector<Extra> m_extra;
};

TEST_F(ViewSyncTest, LockSyncMovesTheOtherViewAndKeepsTheRowAtTheSameHeight) {
    const struct {
        int32_t height;
        bool rowKept;
    } cases[] = {{kViewSize.cy, true}, {kViewSize.cy - 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const std::string path = Log("sync" + std::to_string(c.height) + ".log");
        CLargeFileView* a = First(path, true);
        CLargeFileView* b = Another(path, false, c.height);
        b->SetTopLine(0, -1);
        a->SetTopLine(140, -1);
        // Reset after the scrolling, so that only the change of line is counted.
        m_syncFrame.syncs = 0;
        a->SetCurrentLine(150, false, false, false);
        EXPECT_EQ(m_syncFrame.syncs, 1);
        EXPECT_EQ(b->GetFocusLine(), 150);
        EXPECT_EQ(b->FlashLines(), std::set<int64_t>{150});
        const TreeListPane& pane = b->GetLayout().panes.at(0);
        if (c.rowKept) {
            EXPECT_EQ(pane.topLine, 140);
        } else {
            EXPECT_NE(pane.topLine, 140);
            EXPECT_TRUE(150 >= pane.topLine && 150 < pane.topLine + pane.visibleLinesPartial);
        }
        // The second pass opens new views, and those of this pass must not receive its syncs.
        m_syncFrame.views.clear();
    }
}

// Both views are locked, so an answer from the receiver would show as a second sync, or start an
// endless exchange.
TEST_F(ViewSyncTest, NoSynchronisationComesBack) {
    const std::string path = Log("back.log");
    CLargeFileView* a = First(path, true);
    CLargeFileView* b = Another(path, true);
    m_syncFrame.syncs = 0;
    a->SetCurrentLine(42, false, false, false);
    EXPECT_EQ(b->GetFocusLine(), 42);
    EXPECT_EQ(m_syncFrame.syncs, 1) << "the view moved by the sync sends none of its own";
    b->SetCurrentLine(43, false, false, false);
    EXPECT_EQ(a->GetFocusLine(), 43);
    EXPECT_EQ(m_syncFrame.syncs, 2);
}

TEST_F(ViewSyncTest, ASyncWhileTheReceiverMovesChangesNothing) {
    const std::string path = Log("busy.log");
    CLargeFileView* a = First(path, false);
    CLargeFileView* b = Another(path, false);
    PositionSyncRecord record;
    record.sender = a;
    record.originPath = Orvik::fromUtf8(a->GetOriginalFile()->GetPath());
    record.originLine = record.currentLine = 200;
    bool armed = true;
    // The frame hears of b's move while b still sets its current line.
    m_syncFrame.onLineDetails = [&](plat::Hwnd from) {
        if (armed && from == b->GetHwnd()) b->OnPositionSync(record);
    };
    b->SetCurrentLine(30, false, false, false);
    EXPECT_EQ(b->GetFocusLine(), 30);
    armed = false;
    // The same record is now accepted, which proves that it was refused before only because b was
    // moving.
    b->OnPositionSync(record);
    EXPECT_EQ(b->GetFocusLine(), 200);
    // A record of the view itself changes nothing either.
    record.sender = b;
    record.originLine = record.currentLine = 10;
    b->OnPositionSync(record);
    EXPECT_EQ(b->GetFocusLine(), 200);
}

TEST_F(ViewSyncTest, BroadcastSendsOnlyWhatIsAskedFor) {
    const std::string path = Log("flags.log");
    CLargeFileView* a = First(path, false);
    CLargeFileView* b = Another(path, false);
    a->SetCurrentLine(12, false, false, false);
    m_syncFrame.syncs = 0;
    a->BroadcastPosition(false, false);
    EXPECT_EQ(m_syncFrame.syncs, 0);
    EXPECT_EQ(b->GetFocusLine(), 0);
    a->BroadcastPosition(true, false);
    EXPECT_EQ(m_syncFrame.syncs, 1);
    EXPECT_EQ(b->GetFocusLine(), 12);
}

TEST_F(ViewSyncTest, ASnippetViewMapsLinesThroughItsSourcesSnippets) {
    CLargeFileView* source = First(Log("source.log"), false);
    CLargeFileView* snippets = Another(WriteLines("snippets.log", 5, NumberedLine), false);
    source->SetSnippetView(snippets);
    source->GetLineFile()->AddSnippetLines({10, 11, 12, 40, 41});
    const struct {
        int64_t sourceLine;
        int64_t snippetLine;
    } pairs[] = {{41, 4}, {10, 0}, {12, 2}, {40, 3}};
    for (const auto& p : pairs) {
        source->SetCurrentLine(p.sourceLine, false, false, false);
        source->SendPositionSync();
        EXPECT_EQ(snippets->GetFocusLine(), p.snippetLine) << p.sourceLine;
    }
    // A source line that is no snippet leaves the snippet view where it is.
    source->SetCurrentLine(20, false, false, false);
    source->SendPositionSync();
    EXPECT_EQ(snippets->GetFocusLine(), 3);
    for (const auto& p : pairs) {
        snippets->SetCurrentLine(p.snippetLine, false, false, false);
        snippets->SendPositionSync();
        EXPECT_EQ(source->GetFocusLine(), p.sourceLine) << p.snippetLine;
    }
    // Unlinking from the source's side must also clear the link back, or the snippet view would
    // keep a pointer to it.
    source->SetSnippetView(nullptr);
    EXPECT_EQ(snippets->GetSnippetSource(), nullptr);
}

TEST_F(ViewSyncTest, FilterFinishedSynchronisesTheNamedViewOnly) {
    const std::string path = Log("filter.log");
    CLargeFileView* a = First(path, false);
    CLargeFileView* b = Another(path, false);
    CLargeFileView* c = Another(path, false);
    a->SetCurrentLine(77, false, false, false);
    m_syncFrame.syncs = 0;
    // With a view named in lParam the position goes straight to it, so the frame counts no sync;
    // with 0 it goes through the frame to all the listed views.
    plat::SendMessage(a->GetHwnd(), FilterFinishedMessageId(), 0, b->GetHwnd().ToLParam());
    EXPECT_EQ(b->GetFocusLine(), 77);
    EXPECT_EQ(c->GetFocusLine(), 0);
    EXPECT_EQ(m_syncFrame.syncs, 0);
    plat::SendMessage(a->GetHwnd(), FilterFinishedMessageId(), 0, 0);
    EXPECT_EQ(m_syncFrame.syncs, 1);
    EXPECT_EQ(c->GetFocusLine(), 77);
    // A closing view sends nothing.
    a->OnFinalMessage();
    plat::SendMessage(a->GetHwnd(), FilterFinishedMessageId(), 0, 0);
    EXPECT_EQ(m_syncFrame.syncs, 1);
    m_syncFrame.views.clear();
}

TEST_F(ViewSyncTest, ShowLineAtRowPlacesAndMarksTheLine) {
    CLargeFileView* a = First(Log("rows.log"), false);
    const int32_t rows = a->GetLayout().panes.at(0).visibleLinesPartial;
    // Keeps row 5 of the first case inside the pane.
    ASSERT_GT(rows, 10);
    const struct {
        int64_t line;
        int32_t row;
        bool exact;
        int64_t top;  // -1: only brought into view
        std::set<int64_t> marked;
    } cases[] = {
        {200, 5, true, 195, {200}},
        {300, 0, false, 300, {300, 301}},
        // A row below the pane puts the line on its last row.
        {250, 1000, true, 250 + 1 - rows, {250}},
        {120, -1, true, -1, {120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        a->ShowLineAtRow(c.line, c.row, c.exact);
        EXPECT_EQ(a->GetFocusLine(), c.line);
        EXPECT_EQ(a->FlashLines(), c.marked);
        const TreeListPane& pane = a->GetLayout().panes.at(0);
        if (c.top >= 0) {
            EXPECT_EQ(pane.topLine, c.top);
        } else {
            EXPECT_TRUE(c.line >= pane.topLine && c.line < pane.topLine + pane.visibleLinesPartial);
        }
    }
    // Without a filter the original line is the shown one.
    a->ShowOriginalLineAtRow(40, 3);
    EXPECT_EQ(a->GetFocusLine(), 40);
    EXPECT_EQ(a->GetLayout().panes.at(0).topLine, 37);
}

// A named window is the view's own, its per-file window or a window inside it.
TEST_F(ViewSyncTest, TheViewOfAWindow) {
    const std::string path = Log("named.log");
    CLargeFileView* a = First(path, false);
    EXPECT_EQ(CLargeFileView::ViewFromWindow(a->GetHwnd()), a);
    EXPECT_EQ(CLargeFileView::ViewFromWindow(m_syncFrame.GetHwnd()), nullptr);
    EXPECT_EQ(CLargeFileView::ViewFromWindow({}), nullptr);
    // Created with new and never deleted here, as the object's life ends with its window.
    auto* fileView = new CFileView(Orvik::fromUtf8(path), nullptr, NewEntry(path), false, nullptr);
    ASSERT_TRUE(fileView->Create(tabs.GetHwnd(), {0, 0, 300, 200}));
    plat::Window inner;
    ASSERT_TRUE(inner.Create(fileView->GetLogView()->GetHwnd(), {0, 0, 10, 10}, u"inner", plat::WS_CHILD));
    // The search goes both ways: down from the per-file window to the view inside it, and up from
    // a window within the view.
    EXPECT_EQ(CLargeFileView::ViewFromWindow(fileView->GetHwnd()), fileView->GetLogView());
    EXPECT_EQ(CLargeFileView::ViewFromWindow(inner.GetHwnd()), fileView->GetLogView());
    plat::DestroyWindow(inner.GetHwnd());
    fileView->GetLogView()->OnFinalMessage();
    // Destroying the window deletes the object.
    plat::DestroyWindow(fileView->GetHwnd());
    plat::test::Drain();
}

TEST_F(ViewSyncTest, LogsOfOverlappingTimesMeetAtTheSameTime) {
    // Every 2 s from 10:00:00, and every 3 s from 10:00:01.
    const std::string first = WriteLines(
        "first.log", 400, [](int64_t i) { return Clock(36000 + 2 * i) + " first " + std::to_string(i); });
    const std::string second = WriteLines(
        "second.log", 400, [](int64_t i) { return Clock(36001 + 3 * i) + " second " + std::to_string(i); });
    CLargeFileView* a = First(first, true);
    CLargeFileView* b = Another(second, false);
    a->SetCurrentLine(150, false, false, false);  // 10:05:00
    EXPECT_EQ(b->GetFocusLine(), 100) << "10:05:01, the first line at or after it";
    EXPECT_EQ(b->FlashLines(), std::set<int64_t>{100});
    // The time the record carries is the shown time: the receiver's offset shifts what it finds.
    CITimeSettings settings(b->GetRecentFile().get()->GetTimeSettings(), false);
    // The offset adds 30 s to b's stamps. The shown time 10:05:02 is therefore sought as 36272 s,
    // and the first stamp not before it is 36001 + 3 * 91 = 36274. ApplyTimeSettings has to follow
    // the setters for the view to take them up.
    settings.setTimeOffsetType(1);
    settings.setTimeOffset(30 * kSecond);
    b->ApplyTimeSettings();
    a->SetCurrentLine(151, false, false, false);  // 10:05:02 = 10:04:32 in b's own stamps
    EXPECT_EQ(b->GetFocusLine(), 91);
}

TEST_F(ViewSyncTest, TheTimeOffsetPickTakesTwoTimedLines) {
    const std::string path =
        WriteLines("pick.log", 50, [](int64_t i) { return i == 6 ? "untimed" : Clock(36000 + i) + " pick"; });
    CLargeFileView* a = First(path, false);
    ASSERT_TRUE(a->HasTimestampFormat());
    // A reference to state that outlives the test, so it is reset at the end; otherwise a pick
    // left open could take lines in another test.
    TimeOffsetPickState& pick = TimeOffsetPick();
    pick = TimeOffsetPickState{2, {-1, -1}};
    a->SetCurrentLine(3, false, false, false);
    EXPECT_EQ(pick.countdown, 1);
    a->SetCurrentLine(6, false, false, false);
    EXPECT_EQ(pick.countdown, 1) << "a line without a stamp is no pick";
    EXPECT_TRUE(m_syncFrame.commands.empty());
    a->SetCurrentLine(8, false, false, false);
    // The countdown is also the slot: the first pick lowers it to 1 and fills times[1], the second
    // fills times[0]. It then ends at -1, which stops further picks.
    EXPECT_EQ(pick.countdown, -1);
    EXPECT_EQ(pick.times[1], a->GetLineTime(3));
    EXPECT_EQ(pick.times[0], a->GetLineTime(8));
    // Checked without pumping, so the command must arrive while the second pick is being made, and
    // just once.
    EXPECT_EQ(m_syncFrame.commands, std::vector<plat::WParam>{33077});
    a->SetCurrentLine(9, false, false, false);
    EXPECT_EQ(m_syncFrame.commands.size(), 1u);
    pick = TimeOffsetPickState{};
}

}  // namespace
}  // namespace vuna::test

/*
 * Drives the find results pane against a log view with known matches and checks its rows, cell
 * texts, summary item, selection, export, keys and stored state. The fixture opens a generated log
 * in a view whose main window is a small frame. When a find runs, the view notifies that frame,
 * which passes the results on to the pane. Tests therefore call SetFile before Find and drain the
 * message queue before they read the layout. Many expected values come from the line generator, so
 * changing it also means revisiting the literal line numbers and the 21 second delta.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ViewFixture.h"
#include "engine/FormatDuration.h"
#include "engine/VirtualLineFile.h"
#include "find/CFindResultView.h"
#include "orvik/EventEx.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Keys.h"
#include "views/FindResultNotification.h"
#include "views/PaneOutput.h"
#include "views/ToolbarClientWindow.h"

namespace vuna::test {
namespace {

// The main frame as far as the pane needs one: find results of the views go to the pane as the
// real frame hands them on, and the context-menu requests are kept.
class PaneFrame : public RecordingFrame {
public:
    CFindResultView* pane = nullptr;
    PaneContextRecord context;
    int32_t contextRequests = 0;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        // The pane pointer is null until MakePane sets it and again once TearDown clears it, so a
        // notification outside that span is not handed on.
        if (msg == plat::WM_NOTIFY && pane) {
            const auto* base = plat::UnpackPointer<const FrameNotification>(lParam);
            if (base->header.code == -2200) {
                const FindResultNotification* find = AsFindResultNotification(*base);
                // A notification of another type still updates the pane; its plain payload then
                // serves as the query id.
                pane->UpdateResults(base->header.hwndFrom, find ? find->queryId : base->payload);
            }
        } else if (msg == TabContextMenuMessageId()) {
            // The record is copied because lParam points at the sender's data, while the test
            // reads it after the message has returned.
            context = *plat::UnpackPointer<const PaneContextRecord>(lParam);
            ++contextRequests;
        }
        // Messages handled above fall through as well, so the base still records the notifications
        // and supplies the result. The Ctrl+wheel test reads that record.
        return RecordingFrame::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
};

// Every 7th line holds the word, every 3rd line starts with a time of day.
std::string PaneLine(int64_t i) {
    std::string text = i % 3 == 0 ? "12:00:" + std::to_string(10 + i % 40) + ".000 " : "";
    text += "entry " + std::to_string(i);
    if (i % 7 == 2) text += " needle found";
    return text;
}

class FindResultViewTest : public ViewFixture {
protected:
    static constexpr int64_t kLines = 400;
    static int64_t ExpectedMatches() { return (kLines - 2 + 6) / 7; }

    void SetUp() override {
        ViewFixture::SetUp();
        // The frame has to exist before OpenView, since MainWindow() returns its handle.
        ASSERT_TRUE(
            paneFrame.Create({}, {0, 0, 800, 600}, u"pane frame", plat::WS_POPUP | plat::WS_CLIPCHILDREN));
        // The pattern list is reduced to the one format PaneLine writes before the file is opened,
        // so the delta tests do not depend on the default patterns.
        Config().clearDateTimePattern();
        Config().addDateTimePattern(u"hh:mm:ss.lll", true);
        m_path = WriteLines("find.log", kLines, PaneLine);
        OpenView(m_path, NewEntry(m_path));
        ASSERT_TRUE(PumpUntilIndexed());
        MakePane();
    }
    void TearDown() override {
        // The hooks set by the tests capture locals by reference, and those are gone by now, so
        // the hook is dropped before anything else runs.
        plat::FileDialog::SetTestHook({});
        if (m_second) CloseSecond();
        // Forwarding stops before the view is torn down; otherwise a notification sent while it
        // closes would still reach the pane. The frame window goes last because it is the main
        // window until then.
        paneFrame.pane = nullptr;
        ViewFixture::TearDown();
        plat::DestroyWindow(paneFrame.GetHwnd());
        plat::test::Drain();
    }
    plat::Hwnd MainWindow() override { return paneFrame.GetHwnd(); }

    // Creates the pane as a child of the frame and points the frame at it. A second call replaces
    // the pane, which is how a test gets columns made under changed settings.
    void MakePane() {
        m_pane = std::make_unique<ToolbarClientWindow<CFindResultView>>();
        ASSERT_TRUE(m_pane->Create(paneFrame.GetHwnd(), {0, 0, 780, 300}, u"Find",
                                   plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN));
        paneFrame.pane = &Pane();
        plat::test::Drain();
    }
    CFindResultView& Pane() { return m_pane->Client(); }

    // Runs a find to its end while messages keep being pumped. Both conditions are needed: the
    // event has to be signalled and the line file must no longer report a running find. The result
    // is false if that does not happen in the time PumpUntil allows.
    bool Find(CLargeFileView& target, const std::u16string& text) {
        ::EventEx done(true, false);
        target.FindText(text, eFindExpression_Text, true, false, false, &done, false);
        return PumpUntil([&] { return done.wait(0) && !target.GetLineFile()->IsFindRunning(); });
    }
    std::u16string CellText(int64_t row, int32_t columnId, TreeListCellInfo* out = nullptr) {
        TreeListCellInfo cell;
        const int32_t index = ColumnIndex(columnId);
        if (!Pane().GetCellInfo(row, index, columnId, cell)) return u"<none>";
        if (out) *out = cell;
        return cell.text ? std::u16string(cell.text) : std::u16string();
    }
    // Column ids and positions differ once a column is left out: without the deltas column, id 3
    // sits at index 2. An id that is not in the layout gives -1.
    int32_t ColumnIndex(int32_t id) {
        const auto& columns = Pane().Layout().columns;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].id == id) return int32_t(i);
        return -1;
    }
    std::vector<int32_t> ColumnIds() {
        std::vector<int32_t> ids;
        for (const auto& c : Pane().Layout().columns) ids.push_back(c.id);
        return ids;
    }
    // Hands the event straight to the pane, so no mouse message or coordinates are involved. A
    // plain click replaces the selection, a Ctrl click adds the row.
    void Click(int64_t row, bool ctrl = false) {
        TreeListEvent event(TreeListEventKind::LeftDown);
        event.line = row;
        event.ctrl = ctrl;
        Pane().HandleListEvent(event);
    }
    bool Key(uint32_t key, bool ctrl = false, bool shift = false) {
        TreeListEvent event(TreeListEventKind::KeyDown);
        event.value = int32_t(key);
        event.ctrl = ctrl;
        event.shift = shift;
        return Pane().HandleListEvent(event);
    }
    // SendMessage returns after the command has run, and its result carries the answer of the
    // query commands: 1 for yes, 0 for no.
    plat::LResult Command(int32_t code) {
        return plat::SendMessage(Pane().GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(code, 0), 0);
    }
    std::u16string LineText(int64_t line) { return Orvik::fromUtf8(PaneLine(line)); }

    // A second view in its own per-file window.
    CLargeFileView& OpenSecond() {
        m_secondPath = WriteLines("second.log", 90, [](int64_t i) {
            return "other " + std::to_string(i) + (i % 5 == 0 ? " needle" : "");
        });
        // EXPECT is used here because the ASSERT macros return without a value, which does not
        // compile in a function that returns a reference.
        EXPECT_TRUE(m_secondWindow.Create(tabs.GetHwnd(), {0, 0, kViewSize.cx, kViewSize.cy}, u"second",
                                          plat::WS_CHILD | plat::WS_VISIBLE));
        m_second = std::make_unique<CLargeFileView>(Orvik::fromUtf8(m_secondPath), NewEntry(m_secondPath), 0);
        EXPECT_TRUE(m_second->Create(m_secondWindow.GetHwnd(), {0, 0, kViewSize.cx, kViewSize.cy}));
        m_second->InitializeContent();
        EXPECT_TRUE(PumpUntil([&] { return m_second->AreLinePositionsValid(); }));
        return *m_second;
    }
    void CloseSecond() {
        // The closing steps run only if the view has not begun to close already. The view window
        // and its object then go before the window that contains them.
        if (!m_second->IsClosing()) {
            m_second->OnLineFileEvents();
            m_second->OnFinalMessage();
        }
        plat::DestroyWindow(m_second->GetHwnd());
        m_second.reset();
        plat::DestroyWindow(m_secondWindow.GetHwnd());
    }

    PaneFrame paneFrame;
    std::unique_ptr<ToolbarClientWindow<CFindResultView>> m_pane;
    std::string m_path;
    std::string m_secondPath;
    plat::Window m_secondWindow;
    std::unique_ptr<CLargeFileView> m_second;
};

// A finished find: one row per match and the finish row, one cell across the list; the cells of
// a match row; the summary item; column ids with the deltas column.
TEST_F(FindResultViewTest, RowsCellsAndSummaryOfAFinishedFind) {
    Pane().SetFile(view.get());
    ASSERT_TRUE(Find(*view, u"needle"));
    plat::test::Drain();
    const int64_t m = ExpectedMatches();
    ASSERT_EQ(view->GetLineFile()->GetFindMatchCount(), m);
    EXPECT_EQ(Pane().Layout().lineCount, m + 1);
    EXPECT_EQ(ColumnIds(), (std::vector<int32_t>{0, 1, 2, 3}));

    // Row 1 is the match in line 9.
    EXPECT_EQ(CellText(1, CFindResultView::eColumnRow), u"1");
    TreeListCellInfo cell;
    // Row numbers count from 0 but line numbers are shown from 1, so the match in line index 9
    // reads "10".
    EXPECT_EQ(CellText(1, CFindResultView::eColumnLine, &cell), u"10");
    const PaneColorSet& colors = Pane().Colors();
    // Either background is accepted, so the test does not depend on whether the line number
    // already counts as exact.
    EXPECT_TRUE(cell.backColor == colors.lineExactBg || cell.backColor == colors.lineUnknownBg);
    EXPECT_EQ(CellText(1, CFindResultView::eColumnText, &cell), LineText(9));
    ASSERT_EQ(cell.runCount, 1);
    // The highlighted run covers just the word. Here the time takes 13 characters with its blank
    // and "entry 9 " takes 8, so the run starts at 21 and is 6 long.
    EXPECT_EQ(cell.runs[0].start, int32_t(LineText(9).find(u"needle")));
    EXPECT_EQ(cell.runs[0].length, 6);
    // Deltas: matches 1 (line 9) and 4 (line 30) have times; 4 measures from 1 over the untimed
    // matches between them; 1 has no earlier timed match.
    EXPECT_EQ(CellText(0, CFindResultView::eColumnDelta), u"");
    EXPECT_EQ(CellText(1, CFindResultView::eColumnDelta), u"");
    EXPECT_EQ(CellText(2, CFindResultView::eColumnDelta), u"");
    std::u16string delta;
    // The gap is 12:00:40 minus 12:00:19, that is 21 seconds in microseconds. The expected text is
    // built with the shared formatter, so this checks which matches are paired rather than the
    // wording.
    FormatDuration(21'000'000, view->GetLineFile()->HasMilliseconds(), false, delta, true, true, true);
    EXPECT_EQ(CellText(4, CFindResultView::eColumnDelta), delta);

    // The finish row: the finish line in the first cell, spanning every column.
    EXPECT_EQ(CellText(m, CFindResultView::eColumnRow, &cell), Pane().GetInfoLine(1));
    // The span of 4 equals the number of columns checked above; it would be 3 without the deltas
    // column.
    EXPECT_EQ(cell.span, 4);
    EXPECT_NE(Pane().GetInfoLine(1).find(u"finished"), std::u16string::npos);
    // The finish row belongs to no line of the file and gives -1, while row 0 maps to line index
    // 2.
    EXPECT_EQ(Pane().GetMatchFileLine(m), -1);
    EXPECT_EQ(Pane().GetMatchFileLine(0), 2);

    const auto& items = m_pane->Toolbar().GetItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, eToolbarItem_Progress);
    EXPECT_EQ(items[0].command, 0);
    // Only the start of the text is compared, because the time and speed after it differ from run
    // to run.
    const std::u16string prefix =
        Pane().GetInfoLine(0) + u" " + Orvik::fromUtf8(std::to_string(m)) + u" matches (used time: ";
    EXPECT_EQ(items[0].text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(items[0].state & eToolbarState_Failed, 0u);
}

// With the deltas setting off when the columns are made the list has no deltas column.
TEST_F(FindResultViewTest, NoDeltaColumnWhenSwitchedOff) {
    // The setting is changed before MakePane, since the pane made in SetUp already has its
    // columns. The remaining ids keep their values, so the text column is still 3.
    Config().getAppearance().setShowDeltaTimeStamps(false);
    MakePane();
    EXPECT_EQ(ColumnIds(), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_FALSE(Pane().HasDeltaColumn());
}

// Values are cut off, not rounded: 0.9995 s gives 999 ms, and 2.05, stored as slightly less than
// that, gives 2.04 s. A unit changes only above its limit, so 1024 bytes per second stay in B/s
// while 1025 become 1 kB/s. Seconds start at exactly 1.0, and a negative time gives an empty text.
TEST(FindResultUsedTime, TextsAtEveryThreshold) {
    struct Case {
        double seconds;
        double speed;
        const char16_t* text;
    };
    const Case cases[] = {
        {2.25, 1610612736.0, u"(used time: 2.25 s (1.50 GB/s))"},
        {0.35, 831488.0, u"(used time: 350 ms (812 kB/s))"},
        {1.0, 1024.0, u"(used time: 1.00 s (1024 B/s))"},
        {0.9995, 1048576.0, u"(used time: 999 ms (1024 kB/s))"},
        {2.05, 1073741824.0, u"(used time: 2.04 s (1024.0 MB/s))"},
        {0.0, 0.0, u"(used time: 0 ms (0 B/s))"},
        {0.5, 1025.0, u"(used time: 500 ms (1 kB/s))"},
        {3.0, 1073741825.0 * 2, u"(used time: 3.00 s (2.00 GB/s))"},
        {-1.0, 5000.0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(CFindResultView::FormatUsedTime(c.seconds, c.speed), c.text);
    }
}

// Copy and save of all rows and of a selection; the commands and queries of the pane.
TEST_F(FindResultViewTest, CopySaveAndCommands) {
    // With no file set the pane counts as empty, and the two queries give opposite answers.
    EXPECT_EQ(Command(ePaneQueryEmpty), 1);
    EXPECT_EQ(Command(ePaneQueryHasLines), 0);
    Pane().SetFile(view.get());
    ASSERT_TRUE(Find(*view, u"needle"));
    plat::test::Drain();
    const int64_t m = ExpectedMatches();

    // The export of all rows is the start line, the matching lines in file order and the finish
    // line, each ended by CR LF. The start line has no row of its own in the list.
    std::u16string all = Pane().GetInfoLine(0) + u"\r\n";
    for (int64_t i = 0; i < m; ++i) all += LineText(2 + 7 * i) + u"\r\n";
    all += Pane().GetInfoLine(1) + u"\r\n";
    EXPECT_EQ(Pane().ExportText(false), all);

    EXPECT_EQ(Command(ePaneQueryHasSelection), 0);
    Click(0);
    Click(2, true);
    EXPECT_EQ(Command(ePaneQueryHasSelection), 1);
    EXPECT_EQ(Pane().ExportText(true), LineText(2) + u"\r\n" + LineText(16) + u"\r\n");
    Click(m);
    EXPECT_EQ(Pane().ExportText(true), Pane().GetInfoLine(1) + u"\r\n");
    EXPECT_EQ(Command(ePaneQueryContentCopy), 0);
    EXPECT_EQ(Command(ePaneQueryEmpty), 0);
    EXPECT_EQ(Command(ePaneQueryHasLines), 1);

    // A cancelled dialog writes nothing.
    const std::filesystem::path target = std::filesystem::temp_directory_path() / "vuna-find-pane-save.txt";
    // A file left by an earlier run would make the check that nothing was written fail.
    std::filesystem::remove(target);
    std::vector<plat::FileDialogRequest> requests;
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest& r, plat::FileDialogAnswer&) {
        requests.push_back(r);
        return false;
    });
    EXPECT_FALSE(Pane().SaveToFile(false));
    EXPECT_FALSE(std::filesystem::exists(target));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, u"Save file");
    EXPECT_EQ(requests[0].fileName, u"Output.txt");

    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest&, plat::FileDialogAnswer& answer) {
        answer.files = {Orvik::fromUtf8(target.string())};
        return true;
    });
    EXPECT_TRUE(Pane().SaveToFile(false));
    std::ifstream in(target, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file begins with the UTF-8 byte order mark. It is read in binary mode so that the CR LF
    // pairs are compared as written.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + Orvik::toUtf8(all));
    std::filesystem::remove(target);

    // Clear: the view's results go, and with them the rows.
    Command(ePaneClear);
    plat::test::Drain();
    EXPECT_EQ(view->GetLineFile()->GetFindMatchCount(), 0);
    EXPECT_EQ(Pane().Layout().lineCount, 0);
    EXPECT_EQ(Command(ePaneQueryEmpty), 1);
}

// A single selected row moves the log view to its line; two rows do not; the keys of the pane.
TEST_F(FindResultViewTest, SelectionMovesTheViewAndKeys) {
    Pane().SetFile(view.get());
    ASSERT_TRUE(Find(*view, u"needle"));
    plat::test::Drain();
    const int64_t m = ExpectedMatches();
    Click(3);
    EXPECT_EQ(view->GetFocusLine(), 2 + 7 * 3);
    Click(5, true);
    EXPECT_EQ(view->GetFocusLine(), 2 + 7 * 3);
    Click(5);
    EXPECT_EQ(view->GetFocusLine(), 2 + 7 * 5);
    // The finish row alone moves nothing.
    Click(m);
    EXPECT_EQ(view->GetFocusLine(), 2 + 7 * 5);

    using Ranges = std::vector<TreeListSelectionHandler<CFindResultView>::Range>;
    EXPECT_TRUE(Key(plat::VK_ESCAPE));
    EXPECT_TRUE(Pane().Ranges().empty());
    // Escape left no row selected, and Page Up then selects row 0. With row 0 selected, Up reports
    // the key as not handled.
    EXPECT_TRUE(Key(plat::VK_PRIOR));
    EXPECT_EQ(Pane().Ranges(), (Ranges{{0, 0}}));
    EXPECT_FALSE(Key(plat::VK_UP));
    EXPECT_TRUE(Key(plat::VK_END, true));
    EXPECT_EQ(Pane().Ranges(), (Ranges{{m, m}}));
    EXPECT_TRUE(Key(plat::VK_HOME, true));
    EXPECT_EQ(Pane().Ranges(), (Ranges{{0, 0}}));
    EXPECT_EQ(view->GetFocusLine(), 2);
    EXPECT_TRUE(Key(plat::VK_END));
    EXPECT_TRUE(Key(plat::VK_HOME));
    EXPECT_EQ(Pane().Ranges(), (Ranges{{0, 0}}));
    EXPECT_TRUE(Key('A', true));
    // Ctrl+A takes in the finish row, so the range ends at m and not at m - 1.
    EXPECT_EQ(Pane().Ranges(), (Ranges{{0, m}}));

    // GoToRow (the view went to a match) selects the row and tells the view.
    Pane().GoToRow(4);
    EXPECT_EQ(Pane().Ranges(), (Ranges{{4, 4}}));
    EXPECT_EQ(view->GetFocusLine(), 2 + 7 * 4);

    // The context key asks the main frame for the menu, naming the list.
    TreeListEvent menu(TreeListEventKind::ContextMenu);
    EXPECT_TRUE(Pane().HandleListEvent(menu));
    EXPECT_EQ(paneFrame.contextRequests, 1);
    EXPECT_EQ(paneFrame.context.window, Pane().GetHwnd());
}

// Matches that the wrapped part of a find adds before the shown ones keep the selection and the
// first visible row on the same matches; Ctrl+wheel goes to the main frame and never scrolls.
TEST_F(FindResultViewTest, WrappedMatchesShiftSelectionAndTopRowAndCtrlWheelGoesToTheFrame) {
    Pane().SetFile(view.get());
    view->SetCurrentLine(200, true, false, false);
    ASSERT_TRUE(Find(*view, u"needle"));
    plat::test::Drain();
    const int64_t wrapped = view->GetLineFile()->GetFindResultSummary().matchesBeforeStart;
    // The rows used below lie a few places on either side of this count, so it has to be large
    // enough for them to exist.
    ASSERT_GT(wrapped, 5);
    ASSERT_EQ(Pane().CurrentUserData()->m_wrappedMatchCount, wrapped);
    // As if the last update had seen three wrapped matches fewer.
    Pane().CurrentUserData()->m_wrappedMatchCount = wrapped - 3;
    Click(wrapped + 1);
    Pane().SetTopLine(wrapped - 2, -1);
    Pane().UpdateResults(view->GetHwnd(), {});
    using Ranges = std::vector<TreeListSelectionHandler<CFindResultView>::Range>;
    EXPECT_EQ(Pane().Ranges(), (Ranges{{wrapped + 4, wrapped + 4}}));
    EXPECT_EQ(Pane().Layout().panes.at(0).topLine, wrapped + 1);
    EXPECT_EQ(Pane().CurrentUserData()->m_wrappedMatchCount, wrapped);

    const int64_t top = Pane().Layout().panes.at(0).topLine;
    // Notifications from the find are dropped so that the comparison sees just the two wheel
    // steps.
    paneFrame.notifications.clear();
    // The low word of the wheel messages carries no Ctrl flag, so the key state has to be set
    // here. It is released before the checks so that a failure does not leave it down.
    plat::SetKeyDown(plat::VK_CONTROL, true);
    plat::SendMessage(Pane().GetHwnd(), plat::WM_MOUSEWHEEL, plat::MakeWParam(0, uint16_t(120)), 0);
    plat::SendMessage(Pane().GetHwnd(), plat::WM_MOUSEWHEEL, plat::MakeWParam(0, uint16_t(-120)), 0);
    plat::SetKeyDown(plat::VK_CONTROL, false);
    EXPECT_EQ(paneFrame.notifications, (std::vector<int32_t>{-2196, -2195}));
    EXPECT_EQ(Pane().Layout().panes.at(0).topLine, top);
}

// Each line file keeps the pane's state; a record of another kind is replaced; a closing view
// leaves the pane on its default record.
TEST_F(FindResultViewTest, StatePerLineFileAndDetach) {
    CLargeFileView& second = OpenSecond();
    Pane().SetFile(view.get());
    ASSERT_TRUE(Find(*view, u"needle"));
    plat::test::Drain();
    // Kept across the switch to the other file, so that the test can tell whether the same record
    // comes back.
    const auto first = Pane().CurrentUserData();
    first->m_topRow = 7;
    first->m_lineNumberWidth = 5;

    struct Other : VirtualLineFileUserData {};
    // Puts a record of a foreign type under the pane's own key. SetFile must not take it for its
    // own kind of record but store a new one in its place.
    second.GetLineFile()->SetUserData(&Pane(), std::make_shared<Other>());
    Pane().SetFile(&second);
    ASSERT_TRUE(Find(second, u"needle"));
    plat::test::Drain();
    const auto secondData = Pane().CurrentUserData();
    EXPECT_NE(secondData, first);
    EXPECT_EQ(second.GetLineFile()->GetUserData(&Pane()), secondData);
    // Every fifth of the 90 lines matches, which gives 18 rows plus the finish row.
    EXPECT_EQ(Pane().Layout().lineCount, 18 + 1);
    // -2200 of the other view only refreshes the summary.
    NotifyMainFrame(-2200, view->GetHwnd());
    EXPECT_EQ(Pane().Layout().lineCount, 18 + 1);

    Pane().SetFile(view.get());
    plat::test::Drain();
    EXPECT_EQ(Pane().CurrentUserData(), first);
    EXPECT_EQ(first->m_lineNumberWidth, 5);
    // The stored top row is limited to the last row. With 58 rows here, 7 stays 7.
    EXPECT_EQ(Pane().Layout().panes.at(0).topLine, std::min<int64_t>(7, Pane().Layout().lineCount - 1));
    EXPECT_EQ(Pane().Layout().lineCount, ExpectedMatches() + 1);
    ASSERT_EQ(m_pane->Toolbar().GetItems().size(), 1u);
    EXPECT_EQ(m_pane->Toolbar().GetItems()[0].text.substr(0, first->m_infoLines[0].size()),
              first->m_infoLines[0]);

    // Closing another view changes nothing; closing the shown one detaches.
    Pane().DetachFile(&second);
    EXPECT_EQ(Pane().File(), view.get());
    // The pane lets go of the view before CloseView destroys it; after that it must give no cells
    // and no summary item.
    Pane().DetachFile(view.get());
    EXPECT_EQ(Pane().File(), nullptr);
    EXPECT_EQ(Pane().CurrentUserData(), Pane().DefaultUserData());
    CloseView();
    plat::test::Drain();
    EXPECT_EQ(Pane().Layout().lineCount, 0);
    TreeListCellInfo cell;
    EXPECT_FALSE(Pane().GetCellInfo(0, 0, 0, cell));
    EXPECT_TRUE(m_pane->Toolbar().GetItems().empty());
}

}  // namespace
}  // namespace vuna::test

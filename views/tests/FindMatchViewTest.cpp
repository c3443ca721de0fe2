/*
 * Tests CFindMatchView, the list of a search's matches, over real line files and real searches.
 * The fixture puts the pane into a recording per-file window and gives it a recording log window,
 * so that tests can read the messages it sends. A usual test opens a file, waits until it is
 * indexed, makes the pane, runs a find and tells the pane by message, then looks at cells,
 * columns, selection or painted pixels. The last test builds a CFileView instead and examines the
 * pane that it makes itself.
 */
#include <cstdio>
#include <fstream>

#include "ViewFixture.h"
#include "engine/AsyncAction.h"
#include "engine/FindParameters.h"
#include "engine/VirtualLineFile.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/TreeListLayout.h"
#include "views/CFileView.h"
#include "views/CFindMatchView.h"

namespace vuna::test {
namespace {

// A window that notes every registered message it is sent.
class MessageRecorder : public plat::Window {
public:
    struct Received {
        plat::MsgId msg = 0;
        plat::WParam wParam = 0;
        plat::LParam lParam = 0;
    };
    // Grows for the recorder's whole life; tests compare counts before and after a step or ask for
    // the last entry.
    std::vector<Received> received;

    // Picks out one message id and keeps the order of arrival, so back() is the latest.
    std::vector<Received> Of(plat::MsgId msg) const {
        std::vector<Received> out;
        for (const Received& r : received) {
            if (r.msg == msg) out.push_back(r);
        }
        return out;
    }
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        // RegisterWindowMessage hands out ids from 0xC000 up. Lower ones, such as paint and size
        // messages, are left unhandled here and are not recorded.
        if (msg < 0xC000) {
            return false;
        }
        received.push_back({msg, wParam, lParam});
        result = 0;
        return true;
    }
};

// "[10:mm:ss.lll]" of a time after 10:00 in milliseconds.
std::string Stamp(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "[10:%02d:%02d.%03d]", int(ms / 60000), int(ms / 1000 % 60),
                  int(ms % 1000));
    return text;
}

// 100 lines; the matches of "marker" lie on the lines 0, 10, ... 90 and 99 (shown as 100). Every
// second match has a time stamp, line L at L * L / 10 seconds; the others have none.
constexpr int64_t kMatchLines[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 99};
std::string MatchFileLine(int64_t i) {
    for (size_t k = 0; k < std::size(kMatchLines); ++k) {
        if (kMatchLines[k] == i) {
            return k % 2 == 0 ? Stamp(i * i * 100) + " marker stamped " + std::to_string(i)
                              : "marker\twithout a time " + std::to_string(i);
        }
    }
    return "filler line " + std::to_string(i);
}

// Holds the pane and the two recorders around it, with helpers that read the pane's layout, cells
// and pixels.
class FindMatchViewTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        // Created without the visible style, as it just receives messages; the file window is
        // visible because the pane is shown and painted in it.
        ASSERT_TRUE(logWindow.Create(frame.GetHwnd(), {0, 0, 10, 10}, u"log", plat::WS_CHILD));
        ASSERT_TRUE(
            fileWindow.Create(frame.GetHwnd(), {0, 0, 600, 300}, u"file", plat::WS_CHILD | plat::WS_VISIBLE));
        Config().clearDateTimePattern();
        // The one pattern left after clearing, in the form that Stamp writes.
        Config().addDateTimePattern(u"[hh:mm:ss.lll]", true);
    }
    void TearDown() override {
        // The pane works on the view's line file and lives in fileWindow, so it goes before the
        // base fixture cleans up.
        pane.reset();
        // Key state is not part of the fixture's objects; a Ctrl left down could change what the
        // next test's wheel does.
        plat::SetKeyDown(plat::VK_CONTROL, false);
        plat::SetKeyDown(plat::VK_SHIFT, false);
        ViewFixture::TearDown();
    }

    void OpenMatchFile() {
        const std::string path = WriteLines("matches.log", 100, MatchFileLine);
        OpenView(path, NewEntry(path));
        // A finished index makes the line numbers exact, which the expected cell colours rely on.
        ASSERT_TRUE(PumpUntilIndexed());
    }
    // The pane over the view's line file, shown in the recording per-file window.
    CFindMatchView& MakePane() {
        // Shares the view's line file and colours, so a view must be open before this is called.
        pane = std::make_unique<CFindMatchView>(view->LineFileHolder(), view->GetColorRecord());
        EXPECT_TRUE(pane->Create(fileWindow.GetHwnd()));
        EXPECT_FALSE(plat::IsWindowVisible(pane->GetHwnd()));
        // From here the pane knows its receivers: line selections go to the log window, news about
        // its content to the per-file window.
        pane->SetWindows(logWindow.GetHwnd(), fileWindow.GetHwnd());
        pane->InitColumns();
        plat::MoveWindow(pane->GetHwnd(), 0, 0, 600, 300, true);
        plat::ShowWindow(pane->GetHwnd(), plat::SW_SHOW);
        return *pane;
    }
    // A find on the view's line file, run to its end; the pane is told as the view tells it.
    void Find(const char16_t* text, int64_t expected) {
        VirtualLineFile* file = view->GetLineFile();
        FindParameters request;
        FindExpression expression;
        expression.text = text;
        request.expressions = {expression};
        ASSERT_EQ(file->PrepareFind(request), 0);
        // Results reach the match list through CommitFindResults, so the loop commits on every
        // pass. A wrong number of matches shows up as a wait that runs out, not as a failed
        // comparison.
        ASSERT_TRUE(PumpUntil([&] {
            file->CommitFindResults();
            return !file->IsFindRunning() && file->GetFindMatchCount() == expected;
        }));
        plat::SendMessage(pane->GetHwnd(), CFindMatchView::UpdateContentMessageId(), 0, 0);
    }
    struct Cell {
        std::u16string text;
        plat::ColorRef back = 0;
        plat::ColorRef fore = 0;
    };
    Cell CellOf(int64_t index, int32_t kind) {
        TreeListCellInfo cell;
        Cell out;
        // A cell the pane does not supply comes back empty with zero colours, so tests can ask for
        // rows past the end.
        if (pane->GetCellText(index, 0, kind, cell)) {
            out = {cell.text, cell.backColor, cell.textColor};
        }
        return out;
    }
    // Column ids in the order of the layout, which is how tests check where a column was inserted.
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (const TreeListColumn& c : pane->GetLayout().columns) kinds.push_back(c.id);
        return kinds;
    }
    int32_t WidthOfKind(int32_t kind) const {
        for (const TreeListColumn& c : pane->GetLayout().columns) {
            if (c.id == kind) return c.width;
        }
        // No column has this width, so it tells a column that is not shown.
        return -1;
    }
    plat::Point RowPoint(int64_t index, int32_t kind) const {
        const TreeListLayout& layout = pane->GetLayout();
        // Starts left of the list by the scrolled distance and adds the widths of the columns
        // before the wanted one; 2 more pixels get past its edge. The result is in the pane's
        // client coordinates, fit for mouse messages and for PanePixel.
        int32_t x = layout.listRect.left - layout.hScrollPos;
        for (const TreeListColumn& c : layout.columns) {
            if (c.id == kind) break;
            x += c.width;
        }
        const plat::Rect row = pane->GetLineRect(index, 0);
        return {x + 2, (row.top + row.bottom) / 2};
    }
    plat::ColorRef PanePixel(plat::Point p) const {
        const QImage image = plat::test::Snapshot(pane->GetHwnd());
        // QRgb and ColorRef are separate formats, so the three parts are taken out and packed
        // again for comparing with the colour record.
        const QRgb rgb = image.pixel(p.x, p.y);
        return plat::RGB(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
    }
    size_t SelectLinesSent() const { return logWindow.Of(SelectLineMessageId()).size(); }
    // Reads the line from the latest selection message, whose wParam must be 1. Without a message
    // it returns -2, which equals no line, so the comparison at the caller fails too.
    int64_t LastSelectedLine() const {
        const auto sent = logWindow.Of(SelectLineMessageId());
        EXPECT_FALSE(sent.empty());
        EXPECT_EQ(sent.empty() ? 0 : sent.back().wParam, 1u);
        return sent.empty() ? -2 : int64_t(sent.back().lParam);
    }

    MessageRecorder logWindow;
    MessageRecorder fileWindow;
    std::unique_ptr<CFindMatchView> pane;
};

TEST_F(FindMatchViewTest, RowsOverRealFindResultsWithTheirColoursAndWidths) {
    OpenMatchFile();
    CFindMatchView& p = MakePane();
    // rfind from position 0 tests for a prefix; the rest of the caption is left open.
    EXPECT_EQ(GetWindowTextString(p.GetHwnd()).rfind(u"Client ", 0), 0u);
    using K = CFindMatchView;
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{K::eColumn_MatchNumber, K::eColumn_FileLine, K::eColumn_Delta,
                                             K::eColumn_Text}));
    EXPECT_EQ(p.GetLayout().columns[0].title, u"Line numbers");
    EXPECT_EQ(p.GetLayout().columns[2].title, u"Deltas");
    EXPECT_EQ(p.GetLayout().columns[3].title, u"Find matches");
    EXPECT_EQ(p.GetLayout().columns[3].width, CFindMatchView::kTextColumnWidth);

    Find(u"marker", 11);
    ASSERT_EQ(p.GetLayout().lineCount, 11);
    // The per-file window hears of the content once, for the change from no matches to some.
    EXPECT_EQ(fileWindow.Of(CFindMatchView::HasContentMessageId()).size(), 1u);
    // The deltas reach back over the matches without a time to the nearest one with a time.
    struct Row {
        int64_t index;
        const char16_t* number;
        const char16_t* line;
        const char16_t* delta;
    };
    const Row rows[] = {
        {0, u"1", u"1", u""},
        {1, u"2", u"11", u""},
        {2, u"3", u"21", u"40.000"},
        {3, u"4", u"31", u""},
        {4, u"5", u"41", u"2:00.000"},
        {8, u"9", u"81", u"4:40.000"},
        {10, u"11", u"100", u"5:40.100"},
    };
    const ColorRecord& c = view->GetColorRecord();
    for (const Row& r : rows) {
        EXPECT_EQ(CellOf(r.index, K::eColumn_MatchNumber).text, r.number) << r.index;
        const Cell line = CellOf(r.index, K::eColumn_FileLine);
        EXPECT_EQ(line.text, r.line) << r.index;
        EXPECT_EQ(line.back, c.lineExactBg) << "the file is indexed: every number is exact";
        const Cell delta = CellOf(r.index, K::eColumn_Delta);
        EXPECT_EQ(delta.text, r.delta) << r.index;
        EXPECT_EQ(delta.back, c.deltaTimeBg);
        EXPECT_EQ(CellOf(r.index, K::eColumn_MatchNumber).back, c.standardBg);
    }
    // Tabs expand to the next multiple of four.
    EXPECT_EQ(CellOf(1, K::eColumn_Text).text, u"marker  without a time 10");
    EXPECT_EQ(CellOf(0, K::eColumn_Text).text, u"[10:00:00.000] marker stamped 0");
    EXPECT_EQ(CellOf(11, K::eColumn_Text).text, u"") << "past the last match";
    // Only the entries around the visible rows stay cached.
    EXPECT_LE(p.TimeStampCacheSize(), 12u);

    // The last match on line 100: three characters; the match numbers up to 12: two.
    plat::test::Drain();
    EXPECT_EQ(p.LineNumberWidth(), 3);
    EXPECT_EQ(WidthOfKind(K::eColumn_FileLine), p.WidthOfChars(3));
    EXPECT_EQ(WidthOfKind(K::eColumn_MatchNumber), p.WidthOfChars(2));
    EXPECT_EQ(p.DeltaWidth(), 8) << "the widest delta painted, 5:40.100";
    EXPECT_EQ(WidthOfKind(K::eColumn_Delta), p.WidthOfChars(8));

    // As painted.
    p.InvalidateAll();
    // Invalidating just marks the area; this paints it now, before the pixels are read.
    plat::UpdateWindow(p.GetHwnd());
    plat::test::Drain();
    EXPECT_EQ(PanePixel(RowPoint(0, K::eColumn_FileLine)), c.lineExactBg);
    EXPECT_EQ(PanePixel(RowPoint(0, K::eColumn_Delta)), c.deltaTimeBg);
    EXPECT_EQ(PanePixel(RowPoint(0, K::eColumn_MatchNumber)), c.standardBg);

    // The same matches again say nothing new; no matches say it once more.
    plat::SendMessage(p.GetHwnd(), CFindMatchView::UpdateContentMessageId(), 0, 0);
    EXPECT_EQ(fileWindow.Of(CFindMatchView::HasContentMessageId()).size(), 1u);
    Find(u"absent", 0);
    EXPECT_EQ(p.GetLayout().lineCount, 0);
    EXPECT_EQ(fileWindow.Of(CFindMatchView::HasContentMessageId()).size(), 2u);
    plat::SendMessage(p.GetHwnd(), CFindMatchView::UpdateContentMessageId(), 0, 0);
    EXPECT_EQ(fileWindow.Of(CFindMatchView::HasContentMessageId()).size(), 2u);
    EXPECT_EQ(CellOf(0, K::eColumn_FileLine).text, u"");
}

// The results of a delta-time search carry their deltas: the pane shows those, not the
// differences between the matches' own time stamps.
TEST_F(FindMatchViewTest, DeltaSearchResultsShowTheirStoredDeltas) {
    OpenMatchFile();
    CFindMatchView& p = MakePane();
    VirtualLineFile* file = view->GetLineFile();
    file->StartDeltaTimeSearch(100'000'000, -1, 1000);
    // The wait covers the running action as well as the find flag, so that the matches are
    // complete when they are compared.
    ASSERT_TRUE(PumpUntil([&] {
        file->CommitFindResults();
        return !file->IsFindRunning() && file->GetRunningAction() == eAsyncAction_none &&
               file->GetFindMatchCount() > 0;
    }));
    ASSERT_TRUE(file->IsDeltaResult());
    p.UpdateContent();
    std::vector<std::u16string> deltas;
    std::vector<int64_t> lines;
    for (int64_t i = 0; i < file->GetFindMatchCount(); ++i) {
        deltas.push_back(CellOf(i, CFindMatchView::eColumn_Delta).text);
        lines.push_back(file->GetFindMatchLine(i));
    }
    EXPECT_EQ(lines, (std::vector<int64_t>{40, 60, 80, 99}));
    EXPECT_EQ(deltas, (std::vector<std::u16string>{u"2:00.000", u"3:20.000", u"4:40.000", u"5:40.100"}));
}

TEST_F(FindMatchViewTest, AClickOrAKeyMovesTheLogViewToTheMatchedLine) {
    OpenMatchFile();
    CFindMatchView& p = MakePane();
    // An empty list selects nothing and tells nobody.
    plat::SendMessage(p.GetHwnd(), CFindMatchView::SelectLineMessageId(), 1, 3);
    // -1 is the value for no current match.
    EXPECT_EQ(p.CurrentMatch(), -1);
    EXPECT_EQ(SelectLinesSent(), 0u);

    Find(u"marker", 11);
    const plat::Point row4 = RowPoint(4, CFindMatchView::eColumn_Text);
    plat::SendMessage(p.GetHwnd(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::PackPoint(row4));
    plat::SendMessage(p.GetHwnd(), plat::WM_LBUTTONUP, 0, plat::PackPoint(row4));
    EXPECT_EQ(p.CurrentMatch(), 4);
    EXPECT_EQ(LastSelectedLine(), 40);

    // The page keys move by this count; with more than 2 rows a page step differs clearly from a
    // single one.
    const int64_t visible = p.GetLayout().panes.at(0).visibleLines;
    ASSERT_GT(visible, 2);
    struct Key {
        uint32_t vk;
        int64_t match;
    };
    // A key starts from where the one before left off, beginning at match 4 from the click. Down
    // at 10 and Up at 0 stay put yet still send the line, so the count of messages rises by one
    // for each key.
    const Key keys[] = {
        {plat::VK_DOWN, 5},
        {plat::VK_END, 10},
        {plat::VK_DOWN, 10},
        {plat::VK_UP, 9},
        {plat::VK_HOME, 0},
        {plat::VK_UP, 0},
        {plat::VK_NEXT, std::min<int64_t>(visible, 10)},
        {plat::VK_PRIOR, 0},
    };
    for (const Key& k : keys) {
        const size_t before = SelectLinesSent();
        plat::SendMessage(p.GetHwnd(), plat::WM_KEYDOWN, k.vk, 0);
        EXPECT_EQ(p.CurrentMatch(), k.match) << k.vk;
        EXPECT_EQ(SelectLinesSent(), before + 1) << k.vk;
        EXPECT_EQ(LastSelectedLine(), kMatchLines[k.match]) << k.vk;
    }
    // The pane's own message: clamped, and silent without notify.
    const size_t before = SelectLinesSent();
    // wParam 0 asks for silence, and lParam 99 lies past the 11 matches, so the last one, 10, is
    // taken.
    plat::SendMessage(p.GetHwnd(), CFindMatchView::SelectLineMessageId(), 0, 99);
    EXPECT_EQ(p.CurrentMatch(), 10);
    EXPECT_EQ(SelectLinesSent(), before);
    TreeListCellInfo cell;
    ASSERT_TRUE(p.GetCellText(10, 0, CFindMatchView::eColumn_Text, cell));
    EXPECT_TRUE(cell.selected);
    // Once the per-file window forgot the log view nothing goes there.
    p.ForgetLogView();
    plat::SendMessage(p.GetHwnd(), plat::WM_KEYDOWN, plat::VK_HOME, 0);
    EXPECT_EQ(SelectLinesSent(), before);
}

TEST_F(FindMatchViewTest, CtrlWheelChangesTheLogWindowFontWithinItsRange) {
    OpenMatchFile();
    CFindMatchView& p = MakePane();
    // The wrapper refers to the live setting: sizes set through it reach the pane, and the pane's
    // changes read back through it.
    CIFontConfig font = Config().getAppearance().getLogWindowFont();
    struct Case {
        int32_t size;
        int16_t delta;
        int32_t expected;
    };
    // A delta of 120 changes the size by one, and so does 360: the direction counts, not the
    // distance. 24 and 6 are the ends of the range, where the size stays.
    const Case cases[] = {{9, 120, 10}, {9, -120, 8}, {9, 360, 10}, {24, 120, 24}, {6, -120, 6}, {6, 120, 7}};
    plat::SetKeyDown(plat::VK_CONTROL, true);
    for (const Case& c : cases) {
        font.setSize(c.size);
        // Empties the queue, so that the count below covers this turn of the wheel alone.
        TakePosted();
        // The cast to 16 bits keeps a negative delta inside the high word: -120 becomes 0xFF88,
        // where a plain widening would set the bits above it as well.
        const plat::WParam wParam = (plat::WParam(uint16_t(c.delta)) << 16) | plat::MK_CONTROL;
        plat::SendMessage(p.GetHwnd(), plat::WM_MOUSEWHEEL, wParam, 0);
        EXPECT_EQ(font.getSize(), c.expected) << c.size << " " << c.delta;
        size_t posted = 0;
        for (const plat::Msg& m : TakePosted()) {
            // The frame is asked to update the views even where the limit kept the size unchanged.
            posted += m.hwnd == frame.GetHwnd() && m.message == CFindMatchView::UpdateAllViewsMessageId();
        }
        EXPECT_EQ(posted, 1u) << c.size << " " << c.delta;
    }
    // With Shift as well the wheel scrolls the list and the font stays.
    plat::SetKeyDown(plat::VK_SHIFT, true);
    font.setSize(9);
    plat::SendMessage(p.GetHwnd(), plat::WM_MOUSEWHEEL, (plat::WParam(120) << 16) | plat::MK_CONTROL, 0);
    EXPECT_EQ(font.getSize(), 9);
}

TEST_F(FindMatchViewTest, DeltasComeSecondWhenTurnedOnLaterAndThirdAtCreation) {
    OpenMatchFile();
    using K = CFindMatchView;
    // Switched off before the pane is made, so InitColumns leaves the column out and the steps
    // below have to insert it.
    Config().getAppearance().setShowDeltaTimeStamps(false);
    CFindMatchView& p = MakePane();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{K::eColumn_MatchNumber, K::eColumn_FileLine, K::eColumn_Text}));
    struct Step {
        bool show;
        std::vector<int32_t> kinds;
    };
    // The repeated true checks that a column already there is not inserted a second time.
    const Step steps[] = {
        {true, {K::eColumn_MatchNumber, K::eColumn_Delta, K::eColumn_FileLine, K::eColumn_Text}},
        {true, {K::eColumn_MatchNumber, K::eColumn_Delta, K::eColumn_FileLine, K::eColumn_Text}},
        {false, {K::eColumn_MatchNumber, K::eColumn_FileLine, K::eColumn_Text}},
    };
    for (const Step& s : steps) {
        Config().getAppearance().setShowDeltaTimeStamps(s.show);
        EXPECT_EQ(plat::SendMessage(p.GetHwnd(), UpdateViewSettingsMessageId(), plat::WParam(-1), 0), 1);
        EXPECT_EQ(Kinds(), s.kinds) << s.show;
        EXPECT_EQ(p.ShowsDeltas(), s.show);
    }
    // The text column keeps its width while no page width is set, and takes one that is.
    EXPECT_EQ(WidthOfKind(K::eColumn_Text), CFindMatchView::kTextColumnWidth);
    Config().setPageWidth(3000);
    plat::SendMessage(p.GetHwnd(), UpdateViewSettingsMessageId(), plat::WParam(-1), 0);
    EXPECT_EQ(WidthOfKind(K::eColumn_Text), 3000);
}

// A matched long line shows as the log view's row shows it: scrolled to its end, the text column
// reaches the line's end, or ends in the cut mark where a row stops.
TEST_F(FindMatchViewTest, LongMatchedLinesReachTheirEndOrShowTheCut) {
    const std::string path = (Dir() / "long-matches.log").string();
    {
        // The block closes the stream at its end, so the whole file is written before the view
        // opens it.
        std::ofstream out(path, std::ios::binary);
        out << "marker short\n";
        out << "marker " << std::string(100000, 'y') << "THE-END\n";
        // UTF-8 is decoded up to its first 1,000,000 bytes.
        out << "marker " << std::string(1200000, 'z') << "\n";
        out << "filler\n";
    }
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    CFindMatchView& p = MakePane();
    Find(u"marker", 3);
    // Makes the text column wide enough for a million characters; the check below wants a scroll
    // offset above 1,000,000 pixels.
    Config().setPageWidth(16000000);
    plat::SendMessage(p.GetHwnd(), UpdateViewSettingsMessageId(), plat::WParam(-1), 0);
    const TreeListLayout& layout = p.GetLayout();
    // The furthest offset: the width of the columns together, less the part that is visible.
    p.SetHorizontalOffset(layout.columnsWidth - layout.innerRect.Width());
    ASSERT_GT(layout.hScrollPos, 1000000);
    const std::u16string mark = CLargeFileView::kCutLineMark;
    struct Row {
        int64_t index;
        size_t size;
        std::u16string tail;
    };
    // 100014 is 7 for "marker ", 100000 for the y run and 7 for "THE-END". In the third row a byte
    // is one character, so a million characters remain, with the cut mark directly behind them.
    const Row rows[] = {
        {0, 12, u"marker short"},
        {1, 100014, u"yTHE-END"},
        {2, 1000000 + mark.size(), u"z" + mark},
    };
    for (const Row& r : rows) {
        const std::u16string text = CellOf(r.index, CFindMatchView::eColumn_Text).text;
        ASSERT_EQ(text.size(), r.size) << r.index;
        EXPECT_EQ(text.substr(r.size - r.tail.size()), r.tail) << r.index;
    }
}

// The per-file window builds the pane over its log view and keeps it hidden whatever it holds.
TEST_F(FindMatchViewTest, APerFileWindowKeepsItsPaneHidden) {
    const std::string path = WriteLines("window.log", 100, MatchFileLine);
    // Belongs to its window, which deletes it after the DestroyWindow call at the end.
    auto* fileView = new CFileView(Orvik::fromUtf8(path), nullptr, NewEntry(path), false, nullptr);
    ASSERT_TRUE(fileView->Create(tabs.GetHwnd(), {0, 0, 640, 400}));
    fileView->InitializeContent();
    CLargeFileView& logView = *fileView->GetLogView();
    ASSERT_TRUE(PumpUntil([&] { return logView.AreLinePositionsValid(); }));
    CFindMatchView* found = fileView->GetFindMatchView();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(logView.GetFindMatchView(), found);
    EXPECT_EQ(logView.GetFileView(), fileView);
    EXPECT_EQ(plat::GetParent(found->GetHwnd()), fileView->GetHwnd());
    EXPECT_EQ(found->LogViewWindow(), logView.GetHwnd());
    EXPECT_FALSE(found->GetLayout().columns.empty()) << "columns made at creation";

    // The search is started on the log view's line file directly and the pane told by hand further
    // down, so the check does not depend on the view's own find handling.
    VirtualLineFile* file = logView.GetLineFile();
    FindParameters request;
    FindExpression expression;
    expression.text = u"marker";
    request.expressions = {expression};
    ASSERT_EQ(file->PrepareFind(request), 0);
    ASSERT_TRUE(PumpUntil([&] {
        file->CommitFindResults();
        return !file->IsFindRunning() && file->GetFindMatchCount() == 11;
    }));
    found->UpdateContent();
    EXPECT_EQ(found->GetLayout().lineCount, 11);
    plat::test::Drain();
    // The pane holds eleven matches and the queue is drained, so a show posted by the update would
    // have taken effect by now.
    EXPECT_FALSE(plat::IsWindowVisible(found->GetHwnd()));
    const plat::Rect client = plat::GetClientRect(fileView->GetHwnd());
    const plat::Rect frameRect = plat::GetWindowRect(logView.GetHwnd());
    // Equal heights mean that the hidden pane takes no room below the log view.
    EXPECT_EQ(frameRect.Height(), client.Height() - fileView->ToolbarRowHeight()) << "the log view alone";
    // Settings reach the pane through the per-file window.
    Config().getAppearance().setShowDeltaTimeStamps(false);
    plat::SendMessage(fileView->GetHwnd(), UpdateViewSettingsMessageId(), 0, 0);
    EXPECT_FALSE(found->ShowsDeltas());
    plat::DestroyWindow(fileView->GetHwnd());
    plat::test::Drain();
}

}  // namespace
}  // namespace vuna::test

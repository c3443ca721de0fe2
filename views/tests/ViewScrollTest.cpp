#include <algorithm>
#include <fstream>
#include <set>

#include "ViewFixture.h"
#include "engine/CodePages.h"
#include "engine/VirtualLineFile.h"
#include "platform/core/Keys.h"
#include "platform/drawing/DrawLog.h"

namespace vuna::test {
namespace {

class ViewScrollTest : public ViewFixture {};

// Scrolling by one line reads and paints the one line that came into view, nothing else.
TEST_F(ViewScrollTest, OneLineScrollPreparesAndPaintsOneRow) {
    const std::string path = WriteLines("scroll.log", 5000, NumberedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetTopLine(100, 0);
    view->InvalidateAll();
    plat::UpdateWindow(view->GetHwnd());
    plat::test::Drain();

    const TreeListPane pane = view->GetLayout().panes[0];
    ASSERT_GT(pane.visibleLines, 5);
    view->SetCellLogging(true);
    plat::DrawLog rows;
    plat::DrawLog window;
    ASSERT_TRUE(view->SetRowDrawLog(&rows));
    plat::SetWindowDrawLog(view->GetHwnd(), &window);
    view->SetTopLine(101, 0);
    plat::UpdateWindow(view->GetHwnd());
    plat::test::Drain();
    view->SetRowDrawLog(nullptr);
    plat::SetWindowDrawLog(view->GetHwnd(), nullptr);

    std::set<int64_t> lines;
    for (const auto& [line, kind] : view->CellLog()) lines.insert(line);
    view->SetCellLogging(false);
    ASSERT_EQ(lines.size(), 1u);
    const int64_t painted = *lines.begin();
    EXPECT_EQ(painted, 101 + pane.visibleLinesPartial - 1);

    // The row buffer got the texts of that line only; the window only copies.
    std::vector<std::u16string> cells = view->GetCellTexts(painted);
    cells.push_back(view->GetDeltaText(painted));
    std::vector<plat::DrawRecord> texts = rows.OfKind(plat::DrawKind::ExtTextOut);
    for (const plat::DrawRecord& r : rows.OfKind(plat::DrawKind::DrawText)) texts.push_back(r);
    ASSERT_FALSE(texts.empty());
    const int32_t rowHeight = view->GetLayout().lineHeight;
    for (const plat::DrawRecord& r : texts) {
        EXPECT_NE(std::find(cells.begin(), cells.end(), r.text), cells.end()) << Orvik::toUtf8(r.text);
        EXPECT_GE(r.rect.top, 0);
        EXPECT_LE(r.rect.bottom, rowHeight);
    }
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const plat::DrawRecord& r) { return r.text == cells[2]; }));
    const plat::Rect rowRect = view->GetLineRect(painted, 0);
    for (const plat::DrawRecord& r : window.OfKind(plat::DrawKind::ExtTextOut)) {
        EXPECT_EQ(plat::Rect::Intersect(r.rect, rowRect), r.rect) << Orvik::toUtf8(r.text);
    }
    for (const plat::DrawRecord& r : window.OfKind(plat::DrawKind::DrawText)) {
        EXPECT_EQ(plat::Rect::Intersect(r.rect, rowRect), r.rect) << Orvik::toUtf8(r.text);
    }
}

// A row prepares the characters up to the view's right edge, whatever the line's length; the
// scroll range and End reach the line's end, or the most a row shows, where a mark tells of the
// cut; the current line's text says how long the line is.
TEST_F(ViewScrollTest, LongLinesReachTheirEndOrShowTheCut) {
    const std::string path = (Dir() / "huge.log").string();
    const size_t kLong = 200000;
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 1000; ++i) out << NumberedLine(i) << '\n';
        std::string huge(size_t(64) << 20, 'x');
        huge.replace(0, 5, "START");
        out << huge << '\n';
        std::string longer(kLong, 'y');
        longer.replace(kLong - 7, 7, "THE-END");
        out << longer << '\n';
        for (int i = 0; i < 1000; ++i) out << NumberedLine(1002 + i) << '\n';
    }
    LoadCodePages(std::string(VUNA_CODEPAGE_SOURCE_DIR) + "/*.txt");
    struct Unload {
        ~Unload() { LoadCodePages(""); }
    } unload;
    struct Case {
        const char16_t* encoding;
        size_t shown;
        std::u16string note;
    };
    // UTF-8 is decoded up to its first 1,000,000 bytes; a code page up to the row's maximum.
    const Case cases[] = {
        {u"", kMaxUtf8DecodeBytes, u"\n[The line has 67.108.864 characters; the first 1.000.000 are shown.]"},
        {u"Western European (ISO 8859-1)", CLargeFileView::kMaxShownLineUnits,
         u"\n[The line has 67.108.864 characters; the first 9.999.999 are shown.]"},
    };
    const std::u16string mark = CLargeFileView::kCutLineMark;
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.encoding));
        CIRecentFileSetting entry = NewEntry(path);
        entry.setEncoding(c.encoding);
        OpenView(path, entry);
        ASSERT_TRUE(PumpUntilIndexed());
        EXPECT_EQ(view->GetLineCount(), 2002);
        view->SetTopLine(995, 0);
        view->InvalidateAll();
        plat::UpdateWindow(view->GetHwnd());
        plat::test::Drain();
        // The first screen prepares the start that the colouring looks at, not the line.
        std::vector<std::u16string> cells = view->GetCellTexts(1000);
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[2].substr(0, 6), u"STARTx");
        EXPECT_EQ(cells[2].size(), CLargeFileView::kMaxRowTextUnits);
        EXPECT_EQ(size_t(view->LongestLine()), c.shown + mark.size());

        plat::SendMessage(view->GetHwnd(), plat::WM_KEYDOWN, plat::VK_END, 0);
        plat::UpdateWindow(view->GetHwnd());
        plat::test::Drain();
        const TreeListLayout& layout = view->GetLayout();
        EXPECT_GT(layout.hScrollPos, 0);
        EXPECT_EQ(layout.hScrollPos, layout.columnsWidth - layout.innerRect.Width());
        cells = view->GetCellTexts(1000);
        ASSERT_EQ(cells[2].size(), c.shown + mark.size());
        EXPECT_EQ(cells[2].substr(c.shown - 1), u"x" + mark);
        cells = view->GetCellTexts(1001);
        EXPECT_EQ(cells[2].size(), kLong);
        EXPECT_EQ(cells[2].substr(kLong - 8), u"yTHE-END");
        EXPECT_EQ(Orvik::toUtf8(view->GetCellTexts(1002)[2]), NumberedLine(1002));

        view->SetCurrentLine(1000, false, false, false);
        const std::u16string text = view->GetCurrentLineText();
        ASSERT_GT(text.size(), c.shown);
        EXPECT_EQ(text.substr(c.shown), mark + c.note);
        view->SetCurrentLine(1001, false, false, false);
        EXPECT_EQ(view->GetCurrentLineText().size(), kLong);
        CloseView();
    }
}

// UTF-8 counts fewer characters than bytes: once a row reached the line's end, the scroll range
// and End follow the characters, and keep them when the row is scrolled back to its start. The
// current line prepared outside the rows reads as far as a row scrolled to its end.
TEST_F(ViewScrollTest, MultiByteLinesEndWhereTheirCharactersEnd) {
    const std::u16string mark = CLargeFileView::kCutLineMark;
    auto repeat = [](const std::string& unit, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += unit;
        return text;
    };
    struct Case {
        const char* name;
        std::string line;
        // The characters a row shows scrolled to its end, the mark included.
        size_t shown;
        std::u16string tail;
    };
    // "\xC3\xA9" is one character in two bytes; UTF-8 is decoded up to its first 1,000,000 bytes.
    const Case cases[] = {
        {"short", repeat("\xC3\xA9", 3000) + "END", 3003, u"\u00E9END"},
        {"long", repeat("\xC3\xA9", 150000) + "END", 150003, u"\u00E9END"},
        {"past the decode bound", repeat("\xC3\xA9", 600000) + "END", 500000 + mark.size(), u"\u00E9" + mark},
        {"plain letters", std::string(100000, 'y') + "THE-END", 100007, u"yTHE-END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (Dir() / "wide.log").string();
        {
            std::ofstream out(path, std::ios::binary);
            for (int i = 0; i < 3; ++i) out << NumberedLine(i) << '\n';
            out << c.line << '\n';
            for (int i = 0; i < 3; ++i) out << NumberedLine(4 + i) << '\n';
        }
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        ASSERT_EQ(view->GetLineCount(), 7);
        auto paint = [&] {
            view->InvalidateAll();
            plat::UpdateWindow(view->GetHwnd());
            plat::test::Drain();
        };
        paint();
        plat::SendMessage(view->GetHwnd(), plat::WM_KEYDOWN, plat::VK_END, 0);
        ASSERT_TRUE(PumpUntil([&] {
            paint();
            return size_t(view->LongestLine()) == c.shown;
        })) << view->LongestLine();
        const TreeListLayout& layout = view->GetLayout();
        EXPECT_GT(layout.hScrollPos, 0);
        EXPECT_EQ(layout.hScrollPos, layout.columnsWidth - layout.innerRect.Width());
        std::u16string cell = view->GetCellTexts(3)[2];
        ASSERT_EQ(cell.size(), c.shown);
        EXPECT_EQ(cell.substr(c.shown - c.tail.size()), c.tail);

        plat::SendMessage(view->GetHwnd(), plat::WM_KEYDOWN, plat::VK_HOME, 0);
        paint();
        EXPECT_EQ(view->GetLayout().hScrollPos, 0);
        EXPECT_EQ(size_t(view->LongestLine()), c.shown) << "the start of the row does not widen it again";

        ASSERT_TRUE(view->PrepareSecondLine(3, false));
        cell = view->SecondLine().content;
        ASSERT_EQ(cell.size(), c.shown);
        EXPECT_EQ(cell.substr(c.shown - c.tail.size()), c.tail);
        CloseView();
    }
}

// Characters this process has read from files so far.
int64_t ProcessReadBytes() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return -1;
}

// Rows on both sides of a 24 MiB line take turns in one page: each turn reads what the rows show,
// not the long line again.
TEST_F(ViewScrollTest, ScrollingPastAHugeLineDoesNotReadItAgain) {
    const std::string path = (Dir() / "long.log").string();
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 20; ++i) out << NumberedLine(i) << '\n';
        out << std::string(size_t(24) << 20, 'x') << '\n';
        for (int i = 0; i < 200; ++i) out << NumberedLine(21 + i) << '\n';
    }
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    ASSERT_GE(ProcessReadBytes(), 0);
    const auto step = [&](int64_t top) {
        view->SetTopLine(top, 0);
        plat::UpdateWindow(view->GetHwnd());
        plat::test::Drain();
    };
    step(0);
    step(1);
    const int64_t before = ProcessReadBytes();
    constexpr int kSteps = 10;
    for (int i = 0; i < kSteps; ++i) step(i % 2 ? 1 : 2);
    const int64_t read = ProcessReadBytes() - before;
    EXPECT_LT(read, int64_t(kSteps) * (2 << 20)) << "bytes read for " << kSteps << " steps";
    EXPECT_EQ(view->GetCellTexts(20)[2].substr(0, 3), u"xxx");
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// A view without room for a row still opens, moves and paints: nothing divides by a zero size.
TEST_F(ViewScrollTest, ViewWithoutRoomForARowStillWorks) {
    const std::string path = WriteLines("tiny.log", 500, NumberedLine);
    view = std::make_unique<CLargeFileView>(Orvik::fromUtf8(path), NewEntry(path), 0);
    ASSERT_TRUE(view->Create(frame.GetHwnd(), {0, 0, 0, 0}));
    view->InitializeContent();
    ASSERT_TRUE(PumpUntilIndexed());
    view->ShowLine(250, true, -1);
    view->ShowLine(260, false, 3);
    view->SetCurrentLine(499, true, false, false);
    view->GoToPosition(view->GetLineFile()->LineToPosition(100));
    view->InvalidateAll();
    plat::UpdateWindow(view->GetHwnd());
    plat::test::Drain();
    EXPECT_EQ(view->GetFocusLine(), 100);
}

}  // namespace
}  // namespace vuna::test

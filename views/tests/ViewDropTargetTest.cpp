/*
 * Drives a mouse drag from a line's mark or a highlighted word to the drop-target selector, then
 * checks the selector's geometry and painting on their own. A drag case needs a strict order:
 * prepare the source, press, let the test clock run past the hold, move to a target, release. The
 * selector is fetched from the view, which has none before the hold or after the release. The
 * later tests build a selector directly at 96 DPI, so that their expected coordinates can be
 * written out as plain numbers.
 */
#include "ViewFixture.h"
#include "engine/FindParameters.h"
#include "engine/VirtualLineFile.h"
#include "platform/drawing/DrawLog.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TitleTip.h"
#include "views/DragTargetSelectorWnd.h"

namespace vuna::test {
namespace {

using Selector = DragTargetSelectorWnd;

class ViewDropTargetTest : public ViewFixture {
protected:
    // The title tip is created with the frame's window, so the base set-up has to come first;
    // TearDown undoes the steps in reverse, closing the view before the tip goes.
    void SetUp() override {
        ViewFixture::SetUp();
        CreateTitleTip(frame.GetHwnd());
    }
    void TearDown() override {
        CloseView();
        DestroyTitleTip();
        ViewFixture::TearDown();
    }

    void Open() {
        const std::string path = WriteLines(
            "drop.log", 40, [](int64_t i) { return "alpha beta_gamma delta-epsilon " + std::to_string(i); });
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        plat::UpdateWindow(view->GetHwnd());
    }
    // Adds the widths of the columns in front of the wanted one; -1 means that the layout has no
    // such column.
    int32_t ColumnLeft(int32_t kind) const {
        int32_t left = 0;
        for (const TreeListColumn& c : view->GetLayout().columns) {
            if (c.id == kind) return left;
            left += c.width;
        }
        return -1;
    }
    // The middle of line's row; x at character n of the content, or in the mark column for n < 0.
    plat::Point At(int64_t line, int32_t n) const {
        const TreeListLayout& l = view->GetLayout();
        const TreeListPane& pane = l.panes.at(0);
        // Valid only for a line that is scrolled into view: the row is counted from the pane's top
        // line, and half a line height moves the point to the row's middle.
        const int32_t y = pane.rect.top + int32_t(line - pane.topLine) * l.lineHeight + l.lineHeight / 2;
        if (n < 0) return {ColumnLeft(CLargeFileView::eColumn_Marker) + 4, y};
        // Counts in equal character widths: n = 12 gives 6 + 12 * w + w / 2 past the column's left
        // edge, the middle of the first "a" of "gamma" in the test text.
        const int32_t w = view->CharWidth();
        return {ColumnLeft(CLargeFileView::eColumn_Content) + 6 + n * w + w / 2, y};
    }
    // The cursor position and the button state are set before the message goes out, so a handler
    // that asks for them sees the same state as the message. Moves carry the left button too,
    // which makes them part of a drag.
    void Send(plat::MsgId msg, plat::Point client) {
        plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), client));
        if (msg == plat::WM_LBUTTONDOWN) plat::SetKeyDown(plat::VK_LBUTTON, true);
        if (msg == plat::WM_LBUTTONUP) plat::SetKeyDown(plat::VK_LBUTTON, false);
        plat::SendMessage(view->GetHwnd(), msg, msg == plat::WM_LBUTTONUP ? 0 : plat::MK_LBUTTON,
                          plat::PackPoint(client));
    }
    // Advances in steps of 10 ms and drains after each, so that work which falls due on the way is
    // handled in turn; 310 takes 31 steps.
    void Wait(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) {
            plat::test::Clock().Advance(10);
            plat::test::Drain();
        }
    }
    void Release(plat::Point p) {
        Send(plat::WM_LBUTTONUP, p);
        plat::ReleaseCapture();
        plat::test::Drain();
    }
    // Returns only once there is a match, so the pattern must occur in the file. Results are
    // committed after the find has stopped and before the matches are counted.
    void Find(const char16_t* pattern) {
        VirtualLineFile& file = *view->GetLineFile();
        FindParameters request;
        FindExpression e;
        e.text = pattern;
        e.type = eFindExpression_Regex;
        request.expressions.push_back(e);
        ASSERT_EQ(file.PrepareFind(request), 0);
        ASSERT_TRUE(PumpUntil([&] {
            if (file.IsFindRunning()) return false;
            file.CommitFindResults();
            return file.GetFindMatchCount() > 0;
        }));
    }
    // The middle of the icon of target i, in the view's client coordinates.
    plat::Point TargetCentre(const Selector& selector, int32_t i) const {
        // The drag's messages are sent to the view even when the pointer is over the selector, so
        // the point goes from the selector's coordinates through the screen to the view's.
        const plat::Rect r = selector.TargetRect(i);
        const plat::Point inSelector{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        return plat::ScreenToClient(view->GetHwnd(), plat::ClientToScreen(selector.GetHwnd(), inSelector));
    }
};

// A hold of 300 ms on each kind of drag source opens the selector with that source's targets; the
// pointer over a target highlights it and shows the title tip; the end of the capture closes both.
TEST_F(ViewDropTargetTest, HoldOpensTheSelectorWithTheTargetsOfItsSource) {
    Open();
    const std::u16string snippetTail = u"\nPress additional shift to reset snippets before.";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        plat::Point press;
        int32_t kind;
        std::vector<int32_t> ids;
        std::vector<std::u16string> tips;
    };
    const Case cases[] = {
        {"a bookmarked line's mark",
         [&] {
             view->SetCurrentLine(5, false, false, false);
             view->ToggleBookmark();
         },
         At(5, -1),
         CLargeFileView::eDrag_Bookmark,
         {2},
         {u"Add bookmarks to snippet view." + snippetTail}},
        {"a selected line's mark",
         [&] { view->GetLineFile()->SelectLines(7, 7); },
         At(7, -1),
         CLargeFileView::eDrag_Selected,
         {2},
         {u"Add selection to snippet view." + snippetTail}},
        {"a find-match line's mark",
         [&] { Find(u" 9$"); },
         At(9, -1),
         CLargeFileView::eDrag_FindMatch,
         {2},
         {u"Add find matches to snippet view" + snippetTail}},
        {"a quick-highlight occurrence",
         [&] { view->SetQuickHighlightString(u"gamma"); },
         At(8, 12),
         CLargeFileView::eDrag_QuickHighlight,
         {0},
         {u"Apply quick selection as filter in second view.\nPress shift to reset current filters "
          u"(restart)"}},
        {"an occurrence while the quick find is set",
         [&] {
             view->SetQuickHighlightString(u"gamma");
             view->QuickFindSelection();
             PumpUntil([&] { return !view->GetLineFile()->IsFindRunning(); });
             view->SetQuickHighlightString(u"gamma");
         },
         At(8, 12),
         CLargeFileView::eDrag_QuickHighlight,
         {0, 2},
         {u"Apply quick selection as filter in second view.\nPress shift to reset current filters (restart)",
          u"Add find matches to snippet view." + snippetTail}},
    };
    for (const Case& c : cases) {
        c.prepare();
        Send(plat::WM_LBUTTONDOWN, c.press);
        ASSERT_EQ(view->DragSourceKind(), c.kind) << c.name;
        EXPECT_EQ(view->GetDragTargetSelector(), nullptr) << c.name << ": not before the hold";
        Wait(310);
        ASSERT_TRUE(view->IsTargetDragActive()) << c.name;
        // Good only while the drag lasts; after the release the view reports no selector, so this
        // pointer is not used past that point.
        const Selector* selector = view->GetDragTargetSelector();
        ASSERT_NE(selector, nullptr) << c.name;
        ASSERT_TRUE(plat::IsWindowVisible(selector->GetHwnd())) << c.name;
        std::vector<int32_t> ids;
        std::vector<std::u16string> tips;
        for (const DropTargetEntry& t : selector->Targets()) {
            ids.push_back(t.targetId);
            tips.push_back(t.tooltip);
            EXPECT_GE(t.image, 0) << c.name << ": the icon is in the image list";
        }
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(tips, c.tips) << c.name;
        // Placed above the cursor, inside the main window.
        const plat::Point cursor = plat::ClientToScreen(view->GetHwnd(), c.press);
        // Built with the selector's own functions, so this checks which cursor and target count
        // were used; PlacementAndHitTest checks the numbers themselves.
        const plat::Rect expected =
            Selector::KeepInside(Selector::Placement(cursor, int32_t(c.ids.size()), selector->IconSize(),
                                                     selector->Spacing(), selector->Margin()),
                                 plat::GetWindowRect(frame.GetHwnd()));
        EXPECT_EQ(plat::GetWindowRect(selector->GetHwnd()), expected) << c.name;

        // The log lives for one pass of the loop, so the tip's window has to let go of it before
        // the pass ends.
        plat::DrawLog tipLog;
        plat::SetWindowDrawLog(GetTitleTip()->GetHwnd(), &tipLog);
        const int32_t last = int32_t(c.ids.size()) - 1;
        Send(plat::WM_MOUSEMOVE, TargetCentre(*selector, last));
        EXPECT_EQ(selector->Hovered(), last) << c.name;
        EXPECT_TRUE(plat::IsWindowVisible(GetTitleTip()->GetHwnd())) << c.name;
        std::u16string drawn;
        for (const plat::DrawRecord& r : tipLog.Records()) drawn += r.text + u"|";
        EXPECT_NE(drawn.find(u"Drop target|"), std::u16string::npos) << c.name;
        // Looks for the first line of the tooltip only, cut at its line break.
        EXPECT_NE(drawn.find(c.tips.back().substr(0, c.tips.back().find(u'\n'))), std::u16string::npos)
            << c.name;
        plat::SetWindowDrawLog(GetTitleTip()->GetHwnd(), nullptr);

        // Away from the selector the hovered target stays what it was.
        Send(plat::WM_MOUSEMOVE, At(20, 3));
        EXPECT_EQ(selector->Hovered(), last) << c.name;
        Release(At(20, 3));
        EXPECT_FALSE(view->IsTargetDragActive()) << c.name;
        EXPECT_EQ(view->GetDragTargetSelector(), nullptr) << c.name << ": closed with the capture";
        EXPECT_FALSE(plat::IsWindowVisible(GetTitleTip()->GetHwnd())) << c.name;
        // The cases share one view, so the highlight and the selection are cleared to keep them
        // from becoming the next case's drag source.
        view->SetQuickHighlightString(u"");
        view->GetLineFile()->ClearSelection();
    }
}

// The window sits 3 icons above the cursor, as wide as its icons with their gaps and margins,
// and is moved back inside the main window without growing beyond it.
TEST_F(ViewDropTargetTest, PlacementAndHitTest) {
    struct Place {
        plat::Point cursor;
        int32_t count;
        plat::Rect expected;
    };
    // Icon 16, spacing 32, margin 32 (96 DPI).
    const Place places[] = {
        {{400, 300}, 1, {400 - 8 - 32, 300 - 16 - 32 - 48, 400 + 8 + 32, 300 + 32 - 48}},
        {{400, 300}, 2, {400 - 16 - 48, 300 - 16 - 32 - 48, 400 + 16 + 48, 300 + 32 - 48}},
        {{401, 0}, 3, {401 - 24 - 64, -16 - 32 - 48, 401 + 24 + 64, 32 - 48}},
    };
    // Two icons take 2 * 16 + 32 + 2 * 32 = 128 pixels, 64 to each side of the cursor. With the
    // cursor at y = 300 the window spans 204 to 284. At y = 0 the result stays negative, as moving
    // it inside is left to KeepInside.
    for (const Place& p : places) {
        EXPECT_EQ(Selector::Placement(p.cursor, p.count, 16, 32, 32), p.expected) << p.count;
    }
    const plat::Rect bounds{0, 0, 300, 200};
    struct Keep {
        plat::Rect in;
        plat::Rect out;
    };
    const Keep keeps[] = {
        {{10, 10, 90, 90}, {10, 10, 90, 90}},
        {{-30, -5, 50, 75}, {0, 0, 80, 80}},
        {{280, 180, 360, 260}, {220, 120, 300, 200}},
        {{-100, 50, 500, 90}, {0, 50, 300, 90}},
    };
    // A window that fits is shifted and keeps its size: 280 to 360 becomes 220 to 300. One 600
    // wide is cut to the 300 of the bounds while its height of 40 stays.
    for (const Keep& k : keeps) {
        EXPECT_EQ(Selector::KeepInside(k.in, bounds), k.out);
    }

    AppearanceManager::GetInstance().Initialize(nullptr, 96);
    Selector selector({{0, 10092, u"a"}, {2, 10304, u"b"}});
    // Target i's icon starts at 32 + i * 48; its area reaches 16 further on every side.
    struct Hit {
        plat::Point point;
        int32_t hovered;
    };
    // Areas are open at the right and bottom: the first covers 16 to 63 and the second 64 to 111,
    // so x = 64 already belongs to the second and x = 112 to none.
    const Hit hits[] = {
        {{40, 40}, 0},  {{16, 16}, 0},   {{63, 63}, 0},  {{64, 40}, 1},
        {{111, 63}, 1}, {{112, 40}, -1}, {{40, 64}, -1}, {{15, 40}, -1},
    };
    for (const Hit& h : hits) {
        // One selector serves all points, so the -1 cases also show that a miss clears the earlier
        // hit.
        selector.HitTest(h.point);
        EXPECT_EQ(selector.Hovered(), h.hovered) << h.point.x << "," << h.point.y;
    }
}

// The hovered target's area is painted in the highlight colour, the others in the background.
TEST_F(ViewDropTargetTest, HoveredTargetIsHighlighted) {
    AppearanceManager::GetInstance().Initialize(nullptr, 96);
    ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
    Selector selector({{0, 10092, u"a"}, {2, 10304, u"b"}});
    ASSERT_TRUE(selector.Create(frame.GetHwnd(), {300, 300}));
    // Pending painting is flushed before the snapshot, or the pixel could still show the state
    // before the last HitTest. The colour is repacked to compare with the theme's values.
    const auto pixel = [&](plat::Point p) {
        plat::UpdateWindow(selector.GetHwnd());
        const QRgb rgb = plat::test::Snapshot(selector.GetHwnd()).pixel(p.x, p.y);
        return plat::RGB(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
    };
    const plat::ColorRef highlight = colors[ThemeColors::highlight].GetColor();
    const plat::ColorRef back = colors[ThemeColors::windowBack].GetColor();
    // With equal colours the checks below could not tell a hovered target from the others.
    ASSERT_NE(highlight, back);
    EXPECT_EQ(pixel({20, 20}), back);
    // x = 70 lies in the second target's area. The probes at (20, 20) and (66, 20) lie inside the
    // two areas but outside the icons, which start at 32 and 80, so they read the area's fill.
    selector.HitTest({70, 40});
    EXPECT_EQ(pixel({20, 20}), back);
    EXPECT_EQ(pixel({66, 20}), highlight) << "beside the second icon";
    EXPECT_EQ(pixel({0, 0}), colors[ThemeColors::frameLine].GetColor()) << "the frame";
}

}  // namespace
}  // namespace vuna::test

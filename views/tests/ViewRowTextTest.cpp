#include <algorithm>
#include <fstream>

#include "ViewFixture.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/drawing/Painting.h"

namespace vuna::test {
namespace {

class ViewRowTextTest : public ViewFixture {
protected:
    // Lines shorter than the view, of letters wide and narrow, each ending in a number.
    static std::string ShortLine(int64_t i) {
        static const char* const kWords[] = {"MMMM", "WWW", "mmm", "iiii", "request", "served", "cache"};
        std::string line = "2026-12-31 00:00:00.000 INFO ";
        for (int64_t w = 0; w < 3 + i % 5; ++w) {
            line += kWords[(i + w) % 7];
            line += ' ';
        }
        return line + "id=" + std::to_string(149972 + i);
    }

    // Paints the first screen into the row buffers and returns what they drew of the content.
    std::vector<plat::DrawRecord> PaintedContent() {
        plat::DrawLog rows;
        EXPECT_TRUE(view->SetRowDrawLog(&rows));
        view->InvalidateAll();
        plat::UpdateWindow(view->GetHwnd());
        plat::test::Drain();
        view->SetRowDrawLog(nullptr);
        std::vector<plat::DrawRecord> content;
        for (const plat::DrawRecord& r : rows.OfKind(plat::DrawKind::ExtTextOut)) {
            if (r.text.rfind(u"2026-12-31", 0) == 0) content.push_back(r);
        }
        return content;
    }

    // Paints the screen into the row buffers and returns every text they drew.
    std::vector<plat::DrawRecord> PaintedTexts() {
        plat::DrawLog rows;
        EXPECT_TRUE(view->SetRowDrawLog(&rows));
        view->InvalidateAll();
        plat::UpdateWindow(view->GetHwnd());
        plat::test::Drain();
        view->SetRowDrawLog(nullptr);
        return rows.OfKind(plat::DrawKind::ExtTextOut);
    }

    // The width of text in the view's font, as the view's window measures it.
    int32_t Measure(plat::HFont font, std::u16string_view text) { return Measure(&font, text); }
    // Null: the window's own font.
    int32_t Measure(const plat::HFont* font, std::u16string_view text) {
        plat::DeviceContext* dc = plat::GetDC(view->GetHwnd());
        EXPECT_NE(dc, nullptr);
        if (!dc) return 0;
        const plat::HFont previous = font && *font ? dc->SelectObject(*font) : plat::HFont{};
        plat::Size extent;
        EXPECT_TRUE(dc->GetTextExtentPoint32(text, &extent));
        if (font && *font) dc->SelectObject(previous);
        plat::ReleaseDC(view->GetHwnd(), dc);
        return extent.cx;
    }
};

// Every row's text fits inside the area it is drawn and clipped in, whether the log font is the
// default monospaced face or a proportional face the user picked; the monospaced face keeps whole
// pixel cells, so its character-width layout is exact.
TEST_F(ViewRowTextTest, RowTextIsNeverClippedShortOfItsWidth) {
    struct Case {
        const char16_t* face;  // null: the view's default
        bool fixedCells;
    };
    for (const Case& c : {Case{nullptr, true}, Case{u"DejaVu Sans", false}}) {
        SCOPED_TRACE(c.face ? Orvik::toUtf8(c.face) : "default face");
        CIFontConfig font = Config().getAppearance().getLogWindowFont();
        font.setFaceName(c.face ? c.face : u"");
        const std::string path = WriteLines("short.log", 200, ShortLine);
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());

        const std::u16string face = c.face ? c.face : u"DejaVu Sans Mono";
        plat::HFont* used = AppearanceManager::GetInstance().GetFont(face, 9, 400, false);
        ASSERT_TRUE(used && *used);
        const TreeListLayout& layout = view->GetLayout();
        const std::vector<plat::DrawRecord> content = PaintedContent();
        ASSERT_GE(content.size(), 10u);
        for (const plat::DrawRecord& r : content) {
            const int32_t width = Measure(*used, r.text);
            EXPECT_GE(r.rect.right, r.rect.left + layout.cellInset + width) << Orvik::toUtf8(r.text);
            if (c.fixedCells) {
                EXPECT_EQ(width, int32_t(r.text.size()) * layout.averageCharWidth) << Orvik::toUtf8(r.text);
            }
        }
        CloseView();
    }
}

// After the switch to the hex view the screen describes its rows: the size text counts them, the
// content column is as wide as a row rather than the longest text line, every titled column shows
// its whole title, and control codes in the character column paint as dots, not empty boxes.
TEST_F(ViewRowTextTest, TheHexViewDescribesItsRows) {
    const std::string path = (Dir() / "mixed.bin").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(150, 'w') << "\nab\x1c\x7f\x1a\x1f"
            << "cd\n";
    }
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    PaintedTexts();
    const TreeListLayout& layout = view->GetLayout();
    const auto contentWidth = [&] { return layout.columns.back().width - 2 * layout.cellInset; };
    // The header cuts a title short ("Li...") when it is wider than the column less its insets.
    const auto titlesFit = [&] {
        for (const TreeListColumn& column : layout.columns) {
            if (column.title.empty()) continue;
            EXPECT_GE(column.width, Measure(view->HeaderFont(), column.title) + 2 * layout.cellInset)
                << Orvik::toUtf8(column.title);
        }
    };
    const int32_t cw = layout.averageCharWidth;
    ASSERT_GT(cw, 0);
    EXPECT_EQ(contentWidth(), 150 * cw);

    // 160 bytes: five rows numbered by two hex digits; the character column at the right.
    view->SetHexMode(true);
    PaintedTexts();
    view->SetHorizontalOffset(INT32_MAX);
    const std::vector<plat::DrawRecord> texts = PaintedTexts();
    view->SetHorizontalOffset(0);
    EXPECT_TRUE(view->GetSizeText().ends_with(u"160 B (5 lines)")) << Orvik::toUtf8(view->GetSizeText());
    EXPECT_EQ(contentWidth(), 131 * cw);
    titlesFit();
    bool controlsShown = false;
    for (const plat::DrawRecord& r : texts) {
        EXPECT_EQ(
            std::count_if(r.text.begin(), r.text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; }), 0)
            << Orvik::toUtf8(r.text);
        controlsShown = controlsShown || r.text.find(u"ab....cd.") != std::u16string::npos;
    }
    EXPECT_TRUE(controlsShown);
    // The prepared row keeps the codes themselves.
    EXPECT_EQ(view->GetRawLineText(4).substr(50, 12), u"1C7F1A1F6364");

    view->SetHexMode(false);
    PaintedTexts();
    PaintedTexts();
    EXPECT_TRUE(view->GetSizeText().ends_with(u"160 B (2 lines)")) << Orvik::toUtf8(view->GetSizeText());
    EXPECT_EQ(contentWidth(), 150 * cw);
    titlesFit();
}

// With a proportional face the user picked, a coloured run sits on its characters as the text
// draws them, and the content column is as wide as the widest text measured: a line of wide
// letters is wider than a longer line of narrow ones.
TEST_F(ViewRowTextTest, AProportionalFacePlacesRunsAndSizesTheContentByMeasure) {
    CIFontConfig font = Config().getAppearance().getLogWindowFont();
    font.setFaceName(u"DejaVu Sans");
    const std::string wide(30, 'W');
    const std::string path = WriteLines("proportional.log", 40, [&](int64_t i) {
        return i % 2 ? wide + " marker iii" : std::string(50, 'i');
    });
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetQuickHighlightString(u"marker");
    PaintedTexts();
    const std::vector<plat::DrawRecord> texts = PaintedTexts();
    const TreeListLayout& layout = view->GetLayout();
    ASSERT_FALSE(layout.exactCharCells);
    plat::HFont* used = AppearanceManager::GetInstance().GetFont(u"DejaVu Sans", 9, 400, false);
    ASSERT_TRUE(used && *used);

    const int32_t content = int32_t(layout.columns.size()) - 1;
    const int32_t textLeft = TreeListColumnsWidth(layout, content) + layout.cellInset;
    const int32_t before = Measure(*used, Orvik::fromUtf8(wide + " "));
    size_t runs = 0;
    for (const plat::DrawRecord& r : texts) {
        if (r.text != u"marker") continue;
        ++runs;
        EXPECT_EQ(r.rect.left, textLeft + before);
        EXPECT_EQ(r.rect.right, textLeft + Measure(*used, Orvik::fromUtf8(wide + " marker")));
    }
    EXPECT_GE(runs, 10u);

    const int32_t widest = Measure(*used, Orvik::fromUtf8(wide + " marker iii"));
    ASSERT_GT(widest, Measure(*used, Orvik::fromUtf8(std::string(50, 'i'))));
    EXPECT_EQ(layout.columns[size_t(content)].width, widest + 2 * layout.cellInset);
}

}  // namespace
}  // namespace vuna::test

#include <algorithm>

#include "ViewFixture.h"
#include "platform/DeviceContext.h"
#include "platform/DrawLog.h"
#include "platform/Painting.h"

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

    // The width of text in the view's font, as the view's window measures it.
    int32_t Measure(plat::HFont font, std::u16string_view text) {
        plat::DeviceContext* dc = plat::GetDC(view->GetHwnd());
        EXPECT_NE(dc, nullptr);
        if (!dc) return 0;
        const plat::HFont previous = dc->SelectObject(font);
        plat::Size extent;
        EXPECT_TRUE(dc->GetTextExtentPoint32(text, &extent));
        dc->SelectObject(previous);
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

}  // namespace
}  // namespace vuna::test

/*
 * Paints a view and compares single pixels of its rows with the background colours they should
 * have, then checks that binary content comes up in hex mode. Rules, a quick highlight and a
 * selection are laid over one generated text, and each is sampled at a blank character, where no
 * glyph covers the background.
 */
#include <cstdlib>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "toolkit/TreeListLayout.h"

namespace vuna::test {
namespace {

// Just kError is compared with a pixel; the other rule colours can be seen in the saved picture.
constexpr plat::ColorRef kError = 0x8080FF, kWarn = 0x80FFFF, kUser = 0xFFC080, kWild = 0xC0FFC0;

class ViewPaintColorTest : public ViewFixture {
protected:
    void AddRule(CIStoredHighlightFilter& filter, const char16_t* expression, int32_t type, bool fullLine,
                 plat::ColorRef back) {
        // The rule is filled in through the object that the filter created, so nothing has to be
        // handed back. Full line and inline are set as opposites: a rule colours either the whole
        // row or its match.
        CIHighlightSetting rule = filter.createHighlightSetting();
        rule.setFullLine(fullLine);
        rule.setInlineHighlight(!fullLine);
        rule.setBackground(int32_t(back));
        rule.getMatch().setExpression(expression);
        rule.getMatch().setType(type);
    }
    // A point of the content cell of line, characters characters into its text.
    plat::Point ContentPoint(int64_t line, int32_t characters) {
        // Sums the columns before the content, the cell inset and the characters at average width,
        // less the scroll offset. With 100 pixels of columns, inset 6 and width 8, character 60
        // lies 586 pixels right of the list's left edge. The layout must have a content column,
        // since the search for it has no other end.
        const TreeListLayout& layout = view->GetLayout();
        int32_t index = 0;
        while (layout.columns[size_t(index)].id != CLargeFileView::eColumn_Content) ++index;
        const plat::Rect row = view->GetLineRect(line, 0);
        const int32_t x = TreeListColumnsWidth(layout, index) - layout.hScrollPos + layout.cellInset +
                          characters * std::max(layout.averageCharWidth, 1) + layout.listRect.left;
        return {x, (row.top + row.bottom) / 2};
    }
    // Saves what the view shows when the run asks for pictures.
    void SavePicture(const char* name) {
        if (const char* dir = std::getenv("VUNA_VIEW_PICTURES")) {
            plat::test::Snapshot(view->GetHwnd()).save(QString::fromStdString(std::string(dir) + "/" + name));
        }
    }
};

std::string GeneratedLine(int64_t i) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[10:%02d:%02d.%03d] ", int(i / 60 % 60), int(i % 60),
                  int(i * 37 % 1000));
    static const char* kinds[] = {"ERROR disk full on 10.0.0.7                      ",
                                  "WARN slow answer from 192.168.1.20 for user17   ",
                                  "INFO job took 12 ms for user3 and user44        ",
                                  "INFO cache job-42 done, took 3 ms               ",
                                  "DEBUG nothing to see here                       "};
    return stamp + std::string(kinds[i % 5]) + "#" + std::to_string(i + 1);
}

// The painted rows show the rule colours, the quick highlight, the selection and the delta times.
TEST_F(ViewPaintColorTest, HighlightedScreen) {
    Config().getAppearance().setIpHighlighting(true);
    Config().clearDateTimePattern();
    Config().addDateTimePattern(u"[hh:mm:ss.lll]", true);
    const std::string path = WriteLines("generated.log", 200, GeneratedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    CIStoredHighlightFilter filter = Config().getGallery().createHighlightFilter();
    filter.setName(u"Screen");
    filter.setMultiHighlight(true);
    AddRule(filter, u"ERROR", 0, true, kError);
    AddRule(filter, u"WARN", 0, false, kWarn);
    AddRule(filter, u"user\\d+", 1, false, kUser);
    AddRule(filter, u"job-*done", 2, false, kWild);
    view->SetHighlightFilter(filter);
    view->SetQuickHighlightString(u"took");
    // Rows 4 and 9 have the same kind of text, which no rule matches, so their colours differ by
    // the selection alone.
    view->GetLineFile()->SelectLines(4, 4);
    view->InvalidateAll();
    plat::UpdateWindow(view->GetHwnd());
    plat::test::Drain();
    const std::u16string delta = view->GetDeltaText(2);
    EXPECT_FALSE(delta.empty());

    const ColorRecord& c = view->GetColorRecord();
    // The blanks after the text of an ERROR row carry the rule's background, those of a plain
    // row the standard one, those of the selected row the selection's.
    EXPECT_EQ(Pixel(ContentPoint(0, 60).x, ContentPoint(0, 60).y), kError);
    EXPECT_EQ(Pixel(ContentPoint(9, 60).x, ContentPoint(9, 60).y), c.standardBg);
    EXPECT_EQ(Pixel(ContentPoint(4, 60).x, ContentPoint(4, 60).y), c.selectedBg);
    // The quick highlight wins on its rows.
    EXPECT_EQ(Pixel(ContentPoint(2, 60).x, ContentPoint(2, 60).y), c.quickHighlightBg);
    SavePicture("highlighted.png");
}

TEST_F(ViewPaintColorTest, HexScreen) {
    const std::string path = (Dir() / "data.bin").string();
    {
        // The stream lives in its own block: its end writes the buffered bytes out before the view
        // opens the file.
        std::ofstream out(path, std::ios::binary);
        for (int b = 0; b < 1000; ++b) out.put(char((b * 7) & 0xFF));
    }
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    ASSERT_TRUE(view->IsHexMode());
    view->InvalidateAll();
    plat::UpdateWindow(view->GetHwnd());
    plat::test::Drain();
    // The second row starts at byte 32, shown as hexadecimal 0020.
    EXPECT_EQ(view->GetCellTexts(1).at(1), u"0020");
    SavePicture("hex.png");
}

}  // namespace
}  // namespace vuna::test

#include <algorithm>
#include <sstream>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "orvik/EventEx.h"

namespace vuna::test {
namespace {

std::string LogLine(int64_t i) {
    static const char* const kLevels[] = {"INFO", "DEBUG", "TRACE", "WARN", "INFO", "ERROR"};
    return "12:00:" + std::to_string(10 + i % 50) + " " + kLevels[i % 6 == 5 && i % 4 ? 4 : i % 6] +
           " request " + std::to_string(i) + (i % 11 == 0 ? " DEBUG inside" : "");
}

class ViewFilterTest : public ViewFixture {
protected:
    static constexpr int64_t kLines = 4000;

    void SetUp() override {
        ViewFixture::SetUp();
        m_path = WriteLines("filter.log", kLines, LogLine);
        OpenView(m_path, NewEntry(m_path));
        ASSERT_TRUE(PumpUntilIndexed());
        plat::test::Clock().Advance(6000);
        plat::test::Drain();
    }

    // Waits for the end of a filter started without wait.
    bool WaitFiltered() {
        return PumpUntil([&] {
            return view->GetContentState() == CLargeFileView::kContentFiltered &&
                   view->GetStatusText().find(u"Finished") != std::u16string::npos &&
                   view->AreLinePositionsValid();
        });
    }
    // The lines the view shows, as text.
    std::string Shown() {
        std::string out;
        VirtualLineFile* file = view->GetLineFile();
        const int64_t count = int64_t(file->GetLineCount());
        for (int64_t i = 0; i < count; ++i) {
            const std::u16string text = file->GetLineText(i);
            if (i + 1 == count && text.empty()) break;
            out += Orvik::toUtf8(text) + "\n";
        }
        return out;
    }
    std::string Grep(const std::string& options) { return Shell("grep " + options + " " + m_path); }
    std::vector<std::u16string> EntryTexts() { return view->GetRecentFile().getQuickFilter(); }

    std::string m_path;
};

// Two quick removes keep both texts and drop the lines of either; a quick keep starts again from
// one text; a keep without a quick selection returns to the whole file.
TEST_F(ViewFilterTest, QuickFilterRemovesAccumulateAndKeepRestarts) {
    view->SetQuickHighlightString(u"DEBUG");
    view->QuickFilterRemove();
    ASSERT_TRUE(WaitFiltered());
    EXPECT_EQ(Shown(), Grep("-v -F -e DEBUG"));
    view->SetQuickHighlightString(u"TRACE");
    view->QuickFilterRemove();
    ASSERT_TRUE(WaitFiltered());
    EXPECT_EQ(Shown(), Grep("-v -F -e DEBUG -e TRACE"));
    EXPECT_EQ(EntryTexts(), (std::vector<std::u16string>{u"DEBUG", u"TRACE"}));
    EXPECT_TRUE(view->GetRecentFile().getQuickFilterRemoves());

    view->SetQuickHighlightString(u"ERROR");
    view->QuickFilterKeep();
    ASSERT_TRUE(WaitFiltered());
    EXPECT_EQ(Shown(), Grep("-F ERROR"));
    EXPECT_EQ(EntryTexts(), std::vector<std::u16string>{u"ERROR"});
    EXPECT_FALSE(view->GetRecentFile().getQuickFilterRemoves());

    view->SetQuickHighlightString(u"");
    view->QuickFilterKeep();
    EXPECT_EQ(view->GetContentState(), 0);
    EXPECT_EQ(view->GetLineFile(), view->GetOriginalFile());
    EXPECT_EQ(view->GetLineCount(), kLines);
}

// A stored filter uses only its active entries; the quick filter wins over it; a name is
// compared with its letter case.
TEST_F(ViewFilterTest, StoredFilterTakesActiveEntriesAndQuickFilterWins) {
    CIGallery gallery = Config().getGallery();
    CIStoredContentFilter stored = gallery.createFilter();
    stored.setName(u"Errors");
    stored.setFilterRemoves(false);
    CIFilterSetting inactive = stored.createFilterSetting();
    inactive.setActive(false);
    inactive.getStartMatch().setExpression(u"DEBUG");
    CIFilterSetting active = stored.createFilterSetting();
    active.getStartMatch().setExpression(u"warn|error");
    active.getStartMatch().setType(eFindExpression_Regex);
    active.getStartMatch().setMatchCase(false);

    configSaves = 0;
    view->SetFilterByName(u"errors");
    EXPECT_EQ(view->GetFilterName(), u"");
    EXPECT_EQ(view->GetContentState(), 0);
    view->SetFilterByName(u"");
    EXPECT_EQ(view->GetContentState(), 0);
    EXPECT_EQ(configSaves, 0);

    // Every filter applied stores the configuration that holds it.
    view->SetFilterByName(u"Errors");
    EXPECT_EQ(view->GetFilterName(), u"Errors");
    EXPECT_EQ(configSaves, 1);
    EXPECT_EQ(std::u16string(view->GetRecentFile().getFilter()), std::u16string(stored.getUID()));
    ASSERT_TRUE(WaitFiltered());
    EXPECT_EQ(Shown(), Grep("-i -E 'warn|error'"));

    CIRecentFileSetting entry = view->GetRecentFile();
    entry.addQuickFilter(u"INFO", true);
    view->ApplyContentFilter();
    EXPECT_EQ(configSaves, 2);
    ASSERT_TRUE(WaitFiltered());
    EXPECT_EQ(Shown(), Grep("-F INFO"));
}

// The filtered file keeps the old current line (or the kept line before it) at its row; the
// way back empties the quick filter and tells the frame -2193, then -2194.
TEST_F(ViewFilterTest, FilteredFileKeepsTheRowAndBackToOriginReturns) {
    // Big enough that the filtered file's line index is built after the switch.
    m_path = WriteLines("big.log", 40000, LogLine);
    OpenView(m_path, NewEntry(m_path));
    ASSERT_TRUE(PumpUntilIndexed());
    const int64_t kLines = 40000;
    const int64_t line = 20001;
    view->ShowLineAtRow(line, 17, true);
    view->SetCurrentLine(line, false, false, false);
    ASSERT_EQ(view->GetFocusLine(), line);
    const int64_t rowBefore = view->GetFocusLine() - view->GetLayout().panes[0].topLine;
    view->FilterContent(u"WARN", false, true);
    // The waiting form returns after the finished event.
    EXPECT_EQ(view->GetContentState(), CLargeFileView::kContentFiltered);
    ASSERT_TRUE(PumpUntil([&] { return view->AreLinePositionsValid(); }));
    // Kept lines at or before line 2001: the nearest one keeps the row.
    int64_t kept = -1;
    for (int64_t i = 0; i <= line; ++i) kept += LogLine(i).find("WARN") != std::string::npos;
    EXPECT_EQ(view->GetFocusLine(), kept);
    EXPECT_EQ(view->GetFocusLine() - view->GetLayout().panes[0].topLine, rowBefore);
    EXPECT_EQ(Orvik::toUtf8(view->GetLineFile()->GetLineText(kept)) + "\n",
              Shell("grep -F WARN " + m_path + " | sed -n " + std::to_string(kept + 1) + "p"));

    frame.notifications.clear();
    view->BackToOrigin();
    EXPECT_EQ(view->GetContentState(), 0);
    EXPECT_EQ(view->GetLineFile(), view->GetOriginalFile());
    EXPECT_TRUE(view->QuickFilterTexts().empty());
    const auto at = [&](int32_t code) {
        return std::find(frame.notifications.begin(), frame.notifications.end(), code) -
               frame.notifications.begin();
    };
    ASSERT_LT(size_t(at(-2193)), frame.notifications.size());
    ASSERT_LT(size_t(at(-2194)), frame.notifications.size());
    EXPECT_LT(at(-2193), at(-2194));
    EXPECT_EQ(view->GetLineCount(), kLines);
}

// A filter that starts nothing still releases its caller, and a pattern that does not compile
// is reported and leaves the filtered content.
TEST_F(ViewFilterTest, NothingStartedReleasesAndBadPatternChangesNothing) {
    ::EventEx done(true, false);
    view->StartFilter({}, false, &done);
    EXPECT_TRUE(done.wait(0));
    EXPECT_EQ(view->GetContentState(), 0);

    view->FilterContent(u"ERROR", false, true);
    ASSERT_EQ(view->GetContentState(), CLargeFileView::kContentFiltered);
    ::EventEx bad(true, false);
    view->StartFilter({view->MakeFilterEntry(u"(unclosed", eFindExpression_Regex, true)}, false, &bad);
    EXPECT_TRUE(bad.wait(0));
    EXPECT_EQ(view->GetContentState(), CLargeFileView::kContentFiltered);
    EXPECT_EQ(view->GetStatusText().rfind(u"C:E|", 0), 0u);
}

}  // namespace
}  // namespace vuna::test

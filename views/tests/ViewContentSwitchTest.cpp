// The switch to derived content carries the file's watch for triggers and indexes the new file.
#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"

namespace vuna::test {
namespace {

std::string Line(int64_t i) { return "entry " + std::to_string(i) + (i % 3 == 0 ? " KEEP" : " drop"); }

class ViewContentSwitchTest : public ViewFixture {
protected:
    // No line made by Line() contains HALT, so the rule cannot fire on this file; the test looks
    // only at whether the watch is set.
    CIStoredHighlightFilter TriggerFilter() {
        CIStoredHighlightFilter filter = Config().getGallery().createHighlightFilter();
        filter.setName(u"triggers");
        CIHighlightSetting rule = filter.createHighlightSetting();
        rule.setActive(true);
        rule.setHaltOutput(true);
        CIFindSetting match = rule.getMatch();
        match.setExpression(u"HALT");
        match.setType(0);
        return filter;
    }
};

TEST_F(ViewContentSwitchTest, TheFilteredFileKeepsTheTriggersOfTheOriginal) {
    for (const bool triggers : {true, false}) {
        SCOPED_TRACE(triggers ? "triggers on" : "triggers off");
        const std::string path = WriteLines("switch.log", 30000, Line);
        CLargeFileView& v = OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        v.SetHighlightFilter(TriggerFilter());
        if (triggers) {
            v.FollowTail();
        } else {
            v.SetTriggersActive(false);
        }
        // Pins the starting state in both passes, so that the same check after the switch compares
        // against a known value.
        ASSERT_EQ(v.GetLineFile()->HasTriggers(), triggers);
        v.FilterContent(u"KEEP", false, true);
        ASSERT_EQ(v.GetContentState(), CLargeFileView::kContentFiltered);
        // Without a different file object here, the next check would merely read the original's
        // triggers again.
        ASSERT_NE(v.GetLineFile(), v.GetOriginalFile());
        EXPECT_EQ(v.GetLineFile()->HasTriggers(), triggers);
        // The new file's line positions are worked out in the background.
        ASSERT_TRUE(PumpUntilIndexed());
        EXPECT_EQ(v.GetLineCount(), 10000);
    }
}

}  // namespace
}  // namespace vuna::test

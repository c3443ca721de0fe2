#include <cstdio>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"

namespace vuna::test {
namespace {

class ViewTimePatternTest : public ViewFixture {
protected:
    static std::string StampedLine(int64_t i) {
        char text[96];
        std::snprintf(text, sizeof text, "2026-12-31 10:%02d:%02d.%03d request %lld done", int(i / 60 % 60),
                      int(i % 60), int(i * 7 % 1000), (long long)i);
        return text;
    }
};

// Once the numbers are exact the view offers a time-stamp pattern it found and that is not
// configured yet: once per view, never while a macro runs or when detection is switched off.
TEST_F(ViewTimePatternTest, DetectedPatternIsOfferedOnce) {
    struct Case {
        const char* name;
        bool autoDetect;
        bool macro;
        int32_t answer;
        size_t questions;
        bool added;
    };
    const Case cases[] = {
        {"declined", true, false, plat::IDNO, 1, false},
        {"accepted", true, false, plat::IDYES, 1, true},
        {"switched off", false, false, plat::IDYES, 0, false},
        {"macro running", true, true, plat::IDYES, 0, false},
    };
    const std::string path = WriteLines("stamped.log", 3000, StampedLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config().clearDateTimePattern();
        Config().setAutoDetectTimePatterns(c.autoDetect);
        macroRunning = c.macro;
        messageBoxAnswer = c.answer;
        messageBoxes.clear();
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        // Valid twice in a row asks nothing more.
        view->SetLinePositionsValid(true);
        ASSERT_EQ(messageBoxes.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(messageBoxes[0].rfind(
                          u"Time stamps detected: The following time stamp pattern was detected:", 0),
                      0u);
        }
        EXPECT_EQ(Config().getDateTimePatternCount(), c.added ? 1u : 0u);
        EXPECT_EQ(view->GetLineFile()->HasTimePattern(), c.added);
        CloseView();
    }
}

// A pattern another view had accepted while this one was indexing is already configured: no
// question, but this view's file must still get it, or it shows no times until reopened.
TEST_F(ViewTimePatternTest, APatternConfiguredMeanwhileStillReachesTheFile) {
    const std::string path = WriteLines("stamped.log", 3000, StampedLine);
    Config().clearDateTimePattern();
    Config().setAutoDetectTimePatterns(true);
    messageBoxAnswer = plat::IDYES;
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    const std::vector<std::u16string> accepted = Config().getDateTimePattern();
    ASSERT_EQ(accepted.size(), 1u);
    CloseView();

    Config().clearDateTimePattern();
    messageBoxes.clear();
    OpenView(path, NewEntry(path));
    ASSERT_FALSE(view->GetLineFile()->HasTimePattern());
    Config().addDateTimePattern(accepted[0].c_str(), true);
    ASSERT_TRUE(PumpUntilIndexed());
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_TRUE(view->GetLineFile()->HasTimePattern());
    CloseView();
}

}  // namespace
}  // namespace vuna::test

#include <cstdio>

#include "ViewFixture.h"
#include "engine/LineInfoCache.h"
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

// A new time pattern resets the line table, which then comes back from the cache on disk at
// once. A position message handled between the reset and the reload sees the table incomplete;
// whatever the engine sends after the reload must make the positions valid again. The order is
// up to the engine's thread: the message is handled right after the reset, again until that
// order came about.
TEST_F(ViewTimePatternTest, ACacheReloadAfterAPositionMessageMakesThePositionsValid) {
    const std::string previous = LineInfoCache::GetCacheFolder();
    LineInfoCache::SetCacheFolder((Dir() / "cache").string());
    struct Restore {
        std::string folder;
        ~Restore() { LineInfoCache::SetCacheFolder(folder); }
    } restore{previous};
    Config().getRecentSettings().setSaveLineInfos(true);
    Config().clearDateTimePattern();
    Config().setAutoDetectTimePatterns(true);
    messageBoxAnswer = plat::IDYES;
    const std::string path = WriteLines("stamped.log", 3000, StampedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    ASSERT_TRUE(view->GetLineFile()->HasTimePattern());
    const std::vector<std::u16string> accepted = Config().getDateTimePattern();
    // The close stores the table with the accepted pattern.
    CloseView();
    ASSERT_TRUE(std::filesystem::exists(LineInfoCache::GetCacheFileName(path)));

    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    VirtualLineFile& file = *view->GetLineFile();
    const int64_t lines = view->GetLineCount();
    // Each round names one more pattern that the file does not use: the detected one stays, so
    // the table is rebuilt and fits the cache again.
    std::vector<std::u16string> patterns = accepted;
    bool raced = false;
    for (int round = 0; round < 50 && !raced; ++round) {
        patterns.push_back(u"hh:mm:ss unused " + Orvik::fromUtf8(std::to_string(round)));
        view->OnLinesAdded(0, 1);
        file.SetTimePatterns(patterns);
        plat::Msg msg;
        while (plat::PeekMessage(msg, plat::PM_REMOVE)) {
            const bool position = msg.message == LinePositionUpdateMessageId();
            plat::DispatchMessage(msg);
            if (position) break;
        }
        raced = !view->AreLinePositionsValid();
        ASSERT_TRUE(PumpUntilIndexed()) << "round " << round << (raced ? ", raced" : "");
        EXPECT_TRUE(file.IsAllAnalysed());
        EXPECT_EQ(view->GetLineCount(), lines);
    }
    if (!raced) {
        GTEST_SKIP() << "the reload always came before the position message";
    }
}

}  // namespace
}  // namespace vuna::test

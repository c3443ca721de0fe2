/*
 * Tests a line file and its update checker through what a caller can observe: line texts, line
 * counts and the debug log. The fixture keeps the cache in the test's own folder, and Logged
 * captures what a piece of code writes to the log. The tests then count marker texts in that
 * capture or read lines back.
 */
#include <functional>
#include <string>

#include "TestFolder.h"
#include "engine/LineInfoCache.h"
#include "engine/internal/UpdateChecker.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

std::string Lines(const char* prefix, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += prefix + std::to_string(i) + "\n";
    return s;
}

std::string LineText(VirtualLineFile& file, std::int64_t n) {
    const LineRecord* r = file.GetLine(n);
    if (r == nullptr) return "<none>";
    return std::string(reinterpret_cast<const char*>(r->text), r->length);
}

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

class LineFileActionsTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        LineInfoCache::SetCacheFolder(Path("cache"));
    }
    // Runs body with the debug log in a file of the test's folder at level; returns the log.
    std::string Logged(Orvik::eMessageLevel level, const std::function<void()>& body) {
        // The messenger is shared by the process, so the previous level is put back afterwards.
        // The log file is closed before it is read, so that the text is complete.
        auto& log = Orvik::DebugMessenger::getInstance();
        const std::string path = Path("trace.log");
        log.openDumpFile(Orvik::fromUtf8(path).c_str(), false);
        const auto previous = log.getLevel();
        log.setLevel(level);
        body();
        log.setLevel(previous);
        log.closeDumpFile();
        return ReadAll(path);
    }
};

// A rewrite at the same size is seen by no check; forgetting the page's records shows it.
TEST_F(LineFileActionsTest, InvalidatedPageRecordsAreReadAgain) {
    const std::string path = Path("a.log");
    WriteFile(path, Lines("aa ", 50));
    VirtualLineFile file(false, path, 4096, -1, true, false);
    file.Open(nullptr, false, {}, false, true);
    ASSERT_EQ(LineText(file, 3), "aa 3");
    // "aa" and "bb" are equally long, so each line keeps its offset and the count of 50 stays
    // right. Only the bytes held in memory are out of date.
    WriteFile(path, Lines("bb ", 50));
    EXPECT_EQ(LineText(file, 3), "aa 3") << "the page still holds the old text";
    file.InvalidatePageRecords();
    EXPECT_EQ(LineText(file, 3), "bb 3");
    EXPECT_EQ(LineText(file, 49), "bb 49");
    EXPECT_EQ(file.GetLineCount(), 50u);
}

TEST_F(LineFileActionsTest, WakeUpsAreTracedOnlyWhenSwitchedOnAndVerbose) {
    struct Case {
        bool trace;
        Orvik::eMessageLevel level;
        std::size_t fires;
    };
    // Both conditions are needed: two wakes leave two entries only with the trace on and the level
    // at debug.
    const Case cases[] = {
        {true, Orvik::eLevelDebug, 2},
        {false, Orvik::eLevelDebug, 0},
        {true, Orvik::eLevelWarning, 0},
    };
    for (const Case& c : cases) {
        // A new checker for each case, so no trace setting carries over.
        UpdateChecker checker;
        checker.SetWakeTrace(c.trace);
        const std::string text = Logged(c.level, [&] {
            checker.Wake();
            checker.Wake();
        });
        EXPECT_EQ(Count(text, "Fire from "), c.fires) << "trace " << c.trace << "\n" << text;
    }
}

TEST_F(LineFileActionsTest, NoneAndInitActionsAreTraced) {
    const std::string path = Path("a.log");
    WriteFile(path, Lines("line ", 100));
    VirtualLineFile file(false, path, 4096, -1, false, false);
    file.Open(nullptr, false, {}, true, true);
    const std::string text = Logged(Orvik::eLevelDebug, [&] {
        file.QueueAction(eAsyncAction_none, true);
        file.QueueAction(eAsyncAction_init, true);
    });
    // The path is part of the searched text, which ties each match to this file, and exactly one
    // entry is expected per action.
    EXPECT_EQ(Count(text, "eAsyncAction_none (" + path + ") Filter = "), 1u) << text;
    EXPECT_EQ(Count(text, "eAsyncAction_init (" + path + ") Filter = "), 1u) << text;
    // Neither action may disturb the index: all 100 lines are still counted and the last one can
    // be read.
    EXPECT_EQ(file.GetLineCount(), 100u);
    EXPECT_EQ(LineText(file, 99), "line 99");
}

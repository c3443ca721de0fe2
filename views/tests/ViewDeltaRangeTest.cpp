// "Find delta times in range": the dialog's bounds go to the line file's delta-time search, whose
// matches come back as the view's find results.
#include <optional>

#include "ViewFixture.h"
#include "engine/AsyncAction.h"
#include "engine/VirtualLineFile.h"

namespace vuna::test {
namespace {

// Times in this test are in microseconds, both the gaps and the bounds handed to the search.
constexpr int64_t kSecond = 1000000;

// Line i is 3 s after line i - 1 when i is a multiple of 5, else 100 ms after it.
int64_t GapBefore(int64_t i) { return i % 5 == 0 ? 3 * kSecond : kSecond / 10; }

std::string TimedLine(int64_t i) {
    int64_t us = 0;
    for (int64_t k = 1; k <= i; ++k) us += GapBefore(k);
    char text[64];
    std::snprintf(text, sizeof text, "2024-01-15 %02d:%02d:%02d.%03d entry %lld", int(us / 3600000000LL),
                  int(us / 60000000 % 60), int(us / 1000000 % 60), int(us / 1000 % 1000), (long long)i);
    return text;
}

class ViewDeltaRangeTest : public ViewFixture {
protected:
    // Replaces the dialog with a prepared reply; an empty answer plays the cancelled dialog, and
    // the counter shows whether the view asked at all.
    std::optional<std::pair<int64_t, int64_t>> AskDeltaTimeRange() override {
        ++asked;
        return answer;
    }

    CLargeFileView& OpenTimedLog(int64_t count, bool timed = true) {
        Config().clearDateTimePattern();
        Config().addDateTimePattern(u"YYYY-MM-DD hh:mm:ss.lll", true);
        const std::string path = WriteLines("timed.log", count, timed ? TimedLine : NumberedLine);
        CLargeFileView& v = OpenView(path, NewEntry(path));
        EXPECT_TRUE(PumpUntilIndexed());
        return v;
    }
    // An idle file is not proof enough, since it is idle before a search as well; the status text
    // must also show 100 percent. The queued events are handled on each poll, because nothing else
    // in this loop asks the view to take them.
    bool PumpUntilSearched() {
        VirtualLineFile* file = view->GetLineFile();
        return PumpUntil([&] {
            view->OnLineFileEvents();
            return file->GetRunningAction() == eAsyncAction_none && !file->IsFindRunning() &&
                   view->GetStatusText().find(u"|P:100:") != std::u16string::npos;
        });
    }
    std::vector<int64_t> MatchLines() {
        std::vector<int64_t> lines;
        for (int64_t n = 0; n < view->GetFindMatchCount(); ++n) lines.push_back(view->GetFindMatchLine(n));
        return lines;
    }

    std::optional<std::pair<int64_t, int64_t>> answer;
    int asked = 0;
};

TEST_F(ViewDeltaRangeTest, TheRangeOfTheDialogSelectsTheLinesByTheirDelta) {
    struct Case {
        const char* what;
        // Bounds in microseconds; an upper bound of -1 leaves the range open.
        int64_t lower, upper;
        std::vector<int64_t> lines;
    };
    const Case cases[] = {
        {"at least two seconds, no upper bound", 2 * kSecond, -1, {5, 10, 15, 20, 25}},
        {"between 50 and 200 ms", kSecond / 20, kSecond / 5, {1,  2,  3,  4,  6,  7,  8,  9,
                                                              11, 12, 13, 14, 16, 17, 18, 19,
                                                              21, 22, 23, 24, 26, 27, 28, 29}},
        {"no delta that long", 10 * kSecond, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLargeFileView& v = OpenTimedLog(30);
        answer = std::make_pair(c.lower, c.upper);
        v.FindDeltaTimesInRange();
        ASSERT_TRUE(PumpUntilSearched()) << Orvik::toUtf8(v.GetStatusText());
        v.GetLineFile()->CommitFindResults();
        EXPECT_EQ(MatchLines(), c.lines);
    }
}

TEST_F(ViewDeltaRangeTest, NothingStartsWhenCancelledOrWithoutTimeStamps) {
    CLargeFileView& v = OpenTimedLog(30);
    answer.reset();
    const std::u16string before = v.GetStatusText();
    v.FindDeltaTimesInRange();
    EXPECT_EQ(asked, 1);
    // The condition holds at once, so this does not wait for a search that must not come.
    PumpUntil([] { return true; });
    v.OnLineFileEvents();
    EXPECT_EQ(v.GetStatusText(), before) << "a cancelled dialog starts no search";
    EXPECT_EQ(v.GetLineFile()->GetRunningAction(), eAsyncAction_none);

    CLargeFileView& plain = OpenTimedLog(30, false);
    // A usable answer is ready this time, so a count still at 1 from the cancelled run means that
    // the dialog was not reached.
    answer = std::make_pair(0, -1);
    plain.FindDeltaTimesInRange();
    EXPECT_EQ(asked, 1) << "a file without time stamps is not asked about";
}

}  // namespace
}  // namespace vuna::test

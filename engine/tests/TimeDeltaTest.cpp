/*
 * Tests how time stamps are recognised in log lines and how the gaps between consecutive stamps
 * are collected and searched. Most tests write a small file with stamps at known microseconds,
 * open it with a recording view, start an action and wait for its finished event before reading
 * results. Matches and messages are shared with the file's worker side and are read under
 * FindResultLock. The scoring of patterns, the lookup of a match by position and the two chunk
 * drivers are also called directly, the drivers being compared with values noted while the text
 * was built.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/RecordingView.h"
#include "TestFolder.h"
#include "engine/AsyncAction.h"
#include "engine/internal/CollectionDriver.h"
#include "engine/internal/DeltaSearchDriver.h"
#include "engine/internal/DetectTimePattern.h"
#include "engine/FindParameters.h"
#include "engine/FindTimeSearchMatch.h"
#include "engine/internal/FormatGroupedNumber.h"
#include "engine/LineInfoCache.h"
#include "engine/TracedLock.h"
#include "engine/VirtualLineFile.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"

using namespace vuna;

namespace {

// Must describe exactly what Stamp writes; otherwise no time is recognised and the actions are
// never queued.
const std::u16string kMicroPattern = u"hh:mm:ss.lll.iii";

using Recorder = RecordingView;

// A clock-scale stamp of the pattern above for a time in microseconds.
std::string Stamp(std::int64_t us) {
    // Splits the time by division and remainder: 3661002003 gives "01:01:01.002.003". The hours
    // are not wrapped, so the stamp is 16 characters long for times below 100 hours, and tests
    // compute line offsets from that length.
    return Orvik::format("%02d:%02d:%02d.%03d.%03d", static_cast<int>(us / 3600000000LL),
                         static_cast<int>(us / 60000000 % 60), static_cast<int>(us / 1000000 % 60),
                         static_cast<int>(us / 1000 % 1000), static_cast<int>(us % 1000));
}

// Returns the units as raw bytes in memory order, two per unit and without a byte order mark. The
// caller puts FF FE in front, which fits the order of a little-endian machine.
std::string Utf16(const std::string& text) {
    const std::u16string wide = Orvik::fromUtf8(text);
    return {reinterpret_cast<const char*>(wide.data()), wide.size() * 2};
}

}  // namespace

// Fixture that pairs a file with a recording view. Its helpers start one action and return that
// action's finished event, so a test can read the results right afterwards.
class TimeDeltaTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        // The cache folder is a static setting, so it is pointed into this test's own folder
        // before a file is opened.
        LineInfoCache::SetCacheFolder(Path("cache"));
    }
    // Opens path with one candidate pattern and the given plan of the time passes.
    void OpenFile(VirtualLineFile& file, Recorder& view, const std::u16string& pattern,
                  std::uint64_t blockSize = 0) {
        file.Open(&view, false, {pattern}, false, true);
        // A block size of 0 leaves the file's own plan in place. A small size splits even a tiny
        // file into several chunks; it is set here so that it holds before a search or collection
        // starts.
        if (blockSize > 0) file.SetTimePassPlan(TimePassPlan{blockSize, 0, 0, 2});
    }
    // run is the index of the finished event among those of this action on the same view, counted
    // from 0. A second search must pass 1, or the wait would be satisfied by the first search's
    // event. The check is EXPECT_TRUE because fatal assertions can't be used in a function that
    // returns a value.
    CallbackEvent Search(VirtualLineFile& file, Recorder& view, std::int64_t min, std::int64_t max,
                         std::size_t run = 0) {
        file.StartDeltaTimeSearch(min, max, 1000);
        CallbackEvent done;
        EXPECT_TRUE(
            view.WaitFor(eCallbackEvent_AsyncActionFinished, eAsyncActionType_DeltaTimeSearch, done, run));
        return done;
    }
    // Takes no bounds of its own: after a search, the collection's start text names the bounds of
    // that search. Its run index counts collections separately from searches.
    CallbackEvent Collect(VirtualLineFile& file, Recorder& view, std::size_t run = 0) {
        file.StartDeltaTimeCollection();
        CallbackEvent done;
        EXPECT_TRUE(
            view.WaitFor(eCallbackEvent_AsyncActionFinished, eAsyncActionType_CollectDeltaTimes, done, run));
        return done;
    }
    static std::vector<FindMatch> Matches(VirtualLineFile& file) {
        // The lock is held until the copy for the return value is made, so the caller can read the
        // list without it.
        TracedLock hold(file.FindResultLock());
        return file.FindResult().matches;
    }
};

TEST_F(TimeDeltaTest, RangeTextsOfBothActions) {
    // Dots separate groups of three digits from the right, and the minus sign does not count as a
    // digit: -1234 becomes -1.234.
    EXPECT_EQ(FormatGroupedNumber(2500000), u"2.500.000");
    EXPECT_EQ(FormatGroupedNumber(100), u"100");
    EXPECT_EQ(FormatGroupedNumber(-1234), u"-1.234");
    const std::string path = Path("r.log");
    WriteFile(path, Stamp(10) + " a\n" + Stamp(20) + " b\n");
    VirtualLineFile file(false, path, 4096, -1, true, false);
    Recorder view;
    OpenFile(file, view, kMicroPattern);
    struct Case {
        std::int64_t min, max;
        const char16_t* range;
    };
    // A bound of -1 is open and printed as <any>. In the last row the maximum 2000 lies below the
    // minimum 3000 and is treated as open too.
    const Case cases[] = {{-1, -1, u"[<any>,<any>]"},
                          {100, -1, u"[100,<any>]"},
                          {-1, 2500000, u"[<any>,2.500.000]"},
                          {3000, 2000, u"[3.000,<any>]"}};
    // Each round adds one search and one collection, so i is also the run index for both kinds of
    // event.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Search(file, view, c.min, c.max, i);
        CallbackEvent started;
        ASSERT_TRUE(
            view.WaitFor(eCallbackEvent_AsyncActionStarted, eAsyncActionType_DeltaTimeSearch, started, i));
        EXPECT_EQ(started.text, std::u16string(u"Searching for delta times ") + c.range);
        Collect(file, view, i);
        ASSERT_TRUE(
            view.WaitFor(eCallbackEvent_AsyncActionStarted, eAsyncActionType_CollectDeltaTimes, started, i));
        EXPECT_EQ(started.text, std::u16string(u"Collecting delta times in range ") + c.range);
    }
    TracedLock hold(file.FindResultLock());
    // After four rounds two messages remain and the first belongs to the last search: a new search
    // drops the earlier messages, and the collections leave none here.
    ASSERT_EQ(file.FindResult().messages.size(), 2u);
    EXPECT_EQ(file.FindResult().messages[0], u"Searching for delta times [3.000,<any>]");
}

// Three stamped lines at 10, 15 and 40 us: deltas 5 and 25. With a minimum of 20 only the third
// line matches, in one chunk and across a chunk border (found by the merge) alike.
TEST_F(TimeDeltaTest, ThreeLinesInOneChunkAndOverTwo) {
    struct Case {
        const char* name;
        const char* eol;
        bool wide;
        bool split;
    };
    const Case cases[] = {
        {"LF, one chunk", "\n", false, false},      {"LF, two chunks", "\n", false, true},
        {"CR LF, one chunk", "\r\n", false, false}, {"CR LF, two chunks", "\r\n", false, true},
        {"UTF-16, one chunk", "\r\n", true, false}, {"UTF-16, two chunks", "\r\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = Stamp(10) + " a" + c.eol;
        const std::string second = Stamp(15) + " bb" + c.eol;
        const std::string third = Stamp(40) + " ccc" + c.eol;
        const std::string text = first + second + third;
        // String sizes count characters while positions are byte offsets that include the byte
        // order mark. With CR LF the first two lines have 20 + 21 characters, so the third starts
        // at 41 in the narrow file and at 2 + 41 * 2 = 84 in the UTF-16 one.
        const std::int64_t unit = c.wide ? 2 : 1;
        const std::int64_t bom = c.wide ? 2 : 0;
        const std::string path = Path("three.log");
        WriteFile(path, c.wide ? "\xFF\xFE" + Utf16(text) : text);
        VirtualLineFile file(false, path, 4096, -1, true, false);
        Recorder view;
        // The border of the split case lies right behind the second line's line feed.
        const auto border =
            static_cast<std::uint64_t>(bom + static_cast<std::int64_t>(first.size() + second.size()) * unit);
        // 1 << 20 is far larger than the file, so the whole text falls into one chunk.
        OpenFile(file, view, kMicroPattern, c.split ? border : 1 << 20);
        // Fatal, because without a pattern the actions below would not be queued and the waits for
        // their end could not succeed.
        ASSERT_TRUE(file.HasTimePattern());

        const CallbackEvent collected = Collect(file, view);
        // No search has set bounds yet, so both gaps are collected: 15 - 10 and 40 - 15.
        EXPECT_EQ(file.CopyDeltaTable(), (std::vector<std::int64_t>{5, 25}));
        // Only the fixed start of the text is compared; what follows is left unchecked.
        EXPECT_EQ(collected.text.substr(0, 48), u"Collecting delta times finished, 2 matches, used");
        EXPECT_TRUE(file.IsDeltaResult());

        const CallbackEvent found = Search(file, view, 20, -1);
        EXPECT_EQ(found.value, 1);
        EXPECT_FALSE(found.canceled);
        EXPECT_EQ(found.text.substr(0, 45), u"Delta time search finished: 1 matches, used t");
        const std::vector<FindMatch> matches = Matches(file);
        ASSERT_EQ(matches.size(), 1u);
        const FindMatch& m = matches[0];
        EXPECT_EQ(m.line, 2);
        EXPECT_EQ(m.position, bom + static_cast<std::int64_t>(first.size() + second.size()) * unit);
        // The column holds the gap, 40 - 15 = 25, and not a place in the line, which has only 20
        // characters before its line end.
        EXPECT_EQ(m.column, 25);
        EXPECT_EQ(m.value, -1);
        // A match across the border carries no time stamp or length. Inside one chunk the match
        // holds its own time, 40, and the length of the line before it in characters with the line
        // end: 20 with LF, 21 with CR LF, and also 21 in UTF-16.
        if (c.split) {
            EXPECT_EQ(m.timeStamp, -1);
            EXPECT_EQ(m.expression, 0);
            EXPECT_EQ(m.length, 0);
        } else {
            EXPECT_EQ(m.timeStamp, 40);
            EXPECT_EQ(m.expression, -1);
            EXPECT_EQ(m.length, static_cast<std::int32_t>(second.size()));
        }
        // Open bounds: every pair of consecutive stamps.
        Search(file, view, -1, -1, 1);
        EXPECT_EQ(Matches(file).size(), 2u);
    }
}

// Stepping through the matches of a delta-time search by position, as the view does.
TEST_F(TimeDeltaTest, MatchesAreSteppedByPosition) {
    EXPECT_EQ(FindTimeSearchMatch(std::vector<FindMatch>{}, std::int64_t{5}), -1) << "an empty table";
    // Lines of 19 bytes at 10, 20, 100, 110 and 300 us: gaps of 80 and 190 at lines 2 and 4.
    std::string text;
    for (const std::int64_t us : {10, 20, 100, 110, 300}) text += Stamp(us) + " x\n";
    const std::string path = Path("steps.log");
    WriteFile(path, text);
    VirtualLineFile file(false, path, 4096, -1, true, false);
    Recorder view;
    OpenFile(file, view, kMicroPattern);
    Search(file, view, 50, -1);
    const std::vector<FindMatch> matches = Matches(file);
    ASSERT_EQ(matches.size(), 2u);
    ASSERT_EQ(matches[0].position, 38);
    ASSERT_EQ(matches[1].position, 76);
    // The lookup gives the last match that starts at or before the position: 75 still belongs to
    // match 0, and 76 is match 1. Before the first match it gives -1, and past the end it stays on
    // the last one.
    const struct {
        std::int64_t position, index;
    } steps[] = {{0, -1}, {37, -1}, {38, 0}, {50, 0}, {75, 0}, {76, 1}, {94, 1}, {100000, 1}};
    for (const auto& s : steps) {
        EXPECT_EQ(FindTimeSearchMatch(matches, s.position), s.index) << s.position;
        EXPECT_EQ(FindTimeSearchMatch(matches, &s.position), s.index) << s.position << " by pointer";
    }
    // A null pointer stands for no position and gives -1, just as a position before the first
    // match does.
    EXPECT_EQ(FindTimeSearchMatch(matches, static_cast<const std::int64_t*>(nullptr)), -1);
}

TEST_F(TimeDeltaTest, LinesCarryTheirTimeAndShiftedText) {
    const std::string path = Path("lines.log");
    // The byte order mark must not hide the first stamp, and it is not part of the line's text, as
    // the comparisons below show.
    WriteFile(path,
              "\xEF\xBB\xBF"
              "2024-01-15 10:20:30.123 a\nno stamp\n2024-01-15 10:20:31.000 b\n");
    VirtualLineFile file(false, path, 4096, -1, true, false);
    Recorder view;
    // A pattern without a leading * is bound to the line start, so "hh:mm" doesn't fit lines that
    // begin with a date. "*hh:mm:ss" may stand further in, but it is shorter and scores less than
    // the full pattern.
    file.Open(&view, false, {u"hh:mm", u"YYYY-MM-DD hh:mm:ss.lll", u"*hh:mm:ss"}, false, true);
    EXPECT_EQ(file.GetTimePattern(), u"YYYY-MM-DD hh:mm:ss.lll");
    EXPECT_TRUE(file.HasMilliseconds());
    EXPECT_FALSE(file.HasMicroseconds());
    const std::int64_t t0 = 13349787630123000;
    EXPECT_EQ(file.GetLine(0)->time, t0);
    EXPECT_EQ(file.GetLine(1)->time, -1);
    EXPECT_EQ(file.GetLine(2)->time, t0 + 877000);
    EXPECT_EQ(file.CopyBlockTable().at(0).firstTime, t0);
    EXPECT_EQ(file.GetLastTimestamp(), t0 + 877000);
    // The candidates that weren't chosen are kept too, in the order given and in both string
    // widths.
    ASSERT_EQ(file.GetTimePatternTextsW().size(), 3u);
    EXPECT_EQ(std::u16string(file.GetTimePatternTextsW()[1]), u"YYYY-MM-DD hh:mm:ss.lll");
    EXPECT_EQ(std::string(file.GetTimePatternTextsA()[2]), "*hh:mm:ss");

    // The shift is one hour in microseconds. Setting it has no effect on the lines until it is
    // switched on.
    file.SetTimeShift(3600000000LL);
    EXPECT_EQ(file.GetLine(0, true)->shiftedText, nullptr) << "the shift is switched off";
    file.SetTimeShiftOn(true);
    const LineRecord* r = file.GetLine(0, true);
    ASSERT_NE(r->shiftedText, nullptr);
    // The shifted text has the same length as the original, so one length field serves both, and
    // the original text stays untouched.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->shiftedText), r->length),
              "2024-01-15 11:20:30.123 a");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->text), r->length), "2024-01-15 10:20:30.123 a");
    // A shifted time below 0 wraps by a day.
    file.SetTimeShift(-t0 - 1000000);
    // The line is fetched again after the shift has changed, so the check reads a record made with
    // the new value.
    r = file.GetLine(0, true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->shiftedText), r->length),
              "1601-01-01 23:59:59.000 a");
}

TEST_F(TimeDeltaTest, SetTimePatternsDetectsOverTheFirstMegabyte) {
    const std::string path = Path("p.log");
    std::string text;
    for (int i = 0; i < 100; ++i) text += "[" + Stamp(1000000LL * i).substr(0, 12) + "] x\n";
    WriteFile(path, text);
    VirtualLineFile file(false, path, 4096, -1, true, false);
    Recorder view;
    file.Open(&view, false, {}, false, true);
    EXPECT_FALSE(file.HasTimePattern());
    EXPECT_EQ(file.GetLine(0)->time, -1);
    // Detection runs within the call: the pattern and the line times are checked right afterwards,
    // without waiting for an event.
    file.SetTimePatterns({u"YYYY-MM-DD hh:mm:ss", u"[hh:mm:ss.lll]"});
    EXPECT_TRUE(file.HasTimePattern());
    EXPECT_EQ(file.GetTimePattern(), u"[hh:mm:ss.lll]");
    EXPECT_EQ(file.GetLine(3)->time, 3000000);
    // The same list again changes nothing; a list that fits nothing leaves no pattern.
    file.SetTimePatterns({u"YYYY-MM-DD hh:mm:ss", u"[hh:mm:ss.lll]"});
    EXPECT_EQ(file.GetTimePattern(), u"[hh:mm:ss.lll]");
    file.SetTimePatterns({u"YYYY-MM-DD hh:mm:ss"});
    EXPECT_FALSE(file.HasTimePattern());
    EXPECT_EQ(file.GetTimePattern(), u"");
    EXPECT_EQ(file.GetLine(3)->time, -1);
    // Without a pattern neither action is queued.
    file.StartDeltaTimeSearch(-1, -1, 10);
    file.StartDeltaTimeCollection();
    file.QueueAction(eAsyncAction_none, true);
    for (const CallbackEvent& e : view.Events())
        EXPECT_TRUE(e.action != eAsyncActionType_DeltaTimeSearch &&
                    e.action != eAsyncActionType_CollectDeltaTimes);
}

TEST(TimePatternDetectionTest, ScoresCountTimesLengthAndLineStart) {
    const std::string text = "12:34: a\n12:35: b\n12:36: c\n";
    const char* b = text.data();
    const char* e = b + text.size();
    // Equally frequent and long: the pattern bound to line starts scores twice as much.
    EXPECT_EQ(DetectTimePattern(std::vector<std::string>{"*hh:mm", "hh:mm:"}, b, e), 1);
    // A tie keeps the earlier one; nothing found gives -1.
    EXPECT_EQ(DetectTimePattern(std::vector<std::string>{"hh:mm:", "hh:mm "}, b, e), 0);
    // The pattern wants a blank after the minutes where the text has a colon, so it never occurs.
    // An empty list gives the same -1.
    EXPECT_EQ(DetectTimePattern(std::vector<std::string>{"hh:mm "}, b, e), -1);
    EXPECT_EQ(DetectTimePattern(std::vector<std::string>{}, b, e), -1);
    // The UTF-16 overload must choose alike: the first pattern doesn't occur, so index 1 wins.
    const std::u16string wide = Orvik::fromUtf8(text);
    EXPECT_EQ(DetectTimePattern(std::vector<std::u16string>{u"hh:mm ", u"hh:mm:"}, wide.data(),
                                wide.data() + wide.size()),
              1);
}

TEST_F(TimeDeltaTest, LastTimestampLooksBackThousandAndOneLines) {
    // With 1000 plain lines behind it the stamped line is the 1001st from the end and is still
    // found. One more plain line puts it out of reach, and the result is -1.
    for (const int plain : {0, 1000, 1001}) {
        SCOPED_TRACE(plain);
        std::string text = Stamp(7) + " first\n";
        for (int i = 0; i < plain; ++i) text += "plain line\n";
        const std::string path = Path("last" + std::to_string(plain) + ".log");
        WriteFile(path, text);
        // One block: the line count is exact from the start.
        VirtualLineFile file(false, path, 65536, -1, true, false);
        Recorder view;
        OpenFile(file, view, kMicroPattern);
        EXPECT_EQ(file.GetLastTimestamp(), plain <= 1000 ? 7 : -1);
    }
}

// The drivers on a file of many chunks: the same deltas and matches as a plain scan, with one
// thread and with several, however the chunks fall.
TEST_F(TimeDeltaTest, DriversMatchAPlainScanWithOneOrManyThreads) {
    const std::string path = Path("many.log");
    std::string text;
    std::vector<std::int64_t> deltas;
    // Expected line numbers of the large gaps, noted while the text is built. They differ from the
    // entry index because of the unstamped lines in between.
    std::vector<std::int64_t> bigLines;
    std::int64_t t = 0;
    std::int64_t line = 0;
    for (int i = 0; i < 40000; ++i, ++line) {
        // Every 97th entry follows a gap of at least 5000000 us, the others one of 0 to 999, so
        // the minimum used below separates the two groups clearly.
        const std::int64_t d = i % 97 == 0 ? 5000000 + i : (i * 7919) % 1000;
        t += d;
        // The first entry has no stamp before it, so its gap counts neither as a delta nor as a
        // match.
        if (i > 0) {
            deltas.push_back(d);
            if (d >= 5000000) bigLines.push_back(line);
        }
        text += Stamp(t) + " entry " + std::to_string(i) + "\n";
        // An unstamped line takes a line number but no time: the next gap is measured across it.
        // It ends in CR LF, so both kinds of line end occur in one file.
        if (i % 13 == 0) {
            text += "  continued without a stamp\r\n";
            ++line;
        }
    }
    WriteFile(path, text);
    TimePassInput<char> input;
    input.path = path;
    input.size = static_cast<std::int64_t>(text.size());
    input.format.Parse(Orvik::toUtf8(kMicroPattern));
    // The text is over 1 MB, so chunks of 65536 bytes split it many times, with borders at
    // arbitrary places in the lines.
    input.plan = TimePassPlan{65536, 65536 / 4, 3, 3};
    for (const int threads : {1, 6}) {
        SCOPED_TRACE(threads);
        Orvik::ThreadPool pool(threads, false, u"time test");
        std::vector<std::int64_t> collected;
        int reports = 0;
        // The pieces are appended as they arrive, without sorting, so the comparison also demands
        // that they are delivered in file order when six threads work. At least two reports show
        // that the result comes in parts.
        CollectionDriver<char>::Run(input, pool, [&](std::vector<std::int64_t>&& d, std::uint16_t, bool) {
            collected.insert(collected.end(), d.begin(), d.end());
            ++reports;
        });
        EXPECT_EQ(collected, deltas);
        EXPECT_GE(reports, 2);

        std::vector<FindMatch> matches;
        DeltaSearchDriver<char>::Run(input, 5000000, -1, 0, pool,
                                     [&](std::vector<FindMatch>&& m, std::uint16_t, bool final) {
                                         // Earlier calls may carry partial lists; only the final
                                         // one is kept for the comparison.
                                         if (final) matches = std::move(m);
                                     });
        std::vector<std::int64_t> lines;
        for (const FindMatch& m : matches) lines.push_back(m.line);
        EXPECT_EQ(lines, bigLines);
        // A negative position would turn into a huge offset in the cast, so it is ruled out first.
        // The gaps add up to well under two hours, so a stamped line starts with "00" or "01",
        // while a continued line starts with blanks and would fail.
        for (const FindMatch& m : matches) {
            ASSERT_GE(m.position, 0);
            EXPECT_EQ(text.compare(static_cast<std::size_t>(m.position), 2, "00") == 0 ||
                          text.compare(static_cast<std::size_t>(m.position), 2, "01") == 0,
                      true)
                << "a match starts its line";
        }
    }
}

TEST_F(TimeDeltaTest, CancelEndsTheSearchWithCanceledText) {
    const std::string path = Path("big.log");
    std::string piece;
    int pieceLines = 0;
    for (std::int64_t t = 1000; piece.size() < (1 << 20); t += 1000, ++pieceLines)
        piece += Stamp(t) + " some text of a line\n";
    const int repeats = 30;
    {
        // The inner scope closes the stream, so the whole text is in the file before it is opened
        // for reading.
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < repeats; ++i) out << piece;
    }
    VirtualLineFile file(false, path, 65536, -1, true, false);
    Recorder view;
    // Small chunks bring the first progress event early, long before the end of the file.
    OpenFile(file, view, kMicroPattern, 16384);
    file.StartDeltaTimeSearch(-1, -1, 0);
    CallbackEvent progress;
    // Waiting for progress makes sure that StopFind meets a running search and not one that is
    // still queued.
    ASSERT_TRUE(view.WaitFor(eCallbackEvent_AsyncActionProgress, eAsyncActionType_DeltaTimeSearch, progress));
    file.StopFind();
    CallbackEvent done;
    ASSERT_TRUE(view.WaitFor(eCallbackEvent_AsyncActionFinished, eAsyncActionType_DeltaTimeSearch, done));
    EXPECT_TRUE(done.canceled);
    EXPECT_EQ(done.text.substr(0, 38), u"Delta time search finished (canceled):");
    // A complete run has one pair fewer than there are stamped lines; the cancelled one must stay
    // below that.
    EXPECT_LT(done.value, static_cast<std::int64_t>(pieceLines) * repeats - 1);
    // Held to the end of the test, because the messages and the matches are read by reference here
    // and not copied.
    TracedLock hold(file.FindResultLock());
    EXPECT_EQ(file.GetFindResultSlot(0)->canceled, 1) << "the view's slot shows the result as cut";
    EXPECT_EQ(file.FindResult().messages.back(), done.text);
    // What was found before the cancel is a gap-free start of the file.
    const auto& m = file.FindResult().matches;
    for (std::size_t i = 0; i < m.size(); ++i) ASSERT_EQ(m[i].line, static_cast<std::int64_t>(i) + 1);
}

TEST_F(TimeDeltaTest, TheBackgroundPassGivesEveryBlockItsFirstTime) {
    // Lines of 32 bytes make 64 of them fill a block of 2048 exactly. The file is opened with
    // twice that size, and its table has one entry per 2048 bytes.
    constexpr std::int64_t kLine = 32, kLines = 4000, kBlock = 2048;
    std::string text;
    for (std::int64_t k = 0; k < kLines; ++k) {
        std::string line = Stamp(k * 1000) + " x";
        // Pads the line with dots to 31 characters, so that it is 32 bytes long with its line
        // feed.
        line.resize(kLine - 1, '.');
        text += line + "\n";
    }
    const std::string path = Path("blocks.log");
    WriteFile(path, text);
    VirtualLineFile file(false, path, 2 * kBlock, -1, false, false);
    Recorder view;
    file.Open(&view, false, {kMicroPattern}, true, true);
    CallbackEvent done;
    // The line pass may finish in several actions. The loop takes their events in turn until one
    // reports the file as complete.
    for (std::size_t run = 0; !done.complete; ++run)
        ASSERT_TRUE(view.WaitFor(eCallbackEvent_AsyncActionFinished, eAsyncActionType_LineInfo, done, run));
    file.CommitBlockUpdates();  // as the view does on the lines-added message
    const auto table = file.CopyBlockTable();
    // Rounds up for the partly filled last block: 128000 / 2048 is 62.5, so 63 entries.
    ASSERT_EQ(static_cast<std::int64_t>(table.size()), (kLines * kLine + kBlock - 1) / kBlock);
    const std::int64_t base = table[0].firstTime;  // line 0's time (packed records: copied out)
    ASSERT_GE(base, 0);
    for (std::size_t i = 1; i < table.size(); ++i) {
        // A block's first line is the one after its first line feed.
        const std::int64_t k = static_cast<std::int64_t>(i) * kBlock / kLine + 1;
        const std::int64_t firstTime = table[i].firstTime;
        EXPECT_EQ(firstTime, k < kLines ? base + k * 1000 : -1) << i;
    }
    file.Close();
}

TEST_F(TimeDeltaTest, ADeltaSearchTakesTheFindResultsOverAndAFindGivesThemBack) {
    const std::string path = Path("d.log");
    WriteFile(path, Stamp(10) + " a\n" + Stamp(15) + " b\n" + Stamp(40) + " c\n");
    VirtualLineFile file(false, path, 4096, -1, true, false);
    Recorder view;
    OpenFile(file, view, kMicroPattern);
    FindParameters request;
    FindExpression expression;
    expression.text = u"b";
    request.expressions.push_back(expression);
    ASSERT_EQ(file.PrepareFind(request), 0);
    CallbackEvent done;
    ASSERT_TRUE(view.WaitFor(eCallbackEvent_AsyncActionFinished, eAsyncActionType_Find, done));
    EXPECT_FALSE(file.IsDeltaResult());

    // Run 0 although a find has already finished, since finished events are counted per kind of
    // action.
    Search(file, view, 20, -1);
    EXPECT_TRUE(file.IsDeltaResult());
    // The delta search also clears the stored find request, so the same request has to be prepared
    // again below.
    EXPECT_TRUE(file.GetFindParameters().expressions.empty()) << "delta matches belong to no expression";
    ASSERT_EQ(Matches(file).size(), 1u);
    EXPECT_EQ(Matches(file)[0].line, 2);

    ASSERT_EQ(file.PrepareFind(request), 0);
    // The second find on this view, hence run 1; with 0 the wait would return at once with the
    // first find's event.
    ASSERT_TRUE(view.WaitFor(eCallbackEvent_AsyncActionFinished, eAsyncActionType_Find, done, 1));
    EXPECT_FALSE(file.IsDeltaResult());
    ASSERT_EQ(Matches(file).size(), 1u);
    EXPECT_EQ(Matches(file)[0].line, 1);
}

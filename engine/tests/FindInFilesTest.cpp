/*
 * Checks the search for text inside files, from single block sizes up to whole folder searches on
 * several threads. A search is started with a request, a stop flag and a callback; it reports
 * matching files and progress while it works and hands over the result set at the end, for which
 * the tests wait. The callback then owns that set, so it must live as long as the results are
 * looked at. The folder tests add the walk that feeds the search, run either alone or with a
 * replaced thread starter that fixes the order of events.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "TestFolder.h"
#include "engine/FindInFiles.h"
#include "engine/internal/FindInFilesFunctionPackage.h"
#include "engine/internal/FindInFilesPackage.h"
#include "engine/internal/FolderScanState.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Records every report with the thread it came on; OnFinished may come only once.
class RecordingCallback final : public FindInFilesCallback {
public:
    struct Report {
        char kind;  // 'r' result, 'p' progress, 'f' finished
        std::thread::id thread;
        std::u16string path;
        // The match count for a result, the searched value for progress and 0 for the end.
        std::uint64_t count = 0;
    };

    void OnFileResult(const FindFileResult& result) override {
        std::lock_guard<std::mutex> hold(m_lock);
        // Path and count are copied out, so the records can be compared without going back to the
        // result object.
        m_reports.push_back({'r', std::this_thread::get_id(), result.GetPath(), result.GetMatchCount()});
        m_resultObjects[result.GetPath()].push_back(&result);
    }
    void OnProgress(std::uint64_t, std::uint64_t searched) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_reports.push_back({'p', std::this_thread::get_id(), {}, searched});
    }
    void OnFinished(std::unique_ptr<FindInFilesResultSet> results) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_reports.push_back({'f', std::this_thread::get_id(), {}, 0});
        ++m_finishedCount;
        // A second end would raise the count but keep the first set, so a reference handed out by
        // Wait stays valid.
        if (!m_results) m_results = std::move(results);
        // Notified with the lock held: the waiting test cannot return from Wait, and so cannot
        // destroy this object, before notify_all is done.
        m_done.notify_all();
    }

    // Blocks until the result set has arrived; after that it returns at once, however often it is
    // called. The set stays owned by this callback.
    FindInFilesResultSet& Wait() {
        std::unique_lock<std::mutex> hold(m_lock);
        m_done.wait(hold, [this] { return m_results != nullptr; });
        return *m_results;
    }
    // Returns a copy, so callers can go through the reports without holding the lock.
    std::vector<Report> Reports() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_reports;
    }
    int Count(char kind) {
        const auto reports = Reports();
        return static_cast<int>(
            std::count_if(reports.begin(), reports.end(), [&](const Report& r) { return r.kind == kind; }));
    }
    // Path -> match count of every result reported.
    std::map<std::u16string, std::uint64_t> Counts() {
        std::map<std::u16string, std::uint64_t> counts;
        // Counts are added up, so a file reported twice shows a doubled number instead of passing
        // unnoticed.
        for (const Report& r : Reports())
            if (r.kind == 'r') counts[r.path] += r.count;
        return counts;
    }
    int FinishedCount() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_finishedCount;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    std::vector<Report> m_reports;
    std::map<std::u16string, std::vector<const FindFileResult*>> m_resultObjects;
    int m_finishedCount = 0;
    std::unique_ptr<FindInFilesResultSet> m_results;
};

// Builds a request with one case-sensitive expression for each text. The match limit lies far
// above what any test file holds, so it does not cut a result short.
FindParameters Request(std::vector<std::u16string> texts, bool countOnly = false, bool checkOnly = false) {
    FindParameters p;
    p.maxMatches = 1000000;
    p.countOnly = countOnly;
    p.fileCheckOnly = checkOnly;
    for (auto& t : texts) {
        FindExpression e;
        e.text = std::move(t);
        e.matchCase = true;
        p.expressions.push_back(std::move(e));
    }
    return p;
}

// Makes n lines that each hold the text once, such as "hit 0" and "hit 1" for n = 2, so the number
// of matches equals the number of lines.
std::string Lines(int n, const std::string& text) {
    std::string s;
    for (int i = 0; i < n; ++i) s += text + " " + std::to_string(i) + "\n";
    return s;
}

class FindInFilesTest : public TestFolder {
protected:
    std::u16string P(const std::string& name) const { return Orvik::fromUtf8(Path(name)); }

    // Starts a search over the named files and waits for its end. With stopFirst the flag is
    // already set when the search starts. The returned set belongs to cb.
    FindInFilesResultSet& SearchList(RecordingCallback& cb, const std::vector<std::string>& names,
                                     const FindParameters& request, bool stopFirst = false) {
        std::vector<std::u16string> files;
        for (const auto& n : names) files.push_back(P(n));
        // Assigned on every call, so a stop left over from an earlier search does not carry over.
        m_stop = stopFirst;
        StartFindInFileList(request, files, 64, m_stop, cb);
        return cb.Wait();
    }

    // Handed to the searches by reference. It is a member so that it outlasts them and so that a
    // test can set it from outside.
    std::atomic<bool> m_stop{false};
};

}  // namespace

TEST_F(FindInFilesTest, FileListReportsEachMatchingFileAndFinishesOnceLastOnItsOwnThread) {
    WriteFile(Path("a.log"), "error one\r\nfine\r\nerror two\r\n");
    WriteFile(Path("b.log"), Lines(40, "error"));
    WriteFile(Path("none.log"), "nothing here\n");
    WriteFile(Path("empty.log"), "");
    RecordingCallback cb;
    FindInFilesResultSet& set =
        SearchList(cb, {"b.log", "a.log", "none.log", "empty.log"}, Request({u"error"}));

    EXPECT_EQ(cb.FinishedCount(), 1);
    EXPECT_EQ(cb.Counts(), (std::map<std::u16string, std::uint64_t>{{P("a.log"), 2}, {P("b.log"), 40}}));
    // Files without a match and the empty file count as searched, but they get no entry in the
    // set.
    EXPECT_EQ(set.GetFilesSearched(), 4u);
    EXPECT_EQ(set.GetFileCount(), 2u);
    EXPECT_EQ(set.GetTotalMatches(), 42u);
    EXPECT_EQ(set.GetSearchedBytes(), set.GetTotalBytes());
    EXPECT_FALSE(set.canceled);
    // The set is searched in the ordinal order of its paths.
    EXPECT_EQ(set.fileNames,
              (std::vector<std::u16string>{P("a.log"), P("b.log"), P("empty.log"), P("none.log")}));

    const auto reports = cb.Reports();
    ASSERT_EQ(reports.back().kind, 'f');
    // One progress report for each listed file, whether it matched or not.
    EXPECT_EQ(cb.Count('p'), 4);
    std::set<std::thread::id> workers;
    // Collects the threads of all reports but the last. Writing i + 1 < size() avoids the unsigned
    // wrap that size() - 1 would give on an empty list.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) workers.insert(reports[i].thread);
    EXPECT_EQ(workers.count(reports.back().thread), 0u) << "OnFinished came from a worker thread";
    // Neither a worker nor the caller delivers the end, so code in OnFinished must not count on
    // running on the thread that started the search.
    EXPECT_NE(reports.back().thread, std::this_thread::get_id());

    // The result records read back the lines without their line ends.
    const FindFileResult* a = nullptr;
    for (std::size_t i = 0; i < set.GetFileCount(); ++i)
        if (set.GetFile(i)->GetPath() == P("a.log")) a = set.GetFile(i);
    ASSERT_NE(a, nullptr);
    MatchLineBlock block;
    a->ReadMatchLines(block);
    ASSERT_EQ(a->GetMatchEntryCount(), 2u);
    EXPECT_EQ(a->NarrowLineText(block, 0), "error one");
    EXPECT_EQ(a->NarrowLineText(block, 1), "error two");
    // Line numbers start at 0: "error two" is the third line of a.log.
    EXPECT_EQ(a->GetMatch(1)->line, 2);
}

TEST_F(FindInFilesTest, Utf16FileGivesTheSameLinesAsItsUtf8Twin) {
    const std::u16string text = u"first \u00e9rror line\r\nsecond\r\nlast \u00e9rror\r\n";
    // FF FE is the byte order mark of little-endian UTF-16. The other file gets no mark and holds
    // UTF-8.
    std::string wide = "\xFF\xFE";
    // The low byte goes first: U+00E9 becomes E9 00.
    for (char16_t c : text) wide += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    WriteFile(Path("w.txt"), wide);
    WriteFile(Path("n.txt"), Orvik::toUtf8(text));
    RecordingCallback cb;
    FindInFilesResultSet& set = SearchList(cb, {"w.txt", "n.txt"}, Request({u"\u00e9rror"}));
    ASSERT_EQ(set.GetFileCount(), 2u);
    // Keyed by whether the file was read as wide text, so true holds the lines of w.txt and false
    // those of n.txt.
    std::map<bool, std::vector<std::u16string>> texts;
    for (std::size_t i = 0; i < 2; ++i) {
        const FindFileResult* r = set.GetFile(i);
        MatchLineBlock block;
        r->ReadMatchLines(block);
        for (std::size_t m = 0; m < r->GetMatchEntryCount(); ++m)
            texts[r->IsWideText()].push_back(r->WideLineText(block, m));
    }
    EXPECT_EQ(texts[true], (std::vector<std::u16string>{u"first \u00e9rror line", u"last \u00e9rror"}));
    EXPECT_EQ(texts[true], texts[false]);
}

TEST_F(FindInFilesTest, CountAndCheckModes) {
    // Its second line holds the word twice, so the expected count of 5 comes from four lines:
    // occurrences are counted, not lines.
    WriteFile(Path("five.log"), "x\nerror error\nerror\nerror\nerror\n");
    WriteFile(Path("two.log"), "error\nerror\n");
    WriteFile(Path("none.log"), "nothing\n");
    {
        RecordingCallback cb;
        FindInFilesResultSet& set =
            SearchList(cb, {"five.log", "two.log", "none.log"}, Request({u"error"}, true));
        EXPECT_EQ(cb.Counts(),
                  (std::map<std::u16string, std::uint64_t>{{P("five.log"), 5}, {P("two.log"), 2}}));
        EXPECT_EQ(set.GetTotalMatches(), 7u);
        EXPECT_EQ(cb.Count('p'), 3);
        for (std::size_t i = 0; i < set.GetFileCount(); ++i) {
            EXPECT_TRUE(set.GetFile(i)->IsCountOnly());
            // With counting alone no match records are kept: the capacity is 0 and asking for the
            // first match gives null.
            EXPECT_EQ(set.GetFile(i)->GetMatchCapacity(), 0u);
            EXPECT_EQ(set.GetFile(i)->GetMatch(0), nullptr);
        }
    }
    {
        // Checking: each matching file once, without progress; files without matches with it.
        RecordingCallback cb;
        FindInFilesResultSet& set =
            SearchList(cb, {"five.log", "two.log", "none.log"}, Request({u"error"}, true, true));
        // five.log and two.log are reported as results and none.log as progress, so three files
        // lead to three reports in total.
        EXPECT_EQ(cb.Count('r'), 2);
        EXPECT_EQ(cb.Count('p'), 1);
        EXPECT_EQ(set.GetFilesSearched(), 3u);
    }
}

TEST_F(FindInFilesTest, StopBeforeTheStartCountsEveryListedFileAsSearched) {
    WriteFile(Path("a.log"), "error\n");
    WriteFile(Path("b.log"), "error\n");
    RecordingCallback cb;
    FindInFilesResultSet& set = SearchList(cb, {"a.log", "b.log"}, Request({u"error"}), true);
    EXPECT_EQ(cb.Count('r'), 0);
    EXPECT_EQ(cb.Count('p'), 0);
    EXPECT_EQ(set.GetFilesSearched(), 2u);
    // Both files have 6 bytes. Their sizes count as searched although no result and no progress
    // was reported, so the totals add up even for a stopped search.
    EXPECT_EQ(set.GetSearchedBytes(), 12u);
    EXPECT_TRUE(set.canceled);
}

TEST_F(FindInFilesTest, FilesThatCannotBeSearchedStillFinishTheSearch) {
    WriteFile(Path("a.log"), "error\n");
    std::filesystem::create_directory(Path("folder"));
    struct Case {
        const char* what;
        std::vector<std::string> files;
        FindParameters request;
        std::uint64_t searched;
        int results;
    };
    // The open parenthesis makes the expression invalid as a regular expression; as plain text it
    // would be a valid search.
    FindParameters broken = Request({u"(unclosed"});
    broken.expressions[0].type = eFindExpression_Regex;
    const Case cases[] = {
        {"missing file", {"a.log", "missing.log"}, Request({u"error"}), 2, 1},
        {"a folder", {"folder", "a.log"}, Request({u"error"}), 2, 1},
        {"expression that does not compile", {"a.log"}, broken, 1, 0},
        {"empty list", {}, Request({u"error"}), 0, 0},
    };
    for (const Case& c : cases) {
        RecordingCallback cb;
        FindInFilesResultSet& set = SearchList(cb, c.files, c.request);
        // A file that cannot be read, or an expression that cannot be used, still counts its file
        // as searched. The search ends once and normally, because canceled is meant for a stop.
        EXPECT_EQ(set.GetFilesSearched(), c.searched) << c.what;
        EXPECT_EQ(cb.Count('r'), c.results) << c.what;
        EXPECT_EQ(cb.FinishedCount(), 1) << c.what;
        EXPECT_FALSE(set.canceled) << c.what;
    }
}

TEST_F(FindInFilesTest, ThousandMatchesFillACapacityOf1024) {
    WriteFile(Path("many.log"), Lines(1000, "hit"));
    WriteFile(Path("few.log"), Lines(3, "hit"));
    RecordingCallback cb;
    FindInFilesResultSet& set = SearchList(cb, {"many.log", "few.log"}, Request({u"hit"}));
    ASSERT_EQ(set.GetFileCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const FindFileResult* r = set.GetFile(i);
        const bool many = r->GetPath() == P("many.log");
        EXPECT_EQ(r->GetMatchEntryCount(), many ? 1000u : 3u);
        // Room for match records grows in steps: 3 matches leave it at 128, while 1000 need 1024.
        EXPECT_EQ(r->GetMatchCapacity(), many ? 1024u : 128u);
        // Index 999 is the last match of many.log. Past the last match, as in few.log, the result
        // is null.
        EXPECT_EQ(r->GetMatch(999) != nullptr, many);
    }
}

// Line text is not kept with the result but read from the file again when asked for, so the file
// may have changed or gone since the search.
TEST_F(FindInFilesTest, LinesOfAFileChangedSinceTheSearchAreShortOrEmpty) {
    WriteFile(Path("t.log"), "keep error\nlong line error here\nlast error\n");
    RecordingCallback cb;
    FindInFilesResultSet& set = SearchList(cb, {"t.log"}, Request({u"error"}));
    ASSERT_EQ(set.GetFileCount(), 1u);
    const FindFileResult* r = set.GetFile(0);
    ASSERT_EQ(r->GetMatchEntryCount(), 3u);

    // Cut inside the second line: it comes short, the third one empty.
    ASSERT_EQ(::truncate(Path("t.log").c_str(), 16), 0);
    MatchLineBlock block;
    r->ReadMatchLines(block);
    EXPECT_EQ(r->NarrowLineText(block, 0), "keep error");
    EXPECT_EQ(r->NarrowLineText(block, 1), "long ");
    EXPECT_EQ(r->NarrowLineText(block, 2), "");

    ASSERT_EQ(::truncate(Path("t.log").c_str(), 0), 0);
    // The same block is filled again on purpose: text from the previous read must not show through
    // once the file is empty.
    r->ReadMatchLines(block);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(r->NarrowLineText(block, i), "") << i;

    ASSERT_EQ(::unlink(Path("t.log").c_str()), 0);
    r->ReadMatchLines(block);
    // A file that can no longer be opened leaves an empty block, and asking for its lines is still
    // allowed and gives empty text.
    EXPECT_EQ(block.size, 0u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(r->WideLineText(block, i), u"") << i;
}

TEST_F(FindInFilesTest, BlockSizeRules) {
    struct Case {
        std::uint32_t block;
        std::uint64_t fileSize;
        std::uint32_t perFile;
        std::uint32_t folder;
    };
    // The block is halved while it can still hold the file: for 100000 bytes, 262144 becomes
    // 131072, but 65536 would be too small. For tiny files the two classes stop at different
    // sizes, 4096 and 1024. From 5120 the steps are 2560, where the first stops, and 1280, where
    // the second does.
    const Case cases[] = {
        {262144, 0, 4096, 1024},          {262144, 1000, 4096, 1024},
        {262144, 100000, 131072, 131072}, {262144, 1 << 20, 262144, 262144},
        {5 * 1024, 1000, 2560, 1280},  // integer halving of a size that is no power of two
        {2048, 10, 2048, 1024},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindInFilesPackage::BlockSizeFor(c.block, c.fileSize), c.perFile)
            << c.block << " " << c.fileSize;
        EXPECT_EQ(FindInFilesFunctionPackage::BlockSizeFor(c.block, c.fileSize), c.folder)
            << c.block << " " << c.fileSize;
    }
}

class FindInFolderTest : public FindInFilesTest {
protected:
    void SetUp() override {
        FindInFilesTest::SetUp();
        // Parents come before their children, as create_directory makes one level at a time.
        for (const char* dir : {"A", "A/B", "A/B/C", "A/D"}) std::filesystem::create_directory(Path(dir));
        // Every file holds the word once, x.txt too, so a wrong mask would show up in the match
        // total.
        for (const char* file : {"A/B/C/c.log", "A/B/b.log", "A/D/d.log", "A/a.log", "A/x.txt"})
            WriteFile(Path(file), "error in " + std::string(file) + "\n");
    }

    // Runs the walk by itself on the calling thread and returns the paths in the order in which
    // they were queued, without searching any file.
    std::vector<std::u16string> Walk(const std::string& folder, std::vector<std::u16string> masks,
                                     bool recursive) {
        FolderScanState state(&m_stop, recursive);
        ScanFolder(P(folder), masks, state, 0, recursive);
        std::vector<std::u16string> names;
        for (const PendingFile& f : state.TakePending()) names.push_back(f.path);
        return names;
    }
};

TEST_F(FindInFolderTest, WalkOrderMasksLinksAndDepth) {
    // Subfolders depth first before a folder's own files; siblings in the finder's order.
    const auto order = Walk("A", {u"*.log"}, true);
    // Whether B or D comes first depends on the file system, so both orders are accepted. Fixed in
    // both are C before b.log and a.log at the very end.
    const std::vector<std::u16string> bFirst{P("A/B/C/c.log"), P("A/B/b.log"), P("A/D/d.log"), P("A/a.log")};
    const std::vector<std::u16string> dFirst{P("A/D/d.log"), P("A/B/C/c.log"), P("A/B/b.log"), P("A/a.log")};
    EXPECT_TRUE(order == bFirst || order == dFirst) << Orvik::toUtf8(order.empty() ? u"" : order[0]);

    // A file two masks match is listed once, for the first mask.
    EXPECT_EQ(Walk("A", {u"*.log", u"a*"}, false), (std::vector<std::u16string>{P("A/a.log")}));
    // The third mask matches a.log again and adds nothing.
    EXPECT_EQ(Walk("A", {u"a*", u"*.txt", u"*.log"}, false),
              (std::vector<std::u16string>{P("A/a.log"), P("A/x.txt")}));

    // A link to the parent is not entered; a link to a file is listed as a file.
    ASSERT_EQ(::symlink("..", Path("A/D/up").c_str()), 0);
    ASSERT_EQ(::symlink("../a.log", Path("A/D/linked.log").c_str()), 0);
    auto linked = Walk("A", {u"*.log"}, true);
    // Sorts by code unit, which puts capitals before small letters: A/B and A/D come before
    // A/a.log.
    std::sort(linked.begin(), linked.end());
    EXPECT_EQ(linked, (std::vector<std::u16string>{P("A/B/C/c.log"), P("A/B/b.log"), P("A/D/d.log"),
                                                   P("A/D/linked.log"), P("A/a.log")}));
}

TEST_F(FindInFolderTest, FolderSearchQueuesWhatTheWalkListsAndStops) {
    RecordingCallback cb;
    StartFindInFolder(Request({u"error"}), P("A"), {u"*.log", u"a*"}, 16, true, m_stop, cb);
    FindInFilesResultSet& set = cb.Wait();
    // Four .log files; a.log also matches the second mask but is queued once, and x.txt matches
    // neither.
    EXPECT_EQ(set.fileNames.size(), 4u);
    EXPECT_EQ(set.GetFilesSearched(), 4u);
    EXPECT_EQ(set.GetTotalMatches(), 4u);
    EXPECT_EQ(set.GetSearchedBytes(), set.GetTotalBytes());
    EXPECT_FALSE(set.canceled);

    RecordingCallback stopped;
    // Set after the first search has ended, as both searches use the same flag.
    m_stop = true;
    StartFindInFolder(Request({u"error"}), P("A"), {u"*.log"}, 16, true, m_stop, stopped);
    FindInFilesResultSet& none = stopped.Wait();
    EXPECT_EQ(stopped.Count('r'), 0);
    // Differs from a stopped file list, where the listed files count as searched: here nothing had
    // been taken from the walk yet.
    EXPECT_EQ(none.GetFilesSearched(), 0u);
    EXPECT_TRUE(none.canceled);
}

TEST_F(FindInFolderTest, WalkerThatCannotStartEndsTheSearchCanceled) {
    RecordingCallback cb;
    // The last argument replaces the way the walker thread is started. It throws what std::thread
    // itself throws when the system has no thread to give.
    auto* package =
        new FindInFilesFunctionPackage(Request({u"error"}), P("A"), {u"*.log"}, 16, true, m_stop, cb,
                                       [](std::function<void()>) -> std::thread {
                                           throw std::system_error(EAGAIN, std::generic_category());
                                       });
    package->run(0);
    delete package;
    // Checked without waiting: the end must have been reported by the time the package has run and
    // is deleted. Otherwise the Wait below could block for good.
    ASSERT_EQ(cb.FinishedCount(), 1);
    EXPECT_TRUE(cb.Wait().canceled);
    EXPECT_EQ(cb.Count('r'), 0);
}

TEST_F(FindInFolderTest, EightSearchesAtOnceGiveEqualResults) {
    for (int i = 0; i < 6; ++i)
        WriteFile(Path("A/D/more" + std::to_string(i) + ".log"), Lines(200 + i, "error"));
    constexpr int kSearches = 8;
    std::vector<std::unique_ptr<RecordingCallback>> callbacks;
    // Searches keep references to their flag and callback. Both are allocated on their own, so
    // they stay in place while the vectors grow, and neither type could be moved anyway.
    std::vector<std::unique_ptr<std::atomic<bool>>> stops;
    for (int i = 0; i < kSearches; ++i) {
        callbacks.push_back(std::make_unique<RecordingCallback>());
        stops.push_back(std::make_unique<std::atomic<bool>>(false));
        StartFindInFolder(Request({u"error"}), P("A"), {u"*.log"}, 16, true, *stops.back(),
                          *callbacks.back());
    }
    // The tree's own four matches, 6 files with at least 200 lines, and the extra 0 + 1 + 2 + 3 +
    // 4 + 5 = 15 give 1219.
    EXPECT_EQ(callbacks[0]->Wait().GetTotalMatches(), 4u + 6 * 200 + 15);
    for (int i = 0; i < kSearches; ++i) {
        FindInFilesResultSet& set = callbacks[i]->Wait();
        // Both callbacks have been waited for by now, so the counts compared here are final.
        EXPECT_EQ(callbacks[i]->Counts(), callbacks[0]->Counts()) << i;
        EXPECT_EQ(set.GetFilesSearched(), 10u) << i;
        EXPECT_EQ(callbacks[i]->FinishedCount(), 1) << i;
    }
}

TEST_F(FindInFolderTest, StopSeenWhileQueueingDropsTheRestAndLeavesTheDebugLine) {
    auto& log = Orvik::DebugMessenger::getInstance();
    const std::string tracePath = Path("trace.log");
    log.openDumpFile(Orvik::fromUtf8(tracePath).c_str(), false);
    // The messenger is shared by the whole process, so its level is remembered and set back for
    // the tests that follow.
    const auto previous = log.getLevel();
    log.setLevel(Orvik::eLevelDebug);
    RecordingCallback cb;
    // The walk lists everything before the package takes anything; then the stop comes.
    auto* package = new FindInFilesFunctionPackage(Request({u"error"}), P("A"), {u"*.log"}, 16, true, m_stop,
                                                   cb, [this](std::function<void()> body) {
                                                       // Running the body right here completes the walk
                                                       // before the stop is set, which takes the race
                                                       // between walker and package out of the test. The
                                                       // returned thread has nothing left to do.
                                                       body();
                                                       m_stop = true;
                                                       return std::thread([] {});
                                                   });
    package->run(0);
    delete package;
    log.setLevel(previous);
    // Closed before the trace is read, so that the line looked for below has reached the file.
    log.closeDumpFile();

    FindInFilesResultSet& set = cb.Wait();
    // The entry in hand stays in the names and the total; nothing is searched.
    ASSERT_EQ(set.fileNames.size(), 1u);
    EXPECT_EQ(set.GetTotalBytes(), FileSystem::getFileSize(set.fileNames[0]));
    EXPECT_EQ(set.GetFilesSearched(), 0u);
    EXPECT_EQ(cb.Count('r'), 0);
    EXPECT_TRUE(set.canceled);
    EXPECT_NE(ReadAll(tracePath).find("Breaking search ... 0 tasks prepared"), std::string::npos);
}

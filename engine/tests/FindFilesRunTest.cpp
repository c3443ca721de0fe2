/*
 * Runs file searches over a small folder tree on disk and checks which paths come back and what
 * the status line says. A test builds the tree below root, adjusts the shared pattern and ticks a
 * FindFilesRun until it is over, while the entry callback collects the hits in found, relative to
 * root. Content searches can go through a test starter that counts the runs or parks them until
 * they are released, so a test can look at a search halfway. Time comes from a clock the test
 * sets, which makes the reported duration exact.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "config/XMLConfigFactoryImpl.h"
#include "engine/FindFilesRun.h"
#include "engine/FindFilesSettings.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

CIFindFilesPattern NewPattern() {
    return CIFindFilesPattern(GetConfigFactory()->CreateConfigObject(FindFilesPattern::kTypeId), false);
}

// Content runs that the test starts when it likes, each reporting through a forwarder that
// counts how many run at once.
class HeldRuns {
public:
    // One parked start. The parameters and the file list are copied because the starter gets them
    // by reference and may return long before Release uses them; the flag and the callback are
    // borrowed and must still exist by then.
    struct Run {
        FindParameters parameters;
        std::vector<std::u16string> files;
        std::atomic<bool>* stop;
        FindInFilesCallback* callback;
    };

    // The returned function captures this, so the HeldRuns object has to outlive any search that
    // uses it. The size argument of the call is ignored and 64 is passed on instead.
    FindFilesRun::ContentStarter Starter() {
        return [this](const FindParameters& parameters, const std::vector<std::u16string>& files,
                      std::uint32_t, std::atomic<bool>& stop, FindInFilesCallback& callback) {
            // The lock is held across StartFindInFileList too. A run that ends at once waits in
            // Forwarder::OnFinished, on its own thread, until this start is complete.
            std::lock_guard<std::mutex> guard(m_lock);
            maxFiles = std::max(maxFiles, files.size());
            // A parked run is counted from here on, not from Release, so running covers held and
            // active runs alike.
            maxRunning = std::max(maxRunning, ++running);
            ++started;
            // A list keeps its elements in place as it grows. Running searches and parked runs
            // hold the forwarder's address, which a growing vector would invalidate.
            auto& forwarder = m_forwarders.emplace_back(*this, callback);
            if (hold) {
                m_held.push_back(Run{parameters, files, &stop, &forwarder});
            } else {
                StartFindInFileList(parameters, files, 64, stop, forwarder);
            }
        };
    }
    std::size_t HeldCount() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_held.size();
    }
    // Starts the held runs; a given flag replaces their own (a run that was not told to stop).
    void Release(std::atomic<bool>* stop = nullptr) {
        // The parked runs are taken out under the lock but started without it, so their ends can
        // be counted while later ones are still being started. The running count stays as it is,
        // because they were counted when they were parked.
        std::vector<Run> runs;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            runs.swap(m_held);
        }
        for (Run& run : runs)
            StartFindInFileList(run.parameters, run.files, 64, stop ? *stop : *run.stop, *run.callback);
    }
    void WaitUntilNoneRuns() {
        std::unique_lock<std::mutex> guard(m_lock);
        // Parked runs count as running, so a test that holds runs must call Release first or this
        // wait does not end.
        m_changed.wait(guard, [this] { return running == 0; });
    }

    // When set, new starts are parked in m_held until Release; when clear, they begin at once.
    bool hold = false;
    // Largest number of files handed over in a single start, compared with the search's own limit.
    std::size_t maxFiles = 0;
    int maxRunning = 0;
    int running = 0;
    int started = 0;

private:
    // Sits between a content run and the search: it passes reports through unchanged and takes the
    // run off the count when it ends.
    class Forwarder : public FindInFilesCallback {
    public:
        Forwarder(HeldRuns& owner, FindInFilesCallback& target) : m_owner(owner), m_target(target) {}
        void OnFileResult(const FindFileResult& result) override { m_target.OnFileResult(result); }
        void OnProgress(std::uint64_t total, std::uint64_t searched) override {
            m_target.OnProgress(total, searched);
        }
        void OnFinished(std::unique_ptr<FindInFilesResultSet> results) override {
            {
                // The count drops before the end is passed on. If the search answers an end by
                // starting another run, the finished one is no longer counted and maxRunning does
                // not overshoot. The lock is also free again by then, as the starter needs it.
                std::lock_guard<std::mutex> guard(m_owner.m_lock);
                --m_owner.running;
            }
            m_owner.m_changed.notify_all();
            m_target.OnFinished(std::move(results));
        }

    private:
        HeldRuns& m_owner;
        FindInFilesCallback& m_target;
    };

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::list<Forwarder> m_forwarders;
    std::vector<Run> m_held;
};

// Gives each test an empty root folder, a fresh pattern that looks for files, and a list that
// receives the hits.
class FindFilesRunTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        // The searched tree is a subfolder, so that helper files placed beside it do not turn up
        // as hits.
        root = Path("root");
        ::mkdir(root.c_str(), 0755);
        pattern = NewPattern();
        pattern.setSearchType(1);
    }

    // Creates just the last folder of the name, so parents have to be made before their children.
    // A failed assertion here leaves this helper but does not stop the calling test.
    void Dir(const std::string& name) { ASSERT_EQ(::mkdir((root + "/" + name).c_str(), 0755), 0) << name; }
    // The default content is one byte, so the byte total in the status line equals the number of
    // files.
    void File(const std::string& name, const std::string& content = "x") {
        WriteFile(root + "/" + name, content);
    }
    std::u16string W(const std::string& text) const { return Orvik::fromUtf8(text); }
    // Several folders go into one text, separated by semicolons.
    void Folders(const std::string& text) { SetFolders(pattern, W(text)); }

    std::unique_ptr<FindFilesRun> NewRun() {
        auto run = std::make_unique<FindFilesRun>(
            [this](FindFilesRun::EntryList&& entries) {
                for (const auto& entry : entries) {
                    std::string path = Orvik::toUtf8(entry->path());
                    // Cuts root and the slash after it, so that root + "/a/x.log" is compared as
                    // "a/x.log". A path outside root is kept whole and shows up as a mismatch.
                    found.push_back(path.rfind(root, 0) == 0 ? path.substr(root.size() + 1) : path);
                }
            },
            64);
        // The search reads clockMs instead of real time; unless a test moves it, no time passes
        // for the search.
        run->SetClock([this] { return clockMs.load(); });
        return run;
    }
    // Ticks as the dialog's timer does, until the search is over.
    void TickToEnd(FindFilesRun& run) {
        while (run.Tick()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Searches with the pattern as it stands now. Clearing found first means the result holds the
    // hits of this search alone, even when the same run object is used again.
    std::vector<std::string> Search(FindFilesRun& run) {
        found.clear();
        run.StartSearch(pattern);
        TickToEnd(run);
        return found;
    }
    // A folder's entries come in no fixed order, so most comparisons are made on a sorted copy.
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    std::string root;
    CIFindFilesPattern pattern;
    std::vector<std::string> found;
    std::atomic<std::uint64_t> clockMs{1000};
};

}  // namespace

TEST_F(FindFilesRunTest, ExcludesByNameByPathAndWithEnvironment) {
    for (const char* d : {"keep", "skip", "deep", "deep/skip", "deep/other", "named", "deep/named"}) Dir(d);
    for (const char* f : {"keep/a.log", "skip/b.log", "deep/skip/c.log", "deep/other/d.log", "named/e.log",
                          "deep/named/f.log"})
        File(f);
    Folders(root);
    pattern.setMask(u"*.log");
    const char* oldHome = std::getenv("HOME");
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", root.c_str(), 1);
    // A bare name at every depth, a full path only there, blanks trimmed, an empty part ignored.
    pattern.setExcludes(u" skip ;; %HOME%/named ");
    auto run = NewRun();
    // The search has to finish while HOME still points to root. The old value is put back before
    // the result is checked.
    const auto result = Sorted(Search(*run));
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    // Of six files, the bare name removes skip/b.log and deep/skip/c.log, and the expanded path
    // removes named/e.log. The file in deep/named stays, since that folder merely shares its last
    // name with the excluded path.
    EXPECT_EQ(result, (std::vector<std::string>{"deep/named/f.log", "deep/other/d.log", "keep/a.log"}));

    // A full path excludes that folder alone.
    pattern.setExcludes(W(root + "/deep/skip").c_str());
    EXPECT_EQ(Sorted(Search(*run)), (std::vector<std::string>{"deep/named/f.log", "deep/other/d.log",
                                                              "keep/a.log", "named/e.log", "skip/b.log"}));
    // Another letter case does not exclude.
    pattern.setExcludes(u"SKIP");
    EXPECT_EQ(Search(*run).size(), 6u);
    // Compares just the start of the text, as rfind from position 0 matches nowhere else. Six
    // files of one byte give 6 bytes; the duration after "took" is left open.
    EXPECT_EQ(run->StatusText().rfind(u"6 matches / 6 bytes -- took ", 0), 0u)
        << Orvik::toUtf8(run->StatusText());
}

TEST_F(FindFilesRunTest, FoldersGivenTwiceOrNestedAreWalkedOnce) {
    Dir("a");
    Dir("a/b");
    File("top.log");
    File("a/b/inner.log");
    // Names root twice, a folder that lies below root, and one that does not exist. The missing
    // one adds nothing and does not end the search.
    Folders(root + ";" + root + "/a/b;" + root + ";" + root + "/missing");
    pattern.setMask(u"*.log");
    auto run = NewRun();
    EXPECT_EQ(Sorted(Search(*run)), (std::vector<std::string>{"a/b/inner.log", "top.log"}));
    EXPECT_EQ(run->FoundCount(), 2);
}

TEST_F(FindFilesRunTest, SearchTypesAndExcludedFoldersThatMatch) {
    Dir("logs");
    Dir("logs/old");
    Dir("skip");
    File("logs/a.log");
    File("logs/old/b.log");
    File("skip/c.log");
    File("plain");
    Folders(root);
    // Both masks match a name with a dot, yet such a name is expected once. The file called plain
    // has no dot and is listed as well.
    pattern.setMask(u"*;*.*");
    struct Case {
        int type;
        std::vector<std::string> found;
    };
    // Type 1 gives files, 2 gives folders and 3 gives both. The start folder itself is in none of
    // the lists.
    const Case cases[] = {
        {1, {"logs/a.log", "logs/old/b.log", "plain", "skip/c.log"}},
        {2, {"logs", "logs/old", "skip"}},
        {3, {"logs", "logs/a.log", "logs/old", "logs/old/b.log", "plain", "skip", "skip/c.log"}},
    };
    auto run = NewRun();
    for (const Case& c : cases) {
        pattern.setSearchType(c.type);
        pattern.setExcludes(u"");
        EXPECT_EQ(Sorted(Search(*run)), c.found) << c.type;
    }
    // An excluded folder is listed itself; only its content is skipped.
    pattern.setSearchType(3);
    pattern.setExcludes(u"skip");
    EXPECT_EQ(Sorted(Search(*run)), (std::vector<std::string>{"logs", "logs/a.log", "logs/old",
                                                              "logs/old/b.log", "plain", "skip"}));
    // A matching folder comes before anything inside it.
    pattern.setExcludes(u"");
    const auto order = Search(*run);
    // Yields a position in the unsorted result. A folder that was not found would give end(),
    // which is less than nothing, so the comparison below would fail.
    const auto at = [&order](const std::string& name) { return std::find(order.begin(), order.end(), name); };
    EXPECT_LT(at("logs"), at("logs/a.log"));
    EXPECT_LT(at("logs/old"), at("logs/old/b.log"));
}

TEST_F(FindFilesRunTest, LinkLoopEnds) {
    Dir("a");
    File("a/x.log");
    // Following a/up would lead back to root and on to a/up/a/up without end; following side would
    // list x.log a second time.
    ASSERT_EQ(::symlink(root.c_str(), (root + "/a/up").c_str()), 0);
    ASSERT_EQ(::symlink((root + "/a").c_str(), (root + "/side").c_str()), 0);
    Folders(root);
    pattern.setMask(u"*;*.*");
    pattern.setSearchType(3);
    auto run = NewRun();
    // The links are listed as folders, never entered.
    EXPECT_EQ(Sorted(Search(*run)), (std::vector<std::string>{"a", "a/up", "a/x.log", "side"}));
}

TEST_F(FindFilesRunTest, ContentSearchInBoundedRuns) {
    Dir("many");
    std::set<std::string> holders;
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "many/f" + std::to_string(i) + ".log";
        // True for 7, 438, 869, 1300, 1731, 2162 and 2593; the next, 3024, is past the end. That
        // makes seven holders spread over the list, so they do not all sit in one run.
        const bool holds = i % 431 == 7;
        File(name, holds ? "line one\nthe Needle is here\n" : "nothing to see\n");
        if (holds) holders.insert(name);
    }
    // Contains the text but fails the mask, so it must not be found. The holders spell the word
    // with a capital N, which shows that this pattern ignores letter case.
    File("many/other.txt", "needle");
    ASSERT_EQ(holders.size(), 7u);
    Folders(root);
    pattern.setMask(u"*.log");
    pattern.setContent(u"needle");
    // Declared before the searches and so destroyed after them, since their content runs report
    // through forwarders stored here.
    HeldRuns runs;
    auto run = NewRun();
    run->SetContentStarter(runs.Starter());
    const auto result = Search(*run);
    EXPECT_EQ(std::set<std::string>(result.begin(), result.end()), holders);
    // The set comparison above would hide a file reported twice; the size shows it.
    EXPECT_EQ(result.size(), 7u);
    EXPECT_LE(runs.maxRunning, FindFilesRun::kMaxRuns);
    EXPECT_LE(runs.maxFiles, FindFilesRun::kFilesPerRun);
    EXPECT_GE(runs.started, 3);  // 3000 files cannot fit into fewer runs
    EXPECT_EQ(run->FoundCount(), 7);
    // A holder has 9 bytes in its first line and 19 in its second, line ends included, which makes
    // 28.
    EXPECT_EQ(run->FoundSize(), 7u * 28u);

    // Destroyed with runs outstanding: the runs are stopped and waited for.
    auto early = NewRun();
    early->SetContentStarter(runs.Starter());
    early->StartSearch(pattern);
    early.reset();
    runs.WaitUntilNoneRuns();
}

TEST_F(FindFilesRunTest, UnchangedRepeatClearsTheFolderCacheAChangedMaskKeepsIt) {
    File("a.log");
    Folders(root);
    pattern.setMask(u"*.log");
    auto run = NewRun();
    EXPECT_EQ(Search(*run), (std::vector<std::string>{"a.log"}));
    File("b.log");
    // The pattern is the same as in the search before, so the folder is read again and b.log
    // appears.
    EXPECT_EQ(Sorted(Search(*run)), (std::vector<std::string>{"a.log", "b.log"}));
    File("c.log");
    // The added mask matches no file here; it is there to make the pattern differ. The cached
    // listing is used, and c.log, written after it was read, stays unseen.
    pattern.setMask(u"*.log;*.none");
    EXPECT_EQ(Sorted(Search(*run)), (std::vector<std::string>{"a.log", "b.log"}));
    // Shift+Find clears the cache before it starts.
    ASSERT_TRUE(run->OnFindCommand(FindFilesRun::kFindCommand, true, pattern));
    // The command has already started this search, so it is ticked to its end directly. Calling
    // Search would start another one.
    found.clear();
    TickToEnd(*run);
    EXPECT_EQ(Sorted(found), (std::vector<std::string>{"a.log", "b.log", "c.log"}));
    // Clear cache without a walk only clears: a changed search then reads the disk.
    File("d.log");
    EXPECT_FALSE(run->OnFindCommand(FindFilesRun::kClearCacheCommand, false, pattern));
    EXPECT_TRUE(found.size() == 3 && run->IsSearchIdle());
    // Differs from the mask of the search before, so no unchanged repeat is involved: d.log can
    // appear only because the command emptied the cache.
    pattern.setMask(u"*.log");
    EXPECT_EQ(Sorted(Search(*run)), (std::vector<std::string>{"a.log", "b.log", "c.log", "d.log"}));
}

TEST_F(FindFilesRunTest, RunsOfAnEarlierSearchDoNotReportIntoTheNext) {
    File("alpha.log", "alpha\n");
    File("beta.log", "beta\n");
    Folders(root);
    pattern.setMask(u"*.log");
    pattern.setContent(u"alpha");
    HeldRuns runs;
    // Parks the first search's runs, so none of them has reported when the second search starts.
    runs.hold = true;
    auto run = NewRun();
    run->SetContentStarter(runs.Starter());
    run->StartSearch(pattern);
    while (run->WalkRunning()) run->Tick();
    ASSERT_GT(runs.HeldCount(), 0u);
    // The first search's runs are outstanding when the second is prepared; they then run to the
    // end as if never told to stop and report alpha.log.
    pattern.setContent(u"beta");
    found.clear();
    run->StartSearch(pattern);
    // Used as a stop flag despite its name: it stays false, so even runs that the second
    // StartSearch told to stop search their files to the end.
    std::atomic<bool> running{false};
    while (run->WalkRunning()) run->Tick();
    // Turned off before Release, so that a run started by a later tick is not parked with nobody
    // left to release it.
    runs.hold = false;
    runs.Release(&running);
    // Waits until the late runs have ended before the ticks go on, so the alpha.log report has
    // been made and must have been dropped for the check to hold.
    runs.WaitUntilNoneRuns();
    TickToEnd(*run);
    EXPECT_EQ(found, (std::vector<std::string>{"beta.log"}));
}

TEST_F(FindFilesRunTest, StatusLineAndButtonCaption) {
    Dir("sub");
    for (int i = 0; i < 8; ++i) File("sub/f" + std::to_string(i) + ".log", "hit\n");
    Folders(root);
    pattern.setMask(u"*.log");
    pattern.setContent(u"hit");
    HeldRuns runs;
    runs.hold = true;
    auto run = NewRun();
    std::u16string duringWalk;
    std::u16string buttonDuringWalk;
    const auto starter = runs.Starter();
    // The first run is started by the walk itself: the status seen from there is the walk's.
    run->SetContentStarter([&](const FindParameters& p, const std::vector<std::u16string>& files,
                               std::uint32_t kib, std::atomic<bool>& stop, FindInFilesCallback& cb) {
        // The text is empty until the first start, so the status is taken once. The tick brings it
        // up to date before it is read.
        if (duringWalk.empty()) {
            run->Tick();
            duringWalk = run->StatusText();
            buttonDuringWalk = run->ButtonCaption();
        }
        starter(p, files, kib, stop, cb);
    });
    run->StartSearch(pattern);
    while (run->WalkRunning()) run->Tick();
    EXPECT_EQ(duringWalk, u"0 matches / 0 bytes -- searching in : " + W(root)) << Orvik::toUtf8(duringWalk);
    EXPECT_EQ(buttonDuringWalk, u"Sto&p");
    // Five runs hold one file each; three files wait in the queue.
    ASSERT_EQ(runs.HeldCount(), 5u);
    run->Tick();
    // The count covers files in runs as well as queued ones: 5 + 3 = 8. No run has begun to
    // search, so there are no matches yet.
    EXPECT_EQ(run->StatusText(), u"0 matches / 0 bytes -- content finds: 8");
    EXPECT_EQ(run->ButtonCaption(), u"Sto&p");
    // Parking stays switched on, so the run that takes the three queued files is held as well and
    // the state between the two rounds can be checked.
    runs.Release();
    runs.WaitUntilNoneRuns();
    // The next tick after the search has heard the five ends feeds the queue into one run; with
    // the queue empty no count is shown. The fake's count drops just before the search hears.
    for (int i = 0; i < 100000 && runs.HeldCount() == 0; ++i) {
        // The number of rounds is bounded, so a search that does not start the queued files fails
        // the assertion below instead of hanging the test.
        run->Tick();
        if (runs.HeldCount() == 0) std::this_thread::yield();
    }
    ASSERT_EQ(runs.HeldCount(), 1u);
    run->Tick();
    // Five files of four bytes have matched; the other three are in the parked run.
    EXPECT_EQ(run->StatusText(), u"5 matches / 20 bytes");
    EXPECT_EQ(run->ButtonCaption(), u"Sto&p");
    // Set before the last run is released, because the search may read the clock as soon as it
    // hears the end. Started at 1000 and ended at 6047, it took 5047 ms.
    clockMs = 1000 + 5047;
    runs.hold = false;
    runs.Release();
    runs.WaitUntilNoneRuns();
    TickToEnd(*run);
    EXPECT_EQ(run->StatusText(), u"8 matches / 32 bytes -- took 5.047 seconds");
    EXPECT_EQ(run->ButtonCaption(), u"&Find");
    EXPECT_EQ(found.size(), 8u);
}

// The file system type is the first field after the lone dash, and the optional fields before the
// dash vary in number, from none to one here. The types proc, sysfs, cgroup2 and devtmpfs are
// picked in file order; ext4 and tmpfs are not. The escape \040 is an octal space, while \9 is no
// octal escape and stays as written.
TEST_F(FindFilesRunTest, PseudoFileSystemMountPointsFromMountInfo) {
    WriteFile(Path("mountinfo"),
              "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
              "23 1 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
              "24 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
              "25 23 0:23 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
              "26 1 0:5 / /dev rw - devtmpfs udev rw\n"
              "27 1 8:2 / /home/my\\040data rw - ext4 /dev/sda2 rw\n"
              "28 1 0:30 / /my\\040proc rw master:3 - proc proc rw\n"
              "29 1 0:31 / /run rw - tmpfs tmpfs rw\n"
              "30 1 0:32 / /odd\\9x rw - sysfs sysfs rw\n");
    EXPECT_EQ(FindFilesRun::PseudoMountPoints(Path("mountinfo").c_str()),
              (std::vector<std::u16string>{u"/proc", u"/sys", u"/sys/fs/cgroup", u"/dev", u"/my proc",
                                           u"/odd\\9x"}));
    // A file that cannot be opened gives an empty list, not an error.
    EXPECT_TRUE(FindFilesRun::PseudoMountPoints(Path("missing").c_str()).empty());
}

/*
 * Drives the process-wide folder watcher with real file operations and checks which registrations
 * hear of them. The watcher thread calls into a Recorder, which counts under its lock and wakes
 * the test thread waiting for a count. That something was not reported cannot be waited for, so
 * the tests cause a later change, wait until a second registration has heard it, and only then
 * read the first one's count. Recorders live on the stack, so each is unregistered before its
 * scope ends.
 */
#include "engine/internal/FolderWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "TestFolder.h"

using vuna::FolderWatcher;

namespace {

// Counts what the watch reports; tests wait for a count with a deadline.
class Recorder : public vuna::FileChangeCallback {
public:
    void OnReload() override { Bump(m_reloads); }
    void OnChange() override { Bump(m_changes); }
    void OnShrink() override { Bump(m_shrinks); }

    // True once the counter reached n; gives up after a generous deadline.
    bool WaitShrinks(int n) { return WaitFor(m_shrinks, n); }
    bool WaitChanges(int n) { return WaitFor(m_changes, n); }
    int Shrinks() {
        std::lock_guard<std::mutex> g(m_lock);
        return m_shrinks;
    }
    int Changes() {
        std::lock_guard<std::mutex> g(m_lock);
        return m_changes;
    }

    // Set this before registering: the watcher thread reads it without a lock.
    std::function<void()> onChange;  // run on the watcher thread, before counting

private:
    void Bump(int& counter) {
        // The counter is recognised by its address, so only changes run the hook. It runs before
        // m_lock is taken, so a hook that blocks does not also block a test thread reading the
        // counts.
        if (&counter == &m_changes && onChange) onChange();
        std::lock_guard<std::mutex> g(m_lock);
        ++counter;
        m_cv.notify_all();
    }
    bool WaitFor(int& counter, int n) {
        std::unique_lock<std::mutex> g(m_lock);
        // The condition is checked before sleeping, so a count reached earlier is not missed.
        // Comparing with >= accepts extra events, since one file operation may be reported more
        // than once.
        return m_cv.wait_for(g, std::chrono::seconds(10), [&] { return counter >= n; });
    }
    std::mutex m_lock;
    std::condition_variable m_cv;
    int m_reloads = 0, m_changes = 0, m_shrinks = 0;
};

// ASSERT_EQ needs a function returning void, and a failure here leaves only this helper; the
// calling test goes on.
void Truncate(const std::string& path, off_t size) { ASSERT_EQ(::truncate(path.c_str(), size), 0); }

}  // namespace

class FolderWatcherTest : public TestFolder {};

TEST_F(FolderWatcherTest, TruncationReportsShrinkAndGrowthNothing) {
    auto& watch = FolderWatcher::Instance();
    const std::string log = Path("app.log");
    WriteFile(log, std::string(1000, 'x'));
    Recorder file;
    Recorder folder;
    watch.RegisterFile(log, &file);
    watch.RegisterFolder(Path(""), &folder);  // trailing slash: a key of its own, same directory

    AppendFile(log, "more\n");
    // The size goes from 1000 to 1005, then to 10 and to 0: one growth and two shrinks. The wait
    // between the two cuts keeps them apart, because inotify merges identical events that are
    // still queued.
    Truncate(log, 10);
    ASSERT_TRUE(file.WaitShrinks(1));
    Truncate(log, 0);
    ASSERT_TRUE(file.WaitShrinks(2));
    // The folder registration hears the same changes; once it heard a later one, the file
    // registration has had its chance to misreport the append.
    const int before = folder.Changes();
    WriteFile(Path("other.txt"), "x");
    ASSERT_TRUE(folder.WaitChanges(before + 1));
    EXPECT_EQ(file.Shrinks(), 2);
    EXPECT_EQ(file.Changes(), 0);

    // Both kinds of registration are removed by their callback pointer, whether a file or a folder
    // was registered.
    watch.UnregisterFile(&file);
    watch.UnregisterFile(&folder);
}

TEST_F(FolderWatcherTest, NamesMatchWholeAndCaseSensitively) {
    auto& watch = FolderWatcher::Instance();
    struct Case {
        const char* registered;
        const char* changed;
        bool reported;
    } cases[] = {
        {"app.log", "app.log", true},
        {"app.log", "app", false},      // a prefix of the registered name
        {"app", "app.log", false},      // the registered name is a prefix
        {"app.log", "App.log", false},  // another case is another file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.registered) + " <- " + c.changed);
        const std::string sub = Path(std::string("case-") + c.registered + "-" + c.changed);
        std::filesystem::create_directory(sub);
        // Both files exist before the registrations, so writing them adds nothing to the counts.
        // In the first case the two names are equal and the second write simply replaces the
        // content.
        WriteFile(sub + "/" + c.registered, "registered\n");
        WriteFile(sub + "/" + c.changed, "changed file\n");
        Recorder file;
        Recorder folder;
        watch.RegisterFile(sub + "/" + c.registered, &file);
        watch.RegisterFolder(sub, &folder);
        Truncate(sub + "/" + c.changed, 1);
        WriteFile(sub + "/marker", "m");
        // The truncation gives the first change and the marker the second. Events of one directory
        // arrive in order, so the truncation has been handled by the time the file's count is
        // read.
        ASSERT_TRUE(folder.WaitChanges(2));
        EXPECT_EQ(file.Shrinks(), c.reported ? 1 : 0);
        watch.UnregisterFile(&file);
        watch.UnregisterFile(&folder);
    }
}

TEST_F(FolderWatcherTest, ReplacementIsReportedAsChange) {
    auto& watch = FolderWatcher::Instance();
    const std::string log = Path("app.log");
    WriteFile(log, "first\n");
    Recorder file;
    watch.RegisterFile(log, &file);
    ASSERT_EQ(::rename(log.c_str(), Path("app.log.1").c_str()), 0);
    // Moving the file away is the first change and creating a new one under the old name the
    // second. The registration belongs to the name, so it outlives the file it began with.
    ASSERT_TRUE(file.WaitChanges(1));
    WriteFile(log, "second\n");
    ASSERT_TRUE(file.WaitChanges(2));
    watch.UnregisterFile(&file);
}

TEST_F(FolderWatcherTest, FoldersAreSharedReleasedAndReused) {
    auto& watch = FolderWatcher::Instance();
    // The watcher is shared by the whole process, so counts are compared with this starting value
    // rather than with zero.
    const std::size_t watched = watch.WatchedFolderCount();
    std::filesystem::create_directory(Path("a"));
    std::filesystem::create_directory(Path("b"));
    WriteFile(Path("a/one.log"), "1111\n");
    WriteFile(Path("a/two.log"), "2222\n");
    Recorder one, two, other;
    watch.RegisterFile(Path("a/one.log"), &one);
    watch.RegisterFile(Path("a/two.log"), &two);
    EXPECT_EQ(watch.WatchedFolderCount(), watched + 1);

    watch.UnregisterFile(&one);
    // The second file in the folder still needs the watch, so removing the first must not release
    // it.
    EXPECT_EQ(watch.WatchedFolderCount(), watched + 1);
    Truncate(Path("a/two.log"), 1);
    ASSERT_TRUE(two.WaitShrinks(1));
    EXPECT_EQ(one.Shrinks(), 0);

    watch.UnregisterFile(&two);
    EXPECT_EQ(watch.WatchedFolderCount(), watched);
    // Taken after the release, when folder a is no longer watched but its object still exists.
    // Registering in folder b must then leave the number of objects unchanged.
    const std::size_t objects = watch.FolderObjectCount();
    watch.RegisterFile(Path("b/x.log"), &other);
    EXPECT_EQ(watch.FolderObjectCount(), objects);  // the released folder is taken again
    watch.UnregisterFile(&other);
    watch.UnregisterFile(&other);  // nothing left: no effect
}

TEST_F(FolderWatcherTest, NoCallbackAfterUnregisterReturns) {
    auto& watch = FolderWatcher::Instance();
    const std::string log = Path("busy.log");
    WriteFile(log, "x");
    for (int round = 0; round < 20; ++round) {
        // Declared before the recorder whose hook refers to them, so they outlive it.
        std::atomic<bool> gone{false};
        std::atomic<int> late{0};
        Recorder folder;
        folder.onChange = [&] {
            if (gone.load()) ++late;
        };
        watch.RegisterFolder(Path(""), &folder);
        // The burst makes it likely that callbacks are pending or running when the registration is
        // removed. Twenty rounds give the race several chances to show.
        for (int i = 0; i < 50; ++i) AppendFile(log, "y");
        watch.UnregisterFile(&folder);
        // Set only once UnregisterFile has returned. Callbacks during that call are allowed; one
        // that starts afterwards sees the flag and counts as late.
        gone = true;
        for (int i = 0; i < 50; ++i) AppendFile(log, "z");
        // A later registration that heard the last append proves the old one was not called.
        Recorder probe;
        watch.RegisterFolder(Path(""), &probe);
        AppendFile(log, "w");
        ASSERT_TRUE(probe.WaitChanges(1));
        watch.UnregisterFile(&probe);
        EXPECT_EQ(late.load(), 0);
    }
}

TEST_F(FolderWatcherTest, QueueOverflowWakesEveryRegistration) {
    int limit = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
    // An unreadable setting leaves limit at 0 and skips the test. The upper bound keeps the number
    // of writes below reasonable.
    if (limit <= 0 || limit > 65536) GTEST_SKIP() << "queue limit " << limit;
    auto& watch = FolderWatcher::Instance();
    WriteFile(Path("quiet.log"), "never touched\n");
    WriteFile(Path("a"), "");
    WriteFile(Path("b"), "");
    Recorder quiet;
    Recorder blocker;
    std::mutex gate;
    // Locked before the registrations, so the first callback is certain to find the gate closed.
    std::unique_lock<std::mutex> hold(gate);
    std::atomic<bool> blocked{false};
    blocker.onChange = [&] {
        // Only the first change waits at the gate; exchange returns true for later ones. The guard
        // lives just for this statement, so the gate is free again right after the wait.
        if (!blocked.exchange(true)) std::lock_guard<std::mutex> wait(gate);
    };
    watch.RegisterFile(Path("quiet.log"), &quiet);
    watch.RegisterFolder(Path(""), &blocker);
    // Hold the watcher thread in a callback while the kernel queue overflows.
    AppendFile(Path("a"), "x");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!blocked.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(blocked.load());
    {
        const int fa = ::open(Path("a").c_str(), O_WRONLY | O_APPEND);
        const int fb = ::open(Path("b").c_str(), O_WRONLY | O_APPEND);
        // Each round queues two events, so the limit is passed about twice over: with a limit of
        // 16384 there are 16484 rounds and 32968 writes.
        for (int i = 0; i < limit + 100; ++i) {  // alternating, so the kernel cannot merge them
            ASSERT_EQ(::write(fa, "x", 1), 1);
            ASSERT_EQ(::write(fb, "x", 1), 1);
        }
        ::close(fa);
        ::close(fb);
    }
    hold.unlock();
    // Nothing has touched quiet.log since it was registered, so this change can only come from the
    // overflow. When events were lost, each registration has to be told that its file may have
    // changed.
    EXPECT_TRUE(quiet.WaitChanges(1));
    watch.UnregisterFile(&quiet);
    watch.UnregisterFile(&blocker);
}

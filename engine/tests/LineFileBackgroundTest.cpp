#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "testsupport/RecordingView.h"
#include "TestFolder.h"
#include "engine/internal/FolderWatcher.h"
#include "engine/LineInfoCache.h"
#include "engine/VirtualLineFile.h"

using namespace vuna;

namespace {

using View = RecordingView;

std::string Lines(int from, int count, const char* prefix = "line ") {
    std::string s;
    for (int i = from; i < from + count; ++i) s += prefix + std::to_string(i) + "\n";
    return s;
}

std::string FirstLine(VirtualLineFile& file) {
    const LineRecord* r = file.GetLine(0);
    if (r == nullptr) return "<none>";
    return std::string(reinterpret_cast<const char*>(r->text), r->length);
}

std::size_t Entries(const char* folder) {
    std::size_t n = 0;
    if (DIR* d = ::opendir(folder)) {
        while (::readdir(d) != nullptr) ++n;
        ::closedir(d);
    }
    return n;
}

// A view whose every notice waits for another thread (the view's own, as a message sent to it
// would) to read the line count: that thread needs the block lock, so a notice delivered while
// the engine holds it would hang the view. The probe gives up after a while and counts it.
class ProbingView : public RecordingView {
public:
    void Watch(VirtualLineFile* file) { m_file = file; }
    void OnEvent(const CallbackEvent& e) override {
        Probe();
        RecordingView::OnEvent(e);
    }
    void OnLinesAdded(std::int32_t first, std::int32_t count) override {
        Probe();
        RecordingView::OnLinesAdded(first, count);
    }
    void OnNotify(eFileNotify code, std::int64_t value) override {
        Probe();
        RecordingView::OnNotify(code, value);
    }
    int Probes() const { return m_probes.load(); }
    int Blocked() const { return m_blocked.load(); }

private:
    // The notice runs on the thread that sent it: that thread must not hold the block lock, or a
    // view that takes its own lock deadlocks against its user-interface thread reading lines.
    void Probe() {
        VirtualLineFile* file = m_file;
        if (file == nullptr) return;
        ++m_probes;
        if (file->IsBlockLockHeldByCurrentThread()) ++m_blocked;
    }

    std::atomic<VirtualLineFile*> m_file{nullptr};
    std::atomic<int> m_probes{0};
    std::atomic<int> m_blocked{0};
};

// A view whose change notices can be held up, as a busy view thread holds up the update checker.
class HoldingView : public RecordingView {
public:
    void Hold() {
        std::lock_guard<std::mutex> g(m_holdLock);
        m_hold = true;
    }
    void Release() {
        std::lock_guard<std::mutex> g(m_holdLock);
        m_hold = false;
        m_holdChanged.notify_all();
    }
    bool WaitUntilHolding() {
        std::unique_lock<std::mutex> g(m_holdLock);
        return m_holdChanged.wait_for(g, kDeadline, [&] { return m_holding; });
    }
    void OnNotify(eFileNotify code, std::int64_t value) override {
        {
            std::unique_lock<std::mutex> g(m_holdLock);
            m_holding = m_hold;
            m_holdChanged.notify_all();
            m_holdChanged.wait(g, [&] { return !m_hold; });
        }
        RecordingView::OnNotify(code, value);
    }

private:
    std::mutex m_holdLock;
    std::condition_variable m_holdChanged;
    bool m_hold = false;
    bool m_holding = false;
};

}  // namespace

class LineFileBackgroundTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        LineInfoCache::SetCacheFolder(Path("cache"));
    }
    // Page 4096: blocks of 2 KiB, so a small file has many blocks.
    std::unique_ptr<VirtualLineFile> OpenFile(View& view, const std::string& path, std::int32_t interval = 20,
                                              bool cache = false, bool checking = true) {
        auto file = std::make_unique<VirtualLineFile>(false, path, 4096, interval, false, false);
        file->Open(&view, cache, {}, true, !checking);
        return file;
    }
};

TEST_F(LineFileBackgroundTest, IndexesInTheBackgroundToTheExactCount) {
    WriteFile(Path("a.log"), Lines(0, 40000));
    View view;
    auto file = OpenFile(view, Path("a.log"));
    ASSERT_TRUE(view.Until(*file, [&] { return view.Complete(); }));
    EXPECT_EQ(file->GetLineCount(), 40000u);
    EXPECT_EQ(FirstLine(*file), "line 0");
    const LineRecord* last = file->GetLine(39999);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(last->text), last->length), "line 39999");
}

// A file that goes away or shrinks while it is indexed: a block read short never becomes exact,
// and the pass ends incomplete with the file's new state. Without change checks only the pass
// can tell (as in the driver's index command).
TEST_F(LineFileBackgroundTest, AFileChangedDuringIndexingLeavesTheCountIncomplete) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
        FileState state;
    };
    const Case cases[] = {
        {"deleted", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, eFileState_Deleted},
        {"truncated", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 1000000), 0); },
         eFileState_Recreated},
        // The pass holds the old file open and reads it to its end: only the path tells.
        {"replaced", [](const std::string& p) { ASSERT_EQ(::rename((p + ".new").c_str(), p.c_str()), 0); },
         eFileState_Recreated},
    };
    for (const Case& c : cases) {
        const std::string path = Path(std::string(c.what) + ".log");
        WriteFile(path, Lines(0, 400000));  // 32-byte blocks: the pass takes a while
        WriteFile(path + ".new", Lines(0, 400000));
        View view;
        auto file = std::make_unique<VirtualLineFile>(false, path, 64, 20, false, false);
        file->Open(&view, false, {}, true, true);
        // The pass reports progress only once it holds the file.
        CallbackEvent progress;
        ASSERT_TRUE(view.WaitFor(eCallbackEvent_AsyncActionProgress, eAsyncActionType_LineInfo, progress))
            << c.what;
        c.change(path);
        CallbackEvent finished;
        ASSERT_TRUE(view.WaitFor(eCallbackEvent_AsyncActionFinished, eAsyncActionType_LineInfo, finished))
            << c.what;
        EXPECT_FALSE(finished.complete) << c.what;
        EXPECT_FALSE(finished.canceled) << c.what;
        EXPECT_EQ(finished.value, c.state) << c.what;
        EXPECT_TRUE(view.Until(*file, [&] { return view.Notified(FileNotifyOf(c.state)); })) << c.what;
        EXPECT_EQ(file->GetFileState(), c.state) << c.what;
        file->CommitBlockUpdates();
        EXPECT_FALSE(file->IsAllAnalysed()) << c.what;
        EXPECT_EQ(view.Completes(), 0) << c.what;
    }
}

TEST_F(LineFileBackgroundTest, GrowthDuringIndexingIsNotLost) {
    WriteFile(Path("g.log"), Lines(0, 20000));
    View view;
    auto file = OpenFile(view, Path("g.log"), 1);
    for (int i = 0; i < 50; ++i) AppendFile(Path("g.log"), Lines(20000 + i * 100, 100));
    EXPECT_TRUE(view.Until(*file, [&] { return file->GetLineCount() == 25000u; }));
    EXPECT_EQ(file->GetLineCount(), 25000u);
}

TEST_F(LineFileBackgroundTest, ClearViewShowsOnlyWhatIsAppended) {
    WriteFile(Path("c.log"), Lines(0, 5000));
    View view;
    auto file = OpenFile(view, Path("c.log"));
    file->RequestClear();
    file->CommitBlockUpdates();
    EXPECT_EQ(file->GetLineCount(), 0u);
    AppendFile(Path("c.log"), Lines(0, 3, "new "));
    ASSERT_TRUE(view.Until(*file, [&] { return file->GetLineCount() == 3u; }));
    EXPECT_EQ(FirstLine(*file), "new 0");
    file->RequestReset();
    ASSERT_TRUE(view.Until(*file, [&] { return file->GetLineCount() == 5003u; }));
    EXPECT_EQ(FirstLine(*file), "line 0");
}

TEST_F(LineFileBackgroundTest, SequenceNumbersAreUniqueAndIncreasePerFile) {
    WriteFile(Path("1.log"), Lines(0, 9000));
    WriteFile(Path("2.log"), Lines(0, 9000));
    View one, two;
    auto a = OpenFile(one, Path("1.log"));
    auto b = OpenFile(two, Path("2.log"));
    ASSERT_TRUE(one.Until(*a, [&] { return one.Complete(); }));
    ASSERT_TRUE(two.Until(*b, [&] { return two.Complete(); }));
    std::set<std::int32_t> seen;
    for (View* v : {&one, &two}) {
        std::int32_t previous = 0;
        for (const auto& e : v->Events()) {
            EXPECT_GT(e.sequence, previous);
            previous = e.sequence;
            EXPECT_TRUE(seen.insert(e.sequence).second) << e.sequence;
        }
    }
}

TEST_F(LineFileBackgroundTest, TruncationAndReplacementAreFollowed) {
    WriteFile(Path("t.log"), Lines(0, 3000));
    View view;
    // A long interval: only the folder watch can tell of the truncation in time.
    auto file = OpenFile(view, Path("t.log"), 60000);
    ASSERT_EQ(::truncate(Path("t.log").c_str(), 0), 0);
    ASSERT_TRUE(view.Until(*file, [&] { return view.Notified(eFileNotify_Recreated); }));
    file->AcknowledgeChange();
    EXPECT_EQ(file->GetLineCount(), 0u);

    ASSERT_EQ(::rename(Path("t.log").c_str(), Path("t.log.1").c_str()), 0);
    WriteFile(Path("t.log"), "replaced\nsecond\n");
    file->SetUpdateInterval(5);
    ASSERT_TRUE(view.Until(*file, [&] { return file->GetLineCount() == 2u; }));
    EXPECT_EQ(FirstLine(*file), "replaced");
}

TEST_F(LineFileBackgroundTest, CloseDuringIndexingStopsEverything) {
    WriteFile(Path("big.log"), Lines(0, 200000));
    View view;
    auto file = OpenFile(view, Path("big.log"));
    file->Close();
    view.MarkClosed();
    file.reset();
    EXPECT_EQ(view.Late(), 0);
}

TEST_F(LineFileBackgroundTest, OpenAndCloseLeakNothing) {
    WriteFile(Path("l.log"), Lines(0, 100));
    const std::size_t watched = FolderWatcher::Instance().WatchedFolderCount();
    {  // the watcher thread and pools settle on first use
        View view;
        OpenFile(view, Path("l.log"))->Close();
    }
    const std::size_t fds = Entries("/proc/self/fd");
    const std::size_t threads = Entries("/proc/self/task");
    for (int i = 0; i < 500; ++i) {
        View view;
        auto file = OpenFile(view, Path("l.log"));
        file->Close();
    }
    EXPECT_EQ(Entries("/proc/self/fd"), fds);
    EXPECT_EQ(Entries("/proc/self/task"), threads);
    EXPECT_EQ(FolderWatcher::Instance().WatchedFolderCount(), watched);
}

TEST_F(LineFileBackgroundTest, CacheSkipsTheLinePassOfAnUnchangedFile) {
    WriteFile(Path("k.log"), Lines(0, 30000));
    const std::string cacheName = LineInfoCache::GetCacheFileName(Path("k.log"));
    {
        View view;
        auto file = OpenFile(view, Path("k.log"), 20, true, false);
        ASSERT_TRUE(view.Until(*file, [&] { return view.Complete(); }));
        file->SetTraceDensitySamples({{0.25, 8.0}, {-1.0, 1e300}});
        file->Close();
    }
    ASSERT_TRUE(Exists(cacheName));
    {
        View view;
        auto file = OpenFile(view, Path("k.log"), 20, true, false);
        EXPECT_TRUE(file->IsAllAnalysed());  // straight from the cache
        EXPECT_EQ(file->GetLineCount(), 30000u);
        const VirtualLineFile::TraceDensitySamples samples{{0.25, 8.0}, {-1.0, 1e300}};
        EXPECT_EQ(file->GetTraceDensitySamples(), samples);
        file->Close();
    }
    AppendFile(Path("k.log"), Lines(30000, 10));
    {
        View view;
        auto file = OpenFile(view, Path("k.log"), 20, true, false);
        EXPECT_FALSE(file->IsAllAnalysed());  // the file changed: counted again
        ASSERT_TRUE(view.Until(*file, [&] { return view.Complete(); }));
        EXPECT_EQ(file->GetLineCount(), 30010u);
        file->Close();
    }
    // The open just after may still see the append as a change of the last second, which is not
    // cached; one more open sees the file quiet.
    {
        View view;
        auto file = OpenFile(view, Path("k.log"), 20, true, false);
        ASSERT_TRUE(view.Until(*file, [&] { return file->IsAllAnalysed(); }));
        EXPECT_EQ(file->GetLineCount(), 30010u);
        file->DeleteCacheFile();
        file->Close();  // writes it again
    }
    EXPECT_TRUE(Exists(cacheName));
}

TEST_F(LineFileBackgroundTest, NothingReachesADisconnectedView) {
    WriteFile(Path("d.log"), Lines(0, 200000));
    View view;
    auto file = OpenFile(view, Path("d.log"), 1);
    file->Disconnect();  // during indexing
    view.MarkClosed();
    AppendFile(Path("d.log"), Lines(0, 1000));
    ASSERT_EQ(::truncate(Path("d.log").c_str(), 10), 0);
    file->Close();
    EXPECT_EQ(view.Late(), 0);
}

// Indexing, growth, a rebuild and the view's own commits all tell the view something; none of
// it may come while the block lock is held.
TEST_F(LineFileBackgroundTest, NoNoticeComesWhileTheBlockLockIsHeld) {
    WriteFile(Path("p.log"), Lines(0, 20000));
    ProbingView view;
    auto file = std::make_unique<VirtualLineFile>(false, Path("p.log"), 4096, 20, false, false);
    view.Watch(file.get());
    file->Open(&view, false, {}, true, false);
    ASSERT_TRUE(view.Until(*file, [&] { return view.Complete(); }));
    AppendFile(Path("p.log"), Lines(20000, 500));
    ASSERT_TRUE(view.Until(*file, [&] { return file->GetLineCount() == 20500u; }));
    WriteFile(Path("p.log"), Lines(0, 3));  // replaced: small enough to be exact at once
    ASSERT_TRUE(view.Until(*file, [&] { return view.Notified(eFileNotify_Recreated); }));
    file->AcknowledgeChange();
    ASSERT_TRUE(view.Until(*file, [&] { return file->GetLineCount() == 3u; }));
    file->Close();
    view.Watch(nullptr);
    EXPECT_GT(view.Probes(), 0);
    EXPECT_EQ(view.Blocked(), 0) << "notices delivered under the block lock";
}

// A modification that reloads waits for the update checker; a Close meanwhile stops the checker
// before it took the request, and the wait must end with it.
TEST_F(LineFileBackgroundTest, AReloadingModificationReturnsWhenTheFileIsClosed) {
    WriteFile(Path("m.log"), Lines(0, 100));
    HoldingView view;
    auto file = OpenFile(view, Path("m.log"), 10);
    ASSERT_TRUE(view.Until(*file, [&] { return view.Complete(); }));
    // The checker reports growth and waits in the held view.
    view.Hold();
    AppendFile(Path("m.log"), Lines(100, 1));
    ASSERT_TRUE(view.WaitUntilHolding());

    auto result = std::make_shared<std::promise<bool>>();
    auto applied = result->get_future();
    VirtualLineFile* f = file.get();
    std::thread([result, f] {
        result->set_value(f->ApplyModifications({{0, 1, {u"first"}}}, true));
    }).detach();
    // Whatever fails below, the view lets go and a file still in use is left to the process.
    struct Cleanup {
        HoldingView& view;
        std::unique_ptr<VirtualLineFile>& file;
        std::future<bool>& applied;
        ~Cleanup() {
            view.Release();
            if (applied.valid() && applied.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
                file.release();
        }
    } cleanup{view, file, applied};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (file->GetChangeRequests() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(file->GetChangeRequests(), 0) << "the modification asked for no reload";
    // The stop command is queued behind the held check, ahead of the next check.
    std::thread closer([f] { f->Close(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    view.Release();
    closer.join();
    ASSERT_EQ(applied.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the modification still waits for a stopped update checker";
    EXPECT_TRUE(applied.get());
    const std::string content = ReadAll(Path("m.log"));
    EXPECT_EQ(content.substr(0, 6), "first\n");
    EXPECT_NE(content.find("line 99\n"), std::string::npos);
}

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "CommittingView.h"
#include "TestFolder.h"
#include "engine/FolderWatcher.h"
#include "engine/LineInfoCache.h"
#include "engine/VirtualLineFile.h"

using namespace vuna;

namespace {

using View = CommittingView;

std::string Lines(int from, int count, const char* prefix = "line ") {
    std::string s;
    for (int i = from; i < from + count; ++i) s += prefix + std::to_string(i) + "\n";
    return s;
}

std::string FirstLine(VirtualLineFile& file) {
    const LineRecord* r = file.GetLine(0);
    if (r == nullptr)
        return "<none>";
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
    };
    for (const Case& c : cases) {
        const std::string path = Path(std::string(c.what) + ".log");
        WriteFile(path, Lines(0, 400000));  // 32-byte blocks: the pass takes a while
        View view;
        auto file = std::make_unique<VirtualLineFile>(false, path, 64, 20, false, false);
        file->Open(&view, false, {}, true, true);
        c.change(path);
        CallbackEvent finished;
        ASSERT_TRUE(view.WaitFor(eCallbackEvent_AsyncActionFinished, eAsyncActionType_LineInfo, finished))
            << c.what;
        EXPECT_FALSE(finished.complete) << c.what;
        EXPECT_FALSE(finished.canceled) << c.what;
        EXPECT_EQ(finished.value, c.state) << c.what;
        EXPECT_TRUE(view.Until(*file, [&] { return view.Notified(c.state); })) << c.what;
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
    ASSERT_TRUE(view.Until(*file, [&] { return view.Notified(4); }));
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

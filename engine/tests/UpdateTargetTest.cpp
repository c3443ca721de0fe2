/*
 * Checks how one line file, the source, makes another reload. A follower registers with the source
 * on construction and leaves on destruction; the first one holds the target slot, and others
 * coming or going only make it reload. Files that are never opened let change requests pile up, so
 * those tests can count them exactly. Tests with an opened file wait on a view until the content
 * has been read again.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "testsupport/RecordingView.h"
#include "TestFolder.h"
#include "engine/FileState.h"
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

std::string LineText(VirtualLineFile& file, std::int64_t n) {
    const LineRecord* r = file.GetLine(n);
    // A missing line becomes a text that fails the comparison readably, instead of a null
    // dereference.
    if (r == nullptr) return "<none>";
    return std::string(reinterpret_cast<const char*>(r->text), r->length);
}

}  // namespace

class UpdateTargetTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        LineInfoCache::SetCacheFolder(Path("cache"));
        WriteFile(Path("source.log"), Lines(0, 100));
        WriteFile(Path("follower.log"), Lines(0, 10, "out "));
    }
    // The follower is tied to the source by a plain pointer and still reaches it when destroyed,
    // so the source has to be declared first and outlive it. All followers share one path; only
    // their registration differs.
    std::unique_ptr<VirtualLineFile> Follower(VirtualLineFile& source) {
        OpenSettings settings;
        settings.pageSize = 4096;
        settings.blockSize = 2048;
        settings.updateInterval = 20;
        settings.updateSource = &source;
        return std::make_unique<VirtualLineFile>(settings, Path("follower.log"));
    }
};

// Unopened files: a reload request shows as one more change request of the follower.
TEST_F(UpdateTargetTest, TheFirstFollowerStaysTheTargetUntilItGoes) {
    VirtualLineFile source(false, Path("source.log"), 4096, 20, false, false);
    EXPECT_EQ(source.GetUpdateTarget(), nullptr);
    source.SendUpdate(true);  // nobody to tell

    auto first = Follower(source);
    EXPECT_EQ(source.GetUpdateTarget(), first.get());
    EXPECT_EQ(first->GetChangeRequests(), 1);  // registering tells the new target to reload

    // A later follower does not take over the slot, but its registration still sends the existing
    // target a reload, so the first goes from 1 to 2.
    auto second = Follower(source);
    EXPECT_EQ(source.GetUpdateTarget(), first.get());
    EXPECT_EQ(first->GetChangeRequests(), 2);
    EXPECT_EQ(second->GetChangeRequests(), 0);

    source.SendUpdate(true);
    EXPECT_EQ(first->GetChangeRequests(), 3);
    source.SendUpdate(false);  // a wake-up only, no reload
    EXPECT_EQ(first->GetChangeRequests(), 3);

    second.reset();  // not the target: the target reloads
    EXPECT_EQ(source.GetUpdateTarget(), first.get());
    EXPECT_EQ(first->GetChangeRequests(), 4);

    first.reset();  // the target: cleared without a notification
    EXPECT_EQ(source.GetUpdateTarget(), nullptr);
    source.SendUpdate(true);

    auto third = Follower(source);
    EXPECT_EQ(source.GetUpdateTarget(), third.get());
    EXPECT_EQ(third->GetChangeRequests(), 1);
}

TEST_F(UpdateTargetTest, AnOpenFollowerReloadsOnAnUpdate) {
    VirtualLineFile source(false, Path("source.log"), 4096, 20, false, false);
    View view;
    auto follower = Follower(source);
    follower->Open(&view, false, {}, true, false);
    ASSERT_TRUE(view.Until(*follower, [&] { return view.Completes() >= 1; }));
    // Counted before the file is rewritten, so a notification from the initial open cannot pass
    // for the reload.
    const std::size_t before = view.Notifies(eFileNotify_Recreated);

    WriteFile(Path("follower.log"), Lines(0, 20, "new "));
    source.SendUpdate(true);
    // The notification alone does not show that the reload is finished. The request count back at
    // 0 and 20 lines instead of the former 10 do.
    ASSERT_TRUE(view.Until(*follower, [&] {
        return view.Notifies(eFileNotify_Recreated) > before && follower->GetChangeRequests() == 0 &&
               follower->GetLineCount() == 20;
    }));
    EXPECT_EQ(LineText(*follower, 19), "new 19");
}

// Followers come and go while the source sends: a send never reaches a destroyed follower
// (the address sanitizer reports one that does).
TEST_F(UpdateTargetTest, SendingWhileFollowersComeAndGoIsSafe) {
    VirtualLineFile source(false, Path("source.log"), 4096, 20, false, false);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop.load()) source.SendUpdate(true);
    });
    for (int i = 0; i < 2000; ++i) {
        auto a = Follower(source);
        auto b = Follower(source);
        ASSERT_EQ(source.GetUpdateTarget(), a.get());
        a.reset();
        // The second follower is still alive here, but it registered while the slot was taken and
        // is not promoted when the target goes.
        ASSERT_EQ(source.GetUpdateTarget(), nullptr);
    }
    // Has to be set before the join, since the sender loops until it sees the flag.
    stop = true;
    sender.join();
    EXPECT_EQ(source.GetUpdateTarget(), nullptr);
}

TEST_F(UpdateTargetTest, MarkRecreatedNotifiesAndReinitialises) {
    View view;
    VirtualLineFile file(false, Path("source.log"), 4096, 20, false, false);
    file.Open(&view, false, {}, true, false);
    ASSERT_TRUE(view.Until(file, [&] { return view.Completes() >= 1; }));
    EXPECT_EQ(file.GetFileState(), eFileState_Unchanged);
    const std::size_t before = view.Notifies(eFileNotify_Recreated);

    AppendFile(Path("source.log"), Lines(100, 50));
    file.MarkRecreated();
    EXPECT_EQ(file.GetFileState(), eFileState_Recreated);
    // Checked without waiting: the notification has to be out by the time MarkRecreated returns,
    // while the new line information may follow later.
    EXPECT_GT(view.Notifies(eFileNotify_Recreated), before);
    // The re-initialisation builds the line information of the file as it is now.
    ASSERT_TRUE(view.Until(file, [&] { return view.Completes() >= 2 && file.GetLineCount() == 150; }));
    EXPECT_EQ(LineText(file, 149), "line 149");

    // Acknowledging only resets the state; the 150 lines built after the mark have to remain
    // readable.
    file.AcknowledgeChange();
    EXPECT_EQ(file.GetFileState(), eFileState_Unchanged);
    EXPECT_EQ(file.GetLineCount(), 150u);
    EXPECT_EQ(LineText(file, 0), "line 0");
}

// The file is never opened, so there is no view to notify and nothing to rebuild. A second mark
// leaves the state as it is.
TEST_F(UpdateTargetTest, MarkRecreatedWithoutThreadsOnlyRaisesTheState) {
    VirtualLineFile file(false, Path("source.log"), 4096, 20, false, false);
    file.MarkRecreated();
    EXPECT_EQ(file.GetFileState(), eFileState_Recreated);
    file.MarkRecreated();
    EXPECT_EQ(file.GetFileState(), eFileState_Recreated);
}

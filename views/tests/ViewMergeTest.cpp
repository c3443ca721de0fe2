// A merge job attached to views: one merge thread however many views show it, Clear and Resume
// restart it, the last view to close stops and joins it.
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "views/AttachedMergeJob.h"
#include "views/MergeJobRunner.h"
#include "views/MergeWorkerTable.h"

namespace vuna::test {
namespace {

// What the fake merge saw: the cleared flag at each start, and how many runs have ended.
struct MergeLog {
    std::mutex lock;
    std::vector<bool> startsCleared;
    int ended = 0;
    std::atomic<int> running{0};
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Eventually(const std::function<bool()>& f) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!f()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class ViewMergeTest : public ViewFixture {
protected:
    AttachedMergeJob::Body MergeJobRunner() override { return body; }

    // Runs until told to stop, as a following merge does.
    AttachedMergeJob::Body FakeBody() {
        return [log = m_log](AttachedMergeJob& job) {
            {
                std::lock_guard<std::mutex> guard(log->lock);
                log->startsCleared.push_back(job.cleared.load());
            }
            ++log->running;
            while (!job.stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --log->running;
            std::lock_guard<std::mutex> guard(log->lock);
            ++log->ended;
        };
    }
    std::vector<bool> Starts() {
        std::lock_guard<std::mutex> guard(m_log->lock);
        return m_log->startsCleared;
    }
    int Ended() {
        std::lock_guard<std::mutex> guard(m_log->lock);
        return m_log->ended;
    }

    AttachedMergeJob::Body body;
    std::shared_ptr<MergeLog> m_log = std::make_shared<MergeLog>();
};

TEST_F(ViewMergeTest, TwoViewsShareOneMergeThatClearAndResumeRestart) {
    body = FakeBody();
    const std::string path = WriteLines("merged.log", 20, NumberedLine);
    CLargeFileView& first = OpenView(path, NewEntry(path));
    auto* job = new AttachedMergeJob;
    first.AttachMergeJob(job);
    MergeWorkerTable& table = MergeWorkerTable::Instance();
    EXPECT_EQ(table.UseCount(job), 1);
    ASSERT_TRUE(Eventually([&] { return m_log->running.load() == 1; }));

    // A clone of the view shows the same merge: counted, not started again.
    auto second = std::make_unique<CLargeFileView>(Orvik::fromUtf8(path), NewEntry(path), 0);
    ASSERT_TRUE(second->Create(tabs.GetHwnd(), {0, 0, 200, 200}));
    second->InitializeContent();
    second->AttachMergeJob(first.GetAttachedWorker());
    EXPECT_EQ(table.UseCount(job), 2);
    EXPECT_EQ(Starts().size(), 1u);
    EXPECT_FALSE(first.IsCleared());

    ASSERT_EQ(first.GetAttachedWorker(), job);
    first.Clear();
    // The running merge was stopped and joined before the cleared one started.
    EXPECT_EQ(Ended(), 1);
    ASSERT_TRUE(Eventually([&] { return Starts().size() == 2; }));
    EXPECT_TRUE(Starts()[1]) << "the restarted merge sees the cleared flag";
    EXPECT_TRUE(first.IsCleared());
    EXPECT_TRUE(second->IsCleared()) << "the flag is the job's, shown by every view of it";

    second->Resume();
    EXPECT_EQ(Ended(), 2);
    ASSERT_TRUE(Eventually([&] { return Starts().size() == 3; }));
    EXPECT_FALSE(Starts()[2]);
    EXPECT_FALSE(first.IsCleared());

    // The first view to close leaves the merge running for the other.
    CloseView();
    EXPECT_EQ(table.UseCount(job), 1);
    EXPECT_EQ(Ended(), 2);
    EXPECT_EQ(m_log->running.load(), 1);

    second->OnLineFileEvents();
    second->OnFinalMessage();
    EXPECT_EQ(table.UseCount(job), 0);
    EXPECT_EQ(Ended(), 3) << "the last release joined the merge thread";
    EXPECT_EQ(m_log->running.load(), 0);
    plat::DestroyWindow(second->GetHwnd());
    plat::test::Drain();
}

TEST_F(ViewMergeTest, WithoutAMergeBodyClearActsOnTheLineFile) {
    body = nullptr;
    const std::string path = WriteLines("plain.log", 50, NumberedLine);
    CLargeFileView& v = OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    auto* job = new AttachedMergeJob;
    v.AttachMergeJob(job);
    EXPECT_EQ(MergeWorkerTable::Instance().UseCount(job), 1);
    EXPECT_EQ(job->thread, nullptr);
    v.Clear();
    EXPECT_FALSE(job->cleared.load());
    ASSERT_TRUE(PumpUntil([&] { return v.IsCleared(); })) << "the line file shows only what follows";
    v.Resume();
    ASSERT_TRUE(PumpUntil([&] { return !v.IsCleared(); }));
    CloseView();
    EXPECT_EQ(MergeWorkerTable::Instance().UseCount(job), 0);
}

TEST_F(ViewMergeTest, TheViewsMergeBodyMergesFollowsAndRestartsCleared) {
    const std::string a = WriteLines("a.log", 0, NumberedLine);
    const std::string b = WriteLines("b.log", 0, NumberedLine);
    {
        std::ofstream(a, std::ios::binary) << "2026-01-01 10:00:00 a1\n2026-01-01 10:00:02 a2\n";
        std::ofstream(b, std::ios::binary) << "2026-01-01 10:00:01 b1\n";
    }
    const std::string out = (Dir() / "out.log").string();
    auto* job = new AttachedMergeJob;
    job->outputPath = Orvik::fromUtf8(out);
    job->inputs = {Orvik::fromUtf8(a), Orvik::fromUtf8(b)};
    job->patterns = {u"YYYY-MM-DD hh:mm:ss"};
    job->idleTimeout = 50;
    job->body = &vuna::MergeJobRunner;
    MergeWorkerTable& table = MergeWorkerTable::Instance();
    table.Register(job);
    const std::string merged = "2026-01-01 10:00:00 a1\n2026-01-01 10:00:01 b1\n2026-01-01 10:00:02 a2\n";
    ASSERT_TRUE(Eventually([&] { return ReadAll(out) == merged; })) << ReadAll(out);

    // Cleared, the output starts afresh with only what the inputs gain from now on.
    table.Restart(job, true);
    // The merge reads on from the inputs' ends once it has opened them.
    ASSERT_TRUE(Eventually([&] { return job->progress.load() >= 20; }));
    EXPECT_EQ(ReadAll(out), "");
    std::ofstream(b, std::ios::binary | std::ios::app) << "2026-01-01 10:00:03 b2\n";
    ASSERT_TRUE(Eventually([&] { return ReadAll(out) == "2026-01-01 10:00:03 b2\n"; })) << ReadAll(out);

    // Resumed, everything is merged again.
    table.Restart(job, false);
    ASSERT_TRUE(Eventually([&] { return ReadAll(out) == merged + "2026-01-01 10:00:03 b2\n"; }))
        << ReadAll(out);
    table.Release(job);
    EXPECT_EQ(table.UseCount(job), 0);
}

// The view over a merge's output: Clear shows only what the inputs gain from then on, Reset the
// whole merge again.
TEST_F(ViewMergeTest, AViewOverTheMergeOutputClearsAndResets) {
    body = &vuna::MergeJobRunner;
    const std::string a = WriteLines("a.log", 0, NumberedLine);
    const std::string b = WriteLines("b.log", 0, NumberedLine);
    std::ofstream(a, std::ios::binary) << "2026-01-01 10:00:00 a1\n2026-01-01 10:00:02 a2\n";
    std::ofstream(b, std::ios::binary) << "2026-01-01 10:00:01 b1\n";
    const std::string out = (Dir() / "merged.log").string();
    std::ofstream(out, std::ios::binary).flush();
    auto* job = new AttachedMergeJob;
    job->outputPath = Orvik::fromUtf8(out);
    job->inputs = {Orvik::fromUtf8(a), Orvik::fromUtf8(b)};
    job->patterns = {u"YYYY-MM-DD hh:mm:ss"};
    job->idleTimeout = 50;
    CLargeFileView& v = OpenView(out, NewEntry(out));
    v.AttachMergeJob(job);
    const auto shows = [&](const std::vector<std::string>& lines) {
        return PumpUntil([&] {
            v.UpdateNow();
            VirtualLineFile* file = v.GetLineFile();
            std::vector<std::string> shown;
            for (int64_t i = 0; i < int64_t(file->GetLineCount()); ++i) {
                const std::string text = Orvik::toUtf8(file->GetLineText(i));
                if (!text.empty()) shown.push_back(text);
            }
            return shown == lines;
        });
    };
    ASSERT_TRUE(shows({"2026-01-01 10:00:00 a1", "2026-01-01 10:00:01 b1", "2026-01-01 10:00:02 a2"}));
    v.Clear();
    EXPECT_TRUE(v.IsCleared());
    ASSERT_TRUE(Eventually([&] { return job->progress.load() >= 20; }));
    ASSERT_TRUE(shows({}));
    std::ofstream(b, std::ios::binary | std::ios::app) << "2026-01-01 10:00:03 b2\n";
    ASSERT_TRUE(shows({"2026-01-01 10:00:03 b2"}));
    v.Resume();
    EXPECT_FALSE(v.IsCleared());
    ASSERT_TRUE(shows({"2026-01-01 10:00:00 a1", "2026-01-01 10:00:01 b1", "2026-01-01 10:00:02 a2",
                       "2026-01-01 10:00:03 b2"}));
    CloseView();
    EXPECT_EQ(MergeWorkerTable::Instance().UseCount(job), 0);
}

}  // namespace
}  // namespace vuna::test

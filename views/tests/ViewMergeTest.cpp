// A merge job attached to views: the line engine's merge workers run one merge however many views
// show it, Clear and Resume restart it, the last view to close stops and joins it.
#include <fstream>
#include <sstream>

#include "ViewFixture.h"
#include "engine/MergeWorkers.h"
#include "engine/VirtualLineFile.h"

namespace vuna::test {
namespace {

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
    // Two stamped inputs and the job that merges them into out.
    MergeWorkerJob* Job(const std::string& out) {
        const std::string a = WriteLines("a.log", 0, NumberedLine);
        const std::string b = WriteLines("b.log", 0, NumberedLine);
        std::ofstream(a, std::ios::binary) << "2026-01-01 10:00:00 a1\n2026-01-01 10:00:02 a2\n";
        std::ofstream(b, std::ios::binary) << "2026-01-01 10:00:01 b1\n";
        std::ofstream(out, std::ios::binary).flush();
        auto* job = new MergeWorkerJob;
        job->outputPath = Orvik::fromUtf8(out);
        job->inputs = {Orvik::fromUtf8(a), Orvik::fromUtf8(b)};
        job->patterns = {u"YYYY-MM-DD hh:mm:ss"};
        job->idleTimeout = 50;
        return job;
    }
    void Append(const std::string& name, const std::string& text) {
        std::ofstream((Dir() / name).string(), std::ios::binary | std::ios::app) << text;
    }
    static constexpr const char* kMerged =
        "2026-01-01 10:00:00 a1\n2026-01-01 10:00:01 b1\n2026-01-01 10:00:02 a2\n";
};

TEST_F(ViewMergeTest, TwoViewsShareOneMergeThreadUntilTheSecondCloses) {
    const std::string out = (Dir() / "merged.log").string();
    MergeWorkerJob* job = Job(out);
    CLargeFileView& first = OpenView(out, NewEntry(out));
    first.AttachMergeJob(job);
    EXPECT_EQ(MergeWorkerUseCount(job), 1);
    ASSERT_TRUE(Eventually([&] { return ReadAll(out) == kMerged; })) << ReadAll(out);
    const std::thread::id thread = job->thread.get_id();

    // A clone of the view shows the same merge: counted, not started again.
    auto second = std::make_unique<CLargeFileView>(Orvik::fromUtf8(out), NewEntry(out), 0);
    ASSERT_TRUE(second->Create(tabs.GetHwnd(), {0, 0, 200, 200}));
    second->InitializeContent();
    second->AttachMergeJob(first.GetAttachedWorker());
    EXPECT_EQ(MergeWorkerUseCount(job), 2);
    EXPECT_EQ(job->thread.get_id(), thread);
    EXPECT_FALSE(second->IsCleared());

    // Clear in one view restarts the merge of both.
    first.Clear();
    EXPECT_TRUE(first.IsCleared());
    EXPECT_TRUE(second->IsCleared()) << "the flag is the job's, shown by every view of it";
    ASSERT_TRUE(Eventually([&] { return job->progress.load() >= 20; }));
    EXPECT_EQ(ReadAll(out), "");
    second->Resume();
    EXPECT_FALSE(first.IsCleared());
    ASSERT_TRUE(Eventually([&] { return ReadAll(out) == kMerged; })) << ReadAll(out);

    // The first view to close leaves the merge running for the other.
    CloseView();
    EXPECT_EQ(MergeWorkerUseCount(job), 1);
    EXPECT_FALSE(job->finished.load());
    Append("b.log", "2026-01-01 10:00:03 b2\n");
    ASSERT_TRUE(Eventually([&] { return ReadAll(out) == std::string(kMerged) + "2026-01-01 10:00:03 b2\n"; }))
        << "the merge still follows for the view that is left: " << ReadAll(out);

    second->OnLineFileEvents();
    second->OnFinalMessage();
    EXPECT_EQ(MergeWorkerUseCount(job), 0) << "the last view stopped the merge";
    EXPECT_EQ(second->GetAttachedWorker(), nullptr);
    plat::DestroyWindow(second->GetHwnd());
    plat::test::Drain();
}

// The view over a merge's output: Clear shows only what the inputs gain from then on, Resume the
// whole merge again.
TEST_F(ViewMergeTest, AViewOverTheMergeOutputClearsAndResumes) {
    const std::string out = (Dir() / "merged.log").string();
    MergeWorkerJob* job = Job(out);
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
    Append("b.log", "2026-01-01 10:00:03 b2\n");
    ASSERT_TRUE(shows({"2026-01-01 10:00:03 b2"}));
    v.Resume();
    EXPECT_FALSE(v.IsCleared());
    ASSERT_TRUE(shows({"2026-01-01 10:00:00 a1", "2026-01-01 10:00:01 b1", "2026-01-01 10:00:02 a2",
                       "2026-01-01 10:00:03 b2"}));
    CloseView();
    EXPECT_EQ(MergeWorkerUseCount(job), 0);
}

}  // namespace
}  // namespace vuna::test

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "findspeed/PerfTestFinder.h"
#include "findspeed/PerfTestParameter.h"
#include "findspeed/PerfTestResult.h"
#include "engine/FindParameters.h"

namespace vuna {

// One measurement of the ranking list: its seconds and the packed indices of its combination.
struct PerfTestRanking {
    double elapsed = 0;
    std::uint64_t indices = 0;
};

// The find-speed runner: on a worker thread of its own it searches, for each of the five find
// types, the combination of the engine's four find tuning values (threads, read block size, block
// count, block divider) that finds fastest, writing each combination it measures into the
// engine's tuning table and its progress into the caller's five result rows.
class PerfTest {
public:
    static constexpr std::int32_t kFindTypes = 5;
    static constexpr std::size_t kRankingSize = 50;
    static constexpr std::int32_t kMaxIterationsWithoutImprovement = 100;
    // The packed indices have 16 bits for the thread index.
    static constexpr std::int32_t kLargestThreadCount = 1024;
    static constexpr char16_t kExpression[] = u"Test.* Test.*";
    // By find type - 1.
    static const std::array<const char16_t*, kFindTypes> kFindTypeNames;

    using FinderFactory = std::function<std::unique_ptr<PerfTestFinder>(const std::atomic<bool>* stop)>;

    PerfTest();
    // Stops a worker that still runs (after its iteration) and waits for it.
    ~PerfTest();
    PerfTest(const PerfTest&) = delete;
    PerfTest& operator=(const PerfTest&) = delete;

    // Starts the worker; false (nothing started) while one runs, for a largest thread count outside
    // 2 .. kLargestThreadCount, or when no thread can be made. results holds kFindTypes rows.
    bool Start(PerfTestResult* results, std::atomic<bool>* stop, const std::u16string& standardFile,
               const std::u16string& regexFile, std::int32_t maxThreads);
    // The worker runs; false once it has touched the last of its work.
    bool IsRunning() const { return m_running.load(); }
    // Waits for a worker that ended or is about to (the caller has set the stop flag).
    void Join();

    // Where the ranking files "topten_<find type>.txt" go; the program's temporary folder unless set.
    void SetRankingFolder(const std::u16string& folder) { m_rankingFolder = folder; }
    // The finder of each find type; the line engine's unless set.
    void SetFinderFactory(FinderFactory factory) { m_factory = std::move(factory); }

    // ---- the parts of the worker, public for tests ----
    void Run();
    void OptimizeFindType(PerfTestFinder& finder);
    // The one expression of the find type's request.
    void SetFindExpression(std::int32_t findType);
    // {elapsed, current packed indices} into the ranking list; true when the list changed.
    bool AddRanking(double elapsed);
    std::uint64_t PackedIndices() const;
    // Prepares the parameters as Start does, without a worker.
    void Prepare(PerfTestResult* results, std::atomic<bool>* stop, std::int32_t maxThreads);
    void SetFindType(std::int32_t findType);

    PerfTestParameter& Threads() { return m_threads; }
    PerfTestParameter& Size() { return m_size; }
    PerfTestParameter& Blocks() { return m_blocks; }
    PerfTestParameter& Divider() { return m_divider; }
    const std::vector<PerfTestRanking>& Ranking() const { return m_ranking; }
    const FindParameters& Request() const { return m_request; }
    std::u16string RankingPath() const;

private:
    void WriteRankingFile();
    PerfTestParameter& ParameterAtStepPointer();
    PerfTestValues CurrentValues() const;

    std::u16string m_regexFile;
    std::u16string m_standardFile;
    PerfTestResult* m_results = nullptr;
    PerfTestResult* m_row = nullptr;
    std::atomic<bool>* m_stop = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_running{false};
    FindParameters m_request;
    std::int32_t m_stepPointer = 0;
    std::int32_t m_findType = 0;
    double m_megabytes = 0;
    PerfTestParameter m_threads;
    PerfTestParameter m_size;
    PerfTestParameter m_blocks;
    PerfTestParameter m_divider;
    std::set<std::uint64_t> m_visited;
    std::vector<PerfTestRanking> m_ranking;
    // Seeded anew by every start, so that every run takes the same steps.
    std::minstd_rand m_random;
    std::u16string m_rankingFolder;
    FinderFactory m_factory;
};

}  // namespace vuna

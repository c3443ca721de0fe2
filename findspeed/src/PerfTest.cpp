/*
 * Searches by random steps for the fastest tuning values of each find type. Start checks its
 * arguments, prepares the parameters and launches Run on a worker thread. For each find type whose
 * file opens, OptimizeFindType measures a combination, ranks it and steps on until improvements
 * cease or a stop is requested. The current indices of the four parameters are the shared state:
 * they give the values written to the engine's table and, packed, the key for visited combinations
 * and ranking entries. The worker reports through the caller's rows and watches its stop flag, so
 * both must outlive it.
 */
#include "findspeed/PerfTest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "findspeed/PerfTestEngineFinder.h"
#include "engine/WorkTuningTable.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// regexFile selects the file to search: only the regular expression runs over the regex file.
struct FindTypeRow {
    std::int32_t type;
    bool matchCase;
    bool regexFile;
};
// By find type - 1: plain texts, the regular expression, simple patterns.
constexpr FindTypeRow kFindTypeRows[] = {
    {eFindExpression_Text, true, false},           {eFindExpression_Text, false, false},
    {eFindExpression_Regex, false, true},          {eFindExpression_SimplePattern, true, false},
    {eFindExpression_SimplePattern, false, false},
};

double Speed(double megabytes, double seconds) { return seconds > 0 ? megabytes / seconds : 0.0; }

}  // namespace

// Must keep the order of kFindTypeRows, which is read with the same index.
const std::array<const char16_t*, PerfTest::kFindTypes> PerfTest::kFindTypeNames = {
    u"Plain text / case sensitive",      u"Plain text / case insensitive",      u"Regular expressions",
    u"Simple patterns / case sensitive", u"Simple patterns / case insensitive",
};

PerfTest::PerfTest()
    : m_factory([](const std::atomic<bool>* stop) { return std::make_unique<PerfTestEngineFinder>(stop); }) {}

// Destroying a joinable std::thread ends the program, so even a worker that has finished is joined
// here. The stop flag is written first, so it must still exist.
PerfTest::~PerfTest() {
    if (m_worker.joinable()) {
        if (m_stop) m_stop->store(true);
        m_worker.join();
    }
}

void PerfTest::Prepare(PerfTestResult* results, std::atomic<bool>* stop, std::int32_t maxThreads) {
    m_results = results;
    m_row = results;
    m_stop = stop;
    m_threads.SetRange(2, maxThreads);
    m_size.SetRange(2, 32);
    m_blocks.SetRange(2, 16);
    m_divider.SetRange(1, 16);
    m_stepPointer = 0;
    m_random.seed(std::minstd_rand::default_seed);
}

bool PerfTest::Start(PerfTestResult* results, std::atomic<bool>* stop, const std::u16string& standardFile,
                     const std::u16string& regexFile, std::int32_t maxThreads) {
    if (IsRunning() || !results || !stop || maxThreads < 2 || maxThreads > kLargestThreadCount) return false;
    // A worker that has ended is still joinable until joined, and assigning a new thread over it
    // would terminate the program.
    Join();
    m_standardFile = standardFile;
    m_regexFile = regexFile;
    Prepare(results, stop, maxThreads);
    // Set before the thread exists: set afterwards, it could overwrite the false of a worker that
    // ended quickly.
    m_running.store(true);
    try {
        m_worker = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        m_running.store(false);
        return false;
    }
    return true;
}

void PerfTest::Join() {
    if (m_worker.joinable()) m_worker.join();
}

// findType must be 1 .. kFindTypes, as it indexes the rows unchecked. The step pointer and the
// random generator are not reset here, so they carry on from the previous type.
void PerfTest::SetFindType(std::int32_t findType) {
    m_findType = findType;
    m_row = m_results ? &m_results[findType - 1] : nullptr;
    for (PerfTestParameter* p : {&m_threads, &m_size, &m_blocks, &m_divider}) p->Reset();
    m_request.expressions.clear();
    SetFindExpression(findType);
}

void PerfTest::Run() {
    for (std::int32_t type = 1; type <= kFindTypes && !(m_stop && m_stop->load()); ++type) {
        SetFindType(type);
        std::unique_ptr<PerfTestFinder> finder = m_factory(m_stop);
        const std::u16string& path = kFindTypeRows[type - 1].regexFile ? m_regexFile : m_standardFile;
        // A file that cannot be opened skips only its own find type.
        if (finder && finder->Open(path)) {
            OptimizeFindType(*finder);
            finder->Close();
        }
    }
    // The last touch of this object: the dialog takes it as the end of the test.
    m_running.store(false);
}

void PerfTest::SetFindExpression(std::int32_t findType) {
    if (findType < 1 || findType > kFindTypes) return;
    FindExpression e;
    e.text = kExpression;
    e.type = kFindTypeRows[findType - 1].type;
    e.matchCase = kFindTypeRows[findType - 1].matchCase;
    m_request.expressions.push_back(std::move(e));
}

// Gives each index 16 bits, so that one integer identifies a combination: indices 3, 1, 2, 0 give
// 0x0003000100020000. WriteRankingFile unpacks with the same shifts.
std::uint64_t PerfTest::PackedIndices() const {
    const auto bits = [](std::int32_t index) { return std::uint64_t(std::uint16_t(index)); };
    return bits(m_threads.current) << 48 | bits(m_size.current) << 32 | bits(m_blocks.current) << 16 |
           bits(m_divider.current);
}

PerfTestValues PerfTest::CurrentValues() const {
    return {m_blocks.Value(), m_size.Value(), m_threads.Value(), m_divider.Value()};
}

PerfTestParameter& PerfTest::ParameterAtStepPointer() {
    switch (m_stepPointer) {
        case 0:
            return m_threads;
        case 1:
            return m_divider;
        case 2:
            return m_blocks;
        default:
            return m_size;
    }
}

void PerfTest::OptimizeFindType(PerfTestFinder& finder) {
    const std::int64_t bytes = finder.FileBytes();
    // An empty file measures nothing; every speed would be 0 or a division by 0.
    if (bytes <= 0) return;
    const double megabytes = double(bytes) / 1024.0 / 1024.0;
    m_megabytes = megabytes;
    m_visited.clear();
    m_ranking.clear();
    std::int32_t withoutImprovement = 0;
    double best = 10'000'000.0;
    const auto stopped = [this] { return m_stop && m_stop->load(); };
    for (std::int32_t iteration = 1; !stopped(); ++iteration) {
        const PerfTestValues values = CurrentValues();
        if (m_row) {
            m_row->current.Store(values);
            m_row->iteration.store(iteration);
        }
        WorkTuningTable::Instance().Set(m_findType,
                                        {values.blocks, values.size, values.threads, values.divider});

        std::vector<double> times;
        std::size_t slow = 0;
        std::int32_t repeats = 0;
        bool record = true;
        for (;;) {
            const double elapsed = finder.Measure(m_request);
            // A find that cannot run ends the find type.
            if (elapsed < 0) return;
            times.push_back(elapsed);
            if (AddRanking(elapsed)) WriteRankingFile();
            if (m_row) m_row->lastSpeed.store(Speed(megabytes, elapsed));
            // A first time below the best ends the iteration at once. The combination is then not
            // marked visited, so the next iteration measures it again.
            if (times.size() == 1 && elapsed < best) {
                record = false;
                break;
            }
            // With a best of 1.00 s, times of 1.06, 1.07 and 1.08 end the repeats after the third,
            // 1.25 ends them immediately, and times near the best go on to ten.
            if (elapsed > best * 1.05) ++slow;
            if (slow >= 3 && slow == times.size()) break;
            if (elapsed > best * 1.2) break;
            if (++repeats == 10) break;
        }

        const double time = *std::min_element(times.begin(), times.end());
        if (time < best) {
            best = time;
            for (PerfTestParameter* p : {&m_threads, &m_size, &m_blocks, &m_divider}) p->NarrowToCurrent();
            if (m_row) {
                m_row->best.Store(values);
                m_row->bestSpeed.store(Speed(megabytes, time));
            }
            // Counting from 1, the 100th iteration in a row without improvement ends the find
            // type.
            withoutImprovement = 1;
        } else if (++withoutImprovement > kMaxIterationsWithoutImprovement) {
            return;
        }
        if (record) m_visited.insert(PackedIndices());

        // Ends at once when the current combination is unvisited. Otherwise the first four tries
        // step one parameter and each later try the next one: from step pointer 0 that is threads
        // four times, then divider, blocks and size once each, after which the loop gives up.
        for (std::int32_t tries = 0; m_visited.count(PackedIndices()) != 0;) {
            ++tries;
            ParameterAtStepPointer().Step(std::uint32_t(m_random()));
            if (tries >= 4 && ++m_stepPointer > 3) {
                // Measured again although visited.
                m_stepPointer = 0;
                break;
            }
        }
    }
}

// Until the list is full each measurement enters, so one combination can appear several times.
// Afterwards a time must beat an entry to replace it, and an equal time changes nothing.
bool PerfTest::AddRanking(double elapsed) {
    const PerfTestRanking entry{elapsed, PackedIndices()};
    if (m_ranking.size() < kRankingSize) {
        m_ranking.push_back(entry);
        return true;
    }
    const auto slower = std::find_if(m_ranking.begin(), m_ranking.end(),
                                     [&](const PerfTestRanking& r) { return r.elapsed > elapsed; });
    if (slower == m_ranking.end()) return false;
    *slower = entry;
    return true;
}

std::u16string PerfTest::RankingPath() const {
    const std::u16string folder = m_rankingFolder.empty() ? FileSystem::getTempFolder() : m_rankingFolder;
    return folder + Orvik::format(u"/topten_%d.txt", m_findType);
}

// Rewrites the whole file, fastest first, and sorts m_ranking itself on the way. When the file
// cannot be opened, the list keeps its order.
void PerfTest::WriteRankingFile() {
    // Never through a link someone else put into the folder.
    const int fd = ::open(Orvik::toUtf8(RankingPath()).c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::stable_sort(
        m_ranking.begin(), m_ranking.end(),
        [](const PerfTestRanking& a, const PerfTestRanking& b) { return a.elapsed < b.elapsed; });
    std::string text;
    for (const PerfTestRanking& r : m_ranking) {
        const auto index = [&](int shift) { return std::int32_t(std::uint16_t(r.indices >> shift)); };
        text += Orvik::format("%2d %2d %2d %2d  %5.2f MB/sec\n", m_threads.ValueAt(index(48)),
                              m_size.ValueAt(index(32)), m_blocks.ValueAt(index(16)),
                              m_divider.ValueAt(index(0)), Speed(m_megabytes, r.elapsed));
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
    ::close(fd);
}

}  // namespace vuna

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/FilterEntry.h"
#include "engine/FilterRun.h"

namespace Orvik {
class ThreadPool;
}

namespace vuna {

// What a filter pass reads and where it writes.
struct FilterPassInput {
    std::string path;
    std::int64_t sectionStart = 0;
    std::int64_t size = 0;        // bytes of the section to filter
    std::int64_t portion = 0;     // bytes per job (a multiple of 4)
    std::uint32_t bomLength = 0;  // skipped at position 0
    std::vector<FilterEntry> entries;
    bool exclude = false;
    std::int64_t trackedPosition = -1;
    int outputFd = -1;
    std::uint64_t runLimit = 0;
    const std::atomic<std::uint8_t>* cancel = nullptr;
    // Called with the percent now and then (never from a pool thread).
    std::function<void(std::uint16_t)> progress;
};

// What it produced. Runs are absolute; committedPosition is where filtering goes on.
struct FilterPassResult {
    bool canceled = false;
    bool writeFailed = false;  // the output refused a write: the pass ended there
    int writeError = 0;
    bool readFailed = false;  // the source could not be opened or read: the pass ended there
    int readError = 0;
    std::vector<FilterRun> runs;
    std::uint32_t filteredLines = 0;
    std::uint64_t sourceLines = 0;  // source lines up to committedPosition
    std::int64_t committedPosition = 0;
    std::int64_t outputBytes = 0;
    std::size_t tailLength = 0;  // characters of an unterminated last line inside the committed text
    bool tailPassed = false;
    std::int64_t cutLines = 0;  // lines a regex's limits cut short (they did not match)
};

// One pass over the section: portions of whole lines (a line longer than a portion makes its
// portion longer), each read and filtered by a package on pool while at most half the pool waits
// queued, committed in file order. Cancelling drops the queued packages and returns what was committed.
template <class CharT>
class FilterPassDriver {
public:
    static FilterPassResult Run(const FilterPassInput& input, Orvik::ThreadPool& pool);
};

// Makes the firstSource column of a pass's table absolute.
void MakeFilterRunsAbsolute(std::vector<FilterRun>& runs);

extern template class FilterPassDriver<char>;
extern template class FilterPassDriver<char16_t>;

}  // namespace vuna

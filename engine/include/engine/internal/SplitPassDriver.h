#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/internal/SplitOutputManager.h"
#include "engine/ThreadSplitSettings.h"

namespace vuna {

// The file a thread split reads.
struct SplitSource {
    std::string path;
    std::uint64_t bomLength = 0;
    std::int64_t sectionStart = 0;
    std::int64_t size = 0;                   // of the section
    std::uint64_t filterBlockSize = 131072;  // the line file's block size
    std::atomic<bool>* mirrorFlag = nullptr;
};

// Runs a thread split over the whole section: a DataProvider in line mode hands out chunks,
// one SplitPackage per chunk sorts it on the "Split worker" pool, and the SplitOutputManager
// writes the results in file order into one file per thread in outputFolder. percent (may be
// null) follows the progress and is 100 at the end; cancel (may be null) stops handing out
// chunks and drops the queued ones. 8-bit (char) and UTF-16 (char16_t) text.
template <class CharT>
class SplitPassDriver {
public:
    SplitPassDriver(SplitSource source, ThreadSplitSettings& settings, std::u16string outputFolder,
                    std::atomic<std::uint16_t>* percent, const std::atomic<bool>* cancel);

    SplitOutcome Run();

    // FindBlockSize MiB doubled up to the file's block size, then halved while more than twice
    // the file size and above 16 KiB.
    static std::uint64_t BlockSizeFor(std::int64_t fileSize, std::uint64_t filterBlockSize);

private:
    bool Canceled() const { return m_cancel != nullptr && m_cancel->load(); }
    void Report(SplitOutputManager& manager);

    SplitSource m_source;
    ThreadSplitSettings& m_settings;
    std::u16string m_folder;
    std::atomic<std::uint16_t>* m_percent;
    const std::atomic<bool>* m_cancel;
};

extern template class SplitPassDriver<char>;
extern template class SplitPassDriver<char16_t>;

}  // namespace vuna

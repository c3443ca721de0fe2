/*
 * Runs a whole split: Run prepares the marker settings, checks the source, passes its chunks as
 * packages to a thread pool, then closes the outputs and returns their paths and failures. The
 * order of lifetimes matters: the manager outlives the provider, which outlives the pool. The
 * calling thread fetches the chunks and between them stores the progress and looks for
 * cancellation. Each return of Run leaves the percentage at 100, so a caller polling it sees the
 * end after a failure too.
 */
#include "engine/internal/SplitPassDriver.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/DataProvider.h"
#include "engine/internal/SplitPackage.h"
#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"
#include "engine/EngineTuning.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadPool.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

using Clock = std::chrono::steady_clock;

}  // namespace

template <class CharT>
SplitPassDriver<CharT>::SplitPassDriver(SplitSource source, ThreadSplitSettings& settings,
                                        std::u16string outputFolder, std::atomic<std::uint16_t>* percent,
                                        const std::atomic<bool>* cancel)
    : m_source(std::move(source)),
      m_settings(settings),
      m_folder(std::move(outputFolder)),
      m_percent(percent),
      m_cancel(cancel) {}

// Doubles the size until it holds a filter block, then halves it while it is above 16384 and more
// than twice the file: 1048576 with a file of 100000 ends at 131072. A negative fileSize skips the
// halving.
template <class CharT>
std::uint64_t SplitPassDriver<CharT>::BlockSizeFor(std::int64_t fileSize, std::uint64_t filterBlockSize) {
    std::uint64_t size = EngineTuning::FindBlockSizeInUse() * 1048576;
    while (size < filterBlockSize) size *= 2;
    while (fileSize >= 0 && size > 2 * static_cast<std::uint64_t>(fileSize) && size > 16384) size /= 2;
    return size;
}

template <class CharT>
void SplitPassDriver<CharT>::Report(SplitOutputManager& manager) {
    if (m_percent != nullptr) m_percent->store(static_cast<std::uint16_t>(manager.Percent()));
}

template <class CharT>
SplitOutcome SplitPassDriver<CharT>::Run() {
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Splitting started!");
    SplitOutcome outcome;
    if (!PrepareThreadSplitSettings(m_settings)) {
        outcome.failures.push_back(
            Orvik::format(u"The marker pattern does not compile: %s", Orvik::fromUtf8(m_settings.error)));
        if (m_percent != nullptr) m_percent->store(100);
        return outcome;
    }
    struct stat st {};
    if (::stat(m_source.path.c_str(), &st) != 0) {
        // Gone or unreadable: nothing to split, and the caller must not take that for success.
        outcome.failures.push_back(
            Orvik::format(u"%s: %s", Orvik::fromUtf8(m_source.path), Orvik::fromUtf8(std::strerror(errno))));
        if (m_percent != nullptr) m_percent->store(100);
        return outcome;
    }
    std::u16string prefix;
    std::u16string suffix;
    SplitOutputManager::MakeOutputPattern(m_folder, m_source.path, prefix, suffix);
    std::string header;
    // Each output starts with the byte order mark of the source, provided the mark fits the unit
    // size.
    if (m_source.bomLength == 2 && sizeof(CharT) == 2) header = "\xFF\xFE";
    if (m_source.bomLength == 3 && sizeof(CharT) == 1) header = "\xEF\xBB\xBF";
    SplitOutputManager manager(prefix, suffix, m_source.sectionStart, m_source.size,
                               static_cast<std::size_t>(m_settings.bufferSizeKiB) * 1024, header);
    {
        // The pool goes before the provider: a package still running holds one of its chunks.
        std::uint64_t blockSize = m_settings.blockSize != 0
                                      ? m_settings.blockSize
                                      : BlockSizeFor(m_source.size, m_source.filterBlockSize);
        // Rounded down to whole units: for char16_t, 1001 becomes 1000.
        blockSize = blockSize < 16 ? 16 : blockSize / sizeof(CharT) * sizeof(CharT);
        // The process's find block settings as this split starts; read units stay 16 bytes or more.
        const std::uint64_t divider = std::min(EngineTuning::FindBlockDividerInUse(), blockSize / 16);
        const auto blockCount = static_cast<std::uint32_t>(EngineTuning::FindBlockCountInUse());
        DataProvider<CharT> provider(m_source.path, m_source.bomLength, m_source.mirrorFlag, true, 0,
                                     m_source.sectionStart, blockSize, blockSize / divider,
                                     static_cast<std::int32_t>(divider), blockCount, false, m_cancel);
        std::int64_t fileEnd = 0;
        // The furthest block end in the plan is the end of the text: with blocks of 65536, index 2
        // and size 100 give 131172. Packages compare their chunk's end with it to decide on the
        // final line feed.
        for (const BlockDescriptor& d : provider.GetBlockPlan())
            fileEnd = std::max<std::int64_t>(
                fileEnd,
                static_cast<std::int64_t>(d.blockIndex) * static_cast<std::int64_t>(blockSize) + d.size);
        Orvik::ThreadPool pool(m_settings.workerThreads, false, u"Split worker");
        // Set back by 750 ms, with lastPercent at -1, so that the first call already reports.
        auto lastReport = Clock::now() - std::chrono::milliseconds(750);
        int lastPercent = -1;
        const auto report = [&](bool force) {
            const auto now = Clock::now();
            const int percent = manager.Percent();
            const auto since = now - lastReport;
            // A rise is stored every half second at most; after a second and a half the value is
            // stored even if it has not risen.
            if (force || (since >= std::chrono::milliseconds(500) && percent > lastPercent) ||
                since > std::chrono::milliseconds(1500)) {
                Report(manager);
                lastReport = now;
                lastPercent = percent;
            }
            if (Canceled()) pool.clear();
        };
        while (!Canceled() && !provider.IsExhausted()) {
            Chunk<CharT>* chunk = provider.NextChunk();
            // A null chunk does not mean the end; IsExhausted decides that.
            if (chunk == nullptr) continue;
            // Nothing more is split once the run is cancelled.
            if (Canceled()) {
                // No package holds this chunk yet, so it is given back here.
                provider.ReleaseChunk(chunk);
                break;
            }
            // From here on the package is responsible for the chunk and releases it after running
            // or in its destructor.
            pool.addPackage(new SplitPackage<CharT>(manager, provider, chunk, m_settings, fileEnd));
            report(false);
        }
        // Polled instead of simply waited for, so that progress and cancellation are still served
        // while the workers finish.
        while (pool.isWorking()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            report(false);
        }
        if (Canceled()) pool.clear();
        pool.waitForFinished();
    }
    // Pool and provider ended with the block above, so no package can commit any more while the
    // outputs are closed.
    outcome = manager.Finish();
    if (m_percent != nullptr) m_percent->store(100);
    return outcome;
}

template class SplitPassDriver<char>;
template class SplitPassDriver<char16_t>;

}  // namespace vuna

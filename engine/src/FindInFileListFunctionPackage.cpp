/*
 * Searches a given set of files on a private thread pool and hands the collected results to the
 * callback. One FindInFilesPackage is queued for each file, and all of them write into the same
 * result set while this thread is still queuing. OnFinished comes last, once the pool is empty and
 * gone.
 */
#include "engine/internal/FindInFileListFunctionPackage.h"

#include <memory>
#include <system_error>

#include "engine/internal/FindInFilesPackage.h"
#include "orvik/FileSystem.h"
#include "orvik/PerformanceTimer.h"
#include "orvik/ThreadPool.h"

namespace vuna {

namespace {

constexpr int kSearchThreads = 5;

}  // namespace

FindInFileListFunctionPackage::FindInFileListFunctionPackage(const FindParameters& parameters,
                                                             std::set<std::u16string> files,
                                                             std::uint32_t blockSize,
                                                             const std::atomic<bool>& stop,
                                                             FindInFilesCallback& callback)
    : Orvik::WorkPackage(true),
      m_parameters(parameters),
      m_files(std::move(files)),
      m_stop(stop),
      m_blockSize(blockSize),
      m_callback(callback) {}

void FindInFileListFunctionPackage::run(std::int32_t) {
    auto results = std::make_unique<FindInFilesResultSet>();
    PerformanceTimer timer(true);
    auto pool = std::make_unique<Orvik::ThreadPool>(kSearchThreads, false);
    bool failed = false;
    results->fileNames.reserve(m_files.size());
    for (const std::u16string& path : m_files) {
        results->fileNames.push_back(path);
        const std::uint64_t size = FileSystem::getFileSize(path);
        // Added before the file is queued, so the searched bytes can't run ahead of the total. The
        // total itself still grows while the first files are being searched.
        results->AddTotalBytes(size);
        auto* package =
            new FindInFilesPackage(path, size, m_blockSize, m_callback, *results, m_parameters, m_stop);
        try {
            pool->addPackage(package);
        } catch (const std::system_error&) {
            // No thread to search it: counted, and the search does not pass for complete.
            delete package;
            results->AddSearchedFile(size);
            failed = true;
        }
    }
    // The packages hold a reference to the result set, so it may be moved to the receiver only
    // after the last one has ended.
    pool->waitForFinished();
    // No thread of the search is left once the receiver has the results.
    pool.reset();
    results->elapsedSeconds = timer.lap();
    // A file that could not be queued marks the search as canceled even when nobody asked for a
    // stop.
    results->canceled = m_stop.load() || failed;
    m_callback.OnFinished(std::move(results));
}

}  // namespace vuna

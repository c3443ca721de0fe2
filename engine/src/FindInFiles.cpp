/*
 * Starts a search over a file list or a folder by queuing one top package on the standard thread
 * pool, then returns without waiting. The stop flag and the callback are used by pool threads
 * after that, so both must live until OnFinished has been called.
 */
#include "engine/FindInFiles.h"

#include <set>
#include <system_error>

#include "engine/internal/FindInFileListFunctionPackage.h"
#include "engine/internal/FindInFilesFunctionPackage.h"
#include "orvik/ThreadPool.h"

namespace vuna {

namespace {

// A top package that cannot be queued still ends the search for its caller.
void queueOrFinish(Orvik::WorkPackage* package, FindInFilesCallback& callback) {
    try {
        Orvik::ThreadPool::getStandardThreadPool().addPackage(package);
    } catch (const std::system_error&) {
        delete package;
        auto results = std::make_unique<FindInFilesResultSet>();
        results->canceled = true;
        // Here OnFinished runs on the caller's own thread, before the start function returns.
        callback.OnFinished(std::move(results));
    }
}

}  // namespace

void StartFindInFileList(const FindParameters& parameters, const std::vector<std::u16string>& files,
                         std::uint32_t bufferKiB, std::atomic<bool>& stop, FindInFilesCallback& callback) {
    // The set drops paths given twice and sorts the rest, so a file is searched once.
    std::set<std::u16string> set(files.begin(), files.end());
    queueOrFinish(
        new FindInFileListFunctionPackage(parameters, std::move(set), bufferKiB * 1024, stop, callback),
        callback);
}

void StartFindInFolder(const FindParameters& parameters, const std::u16string& folder,
                       const std::vector<std::u16string>& masks, std::uint32_t bufferKiB, bool recursive,
                       std::atomic<bool>& stop, FindInFilesCallback& callback) {
    queueOrFinish(new FindInFilesFunctionPackage(parameters, folder, masks, bufferKiB * 1024, recursive, stop,
                                                 callback),
                  callback);
}

}  // namespace vuna

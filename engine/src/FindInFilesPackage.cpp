/*
 * Searches one file on a pool thread and adds the outcome to the shared result set. It opens the
 * file as a VirtualLineFile, starts the find, waits for the finished event, and commits before
 * reading matches. A file with matches is reported by OnFileResult, and progress follows from the
 * shared byte counts. Several packages run at once, so the receiver's callbacks can come from
 * different threads at the same time.
 */
#include "engine/internal/FindInFilesPackage.h"

#include <memory>

#include "engine/FindResultSlot.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

constexpr std::int32_t kUpdateInterval = 1000000;

}  // namespace

// Opening and other actions can send finished events as well; only the end of a find or count may
// release the waiting run.
void FindInFilesPackage::FindCallback::OnEvent(const CallbackEvent& event) {
    if (event.kind == eCallbackEvent_AsyncActionFinished &&
        (event.action == eAsyncActionType_Find || event.action == eAsyncActionType_Count))
        m_finished.set();
}

FindInFilesPackage::FindInFilesPackage(std::u16string path, std::uint64_t fileSize, std::uint32_t blockSize,
                                       FindInFilesCallback& callback, FindInFilesResultSet& results,
                                       const FindParameters& parameters, const std::atomic<bool>& stop)
    : Orvik::WorkPackage(true),
      m_path(std::move(path)),
      m_fileSize(fileSize),
      m_blockSize(blockSize),
      m_callback(callback),
      m_results(results),
      m_parameters(parameters),
      m_stop(stop) {}

// Avoids a large buffer for a small file: 65536 for a 10000-byte file becomes 16384, since 8192
// would no longer hold it. Blocks of 4096 or less stay as they are.
std::uint32_t FindInFilesPackage::BlockSizeFor(std::uint32_t blockSize, std::uint64_t fileSize) {
    while (blockSize > 4096 && blockSize / 2 > fileSize) blockSize /= 2;
    return blockSize;
}

void FindInFilesPackage::run(std::int32_t) {
    // After a stop the packages still queued end here without opening their file, but are counted.
    if (m_stop.load()) {
        m_results.AddSearchedFile(m_fileSize);
        return;
    }
    // Declared before the file, so that it outlives the file's threads, which may still send.
    FindCallback callback;
    VirtualLineFile file(false, Orvik::toUtf8(m_path), BlockSizeFor(m_blockSize, m_fileSize), kUpdateInterval,
                         true, false);
    // No change checks: the search takes the file as it is now.
    file.Open(&callback, false, {}, false, true);
    // The packages read slot 0; the request is the caller's otherwise.
    FindParameters request = m_parameters;
    request.slot = 0;
    if (file.PrepareFind(request) != 0) {
        // An expression that does not compile starts no find, so no finished event would come.
        m_results.AddSearchedFile(m_fileSize);
    } else {
        callback.Wait();
        // The match count and slot 0 are read from committed results, so this must come after the
        // wait and before both branches.
        file.CommitFindResults();
        if (m_parameters.countOnly) {
            // A count-only find is judged by the slot's total, not by its list of matches.
            const FindResultSlot* slot = file.GetFindResultSlot(0);
            const std::int64_t count = slot != nullptr ? slot->totalCount : 0;
            if (count <= 0) {
                m_results.AddSearchedFile(m_fileSize);
            } else {
                const FindFileResult& result = m_results.AddFileResult(
                    std::make_unique<FindFileResult>(file, static_cast<std::uint64_t>(count)), m_fileSize);
                m_callback.OnFileResult(result);
                if (m_parameters.fileCheckOnly) {
                    file.Close();
                    return;
                }
            }
        } else if (file.GetFindMatchCount() <= 0) {
            m_results.AddSearchedFile(m_fileSize);
        } else {
            const FindFileResult& result =
                m_results.AddFileResult(std::make_unique<FindFileResult>(file), m_fileSize);
            m_callback.OnFileResult(result);
        }
    }
    const auto [total, searched] = m_results.GetProgress();
    m_callback.OnProgress(total, searched);
    file.Close();
}

}  // namespace vuna

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FindInFiles.h"
#include "engine/FindParameters.h"

namespace vuna {

// The search over files and folders on the thread pool, its result pane and the output pane, as
// the frame's find command uses them. The callback reports from the search's threads; it and the
// stop flag outlive the search.
class FindInFilesSearch {
public:
    using ViewId = std::array<uint8_t, 16>;

    virtual ~FindInFilesSearch() = default;
    // Asks a running search to stop and waits until it has.
    virtual void CancelSearch() = 0;
    virtual void ClearResults() = 0;
    // The files of the last result, in the pane's order.
    virtual std::vector<std::u16string> ResultFiles() = 0;
    // A file entered in the pane before the search; the view it is open in, when it is.
    virtual void AddResultFile(const std::u16string& path, const ViewId* view) = 0;
    virtual void PrintToOutputPane(const std::u16string& text) = 0;
    virtual void StartFindInFileList(const std::vector<std::u16string>& files,
                                     const FindParameters& parameters, int32_t bufferSize,
                                     std::atomic<bool>& stop, FindInFilesCallback& callback) = 0;
    // Files of folder whose names match one of patterns, in subfolders too when recursive.
    virtual void StartFolderSearch(const std::u16string& folder, const std::vector<std::u16string>& patterns,
                                   bool recursive, const FindParameters& parameters, int32_t bufferSize,
                                   std::atomic<bool>& stop, FindInFilesCallback& callback) = 0;
};

}  // namespace vuna

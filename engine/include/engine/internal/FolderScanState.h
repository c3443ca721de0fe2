#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/TracedCriticalSection.h"
#include "orvik/EventEx.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

struct PendingFile {
    std::u16string path;
    std::uint64_t size = 0;
};

// What the folder walker has listed and the folder search has not taken yet.
class FolderScanState {
public:
    FolderScanState(const std::atomic<bool>* stop, bool recursive) : stop(stop), recursive(recursive) {}
    FolderScanState(const FolderScanState&) = delete;
    FolderScanState& operator=(const FolderScanState&) = delete;

    // Everything listed since the last call, in listing order.
    std::vector<PendingFile> TakePending();
    void Add(std::u16string path, std::uint64_t size);
    void SetFinished();
    // The walk has listed everything and all of it was taken.
    bool IsDone() const;
    std::uint64_t GetBytesFound() const;
    // Until the walker adds or finishes, at most timeoutMs.
    void WaitForChange(std::uint32_t timeoutMs) { m_changed.wait(timeoutMs); }
    bool Stopped() const { return stop != nullptr && stop->load(); }

    const std::atomic<bool>* const stop;
    const bool recursive;

private:
    mutable TracedCriticalSection m_lock;
    bool m_finished VUNA_GUARDED_BY(m_lock) = false;
    std::uint64_t m_bytesFound VUNA_GUARDED_BY(m_lock) = 0;
    std::vector<PendingFile> m_pending VUNA_GUARDED_BY(m_lock);
    EventEx m_changed{false, false};
};

// Lists the files of folder that match masks into state: with recursive first those of every
// subfolder (depth first), then the folder's own, each file once for the first mask it matches.
// Links to folders are not entered. At level 0 a complete walk sets the finished flag; a stop
// ends the walk at once and leaves it unset.
void ScanFolder(const std::u16string& folder, const std::vector<std::u16string>& masks,
                FolderScanState& state, int level, bool recursive);

}  // namespace vuna

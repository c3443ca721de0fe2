/*
 * Walks a folder tree and passes the files that match the masks to a consumer through a shared
 * state. ScanFolder adds files one by one, TakePending removes whatever has gathered, and
 * m_changed is set after each addition and at the end. The pending list, the byte total and the
 * finished flag are used under m_lock.
 */
#include "engine/internal/FolderScanState.h"

#include <set>

#include "engine/TracedLock.h"
#include "orvik/FileFind.h"
#include "orvik/FilePathString.h"

namespace vuna {

std::vector<PendingFile> FolderScanState::TakePending() {
    TracedLock hold(m_lock);
    std::vector<PendingFile> taken;
    // The swap empties the shared list and hands it over without copying under the lock.
    taken.swap(m_pending);
    return taken;
}

void FolderScanState::Add(std::u16string path, std::uint64_t size) {
    {
        TracedLock hold(m_lock);
        m_bytesFound += size;
        m_pending.push_back({std::move(path), size});
    }
    // Set after the lock is released, so a woken thread does not run straight into it.
    m_changed.set();
}

void FolderScanState::SetFinished() {
    {
        TracedLock hold(m_lock);
        m_finished = true;
    }
    m_changed.set();
}

bool FolderScanState::IsDone() const {
    TracedLock hold(m_lock);
    // Finished alone is not enough, since files may still wait to be taken.
    return m_finished && m_pending.empty();
}

std::uint64_t FolderScanState::GetBytesFound() const {
    TracedLock hold(m_lock);
    return m_bytesFound;
}

void ScanFolder(const std::u16string& folder, const std::vector<std::u16string>& masks,
                FolderScanState& state, int level, bool recursive) {
    if (recursive) {
        Orvik::FileFind find;
        find.findDirectories(FilePathString::combine(folder, u"*.*"), false, state.stop);
        for (std::uint64_t i = 0; i < find.size(); ++i) {
            if (state.Stopped()) return;
            const Orvik::FileFind::Entry* entry = find.getFileInfo(i);
            // A link to a folder may lead back to a parent: the walk would never end.
            if ((entry->attributes & Orvik::FileFind::attributeLink) != 0) continue;
            ScanFolder(find.path(i), masks, state, level + 1, true);
        }
    }
    // A name that several masks match is searched once.
    std::set<std::u16string> listed;
    for (const std::u16string& mask : masks) {
        Orvik::FileFind find;
        find.findFiles(folder, mask, false, state.stop, false);
        for (std::uint64_t i = 0; i < find.size(); ++i) {
            if (state.Stopped()) return;
            const Orvik::FileFind::Entry* entry = find.getFileInfo(i);
            if (!listed.insert(entry->name.c_str()).second) continue;
            state.Add(find.path(i), entry->size);
        }
    }
    // Only the outermost call ends the scan. After a stop the flag stays unset, so IsDone remains
    // false.
    if (level == 0 && !state.Stopped()) state.SetFinished();
}

}  // namespace vuna

/*
 * Collects the results of a multi-file search, written by several search threads at once and read
 * by the receiver. Each method here takes the same lock, so the match, file and byte counters
 * change together with the result list.
 */
#include "engine/FindInFiles.h"
#include "engine/TracedLock.h"

namespace vuna {

// The match count is read before the result is moved into the list. The returned reference
// outlives the lock: when the vector grows it moves the pointers, not the results they own.
const FindFileResult& FindInFilesResultSet::AddFileResult(std::unique_ptr<FindFileResult> result,
                                                          std::uint64_t fileSize) {
    TracedLock hold(m_lock);
    m_totalMatches += result->GetMatchCount();
    ++m_filesSearched;
    m_searchedBytes += fileSize;
    m_files.push_back(std::move(result));
    return *m_files.back();
}

void FindInFilesResultSet::AddSearchedFile(std::uint64_t fileSize) {
    TracedLock hold(m_lock);
    ++m_filesSearched;
    m_searchedBytes += fileSize;
}

void FindInFilesResultSet::AddTotalBytes(std::uint64_t fileSize) {
    TracedLock hold(m_lock);
    m_totalBytes += fileSize;
}

// Both values come from one lock, so they belong together; two separate getter calls could have an
// update between them.
std::pair<std::uint64_t, std::uint64_t> FindInFilesResultSet::GetProgress() const {
    TracedLock hold(m_lock);
    return {m_totalBytes, m_searchedBytes};
}

std::uint64_t FindInFilesResultSet::GetTotalBytes() const {
    TracedLock hold(m_lock);
    return m_totalBytes;
}

std::uint64_t FindInFilesResultSet::GetSearchedBytes() const {
    TracedLock hold(m_lock);
    return m_searchedBytes;
}

std::uint64_t FindInFilesResultSet::GetTotalMatches() const {
    TracedLock hold(m_lock);
    return m_totalMatches;
}

std::uint64_t FindInFilesResultSet::GetFilesSearched() const {
    TracedLock hold(m_lock);
    return m_filesSearched;
}

std::size_t FindInFilesResultSet::GetFileCount() const {
    TracedLock hold(m_lock);
    return m_files.size();
}

const FindFileResult* FindInFilesResultSet::GetFile(std::size_t i) const {
    TracedLock hold(m_lock);
    return i < m_files.size() ? m_files[i].get() : nullptr;
}

}  // namespace vuna

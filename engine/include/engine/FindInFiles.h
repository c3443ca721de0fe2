#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FindMatch.h"
#include "engine/FindParameters.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

class VirtualLineFile;

// The texts of the match lines of one file, as FindFileResult::ReadMatchLines reads them: one
// block, each line followed by a 16-bit zero, and where each line starts in it.
struct MatchLineBlock {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;              // 0 when the block could not be allocated
    std::vector<std::size_t> offsets;  // one per match entry
};

// The result of one searched file: its match records (or only a count) and how to show them.
class FindFileResult {
public:
    static constexpr std::size_t kFirstCapacity = 128;

    FindFileResult();
    // The match records of the file's current find result (slot 0) with its stopped flag.
    explicit FindFileResult(VirtualLineFile& file);
    // A count-only result.
    FindFileResult(VirtualLineFile& file, std::uint64_t count);
    // For results built without a line file (tests, callers that merge results).
    FindFileResult(std::u16string path, bool wide, std::uint8_t bomLength,
                   const std::vector<FindMatch>& matches, bool stoppedEarly);
    FindFileResult(const FindFileResult&) = delete;
    FindFileResult& operator=(const FindFileResult&) = delete;

    const std::u16string& GetPath() const { return m_path; }
    std::uint64_t GetMatchCount() const;
    bool IsWideText() const { return m_wideText; }
    bool IsCountOnly() const { return m_countOnly; }
    std::uint8_t GetBomLength() const { return m_bomLength; }
    bool IsStoppedEarly() const { return m_stoppedEarly; }
    std::size_t GetMatchCapacity() const { return m_capacity; }
    std::size_t GetMatchEntryCount() const { return m_count; }
    // Null past the end.
    const FindMatch* GetMatch(std::size_t i) const { return i < m_count ? &m_matches[i] : nullptr; }

    // Reads the lines of all matches from the file into block; each text ends before its line end.
    // A line shortened or gone since the search gives a short or empty text; a file that cannot be
    // opened or a block that cannot be allocated leaves every text empty.
    void ReadMatchLines(MatchLineBlock& block, std::int64_t positionShift = 0) const;
    // The text of entry i in a block of this result: UTF-16 units for wide text (copied, as the
    // block need not be aligned), else the bytes as they are (UTF-8).
    std::u16string WideLineText(const MatchLineBlock& block, std::size_t i) const;
    std::string_view NarrowLineText(const MatchLineBlock& block, std::size_t i) const;

private:
    void CopyMatches(const std::vector<FindMatch>& matches);

    std::u16string m_path;
    bool m_wideText = false;
    bool m_countOnly = false;
    std::uint8_t m_bomLength = 0;
    std::uint64_t m_matchCount = 0;
    bool m_stoppedEarly = false;
    std::size_t m_capacity = 0;
    std::size_t m_count = 0;
    std::unique_ptr<FindMatch[]> m_matches;
};

// What one find in files gathered. Packages add to it under its lock on several threads; after
// OnFinished its receiver owns it alone and may read it without the lock.
class FindInFilesResultSet {
public:
    FindInFilesResultSet() = default;
    FindInFilesResultSet(const FindInFilesResultSet&) = delete;
    FindInFilesResultSet& operator=(const FindInFilesResultSet&) = delete;

    // Takes the result over and counts its file as searched.
    const FindFileResult& AddFileResult(std::unique_ptr<FindFileResult> result, std::uint64_t fileSize);
    void AddSearchedFile(std::uint64_t fileSize);
    void AddTotalBytes(std::uint64_t fileSize);
    // (total bytes, searched bytes) read together.
    std::pair<std::uint64_t, std::uint64_t> GetProgress() const;

    std::uint64_t GetTotalBytes() const;
    std::uint64_t GetSearchedBytes() const;
    std::uint64_t GetTotalMatches() const;
    std::uint64_t GetFilesSearched() const;
    std::size_t GetFileCount() const;
    // Null past the end. The results stay where they are while others are added.
    const FindFileResult* GetFile(std::size_t i) const;

    double elapsedSeconds = 0.0;
    bool canceled = false;
    // Every file queued, in queueing order; written only by the search's top package.
    std::vector<std::u16string> fileNames;
    std::u16string text;

private:
    mutable TracedCriticalSection m_lock;
    std::uint64_t m_totalBytes VUNA_GUARDED_BY(m_lock) = 0;
    std::uint64_t m_searchedBytes VUNA_GUARDED_BY(m_lock) = 0;
    std::vector<std::unique_ptr<FindFileResult>> m_files VUNA_GUARDED_BY(m_lock);
    std::uint64_t m_totalMatches VUNA_GUARDED_BY(m_lock) = 0;
    std::uint64_t m_filesSearched VUNA_GUARDED_BY(m_lock) = 0;
};

// How a find in files reports. OnFileResult and OnProgress come from the search's worker threads,
// several at once; OnFinished comes once, last, from the search's top package thread.
class FindInFilesCallback {
public:
    // A file with at least one match; the result stays owned by the search's result set.
    virtual void OnFileResult(const FindFileResult& result) = 0;
    virtual void OnProgress(std::uint64_t totalBytes, std::uint64_t searchedBytes) = 0;
    // The search has ended; the receiver owns the result set.
    virtual void OnFinished(std::unique_ptr<FindInFilesResultSet> results) = 0;

protected:
    ~FindInFilesCallback() = default;
};

// Both start the search on the standard thread pool and return at once. The stop flag and the
// callback must outlive OnFinished. Files are searched in the ordinal order of their paths, each
// once.
void StartFindInFileList(const FindParameters& parameters, const std::vector<std::u16string>& files,
                         std::uint32_t bufferKiB, std::atomic<bool>& stop, FindInFilesCallback& callback);
// The files of folder whose names match one of masks ("*.log", "a*"), with recursive those of its
// subfolders too (a folder's subfolders before its own files). Links to folders are not followed.
void StartFindInFolder(const FindParameters& parameters, const std::u16string& folder,
                       const std::vector<std::u16string>& masks, std::uint32_t bufferKiB, bool recursive,
                       std::atomic<bool>& stop, FindInFilesCallback& callback);

}  // namespace vuna

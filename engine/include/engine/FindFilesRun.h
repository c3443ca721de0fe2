#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigWrappers.h"
#include "engine/FindFilesCriteria.h"
#include "engine/FindInFiles.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/FileSystemEntry.h"
#include "orvik/FileSystemTree.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

// One find-files search at a time: the walk over the search folders on a thread of its own, the
// content search of the matching files in runs of find in files, and the status line. The
// dialog calls Tick from its 200 ms timer and receives the found entries through AddEntries.
//
// Each search has its own stop flag and number, so runs of an earlier search never report into
// a later one; their flags live until their OnFinished.
class FindFilesRun : public FindInFilesCallback {
public:
    using EntryPtr = FileSystemEntry::Ptr;
    using EntryList = std::vector<EntryPtr>;
    // The result list taking over found entries (called under the search lock).
    using AddEntries = std::function<void(EntryList&& entries)>;
    // Milliseconds of a steady clock.
    using Clock = std::function<std::uint64_t()>;
    // Starts one content run; StartFindInFileList unless a test puts another in.
    using ContentStarter =
        std::function<void(const FindParameters& parameters, const std::vector<std::u16string>& files,
                           std::uint32_t bufferKiB, std::atomic<bool>& stop, FindInFilesCallback& callback)>;

    static constexpr std::int32_t kMaxRuns = 5;
    static constexpr std::size_t kFilesPerRun = 1000;
    static constexpr std::int32_t kFindCommand = 1047;
    static constexpr std::int32_t kClearCacheCommand = 1048;

    FindFilesRun(AddEntries addEntries, std::uint32_t bufferKiB);
    // Stops the walk, then raises the stop flags of all runs and waits until every run has ended.
    ~FindFilesRun();
    FindFilesRun(const FindFilesRun&) = delete;
    FindFilesRun& operator=(const FindFilesRun&) = delete;

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetContentStarter(ContentStarter starter) { m_starter = std::move(starter); }

    // Prepares from a clone of pattern and starts the walk; the caller starts its timer.
    void StartSearch(const CIFindFilesPattern& pattern);
    bool PrepareSearch(const CIFindFilesPattern& pattern);
    // Raises the stop flag, joins the walk and hands the found entries over.
    void StopSearch();
    bool IsSearchIdle();
    // One timer tick; false when the timer is to be killed (the search is over).
    bool Tick();
    // Find (stops a running walk, else starts; Shift clears the folder cache first) and Clear
    // cache. True when a search was started, so the caller starts its timer.
    bool OnFindCommand(std::int32_t command, bool shift, const CIFindFilesPattern& pattern);
    void ClearFolderTree();

    std::u16string StatusText();
    std::u16string ButtonCaption();
    std::int64_t FoundCount();
    std::uint64_t FoundSize();
    bool WalkRunning() const { return m_walkThread.joinable(); }
    FileSystemTree& FolderTree() { return m_folderTree; }

    // Mount points of pseudo file systems (proc, sysfs, ...) in a mountinfo file; a walk of the
    // whole root does not enter them.
    static std::vector<std::u16string> PseudoMountPoints(const char* mountInfo);

    // The current search's side of the find-in-files callback.
    void OnFileResult(const FindFileResult& result) override;
    void OnProgress(std::uint64_t totalBytes, std::uint64_t searchedBytes) override;
    void OnFinished(std::unique_ptr<FindInFilesResultSet> results) override;

private:
    class ContentRun;
    using StopFlag = std::shared_ptr<std::atomic<bool>>;

    void RunFolderWalk();
    void FindFilesSearch(const EntryPtr& folder);
    bool MatchEntry(const EntryPtr& entry);
    void FeedContentSearch();
    void UpdateProgressText();
    void JoinWalk(bool raiseStop);
    void HandOver();
    void ContentResult(std::uint64_t search, const FindFileResult& result);
    void ContentFinished(std::uint64_t search, const FindInFilesResultSet* results);
    void ReleaseFinishedRuns();
    std::uint64_t Now() const;

    AddEntries m_addEntries;
    std::uint32_t m_bufferKiB;
    Clock m_clock;
    ContentStarter m_starter;

    // Written before the walk starts, then read (pathMap also written) only by the walk.
    FileSystemTree m_folderTree;
    CIFindFilesPattern m_pattern;
    FindFilesCriteria m_criteria;
    std::vector<std::u16string> m_folders;
    std::map<std::u16string, EntryPtr> m_pathMap;
    std::u16string m_contentText;
    StopFlag m_stop;
    std::uint64_t m_search = 0;

    // The previous search, to tell an unchanged repeat.
    bool m_havePrevious = false;
    FindFilesCriteria m_previous;
    std::vector<std::u16string> m_previousFolders;

    std::thread m_walkThread;  // started and joined on the caller's thread
    std::atomic<bool> m_walkFinished{false};
    std::atomic<std::int32_t> m_runningRuns{0};
    std::uint64_t m_currentFolderTick = 0;  // walk only
    std::uint64_t m_startMs = 0;
    std::int64_t m_elapsedMs = -1;

    TracedCriticalSection m_lock;
    std::set<EntryPtr> m_contentQueue VUNA_GUARDED_BY(m_lock);
    std::map<std::u16string, EntryPtr> m_pendingContent VUNA_GUARDED_BY(m_lock);
    EntryList m_foundEntries VUNA_GUARDED_BY(m_lock);
    std::int64_t m_foundCount VUNA_GUARDED_BY(m_lock) = 0;
    std::uint64_t m_foundSize VUNA_GUARDED_BY(m_lock) = 0;
    std::u16string m_currentFolder VUNA_GUARDED_BY(m_lock);
    std::u16string m_statusText VUNA_GUARDED_BY(m_lock);
    std::u16string m_buttonCaption VUNA_GUARDED_BY(m_lock) = u"&Find";
    std::list<std::unique_ptr<ContentRun>> m_runs VUNA_GUARDED_BY(m_lock);
};

}  // namespace vuna

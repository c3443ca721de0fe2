/*
 * Walks folder trees in a thread of its own and collects the entries that fit the criteria. With a
 * content text, fitting files first pass through m_contentQueue to content runs, wait in
 * m_pendingContent and count as found once a run reports a match. The owner has to call Tick
 * repeatedly: it starts waiting runs, joins the ended walk, updates the texts and delivers the
 * entries. m_lock guards what the threads share and must be re-entrant, as methods that hold it
 * call others that take it. m_search numbers the searches, so late reports of an older one are
 * dropped.
 */
#include "engine/FindFilesRun.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/FindFilesSettings.h"
#include "engine/TracedLock.h"
#include "engine/FormatFileSize.h"
#include "orvik/Calendar.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FilePathString.h"
#include "orvik/FindFileEntry.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

std::u16string TrimSpaces(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

}  // namespace

// Returns the mount points whose file system type is in kPseudo. Other types, tmpfs among them,
// are left out, and a file that cannot be opened gives an empty list.
std::vector<std::u16string> FindFilesRun::PseudoMountPoints(const char* mountInfo) {
    static const std::set<std::string> kPseudo = {
        "proc",    "sysfs",   "devtmpfs", "devpts",      "cgroup",    "cgroup2",    "securityfs",
        "debugfs", "tracefs", "pstore",   "bpf",         "mqueue",    "hugetlbfs",  "configfs",
        "fusectl", "autofs",  "efivarfs", "binfmt_misc", "selinuxfs", "rpc_pipefs", "nsfs"};
    std::vector<std::u16string> points;
    std::ifstream in(mountInfo);
    std::string line;
    while (std::getline(in, line)) {
        // id parent major:minor root mount-point options [optional...] - type source options
        std::istringstream fields(line);
        std::string id, parent, device, root, point, word;
        fields >> id >> parent >> device >> root >> point;
        // The number of optional fields varies, so words are skipped up to the lone "-". In "22 27
        // 0:20 / /proc rw shared:5 - proc proc rw" the point is "/proc" and the type the first
        // word after the "-".
        while (fields >> word && word != "-") {
        }
        std::string type;
        fields >> type;
        if (!kPseudo.count(type)) continue;
        // Octal escapes (\040 for a blank) as the kernel writes them.
        std::string decoded;
        for (std::size_t i = 0; i < point.size(); ++i) {
            const auto octal = [&point](std::size_t at) { return point[at] >= '0' && point[at] <= '7'; };
            // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three
            // octal digits after it is kept as it stands.
            if (point[i] == '\\' && i + 3 < point.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
                decoded += static_cast<char>((point[i + 1] - '0') * 64 + (point[i + 2] - '0') * 8 +
                                             (point[i + 3] - '0'));
                i += 3;
            } else {
                decoded += point[i];
            }
        }
        points.push_back(Orvik::fromUtf8(decoded));
    }
    return points;
}

namespace {

// A local wall time in Calendar minutes as a UTC file time.
std::uint64_t LocalMinutesToFileTime(std::uint32_t minutes) {
    // The local time is treated as UTC and converted to local once more, which shifts it by the
    // zone offset. At two hours ahead of UTC, 12:00 becomes 14:00, the offset is 2 hours and the
    // result 10:00 UTC. For zones behind UTC the unsigned differences wrap and still come out
    // right.
    const std::uint64_t local = Calendar::getFileTimeFromMinutes64(minutes);
    const FILETIME asUtc{static_cast<std::uint32_t>(local & 0xFFFFFFFFu),
                         static_cast<std::uint32_t>(local >> 32)};
    const std::uint64_t shifted = Calendar::filetimeTicks(Calendar::fileTimeToLocalFileTime(asUtc));
    // The zone offset at about that time; local = utc + offset.
    return local - (shifted - local);
}

}  // namespace

// Forwards one run's reports with its search number; lives until its OnFinished has returned.
class FindFilesRun::ContentRun : public FindInFilesCallback {
public:
    ContentRun(FindFilesRun& owner, std::uint64_t search, StopFlag stop)
        : m_owner(owner), m_search(search), m_stop(std::move(stop)) {}
    void OnFileResult(const FindFileResult& result) override { m_owner.ContentResult(m_search, result); }
    void OnProgress(std::uint64_t, std::uint64_t) override {}
    void OnFinished(std::unique_ptr<FindInFilesResultSet> results) override {
        // Kept on the stack, because m_owner cannot be read any more once m_done is set and this
        // object may be gone.
        FindFilesRun& owner = m_owner;
        owner.ContentFinished(m_search, results.get());
        results.reset();
        // From here this object may be released by the owner's tick, and the owner itself
        // once the count reaches 0.
        m_done.store(true, std::memory_order_release);
        owner.m_runningRuns.fetch_sub(1);
    }
    std::atomic<bool>& Stop() { return *m_stop; }
    bool Done() const { return m_done.load(std::memory_order_acquire); }

private:
    FindFilesRun& m_owner;
    std::uint64_t m_search;
    // Shared with the search that started the run, so the flag stays valid after PrepareSearch
    // puts a new one into m_stop.
    StopFlag m_stop;
    std::atomic<bool> m_done{false};
};

FindFilesRun::FindFilesRun(AddEntries addEntries, std::uint32_t bufferKiB)
    : m_addEntries(std::move(addEntries)),
      m_bufferKiB(bufferKiB),
      m_stop(std::make_shared<std::atomic<bool>>(false)) {
    // A steady clock does not jump with the system time. Its values are good for differences, not
    // as dates.
    m_clock = [] {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    };
    m_starter = [](const FindParameters& parameters, const std::vector<std::u16string>& files,
                   std::uint32_t kib, std::atomic<bool>& stop, FindInFilesCallback& callback) {
        StartFindInFileList(parameters, files, kib, stop, callback);
    };
}

FindFilesRun::~FindFilesRun() {
    // The walk is joined first, so it can start no more runs. This still hands collected entries
    // to the callback, which must therefore be usable during destruction.
    StopSearch();
    {
        TracedLock guard(m_lock);
        // StopSearch raises the flag only while there is a walk thread to join, so runs that
        // outlive their walk are stopped here. The lock is let go before the wait below, because
        // the runs need it for their last reports.
        for (auto& run : m_runs) run->Stop().store(true);
    }
    while (m_runningRuns.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    TracedLock guard(m_lock);
    m_runs.clear();
}

std::uint64_t FindFilesRun::Now() const { return m_clock(); }

void FindFilesRun::StartSearch(const CIFindFilesPattern& pattern) {
    // Never two walks over one tree.
    if (m_walkThread.joinable()) StopSearch();
    {
        TracedLock guard(m_lock);
        m_statusText.clear();
    }
    PrepareSearch(pattern);
    m_walkThread = std::thread([this] { RunFolderWalk(); });
}

bool FindFilesRun::PrepareSearch(const CIFindFilesPattern& pattern) {
    // The walk reads what is prepared here without the lock.
    if (m_walkThread.joinable()) StopSearch();
    {
        TracedLock guard(m_lock);
        // Negative means not measured yet; UpdateProgressText fills it in once.
        m_elapsedMs = -1;
        m_walkFinished = false;
        // The runs of the previous search keep their own flag, raised here, and report nowhere.
        m_stop->store(true);
        m_stop = std::make_shared<std::atomic<bool>>(false);
        // From here on ContentResult and ContentFinished ignore reports that carry the old number.
        ++m_search;
        m_foundSize = 0;
        m_foundCount = 0;
        m_pathMap.clear();
        m_contentQueue.clear();
        m_pendingContent.clear();
        m_currentFolder.clear();
        ReleaseFinishedRuns();
    }
    m_pattern = CIFindFilesPattern(pattern.get() ? pattern.get()->Clone() : nullptr, true);
    // Clone hands out no reference; the wrapper took the first.

    m_criteria = FindFilesCriteria();
    m_folders.clear();
    if (!m_pattern.get()) return true;
    for (std::uint64_t i = 0; i < m_pattern.getFoldersCount(); ++i) {
        const FilePathString folder(std::u16string_view(m_pattern.getFoldersAt(i)), true);
        m_folders.emplace_back(folder);
    }
    m_criteria.CompileMasks(m_pattern.getMask());
    m_criteria.minSize = m_pattern.getMinSize();
    m_criteria.maxSize = m_pattern.getMaxSize();
    m_criteria.searchType = m_pattern.getSearchType();
    const std::uint32_t nowMinutes = Calendar::now(false);
    // A nonzero age wins over a picked date, and 0 for both means no bound. If AgeChoiceMinutes
    // gives 1440, the bound lies one day before now.
    const auto bound = [nowMinutes](std::uint32_t fixed, std::int32_t age) -> std::uint64_t {
        // An age counts back from now in UTC; a picked date is a local wall time.
        if (age != 0)
            return Calendar::getFileTimeFromMinutes64(nowMinutes -
                                                      static_cast<std::uint32_t>(AgeChoiceMinutes(age)));
        return fixed != 0 ? LocalMinutesToFileTime(fixed) : 0;
    };
    m_criteria.minTime = bound(m_pattern.getMinTime(), m_pattern.getMinTimeDist());
    m_criteria.maxTime = bound(m_pattern.getMaxTime(), m_pattern.getMaxTimeDist());
    m_contentText = m_pattern.getContent();
    {
        TracedLock guard(m_lock);
        m_foundEntries.clear();
    }
    m_startMs = Now();

    // Excludes share the map with the folders already walked, so FindFilesSearch turns both away
    // with the same lookup. Only the key matters there, hence the null entries.
    for (const std::u16string& part : SplitFindFilesList(m_pattern.getExcludes())) {
        const std::u16string trimmed = TrimSpaces(part);
        // An empty part would exclude nothing anyway; as a key it only costs a lookup.
        if (trimmed.empty()) continue;
        FilePathString path(trimmed);
        path.replaceEnvironmentStrings();
        m_pathMap[std::u16string(path)] = nullptr;
    }
    // A search of the whole tree leaves out the pseudo file systems. With folders given this list
    // is not used, so one of them may lie on such a mount.
    if (m_folders.empty())
        for (const std::u16string& point : PseudoMountPoints("/proc/self/mountinfo"))
            m_pathMap[point] = nullptr;

    const FindFilesCriteria& p = m_previous;
    // Repeating a search drops the cached folder tree so that it is read anew, while a changed
    // filter or folder list reuses it. The content text is not compared, so changing just that
    // text clears the tree too.
    if (m_havePrevious && p.minTime == m_criteria.minTime && p.maxTime == m_criteria.maxTime &&
        p.minSize == m_criteria.minSize && p.maxSize == m_criteria.maxSize &&
        p.searchType == m_criteria.searchType && m_previousFolders == m_folders &&
        p.maskText == m_criteria.maskText)
        m_folderTree.clear();
    m_previous = m_criteria;
    m_previousFolders = m_folders;
    m_havePrevious = true;
    return true;
}

void FindFilesRun::RunFolderWalk() {
    if (m_folders.empty()) {
        const std::vector<EntryPtr> roots = m_folderTree.rootEntries();
        for (const EntryPtr& root : roots) FindFilesSearch(root);
    } else {
        for (const std::u16string& folder : m_folders) {
            EntryPtr entry = m_folderTree.find(folder.c_str());
            if (!entry && FilePathString::isNetworkPath(folder)) {
                // For "//nas/media" the parts are "", "", "nas" and "media", so parts[2] is "nas",
                // which is added before the second lookup. A folder that is still not found is
                // skipped.
                std::vector<std::u16string> parts;
                std::size_t start = 0;
                for (std::size_t slash; (slash = folder.find(u'/', start)) != std::u16string::npos;
                     start = slash + 1)
                    parts.push_back(folder.substr(start, slash - start));
                parts.push_back(folder.substr(start));
                if (parts.size() >= 3) {
                    m_folderTree.addShare(parts[2].c_str(), false);
                    entry = m_folderTree.find(folder.c_str());
                }
            }
            if (entry) FindFilesSearch(entry);
        }
    }
    // Last: the tick joins once it sees this, so the join cannot block.
    m_walkFinished.store(true);
}

void FindFilesRun::FindFilesSearch(const EntryPtr& folder) {
    const std::u16string path = folder->path();
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Searching from %s!", path.c_str());
    const std::uint64_t now = Now();
    // The folder shown is renewed only after more than 100 ms, which saves taking the lock for
    // each folder.
    if (now - m_currentFolderTick > 100) {
        TracedLock guard(m_lock);
        m_currentFolder = path;
        m_currentFolderTick = now;
    }
    // An exclude may equal either the full path or path_element(). Recording the path below keeps
    // overlapping start folders from being walked twice: after "/a" has been walked with its
    // subfolder "/a/b", a start at "/a/b" ends here.
    if (m_pathMap.count(path) || m_pathMap.count(folder->path_element())) return;
    m_pathMap[path] = folder;
    // A stop unwinds the recursion: the remaining children of folders already open are still
    // tested, but no further folder is read.
    if (m_stop->load()) return;
    const std::vector<EntryPtr> children = folder->children();
    for (const EntryPtr& child : children) {
        if (child->type() == eDirectory) {
            // Bit 2 asks for folders, and a value of exactly 2 leaves files out, so 3 reports both
            // and 1 only files. The folder is entered whether it fits or not.
            if ((m_criteria.searchType & 2) && MatchEntry(child)) {
                TracedLock guard(m_lock);
                ++m_foundCount;
                m_foundEntries.push_back(child);
            }
            // A link to a folder is never entered: each lap of a loop would be a new path.
            const auto* found = dynamic_cast<const FindFileEntry*>(child.get());
            if (found && (found->entry().attributes & Orvik::FileFind::attributeLink)) continue;
            FindFilesSearch(child);
        } else if (child->type() == eFile) {
            if (m_criteria.searchType == 2 || !MatchEntry(child)) continue;
            TracedLock guard(m_lock);
            if (!m_contentText.empty()) {
                // Count and size are left alone until ContentResult hears of a match.
                m_contentQueue.insert(child);
                FeedContentSearch();
            } else {
                m_foundSize += child->size();
                ++m_foundCount;
                m_foundEntries.push_back(child);
            }
        }
    }
}

bool FindFilesRun::MatchEntry(const EntryPtr& entry) {
    return m_criteria.Matches(entry->name(), entry->size(), entry->time());
}

void FindFilesRun::FeedContentSearch() {
    // Both callers already hold m_lock, so two of them cannot pass this check together. Files that
    // stay queued go out with a later fitting file or from Tick.
    if (m_runningRuns.load() >= kMaxRuns) return;
    FindParameters request;
    request.countOnly = true;
    request.fileCheckOnly = true;
    FindExpression expression;
    expression.text = m_contentText;
    expression.type = eFindExpression_Text;
    request.expressions.push_back(std::move(expression));

    TracedLock guard(m_lock);
    if (m_contentQueue.empty()) return;
    std::vector<std::u16string> files;
    // Counted before the start, since the run may finish and subtract itself before m_starter
    // returns.
    m_runningRuns.fetch_add(1);
    while (!m_contentQueue.empty() && files.size() < kFilesPerRun) {
        const EntryPtr entry = *m_contentQueue.begin();
        const std::u16string path = entry->path();
        // A path that is already pending is not searched twice; its entry is just replaced.
        if (m_pendingContent.insert_or_assign(path, entry).second) files.push_back(path);
        m_contentQueue.erase(m_contentQueue.begin());
    }
    ContentRun& run = *m_runs.emplace_back(std::make_unique<ContentRun>(*this, m_search, m_stop));
    // Called with m_lock held, so the starter must not wait for reports from another thread, which
    // need that lock.
    m_starter(request, files, m_bufferKiB, run.Stop(), run);
}

// Reports made straight to this object are taken as belonging to the current search.
void FindFilesRun::OnFileResult(const FindFileResult& result) { ContentResult(m_search, result); }

void FindFilesRun::OnProgress(std::uint64_t, std::uint64_t) {}

void FindFilesRun::OnFinished(std::unique_ptr<FindInFilesResultSet> results) {
    ContentFinished(m_search, results.get());
    m_runningRuns.fetch_sub(1);
}

void FindFilesRun::ContentResult(std::uint64_t search, const FindFileResult& result) {
    if (result.GetMatchCount() == 0) return;
    TracedLock guard(m_lock);
    if (search != m_search) return;
    const auto it = m_pendingContent.find(result.GetPath());
    if (it == m_pendingContent.end()) return;
    m_foundSize += it->second->size();
    ++m_foundCount;
    m_foundEntries.push_back(it->second);
    // Once taken out, a second report for the same path finds nothing and is not counted again.
    m_pendingContent.erase(it);
}

void FindFilesRun::ContentFinished(std::uint64_t search, const FindInFilesResultSet* results) {
    TracedLock guard(m_lock);
    if (search != m_search || !results) return;
    // Listed files that are still pending gave no match. They have to go, because IsSearchIdle
    // stays false while any file is pending.
    for (const std::u16string& path : results->fileNames) m_pendingContent.erase(path);
}

void FindFilesRun::ReleaseFinishedRuns() {
    m_lock.AssertHeld();
    // A run that is not done may still receive calls and has to stay alive.
    m_runs.remove_if([](const std::unique_ptr<ContentRun>& run) { return run->Done(); });
}

// Must not be called with m_lock held while the walk is still going, because the walk may need
// that lock to reach its end. The stop flag is shared with the content runs, so raising it reaches
// them as well as the walk.
void FindFilesRun::JoinWalk(bool raiseStop) {
    if (m_walkThread.joinable()) {
        if (raiseStop) m_stop->store(true);
        m_walkThread.join();
    }
    HandOver();
}

void FindFilesRun::HandOver() {
    TracedLock guard(m_lock);
    if (m_foundEntries.empty()) return;
    EntryList entries;
    entries.swap(m_foundEntries);
    // The callback runs under m_lock and on the thread that ticks or stops the search, not on the
    // walk's. If none is set, the entries are dropped.
    if (m_addEntries) m_addEntries(std::move(entries));
}

void FindFilesRun::StopSearch() { JoinWalk(true); }

bool FindFilesRun::IsSearchIdle() {
    TracedLock guard(m_lock);
    // A thread stays joinable after it has ended, so the search turns idle only once JoinWalk has
    // run.
    return !m_walkThread.joinable() && m_pendingContent.empty() && m_contentQueue.empty();
}

void FindFilesRun::UpdateProgressText() {
    TracedLock guard(m_lock);
    std::u16string text =
        Orvik::format(u"%u matches / %s", static_cast<std::uint32_t>(m_foundCount),
                      filelist::FormatFileSize(static_cast<std::int64_t>(m_foundSize)).c_str());
    if (!m_pendingContent.empty() && !m_contentQueue.empty())
        text += Orvik::format(u" -- content finds: %d",
                              static_cast<int>(m_pendingContent.size() + m_contentQueue.size()));
    if (!m_walkFinished.load() && !m_currentFolder.empty())
        text += Orvik::format(u" -- searching in : %s", m_currentFolder.c_str());
    const bool idle = IsSearchIdle();
    if (idle) {
        // Taken on the first update that finds the search idle, so it includes the wait for that
        // tick. 2045 ms is shown as 2.045 seconds.
        if (m_elapsedMs < 0) m_elapsedMs = static_cast<std::int64_t>(Now() - m_startMs);
        text += Orvik::format(u" -- took %d.%03d seconds", static_cast<int>(m_elapsedMs / 1000),
                              static_cast<int>(m_elapsedMs % 1000));
    }
    m_statusText = text;
    m_buttonCaption = idle ? u"&Find" : u"Sto&p";
}

// Returns whether a further tick is needed. The lock is held throughout, which is possible because
// the walk sets m_walkFinished as its last act and needs no lock after it.
bool FindFilesRun::Tick() {
    TracedLock guard(m_lock);
    ReleaseFinishedRuns();
    // This update may come before the join and then still shows a running search; the one below
    // adds the time and the idle caption.
    UpdateProgressText();
    // Starts one batch when no run is left. Without this, files still queued when the walk ends
    // would never be searched.
    if (m_runningRuns.load() == 0 && !m_contentQueue.empty()) FeedContentSearch();
    // The walk ended by itself: its queued files are still searched, so no stop is raised.
    if (m_walkFinished.load()) JoinWalk(false);
    bool keepTicking = true;
    if (IsSearchIdle()) {
        keepTicking = false;
        UpdateProgressText();
    }
    HandOver();
    return keepTicking;
}

// Returns true if a search was started, which then needs ticks. The find command acts as a toggle
// and only stops a walk in progress; with shift it clears the folder tree before starting.
// Clearing the cache during a walk means stopping, clearing and starting over, since the walk uses
// the tree.
bool FindFilesRun::OnFindCommand(std::int32_t command, bool shift, const CIFindFilesPattern& pattern) {
    if (command == kFindCommand) {
        if (m_walkThread.joinable()) {
            StopSearch();
            return false;
        }
        if (shift) ClearFolderTree();
        StartSearch(pattern);
        return true;
    }
    if (command == kClearCacheCommand) {
        if (!m_walkThread.joinable()) {
            ClearFolderTree();
            return false;
        }
        StopSearch();
        ClearFolderTree();
        StartSearch(pattern);
        return true;
    }
    return false;
}

// No walk may be running here, because it reads m_folderTree without m_lock.
void FindFilesRun::ClearFolderTree() { m_folderTree.clear(); }

// Returns a copy made under the lock, so the caller's text is not affected when a later tick
// replaces the member.
std::u16string FindFilesRun::StatusText() {
    TracedLock guard(m_lock);
    return m_statusText;
}

std::u16string FindFilesRun::ButtonCaption() {
    TracedLock guard(m_lock);
    return m_buttonCaption;
}

std::int64_t FindFilesRun::FoundCount() {
    TracedLock guard(m_lock);
    return m_foundCount;
}

std::uint64_t FindFilesRun::FoundSize() {
    TracedLock guard(m_lock);
    return m_foundSize;
}

}  // namespace vuna

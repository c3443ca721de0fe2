/*
 * Lists the files that a set of pattern entries selects around a reference date, and gives each
 * its prefix text. The scan first collects records entry by entry and day by day, dropping paths
 * already seen, then measures the names, and last expands the prefixes, because the name width is
 * known only from the complete list. Searching goes through the finder passed in, and a
 * disk-backed one is supplied here. Remote URLs bypass the finder.
 */
#include "config/FileGroupScan.h"

#include <algorithm>
#include <set>

#include "config/FileNameTemplates.h"
#include "orvik/Calendar.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"

namespace vuna {
namespace {

class DiskFinder final : public FileGroupFinder {
public:
    std::vector<Orvik::FileFind::Entry> Find(std::u16string_view pattern, bool recursive,
                                             const std::atomic<bool>* stop) override {
        Orvik::FileFind find;
        find.findFiles(pattern, recursive, stop, false);
        // The records are copied out, since the FileFind they come from ends with this call.
        std::vector<Orvik::FileFind::Entry> found;
        found.reserve(find.size());
        for (uint64_t i = 0; i < find.size(); ++i)
            if (const Orvik::FileFind::Entry* entry = find.getFileInfo(i)) found.push_back(*entry);
        return found;
    }
};

Orvik::FileFind::Entry RemoteEntry(const std::u16string& url) {
    Orvik::FileFind::Entry entry;
    // Marks the record as remote: MatchingFilePath tests the sign to choose plain joining over
    // path building.
    entry.index = -1;
    entry.name = SingleStoredString(FileSystem::getFileName(url).c_str());
    entry.folder = SingleStoredString(FileSystem::getFileDirectory(url).c_str());
    return entry;
}

}  // namespace

std::u16string MatchingFilePath(const Orvik::FileFind::Entry& entry) {
    // A remote record's folder is the URL up to its name, slash included.
    if (entry.index < 0) return std::u16string(entry.folder.c_str()) + entry.name.c_str();
    FilePathString path;
    path.changeDir(entry.folder.c_str());
    path.changeDir(entry.name.c_str());
    return path;
}

FileGroupFinder& DiskFileGroupFinder() {
    static DiskFinder finder;
    return finder;
}

// Fills and returns the caller's result. An entry covers the days from startOffset to endOffset
// around referenceDate, both included. A path found twice stays with the entry that found it
// first, so the order of entries decides which prefix it gets.
std::vector<MatchingFile>& ScanFileGroupEntries(std::vector<MatchingFile>& result,
                                                const SYSTEMTIME& referenceDate,
                                                const std::vector<FileGroupEntryValues>& entries,
                                                const char16_t* sampleFolder, bool expandDates,
                                                const std::atomic<bool>* stop, FileGroupFinder& finder) {
    result.clear();
    // Counted in 64 bits: an EndOffset of INT_MAX must end, and day + d must not wrap. Days
    // outside the calendar's range contribute nothing.
    const int64_t day = Calendar::getDay(referenceDate);
    const int64_t firstDay = Calendar::getDay(Calendar::m_minMaxTime[0]);
    const int64_t lastDay = Calendar::getDay(Calendar::m_minMaxTime[1]);
    const bool withSample = sampleFolder && *sampleFolder;
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();

    std::set<std::u16string> keys;
    std::vector<std::vector<Orvik::FileFind::Entry>> collected;
    // Runs parallel to the records in collected, read list after list; each push to a list needs
    // one push here.
    std::vector<std::u16string> rawPrefixes;
    for (const FileGroupEntryValues& entry : entries) {
        if (entry.startOffset > entry.endOffset) continue;
        collected.emplace_back();
        std::vector<Orvik::FileFind::Entry>& list = collected.back();
        // If the first calendar day lies 100 days before day, a startOffset of -150 becomes -100,
        // so day + d starts at firstDay.
        const int64_t from = std::max<int64_t>(entry.startOffset, firstDay - day);
        const int64_t to = std::min<int64_t>(entry.endOffset, lastDay - day);
        // Without placeholders every day lists the same folder, and the days after the first
        // find the same files again: the first listing is walked again instead.
        const bool dated = expandDates && entry.pattern.find(u"${") != std::u16string::npos;
        std::u16string lastPath;
        std::vector<Orvik::FileFind::Entry> found;
        std::vector<std::u16string> foundKeys;
        for (int64_t d = from; d <= to; ++d) {
            // The loop does not leave on stop: it hands the flag to the finder anew rather than
            // replaying the earlier listing.
            const bool stopped = stop && stop->load(std::memory_order_relaxed);
            if (d == from || dated || stopped) {
                const std::u16string pattern =
                    dated ? expandOutputFileName(Calendar::getSystemTime(unsigned(day + d)), entry.pattern)
                          : entry.pattern;
                if (isRemoteUrl(pattern)) {
                    if (keys.insert(pattern).second) {
                        list.push_back(RemoteEntry(pattern));
                        // Remote records get an empty prefix but keep their place in the sequence.
                        rawPrefixes.emplace_back();
                    }
                    continue;
                }
                FilePathString path;
                // A sample folder replaces the pattern's own folder; just the file name part is
                // kept.
                if (withSample) {
                    path << sampleFolder;
                    path << FileSystem::getFileName(pattern);
                } else {
                    path << pattern;
                }
                path.replaceEnvironmentStrings();
                const std::u16string& text = path;
                // Dated patterns may expand to the same path on neighbouring days, as with ${MM}
                // alone, and then the previous listing serves.
                if (d == from || text != lastPath || stopped) {
                    found = finder.Find(text, entry.recursive, stop);
                    foundKeys.clear();
                    for (const Orvik::FileFind::Entry& file : found)
                        foundKeys.push_back(MatchingFilePath(file));
                    lastPath = text;
                }
            }
            for (size_t i = 0; i < found.size(); ++i) {
                if (!keys.insert(foundKeys[i]).second) {
                    if (log.getLevel() >= Orvik::eLevelDebug)
                        log.writeMessage(Orvik::eLevelDebug, u"Double entry removed : %s", foundKeys[i]);
                    continue;
                }
                rawPrefixes.push_back(entry.prefix);
                list.push_back(found[i]);
            }
        }
    }

    // Longest file name over all entries, remote ones included, capped at kMaxPlaceholderWidth.
    int32_t nameWidth = 0;
    for (const auto& list : collected)
        for (const Orvik::FileFind::Entry& file : list)
            nameWidth = std::max(
                nameWidth, int32_t(std::min<size_t>(FileSystem::getFileName(MatchingFilePath(file)).size(),
                                                    size_t(kMaxPlaceholderWidth))));
    size_t k = 0;
    for (const auto& list : collected) {
        for (const Orvik::FileFind::Entry& file : list) {
            const std::u16string full = MatchingFilePath(file);
            // result.size() is taken before the push, so the first file has index 0; remote
            // records count too.
            MatchingFile match{
                file, ExpandIndexPlaceholders(rawPrefixes[k++], full, nameWidth, int64_t(result.size()))};
            result.push_back(std::move(match));
        }
    }
    return result;
}

}  // namespace vuna

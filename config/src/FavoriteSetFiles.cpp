/*
 * Turns a favourite set's stored patterns into a flat list of file records. A pattern may have its
 * dates expanded, gets its environment variables replaced, and is then either recorded as a remote
 * URL or searched on disk, where an age limit may drop files. Records follow pattern order, and
 * each carries the open setting of its pattern in its flag.
 */
#include "config/FavoriteSetFiles.h"

#include <string>

#include "config/FileNameTemplates.h"
#include "orvik/Calendar.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"

namespace vuna {
namespace {

uint64_t Ticks(const FileTime& time) { return (uint64_t(time.highDateTime) << 32) | time.lowDateTime; }

}  // namespace

std::vector<Orvik::FileFind::Entry> CollectFavoriteSetFiles(CIFavoriteSet set) {
    std::vector<Orvik::FileFind::Entry> files;
    ::FavoriteSet* raw = set.get();
    if (!raw) return files;
    const bool usePatterns = set.getUsePatterns();
    for (uint64_t i = 0; i < raw->GetFilePatternCount(); ++i) {
        const CIFavoriteFileEntry entry(raw->GetFilePatternAt(i), false);
        if (!entry.get()) continue;
        std::u16string pattern(entry.getPattern());
        if (usePatterns && HasDatePlaceholder(pattern)) {
            const int64_t day = int64_t(Calendar::today()) + entry.getDateOffset();
            // The sum is taken in 64 bits; a day outside the unsigned range leaves the
            // placeholders as they are instead of wrapping.
            if (day >= 0 && day <= int64_t(UINT32_MAX))
                pattern = expandOutputFileName(Calendar::getSystemTime(unsigned(day)), pattern);
        }
        FilePathString path(std::u16string_view(pattern), false);
        path.replaceEnvironmentStrings();
        const std::u16string text = path;
        const bool open = entry.getOpen();
        if (isRemoteUrl(text)) {
            Orvik::FileFind::Entry remote;
            // A negative index marks the record as remote; MatchingFilePath relies on it to join
            // folder and name as a URL.
            remote.index = -1;
            remote.flag = open;
            remote.name = SingleStoredString(FileSystem::getFileName(text).c_str());
            remote.folder = SingleStoredString(FileSystem::getFileDirectory(text).c_str());
            files.push_back(std::move(remote));
            continue;
        }
        // Zero lets every file pass the age test below.
        uint64_t threshold = 0;
        if (entry.getTimeOffset() >= 1) {
            // With an offset of 90, the limit is the time 90 minutes before now.
            const int64_t minutes = int64_t(Calendar::now(false)) - entry.getTimeOffset();
            if (minutes > 0)
                threshold =
                    Calendar::systemTimeToFileTime64(Calendar::getSystemTimeFromMinutes(unsigned(minutes)));
        }
        Orvik::FileFind find;
        find.findFiles(text, false, nullptr, false);
        for (uint64_t j = 0; j < find.size(); ++j) {
            const Orvik::FileFind::Entry* found = find.getFileInfo(j);
            if (!found || Ticks(found->lastWriteTime) < threshold) continue;
            files.push_back(*found);
            files.back().flag = open;
        }
    }
    return files;
}

}  // namespace vuna

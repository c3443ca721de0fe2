#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/ConfigWrappers.h"
#include "orvik/FileFind.h"
#include "orvik/TimeTypes.h"

namespace vuna {

// One file a file group selects: the finder's record and the entry's merge prefix with its index
// and name placeholders expanded (empty for a remote file).
struct MatchingFile {
    Orvik::FileFind::Entry entry;
    std::u16string prefix;
};

// The record's full path: folder joined with name; a remote record's URL.
std::u16string MatchingFilePath(const Orvik::FileFind::Entry& entry);

// The values of one group entry the scan reads.
struct FileGroupEntryValues {
    std::u16string pattern;
    std::u16string prefix;
    int32_t startOffset = 0;
    int32_t endOffset = 0;
    bool recursive = false;
};

// Lists the files of one pattern; the scan's seam to the disk.
class FileGroupFinder {
public:
    virtual ~FileGroupFinder() = default;
    virtual std::vector<Orvik::FileFind::Entry> Find(std::u16string_view pattern, bool recursive,
                                                     const std::atomic<bool>* stop) = 0;
};

// Orvik::FileFind over the disk, files only.
FileGroupFinder& DiskFileGroupFinder();

// The entries of a file group or a session, read in collection order.
template <class Owner>
std::vector<FileGroupEntryValues> ReadFileGroupEntries(const Owner& owner) {
    std::vector<FileGroupEntryValues> values;
    auto* raw = owner.get();
    if (!raw) return values;
    for (uint64_t i = 0; i < raw->GetEntryCount(); ++i) {
        const CIFileGroupEntry entry(raw->GetEntryAt(i), false);
        if (!entry.get()) continue;
        values.push_back({entry.getFilePattern(), entry.getMergePrefix(), entry.getStartOffset(),
                          entry.getEndOffset(), entry.getRecursive()});
    }
    return values;
}

// The ordered, duplicate-free files the entries select at the reference date's day. sampleFolder
// (may be null or empty) replaces the folder part of every local pattern; expandDates puts each
// day of an entry's window into the date placeholders; stop is handed to the finder. Duplicates
// keep their first place; at debug level 3 or more each one writes "Double entry removed : %s".
std::vector<MatchingFile>& ScanFileGroupEntries(std::vector<MatchingFile>& result,
                                                const SYSTEMTIME& referenceDate,
                                                const std::vector<FileGroupEntryValues>& entries,
                                                const char16_t* sampleFolder, bool expandDates,
                                                const std::atomic<bool>* stop,
                                                FileGroupFinder& finder = DiskFileGroupFinder());

// The scan over a file group (CIFileGroup) or a session (CISession). Reads the owner on the
// calling thread: a caller off the user-interface thread passes a clone made there.
template <class Owner>
std::vector<MatchingFile>& ScanFileGroup(std::vector<MatchingFile>& result, const SYSTEMTIME& referenceDate,
                                         Owner group, const char16_t* sampleFolder, bool expandDates,
                                         const std::atomic<bool>* stop,
                                         FileGroupFinder& finder = DiskFileGroupFinder()) {
    return ScanFileGroupEntries(result, referenceDate, ReadFileGroupEntries(group), sampleFolder, expandDates,
                                stop, finder);
}

// The files of a session for the day: the scan over its entries.
inline std::vector<MatchingFile> CollectSessionFiles(const SYSTEMTIME& date, CISession session,
                                                     const char16_t* baseFolder, bool usePatterns,
                                                     const std::atomic<bool>* stop) {
    std::vector<MatchingFile> files;
    ScanFileGroup(files, date, std::move(session), baseFolder, usePatterns, stop);
    return files;
}

}  // namespace vuna

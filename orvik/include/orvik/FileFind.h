#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/FileTime.h"
#include "orvik/OrvikApi.h"
#include "orvik/SingleStoredString.h"

namespace Orvik {

// Lists the files or folders that match a wildcard path ("/var/log/*.log"), optionally through all
// subfolders, and keeps them as entries read by number. "*" matches any run of characters, "?" one;
// "*" and "*.*" match every name; names are compared case-sensitively. "." and ".." are never
// listed. Symbolic links to folders are listed, but the recursive walks do not descend into them
// (a link to a parent would never end).
//
// A finder belongs to one thread; another thread may set the stop flag to end a search early, and
// the entries found so far remain.
class ORVIK_API FileFind {
public:
    // Attribute bits of an entry: the mode bits in the program's customary attribute numbers.
    static constexpr std::uint32_t attributeReadOnly = 0x01;   // no write permission for the owner
    static constexpr std::uint32_t attributeHidden = 0x02;     // the name begins with a dot
    static constexpr std::uint32_t attributeDirectory = 0x10;  // a folder (links followed)
    static constexpr std::uint32_t attributeLink = 0x400;      // the entry is a symbolic link

    struct Entry {
        std::int32_t index = 0;  // number among the results of its own folder, in listing order
        bool flag = false;       // free for the caller; the finder sets it false
        std::uint32_t attributes = 0;
        FileTime lastWriteTime;
        FileTime creationTime;  // zero where the file system keeps none
        std::uint64_t size = 0;
        // Interned: the entries of one folder share its text, and equal names share theirs.
        SingleStoredString name{nullptr};    // without folder
        SingleStoredString folder{nullptr};  // the folder that holds it
    };

    // Asked for the credentials of a server. Linux lists no server shares, so the finder never
    // calls it; it is kept for callers that set it.
    using CredentialCallback = bool (*)(const std::u16string& server, std::u16string& user,
                                        std::u16string& password, bool& remember);
    static CredentialCallback m_ccb;

    // Each find replaces the entries and returns their new count.
    // Files of pattern (and, with withFolders, folders), then with recursive the matches of the
    // file-name part of pattern in every subfolder tree, in listing order (files only there).
    std::uint64_t findFiles(std::u16string_view pattern, bool recursive, const std::atomic<bool>* stop,
                            bool withFolders);
    std::uint64_t findFiles(std::u16string_view folder, std::u16string_view mask, bool recursive,
                            const std::atomic<bool>* stop, bool withFolders);
    // Matching folders; with recursive, after them the whole tree under the first, then under the
    // second, and so on; the mask applies at every level.
    std::uint64_t findDirectories(std::u16string_view pattern, bool recursive, const std::atomic<bool>* stop);
    // The folders and (or) files of one folder named literally: a path read from the disk or
    // already resolved, never a pattern text, so "%", quotes and "*" in it stand for themselves.
    std::uint64_t listFolder(std::u16string_view folder, bool withFolders, bool withFiles);
    // Linux has no share listing: always 0 entries.
    std::uint64_t listShares(std::u16string_view server);

    static std::uint64_t countFiles(std::u16string_view pattern, bool recursive,
                                    const std::atomic<bool>* stop, bool withFolders);
    static std::uint64_t countFiles(std::u16string_view folder, std::u16string_view mask, bool recursive,
                                    const std::atomic<bool>* stop, bool withFolders);

    std::uint64_t size() const { return m_entries.size(); }
    // Null when i is not below the count.
    const Entry* getFileInfo(std::uint64_t i) const;
    // Folder joined with name; empty when i is out of range.
    std::u16string path(std::uint64_t i) const;

private:
    void appendMatches(const std::u16string& folder, const std::u16string& mask, bool folders, bool files,
                       const std::atomic<bool>* stop, std::vector<std::u16string>* subfolders);
    void findFilesIn(const std::u16string& folder, const std::u16string& mask, bool recursive,
                     const std::atomic<bool>* stop, bool withFolders);
    void findDirectoriesIn(const std::u16string& folder, const std::u16string& mask, bool recursive,
                           const std::atomic<bool>* stop);

    std::vector<Entry> m_entries;
};

}  // namespace Orvik

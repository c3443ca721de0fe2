#include "orvik/FileFind.h"

#include "FileSystemPosix.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"

namespace Orvik {

FileFind::CredentialCallback FileFind::m_ccb = nullptr;

namespace {

bool stopped(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

FileTime toFileTime(const timespec& ts) {
    if (ts.tv_sec == 0 && ts.tv_nsec == 0) return {};
    return FileSystem::fileTimeFromUint64(OrvikFs::fileTimeFromTimespec(ts));
}

// The caller's pattern is a path text (quotes and %NAME% allowed); below it, folder and mask are
// kept apart, so that names found on the disk are used as they stand.
void splitPattern(std::u16string_view pattern, std::u16string& folder, std::u16string& mask) {
    FilePathString p;
    p.changeDir(pattern);
    mask = FileSystem::getFileName(p);
    folder = OrvikFs::parentOf(p);
}

}  // namespace

void FileFind::appendMatches(const std::u16string& folder, const std::u16string& mask, bool folders,
                             bool files, const std::atomic<bool>* stop,
                             std::vector<std::u16string>* subfolders) {
    std::int32_t index = 0;
    const SingleStoredString folderText(folder.c_str());
    for (const OrvikFs::DirEntry& e : OrvikFs::listDirectory(folder, mask)) {
        if (e.isDir ? folders : files) {
            Entry entry;
            entry.index = index++;
            entry.attributes = (e.isDir ? attributeDirectory : 0u) | (e.isLink ? attributeLink : 0u) |
                               ((e.mode & S_IWUSR) ? 0u : attributeReadOnly) |
                               (e.name.front() == u'.' ? attributeHidden : 0u);
            entry.lastWriteTime = toFileTime(e.lastWrite);
            entry.creationTime = toFileTime(e.birth);
            entry.size = e.isDir ? 0 : e.size;
            entry.name = SingleStoredString(e.name.c_str());
            entry.folder = folderText;
            m_entries.push_back(std::move(entry));
            if (subfolders != nullptr && e.isDir && !e.isLink)
                subfolders->push_back(OrvikFs::join(folder, e.name));
        }
        if (stopped(stop)) break;
    }
}

void FileFind::findFilesIn(const std::u16string& folder, const std::u16string& mask, bool recursive,
                           const std::atomic<bool>* stop, bool withFolders) {
    appendMatches(folder, mask, withFolders, true, stop, nullptr);
    if (!recursive) return;
    std::vector<std::u16string> subfolders;
    FileFind direct;
    direct.appendMatches(folder, u"*", true, false, nullptr, &subfolders);
    for (const std::u16string& sub : subfolders) {
        if (stopped(stop)) break;
        findFilesIn(sub, mask, true, stop, false);
    }
}

void FileFind::findDirectoriesIn(const std::u16string& folder, const std::u16string& mask, bool recursive,
                                 const std::atomic<bool>* stop) {
    std::vector<std::u16string> noted;
    appendMatches(folder, mask, true, false, stop, recursive ? &noted : nullptr);
    for (const std::u16string& sub : noted) {
        if (stopped(stop)) break;
        findDirectoriesIn(sub, mask, true, stop);
    }
}

std::uint64_t FileFind::findFiles(std::u16string_view pattern, bool recursive, const std::atomic<bool>* stop,
                                  bool withFolders) {
    m_entries.clear();
    std::u16string folder, mask;
    splitPattern(pattern, folder, mask);
    findFilesIn(folder, mask, recursive, stop, withFolders);
    return m_entries.size();
}

std::uint64_t FileFind::findFiles(std::u16string_view folder, std::u16string_view mask, bool recursive,
                                  const std::atomic<bool>* stop, bool withFolders) {
    return findFiles(FilePathString::combine(folder, mask), recursive, stop, withFolders);
}

std::uint64_t FileFind::findDirectories(std::u16string_view pattern, bool recursive,
                                        const std::atomic<bool>* stop) {
    m_entries.clear();
    std::u16string folder, mask;
    splitPattern(pattern, folder, mask);
    findDirectoriesIn(folder, mask, recursive, stop);
    return m_entries.size();
}

std::uint64_t FileFind::listFolder(std::u16string_view folder, bool withFolders, bool withFiles) {
    m_entries.clear();
    appendMatches(std::u16string(folder), u"*", withFolders, withFiles, nullptr, nullptr);
    return m_entries.size();
}

std::uint64_t FileFind::listShares(std::u16string_view server) {
    (void)server;
    m_entries.clear();
    return 0;
}

std::uint64_t FileFind::countFiles(std::u16string_view pattern, bool recursive, const std::atomic<bool>* stop,
                                   bool withFolders) {
    FileFind finder;
    return finder.findFiles(pattern, recursive, stop, withFolders);
}

std::uint64_t FileFind::countFiles(std::u16string_view folder, std::u16string_view mask, bool recursive,
                                   const std::atomic<bool>* stop, bool withFolders) {
    FileFind finder;
    return finder.findFiles(folder, mask, recursive, stop, withFolders);
}

const FileFind::Entry* FileFind::getFileInfo(std::uint64_t i) const {
    return i < m_entries.size() ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
}

std::u16string FileFind::path(std::uint64_t i) const {
    const Entry* e = getFileInfo(i);
    if (e == nullptr) return {};
    return OrvikFs::join(e->folder.c_str(), e->name.c_str());
}

}  // namespace Orvik

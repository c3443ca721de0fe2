#include "orvik/FileSystemEntry.h"

#include "orvik/NameCompare.h"
#include "FileSystemPosix.h"
#include "orvik/DebugMessenger.h"
#include "orvik/DirectoryEntry.h"
#include "orvik/FileEntry.h"
#include "orvik/FileFind.h"

FileSystemEntry::FileSystemEntry(int depth, FileSystemEntry* parent, eFileSystemEntryType type)
    : m_parent(parent), m_depth(depth), m_type(type) {}

FileSystemEntry::~FileSystemEntry() { releaseChildren(); }

void FileSystemEntry::releaseChildren() {
    // Children that a caller still holds must not keep pointing at this entry.
    for (const Ptr& child : m_children) {
        if (child && child->m_parent == this) child->m_parent = nullptr;
    }
    m_children.clear();
}

const std::vector<FileSystemEntry::Ptr>& FileSystemEntry::children() {
    if (!m_childrenRead) initChildren();
    return m_children;
}

void FileSystemEntry::clear() {
    releaseChildren();
    m_childrenRead = false;
}

FileSystemEntry::Ptr FileSystemEntry::find(std::u16string_view name) {
    const std::vector<Ptr>& list = children();
    // Linux names are case-sensitive: "Logs" and "logs" may both be there.
    for (const Ptr& child : list) {
        if (name == child->name()) return child;
    }
    for (const Ptr& child : list) {
        if (OrvikNames::equalsNoCase(child->name(), name)) return child;
    }
    return nullptr;
}

FileSystemEntry::Ptr FileSystemEntry::find(const std::vector<std::u16string>& elements,
                                           std::size_t position) {
    if (position >= elements.size()) return nullptr;
    Ptr child = find(elements[position]);
    if (!child || position + 1 == elements.size()) return child;
    return child->find(elements, position + 1);
}

std::vector<FileSystemEntry::Ptr> FileSystemEntry::getMatches(std::u16string_view pattern, bool folders,
                                                              bool files) {
    std::vector<Ptr> result;
    const bool wildcard = pattern.find_first_of(u"?*") != std::u16string_view::npos;
    for (const Ptr& child : children()) {
        if (!checkType(child, folders, files)) continue;
        // Wildcards are matched directly, never through a regular expression, so that "$", "{",
        // "|" or "(" in a typed name stand for themselves.
        const bool taken = wildcard ? OrvikFs::matchesMask(child->name(), pattern)
                                    : OrvikNames::startsWithNoCase(child->name(), pattern);
        if (taken) result.push_back(child);
    }
    return result;
}

bool FileSystemEntry::hasFolderChildren() {
    for (const Ptr& child : children()) {
        if (child->type() == eDirectory) return true;
    }
    return false;
}

void FileSystemEntry::logHistory() const {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() <= 2) return;
    for (const FileSystemEntry* e = this; e != nullptr; e = e->m_parent) {
        log.writeMessage(u"[%d -- %p] : %s", e->m_depth, static_cast<const void*>(e), e->path());
    }
}

bool FileSystemEntry::checkType(const Ptr& entry, bool folders, bool files) {
    if (!entry) return false;
    switch (entry->type()) {
        case eShare:
        case eDirectory:
            return folders;
        case eFile:
            return files;
        case eDrive:
            break;
    }
    return false;
}

void FileSystemEntry::readFolder(const std::u16string& folder) {
    Orvik::FileFind finder;
    finder.listFolder(folder, true, true);
    for (std::uint64_t i = 0; i < finder.size(); ++i) {
        const Orvik::FileFind::Entry& e = *finder.getFileInfo(i);
        if (e.attributes & Orvik::FileFind::attributeDirectory)
            appendChild(std::make_shared<DirectoryEntry>(e, m_depth + 1, this));
        else
            appendChild(std::make_shared<FileEntry>(e, m_depth + 1, this));
    }
}

#include "orvik/DirectoryEntry.h"

DirectoryEntry::DirectoryEntry(const Orvik::FileFind::Entry& entry, int depth, FileSystemEntry* parent)
    : FindFileEntry(entry, depth, parent, eDirectory) {}

void DirectoryEntry::initChildren() {
    m_childrenRead = true;
    readFolder(path());
}

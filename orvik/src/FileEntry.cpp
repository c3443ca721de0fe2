#include "orvik/FileEntry.h"

FileEntry::FileEntry(const Orvik::FileFind::Entry& entry, int depth, FileSystemEntry* parent)
    : FindFileEntry(entry, depth, parent, eFile) {}

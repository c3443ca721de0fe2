#pragma once

#include "orvik/FindFileEntry.h"

// A file: it has no children.
class ORVIK_API FileEntry : public FindFileEntry {
public:
    FileEntry(const Orvik::FileFind::Entry& entry, int depth, FileSystemEntry* parent);

    void initChildren() override { m_childrenRead = true; }
};

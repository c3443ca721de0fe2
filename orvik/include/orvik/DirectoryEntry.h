#pragma once

#include "orvik/FindFileEntry.h"

class ORVIK_API DirectoryEntry : public FindFileEntry {
public:
    DirectoryEntry(const Orvik::FileFind::Entry& entry, int depth, FileSystemEntry* parent);

protected:
    void initChildren() override;
};

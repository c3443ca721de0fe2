#pragma once

#include <string>

#include "orvik/FileSystemEntry.h"

// The root of the folder tree. Linux has a single root "/" in place of drive letters, so every
// drive index names it; the label is the one of the file system mounted there, when it has one.
class ORVIK_API DriveEntry : public FileSystemEntry {
public:
    explicit DriveEntry(int driveIndex = 0);

    const char16_t* name() const override { return m_rootPath.c_str(); }
    const char16_t* ext() const override { return u""; }
    std::uint64_t time() const override { return 0; }
    const char16_t* path_element() const override { return m_rootPath.c_str(); }
    std::u16string path() const override { return m_rootPath; }
    const char16_t* displayName() const override { return m_displayName.c_str(); }
    int driveIndex() const { return m_driveIndex; }
    const std::u16string& volumeName() const { return m_volumeName; }

protected:
    void initChildren() override;

private:
    std::u16string m_volumeName;
    std::u16string m_rootPath;
    std::u16string m_displayName;
    int m_driveIndex;
};

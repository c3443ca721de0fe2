#pragma once

#include <string>

#include "orvik/FileSystemEntry.h"

namespace Orvik {
struct MountSource;
}

// A root of the folder tree: a source of the mount table (the root "/", the home folder, a
// mount) in place of a drive letter. The drive-index form makes the root "/" with the label of
// the file system mounted there, when it has one. A network mount is a root of type eShare.
class ORVIK_API DriveEntry : public FileSystemEntry {
public:
    explicit DriveEntry(int driveIndex = 0);
    DriveEntry(const Orvik::MountSource& source, int driveIndex);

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

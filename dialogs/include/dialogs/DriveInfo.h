#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orvik/FileSystemEntry.h"

namespace vuna {

// One line of the open dialog's source list: a root of the folder tree, or none for the
// "Favorites" line.
struct DriveInfo {
    using Ptr = std::shared_ptr<DriveInfo>;

    FileSystemEntry::Ptr source;
    int32_t firstValue = -1;
    // The Favorites line: the favourite-set collection it stands for; -1 on source lines.
    int32_t collection = -1;
    std::u16string text;

    // The source's display name, or "Favorites".
    std::u16string GetDisplayName() const;
    // The source's root path (what paths are matched against), or "Favorites".
    std::u16string GetName() const;
};

}  // namespace vuna

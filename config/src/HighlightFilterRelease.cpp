/*
 * Fills an empty UID with a fresh GUID before the caller's handle is reset to empty.
 */
#include "config/HighlightFilterRelease.h"

#include <string_view>

#include "orvik/FileSystem.h"

void ReleaseWithUid(CIStoredHighlightFilter& handle) {
    if (handle.get() && std::u16string_view(handle.getUID()).empty())
        handle.setUID(FileSystem::guidString().c_str());
    handle = CIStoredHighlightFilter();
}

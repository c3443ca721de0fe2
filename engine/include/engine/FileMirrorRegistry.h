#pragma once

#include <memory>
#include <string>

#include "engine/NetworkMirror.h"

namespace vuna {

// The process-wide map from a network path to its one NetworkMirror, shared by every handle of
// that path through a use count.
class FileMirrorRegistry {
public:
    // The path's mirror with its use count raised; the first call makes it (null when the
    // temporary file cannot be made).
    static std::shared_ptr<NetworkMirror> Acquire(const std::string& path);
    // Drops one use. The last use deletes the temporary file and the entry; otherwise the mirror
    // forgets its ranges, so the remaining users fetch the file again.
    static void Release(const std::string& path);
    // Current users of the path's mirror (0 when there is none).
    static int UseCount(const std::string& path);
};

}  // namespace vuna

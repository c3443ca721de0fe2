#pragma once

#include <string>

namespace vuna {

// True for a path on a network file system (NFS, SMB/CIFS, FUSE, AFS, Ceph, 9P and the like, by
// statfs of the path or, when it does not exist, of its folder), or for every path while forced.
bool IsNetworkPath(const std::string& path);

// Makes IsNetworkPath true for every path (tests and the engine driver use it to run the mirror
// on local files).
void SetForceNetworkPaths(bool force);
bool GetForceNetworkPaths();

}  // namespace vuna

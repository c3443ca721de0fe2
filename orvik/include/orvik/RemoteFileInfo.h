#pragma once

#include <cstdint>

// The record of a remote file and of the transfer that runs or ran last.
struct RemoteFileInfo {
    std::int64_t fileTime = 0;        // seconds since 1970-01-01 UTC; 0 when unknown
    std::int64_t fileSize = 0;        // bytes; 0 when unknown
    std::int64_t transferTotal = 0;   // bytes the transfer expects, as libcurl reports them
    std::int64_t transferLoaded = 0;  // bytes received so far
    double transferSeconds = 0;       // since the transfer started
};

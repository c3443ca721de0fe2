#pragma once

#include <cstdint>
#include <string>

#include "orvik/FileTime.h"
#include "orvik/OrvikApi.h"

// Result of a change check, a set of bits.
enum eChangeDetect : std::int32_t {
    eNoChange = 0,
    eChanged = 1,     // a time or size differs, or the set of files differs
    eUnreadable = 2,  // a file's time could not be read (gone or not accessible)
    eChangedAndUnreadable = 3,
};

// Remembers the last-write time and the size of one file and tells, when asked, whether they
// changed. Polled by its owner; nothing is watched in the background. One thread at a time.
class ORVIK_API MonitoredFile {
public:
    // Reads time and size now; both stay 0 when they cannot be read.
    explicit MonitoredFile(const std::u16string& path);

    // eUnreadable, keeping the stored values, when the time cannot be read; eNoChange when time
    // and size are as stored; otherwise stores the new values and gives eChanged. The whole 64-bit
    // size is compared.
    eChangeDetect checkChange();
    const char16_t* getFileName() const { return m_path.c_str(); }

private:
    std::u16string m_path;
    std::uint64_t m_size = 0;
    FileTime m_lastWrite;
};

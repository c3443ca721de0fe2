#pragma once

#include <string>

// What closing a generated file did, filled by BufferedOutputFile::close; the file name is the
// writer's to fill.
struct StreamCloseInfo {
    std::u16string fileName;
    std::u16string message;  // "File create failed!" or "Changes discarded!"; empty otherwise
    bool written = false;
    bool changed = false;
    bool sizeDiffers = false;
};

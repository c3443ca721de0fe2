#pragma once

#include <string>
#include <vector>

namespace vuna {

// What VirtualLineFile::Open does besides attaching the view.
struct OpenOptions {
    // Take the block table from the line-information cache when it matches the file.
    bool useLineInfoCache = false;
    // Candidate time-stamp patterns of the file's lines.
    std::vector<std::u16string> timePatterns;
    // Analyse the blocks left estimated in the background.
    bool analyseInBackground = true;
    // Never check the file for changes: the update interval becomes unlimited.
    bool noChangeCheck = false;
};

}  // namespace vuna

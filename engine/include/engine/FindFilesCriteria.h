#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PatternItemList.h"

namespace vuna {

// One mask of a find-files mask text, split at its last dot. extensionPattern has no items when
// the mask has no dot; both ignore case.
struct CompiledMask {
    PatternItemList16 namePattern;
    PatternItemList16 extensionPattern;
};

// What an entry of a find-files search must fit. Bounds are inclusive; 0 is no bound. The masks
// record their matched ranges, so one thread matches at a time.
struct FindFilesCriteria {
    std::uint64_t minTime = 0;  // file times
    std::uint64_t maxTime = 0;
    std::uint64_t minSize = 0;
    std::uint64_t maxSize = 0;
    std::int32_t searchType = 0;  // 1 files, 2 folders, 3 both
    std::vector<CompiledMask> masks;
    std::u16string maskText;

    // One mask per ";"-separated part, empty parts included, except an empty last part.
    void CompileMasks(std::u16string_view text);
    // The first mask whose name and extension cover the name decides; then the bounds.
    bool Matches(std::u16string_view name, std::uint64_t size, std::uint64_t time);
};

// Splits at every ";", keeping empty parts but not an empty part after a final ";".
std::vector<std::u16string> SplitFindFilesList(std::u16string_view text);

}  // namespace vuna

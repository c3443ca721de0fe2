#pragma once

#include <cstdint>
#include <string>

#include "engine/ValueExtractionPattern.h"

namespace vuna {

// One entry of a line file's filter list.
struct FilterEntry {
    FilterEntry() = default;
    // From a text alone: the second expression stays empty and both reserved bytes are set.
    FilterEntry(std::u16string text, std::string utf8Text, std::int32_t mode, bool matchCase)
        : expression(std::move(text), std::move(utf8Text), mode, matchCase),
          reservedFirst(1),
          reservedSecond(1) {}

    ValueExtractionPattern expression;
    ValueExtractionPattern second;
    // Kept and copied for the creator; the engine does not read them.
    std::uint8_t reservedFirst = 0;
    std::uint8_t reservedSecond = 0;
};

}  // namespace vuna

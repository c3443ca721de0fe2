#pragma once

#include <cstdint>
#include <string>

#include "engine/ValueExtractionPattern.h"

namespace vuna {

// One entry of a line file's filter list.
struct FilterEntry {
    FilterEntry() = default;
    // From a text alone: the second expression stays empty and both flags are set.
    FilterEntry(std::u16string text, std::string utf8Text, std::int32_t mode, bool matchCase)
        : expression(std::move(text), std::move(utf8Text), mode, matchCase), flagA(1), flagB(1) {}

    ValueExtractionPattern expression;
    ValueExtractionPattern second;
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
};

}  // namespace vuna

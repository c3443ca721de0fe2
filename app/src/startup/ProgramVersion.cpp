#include "app/ProgramVersion.h"

#include <cstdio>

#include "orvik/TextConvert.h"

#ifndef VUNA_FILE_VERSION
#error "VUNA_FILE_VERSION must name the program's file version"
#endif

namespace vuna {

std::u16string GetProgramFileVersion() { return Orvik::fromUtf8(VUNA_FILE_VERSION); }

uint32_t VersionNumber(std::u16string_view text) {
    constexpr uint32_t kLimits[] = {255, 255, 65535};
    uint32_t parts[3] = {};
    size_t part = 0;
    bool digits = false;
    for (const char16_t c : text) {
        if (c == u'.') {
            if (!digits || ++part == 3) return 0;
            digits = false;
        } else if (c >= u'0' && c <= u'9') {
            parts[part] = parts[part] * 10 + uint32_t(c - u'0');
            if (parts[part] > kLimits[part]) return 0;
            digits = true;
        } else {
            return 0;
        }
    }
    if (part != 2 || !digits) return 0;
    return parts[0] << 24 | parts[1] << 16 | parts[2];
}

uint32_t ProgramVersionNumber() { return VersionNumber(GetProgramFileVersion()); }

std::u16string FormatVersion(uint32_t version) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u.%04u", version >> 24, (version >> 16) & 0xFF, version & 0xFFFF);
    return Orvik::fromUtf8(text);
}

std::u16string FormatVersion() { return FormatVersion(ProgramVersionNumber()); }

}  // namespace vuna

/*
 * Converts identifiers to and from their hexadecimal text, with Parse accepting what ToString
 * writes.
 */
#include "platform/automation/Guid.h"

#include <cstdio>

namespace plat::aut {

std::u16string Guid::ToString() const {
    // Braces, 32 digits and 4 hyphens make 38 characters; with the closing zero they fit in 40.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(data1), unsigned(data2), unsigned(data3), data4[0], data4[1], data4[2], data4[3],
                  data4[4], data4[5], data4[6], data4[7]);
    return std::u16string(buffer, buffer + 38);
}

std::optional<Guid> Guid::Parse(std::u16string_view text) {
    // Braces come off only as a pair; with just one of them the length check below fails.
    if (text.size() == 38 && text.front() == u'{' && text.back() == u'}') text = text.substr(1, 36);
    if (text.size() != 36) return std::nullopt;
    uint8_t bytes[16];
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        // Digit pairs end exactly at these offsets and at 36, so a pair never straddles a hyphen
        // or runs past the text.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != u'-') return std::nullopt;
            ++i;
            continue;
        }
        unsigned value = 0;
        for (int k = 0; k < 2; ++k, ++i) {
            const char16_t c = text[i];
            unsigned digit;
            if (c >= u'0' && c <= u'9')
                digit = unsigned(c - u'0');
            else if (c >= u'a' && c <= u'f')
                digit = unsigned(c - u'a' + 10);
            else if (c >= u'A' && c <= u'F')
                digit = unsigned(c - u'A' + 10);
            else
                return std::nullopt;
            value = value * 16 + digit;
        }
        bytes[n++] = uint8_t(value);
    }
    Guid g;
    // The text has the high byte first: "00020400" is read as 00 02 04 00 and gives 0x00020400
    // whatever the machine's byte order.
    g.data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    g.data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    g.data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    for (size_t i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
    return g;
}

}  // namespace plat::aut

/*
 * Gives each new result slot a random request id and converts such ids to and from hexadecimal
 * text. The text has two digits per byte, high half first, without separators, so either function
 * undoes the other.
 */
#include "engine/FindResultSlot.h"

#include <random>

namespace vuna {

// Takes both cases; a character that is no hex digit counts as 0.
std::uint8_t HexNibble(char16_t c) {
    if (c >= u'0' && c <= u'9') return static_cast<std::uint8_t>(c - u'0');
    if (c >= u'A' && c <= u'F') return static_cast<std::uint8_t>(c - u'A' + 10);
    if (c >= u'a' && c <= u'f') return static_cast<std::uint8_t>(c - u'a' + 10);
    return 0;
}

FindResultSlot::FindResultSlot() {
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : requestId) b = static_cast<std::uint8_t>(byte(device));
    requestId[6] = static_cast<std::uint8_t>((requestId[6] & 0x0F) | 0x40);  // version 4
    // Sets the top two bits to 10, the standard UUID variant, so this byte lies between 0x80 and
    // 0xBF.
    requestId[8] = static_cast<std::uint8_t>((requestId[8] & 0x3F) | 0x80);
}

std::u16string RequestIdText(const CallbackEvent::Guid& id) {
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string text;
    for (std::uint8_t b : id) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

CallbackEvent::Guid RequestIdFromText(std::u16string_view text) {
    CallbackEvent::Guid id{};
    if (text.size() != id.size() * 2) return id;
    for (std::size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<std::uint8_t>(HexNibble(text[2 * i]) << 4 | HexNibble(text[2 * i + 1]));
    return id;
}

}  // namespace vuna

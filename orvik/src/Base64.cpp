#include "orvik/Base64.h"

#include <array>

namespace Orvik {

namespace {

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr unsigned char kInvalid = 0xFF;

constexpr std::array<unsigned char, 256> makeDecodeTable() {
    std::array<unsigned char, 256> t{};
    for (auto& v : t) v = kInvalid;
    const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned char i = 0; i < 64; ++i) t[static_cast<unsigned char>(a[i])] = i;
    return t;
}

constexpr std::array<unsigned char, 256> kDecode = makeDecodeTable();

}  // namespace

std::string Base64::encode(const unsigned char* data, std::uint32_t length) {
    std::string out;
    if (length == 0 || data == nullptr) return out;
    out.resize((static_cast<std::size_t>(length) + 2) / 3 * 4);
    // Written through a pointer into the sized string: appending per character costs a
    // capacity check each time.
    char* o = out.data();
    const char* a = kAlphabet.data();
    std::uint32_t i = 0;
    for (; length - i >= 3; i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16 |
                                static_cast<std::uint32_t>(data[i + 1]) << 8 | data[i + 2];
        o[0] = a[v >> 18];
        o[1] = a[(v >> 12) & 63u];
        o[2] = a[(v >> 6) & 63u];
        o[3] = a[v & 63u];
        o += 4;
    }
    const std::uint32_t rest = length - i;
    if (rest != 0) {
        const unsigned b0 = data[i];
        const unsigned b1 = rest == 2 ? data[i + 1] : 0u;
        o[0] = a[b0 >> 2];
        o[1] = a[((b0 & 3u) << 4) | (b1 >> 4)];
        o[2] = rest == 2 ? a[(b1 & 15u) << 2] : '=';
        o[3] = '=';
    }
    return out;
}

std::string Base64::decode(const std::string& text) {
    // The usable text ends at the first character outside the alphabet ('=' included).
    std::size_t n = 0;
    while (n < text.size() && kDecode[static_cast<unsigned char>(text[n])] != kInvalid) ++n;
    std::string out;
    out.resize(n / 4 * 3 + (n % 4 == 0 ? 0 : n % 4 - 1));
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    char* o = out.data();
    std::size_t i = 0;
    for (; n - i >= 4; i += 4) {
        const std::uint32_t v = static_cast<std::uint32_t>(kDecode[in[i]]) << 18 |
                                static_cast<std::uint32_t>(kDecode[in[i + 1]]) << 12 |
                                static_cast<std::uint32_t>(kDecode[in[i + 2]]) << 6 | kDecode[in[i + 3]];
        o[0] = static_cast<char>(v >> 16);
        o[1] = static_cast<char>((v >> 8) & 0xFFu);
        o[2] = static_cast<char>(v & 0xFFu);
        o += 3;
    }
    const std::size_t rest = n - i;  // 2 or 3 give 1 or 2 bytes; 1 gives nothing
    if (rest >= 2) {
        const unsigned p = kDecode[in[i]], q = kDecode[in[i + 1]];
        o[0] = static_cast<char>(((p << 2) | (q >> 4)) & 0xFFu);
        if (rest == 3) o[1] = static_cast<char>(((q << 4) | (kDecode[in[i + 2]] >> 2)) & 0xFFu);
    }
    return out;
}

}  // namespace Orvik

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
    out.reserve((static_cast<std::size_t>(length) + 2) / 3 * 4);
    std::uint32_t i = 0;
    for (; length - i >= 3; i += 3) {
        const unsigned b0 = data[i], b1 = data[i + 1], b2 = data[i + 2];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 3u) << 4) | (b1 >> 4)];
        out += kAlphabet[((b1 & 15u) << 2) | (b2 >> 6)];
        out += kAlphabet[b2 & 63u];
    }
    const std::uint32_t rest = length - i;
    if (rest != 0) {
        const unsigned b0 = data[i];
        const unsigned b1 = rest == 2 ? data[i + 1] : 0u;
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 3u) << 4) | (b1 >> 4)];
        if (rest == 2) {
            out += kAlphabet[(b1 & 15u) << 2];
            out += '=';
        } else {
            out += "==";
        }
    }
    return out;
}

std::string Base64::decode(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    unsigned char group[4];
    std::size_t n = 0;
    for (char ch : text) {
        const unsigned char v = kDecode[static_cast<unsigned char>(ch)];
        if (v == kInvalid) break;  // '=' is outside the alphabet too
        group[n++] = v;
        if (n == 4) {
            out += static_cast<char>((group[0] << 2 | group[1] >> 4) & 0xFF);
            out += static_cast<char>((group[1] << 4 | group[2] >> 2) & 0xFF);
            out += static_cast<char>((group[2] << 6 | group[3]) & 0xFF);
            n = 0;
        }
    }
    if (n >= 2) out += static_cast<char>((group[0] << 2 | group[1] >> 4) & 0xFF);
    if (n == 3) out += static_cast<char>((group[1] << 4 | group[2] >> 2) & 0xFF);
    return out;
}

}  // namespace Orvik

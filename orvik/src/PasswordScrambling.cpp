#include "orvik/PasswordScrambling.h"

#include <sys/random.h>

#include <array>
#include <cstring>
#include <vector>

namespace Orvik {
namespace {

constexpr std::size_t kKeystreamLength = 517;

struct Lcg {
    std::uint64_t multiplier;
    std::uint64_t addend;
};
constexpr Lcg kVariants[4] = {
    {214013u, 2531011u},
    {6364136223846793005ull, 1442695040888963407ull},
    {1103515245u, 12345u},
    {1664525u, 1013904223u},
};

std::array<unsigned char, kKeystreamLength> keystream(unsigned variant, std::uint8_t seed) {
    std::array<unsigned char, kKeystreamLength> ks{};
    KeystreamGenerator gen(variant, seed);
    for (auto& b : ks) {
        gen.next();
        b = static_cast<unsigned char>(gen.next() & 0xFF);
    }
    return ks;
}

int nibble(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

void wipeBytes(void* data, std::size_t size) {
    if (size != 0) explicit_bzero(data, size);
}

}  // namespace

std::uint64_t KeystreamGenerator::next() {
    if (m_variant > 3) return 0;
    const Lcg& g = kVariants[m_variant];
    m_state = m_state * g.multiplier + g.addend;
    if (m_variant == 0) return (m_state >> 16) & 0x7FFF;
    return m_state;
}

std::u16string scramblePassword(const std::u16string& plain) {
    if (plain.empty()) return {};
    // Header and seed only need to vary; the system's random source does that best.
    unsigned char random[2] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        random[0] = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(&plain));
    }
    const unsigned char header = random[0];
    const unsigned variant = header & 3u;
    const std::uint8_t seed = random[1];
    const auto ks = keystream(variant, seed);

    std::vector<unsigned char> record;
    record.reserve(plain.size() * 2 + 4);
    record.push_back(header);
    record.push_back(seed);
    for (char16_t u : plain) {
        record.push_back(static_cast<unsigned char>(u & 0xFF));
        record.push_back(static_cast<unsigned char>(u >> 8));
    }
    record.push_back(0);
    record.push_back(0);
    for (std::size_t p = 2; p < record.size(); ++p) record[p] ^= ks[(p - 2) % kKeystreamLength];
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string stored;
    stored.reserve(record.size() * 2);
    for (unsigned char b : record) {
        stored.push_back(kDigits[b >> 4]);
        stored.push_back(kDigits[b & 15]);
    }
    return stored;
}

std::u16string unscramblePassword(const std::u16string& stored) {
    if (stored.size() < 6) return {};
    std::vector<unsigned char> record(stored.size() / 2);
    for (std::size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<unsigned char>((nibble(stored[2 * i]) << 4) | nibble(stored[2 * i + 1]));
    }
    const auto ks = keystream(record[0] & 3u, record[1]);
    for (std::size_t p = 2; p < record.size(); ++p) record[p] ^= ks[(p - 2) % kKeystreamLength];
    record[record.size() - 1] = 0;
    record[record.size() - 2] = 0;
    std::u16string plain;
    plain.reserve(record.size() / 2);
    // The forced zeros end the text inside the record whatever the stored form held.
    for (std::size_t p = 2; p + 1 < record.size(); p += 2) {
        const char16_t u = static_cast<char16_t>(record[p] | (record[p + 1] << 8));
        if (u == 0) break;
        plain.push_back(u);
    }
    wipeBytes(record.data(), record.size());
    return plain;
}

void wipeSecret(std::u16string& text) {
    wipeBytes(text.data(), text.size() * sizeof(char16_t));
    text.clear();
}

void wipeSecret(std::string& text) {
    wipeBytes(text.data(), text.size());
    text.clear();
}

}  // namespace Orvik

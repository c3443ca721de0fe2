/*
 * Turns a key into Blowfish round keys and substitution boxes, then encrypts or decrypts one
 * 8-byte block per call with them. blowfish_key_setup must fill the schedule first; the block
 * functions just read it, so one schedule serves both directions. Blocks are read and written high
 * byte first whatever the machine's byte order. Chaining and padding are left to the caller.
 */
#include "orvik/Blowfish.h"

#include <openssl/crypto.h>

#include <cstring>

namespace {

#include "BlowfishPi.inc"

// Each byte of x picks one entry from its own box, so an index stays within 0 to 255. The
// additions rely on unsigned wrap-around at 32 bits.
inline std::uint32_t feistel(const blowfish_key_schedule* k, std::uint32_t x) {
    return ((k->s[0][x >> 24] + k->s[1][(x >> 16) & 0xFF]) ^ k->s[2][(x >> 8) & 0xFF]) + k->s[3][x & 0xFF];
}

void encipher(const blowfish_key_schedule* k, std::uint32_t& left, std::uint32_t& right) {
    std::uint32_t l = left, r = right;
    for (int i = 0; i < 16; i += 2) {
        l ^= k->p[i];
        r ^= feistel(k, l);
        r ^= k->p[i + 1];
        l ^= feistel(k, r);
    }
    l ^= k->p[16];
    r ^= k->p[17];
    left = r;
    right = l;
}

// Same rounds as encipher with the round keys taken backwards, 17 down to 0, which undoes it; the
// crossed assignment at the end must match the one there.
void decipher(const blowfish_key_schedule* k, std::uint32_t& left, std::uint32_t& right) {
    std::uint32_t l = left, r = right;
    for (int i = 17; i > 1; i -= 2) {
        l ^= k->p[i];
        r ^= feistel(k, l);
        r ^= k->p[i - 1];
        l ^= feistel(k, r);
    }
    l ^= k->p[1];
    r ^= k->p[0];
    left = r;
    right = l;
}

inline std::uint32_t loadBig(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

inline void storeBig(unsigned char* b, std::uint32_t v) {
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}

}  // namespace

void blowfish_key_setup(const unsigned char* key, blowfish_key_schedule* schedule, std::uint64_t keyLength) {
    if (key == nullptr || keyLength == 0) {
        std::memset(schedule, 0, sizeof(*schedule));
        return;
    }
    std::memcpy(schedule->p, kPiWords, sizeof(schedule->p));
    std::memcpy(schedule->s, kPiWords + 18, sizeof(schedule->s));
    std::uint64_t at = 0;
    // The key bytes repeat until 18 words are filled: a 3-byte key abc gives abca, bcab, cabc and
    // so on. Bytes after the 72nd are not used.
    for (auto& subkey : schedule->p) {
        std::uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            word = word << 8 | key[at];
            if (++at == keyLength) at = 0;
        }
        subkey ^= word;
    }
    // l and r run on from the subkeys into the boxes without a reset, and each encipher call
    // already uses the entries replaced before it, so the order of both loops is part of the
    // result.
    std::uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        encipher(schedule, l, r);
        schedule->p[i] = l;
        schedule->p[i + 1] = r;
    }
    for (auto& box : schedule->s) {
        for (int i = 0; i < 256; i += 2) {
            encipher(schedule, l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
    OPENSSL_cleanse(&l, sizeof(l));
    OPENSSL_cleanse(&r, sizeof(r));
}

void blowfish_encrypt(const unsigned char* input, unsigned char* output,
                      const blowfish_key_schedule* schedule) {
    // Both halves are loaded before anything is stored, so input and output may be the same
    // buffer.
    std::uint32_t l = loadBig(input), r = loadBig(input + 4);
    encipher(schedule, l, r);
    storeBig(output, l);
    storeBig(output + 4, r);
}

void blowfish_decrypt(const unsigned char* input, unsigned char* output,
                      const blowfish_key_schedule* schedule) {
    std::uint32_t l = loadBig(input), r = loadBig(input + 4);
    decipher(schedule, l, r);
    storeBig(output, l);
    storeBig(output + 4, r);
}

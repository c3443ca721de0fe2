/*
 * Checks the Blowfish block cipher first against published vectors and OpenSSL, then Crypt, which
 * enciphers whole buffers with it. The helper bf works on single blocks, so the layout Crypt
 * stores can be opened block by block without using Crypt's own decryption. Random data comes from
 * fixed seeds, so a failure repeats. Where Crypt refuses a key or a buffer, the tests expect an
 * empty result.
 */
#include "orvik/Crypt.h"

#define OPENSSL_SUPPRESS_DEPRECATED  // BF_* is the independent reference for the block cipher
#include <openssl/blowfish.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvik/Blowfish.h"
#include "orvik/TextConvert.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads two digits at a time. A last odd digit is dropped, and h[i] is tested before h[i + 1] so
// that the loop never reads past the terminator.
Bytes hex(const char* h) {
    Bytes out;
    for (std::size_t i = 0; h[i] && h[i + 1]; i += 2)
        out.push_back(static_cast<unsigned char>(std::stoul(std::string(h + i, 2), nullptr, 16)));
    return out;
}

// The generator is passed by reference, so successive calls continue one sequence and a key and a
// block drawn in turn differ.
Bytes randomBytes(std::size_t n, std::mt19937& rng) {
    Bytes v(n);
    for (auto& b : v) b = static_cast<unsigned char>(rng());
    return v;
}

// The block must hold 8 bytes, because the cipher gets bare pointers without a length. The key
// schedule is built anew on each call, so no state passes from one check to the next.
Bytes bf(const Bytes& key, const Bytes& block, bool decrypt = false) {
    blowfish_key_schedule k;
    blowfish_key_setup(key.data(), &k, key.size());
    Bytes out(8);
    if (decrypt)
        blowfish_decrypt(block.data(), out.data(), &k);
    else
        blowfish_encrypt(block.data(), out.data(), &k);
    return out;
}

// Published ECB vectors of Eric Young's test set.
TEST(Blowfish, PublishedEcbVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(bf(hex(c.key), hex(c.plain)), hex(c.cipher));
        EXPECT_EQ(bf(hex(c.key), hex(c.cipher), true), hex(c.plain));
        // In place.
        blowfish_key_schedule k;
        const Bytes key = hex(c.key);
        blowfish_key_setup(key.data(), &k, key.size());
        Bytes block = hex(c.plain);
        // Input and output are the same memory here, which works only if the whole block is read
        // before any of it is written.
        blowfish_encrypt(block.data(), block.data(), &k);
        EXPECT_EQ(block, hex(c.cipher));
    }
}

// Keys of every length from 1 to 80 bytes against OpenSSL's cipher, which reads keys the same way.
TEST(Blowfish, MatchesOpenSslForAllKeyLengths) {
    std::mt19937 rng(3);
    // Blowfish mixes the key into 18 words of 4 bytes, so 72 bytes is the most it can use. The
    // lengths from 73 to 80 check that both sides ignore the rest in the same way.
    for (std::size_t len = 1; len <= 80; ++len) {
        const Bytes key = randomBytes(len, rng);
        const Bytes block = randomBytes(8, rng);
        BF_KEY ref;
        BF_set_key(&ref, static_cast<int>(len), key.data());
        Bytes want(8);
        BF_ecb_encrypt(block.data(), want.data(), &ref, BF_ENCRYPT);
        ASSERT_EQ(bf(key, block), want) << len;
        ASSERT_EQ(bf(key, want, true), block) << len;
    }
}

// Takes two Bytes, so a test can pass a braced list such as {'x', 'y', 'z'} as data.
Bytes encrypt(const Bytes& key, const Bytes& data) { return Crypt::encrypt(key, data); }

// The wrong-key check in KeyHandling differs from this key only in the case of the last letter.
const Bytes kKey = {'s', 'e', 'c', 'r', 'e', 't'};

TEST(Crypt, SizesAndRoundTrip) {
    struct Case {
        std::size_t plain;
        std::size_t encrypted;
    };
    // The size is 16 bytes of header plus the data rounded up to whole blocks of 8. So 9 bytes
    // give 16 + 16 = 32, while 8 bytes give 24, since a full last block gets no padding block
    // after it.
    const Case cases[] = {{0, 16}, {1, 24}, {7, 24}, {8, 24}, {9, 32}, {16, 32}, {1000, 1016}};
    std::mt19937 rng(1);
    for (const Case& c : cases) {
        const Bytes data = randomBytes(c.plain, rng);
        const Bytes enc = encrypt(kKey, data);
        EXPECT_EQ(enc.size(), c.encrypted) << c.plain;
        EXPECT_EQ(Crypt::decrypt(kKey, enc), data) << c.plain;
        // The overload with pointer and length must give identical bytes, which also shows that
        // nothing random goes into the result.
        EXPECT_EQ(Crypt::encrypt(kKey, data.data(), data.size()), enc);
    }
}

// The stored layout: enciphered length, enciphered check value, ECB data blocks, and a short
// last block filled with what the work block held before.
TEST(Crypt, LayoutOfStoredBuffer) {
    const Bytes nine = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
    const Bytes enc = encrypt(kKey, nine);
    ASSERT_EQ(enc.size(), 32u);
    // Deciphers block i on its own. That is possible because in ECB no block depends on its
    // neighbours.
    const auto block = [&](const Bytes& e, std::size_t i) {
        return bf(kKey, Bytes(e.begin() + static_cast<long>(8 * i), e.begin() + static_cast<long>(8 * i + 8)),
                  true);
    };
    // The length is stored with its lowest byte first, so 9 stands in the first byte of the block.
    EXPECT_EQ(block(enc, 0), (Bytes{9, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(block(enc, 2), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
    // The ninth byte overwrites only the first place of the work block, which still holds
    // "abcdefgh", so the last block reads "ibcdefgh". The length in the header tells decrypt where
    // the data ends.
    EXPECT_EQ(block(enc, 3), (Bytes{'i', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
    const Bytes three = encrypt(kKey, {'x', 'y', 'z'});
    // With no full block before it, the filling is zeros.
    EXPECT_EQ(block(three, 2), (Bytes{'x', 'y', 'z', 0, 0, 0, 0, 0}));

    // Same length, same header; equal 8-byte blocks give equal cipher blocks.
    const Bytes other =
        encrypt(kKey, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
    const Bytes same = encrypt(kKey, Bytes(16, 'q'));
    // Both inputs are 16 bytes long but differ in content, so neither header block depends on the
    // content.
    EXPECT_TRUE(std::equal(other.begin(), other.begin() + 16, same.begin()));
    EXPECT_TRUE(std::equal(other.begin() + 16, other.begin() + 24, other.begin() + 24));
    // The first data block equals that of the nine-byte buffer too: the position, the total length
    // and what follows have no influence on it.
    EXPECT_TRUE(std::equal(other.begin() + 16, other.begin() + 24, enc.begin() + 16));
}

TEST(Crypt, KeyHandling) {
    std::mt19937 rng(2);
    const Bytes data = randomBytes(50, rng);
    Bytes key72 = randomBytes(72, rng);
    Bytes longer = key72;
    // Only the first 72 bytes of a key count, so five more change nothing.
    longer.insert(longer.end(), {1, 2, 3, 4, 5});
    EXPECT_EQ(encrypt(key72, data), encrypt(longer, data));
    // The shortest key allowed, one byte, must still round-trip and differ from its neighbour.
    const Bytes one = {0x42};
    EXPECT_EQ(Crypt::decrypt(one, encrypt(one, data)), data);
    EXPECT_NE(encrypt(one, data), encrypt(Bytes{0x43}, data));

    // Wrong key: nothing, not garbage.
    EXPECT_TRUE(Crypt::decrypt(Bytes{'s', 'e', 'c', 'r', 'e', 'T'}, encrypt(kKey, data)).empty());
    // An empty key is refused both ways.
    EXPECT_TRUE(encrypt(Bytes{}, data).empty());
    EXPECT_TRUE(Crypt::decrypt(Bytes{}, encrypt(kKey, data)).empty());
}

TEST(Crypt, RejectsMalformedInput) {
    const Bytes data(20, 'd');
    const Bytes enc = encrypt(kKey, data);  // 16 + 24 bytes
    ASSERT_EQ(enc.size(), 40u);
    struct Case {
        const char* why;
        Bytes input;
        bool ok;
    };
    // Appends a copy of the first data block, giving 48 bytes while the header still says 20.
    Bytes extra = enc;
    extra.insert(extra.end(), enc.begin() + 16, enc.begin() + 24);
    Bytes partial = enc;
    partial.insert(partial.end(), {1, 2, 3});
    // A stored length of 20 needs three data blocks, so anything under 40 bytes is refused as a
    // whole rather than decrypted in part. Bytes beyond those blocks are ignored, so inputs of 43
    // and 48 bytes still give the 20 bytes.
    const Case cases[] = {
        {"empty", {}, false},
        {"15 bytes", Bytes(enc.begin(), enc.begin() + 15), false},
        {"header only, length 20 claimed", Bytes(enc.begin(), enc.begin() + 16), false},
        {"one data block missing", Bytes(enc.begin(), enc.begin() + 32), false},
        {"trailing partial block ignored", partial, true},
        {"surplus whole block ignored", extra, true},
    };
    for (const Case& c : cases) {
        const Bytes got = Crypt::decrypt(kKey, c.input);
        if (c.ok)
            EXPECT_EQ(got, data) << c.why;
        else
            EXPECT_TRUE(got.empty()) << c.why;
    }
    // Empty data: 16 bytes that decrypt to nothing.
    EXPECT_TRUE(Crypt::decrypt(kKey, encrypt(kKey, {})).empty());
}

TEST(Crypt, EncryptFile) {
    // mkstemp writes the final name into this array, so it has to be writable and not a string
    // literal.
    char tmpl[] = "/tmp/orvik-crypt-XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    const std::string content(5000, 'z');
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
    const Bytes enc = Crypt::encryptFile(kKey, Orvik::fromUtf8(tmpl));
    // Removed as soon as it has been read, before the checks on the result.
    std::filesystem::remove(tmpl);
    EXPECT_EQ(Crypt::decrypt(kKey, enc), Bytes(content.begin(), content.end()));
    // A file that cannot be read counts as empty data: the result is the 16-byte header, not the
    // empty buffer that stands for a refusal.
    EXPECT_EQ(Crypt::encryptFile(kKey, u"/nonexistent/orvik/file"), encrypt(kKey, {}));
}

}  // namespace

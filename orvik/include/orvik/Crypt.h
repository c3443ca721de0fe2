#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvik/OrvikApi.h"

// Whole-buffer Blowfish encryption. Layout of an encrypted buffer of n plain bytes: the length n
// (64-bit little-endian) enciphered, a fixed check value enciphered, then the data in 8-byte
// blocks, each enciphered on its own (ECB); 16 + 8 * ceil(n / 8) bytes in all. The check value
// lets decrypt recognise a wrong key. The key schedule is built per call and wiped afterwards;
// the library keeps no key.
class ORVIK_API Crypt {
public:
    Crypt() = default;
    Crypt(const Crypt&) = default;
    Crypt(Crypt&&) = default;
    Crypt& operator=(const Crypt&) { return *this; }
    Crypt& operator=(Crypt&&) { return *this; }

    // An empty key is refused: the result is empty.
    static std::vector<unsigned char> encrypt(const std::vector<unsigned char>& key,
                                              const std::vector<unsigned char>& data);
    static std::vector<unsigned char> encrypt(const std::vector<unsigned char>& key, const void* data,
                                              std::uint64_t length);
    // The whole file encrypted; a file that cannot be read counts as empty data.
    static std::vector<unsigned char> encryptFile(const std::vector<unsigned char>& key,
                                                  const std::u16string& path);

    // The plain data; empty for an empty or wrong key, an input shorter than 16 bytes, or one
    // whose recorded length needs more blocks than it holds.
    static std::vector<unsigned char> decrypt(const std::vector<unsigned char>& key,
                                              const std::vector<unsigned char>& encrypted);
};

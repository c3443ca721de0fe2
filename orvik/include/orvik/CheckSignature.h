#pragma once

#include <string>
#include <string_view>

#include "orvik/OrvikApi.h"

namespace Orvik {

// Tests the detached signature of a file (the file's path with ".sig" appended: a raw Ed25519
// signature, or RSA-PSS over SHA-256) against the one trusted public key, and prints the verdict
// as one line on standard output. Only a signature that verifies counts: a missing key, a broken
// signature or a read error all report failure.
class ORVIK_API CheckSignature {
public:
    CheckSignature& operator=(const CheckSignature&) { return *this; }
    CheckSignature& operator=(CheckSignature&&) { return *this; }

    // True only when the file is signed and the signature was verified.
    static bool check(const char16_t* path);
    // The same, with the verdict line (without its line end) also handed to the caller.
    static bool check(const char16_t* path, std::u16string& verdict);

    // The trusted public key (PEM, Ed25519 or RSA); empty by default, so nothing verifies until
    // the caller pins one. False, with the key left as it was, for a text that holds no such key.
    static bool setTrustedKey(std::string_view pem);
    static void clearTrustedKey();
};

}  // namespace Orvik

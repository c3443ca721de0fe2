#pragma once

#include <optional>
#include <string>

// Key texts kept in configuration files (the shared configuration's encryption id) are written
// enciphered under a per-user key, never in the clear. The key is 32 random bytes in a file of
// mode 0600, by default $XDG_CONFIG_HOME/vuna/config.key (~/.config/vuna/config.key); it is
// made on the first write that needs it.
namespace config {

// Overrides the key file (tests, portable installations); an empty path restores the default.
void SetSecretKeyFile(const std::string& path);
std::string SecretKeyFile();

// The stored form of a secret: a mark followed by Base64 of nonce, AES-256-GCM cipher text and
// tag. Empty when no key can be read or made; an empty secret gives an empty form.
std::u16string ProtectSecret(const std::u16string& secret);

// The secret of a stored form. A text without the mark is a value of an older file and is the
// secret itself; a marked text that does not decrypt (other key, damaged) gives nothing.
std::optional<std::u16string> RevealSecret(const std::u16string& stored);

}  // namespace config

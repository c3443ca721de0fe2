/*
 * Encrypts configuration secrets with AES-256-GCM under a key kept in a file, and decrypts them
 * again. Protecting converts the text to UTF-8, seals it, encodes it as Base64 and puts a mark in
 * front; revealing tests for the mark and undoes these steps. Protecting creates a missing key
 * file, while revealing just reads it, since a new key could not open an old value. The configured
 * path is shared state behind a mutex.
 */
#include "config/SecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "orvik/Base64.h"
#include "orvik/TextConvert.h"

namespace config {
namespace {

// Tells protected values from plain ones in RevealSecret; after a change, values already stored
// would pass as plain text.
constexpr char16_t kMark[] = u"vuna-protected:1:";
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Binds the cipher text to its use, so a blob made for something else does not decrypt here.
constexpr unsigned char kContext[] = "vuna configuration secret";

using Key = std::array<unsigned char, kKeySize>;

std::mutex g_pathLock;
std::string g_keyPath;

std::string defaultKeyPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME; with neither usable the result
    // is empty.
    if (xdg && *xdg == '/') return std::string(xdg) + "/vuna/config.key";
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    return std::string(home) + "/.config/vuna/config.key";
}

std::optional<Key> readKey(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    Key key{};
    // The checks run on the opened descriptor, so they concern the very file that is read. Any
    // size but 32 bytes is refused.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(kKeySize) &&
              ::read(fd, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize);
    ::close(fd);
    if (!ok) return std::nullopt;
    return key;
}

// Creates the missing folders of path with mode 0700.
void makeParents(const std::string& path) {
    // Starts after the root slash and stops before the file name. Results are ignored: existing
    // folders are expected, and a real failure shows when the key file is opened.
    for (std::size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        ::mkdir(path.substr(0, pos).c_str(), 0700);
    }
}

std::optional<Key> readOrMakeKey(const std::string& path) {
    if (auto key = readKey(path)) return key;
    Key key{};
    if (RAND_bytes(key.data(), static_cast<int>(kKeySize)) != 1) return std::nullopt;
    makeParents(path);
    // O_EXCL: never replace an existing file, even one we could not use; its values would be lost.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno == EEXIST ? readKey(path) : std::nullopt;
    // The key is flushed to disk before it seals anything, as a value that outlives its key cannot
    // be read.
    const bool ok = ::write(fd, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize) && ::fsync(fd) == 0;
    ::close(fd);
    // A leftover partial file would block each later attempt through O_EXCL.
    if (!ok) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return key;
}

struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<std::string> seal(const Key& key, const std::string& plain) {
    // The layout is nonce, cipher text, tag. GCM keeps the length, so a secret of 5 bytes gives 12
    // + 5 + 16 = 33.
    std::string out(kNonceSize + plain.size() + kTagSize, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    auto* body = nonce + kNonceSize;
    // GCM needs a fresh nonce for each message under one key; equal secrets therefore encrypt
    // differently.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) return std::nullopt;
    CipherContext c;
    int len = 0;
    // The null output passes kContext as additional data, which must precede the text. sizeof
    // counts its terminator, so unseal has to use the same length.
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(c.ctx, nullptr, &len, kContext, sizeof kContext) != 1 ||
        EVP_EncryptUpdate(c.ctx, body, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, body + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), body + plain.size()) !=
            1) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> unseal(const Key& key, const std::string& blob) {
    if (blob.size() < kNonceSize + kTagSize) return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(blob.data());
    const auto* body = nonce + kNonceSize;
    const std::size_t bodySize = blob.size() - kNonceSize - kTagSize;
    std::string plain(bodySize, '\0');
    CipherContext c;
    int len = 0;
    std::array<unsigned char, kTagSize> tag{};
    std::memcpy(tag.data(), body + bodySize, kTagSize);
    // The final call checks the tag; until it succeeds, plain holds unverified bytes and must not
    // be returned.
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(c.ctx, nullptr, &len, kContext, sizeof kContext) != 1 ||
        EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &len, body,
                          static_cast<int>(bodySize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &len) != 1) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace

// An empty path brings the default back.
void SetSecretKeyFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_pathLock);
    g_keyPath = path;
}

std::string SecretKeyFile() {
    std::lock_guard<std::mutex> lock(g_pathLock);
    return g_keyPath.empty() ? defaultKeyPath() : g_keyPath;
}

// An empty result means an empty secret or a failure; the plain text is never handed back in its
// place.
std::u16string ProtectSecret(const std::u16string& secret) {
    if (secret.empty()) return {};
    const std::string path = SecretKeyFile();
    if (path.empty()) return {};
    const auto key = readOrMakeKey(path);
    if (!key) return {};
    const auto blob = seal(*key, Orvik::toUtf8(secret));
    if (!blob) return {};
    const std::string text = Orvik::Base64::encode(reinterpret_cast<const unsigned char*>(blob->data()),
                                                   static_cast<std::uint32_t>(blob->size()));
    return kMark + Orvik::fromUtf8(text);
}

std::optional<std::u16string> RevealSecret(const std::u16string& stored) {
    const std::u16string_view mark(kMark);
    // Unmarked text counts as plain and comes back unchanged; nullopt means a marked value that
    // could not be decrypted.
    if (stored.compare(0, mark.size(), mark) != 0) return stored;
    const std::string path = SecretKeyFile();
    const auto key = path.empty() ? std::nullopt : readKey(path);
    if (!key) return std::nullopt;
    const auto plain = unseal(*key, Orvik::Base64::decode(Orvik::toUtf8(stored.substr(mark.size()))));
    if (!plain) return std::nullopt;
    return Orvik::fromUtf8(*plain);
}

}  // namespace config

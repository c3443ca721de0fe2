/*
 * Checks a file against a detached signature kept beside it under the same name plus ".sig", using
 * one process-wide public key. setTrustedKey has to install a key first, or a signature that is
 * present is reported as not trusted. check opens the data file, loads the signature, takes its
 * own reference to the key and passes them to verify, then turns the verdict into one line that is
 * printed and handed back. A mutex guards the key, and the extra reference lets a running check
 * finish while another thread replaces or clears it.
 */
#include "orvik/CheckSignature.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "orvik/TextConvert.h"

namespace Orvik {

namespace {

// check returns true for verified only. failed is the starting value and remains when the library
// reports an error, whose code then goes into the line.
enum class Verdict { verified, notSigned, unknownError, notTrusted, failed };

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

std::mutex g_keyLock;
KeyPtr g_trustedKey;  // guarded by g_keyLock

// Gives null for text that is not a PEM public key and for key types other than Ed25519 and RSA,
// the two schemes verify handles.
KeyPtr parseKey(std::string_view pem) {
    // The memory BIO reads pem in place without copying it, so pem must stay alive until the key
    // is parsed.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  BIO_free);
    if (!bio) return nullptr;
    KeyPtr key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key) return nullptr;
    const int id = EVP_PKEY_get_base_id(key.get());
    return (id == EVP_PKEY_ED25519 || id == EVP_PKEY_RSA) ? std::move(key) : nullptr;
}

KeyPtr trustedKey() {
    const std::lock_guard<std::mutex> hold(g_keyLock);
    if (!g_trustedKey) return nullptr;
    // Raising the count under the lock gives the returned pointer a share of its own, which stays
    // valid after setTrustedKey or clearTrustedKey drops the global one.
    EVP_PKEY_up_ref(g_trustedKey.get());
    return KeyPtr(g_trustedKey.get());
}

// Owns one descriptor, with -1 for none. A move leaves -1 in the source, so the descriptor is
// closed once.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Non-blocking, as a named pipe would wait for a writer for ever; only a regular file is taken.
Fd openRegular(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    // Taking ownership before the tests means the early return below closes a descriptor that is
    // not a regular file. fstat asks about the opened file itself, so a path changed in the
    // meantime does not matter.
    Fd file(fd);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Fd(-1);
    return file;
}

// Calls take(block, n) for each block read; false on a read error.
template <class Take>
bool readBlocks(int fd, Take take) {
    std::vector<unsigned char> block(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // A refusal by take looks like a read error to the caller; verify tells the two apart with
        // libraryFailed.
        if (!take(block.data(), static_cast<std::size_t>(n))) return false;
    }
}

bool readWhole(int fd, std::vector<unsigned char>& bytes, std::size_t limit) {
    bytes.clear();
    return readBlocks(fd, [&](const unsigned char* data, std::size_t n) {
        // bytes.size() stays within limit, so the subtraction cannot wrap as a sum might. With a
        // limit of 65536 and 65530 bytes held, a block of 7 is refused.
        if (n > limit - bytes.size()) return false;
        bytes.insert(bytes.end(), data, data + n);
        return true;
    });
}

// 1 verified, 0 not, -1 an error of the library (left in OpenSSL's error queue).
int verify(EVP_PKEY* key, int fd, const std::vector<unsigned char>& signature, bool& readFailed) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx) return -1;
    if (EVP_PKEY_get_base_id(key) == EVP_PKEY_ED25519) {
        // Ed25519 signs the whole message at once.
        std::vector<unsigned char> message;
        if (!readWhole(fd, message, SIZE_MAX)) {
            // Both kinds of error return -1; this flag marks the one that came from reading the
            // file.
            readFailed = true;
            return -1;
        }
        // Ed25519 has its hash built in, so the digest argument must be null.
        if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1) return -1;
        // Negative results also become 0 here, so a malformed signature ends as not trusted, not
        // as a library error.
        return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(),
                                message.size()) == 1
                   ? 1
                   : 0;
    }
    // Points into ctx, which owns it, so it is not freed separately.
    EVP_PKEY_CTX* pctx = nullptr;
    if (EVP_DigestVerifyInit(ctx.get(), &pctx, EVP_sha256(), nullptr, key) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(pctx, EVP_sha256()) != 1 ||
        EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, RSA_PSS_SALTLEN_AUTO) != 1)
        return -1;
    bool libraryFailed = false;
    const bool read = readBlocks(fd, [&](const unsigned char* data, std::size_t n) {
        libraryFailed = EVP_DigestVerifyUpdate(ctx.get(), data, n) != 1;
        return !libraryFailed;
    });
    if (libraryFailed) return -1;
    if (!read) {
        readFailed = true;
        return -1;
    }
    return EVP_DigestVerifyFinal(ctx.get(), signature.data(), signature.size()) == 1 ? 1 : 0;
}

// Control characters of a name must not break the verdict into lines of its own.
std::string printable(std::string text) {
    for (char& c : text) {
        // The cast keeps UTF-8 bytes of 0x80 and above, which are negative where char is signed,
        // from being replaced.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
}

}  // namespace

bool CheckSignature::check(const char16_t* path) {
    std::u16string verdict;
    return check(path, verdict);
}

bool CheckSignature::check(const char16_t* path, std::u16string& verdictLine) {
    const std::string file = path != nullptr ? toUtf8(path) : std::string();
    const std::string shown = printable(file);
    Verdict verdict = Verdict::failed;
    unsigned long error = 0;

    // An empty or null path skips the open and ends as unknownError. The data file comes first, so
    // one that cannot be opened gives that verdict whether or not it has a signature.
    const Fd data = file.empty() ? Fd(-1) : openRegular(file);
    struct stat st {};
    if (!data.isOpen()) {
        verdict = Verdict::unknownError;
    } else if (::stat((file + ".sig").c_str(), &st) != 0) {
        verdict = Verdict::notSigned;
    } else {
        std::vector<unsigned char> signature;
        // A signature that is no regular file (a pipe, a folder) is present but cannot be trusted.
        const Fd sig = openRegular(file + ".sig");
        // A signature file over 64 KiB counts as not trusted, as does an empty or unreadable one.
        if (!sig.isOpen() || !readWhole(sig.get(), signature, 64 * 1024) || signature.empty()) {
            verdict = Verdict::notTrusted;
        } else if (KeyPtr key = trustedKey(); !key) {
            verdict = Verdict::notTrusted;
        } else {
            // Entries left in this thread's queue by earlier calls would otherwise be picked up
            // below as the cause of a failure.
            ERR_clear_error();
            bool readFailed = false;
            const int result = verify(key.get(), data.get(), signature, readFailed);
            if (result == 1)
                verdict = Verdict::verified;
            else if (result == 0)
                verdict = Verdict::notTrusted;
            else if (readFailed)
                verdict = Verdict::unknownError;
            else
                error = ERR_get_error();
            // A rejected signature can leave entries too, and these must not reach the thread's
            // next use of OpenSSL.
            ERR_clear_error();
        }
    }

    std::string line;
    switch (verdict) {
        case Verdict::verified:
            line = "The file \"" + shown + "\" is signed and the signature was verified.";
            break;
        case Verdict::notSigned:
            line = "The file \"" + shown + "\" is not signed.";
            break;
        case Verdict::unknownError:
            line = "An unknown error occurred trying to verify the signature of the \"" + shown + "\" file.";
            break;
        case Verdict::notTrusted:
            line = "The signature is present, but not trusted.";
            break;
        case Verdict::failed: {
            char code[32];
            std::snprintf(code, sizeof code, "0x%lx", error);
            line = std::string("Error is: ") + code + ".";
            break;
        }
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    verdictLine = fromUtf8(line);
    return verdict == Verdict::verified;
}

// The key is parsed before the lock is taken, and one that fails to parse leaves the earlier key
// in place.
bool CheckSignature::setTrustedKey(std::string_view pem) {
    KeyPtr key = parseKey(pem);
    if (!key) return false;
    const std::lock_guard<std::mutex> hold(g_keyLock);
    g_trustedKey = std::move(key);
    return true;
}

void CheckSignature::clearTrustedKey() {
    const std::lock_guard<std::mutex> hold(g_keyLock);
    g_trustedKey.reset();
}

}  // namespace Orvik

#include "orvik/Crypt.h"

#include <openssl/crypto.h>

#include <cstring>

#include "orvik/Blowfish.h"
#include "orvik/FileTools.h"

namespace {

// Written after the length block by every writer, compared by every reader; changing it makes
// all stored buffers unreadable.
constexpr std::uint64_t kCheckValue = 0x3C5A96E1D24B7F08ull;

// A key schedule that is wiped when it goes out of scope.
struct Schedule {
    blowfish_key_schedule k;
    explicit Schedule(const std::vector<unsigned char>& key) {
        blowfish_key_setup(key.data(), &k, key.size());
    }
    ~Schedule() { OPENSSL_cleanse(&k, sizeof(k)); }
    Schedule(const Schedule&) = delete;
    Schedule& operator=(const Schedule&) = delete;
};

void putLe64(unsigned char* b, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint64_t getLe64(const unsigned char* b) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
    return v;
}

}  // namespace

std::vector<unsigned char> Crypt::encrypt(const std::vector<unsigned char>& key,
                                          const std::vector<unsigned char>& data) {
    return encrypt(key, data.data(), data.size());
}

std::vector<unsigned char> Crypt::encrypt(const std::vector<unsigned char>& key, const void* data,
                                          std::uint64_t length) {
    std::vector<unsigned char> out;
    if (key.empty() || (data == nullptr && length != 0) || length > out.max_size() - 24) return out;
    const Schedule schedule(key);
    const std::uint64_t blocks = (length + 7) / 8;
    out.resize(static_cast<std::size_t>(16 + 8 * blocks));

    unsigned char work[8];
    putLe64(work, length);
    blowfish_encrypt(work, out.data(), &schedule.k);
    putLe64(work, kCheckValue);
    blowfish_encrypt(work, out.data() + 8, &schedule.k);
    // A short last block keeps, behind its data, what the work block held before: the bytes of
    // the previous block, or the upper bytes of the length for data under 8 bytes.
    putLe64(work, length);
    const auto* in = static_cast<const unsigned char*>(data);
    for (std::uint64_t offset = 0; offset < length; offset += 8) {
        const std::uint64_t take = length - offset < 8 ? length - offset : 8;
        std::memcpy(work, in + offset, static_cast<std::size_t>(take));
        blowfish_encrypt(work, out.data() + 16 + offset, &schedule.k);
    }
    OPENSSL_cleanse(work, sizeof(work));
    return out;
}

std::vector<unsigned char> Crypt::encryptFile(const std::vector<unsigned char>& key,
                                              const std::u16string& path) {
    // loadFile reads straight into one allocation that it never moves, so wiping the vector
    // wipes every copy of the plain text. An unreadable file counts as empty.
    std::vector<unsigned char> content = FileTools::loadFile(path);
    std::vector<unsigned char> out = encrypt(key, content);
    OPENSSL_cleanse(content.data(), content.size());
    return out;
}

std::vector<unsigned char> Crypt::decrypt(const std::vector<unsigned char>& key,
                                          const std::vector<unsigned char>& encrypted) {
    std::vector<unsigned char> out;
    if (key.empty() || encrypted.size() < 16) return out;
    const Schedule schedule(key);
    unsigned char work[8];
    blowfish_decrypt(encrypted.data() + 8, work, &schedule.k);
    const bool keyFits = getLe64(work) == kCheckValue;
    blowfish_decrypt(encrypted.data(), work, &schedule.k);
    const std::uint64_t length = getLe64(work);
    const std::uint64_t blocks = (encrypted.size() - 16) / 8;
    if (!keyFits || length > blocks * 8) {
        OPENSSL_cleanse(work, sizeof(work));
        return out;
    }
    out.resize(static_cast<std::size_t>(length));
    for (std::uint64_t offset = 0; offset < length; offset += 8) {
        blowfish_decrypt(encrypted.data() + 16 + offset, work, &schedule.k);
        const std::uint64_t take = length - offset < 8 ? length - offset : 8;
        std::memcpy(out.data() + offset, work, static_cast<std::size_t>(take));
    }
    OPENSSL_cleanse(work, sizeof(work));
    return out;
}

/*
 * Computes MD5 digests with OpenSSL and turns bytes and random identifiers into upper-case hex
 * text.
 */
#include "config/Md5Context.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sys/random.h>

namespace config {

Md5Context::Md5Context() : m_ctx(EVP_MD_CTX_new()) {
    EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_ctx), EVP_md5(), nullptr);
}

Md5Context::~Md5Context() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_ctx)); }

void Md5Context::Update(const void* data, std::size_t size) {
    // Data that arrives after Final is ignored; the digest is fixed by then.
    if (!m_finished && size) EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_ctx), data, size);
}

const unsigned char* Md5Context::Final() {
    // The context may be finalised only once, so later calls return the stored digest, which lives
    // as long as this object.
    if (!m_finished) {
        unsigned int n = 0;
        EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_ctx), m_digest, &n);
        m_finished = true;
    }
    return m_digest;
}

std::u16string HexEncode(const void* data, std::size_t size) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    const auto* p = static_cast<const unsigned char*>(data);
    std::u16string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[p[i] >> 4]);
        out.push_back(kDigits[p[i] & 15]);
    }
    return out;
}

// Gives 32 hex digits without dashes.
std::u16string CreateGuidString() {
    unsigned char bytes[16] = {};
    // A failed or short read falls back to OpenSSL's generator.
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        RAND_bytes(bytes, sizeof bytes);
    // Keeps the low four bits: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant
    return HexEncode(bytes, sizeof bytes);
}

}  // namespace config

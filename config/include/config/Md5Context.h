#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace config {

// One MD5 digest (RFC 1321) being computed. Finishing twice changes nothing.
class Md5Context {
public:
    Md5Context();
    ~Md5Context();
    Md5Context(const Md5Context&) = delete;
    Md5Context& operator=(const Md5Context&) = delete;

    void Update(const void* data, std::size_t size);
    // The 16 digest bytes.
    const unsigned char* Final();

private:
    void* m_ctx;  // EVP_MD_CTX
    unsigned char m_digest[16] = {};
    bool m_finished = false;
};

// Two upper-case hexadecimal digits per byte, high nibble first.
std::u16string HexEncode(const void* data, std::size_t size);

// 32 upper-case hexadecimal digits of 16 random bytes, without separators.
std::u16string CreateGuidString();

}  // namespace config

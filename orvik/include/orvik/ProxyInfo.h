#pragma once

#include <cstdint>

// The proxy of a remote source as the caller hands it over. The texts stay the caller's; the
// remote-file classes copy them. Every pointer must be valid (an empty text where there is none).
struct ProxyInfo {
    // 0 no proxy, 1 HTTP, 2 SOCKS4, 3 SOCKS4a, 4 SOCKS5; any other value: a proxy without scheme
    // prefix and without proxy type.
    std::int32_t kind = 0;
    const char16_t* user = u"";      // in the clear
    const char16_t* password = u"";  // scrambled form
    const char16_t* host = u"";
    std::uint16_t port = 0;
};

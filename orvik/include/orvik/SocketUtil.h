#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"

// The class-wide socket services of Orvik::SocketBase under a name of their own, with a start
// count of their own (not shared with Orvik::SocketBase).
class ORVIK_API SocketUtil {
public:
    SocketUtil() = default;
    SocketUtil(const SocketUtil&) = default;
    SocketUtil& operator=(const SocketUtil&) { return *this; }
    SocketUtil& operator=(SocketUtil&&) noexcept { return *this; }

    static void initWsa();
    static void exitWsa();
    static void fillAddr(const std::u16string& host, std::uint16_t port, sockaddr_in& address);
    static void fillAddressString(std::u16string& text, const sockaddr_in& address);
    static std::u16string getLocalIpAddress();

    static std::atomic<std::int32_t> m_wsaInitCounter;
};

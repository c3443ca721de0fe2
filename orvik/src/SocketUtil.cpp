#include "orvik/SocketUtil.h"

#include "orvik/SocketBase.h"

std::atomic<std::int32_t> SocketUtil::m_wsaInitCounter{0};

void SocketUtil::initWsa() { m_wsaInitCounter.fetch_add(1); }

void SocketUtil::exitWsa() { m_wsaInitCounter.fetch_sub(1); }

void SocketUtil::fillAddr(const std::u16string& host, std::uint16_t port, sockaddr_in& address) {
    Orvik::SocketBase::fillAddr(host, port, address);
}

void SocketUtil::fillAddressString(std::u16string& text, const sockaddr_in& address) {
    Orvik::SocketBase::fillAddressString(text, address);
}

std::u16string SocketUtil::getLocalIpAddress() { return Orvik::SocketBase::getLocalIpAddress(); }

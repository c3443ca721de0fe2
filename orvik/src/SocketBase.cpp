#include "orvik/SocketBase.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "SocketIo.h"
#include "orvik/Format.h"
#include "orvik/LocalAdapter.h"
#include "orvik/TextConvert.h"

namespace Orvik {

namespace {
std::atomic<int> g_wsaCounter{0};

int duplicate(int fd) { return fd < 0 ? SocketBase::kInvalidSocket : ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
}  // namespace

void SocketBase::initWsa() { g_wsaCounter.fetch_add(1); }

void SocketBase::exitWsa() { g_wsaCounter.fetch_sub(1); }

void SocketBase::fillAddr(const std::u16string& host, std::uint16_t port, sockaddr_in& address) {
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    const std::string name = toUtf8(host);
    if (name.empty() || name.size() > 4095) return;
    in_addr resolved{};
    if (!SocketIo::resolveIpv4(name, resolved)) return;
    address.sin_addr = resolved;
    address.sin_port = htons(port);
}

void SocketBase::fillAddressString(std::u16string& text, const sockaddr_in& address) {
    const auto* b = reinterpret_cast<const unsigned char*>(&address.sin_addr);
    text = format(u"%d.%d.%d.%d", unsigned{b[0]}, unsigned{b[1]}, unsigned{b[2]}, unsigned{b[3]});
}

std::u16string SocketBase::getLocalIpAddress() {
    return fromUtf8(LocalAdapter::choose(LocalAdapter::list()));
}

SocketBase::SocketBase() = default;

SocketBase::SocketBase(const SocketBase& other) : m_socket(duplicate(other.m_socket.load())) {}

SocketBase& SocketBase::operator=(const SocketBase& other) {
    if (this != &other) {
        const int copy = duplicate(other.m_socket.load());
        SocketIo::closeSocket(m_socket.exchange(copy));
    }
    return *this;
}

SocketBase::~SocketBase() {
    closeDescriptor();
    for (auto& [key, entry] : m_calls) delete entry.event;
    for (EventEx* e : m_eventPool) delete e;
}

void SocketBase::closeDescriptor() { SocketIo::closeSocket(m_socket.exchange(kInvalidSocket)); }

std::int32_t SocketBase::send(const void* data, std::uint64_t length) {
    const int fd = m_socket.load();
    if (fd < 0) return 0;
    if (length > static_cast<std::uint64_t>(INT32_MAX)) return -1;
    if (!SocketIo::sendAll(fd, data, static_cast<std::size_t>(length))) return -1;
    return static_cast<std::int32_t>(length);
}

EventEx* SocketBase::takeEvent() {
    if (!m_eventPool.empty()) {
        EventEx* e = m_eventPool.back();
        m_eventPool.pop_back();
        return e;
    }
    return new EventEx(true, false);
}

std::uint32_t SocketBase::getCallId() {
    std::lock_guard<std::mutex> lock(m_callLock);
    return m_nextCallId++;
}

std::uint32_t SocketBase::registerCall(std::uint32_t key) {
    std::lock_guard<std::mutex> lock(m_callLock);
    const std::uint32_t callId = m_nextCallId++;
    if (m_calls.find(key) == m_calls.end()) {
        m_calls.emplace(key, CallEntry{takeEvent(), callId});
    }
    return callId;
}

EventEx* SocketBase::getHandle() {
    std::lock_guard<std::mutex> lock(m_callLock);
    return takeEvent();
}

void SocketBase::releaseHandle(EventEx* event) {
    if (event == nullptr) return;
    std::lock_guard<std::mutex> lock(m_callLock);
    m_eventPool.push_back(event);
}

bool SocketBase::waitForResponse(std::uint32_t key, std::uint32_t timeoutMs) {
    EventEx* event = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_callLock);
        const auto it = m_calls.find(key);
        if (it == m_calls.end()) return false;
        event = it->second.event;  // entries live as long as the object
    }
    return event->wait(timeoutMs);
}

}  // namespace Orvik

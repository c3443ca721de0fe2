#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "orvik/CommandStream.h"
#include "orvik/EventEx.h"
#include "orvik/OrvikApi.h"

namespace Orvik {

// Common base of the command-socket classes: one TCP descriptor, the input stream that received
// bytes collect in, the table of outstanding calls and a pool of events for it. All addresses are
// IPv4.
class ORVIK_API SocketBase {
public:
    static constexpr int kInvalidSocket = -1;

    // There is no socket library to start on this platform; the calls only keep the count, so
    // that code written against the pair stays balanced.
    static void initWsa();
    static void exitWsa();
    // Family AF_INET and the host's first IPv4 address with the port in network order; an empty,
    // over-long (more than 4095 UTF-8 bytes) or unresolvable name leaves 0.0.0.0 and port 0, so
    // that the later connect or bind fails.
    static void fillAddr(const std::u16string& host, std::uint16_t port, sockaddr_in& address);
    static void fillAddressString(std::u16string& text, const sockaddr_in& address);
    // The address of the first Ethernet, wireless or mobile-broadband interface with a default
    // gateway, or empty (see LocalAdapter).
    static std::u16string getLocalIpAddress();

    // Sends every byte (a closed peer never raises SIGPIPE). The bytes sent, 0 without a socket,
    // -1 when the send failed or the length does not fit the result.
    std::int32_t send(const void* data, std::uint64_t length);
    int getDescriptor() const { return m_socket.load(); }
    // Filled and read by the owner's receive thread under the owner's receive lock.
    CommandStream& getInputStream() { return m_inputStream; }

    // Registers a call under the key and gives its id; a key already in the table keeps its entry.
    std::uint32_t registerCall(std::uint32_t key);

protected:
    SocketBase();
    // A copy gets a duplicate of the descriptor (the connection stays open until the last copy
    // closes its own), an empty input stream, call table and event pool.
    SocketBase(const SocketBase& other);
    SocketBase& operator=(const SocketBase& other);
    ~SocketBase();

    std::uint32_t getCallId();
    // An event from the pool, or a new manual-reset one; give it back with releaseHandle.
    EventEx* getHandle();
    void releaseHandle(EventEx* event);
    // Waits for the event of the call registered under the key; false on time-out or unknown key.
    bool waitForResponse(std::uint32_t key, std::uint32_t timeoutMs);

    // Takes the descriptor out of the object and closes it; closing twice does nothing.
    void closeDescriptor();
    void setDescriptor(int fd) { m_socket.store(fd); }

private:
    struct CallEntry {
        EventEx* event;
        std::uint32_t callId;
    };
    EventEx* takeEvent();

    std::mutex m_callLock;  // guards m_nextCallId, m_calls, m_eventPool
    std::uint32_t m_nextCallId = 0;
    std::map<std::uint32_t, CallEntry> m_calls;
    CommandStream m_inputStream;
    std::atomic<int> m_socket{kInvalidSocket};
    std::vector<EventEx*> m_eventPool;
};

}  // namespace Orvik

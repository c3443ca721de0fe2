#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orvik/CommandHandler.h"
#include "orvik/CritSect.h"
#include "orvik/OrvikApi.h"
#include "orvik/SocketBase.h"
#include "orvik/SocketCommand.h"
#include "orvik/SocketDisconnectCallback.h"

namespace Orvik {

class ServerSocket;

// A TCP connection of the command-socket protocol: a receive thread reads frames into commands
// (for the registered handler, else a queue), and commands are sent from any thread. It is opened
// by connect, directly or through an HTTP proxy's CONNECT method, or adopted from a server.
//
// The key stream set by initEncryption is obfuscation, not encryption: one of four fixed
// generators picked by two bits of the seed, XORed over the bytes. It hides nothing from anyone
// who has this code; use it only where the peer expects it.
//
// A malformed frame from the peer (see CommandFrame) ends the connection; getLastError says why.
// A connection is never destroyed from its own receive thread (inside the handler or the
// disconnect callback): destruction waits for that thread.
class ORVIK_API CommunicationSocket : public SocketBase {
public:
    CommunicationSocket();
    virtual ~CommunicationSocket();
    CommunicationSocket(const CommunicationSocket&) = delete;
    CommunicationSocket& operator=(const CommunicationSocket&) = delete;

    bool connect(const std::u16string& host, std::uint16_t port);
    // Through the proxy: a status 200 answer connects, and bytes after its header are the first
    // received bytes. A 407 answer waits (bounded by the authentication time-out, cancelled by
    // close) for the program to offer credentials (setPassword, then setAuthenticationValid) and
    // tries once more with them.
    bool connect(const std::u16string& host, std::uint32_t port, const std::u16string& proxyHost,
                 std::uint32_t proxyPort);
    // Adopts an accepted socket and starts the receive thread; false when a thread still runs.
    bool start(int socket, SocketDisconnectCallback<CommunicationSocket>* callback, const sockaddr_in& peer);

    // True once the whole frame went out; false without a socket or when the send fails.
    bool sendCommand(const SocketCommand& command, bool scramble = false);
    bool hasCommand();
    // The oldest queued command, now the caller's; null when none waits.
    SocketCommand* getCommand();
    // Later commands go to the handler (borrowed) instead of the queue.
    void registerCommandHandler(CommandHandler* handler);

    // Builds the key stream from the low two bits of the first seed byte; both positions restart.
    void initEncryption(const unsigned char* seed);

    // A receive thread was started.
    bool isConnected() const { return m_threadStarted.load(); }
    // The receive thread has not ended yet.
    bool isRunning() const { return m_running.load(); }
    const sockaddr_in& getAddress() const { return m_peerAddress; }
    const std::u16string& getAddressString() const { return m_peerAddressText; }
    // Why the connection ended or could not be opened; empty after an orderly close by the peer.
    std::string getLastError() const;

    // Shuts the socket down, waits for the receive thread (unless called on it), closes the socket
    // and drops the key stream. True when the receive thread is no longer running.
    // On a connection adopted from a server, close only shuts the socket down and the server frees
    // the connection once its thread has ended: do not touch it after close.
    bool close();

    // Proxy credentials, shared by every connection: the text after "Basic " (the Base64 of
    // user:password). Never logged.
    static void setPassword(const std::string& credentials);
    // Says that credentials are there to try, and wakes connections waiting for them.
    static void setAuthenticationValid(bool valid);
    // Longest wait for credentials after a 407 answer; 120 s unless set.
    static void setAuthenticationTimeout(std::uint32_t milliseconds);
    // Set when a proxy asked for credentials.
    static std::atomic<bool> m_authenticationRequired;
    static std::atomic<bool> m_authenticationValid;

private:
    friend class ServerSocket;

    bool prepareConnect();
    bool connectDirect(const std::u16string& host, std::uint16_t port);
    bool waitForCredentials();
    void startThread();
    bool ownThread() const;
    void joinThread();
    std::uint32_t readFunction();
    // Reads every complete frame of the input stream; false on a malformed one.
    bool processBuffer();
    void initEncryption(const unsigned char* key, std::uint32_t length);
    void encrypt(unsigned char* data, std::uint64_t length, bool receiving);
    void setLastError(std::string text);

    // m_receivePosition, m_keyStream: the receive lock and the send lock both, to replace; the
    // receive lock to unscramble, the send lock to scramble.
    std::uint32_t m_receivePosition = 0;
    std::uint32_t m_sendPosition = 0;
    std::vector<unsigned char> m_keyStream;
    sockaddr_in m_peerAddress{};
    std::u16string m_peerAddressText;
    std::deque<std::unique_ptr<SocketCommand>> m_queue;  // receive lock
    std::thread m_thread;                                // owner's thread only
    std::atomic<std::thread::id> m_receiveThreadId{};
    std::atomic<bool> m_threadStarted{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancel{false};
    CommandHandler* m_handler = nullptr;  // receive lock
    SocketDisconnectCallback<CommunicationSocket>* m_disconnectCallback = nullptr;
    CritSect m_sendLock;
    CritSect m_receiveLock;  // input stream, queue, handler calls
    mutable std::mutex m_errorLock;
    std::string m_lastError;  // m_errorLock
};

}  // namespace Orvik

#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"

enum TypeSocket { BlockingSocket = 0, NonBlockingSocket = 1 };

// A connected TCP socket that sends and receives narrow byte strings. Creation failures throw a
// fixed text (const char*): "INVALID_SOCKET", "Invalid SocketHandler", "Error in select".
// Copies share the descriptor; the last copy to go closes it. Creating, copying and destroying
// handlers of one socket is for one thread at a time; the counts themselves are atomic.
class ORVIK_API SocketHandler {
public:
    virtual ~SocketHandler();
    SocketHandler(const SocketHandler& other);
    SocketHandler& operator=(const SocketHandler& other);

    // Ends the connection for every copy at once (waking a thread blocked on it); sends fail from
    // then on. The descriptor is released when the last copy goes.
    void Close();

    // Both send every byte; false when the socket failed or the peer is gone (never SIGPIPE).
    bool SendBytes(const std::string& bytes);
    // Sends the text and one line feed.
    bool SendLine(std::string line);

    // Every byte already waiting, in pieces of at most 1024; empty when nothing waits (also on a
    // blocking socket). A failed receive stores errno in error and returns what came before.
    std::string ReceiveBytes(int& error);
    // One line up to and including its line feed; what was collected when the peer closes; on a
    // failure errno goes to error (EWOULDBLOCK on a non-blocking socket with nothing waiting) and
    // the bytes already taken are returned, never dropped.
    std::string ReceiveLine(int& error);

    int getDescriptor() const;
    // Port the socket is bound to, in host order; 0 when unknown.
    std::uint16_t getLocalPort() const;
    // Live handler objects of all classes.
    static int getHandlerCount() { return nofSockets_.load(); }

protected:
    // Creates a TCP socket; throws "INVALID_SOCKET".
    SocketHandler();
    // Adopts a connected descriptor.
    explicit SocketHandler(int descriptor);

private:
    friend class SocketServer;  // adopts accepted descriptors

    struct Shared {
        std::atomic<int> descriptor;
        std::atomic<int> references;
        std::atomic<bool> closed;
    };
    void releaseShared();

    static void Start();
    static void End();

    Shared* m_shared;
    static std::atomic<int> nofSockets_;
};

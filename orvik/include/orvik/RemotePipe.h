#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

#include "orvik/OrvikApi.h"

// One end of a local pipe, a Unix-domain stream socket in the user's private runtime folder
// (mode 0700). The server end receives bytes on a thread of its own and hands each read to the
// data callback; the client end writes to a server. Both ends accept only a peer of the same user.
class ORVIK_API RemotePipe {
public:
    // Called on the read thread with each read of at most the buffer size; the last argument is 0.
    using DataCallback = void (*)(RemotePipe* pipe, unsigned char* data, unsigned int length, int);
    // Kept, never called.
    using StateCallback = void (*)(RemotePipe* pipe, int);

    RemotePipe();
    // Closes the pipe if it is still open.
    virtual ~RemotePipe();
    RemotePipe(const RemotePipe&) = delete;
    RemotePipe& operator=(const RemotePipe&) = delete;

    // Sets up one end of the pipe of that name. A server starts its read thread and does not wait
    // for a client; a client connects to a running server. False for a refused name (empty, with
    // "/", "..", or too long), a buffer size of 0, a server that runs already, a name another
    // server holds, or a server of another user.
    bool init(const char16_t* name, DataCallback onData, StateCallback onState, unsigned int size,
              bool server);
    // 1 when every byte reached the server, else 0 (no connection, the server went away, or this
    // is the server end, which only receives).
    int write(const void* data, std::size_t length);
    // Ends the pipe: a server stops its read thread and removes its socket. False when nothing
    // was open, and when called from the pipe's own data callback (it would wait for itself).
    bool close();
    bool isConnected() const { return m_fd.load() >= 0; }
    const std::u16string& pipeName() const { return m_pipeName; }

    // The socket file of a pipe name; empty when the name is refused or the runtime folder cannot
    // be made private.
    static std::string socketPath(std::u16string_view name);

private:
    void readLoop();
    // Reads one client until it goes away (false) or the stop is signalled (true).
    bool serveClient(int client);

    unsigned char* m_buffer = nullptr;
    unsigned int m_size = 0;
    DataCallback m_onData = nullptr;
    StateCallback m_onState = nullptr;
    std::u16string m_pipeName;  // "\\.\pipe\" and the name, as callers know pipes
    std::string m_socketPath;
    std::atomic<int> m_fd{-1};  // the listening socket of a server, the connection of a client
    bool m_isServer = false;    // set before the read thread starts, cleared after it ended
    int m_stopFd = -1;          // eventfd that wakes the read thread
    std::thread m_readThread;
};

// The same for callers that cannot use the class, with one process-wide receive callback.
struct PipeCallbackRecord {
    void (*function)(RemotePipe* pipe, unsigned char* data, unsigned int length, int);
    void* context;  // kept with the function, never passed to it
};

ORVIK_C_API RemotePipe* createNamedPipe();
// init with a data callback that forwards to the registered function; a size below 1 is refused.
ORVIK_C_API bool openNamedPipe(RemotePipe* pipe, const char16_t* name, int size, bool server);
ORVIK_C_API void registerPipeCallback(PipeCallbackRecord record);
ORVIK_C_API bool writeNamedPipe(RemotePipe* pipe, const char* data, unsigned int length);
ORVIK_C_API bool closeNamedPipe(RemotePipe* pipe);
ORVIK_C_API void releaseNamedPipe(RemotePipe* pipe);

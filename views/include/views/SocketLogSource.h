#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vuna {

// A log source received over TCP: listens on one IPv4 address and port, and writes what the
// latest connected peer sends into a capture file that a file view follows. Views on the same
// address text share one source (AcquireSocketLogSource).
class SocketLogSource {
public:
    // Listens at once; a source that cannot bind or listen stays without a listener and says why
    // in the debug log.
    SocketLogSource(std::u16string captureFileName, uint16_t port, const std::string& address);
    ~SocketLogSource();
    SocketLogSource(const SocketLogSource&) = delete;
    SocketLogSource& operator=(const SocketLogSource&) = delete;

    const std::u16string& CaptureFileName() const { return m_captureFileName; }
    bool IsListening() const { return m_listenSocket >= 0; }
    // The port listened on (the one given, or the system's choice for 0); 0 when not listening.
    uint16_t Port() const { return m_boundPort; }
    // Why the source does not listen ("bind failed: Address already in use"); empty when it does.
    const std::u16string& FailureReason() const { return m_failure; }

    // Splits "address:port" into its two pieces; false (with why) unless there are exactly two
    // and the port is a number from 1 to 65535.
    static bool ParseAddressText(const std::u16string& text, std::string& address, uint16_t& port,
                                 std::u16string* why);

private:
    void AcceptLoop();
    void ReceiveLoop(int client);
    // Ends the connection being served and waits for its receiver.
    void EndConnection();

    std::u16string m_captureFileName;
    // Written by the constructor only, before any thread starts.
    std::u16string m_failure;
    int m_listenSocket = -1;
    uint16_t m_boundPort = 0;
    std::thread m_acceptThread;
    // The connection being served and its receiver: written by the accept thread, and by the
    // destructor only after that thread has ended.
    int m_clientSocket = -1;
    std::thread m_receiverThread;
};

// The source of the address text, shared by every view on that text; null (with why) when the
// text is not of the form address:port. UI thread only.
SocketLogSource* AcquireSocketLogSource(const std::u16string& addressText, std::u16string* why = nullptr);
// Drops one use; the last one stops the source. A pointer that is not in the table is ignored.
void ReleaseSocketLogSource(SocketLogSource* source);

}  // namespace vuna

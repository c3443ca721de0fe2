#include "orvik/CommunicationSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "SocketIo.h"
#include "orvik/CommandFrame.h"
#include "orvik/DebugMessenger.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace Orvik {

namespace {

constexpr std::size_t kReceiveBlock = 1024;
// A proxy's answer header; anything longer is not an answer we can use.
constexpr std::size_t kMaxProxyHeader = 16 * 1024;

// Key-stream constants; both peers must use the same.
constexpr std::uint32_t kKeyLength = 4096;
constexpr std::uint32_t kKeyInitialState = 0x13579BDFu;
struct Generator {
    std::uint32_t multiplier, addend;         // state advance
    std::uint8_t byteMultiplier, byteAddend;  // key byte from the old state (generators 1 to 3)
};
constexpr Generator kGenerators[4] = {
    {1103515245u, 12345u, 0, 0},
    {214013u, 2531011u, 0x6D, 0x3B},
    {1664525u, 1013904223u, 0xA7, 0x11},
    {22695477u, 1u, 0x35, 0xC9},
};

// Proxy credentials and the wait for them, shared by every connection.
std::mutex g_authLock;
std::condition_variable g_authChanged;
std::string g_password;  // g_authLock
std::atomic<std::uint32_t> g_authTimeoutMs{120000};

std::string password() {
    std::lock_guard<std::mutex> lock(g_authLock);
    return g_password;
}

void logError(const std::string& text) {
    DebugMessenger& log = DebugMessenger::getInstance();
    log.writeMessage(eLevelError, u"CommunicationSocket: %S", text);
}

// Status code of "HTTP/x.y NNN ...", or 0.
int statusCode(const std::string& header) {
    if (header.compare(0, 5, "HTTP/") != 0) return 0;
    const std::size_t space = header.find(' ');
    if (space == std::string::npos || space > header.find("\r\n") || header.size() < space + 4) return 0;
    int code = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (header[i] < '0' || header[i] > '9') return 0;
        code = code * 10 + (header[i] - '0');
    }
    if (header.size() > space + 4 && header[space + 4] != ' ' && header[space + 4] != '\r') return 0;
    return code;
}

}  // namespace

std::atomic<bool> CommunicationSocket::m_authenticationRequired{false};
std::atomic<bool> CommunicationSocket::m_authenticationValid{false};

void CommunicationSocket::setPassword(const std::string& credentials) {
    std::lock_guard<std::mutex> lock(g_authLock);
    g_password = credentials;
}

void CommunicationSocket::setAuthenticationValid(bool valid) {
    {
        std::lock_guard<std::mutex> lock(g_authLock);
        m_authenticationValid.store(valid);
    }
    g_authChanged.notify_all();
}

void CommunicationSocket::setAuthenticationTimeout(std::uint32_t milliseconds) {
    g_authTimeoutMs.store(milliseconds);
}

CommunicationSocket::CommunicationSocket() = default;

CommunicationSocket::~CommunicationSocket() {
    close();
    joinThread();
}

std::string CommunicationSocket::getLastError() const {
    std::lock_guard<std::mutex> lock(m_errorLock);
    return m_lastError;
}

void CommunicationSocket::setLastError(std::string text) {
    logError(text);
    std::lock_guard<std::mutex> lock(m_errorLock);
    m_lastError = std::move(text);
}

bool CommunicationSocket::ownThread() const { return m_receiveThreadId.load() == std::this_thread::get_id(); }

void CommunicationSocket::joinThread() {
    if (m_thread.joinable() && !ownThread()) m_thread.join();
}

bool CommunicationSocket::prepareConnect() {
    if (m_running.load()) return false;
    joinThread();
    if (m_thread.joinable()) return false;
    closeDescriptor();
    m_cancel.store(false);
    m_threadStarted.store(false);
    {
        std::lock_guard<std::mutex> lock(m_errorLock);
        m_lastError.clear();
    }
    return true;
}

bool CommunicationSocket::connectDirect(const std::u16string& host, std::uint16_t port) {
    const int fd = SocketIo::createTcpSocket();
    if (fd < 0) {
        setLastError(format("socket: %s", std::strerror(errno)));
        return false;
    }
    setDescriptor(fd);
    sockaddr_in address{};
    fillAddr(host, port, address);
    if (address.sin_port == 0) {
        setLastError(format("cannot resolve %s", toUtf8(host)));
        return false;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        setLastError(format("connect to %s:%u: %s", toUtf8(host), unsigned{port}, std::strerror(errno)));
        return false;
    }
    return true;
}

bool CommunicationSocket::connect(const std::u16string& host, std::uint16_t port) {
    if (!prepareConnect() || !connectDirect(host, port)) return false;
    startThread();
    return true;
}

bool CommunicationSocket::waitForCredentials() {
    std::unique_lock<std::mutex> lock(g_authLock);
    if (!m_authenticationValid.load()) {
        m_authenticationRequired.store(true);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(g_authTimeoutMs.load());
        // Also looks every second, for a program that sets the flag without setAuthenticationValid.
        while (!m_authenticationValid.load()) {
            if (m_cancel.load()) return false;
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) return false;
            g_authChanged.wait_for(
                lock, std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::seconds(1)));
        }
    }
    m_authenticationValid.store(false);
    return true;
}

bool CommunicationSocket::connect(const std::u16string& host, std::uint32_t port,
                                  const std::u16string& proxyHost, std::uint32_t proxyPort) {
    if (port > 0xFFFF || proxyPort > 0xFFFF) return false;
    if (!prepareConnect()) return false;
    const std::string target = toUtf8(host);
    // The host goes into the request line: a line break or blank in it would write headers of the
    // caller's choosing.
    if (target.empty() || target.find_first_of("\r\n \t") != std::string::npos) {
        setLastError("not a host name: " + target);
        return false;
    }
    for (;;) {
        if (m_cancel.load()) return false;
        const std::string credentials = password();
        if (credentials.find_first_of("\r\n") != std::string::npos) {
            setLastError("proxy credentials hold a line break");
            return false;
        }
        if (!connectDirect(proxyHost, static_cast<std::uint16_t>(proxyPort))) return false;
        const std::string request =
            credentials.empty() ? format("CONNECT %s:%u HTTP/1.0\r\n\r\n", target, port)
                                : format("CONNECT %s:%u HTTP/1.0\r\nProxy-Authorization: Basic %s\r\n\r\n",
                                         target, port, credentials);
        if (!SocketIo::sendAll(getDescriptor(), request.data(), request.size())) {
            setLastError(format("proxy request: %s", std::strerror(errno)));
            closeDescriptor();
            return false;
        }

        std::string answer;
        std::size_t headerEnd = std::string::npos;
        char block[2048];
        while (headerEnd == std::string::npos && answer.size() < kMaxProxyHeader) {
            const ssize_t got = SocketIo::receive(getDescriptor(), block, sizeof block);
            if (got <= 0) break;
            answer.append(block, static_cast<std::size_t>(got));
            headerEnd = answer.find("\r\n\r\n");
        }
        const std::string header = headerEnd == std::string::npos ? answer : answer.substr(0, headerEnd + 4);
        const int status = statusCode(header);
        if (header.empty() || header.find("ERR_CONNECT_FAIL") != std::string::npos) {
            setLastError(header.empty() ? "no answer from the proxy" : "the proxy could not connect");
            closeDescriptor();
            return false;
        }
        if (status == 407) {
            closeDescriptor();
            if (!waitForCredentials()) {
                setLastError("the proxy asks for credentials and none came");
                return false;
            }
            if (password().empty()) {
                setLastError("the proxy asks for credentials and none came");
                return false;
            }
            continue;
        }
        if (status != 200 || headerEnd == std::string::npos) {
            setLastError(format("the proxy refused: %s", header.substr(0, header.find("\r\n"))));
            closeDescriptor();
            return false;
        }
        // What followed the header is the peer's first bytes.
        if (answer.size() > headerEnd + 4) {
            std::string rest = answer.substr(headerEnd + 4);
            CritSectLock lock(m_receiveLock);
            encrypt(reinterpret_cast<unsigned char*>(rest.data()), rest.size(), true);
            getInputStream().write(rest.data(), rest.size());
        }
        startThread();
        return true;
    }
}

bool CommunicationSocket::start(int socket, SocketDisconnectCallback<CommunicationSocket>* callback,
                                const sockaddr_in& peer) {
    if (!prepareConnect()) return false;
    m_disconnectCallback = callback;
    setDescriptor(socket);
    m_peerAddress = peer;
    fillAddressString(m_peerAddressText, peer);
    startThread();
    return true;
}

void CommunicationSocket::startThread() {
    m_running.store(true);
    m_threadStarted.store(true);
    m_thread = std::thread([this] { readFunction(); });
}

std::uint32_t CommunicationSocket::readFunction() {
    m_receiveThreadId.store(std::this_thread::get_id());
    bool ok = true;
    {
        // Bytes that came with a proxy's answer.
        CritSectLock lock(m_receiveLock);
        ok = processBuffer();
    }
    unsigned char block[kReceiveBlock];
    while (ok) {
        const int fd = getDescriptor();
        const ssize_t got = SocketIo::receive(fd, block, sizeof block);
        if (got <= 0) {
            if (got < 0 && !m_cancel.load()) setLastError(format("receive: %s", std::strerror(errno)));
            break;
        }
        const auto length = static_cast<std::size_t>(got);
        CritSectLock lock(m_receiveLock);
        encrypt(block, length, true);
        if (!getInputStream().write(block, length)) {
            setLastError("received bytes do not fit the input stream");
            ok = false;
            break;
        }
        ok = processBuffer();
    }
    if (!ok) SocketIo::shutdownBoth(getDescriptor());
    m_running.store(false);
    {
        CritSectLock lock(m_receiveLock);
        if (m_handler != nullptr) m_handler->handleCommand(nullptr);
    }
    // Last touch of this object: the callback may free it once this thread is joined.
    if (m_disconnectCallback != nullptr) m_disconnectCallback->unregisterConnection(this);
    return 0;
}

bool CommunicationSocket::processBuffer() {
    CommandStream& in = getInputStream();
    bool ok = true;
    while (getDescriptor() >= 0) {
        CommandFrame::Result frame = CommandFrame::read(in);
        if (frame.status == CommandFrame::Status::Incomplete) break;
        if (frame.status == CommandFrame::Status::Malformed) {
            setLastError("malformed frame from " + toUtf8(m_peerAddressText) + ": " + frame.error);
            in.clear();
            ok = false;
            break;
        }
        if (frame.status == CommandFrame::Status::Skipped) continue;
        frame.command->peerAddress = m_peerAddressText;
        if (m_handler != nullptr) {
            m_handler->handleCommand(frame.command.release());
        } else {
            m_queue.push_back(std::move(frame.command));
        }
    }
    in.consume();
    return ok;
}

bool CommunicationSocket::sendCommand(const SocketCommand& command, bool scramble) {
    CommandStream frame = CommandFrame::write(command, getInputStream().getProtocolVersion());
    if (frame.writeFailed()) return false;
    CritSectLock lock(m_sendLock);
    const int fd = getDescriptor();
    if (fd < 0) return false;
    if (scramble) encrypt(frame.data(), frame.getSize(), false);
    return SocketIo::sendAll(fd, frame.data(), static_cast<std::size_t>(frame.getSize()));
}

bool CommunicationSocket::hasCommand() {
    CritSectLock lock(m_receiveLock);
    return !m_queue.empty();
}

SocketCommand* CommunicationSocket::getCommand() {
    CritSectLock lock(m_receiveLock);
    if (m_queue.empty()) return nullptr;
    SocketCommand* command = m_queue.front().release();
    m_queue.pop_front();
    return command;
}

void CommunicationSocket::registerCommandHandler(CommandHandler* handler) {
    CritSectLock lock(m_receiveLock);
    m_handler = handler;
}

void CommunicationSocket::initEncryption(const unsigned char* seed) {
    const Generator& g = kGenerators[seed[0] & 3u];
    const bool first = (seed[0] & 3u) == 0;
    std::vector<unsigned char> key(kKeyLength);
    std::uint32_t state = kKeyInitialState;
    for (unsigned char& k : key) {
        if (first) {
            state = state * g.multiplier + g.addend;
            k = static_cast<unsigned char>((state >> 16) & 0xFFu);
        } else {
            k = static_cast<unsigned char>(state * g.byteMultiplier + g.byteAddend);
            state = state * g.multiplier + g.addend;
        }
    }
    initEncryption(key.data(), kKeyLength);
}

void CommunicationSocket::initEncryption(const unsigned char* key, std::uint32_t length) {
    CritSectLock receiveLock(m_receiveLock);
    CritSectLock sendLock(m_sendLock);
    m_keyStream.assign(key, key + length);
    m_receivePosition = m_sendPosition = 0;
}

void CommunicationSocket::encrypt(unsigned char* data, std::uint64_t length, bool receiving) {
    if (m_keyStream.empty()) return;
    std::uint32_t& position = receiving ? m_receivePosition : m_sendPosition;
    const auto size = static_cast<std::uint32_t>(m_keyStream.size());
    for (std::uint64_t i = 0; i < length; ++i) {
        data[i] ^= m_keyStream[position];
        if (++position == size) position = 0;
    }
}

bool CommunicationSocket::close() {
    {
        std::lock_guard<std::mutex> lock(g_authLock);
        m_cancel.store(true);
    }
    g_authChanged.notify_all();
    if (m_disconnectCallback != nullptr) {
        // An adopted connection belongs to its server, which frees it once its thread has ended:
        // after the shutdown this object may already be gone.
        const bool running = m_running.load();
        SocketIo::shutdownBoth(getDescriptor());
        return !running;
    }
    SocketIo::shutdownBoth(getDescriptor());
    joinThread();
    {
        CritSectLock receiveLock(m_receiveLock);
        CritSectLock sendLock(m_sendLock);
        closeDescriptor();
        m_keyStream.clear();
        m_receivePosition = m_sendPosition = 0;
    }
    return !m_running.load();
}

}  // namespace Orvik

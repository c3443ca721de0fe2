#include "views/SocketLogSource.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <utility>

#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

constexpr size_t kChunk = 1024;

struct SourceEntry {
    int32_t uses = 0;
    std::unique_ptr<SocketLogSource> source;
};

// Keyed by the address text as given: 127.0.0.1:5000 and 127.0.0.1:05000 are two sources.
std::map<std::u16string, SourceEntry>& SourceTable() {
    static std::map<std::u16string, SourceEntry> table;
    return table;
}

std::u16string LogFailure(const char16_t* what, const std::string& address, uint16_t port, int error) {
    const std::u16string reason = std::u16string(what) + u" failed: " + Orvik::fromUtf8(std::strerror(error));
    Orvik::DebugMessenger::getInstance().writeMessage(u"Socket source %s:%d: %s", Orvik::fromUtf8(address),
                                                      int(port), reason);
    return reason;
}

// Writes all of data; false (errno set) on a write error such as a full disk.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// shutdown first: a thread blocked in accept or recv on the socket returns, which close alone
// does not guarantee on Linux.
void ShutDownAndClose(int& socket) {
    if (socket >= 0) {
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        socket = -1;
    }
}

}  // namespace

bool SocketLogSource::ParseAddressText(const std::u16string& text, std::string& address, uint16_t& port,
                                       std::u16string* why) {
    const auto refuse = [&](const char16_t* reason) {
        if (why) *why = u"\"" + text + u"\": " + reason;
        return false;
    };
    const size_t colon = text.find(u':');
    if (colon == std::u16string::npos || colon == 0 || colon + 1 == text.size() ||
        text.find(u':', colon + 1) != std::u16string::npos) {
        return refuse(u"the socket source is written address:port");
    }
    const std::string portText = Orvik::toUtf8(text.substr(colon + 1));
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    if (ec != std::errc() || end != portText.data() + portText.size() || value < 1 || value > 65535) {
        return refuse(u"the port is a number from 1 to 65535");
    }
    address = Orvik::toUtf8(text.substr(0, colon));
    port = uint16_t(value);
    return true;
}

SocketLogSource::SocketLogSource(std::u16string captureFileName, uint16_t port, const std::string& address)
    : m_captureFileName(std::move(captureFileName)) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    // A dotted IPv4 number only: host names are not looked up.
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        m_failure = LogFailure(u"address", address, port, EINVAL);
        return;
    }
    m_listenSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_listenSocket < 0) {
        m_failure = LogFailure(u"socket", address, port, errno);
        return;
    }
    if (::bind(m_listenSocket, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
        m_failure = LogFailure(u"bind", address, port, errno);
        ShutDownAndClose(m_listenSocket);
        return;
    }
    if (::listen(m_listenSocket, 1) != 0) {
        m_failure = LogFailure(u"listen", address, port, errno);
        ShutDownAndClose(m_listenSocket);
        return;
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(m_listenSocket, reinterpret_cast<sockaddr*>(&bound), &length) == 0) {
        m_boundPort = ntohs(bound.sin_port);
    }
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

SocketLogSource::~SocketLogSource() {
    // The listener first, so that no new connection takes the place of the one ended below.
    const int listening = m_listenSocket;
    if (listening >= 0) {
        ::shutdown(listening, SHUT_RDWR);
    }
    if (m_acceptThread.joinable()) {
        m_acceptThread.join();
    }
    if (listening >= 0) {
        ::close(listening);
        m_listenSocket = -1;
    }
    EndConnection();
}

void SocketLogSource::EndConnection() {
    if (m_clientSocket >= 0) {
        ::shutdown(m_clientSocket, SHUT_RDWR);
    }
    if (m_receiverThread.joinable()) {
        m_receiverThread.join();
    }
    if (m_clientSocket >= 0) {
        ::close(m_clientSocket);
        m_clientSocket = -1;
    }
}

void SocketLogSource::AcceptLoop() {
    for (;;) {
        const int client = ::accept4(m_listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        // One connection at a time: a new peer takes the place of the one served so far.
        EndConnection();
        m_clientSocket = client;
        m_receiverThread = std::thread([this, client] { ReceiveLoop(client); });
    }
}

void SocketLogSource::ReceiveLoop(int client) {
    // Each connection starts the capture afresh. Never through a link someone put in its place,
    // and readable by this user only: peers may send anything.
    const std::string path = Orvik::toUtf8(m_captureFileName);
    int capture = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (capture < 0) {
        LogFailure(u"capture file", path, 0, errno);
    }
    char buffer[kChunk];
    for (;;) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        if (capture < 0) {
            break;
        }
        // A NUL would end the line text in the view; everything else stays as received.
        std::replace(buffer, buffer + n, '\0', ' ');
        if (!WriteAll(capture, buffer, size_t(n))) {
            // What cannot be kept ends this connection's capture, said in the log.
            LogFailure(u"capture write", path, 0, errno);
            break;
        }
    }
    if (capture >= 0) {
        ::close(capture);
    }
}

SocketLogSource* AcquireSocketLogSource(const std::u16string& addressText, std::u16string* why) {
    auto& table = SourceTable();
    if (const auto it = table.find(addressText); it != table.end()) {
        ++it->second.uses;
        return it->second.source.get();
    }
    std::string address;
    uint16_t port = 0;
    if (!SocketLogSource::ParseAddressText(addressText, address, port, why)) {
        return nullptr;
    }
    auto source =
        std::make_unique<SocketLogSource>(FileSystem::getTempFileName(u".txt", true), port, address);
    SocketLogSource* raw = source.get();
    table.emplace(addressText, SourceEntry{1, std::move(source)});
    return raw;
}

void ReleaseSocketLogSource(SocketLogSource* source) {
    auto& table = SourceTable();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->second.source.get() != source) {
            continue;
        }
        if (--it->second.uses > 0) {
            return;
        }
        table.erase(it);
        return;
    }
}

}  // namespace vuna

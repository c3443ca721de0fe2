#include "orvik/RemotePipe.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace {

constexpr char16_t kPipePrefix[] = u"\\\\.\\pipe\\";

// A folder that only this user can enter: made with 0700, and refused when it is a link, belongs
// to someone else or lets others in.
bool privateFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string runtimeFolder() {
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = (base != nullptr && base[0] == '/') ? std::string(base) : std::string("/tmp");
    folder += "/vuna-pipes-" + std::to_string(geteuid());
    return privateFolder(folder) ? folder : std::string();
}

bool peerIsSameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

bool makeAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int connectTo(const std::string& path) {
    sockaddr_un addr{};
    if (!makeAddress(path, addr)) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits for fd to become readable or the stop event; true for fd.
bool waitReadable(int fd, int stopFd) {
    for (;;) {
        pollfd fds[2] = {{stopFd, POLLIN, 0}, {fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fds[0].revents != 0) return false;
        if (fds[1].revents != 0) return true;
    }
}

std::mutex g_callbackLock;
PipeCallbackRecord g_callback{nullptr, nullptr};  // guarded by g_callbackLock

void forwardToRegistered(RemotePipe* pipe, unsigned char* data, unsigned int length, int flag) {
    PipeCallbackRecord record;
    {
        const std::lock_guard<std::mutex> hold(g_callbackLock);
        record = g_callback;
    }
    if (record.function != nullptr) record.function(pipe, data, length, flag);
}

void ignoreState(RemotePipe*, int) {}

}  // namespace

RemotePipe::RemotePipe() = default;

RemotePipe::~RemotePipe() {
    if (isConnected() || m_readThread.joinable()) close();
    std::free(m_buffer);
}

std::string RemotePipe::socketPath(std::u16string_view name) {
    if (name.empty() || name.find(u'/') != std::u16string_view::npos ||
        name.find(u"..") != std::u16string_view::npos || name.find(u'\0') != std::u16string_view::npos ||
        name == u".")
        return {};
    const std::string folder = runtimeFolder();
    if (folder.empty()) return {};
    std::string path = folder + "/" + Orvik::toUtf8(name);
    sockaddr_un addr{};
    return makeAddress(path, addr) ? path : std::string();
}

bool RemotePipe::init(const char16_t* name, DataCallback onData, StateCallback onState, unsigned int size,
                      bool server) {
    if (m_readThread.joinable() || size == 0 || name == nullptr) return false;
    const std::string path = socketPath(name);
    if (path.empty()) return false;
    if (m_fd.load() >= 0) close();

    std::free(m_buffer);
    m_buffer = static_cast<unsigned char*>(std::malloc(size));
    if (m_buffer == nullptr) return false;
    m_size = size;
    m_onData = onData;
    m_onState = onState;
    m_pipeName = std::u16string(kPipePrefix) + name;
    m_socketPath = path;

    if (!server) {
        const int fd = connectTo(path);
        if (fd < 0) return false;
        if (!peerIsSameUser(fd)) {
            ::close(fd);
            return false;
        }
        shutdown(fd, SHUT_RD);  // the client end only writes
        m_fd = fd;
        return true;
    }

    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) return false;
        // A socket that still answers belongs to a running server; one that does not is left over.
        const int probe = connectTo(path);
        if (probe >= 0) {
            ::close(probe);
            return false;
        }
        unlink(path.c_str());
    }
    sockaddr_un addr{};
    makeAddress(path, addr);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A failed bind leaves the name to whoever holds it; only our own socket file is removed.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return false;
    }
    if (chmod(path.c_str(), 0600) != 0 || listen(fd, 2) != 0) {
        ::close(fd);
        unlink(path.c_str());
        return false;
    }
    m_stopFd = eventfd(0, EFD_CLOEXEC);
    if (m_stopFd < 0) {
        ::close(fd);
        unlink(path.c_str());
        return false;
    }
    m_fd = fd;
    m_isServer = true;
    m_readThread = std::thread(&RemotePipe::readLoop, this);
    return true;
}

bool RemotePipe::serveClient(int client) {
    for (;;) {
        if (!waitReadable(client, m_stopFd)) return true;
        const ssize_t n = read(client, m_buffer, m_size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (m_onData != nullptr) m_onData(this, m_buffer, static_cast<unsigned int>(n), 0);
    }
}

void RemotePipe::readLoop() {
    const int listener = m_fd.load();
    for (;;) {
        if (!waitReadable(listener, m_stopFd)) break;
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            // Out of descriptors or the like: look at the stop event a while instead of spinning.
            pollfd stop{m_stopFd, POLLIN, 0};
            if (poll(&stop, 1, 100) > 0) break;
            continue;
        }
        if (!peerIsSameUser(client)) {
            Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
            if (log.getLevel() > 2) log.writeMessage(u"Pipe %s: client of another user refused", m_pipeName);
            ::close(client);
            continue;
        }
        const bool stopped = serveClient(client);
        ::close(client);
        if (stopped) break;
    }
    m_fd = -1;
    ::close(listener);
}

int RemotePipe::write(const void* data, std::size_t length) {
    const int fd = m_fd.load();
    if (fd < 0 || m_isServer || (data == nullptr && length > 0)) return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t n = send(fd, bytes, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return 1;
}

bool RemotePipe::close() {
    if (!m_readThread.joinable()) {
        const int fd = m_fd.exchange(-1);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
    if (m_readThread.get_id() == std::this_thread::get_id()) return false;
    const std::uint64_t one = 1;
    if (::write(m_stopFd, &one, sizeof(one)) != static_cast<ssize_t>(sizeof(one))) return false;
    m_readThread.join();
    m_isServer = false;
    ::close(m_stopFd);
    m_stopFd = -1;
    unlink(m_socketPath.c_str());
    return true;
}

RemotePipe* createNamedPipe() { return new RemotePipe(); }

bool openNamedPipe(RemotePipe* pipe, const char16_t* name, int size, bool server) {
    if (pipe == nullptr || size < 1) return false;
    return pipe->init(name, forwardToRegistered, ignoreState, static_cast<unsigned int>(size), server);
}

void registerPipeCallback(PipeCallbackRecord record) {
    const std::lock_guard<std::mutex> hold(g_callbackLock);
    g_callback = record;
}

bool writeNamedPipe(RemotePipe* pipe, const char* data, unsigned int length) {
    return pipe != nullptr && pipe->write(data, length) == 1;
}

bool closeNamedPipe(RemotePipe* pipe) { return pipe != nullptr && pipe->close(); }

void releaseNamedPipe(RemotePipe* pipe) { delete pipe; }

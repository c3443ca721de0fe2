#include "platform/shell/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "orvik/ProcessServices.h"
#include "orvik/TextConvert.h"
#include "platform/windows/MessageQueue.h"

namespace plat {
namespace {

constexpr unsigned char kKindCommandLine = 0;
constexpr unsigned char kKindActivate = 1;
constexpr size_t kMaxMessage = 1 + SingleInstance::kMaxCommandLine * 2;
// How long either side waits for the other before it gives up on a hand-over.
constexpr std::chrono::milliseconds kPeerTimeout{10000};
constexpr std::chrono::milliseconds kLockTimeout{5000};
// Connections read at the same time; more are closed at once, so that a flood of them cannot use
// up the descriptors of the process.
constexpr size_t kMaxConnections = 32;

std::u16string g_pendingCommandLine;

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// The folder must be ours alone: a directory (not a link to one), owned by us, open to nobody else.
bool PrepareFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsUs(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Waits for fd to become ready until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(left.count()));
        if (n > 0) return (p.revents & (events | POLLHUP)) != 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

bool WriteAll(int fd, const unsigned char* data, size_t size,
              std::chrono::steady_clock::time_point deadline) {
    while (size > 0) {
        if (!WaitFor(fd, POLLOUT, deadline)) return false;
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Reads until the peer ends its side; false when it sends more than a hand-over can hold.
bool ReadMessage(int fd, std::string& out, std::chrono::steady_clock::time_point deadline) {
    char buffer[1024];
    for (;;) {
        if (!WaitFor(fd, POLLIN, deadline)) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, size_t(n));
        if (out.size() > kMaxMessage) return false;
    }
}

std::u16string Truncated(std::u16string_view text) {
    std::u16string cut(text.substr(0, SingleInstance::kMaxCommandLine));
    // Never hand over half of a surrogate pair.
    if (cut.size() < text.size() && !cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF)
        cut.pop_back();
    return cut;
}

}  // namespace

// Reads every connection through its own notifier and buffer, so that a client that sends slowly
// or not at all never holds up the window; the deadline only drops such a connection.
class SingleInstance::Listener {
public:
    // fd stays the caller's.
    Listener(int fd, Hwnd target) : m_fd(fd), m_target(target), m_notifier(fd, QSocketNotifier::Read) {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { Accept(); });
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    struct Connection {
        explicit Connection(int socket) : fd(socket), notifier(socket, QSocketNotifier::Read) {}
        Fd fd;
        std::string message;
        QSocketNotifier notifier;
        QTimer deadline;
    };

    // Counts the listener's calls on the stack: the frame's handler may run a loop of its own.
    class Busy {
    public:
        explicit Busy(Listener& listener) : m_listener(listener) {
            if (m_listener.m_depth++ == 0) m_listener.m_dropped.clear();
        }
        ~Busy() { --m_listener.m_depth; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Listener& m_listener;
    };

    void Accept() {
        const Busy busy(*this);
        for (;;) {
            const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (!PeerIsUs(fd) || m_connections.size() >= kMaxConnections) {
                ::close(fd);
                continue;
            }
            const uint64_t id = m_nextId++;
            auto connection = std::make_unique<Connection>(fd);
            QObject::connect(&connection->notifier, &QSocketNotifier::activated, [this, id] { Read(id); });
            connection->deadline.setSingleShot(true);
            QObject::connect(&connection->deadline, &QTimer::timeout, [this, id] { Drop(id); });
            connection->deadline.start(kPeerTimeout);
            m_connections.emplace(id, std::move(connection));
            // Bytes may have come before the notifier existed.
            Read(id);
        }
    }

    void Read(uint64_t id) {
        const Busy busy(*this);
        const auto it = m_connections.find(id);
        if (it == m_connections.end()) return;
        Connection& connection = *it->second;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(connection.fd.get(), buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n < 0) return Drop(id);
            if (n == 0) break;
            connection.message.append(buffer, size_t(n));
            if (connection.message.size() > kMaxMessage) return Drop(id);
        }
        std::string message = std::move(connection.message);
        // The answer tells the sender that its command line was read: it goes before the work,
        // which may take long (a message box of the frame). A sender that gave up meanwhile
        // reported its files as not taken, so they are not taken.
        const unsigned char ack = 1;
        const bool answered = ::send(connection.fd.get(), &ack, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
        Drop(id);
        if (answered) Deliver(message);
    }

    void Deliver(const std::string& message) {
        if (message.empty()) return;
        const unsigned char kind = static_cast<unsigned char>(message[0]);
        if (kind != kKindCommandLine && kind != kKindActivate) return;
        std::u16string text;
        for (size_t i = 1; i + 1 < message.size(); i += 2) {
            text += char16_t(static_cast<unsigned char>(message[i]) |
                             (static_cast<unsigned char>(message[i + 1]) << 8));
        }
        // The frame's handler may run a loop of its own, in which the next hand-over arrives.
        std::u16string outer = std::exchange(g_pendingCommandLine, Truncated(text));
        static const MsgId command = RegisterWindowMessage(u"CMainFrame::Command");
        SendMessage(m_target, command, kind, 0);
        g_pendingCommandLine = std::move(outer);
    }

    // Called from the connection's own notifier or timer, which must outlive the call: the
    // connection ends now, its objects go at the next event of the listener that no call of it
    // is inside.
    void Drop(uint64_t id) {
        const auto it = m_connections.find(id);
        if (it == m_connections.end()) return;
        Connection& connection = *it->second;
        connection.notifier.setEnabled(false);
        connection.deadline.stop();
        ::close(connection.fd.release());
        m_dropped.push_back(std::move(it->second));
        m_connections.erase(it);
    }

    int m_fd;
    Hwnd m_target;
    QSocketNotifier m_notifier;
    std::map<uint64_t, std::unique_ptr<Connection>> m_connections;
    std::vector<std::unique_ptr<Connection>> m_dropped;
    uint64_t m_nextId = 0;
    int m_depth = 0;
};

SingleInstance::SingleInstance(std::u16string folder) {
    if (folder.empty()) {
        const std::u16string runtime = getEnvVar(u"XDG_RUNTIME_DIR");
        if (!runtime.empty() && runtime.front() == u'/') {
            m_folder = Orvik::toUtf8(runtime) + "/vuna";
        } else {
            m_folder = "/tmp/vuna-" + std::to_string(::geteuid());
        }
    } else {
        m_folder = Orvik::toUtf8(folder);
    }
    m_socketPath = m_folder + "/vuna-commandline";
}

SingleInstance::~SingleInstance() {
    if (m_listenFd < 0) return;
    m_listener.reset();
    // Under the lock, so that a start at this moment sees either a listener or no socket.
    const Fd lock(Lock());
    ::unlink(m_socketPath.c_str());
    ::close(m_listenFd);
}

int SingleInstance::Lock() const {
    const std::string path = m_socketPath + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    // Held only across a few calls; a holder that stopped (Ctrl+Z) must not stop this start too.
    const auto deadline = std::chrono::steady_clock::now() + kLockTimeout;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
            ::close(fd);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return fd;
}

SingleInstance::Result SingleInstance::SendCommandLine(std::u16string_view commandLine) {
    return Send(kKindCommandLine, Truncated(commandLine));
}

SingleInstance::Result SingleInstance::SendActivate() { return Send(kKindActivate, {}); }

SingleInstance::Result SingleInstance::Send(unsigned char kind, std::u16string_view text) {
    struct stat st {};
    if (::lstat(m_folder.c_str(), &st) != 0) return errno == ENOENT ? Result::NoneRunning : Result::Failed;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return Result::Refused;
    if (::lstat(m_socketPath.c_str(), &st) != 0)
        return errno == ENOENT ? Result::NoneRunning : Result::Failed;
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) return Result::Refused;

    sockaddr_un address{};
    if (!FillAddress(m_socketPath, address)) return Result::Failed;
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return Result::Failed;
    // connect waits while the listener's queue is full, but not for ever.
    const timeval wait{long(kPeerTimeout.count() / 1000), 0};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A socket file left behind by an instance that died, or one that is about to listen.
        return errno == ECONNREFUSED ? Result::NoneRunning : Result::Failed;
    }
    if (!PeerIsUs(fd.get())) return Result::Refused;

    std::string message(1, char(kind));
    for (const char16_t c : text) {
        message += char(c & 0xFF);
        message += char(c >> 8);
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + kPeerTimeout;
    if (!WriteAll(fd.get(), reinterpret_cast<const unsigned char*>(message.data()), message.size(), deadline))
        return Result::Failed;
    ::shutdown(fd.get(), SHUT_WR);
    std::string answer;
    if (!ReadMessage(fd.get(), answer, deadline) || answer.empty()) return Result::Failed;
    return Result::Delivered;
}

SingleInstance::Claim SingleInstance::ClaimPrimary() {
    if (m_listenFd >= 0) return Claim::Primary;
    if (!PrepareFolder(m_folder)) return Claim::Failed;
    sockaddr_un address{};
    if (!FillAddress(m_socketPath, address)) return Claim::Failed;
    // Every instance takes the lock from its probe to its listen, so a socket that refuses a
    // probe under the lock was left by one that died, never one that is about to listen.
    const Fd lock(Lock());
    if (lock.get() < 0) return Claim::Failed;

    struct stat st {};
    if (::lstat(m_socketPath.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) return Claim::Failed;
        Fd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (probe.get() < 0) return Claim::Failed;
        // A listener whose queue is full makes connect wait; it is alive all the same.
        const timeval wait{1, 0};
        ::setsockopt(probe.get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
            errno == EAGAIN)
            return Claim::OtherListens;
        if (errno != ECONNREFUSED) return Claim::Failed;
        ::unlink(m_socketPath.c_str());
    }

    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return Claim::Failed;
    // Bound by a start that takes no lock (an older build): that one is the first instance.
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno == EADDRINUSE ? Claim::OtherListens : Claim::Failed;
    if (::listen(fd.get(), SOMAXCONN) != 0) {
        ::unlink(m_socketPath.c_str());
        return Claim::Failed;
    }
    m_listenFd = fd.release();
    return Claim::Primary;
}

bool SingleInstance::Listen(Hwnd target) {
    if (m_listener || !MessageQueue::IsUiThread() || ClaimPrimary() != Claim::Primary) return false;
    m_listener = std::make_unique<Listener>(m_listenFd, target);
    return true;
}

std::u16string SingleInstance::ReadCommandLine() { return g_pendingCommandLine; }

}  // namespace plat

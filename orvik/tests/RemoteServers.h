#pragma once

// Real servers on 127.0.0.1 for the remote-file tests: an HTTP(S) server over cpp-httplib that
// serves files the test changes while it runs and logs every request, and a raw TCP server whose
// sessions misbehave on purpose (stall, ignore ranges, answer nonsense).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "orvik/Base64.h"
#include "orvik/PasswordScrambling.h"
#include "orvik/RemoteAccessSettings.h"

// The served files and the log of what the servers were asked.
class ServedFiles {
public:
    void put(const std::string& path, const std::string& content) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_files[path] = content;
    }
    std::optional<std::string> get(const std::string& path) const {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_files.find(path);
        if (it == m_files.end()) return std::nullopt;
        return it->second;
    }
    // "METHOD path" followed by " range=..." and " auth=..." when the request had them.
    void log(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(line);
    }
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }
    void clearLog() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.clear();
    }
    // Files under /private/ need this Basic login.
    void requireLogin(const std::string& user, const std::string& password) {
        std::lock_guard<std::mutex> lock(m_lock);
        const std::string pair = user + ":" + password;
        m_auth = "Basic " + Orvik::Base64::encode(reinterpret_cast<const unsigned char*>(pair.data()),
                                                  static_cast<std::uint32_t>(pair.size()));
    }
    std::string requiredAuth() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_auth;
    }

private:
    mutable std::mutex m_lock;  // guards everything below
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_requests;
    std::string m_auth;
};

inline std::string basicAuth(const std::string& pair) {
    return "Basic " + Orvik::Base64::encode(reinterpret_cast<const unsigned char*>(pair.data()),
                                            static_cast<std::uint32_t>(pair.size()));
}

// Last-Modified of every served file: 2025-01-01 00:00:00 UTC.
constexpr std::int64_t kServedFileTime = 1735689600;

class HttpServer {
public:
    // With certificate and key files the server speaks HTTPS.
    explicit HttpServer(ServedFiles& files, const std::string& certFile = {}, const std::string& keyFile = {})
        : m_files(files), m_tls(!certFile.empty()) {
        if (m_tls) {
            m_server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
        } else {
            m_server = std::make_unique<httplib::Server>();
        }
        m_server->Get(R"(/(.*))",
                      [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        if (m_port > 0) {
            m_thread = std::thread([this] { m_server->listen_after_bind(); });
            for (int i = 0; i < 200 && !m_server->is_running(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }
    ~HttpServer() {
        m_server->stop();
        if (m_thread.joinable()) m_thread.join();
    }
    bool running() const { return m_port > 0 && m_server->is_running(); }
    int port() const { return m_port; }
    std::string url(const std::string& path) const {
        return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    void serve(const httplib::Request& req, httplib::Response& res) {
        std::string line = req.method + " " + req.path;
        if (req.has_header("Range")) line += " range=" + req.get_header_value("Range");
        if (req.has_header("Authorization")) line += " auth=" + req.get_header_value("Authorization");
        m_files.log(line);
        if (req.path.rfind("/private/", 0) == 0 &&
            req.get_header_value("Authorization") != m_files.requiredAuth()) {
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"test\"");
            return;
        }
        // /moved/URL redirects to URL.
        if (req.path.rfind("/moved/", 0) == 0) {
            res.status = 302;
            res.set_header("Location", req.path.substr(7));
            return;
        }
        const auto content = m_files.get(req.path);
        if (!content) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
            return;
        }
        res.set_header("Last-Modified", "Wed, 01 Jan 2025 00:00:00 GMT");
        res.set_content(*content, "text/plain");
    }

    ServedFiles& m_files;
    bool m_tls;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = -1;
};

// A TCP server on 127.0.0.1 that runs session(fd, stop) for every connection, each on its own
// thread. Sessions that wait must return once stop is set.
class RawServer {
public:
    using Session = std::function<void(int fd, const std::atomic<bool>& stop)>;

    explicit RawServer(Session session) : m_session(std::move(session)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 16) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { acceptLoop(); });
    }
    ~RawServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (std::thread& t : m_sessions) t.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    std::string url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int connections() const { return m_connections.load(); }

    // The request head (up to the empty line); empty when the peer closed first.
    static std::string readRequest(int fd, const std::atomic<bool>& stop) {
        std::string head;
        char c;
        while (!stop && head.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            if (::recv(fd, &c, 1, 0) != 1) return {};
            head.push_back(c);
        }
        return head;
    }
    static void send(int fd, const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    // Holds the connection open, silent, until the peer closes it or the server stops.
    static void stall(int fd, const std::atomic<bool>& stop) {
        char c;
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && ::recv(fd, &c, 1, 0) <= 0) return;
        }
    }

private:
    void acceptLoop() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++m_connections;
            m_sessions.emplace_back([this, fd] {
                m_session(fd, m_stop);
                ::close(fd);
            });
        }
    }

    Session m_session;
    int m_listen = -1;
    int m_port = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
    std::vector<std::thread> m_sessions;  // only the accept thread adds, before the destructor joins
};

// A self-signed certificate for 127.0.0.1 and localhost, which is its own CA.
inline bool makeCertificate(const std::string& dir) {
    const std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout '" + dir +
        "/key.pem' -out '" + dir + "/cert.pem' -days 2 -subj /CN=localhost " +
        "-addext subjectAltName=IP:127.0.0.1,DNS:localhost >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Puts the remote-access settings back as they were when the test began.
class ScopedRemoteSettings {
public:
    ScopedRemoteSettings() : m_saved(RemoteAccessSettings::get()) {}
    ~ScopedRemoteSettings() { RemoteAccessSettings::set(m_saved); }
    template <class F>
    void change(F f) {
        RemoteAccessSettings s = RemoteAccessSettings::get();
        f(s);
        RemoteAccessSettings::set(s);
    }

private:
    RemoteAccessSettings m_saved;
};

// A text of n bytes whose every prefix differs from that of another seed.
inline std::string sample(std::size_t n, char seed = 'a') {
    std::string s;
    s.reserve(n);
    for (std::size_t i = 0; i < n; ++i) s.push_back(i % 41 == 40 ? '\n' : static_cast<char>(seed + (i % 26)));
    return s;
}

inline std::u16string scrambled(const std::u16string& plain) { return Orvik::scramblePassword(plain); }

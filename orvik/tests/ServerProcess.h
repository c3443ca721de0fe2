/*
 * Runs one child process for a test and helps to find its program, pick its port and wait until it
 * listens. A caller typically takes a path from find() and a port from freePort(), passes both on
 * through start(), and then calls waitForPort(), because a successful spawn says nothing about the
 * server being ready. The child's pid is the only state; it is -1 while there is no child, and the
 * destructor stops a child that is still held.
 */
#pragma once

// A server program run by a test: started with an argument vector, ended with the test.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess() { stop(); }
    // Two objects with the same pid would both signal and reap the one child.
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Output and errors go to logFile.
    bool start(const std::vector<std::string>& argv, const std::string& logFile) {
        // The pointers borrow the strings in argv, which outlive the spawn call. argv needs at
        // least one element, and the first must be a path, since posix_spawn does not search PATH.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is opened first and then duplicated to 2; the actions run in this order,
        // and sharing one open file keeps output and errors from overwriting each other.
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // After a failed spawn the pid's value is unspecified.
        if (rc != 0) m_pid = -1;
        return rc == 0;
    }
    void stop() {
        // The guard matters beyond saving a call: kill() with 0 or -1 would signal a whole group
        // of processes.
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    bool alive() const {
        if (m_pid <= 0) return false;
        int status = 0;
        return ::waitpid(m_pid, &status, WNOHANG) == 0;
    }

    // Until 127.0.0.1:port accepts a connection (or timeoutMs passed).
    static bool waitForPort(int port, int timeoutMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            // A new socket for each attempt, since POSIX leaves a socket's state unspecified after
            // a failed connect.
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<std::uint16_t>(port));
            const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            ::close(s);
            if (ok) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // A port that was free a moment ago.
    static int freePort() {
        // Binding with port 0 lets the kernel choose, and getsockname reads the choice back. The
        // result is -1 if either call fails.
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        int port = -1;
        if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
            port = ntohs(addr.sin_port);
        }
        ::close(s);
        return port;
    }
    // The first of the programs that exists, or empty.
    static std::string find(const std::vector<std::string>& candidates) {
        for (const std::string& c : candidates) {
            if (::access(c.c_str(), X_OK) == 0) return c;
        }
        return {};
    }

private:
    pid_t m_pid = -1;
};

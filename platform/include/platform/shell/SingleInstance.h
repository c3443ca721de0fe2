#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Hwnd.h"

namespace plat {

// Hands a second start's command line to the instance that already runs, over a Unix domain
// socket in a per-user folder of mode 0700. Either side trusts the other only when the folder, the
// socket and the peer's credentials (SO_PEERCRED) all belong to the same user.
//
// The receiving side sends the registered message "CMainFrame::Command" to its window: wParam 0
// when a command line waits (read it with ReadCommandLine inside the handler), 1 when it is only
// asked to come to the front. The sender waits until the whole text has been read, which the
// receiver answers before it sends the message; a text whose sender gave up is not acted on.
class SingleInstance {
public:
    enum class Result { Delivered, NoneRunning, Refused, Failed };
    enum class Claim { Primary, OtherListens, Failed };

    // At most this many UTF-16 units of a command line are handed over.
    static constexpr size_t kMaxCommandLine = 2047;

    // folder empty: $XDG_RUNTIME_DIR/vuna, or /tmp/vuna-<uid> without a runtime folder.
    explicit SingleInstance(std::u16string folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The second instance. Delivered and Failed end the start; NoneRunning starts normally, and so
    // does Refused (nothing was sent, as the folder, socket or listener is not the user's own).
    Result SendCommandLine(std::u16string_view commandLine);
    Result SendActivate();

    // Makes this the instance that takes hand-overs: of instances that claim at once, exactly one
    // gets Primary, and every other OtherListens (hand the command line to it). Hand-overs wait
    // in the socket's queue until Listen. Failed when the folder or socket is not the user's own.
    Claim ClaimPrimary();

    // The first instance, on the user-interface thread: claims when it has not, then accepts
    // hand-overs for target until this object goes. False when the folder is not safe or another
    // instance already listens.
    bool Listen(Hwnd target);

    // The command line of the hand-over being delivered; empty outside the message.
    static std::u16string ReadCommandLine();

    const std::string& SocketPath() const { return m_socketPath; }

private:
    class Listener;
    Result Send(unsigned char kind, std::u16string_view text);
    // The lock file of the claim, held while the descriptor is open; -1 when it cannot be had.
    int Lock() const;

    std::string m_folder;
    std::string m_socketPath;
    int m_listenFd = -1;
    std::unique_ptr<Listener> m_listener;
};

}  // namespace plat

#pragma once

#include <memory>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat {

// Puts a file descriptor on the user-interface thread's loop: when it becomes ready for what the
// watch waits for, the message is posted to the window once (wParam: the descriptor), and the
// watch rests until Rearm, so that a descriptor that stays ready never floods the queue. The
// descriptor stays the caller's and must outlive the watch. User-interface thread only.
class FdWatch {
public:
    FdWatch(int fd, Hwnd target, MsgId message);
    ~FdWatch();
    FdWatch(const FdWatch&) = delete;
    FdWatch& operator=(const FdWatch&) = delete;

    // Waits again, for reading always and for writing when asked.
    void Rearm(bool write);
    // Stops waiting until the next Rearm.
    void Pause();

private:
    struct Notifiers;
    std::unique_ptr<Notifiers> m_notifiers;
};

}  // namespace plat

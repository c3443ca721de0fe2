#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Msg.h"

namespace plat {

class IdleHandler;
class MessageFilter;

// The main loop of the user-interface thread. The object registers itself as the thread's loop
// for its lifetime, so that windows created before Run can add their filters and idle handlers.
class MessageLoop {
public:
    MessageLoop();
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // The loop registered last on the user-interface thread, or null.
    static MessageLoop* Current();

    // Adding twice keeps one entry; removing an unknown one gives false.
    bool AddMessageFilter(MessageFilter* filter);
    bool RemoveMessageFilter(MessageFilter* filter);
    bool AddIdleHandler(IdleHandler* handler);
    bool RemoveIdleHandler(IdleHandler* handler);

    // Offers the message to the filters, the last registered first, until one takes it.
    bool PreTranslateMessage(Msg& msg);
    // Calls every idle handler; false, which ends the idle pass.
    bool OnIdle(int32_t idleCount);

    // Runs until WM_QUIT and returns its exit code. Idle handlers run when the queue has run empty,
    // then not again until a message other than mouse moves, paints and system timers arrives.
    int32_t Run();

    // Messages that do not count as new input for idle processing.
    static bool IsIdleMessage(const Msg& msg);

private:
    std::vector<MessageFilter*> m_filters;
    std::vector<IdleHandler*> m_idleHandlers;
    MessageLoop* m_previous = nullptr;
};

}  // namespace plat

/*
 * Runs a message loop: idle work while nothing waits, then a blocking fetch of the next message. A
 * fetched message goes to the filters first, and is translated and dispatched only if none of them
 * takes it. Loops constructed on the UI thread are chained through g_current, so a nested loop is
 * the current one until it is destroyed.
 */
#include "platform/windows/MessageLoop.h"

#include <algorithm>

#include "QueueInternal.h"
#include "platform/windows/IdleHandler.h"
#include "platform/windows/MessageFilter.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"

namespace plat {

namespace {

// The system timer message of carets and menus; not new input either.
constexpr MsgId kSystemTimer = 0x0118;
constexpr MsgId kNcMouseMove = 0x00A0;

MessageLoop* g_current = nullptr;

// Refuses null and duplicates, so an item is in the list at most once and a single RemoveOne takes
// it out.
template <typename T>
bool AddOnce(std::vector<T*>& list, T* item) {
    if (!item || std::find(list.begin(), list.end(), item) != list.end()) {
        return false;
    }
    list.push_back(item);
    return true;
}

template <typename T>
bool RemoveOne(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

}  // namespace

MessageLoop::MessageLoop() {
    if (MessageQueue::IsUiThread()) {
        m_previous = g_current;
        g_current = this;
    }
}

MessageLoop::~MessageLoop() {
    if (g_current == this) {
        g_current = m_previous;
    }
}

MessageLoop* MessageLoop::Current() { return MessageQueue::IsUiThread() ? g_current : nullptr; }

bool MessageLoop::AddMessageFilter(MessageFilter* filter) { return AddOnce(m_filters, filter); }

bool MessageLoop::RemoveMessageFilter(MessageFilter* filter) { return RemoveOne(m_filters, filter); }

bool MessageLoop::AddIdleHandler(IdleHandler* handler) { return AddOnce(m_idleHandlers, handler); }

bool MessageLoop::RemoveIdleHandler(IdleHandler* handler) { return RemoveOne(m_idleHandlers, handler); }

bool MessageLoop::PreTranslateMessage(Msg& msg) {
    // A copy: a filter may remove itself (its window closing) while it is asked.
    const std::vector<MessageFilter*> filters = m_filters;
    // The filter added last is asked first. Looking it up in m_filters again skips one that an
    // earlier filter removed during this pass.
    for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
        if (std::find(m_filters.begin(), m_filters.end(), *it) != m_filters.end() &&
            (*it)->PreTranslateMessage(msg)) {
            return true;
        }
    }
    return false;
}

bool MessageLoop::OnIdle(int32_t) {
    const std::vector<IdleHandler*> handlers = m_idleHandlers;
    for (IdleHandler* handler : handlers) {
        if (std::find(m_idleHandlers.begin(), m_idleHandlers.end(), handler) != m_idleHandlers.end()) {
            handler->OnIdle();
        }
    }
    // False tells Run that idle work is finished until a message that passes IsIdleMessage
    // arrives.
    return false;
}

// Tells whether idle work should run again after msg. Mouse moves, painting and timer ticks do not
// restart it.
bool MessageLoop::IsIdleMessage(const Msg& msg) {
    switch (msg.message) {
        case WM_MOUSEMOVE:
        case kNcMouseMove:
        case WM_PAINT:
        case kSystemTimer:
            return false;
        default:
            return true;
    }
}

int32_t MessageLoop::Run() {
    bool doIdle = true;
    int32_t idleCount = 0;
    for (;;) {
        Msg msg;
        // The peek leaves the message in place for GetMessage below.
        while (doIdle && !PeekMessage(msg, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) {
                doIdle = false;
            }
        }
        const int got = GetMessage(msg);
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            return int32_t(msg.wParam);
        }
        if (PreTranslateMessage(msg)) {
            // DispatchMessage would have reported the message as done; a filtered one never gets
            // there, so it is reported here.
            detail::PostedMessageDone(msg.hwnd, msg.message, msg.lParam);
        } else {
            TranslateMessage(msg);
            DispatchMessage(msg);
        }
        if (IsIdleMessage(msg)) {
            doIdle = true;
            idleCount = 0;
        }
    }
}

}  // namespace plat

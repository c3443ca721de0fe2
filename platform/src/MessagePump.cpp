/*
 * Fetches, waits for and dispatches the UI thread's messages on top of Qt's event processing. Find
 * looks without waiting, and GetMessage and WaitPumping let Qt wait between looks. PumpScope
 * records the event-loop level, so that the queue's wake handler leaves posted messages to a pump
 * at that level. Quit is a flag with an exit code, not a queued message, and so shows up only
 * after posted messages and painting have run out.
 */
#include "platform/windows/MessagePump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "QueueInternal.h"
#include "WindowManager.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/UiWaitEvent.h"

namespace plat {

namespace {

std::atomic<bool> g_quitPending{false};
std::atomic<int32_t> g_quitCode{0};

// The event-loop level of the innermost pump that is looking for messages; -1 for none.
int g_pumpLevel = -1;

// Marks the pump as the queue's consumer while it looks for messages, and restores the outer one.
class PumpScope {
public:
    PumpScope() : m_saved(g_pumpLevel) { g_pumpLevel = QThread::currentThread()->loopLevel(); }
    ~PumpScope() { g_pumpLevel = m_saved; }
    PumpScope(const PumpScope&) = delete;
    PumpScope& operator=(const PumpScope&) = delete;

private:
    int m_saved;
};

bool CanPump() { return QCoreApplication::instance() && MessageQueue::IsUiThread(); }

Msg ToMsg(const detail::QueuedMessage& q) { return {q.hwnd, q.msg, q.wParam, q.lParam}; }

// The next message without waiting: posted ones first, then painting, then a pending quit.
bool Find(Msg& msg, bool remove) {
    for (;;) {
        detail::QueuedMessage q;
        if (detail::TakePosted(q, remove)) {
            msg = ToMsg(q);
            return true;
        }
        // Paint handlers may have posted messages, which go before further painting and before a
        // quit, so the search starts again.
        if (detail::PaintPass() > 0) {
            continue;
        }
        if (g_quitPending.load()) {
            if (remove) {
                g_quitPending.store(false);
            }
            msg = {Hwnd(), WM_QUIT, WParam(g_quitCode.load()), 0};
            return true;
        }
        return false;
    }
}

}  // namespace

namespace detail {

// With a pump at level 1, a nested QEventLoop at level 2 gets false here, and the wake handler
// delivers the messages itself.
bool PumpTakesPosted() { return g_pumpLevel >= 0 && QThread::currentThread()->loopLevel() == g_pumpLevel; }

}  // namespace detail

// Returns 1 for a message, 0 for quit and -1 when there is no application or the thread is the
// wrong one.
int GetMessage(Msg& msg) {
    if (!CanPump()) {
        return -1;
    }
    PumpScope scope;
    for (;;) {
        if (Find(msg, true)) {
            return msg.message == WM_QUIT ? 0 : 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool PeekMessage(Msg& msg, uint32_t removeFlags) {
    if (!CanPump()) {
        return false;
    }
    PumpScope scope;
    // Qt's waiting events run first, since their handlers may post the message that Find then
    // returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return Find(msg, (removeFlags & PM_REMOVE) != 0);
}

LResult DispatchMessage(const Msg& msg) {
    if (msg.message == WM_QUIT || !MessageQueue::IsUiThread()) {
        return 0;
    }
    WindowManager& manager = WindowManager::Instance();
    Window* w = manager.Lookup(msg.hwnd);
    const LResult result = w ? manager.Dispatch(*w, msg.hwnd, msg.message, msg.wParam, msg.lParam) : 0;
    detail::PostedMessageDone(msg.hwnd, msg.message, msg.lParam);
    return result;
}

bool TranslateMessage(const Msg&) { return false; }

void PostQuitMessage(int32_t exitCode) {
    // The code is stored before the flag, so whoever sees the flag also sees its code.
    g_quitCode.store(exitCode);
    g_quitPending.store(true);
    detail::WakeQueue();
}

bool PumpPendingMessages() {
    Msg msg;
    while (PeekMessage(msg, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The peek above took the quit away; posting it again lets the outer loop end too.
            PostQuitMessage(int32_t(msg.wParam));
            return false;
        }
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return true;
}

bool WaitPumping(UiWaitEvent& event, uint32_t timeoutMs) {
    if (!CanPump()) {
        return event.IsSet();
    }
    const QDeadlineTimer deadline{qint64(timeoutMs)};
    while (!event.IsSet()) {
        if (!PumpPendingMessages()) {
            break;
        }
        // The handlers just run may have set the event or used up the time.
        if (event.IsSet() || deadline.hasExpired()) {
            break;
        }
        // The timer only ends the wait at the deadline; Set wakes it sooner through the queue.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(int(deadline.remainingTime()));
        // Under this scope a wake only ends the wait; the messages stay for PumpPendingMessages in
        // the next round.
        PumpScope scope;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return event.IsSet();
}

void UiWaitEvent::Set() {
    m_set.store(true);
    detail::WakeQueue();
}

}  // namespace plat

/*
 * Queues messages posted from any thread and delivers them on the UI thread, while sent messages
 * go straight to the window's dispatch. A push wakes the application's event loop, with at most
 * one wake outstanding. The wake handler leaves the messages to an active pump or else delivers a
 * limited batch and paints. ProcessPending instead goes on until neither messages nor painting are
 * left.
 */
#include "platform/windows/MessageQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "QueueInternal.h"
#include "WindowManager.h"
#include "platform/core/Messages.h"

namespace plat {

namespace {

struct PostedMessage {
    Hwnd hwnd;
    MsgId msg;
    WParam wParam;
    LParam lParam;
};

class PostedQueue {
public:
    static PostedQueue& Instance() {
        static PostedQueue queue;
        return queue;
    }

    void Push(const PostedMessage& m) {
        {
            std::lock_guard lock(m_mutex);
            m_messages.push_back(m);
        }
        // Woken after the lock is released, so the queue's mutex is not held while Qt is called.
        detail::WakeQueue();
    }
    bool Pop(PostedMessage& m) {
        std::lock_guard lock(m_mutex);
        if (m_messages.empty()) {
            return false;
        }
        m = m_messages.front();
        m_messages.pop_front();
        return true;
    }
    bool Front(PostedMessage& m) {
        std::lock_guard lock(m_mutex);
        if (m_messages.empty()) {
            return false;
        }
        m = m_messages.front();
        return true;
    }
    size_t Size() {
        std::lock_guard lock(m_mutex);
        return m_messages.size();
    }

    // True from the moment a wake is queued until RunFromEventLoop starts; further pushes in
    // between add no second wake.
    std::atomic<bool> wakePending{false};

private:
    std::mutex m_mutex;
    std::deque<PostedMessage> m_messages;
};

// Returns whether the window still existed. The message is reported as done in both cases.
bool Deliver(const PostedMessage& m) {
    Window* w = WindowManager::Instance().Lookup(m.hwnd);
    if (!w) {
        detail::PostedMessageDone(m.hwnd, m.msg, m.lParam);
        return false;
    }
    WindowManager::Instance().Dispatch(*w, m.hwnd, m.msg, m.wParam, m.lParam);
    detail::PostedMessageDone(m.hwnd, m.msg, m.lParam);
    return true;
}

// What the event loop runs on a wake: the messages that were waiting when it started, so that a
// window posting to itself does not starve Qt's own events, then painting once the queue is empty.
void RunFromEventLoop() {
    PostedQueue& queue = PostedQueue::Instance();
    // Cleared before the messages are taken, so one posted during this run queues a wake of its
    // own.
    queue.wakePending.store(false);
    // A message loop takes the messages itself, through its filters.
    if (detail::PumpTakesPosted()) {
        return;
    }
    // With three messages waiting and a handler that posts a fourth, three are delivered now and
    // the fourth waits for the next wake.
    size_t batch = queue.Size();
    PostedMessage m;
    while (batch-- > 0 && queue.Pop(m)) {
        Deliver(m);
    }
    if (queue.Size() == 0) {
        detail::PaintPass();
    }
    if (queue.Size() != 0) {
        detail::WakeQueue();
    }
}

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

}  // namespace

namespace detail {

void WakeQueue() {
    QCoreApplication* app = QCoreApplication::instance();
    // The application is tested first: without one the flag stays unset, since no handler would
    // run to clear it.
    if (!app || PostedQueue::Instance().wakePending.exchange(true)) {
        return;
    }
    // A queued call runs later on the application's thread, even when the caller is already on it.
    QMetaObject::invokeMethod(app, &RunFromEventLoop, Qt::QueuedConnection);
}

}  // namespace detail

// --- Message loop access -------------------------------------------------------------------------

namespace detail {

bool TakePosted(QueuedMessage& out, bool remove) {
    PostedQueue& queue = PostedQueue::Instance();
    PostedMessage m;
    // Without remove the message stays at the front, and the next call finds it again.
    if (remove ? !queue.Pop(m) : !queue.Front(m)) {
        return false;
    }
    out = {m.hwnd, m.msg, m.wParam, m.lParam};
    return true;
}

}  // namespace detail

// -------------------------------------------------------------------------------------------------

namespace {

std::mutex g_wrongThreadSendLock;
WrongThreadSendHook g_wrongThreadSendHook;  // under g_wrongThreadSendLock

void ReportWrongThreadSend([[maybe_unused]] Hwnd hwnd, [[maybe_unused]] MsgId msg) {
#ifndef NDEBUG
    // The hook is copied and called outside the lock, so it may itself call
    // SetWrongThreadSendHook. With NDEBUG defined nothing is reported.
    WrongThreadSendHook hook;
    {
        std::lock_guard lock(g_wrongThreadSendLock);
        hook = g_wrongThreadSendHook;
    }
    if (hook) {
        hook(hwnd, msg);
        return;
    }
    std::fprintf(stderr,
                 "SendMessage of message 0x%04x to window 0x%llx from a thread other than the windows' own\n",
                 unsigned(msg), static_cast<unsigned long long>(hwnd.Value()));
    std::abort();
#endif
}

}  // namespace

void SetWrongThreadSendHook(WrongThreadSendHook hook) {
    std::lock_guard lock(g_wrongThreadSendLock);
    g_wrongThreadSendHook = std::move(hook);
}

// Runs the window's handler before returning. From another thread nothing is delivered and the
// result is 0, as it is for an unknown window.
LResult SendMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam) {
    if (!MessageQueue::IsUiThread()) {
        ReportWrongThreadSend(hwnd, msg);
        return 0;
    }
    Window* w = WindowManager::Instance().Lookup(hwnd);
    return w ? WindowManager::Instance().Dispatch(*w, hwnd, msg, wParam, lParam) : 0;
}

// True means queued, not delivered: the window is looked up at delivery, and the message is
// dropped if it is gone by then.
bool PostMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam) {
    if (!hwnd) {
        return false;
    }
    PostedQueue::Instance().Push({hwnd, msg, wParam, lParam});
    return true;
}

// The same name gives the same id for the life of the process. Only ASCII letters are folded, so
// "Refresh" and "REFRESH" share an id while accented letters keep their case. Returns 0 for an
// empty name, or for a new one once the range is used up.
MsgId RegisterWindowMessage(std::u16string_view name) {
    if (name.empty()) {
        return 0;
    }
    static std::mutex mutex;
    static std::unordered_map<std::u16string, MsgId> ids;
    static MsgId next = kFirstRegisteredMessage;
    std::u16string key(name);
    for (char16_t& c : key) {
        c = FoldAscii(c);
    }
    std::lock_guard lock(mutex);
    if (const auto it = ids.find(key); it != ids.end()) {
        return it->second;
    }
    if (next > kLastRegisteredMessage) {
        return 0;
    }
    ids.emplace(std::move(key), next);
    return next++;
}

size_t MessageQueue::ProcessPending() {
    if (!IsUiThread()) {
        return 0;
    }
    PostedQueue& queue = PostedQueue::Instance();
    size_t total = 0;
    for (;;) {
        size_t round = 0;
        PostedMessage m;
        while (queue.Pop(m)) {
            round += Deliver(m) ? 1 : 0;
        }
        round += detail::PaintPass();
        // A round may count nothing and yet leave messages that were posted during it, so the
        // queue is checked as well.
        if (round == 0 && queue.Size() == 0) {
            return total;
        }
        total += round;
    }
}

bool MessageQueue::IsUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, whichever thread asks counts as the UI thread.
    return !app || app->thread() == QThread::currentThread();
}

}  // namespace plat

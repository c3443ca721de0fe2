#include "orvik/EventEx.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "orvik/DebugMessenger.h"
#include "orvik/ThreadId.h"

namespace {

// One thread inside waitAny. It registers with every event it waits for, so that a set() of any
// of them wakes it without the events sharing a lock.
struct Waiter {
    std::mutex mutex;
    std::condition_variable cv;
    bool woken = false;
};

}  // namespace

struct EventEx::State {
    std::mutex mutex;
    bool signalled = false;
    bool manualReset = false;
    std::vector<Waiter*> waiters;
};

namespace {

// Takes the signal if there is one; registers the waiter otherwise, in the same critical section
// so that a set() in between cannot be missed.
bool takeOrRegister(EventEx::State& s, Waiter* w) {
    std::lock_guard<std::mutex> g(s.mutex);
    if (s.signalled) {
        if (!s.manualReset) s.signalled = false;
        return true;
    }
    if (w) s.waiters.push_back(w);
    return false;
}

void unregister(EventEx::State& s, Waiter* w) {
    std::lock_guard<std::mutex> g(s.mutex);
    auto it = std::find(s.waiters.begin(), s.waiters.end(), w);
    if (it != s.waiters.end()) {
        *it = s.waiters.back();
        s.waiters.pop_back();
    }
}

}  // namespace

EventEx::EventEx() = default;

EventEx::EventEx(bool manualReset, bool initialState) { create(manualReset, initialState); }

EventEx::~EventEx() = default;

bool EventEx::create(bool manualReset, bool initialState) {
    auto s = std::make_unique<State>();
    s->manualReset = manualReset;
    s->signalled = initialState;
    m_state = std::move(s);
    m_manualReset = manualReset;
    m_initialState = initialState;
    return true;
}

int EventEx::set() {
    if (!m_state) return EBADF;
    if (getTrace()) {
        auto& log = Orvik::DebugMessenger::getInstance();
        if (log.getLevel() > 2) log.writeMessage(u"Fire from %X", Orvik::currentThreadId());
    }
    std::lock_guard<std::mutex> g(m_state->mutex);
    m_state->signalled = true;
    for (Waiter* w : m_state->waiters) {
        std::lock_guard<std::mutex> wg(w->mutex);
        w->woken = true;
        w->cv.notify_one();
    }
    return 0;
}

int EventEx::reset() {
    if (!m_state) return EBADF;
    std::lock_guard<std::mutex> g(m_state->mutex);
    m_state->signalled = false;
    return 0;
}

int EventEx::close() {
    if (!m_state) return EBADF;
    m_state.reset();
    return 0;
}

bool EventEx::wait(std::uint32_t timeoutMs) {
    EventEx* self = this;
    return waitAny(&self, 1, timeoutMs) == 0;
}

int EventEx::waitAny(EventEx* const* events, std::size_t count, std::uint32_t timeoutMs) {
    if (count == 0 || count > static_cast<std::size_t>(INT32_MAX)) return kWaitFailed;
    for (std::size_t i = 0; i < count; ++i) {
        if (!events[i] || !events[i]->m_state) return kWaitFailed;
    }
    const bool infinite = timeoutMs == kInfinite;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Waiter w;
    for (;;) {
        {
            std::lock_guard<std::mutex> g(w.mutex);
            w.woken = false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (takeOrRegister(*events[i]->m_state, &w)) {
                for (std::size_t j = 0; j < i; ++j) unregister(*events[j]->m_state, &w);
                return static_cast<int>(i);
            }
        }
        bool timedOut = false;
        {
            std::unique_lock<std::mutex> lk(w.mutex);
            if (infinite)
                w.cv.wait(lk, [&] { return w.woken; });
            else
                timedOut = !w.cv.wait_until(lk, deadline, [&] { return w.woken; });
        }
        for (std::size_t i = 0; i < count; ++i) unregister(*events[i]->m_state, &w);
        if (timedOut) {
            // A last look: a signal that came with the time-out still counts.
            for (std::size_t i = 0; i < count; ++i) {
                if (takeOrRegister(*events[i]->m_state, nullptr)) return static_cast<int>(i);
            }
            return kWaitTimeout;
        }
    }
}

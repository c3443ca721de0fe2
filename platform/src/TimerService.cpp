#include "platform/windows/TimerService.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "QueueInternal.h"
#include "WindowManager.h"
#include "platform/windows/Clock.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/TestClock.h"

namespace plat {

namespace {

class RealClock : public Clock {
public:
    uint64_t NowMs() const override {
        using namespace std::chrono;
        return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

struct TimerEntry {
    Hwnd hwnd;
    uintptr_t id;
    uint32_t interval;
    uint64_t due;
    uint64_t order;  // when the timer was last set, for equal due times
};

// Timers of the user-interface thread. Under the real clock one Qt timer waits for the earliest
// due time; under a test clock nothing runs until the clock is advanced.
class Timers {
public:
    static Timers& Instance() {
        static Timers timers;
        return timers;
    }

    Clock& CurrentClock() { return m_clock ? *m_clock : m_real; }
    bool UsingTestClock() const { return m_clock != nullptr; }

    void UseClock(Clock* clock) {
        m_clock = clock;
        Arm();
    }

    bool Set(Hwnd hwnd, uintptr_t id, uint32_t interval) {
        WindowState* st = WindowManager::Instance().State(hwnd);
        if (!st || st->destroying || !MessageQueue::IsUiThread()) {
            return false;
        }
        interval = std::max(interval, TimerService::kMinimumInterval);
        const uint64_t due = CurrentClock().NowMs() + interval;
        if (TimerEntry* e = Find(hwnd, id)) {
            e->interval = interval;
            e->due = due;
            e->order = ++m_order;
        } else {
            m_entries.push_back({hwnd, id, interval, due, ++m_order});
        }
        Arm();
        return true;
    }

    bool Kill(Hwnd hwnd, uintptr_t id) {
        if (!MessageQueue::IsUiThread()) {
            return false;
        }
        const auto removed =
            std::erase_if(m_entries, [&](const TimerEntry& e) { return e.hwnd == hwnd && e.id == id; });
        Arm();
        return removed > 0;
    }

    void KillAll(Hwnd hwnd) {
        std::erase_if(m_entries, [&](const TimerEntry& e) { return e.hwnd == hwnd; });
        Arm();
    }

    // The timer to fire next among those due at or before limit.
    TimerEntry* Next(uint64_t limit) {
        TimerEntry* next = nullptr;
        for (TimerEntry& e : m_entries) {
            if (e.due <= limit &&
                (!next || e.due < next->due || (e.due == next->due && e.order < next->order))) {
                next = &e;
            }
        }
        return next;
    }

    // Fires the earliest timer due at or before limit; returns false when none is.
    bool FireNext(uint64_t limit) {
        TimerEntry* next = Next(limit);
        if (!next) {
            return false;
        }
        // The next period counts from this tick, so a late loop never fires a burst of catch-up ticks.
        const uint64_t now = CurrentClock().NowMs();
        next->due = now + next->interval;
        const TimerEntry fired = *next;
        Window* w = WindowManager::Instance().Lookup(fired.hwnd);
        if (!w) {
            KillAll(fired.hwnd);
            return true;
        }
        WindowManager::Instance().Dispatch(*w, fired.hwnd, WM_TIMER, WParam(fired.id), 0);
        // A slow handler must not leave the next tick due at once: the loop rests a whole interval
        // after every tick, which is what keeps a 0 ms timer from spinning.
        if (TimerEntry* again = Find(fired.hwnd, fired.id); again && again->order == fired.order) {
            again->due = std::max(again->due, CurrentClock().NowMs() + again->interval);
        }
        return true;
    }

    void Arm() {
        if (UsingTestClock() || m_entries.empty()) {
            if (m_qtTimer) {
                m_qtTimer->stop();
            }
            return;
        }
        if (!m_qtTimer) {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app) {
                return;
            }
            m_qtTimer = new QTimer(app);
            m_qtTimer->setSingleShot(true);
            m_qtTimer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_qtTimer, &QTimer::timeout, [this] { OnRealTimer(); });
        }
        uint64_t earliest = UINT64_MAX;
        for (const TimerEntry& e : m_entries) {
            earliest = std::min(earliest, e.due);
        }
        const uint64_t now = m_real.NowMs();
        m_qtTimer->start(int(earliest > now ? std::min<uint64_t>(earliest - now, INT32_MAX) : 0));
    }

    void OnRealTimer() {
        // Only the timers due when the tick started: each fire moves its due time past now.
        const uint64_t now = m_real.NowMs();
        while (!UsingTestClock() && FireNext(now)) {
        }
        Arm();
    }

private:
    TimerEntry* Find(Hwnd hwnd, uintptr_t id) {
        for (TimerEntry& e : m_entries) {
            if (e.hwnd == hwnd && e.id == id) {
                return &e;
            }
        }
        return nullptr;
    }

    RealClock m_real;
    Clock* m_clock = nullptr;
    std::vector<TimerEntry> m_entries;
    uint64_t m_order = 0;
    QPointer<QTimer> m_qtTimer;
};

}  // namespace

namespace detail {

void KillWindowTimers(Hwnd hwnd) { Timers::Instance().KillAll(hwnd); }

}  // namespace detail

bool SetTimer(Hwnd hwnd, uintptr_t id, uint32_t intervalMs) {
    return Timers::Instance().Set(hwnd, id, intervalMs);
}

bool KillTimer(Hwnd hwnd, uintptr_t id) { return Timers::Instance().Kill(hwnd, id); }

uint32_t GetTickCount() { return uint32_t(Timers::Instance().CurrentClock().NowMs()); }

uint64_t GetTickCount64() { return Timers::Instance().CurrentClock().NowMs(); }

void TimerService::UseClock(Clock* clock) { Timers::Instance().UseClock(clock); }

void TimerService::AdvanceTestClock(TestClock& clock, uint64_t ms) {
    const uint64_t target = clock.m_now + ms;
    Timers& timers = Timers::Instance();
    // Only the installed clock drives the timers; advancing another one just moves its time.
    const bool driving = &timers.CurrentClock() == &clock;
    while (driving) {
        const TimerEntry* next = timers.Next(target);
        if (!next) {
            break;
        }
        clock.m_now = std::max(clock.m_now, next->due);
        timers.FireNext(clock.m_now);
        MessageQueue::ProcessPending();
    }
    clock.m_now = target;
}

void TestClock::Advance(uint64_t ms) { TimerService::AdvanceTestClock(*this, ms); }

}  // namespace plat

#pragma once

#include <atomic>

namespace plat {

// A manual-reset event that a worker thread sets and the user-interface thread waits on while it
// keeps dispatching (WaitPumping).
class UiWaitEvent {
public:
    // Any thread; wakes a waiting user-interface thread.
    void Set();
    void Reset() { m_set.store(false); }
    bool IsSet() const { return m_set.load(); }

private:
    std::atomic<bool> m_set{false};
};

}  // namespace plat

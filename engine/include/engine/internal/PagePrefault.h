#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vuna {

// Has the kernel map the pages of fresh memory on a thread of its own, a short way ahead of the
// code that writes there: a list of millions of matches written under a lock then costs that
// lock the copying, not tens of thousands of page faults. Only page tables change, never the
// contents, and no further than the window ahead of what was written, so room that is never
// used stays unmapped. Stop (or the destructor) ends the work within one slice and waits for it:
// the range must stay allocated until then.
class PagePrefault {
public:
    PagePrefault() = default;
    ~PagePrefault() { Stop(); }
    PagePrefault(const PagePrefault&) = delete;
    PagePrefault& operator=(const PagePrefault&) = delete;

    // Starts on [data, data + bytes) after stopping any earlier range; nothing where the range is
    // small, the kernel cannot or no thread can be started.
    void Start(void* data, std::size_t bytes);
    // The writer has come up to written: the pages up to the window beyond it are mapped next.
    void Advance(const void* written);
    void Stop();

private:
    void Run(std::uintptr_t begin, std::uintptr_t end);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::uintptr_t m_limit = 0;  // under m_lock: map up to here
    bool m_stop = false;         // under m_lock
    std::thread m_thread;
};

}  // namespace vuna

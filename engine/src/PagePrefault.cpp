#include "engine/internal/PagePrefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace vuna {

namespace {

constexpr std::uintptr_t kLeast = 8 << 20;     // below this the writer's own faults cost little
constexpr std::uintptr_t kWindow = 256 << 20;  // mapped ahead of the writer at most
constexpr std::uintptr_t kSlice = 2 << 20;     // one advice; a stop waits for one at most

}  // namespace

void PagePrefault::Start(void* data, std::size_t bytes) {
    Stop();
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (data == nullptr || end <= begin || end - begin < kLeast) return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = false;
        m_limit = begin + kWindow;
    }
    try {
        m_thread = std::thread([this, begin, end] { Run(begin, end); });
    } catch (const std::system_error&) {
        // No thread: the writer faults the pages in itself.
    }
#else
    (void)data;
    (void)bytes;
#endif
}

void PagePrefault::Run(std::uintptr_t begin, std::uintptr_t end) {
#ifdef MADV_POPULATE_WRITE
    for (std::uintptr_t at = begin; at < end;) {
        std::uintptr_t limit = 0;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [&] { return m_stop || m_limit > at; });
            if (m_stop) return;
            limit = std::min(m_limit, end);
        }
        const std::uintptr_t step = std::min(kSlice, limit - at);
        // A kernel without the advice refuses it: the writer faults the pages in itself.
        if (::madvise(reinterpret_cast<void*>(at), step, MADV_POPULATE_WRITE) != 0) return;
        at += step;
    }
#else
    (void)begin;
    (void)end;
#endif
}

void PagePrefault::Advance(const void* written) {
    if (!m_thread.joinable()) return;
    const std::uintptr_t limit = reinterpret_cast<std::uintptr_t>(written) + kWindow;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (limit <= m_limit) return;
        m_limit = limit;
    }
    m_wake.notify_one();
}

void PagePrefault::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

}  // namespace vuna

#pragma once

#include <atomic>
#include <cstdint>

#include "orvik/OrvikApi.h"
#include "orvik/OrvikThread.h"

namespace Orvik {

class ThreadPool;

// A thread of a ThreadPool: each time it is woken it takes and runs packages until the pool has
// none for it, then registers itself as idle (or parked) again.
class ORVIK_API PoolThread : public OrvikThread {
public:
    // Starts the thread, which waits to be woken; throws std::system_error when it cannot start.
    PoolThread(ThreadPool* pool, std::int32_t index);
    ~PoolThread() override;

    std::int32_t getIndex() const { return m_index.load(std::memory_order_relaxed); }
    // The pool renumbers its threads when it releases one.
    void setIndex(std::int32_t index) { m_index.store(index, std::memory_order_relaxed); }

protected:
    void run() override;

private:
    ThreadPool* m_pool;
    std::atomic<std::int32_t> m_index;
};

}  // namespace Orvik

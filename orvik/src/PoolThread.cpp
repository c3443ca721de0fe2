#include "orvik/PoolThread.h"

#include <exception>

#include "orvik/DebugMessenger.h"
#include "orvik/ThreadPool.h"
#include "orvik/WorkPackage.h"

namespace Orvik {
namespace {

void runPackage(WorkPackage* package, std::int32_t index) {
    const bool deleteAfterRun = package->getDeleteAfterRun();
    // A throwing package must not take the process down with it (the thread would terminate it).
    try {
        package->run(index);
    } catch (const std::exception& e) {
        DebugMessenger::getInstance().writeMessage(eLevelError, u"Work package %p failed with exception: %S",
                                                   static_cast<const void*>(package), e.what());
    } catch (...) {
        DebugMessenger::getInstance().writeMessage(
            eLevelError, u"Work package %p failed with unknown exception", static_cast<const void*>(package));
    }
    if (deleteAfterRun) delete package;
}

}  // namespace

PoolThread::PoolThread(ThreadPool* pool, std::int32_t index) : m_pool(pool), m_index(index) { start(); }

PoolThread::~PoolThread() { stop(); }

void PoolThread::run() {
    for (;;) {
        if (WorkPackage* package = m_pool->getPackage()) {
            runPackage(package, getIndex());
            continue;
        }
        // Queued after the look under the lock: take it rather than go idle.
        if (m_pool->shallContinue()) continue;
        m_pool->registerIdle(this);
        return;
    }
}

}  // namespace Orvik

#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

namespace Orvik {

// A unit of background work for a ThreadPool. The pool owns a package from addPackage until its
// run() has returned; then it deletes the package if the delete-after-run flag is set, otherwise
// the package is its creator's again. ThreadPool::clear deletes queued packages whatever the flag.
class ORVIK_API WorkPackage {
public:
    explicit WorkPackage(bool deleteAfterRun = false) : m_deleteAfterRun(deleteAfterRun) {}

    // Called on a pool thread, outside the pool's lock. threadIndex is the thread's current
    // position in the pool; it can change between packages and is no identity of the thread.
    // An exception that leaves run() is caught and logged by the pool.
    virtual void run(std::int32_t threadIndex) = 0;
    virtual ~WorkPackage();

    WorkPackage(const WorkPackage&) = delete;
    WorkPackage& operator=(const WorkPackage&) = delete;

    // The pool reads the flag before it calls run(): a package without it may be deleted by its
    // owner as soon as its run() has told the owner it is done.
    bool getDeleteAfterRun() const { return m_deleteAfterRun; }
    void setDeleteAfterRun(bool deleteAfterRun) { m_deleteAfterRun = deleteAfterRun; }

private:
    friend class ThreadPool;

    WorkPackage* m_next = nullptr;  // the pool's queue runs through its packages
    bool m_deleteAfterRun;
};

}  // namespace Orvik

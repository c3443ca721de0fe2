#pragma once

#include "engine/VirtualLineFile.h"

namespace vuna {

// Holds a line file's block lock for one scope; on leaving it, the notices raised meanwhile go
// to the view once this thread holds the lock no more.
class VUNA_SCOPED_CAPABILITY VirtualLineFile::BlockLockScope {
public:
    explicit BlockLockScope(VirtualLineFile& file) VUNA_ACQUIRE(file.m_index.Lock()) : m_file(file) {
        m_file.m_index.Lock().Lock();
    }
    ~BlockLockScope() VUNA_RELEASE() {
        m_file.m_index.Lock().Unlock();
        m_file.DeliverNotices();
    }
    BlockLockScope(const BlockLockScope&) = delete;
    BlockLockScope& operator=(const BlockLockScope&) = delete;

private:
    VirtualLineFile& m_file;
};

}  // namespace vuna

#pragma once

#include "engine/SharedFileHandle.h"

namespace vuna {

// One use of a SharedFileHandle for a scope: acquired on construction, counted off on
// destruction unless the acquire failed.
class SharedFileHandleUse {
public:
    explicit SharedFileHandleUse(SharedFileHandle& handle) : m_handle(handle.Acquire()), m_owner(&handle) {}
    ~SharedFileHandleUse() {
        if (m_handle != -1) m_owner->ReleaseUse();
    }
    SharedFileHandleUse(const SharedFileHandleUse&) = delete;
    SharedFileHandleUse& operator=(const SharedFileHandleUse&) = delete;

    bool IsValid() const { return m_handle != -1; }
    int Handle() const { return m_handle; }

private:
    int m_handle;
    SharedFileHandle* m_owner;
};

}  // namespace vuna

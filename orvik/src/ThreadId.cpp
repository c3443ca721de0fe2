/*
 * Asks the kernel once per thread for its id and caches it.
 */
#include "orvik/ThreadId.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace Orvik {

std::uint32_t currentThreadId() {
    thread_local const auto id = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    return id;
}

}  // namespace Orvik

#include "engine/internal/JoinAndDeleteThread.h"

#include <system_error>

namespace vuna {

void JoinAndDeleteThread(std::thread** thread) {
    if (thread == nullptr || *thread == nullptr) return;
    // A thread cannot wait for itself; saying so here keeps the thread known to the runtime
    // (a join of itself would consume its identity before failing).
    if ((*thread)->get_id() == std::this_thread::get_id())
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    (*thread)->join();
    delete *thread;
    *thread = nullptr;
}

}  // namespace vuna

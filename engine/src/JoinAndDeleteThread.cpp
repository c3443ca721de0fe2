#include "engine/internal/JoinAndDeleteThread.h"

namespace vuna {

void JoinAndDeleteThread(std::thread** thread) {
    if (thread == nullptr || *thread == nullptr) return;
    (*thread)->join();
    delete *thread;
    *thread = nullptr;
}

}  // namespace vuna

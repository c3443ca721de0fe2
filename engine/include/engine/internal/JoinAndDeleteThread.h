#pragma once

#include <thread>

namespace vuna {

// Joins *thread, deletes it and sets *thread to null; does nothing when *thread is null.
// Joining follows std::thread::join: a thread that is not joinable raises std::system_error with
// invalid_argument, joining from the thread itself with resource_deadlock_would_occur; the thread
// object is then left in place.
void JoinAndDeleteThread(std::thread** thread);

}  // namespace vuna

#include "platform/windows/UiCall.h"

#include <QCoreApplication>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/windows/MessageQueue.h"

namespace plat {

namespace {

struct CallState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ran = false;
};

// Finishes the call when the queued functor goes, run or not: an application that ends with the
// call still queued deletes it unrun, and the caller must not wait for ever.
struct Completion {
    std::shared_ptr<CallState> state;
    ~Completion() {
        std::lock_guard lock(state->mutex);
        state->finished = true;
        state->done.notify_all();
    }
};

}  // namespace

bool RunOnUiThread(const std::function<void()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return false;
    }
    if (MessageQueue::IsUiThread()) {
        call();
        return true;
    }
    auto state = std::make_shared<CallState>();
    {
        auto completion = std::make_shared<Completion>();
        completion->state = state;
        QMetaObject::invokeMethod(
            app,
            [completion, &call] {
                call();
                completion->state->ran = true;
            },
            Qt::QueuedConnection);
    }
    std::unique_lock lock(state->mutex);
    state->done.wait(lock, [&] { return state->finished; });
    return state->ran;
}

}  // namespace plat

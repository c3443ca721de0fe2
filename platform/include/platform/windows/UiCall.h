#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace plat {

// Runs a call on the user-interface thread and waits for it: from a worker thread it is queued
// for the thread's event loop or message pump; on the user-interface thread it runs at once.
// False when it could not run (no application, or the application is ending).
bool RunOnUiThread(const std::function<void()>& call);

// The same for a call with a result; empty when it could not run.
template <typename F>
auto CallOnUiThread(F&& call) -> std::optional<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    std::optional<R> result;
    if (!RunOnUiThread([&] { result.emplace(call()); })) {
        return std::nullopt;
    }
    return result;
}

}  // namespace plat

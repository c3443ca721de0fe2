#pragma once

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "orvik/PerformanceTimer.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Window.h"
#include "toolkit/ProgressDlg.h"
#include "views/PumpingWait.h"
#include "views/ViewHost.h"
#include "config/ConfigWrappers.h"

namespace vuna {

// Gives the status text of a running operation; asked on the user-interface thread on every pass
// of the runner's wait loop.
class TextUpdater {
public:
    virtual ~TextUpdater() = default;
    virtual std::u16string GetStatusText() = 0;
};

// One run of an operation under the progress dialog. The worker reaches progress, the cancel
// flag and done from its own thread: they are atomics, done stored with release after the
// result, so that the user-interface thread reads a complete result once it sees done.
template <class R>
struct ProgressTask {
    TextUpdater* textSource = nullptr;
    bool indeterminate = false;
    int32_t expectedDuration = 0;  // hundredths of a second, time-driven mode only
    bool timeDriven = false;
    std::atomic<bool> cancelRequested{false};
    // Set to 1 together with cancelRequested, for engine operations that read a byte flag.
    std::atomic<uint8_t>* cancelByte = nullptr;
    int32_t showDelay = 500;
    std::atomic<uint16_t> progress{0};
    R result{};
    std::u16string caption;
    std::atomic<bool> done{false};
};

// Runs work(args..., &progress, &cancelRequested) on a thread of its own while this thread shows
// the progress dialog (hidden for showDelay) and keeps dispatching messages; returns the result
// once the worker has ended, also after Cancel. The worker is joined before the return. A thread
// that cannot be created raises std::system_error with the dialog closed and the cursor back.
template <class R, class Work, class... Args>
R RunWithProgress(ProgressTask<R>& task, Work&& work, Args&&... args) {
    ::PerformanceTimer timer(true);
    const plat::Hwnd focus = plat::GetFocus();
    task.done.store(false, std::memory_order_relaxed);
    ViewHost* host = GetViewHost();
    const plat::Hwnd mainWindow = host ? host->MainWindow() : plat::Hwnd();
    // Closes of views and of the frame wait until the run is over: the worker may use them.
    const PumpingWait pumping;
    // A negative maximum makes the bar a marquee.
    CProgressDlg dialog(task.caption, 0, task.indeterminate ? -1 : 100, task.showDelay);
    const plat::HCursor oldCursor = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
    const plat::Hwnd dialogWindow = dialog.Create(mainWindow);
    if (dialogWindow) {
        plat::SetFocus(dialogWindow);
    }
    const auto closeDialog = [&] {
        if (dialogWindow && plat::IsWindow(dialogWindow)) {
            plat::SendMessage(dialogWindow, plat::WM_CLOSE);
            plat::DestroyWindow(dialogWindow);
        }
        plat::SetCursor(oldCursor);
        if (focus && plat::IsWindow(focus)) {
            plat::SetFocus(focus);
        }
    };
    std::thread worker;
    try {
        worker = std::thread([&] {
            task.result = std::invoke(work, args..., &task.progress, &task.cancelRequested);
            task.done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        closeDialog();
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "cannot start the worker of \"" + Orvik::toUtf8(task.caption) + "\"");
    }
    bool quit = false;
    int32_t quitCode = 0;
    int64_t lastTenths = -1;
    while (!task.done.load(std::memory_order_acquire)) {
        if (dialog.cancelled) {
            task.cancelRequested.store(true, std::memory_order_relaxed);
            if (task.cancelByte) task.cancelByte->store(1, std::memory_order_relaxed);
        }
        const std::u16string text = task.textSource ? task.textSource->GetStatusText() : std::u16string();
        const char16_t* shown = task.textSource ? text.c_str() : nullptr;
        if (task.timeDriven) {
            const int64_t tenths = int64_t(timer.lap() * 10.0);
            if (tenths > lastTenths) {
                lastTenths = tenths;
                const int64_t duration = std::max<int32_t>(task.expectedDuration, 1);
                task.progress.store(uint16_t(std::min<int64_t>(tenths * 1000 / duration, 100)));
                if (dialogWindow) dialog.SetProgress(task.progress.load(), shown);
            }
        } else if (dialogWindow) {
            dialog.SetProgress(task.progress.load(std::memory_order_relaxed), shown);
        }
        plat::Msg msg;
        while (plat::PeekMessage(msg, plat::PM_REMOVE)) {
            if (msg.message == plat::WM_QUIT) {
                // Ends the program once the run has returned.
                quit = true;
                quitCode = int32_t(msg.wParam);
                break;
            }
            plat::DispatchMessage(msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    closeDialog();
    worker.join();
    if (quit) {
        plat::PostQuitMessage(quitCode);
    }
    return std::move(task.result);
}

// The record of one run of the frame's long operations (opening a session or a file group,
// fetching remote files, downloading an update): the run's settings and state, the text result
// of the string forms and the number of the integer form.
struct ProgressWorker {
    ProgressTask<std::u16string> run;
    int64_t number = 0;
};

using ProgressPosition = std::atomic<uint16_t>*;
using ProgressCancel = std::atomic<bool>*;
// The work of the four forms: what each receives besides the position and the cancel flag. The
// configuration the first two receive is a clone of the caller's, made on this thread before the
// worker starts: the user-interface thread keeps dispatching and may change or release the
// original (reference counts are not atomic).
using FileGroupWork = std::function<void(std::u16string& result, CIFileGroup group, int64_t first,
                                         int64_t second, ProgressPosition position, ProgressCancel cancel)>;
using SessionWork = std::function<void(std::u16string& result, CISession session, int64_t first,
                                       int64_t second, ProgressPosition position, ProgressCancel cancel)>;
using IntegerWork = std::function<int64_t(void* data, int64_t first, int64_t second,
                                          ProgressPosition position, ProgressCancel cancel)>;
using PlainWork =
    std::function<void(std::u16string& result, ProgressPosition position, ProgressCancel cancel)>;

namespace progress_detail {

template <class Handle>
Handle CloneForWorker(const Handle& handle) {
    return handle.get() ? Handle(handle.get()->Clone(), true) : Handle();
}

template <class Handle, class Work>
std::u16string RunWithHandle(ProgressWorker& worker, const Work& work, const Handle& handle, int64_t first,
                             int64_t second) {
    Handle clone = CloneForWorker(handle);
    worker.run.result = RunWithProgress(
        worker.run, [&work, &clone, first, second](ProgressPosition position, ProgressCancel cancel) {
            std::u16string result;
            work(result, clone, first, second, position, cancel);
            return result;
        });
    // The clone goes here, on this thread, after the worker has been joined.
    clone = Handle();
    return worker.run.result;
}

}  // namespace progress_detail

inline std::u16string RunWithProgress(ProgressWorker& worker, const FileGroupWork& work,
                                      const CIFileGroup& group, int64_t first, int64_t second) {
    return progress_detail::RunWithHandle(worker, work, group, first, second);
}

inline std::u16string RunWithProgress(ProgressWorker& worker, const SessionWork& work,
                                      const CISession& session, int64_t first, int64_t second) {
    return progress_detail::RunWithHandle(worker, work, session, first, second);
}

// The integer form leaves its result in the record.
inline void RunWithProgress(ProgressWorker& worker, const IntegerWork& work, void* data, int64_t first,
                            int64_t second) {
    ProgressTask<int64_t> run;
    run.textSource = worker.run.textSource;
    run.indeterminate = worker.run.indeterminate;
    run.expectedDuration = worker.run.expectedDuration;
    run.timeDriven = worker.run.timeDriven;
    run.showDelay = worker.run.showDelay;
    run.caption = worker.run.caption;
    worker.number =
        RunWithProgress(run, [&work, data, first, second](ProgressPosition position, ProgressCancel cancel) {
            return work(data, first, second, position, cancel);
        });
    worker.run.cancelRequested.store(run.cancelRequested.load());
    worker.run.progress.store(run.progress.load());
    worker.run.done.store(true);
}

inline std::u16string RunWithProgress(ProgressWorker& worker, const PlainWork& work) {
    worker.run.result =
        RunWithProgress(worker.run, [&work](ProgressPosition position, ProgressCancel cancel) {
            std::u16string result;
            work(result, position, cancel);
            return result;
        });
    return worker.run.result;
}

}  // namespace vuna

#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "config/FileGroupScan.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/FileFind.h"
#include "platform/core/Hwnd.h"

namespace vuna {

// The background search of the matching-file list: at most one update thread, newer requests
// overtaking a running one. States: Idle (no thread), Running, Overtaken (restart pending, stop
// set), Stopping (stop set). User-interface thread, except the thread's own hand-over.
class MatchingFileUpdate {
public:
    // What one update scans: values read on the user-interface thread, so the thread never
    // touches configuration objects (their reference counts are not atomic).
    struct Request {
        std::vector<FileGroupEntryValues> entries;
        bool usePatterns = true;
    };

    MatchingFileUpdate() = default;
    // Stops and joins a running thread.
    ~MatchingFileUpdate();
    MatchingFileUpdate(const MatchingFileUpdate&) = delete;
    MatchingFileUpdate& operator=(const MatchingFileUpdate&) = delete;

    // A new thread, or with one running the stop and restart flags. window receives
    // "CMatchingFileList::Update" when the result is handed over.
    void Start(Request request, plat::Hwnd window);
    // The request of an empty group: a running update's result is dropped when it arrives, so the
    // list never shows files of a group that is no longer current.
    void StartEmpty();
    // The update message: joins the thread, takes the result or drops it (stop set). True when a
    // restart was pending; the caller starts it with its newest group.
    bool OnUpdate();
    // Tells a running scan to end early; its result is dropped.
    void Stop() { m_stop.store(true); }
    // Stop, and no restart after it: the dialog closes.
    void StopForClose() {
        m_stop.store(true);
        m_restart = false;
    }

    bool Running() const { return m_thread != nullptr; }
    bool RestartPending() const { return m_restart; }
    bool StopSet() const { return m_stop.load(); }
    const std::vector<Orvik::FileFind::Entry>& Shown() const { return m_shown; }
    // Threads started so far, for tests and traces.
    int Started() const { return m_started; }

    // The finder of every list's scans, null for the disk; tests put a fixture here. It must
    // outlive the threads that use it.
    static void SetFinder(FileGroupFinder* finder);

private:
    void Run(const Request& request, plat::Hwnd window);
    void Join();

    TracedCriticalSection m_lock{false};
    std::vector<Orvik::FileFind::Entry> m_handedOver VUNA_GUARDED_BY(m_lock);
    std::vector<Orvik::FileFind::Entry> m_shown;
    std::unique_ptr<std::thread> m_thread;
    bool m_restart = false;
    std::atomic<bool> m_stop{false};
    int m_started = 0;
};

}  // namespace vuna

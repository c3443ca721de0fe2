/*
 * Scans file groups on a worker thread and passes the matches to the window that shows them. Run
 * stores its result under m_lock and posts a message, upon which OnUpdate joins the thread and
 * fills m_shown. At most one scan runs at a time.
 */
#include "dialogs/MatchingFileUpdate.h"

#include <mutex>
#include <system_error>

#include "dialogs/FileGroupListSupport.h"
#include "orvik/Calendar.h"
#include "orvik/DebugMessenger.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

std::atomic<FileGroupFinder*> g_finder{nullptr};

}  // namespace

void MatchingFileUpdate::SetFinder(FileGroupFinder* finder) { g_finder.store(finder); }

MatchingFileUpdate::~MatchingFileUpdate() {
    // Set before joining, so that the destructor doesn't wait for a full scan.
    m_stop.store(true);
    Join();
}

void MatchingFileUpdate::Join() {
    if (!m_thread) return;
    if (m_thread->joinable()) m_thread->join();
    m_thread.reset();
}

void MatchingFileUpdate::Start(Request request, plat::Hwnd window) {
    if (m_thread) {
        // The new request isn't kept. The running scan is told to stop, and OnUpdate later returns
        // true so that its caller can start again.
        m_stop.store(true);
        m_restart = true;
        return;
    }
    m_stop.store(false);
    try {
        m_thread = std::make_unique<std::thread>(
            [this, request = std::move(request), window]() { Run(request, window); });
        ++m_started;
    } catch (const std::system_error& error) {
        m_thread.reset();
        Orvik::DebugMessenger::getInstance().writeMessage(
            Orvik::eLevelError, u"Matching file update not started: %S", error.what());
    }
}

void MatchingFileUpdate::StartEmpty() {
    if (m_thread) m_stop.store(true);
}

void MatchingFileUpdate::Run(const Request& request, plat::Hwnd window) {
    // Today at 00:00 local time.
    const SYSTEMTIME today = Calendar::getSystemTime(Calendar::getDay(Calendar::getLocalTime()));
    std::vector<MatchingFile> result;
    FileGroupFinder* finder = g_finder.load();
    ScanFileGroupEntries(result, today, request.entries, nullptr, request.usePatterns, &m_stop,
                         finder ? *finder : DiskFileGroupFinder());
    std::vector<Orvik::FileFind::Entry> entries;
    entries.reserve(result.size());
    for (MatchingFile& file : result) entries.push_back(std::move(file.entry));
    // The result is in place before the message goes out, so OnUpdate finds it complete.
    std::lock_guard hold(m_lock);
    m_handedOver = std::move(entries);
    // Dropped by the window layer when the list's window is gone by then.
    plat::PostMessage(window, MatchingFileListUpdateMessageId(), 0, 0);
}

bool MatchingFileUpdate::OnUpdate() {
    // Also resets m_thread, without which Start would take the finished scan for a running one.
    Join();
    std::lock_guard hold(m_lock);
    // A stopped scan may have covered just some of the entries, so its result is dropped.
    if (m_stop.load())
        m_shown.clear();
    else
        m_shown = m_handedOver;
    const bool restart = m_restart;
    m_restart = false;
    return restart;
}

}  // namespace vuna

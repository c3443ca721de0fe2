/*
 * Owns the filter entries, the descriptor of the filtered output file and the thread that goes on
 * filtering after a pass. A pass runs between BeginPass and either EndPass or
 * EndPassWithRuntimeFilter; the latter passes the output on to a RuntimeFilterThread, which is
 * given the same run table. Stop ends that thread and, when asked to close, first waits for the
 * pass and then closes and deletes the file. m_passEnded signals the end of a pass to that wait.
 */
#include "engine/internal/FilterState.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/TracedLock.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

bool truncate(int fd) {
    // A negative descriptor means no output and counts as success. The seek is needed because
    // ftruncate leaves the offset alone, and a write at the old offset would leave a hole of
    // zeros.
    if (fd >= 0 && (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)) {
        Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelError,
                                                          u"Cannot truncate the filtered output file");
        return false;
    }
    return true;
}

}  // namespace

FilterState::~FilterState() {
    TracedLock hold(m_lock);
    StopRuntimeFilter();
}

void FilterState::SetEntries(const std::vector<FilterEntry>& entries, bool exclude) {
    TracedLock hold(m_lock);
    if (&entries != &m_entries) m_entries = entries;
    m_exclude = exclude;
    IndexTexts();
}

void FilterState::CopyEntries(std::vector<FilterEntry>& entries, bool& exclude) const {
    TracedLock hold(m_lock);
    entries = m_entries;
    exclude = m_exclude;
}

// Both lists hold pointers obtained from m_entries, so they have to be rebuilt whenever the
// entries are replaced.
void FilterState::IndexTexts() {
    m_texts16.clear();
    m_texts8.clear();
    for (const FilterEntry& entry : m_entries) {
        m_texts16.push_back(&entry.expression.GetText());
        m_texts8.push_back(&entry.expression.GetUtf8Text());
    }
}

bool FilterState::OpenOutput(const std::function<std::string()>& makeName, int* error) {
    TracedLock hold(m_lock);
    if (m_outputFd.load() >= 0) return true;
    // Cleared so that a makeName failure that sets no errno is reported as EIO and not as some
    // older error.
    errno = 0;
    const std::string path = makeName();
    // The name was reserved by an exclusive creation (mode 0600) in the private temporary
    // folder; never follow a link put there in between.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A name that could not be reserved leaves the errno of its creation, if any.
        const int failure = errno != 0 ? errno : EIO;
        if (error != nullptr) *error = failure;
        if (!path.empty()) ::unlink(path.c_str());
        Orvik::DebugMessenger::getInstance().writeMessage(
            Orvik::eLevelError, u"Cannot create the filtered output file \"%s\": %s", Orvik::fromUtf8(path),
            Orvik::fromUtf8(std::strerror(failure)));
        m_runs.Clear();
        return false;
    }
    m_runs.SetOutputPath(path);
    m_outputFd = fd;
    return true;
}

void FilterState::TruncateOutput() {
    TracedLock hold(m_lock);
    truncate(m_outputFd.load());
}

void FilterState::BeginPass() {
    TracedLock hold(m_lock);
    m_passRunning = true;
}

void FilterState::EndPass(bool discard) {
    TracedLock hold(m_lock);
    // The lines written before a failure are no filter result: nothing may pass for one.
    if (discard) truncate(m_outputFd.load());
    m_passRunning = false;
    m_passEnded.notify_all();
}

void FilterState::EndPassWithRuntimeFilter(VirtualLineFile& file, RuntimeFilterThread::Start start) {
    TracedLock hold(m_lock);
    // The filter starts only if the output is still the one the pass wrote and no other filter
    // exists. Starting it and ending the pass under one lock leaves no gap in which Stop could see
    // neither.
    if (m_outputFd.load() == start.outputFd && !m_runtimeFilter) {
        m_runtimeStop.reset();
        m_runtimeFinished.reset();
        m_runtimeFilter = std::make_unique<RuntimeFilterThread>(file, m_runs, std::move(start), m_runtimeStop,
                                                                m_runtimeFinished);
    }
    m_passRunning = false;
    m_passEnded.notify_all();
}

void FilterState::StopRuntimeFilter() {
    if (!m_runtimeFilter) return;
    m_runtimeStop.set();
    // Callers hold m_lock through this wait, so the thread must not need that lock before it sets
    // m_runtimeFinished.
    m_runtimeFinished.wait();
    m_runtimeFilter.reset();
}

void FilterState::Stop(bool closeOutput, const std::function<void()>& cancelPass) {
    TracedLock hold(m_lock);
    // The wait gives m_lock up so that the pass can reach its end, and the loop covers spurious
    // wakeups. Without closeOutput a running pass goes on untouched.
    if (closeOutput && m_passRunning) {
        if (cancelPass) cancelPass();
        while (m_passRunning) m_passEnded.wait(m_lock);
    }
    StopRuntimeFilter();
    const int fd = m_outputFd.load();
    if (!closeOutput || fd < 0) return;
    if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Closing filtered file %X", fd);
    const std::string path = m_runs.ClearAndTakePath();
    // Stored before the close, so no later load yields a number the system may have given to
    // another file.
    m_outputFd = -1;
    ::close(fd);
    if (!path.empty()) ::unlink(path.c_str());
}

bool FilterState::IsRuntimeFilterRunning() const {
    TracedLock hold(m_lock);
    return static_cast<bool>(m_runtimeFilter);
}

}  // namespace vuna

/*
 * Writes text to a file, both for direct callers and from a background thread that adds a batch of
 * generated lines at each interval. CreateFile opens the file and starts the thread, StartWriting
 * gives it work, Stop leaves it idle, and Close ends it and closes the file. m_lock guards the
 * file, its path and the encoding, while m_wakeMutex guards only the flag that ends the thread.
 * Lines pass through Output into a buffered writer and reach the disk at a flush.
 */
#include "automation/FileWriterImpl.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "engine/TracedLock.h"
#include "engine/internal/JoinAndDeleteThread.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FilePathString.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Clock.h"

namespace vna {

namespace {

constexpr size_t kMaxTmpFolderLength = 1024;

Orvik::DebugMessenger& Log() { return Orvik::DebugMessenger::getInstance(); }

std::u16string TextOf(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// "tmp" as the original platform names it, then TMPDIR, then the system's folder.
std::u16string TempFolder() {
    // A variable that is set but empty counts as not set.
    if (const char* tmp = std::getenv("tmp"); tmp && *tmp) {
        std::string folder(tmp);
        if (folder.size() > kMaxTmpFolderLength) folder.resize(kMaxTmpFolderLength);
        return Orvik::fromUtf8(folder);
    }
    // With an error_code the call reports failure instead of throwing, and "/tmp" takes over.
    std::error_code error;
    const std::filesystem::path system = std::filesystem::temp_directory_path(error);
    return Orvik::fromUtf8(error ? std::string("/tmp") : system.string());
}

// Writes the low byte first: U+20AC becomes AC 20. A character outside the basic plane goes out as
// its two surrogates, four bytes in all.
void AppendUtf16Le(std::string& out, std::u16string_view text) {
    for (char16_t c : text) {
        out.push_back(char(c & 0xFF));
        out.push_back(char(c >> 8));
    }
}

std::u16string TimeText() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // gmtime_r fills the local struct; gmtime would share one static struct between the writer
    // thread and callers. Years count from 1900 and months from 0, hence the additions below.
    gmtime_r(&seconds, &utc);
    char text[256];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms));
    return Orvik::fromUtf8(text);
}

}  // namespace

FileWriterImpl::FileWriterImpl(const plat::Clock* clock) : m_clock(clock) {}

// The thread goes first, because it uses this object and its file until it is joined.
FileWriterImpl::~FileWriterImpl() {
    StopThread();
    CloseFile();
}

// Without a given clock the steady clock is used, which does not jump when the system time is set.
uint64_t FileWriterImpl::TickCount() const {
    if (m_clock) return m_clock->NowMs();
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// Empties a file that already exists. m_openCount rises even if opening fails, and the line number
// starts again at 0; both appear in every test line.
void FileWriterImpl::Open() {
    vuna::TracedLock lock(m_lock);
    ++m_openCount;
    m_linesSinceOpen = 0;
    m_file.reset();
    const std::string path = Orvik::toUtf8(m_path);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Without a file the writes do nothing and report success.
    if (fd >= 0) m_file = std::make_unique<vuna::BufferedFileWriter>(fd, true, kBufferSize);
    if (Log().getLevel() > 2)
        Log().writeMessage(Orvik::eLevelDebug, u"FWT: Creating file %s : Handle = &X", m_path);
}

void FileWriterImpl::CloseFile() {
    vuna::TracedLock lock(m_lock);
    if (!m_file) return;
    m_file->Flush();
    if (Log().getLevel() > 2)
        Log().writeMessage(Orvik::eLevelDebug, u"FWT: Closing %s : Handle = &X", m_path);
    m_file->Close();
    m_file.reset();
}

// Must not be called with m_lock held: the thread may be waiting for that lock in WriteTestLines,
// and the join would never return.
void FileWriterImpl::StopThread() {
    if (!m_thread) return;
    {
        // Setting the flag under the mutex means the thread cannot miss it between its test and
        // its wait. The scope ends before the join, since the thread needs this mutex to see the
        // flag.
        std::lock_guard lock(m_wakeMutex);
        m_wake = true;
    }
    m_wakeCondition.notify_all();
    vuna::JoinAndDeleteThread(&m_thread);
    std::lock_guard lock(m_wakeMutex);
    // A flag left set would end the next thread at its first wait.
    m_wake = false;
}

// Expects the caller to hold m_lock, as does Flush.
void FileWriterImpl::Output(const void* data, size_t length) {
    // The writer counts the bytes since the file was created, written or not.
    if (m_file) m_file->Write(data, length);
}

// Two stages: the buffer goes to the system, then, with sync, fsync asks for it to reach the
// device. Either one failing gives false; no file gives true.
bool FileWriterImpl::Flush(bool sync) {
    if (!m_file) return true;
    bool ok = m_file->Flush();
    if (sync && ::fsync(m_file->Handle()) != 0) {
        if (Log().getLevel() > 1) Log().writeMessage(Orvik::eLevelWarning, u"Flush failed!");
        ok = false;
    }
    return ok;
}

// Holds m_lock for the whole batch, so text from other callers cannot land between its lines.
void FileWriterImpl::WriteTestLines(int32_t count) {
    vuna::TracedLock lock(m_lock);
    if (!m_file) return;
    std::uniform_int_distribution<int> rand(0, RAND_MAX);
    std::string bytes;
    for (int32_t i = 0; i < count; ++i) {
        const std::u16string time = TimeText();
        std::u16string marker;
        // About one line in 1000 carries a marker. Of the 20 remainders, 5 to 19 choose the second
        // expression and 0 to 4 the first, a ratio of three to one.
        if (rand(m_random) % 1000 == 0)
            marker = rand(m_random) % 20 > 4 ? m_secondExpression : m_firstExpression;
        const int random = rand(m_random);
        const uint64_t ticks = TickCount();
        const uint32_t n = m_linesSinceOpen++;
        char line[1024];
        // Taken is read before this line is output, so the number printed is the byte offset at
        // which the line begins.
        std::snprintf(line, sizeof line, "[%s] %d:%u : %llu %llu %d %s\r\n", Orvik::toUtf8(time).c_str(),
                      m_openCount, n, static_cast<unsigned long long>(m_file->Taken()),
                      static_cast<unsigned long long>(ticks), random, Orvik::toUtf8(marker).c_str());
        bytes.clear();
        if (m_encoding) {
            AppendUtf16Le(bytes, Orvik::fromUtf8(line));
        } else {
            bytes = line;
        }
        Output(bytes.data(), bytes.size());
    }
    // One sync for the batch, since an fsync for each line would be far slower.
    Flush(true);
}

// False can come only from a requested flush; otherwise the text may still be in the buffer on
// return.
bool FileWriterImpl::WriteText(const char16_t* content, bool newLine, bool flush) {
    vuna::TracedLock lock(m_lock);
    if (!m_file) return true;
    std::string bytes;
    const std::u16string text = TextOf(content);
    if (m_encoding) {
        AppendUtf16Le(bytes, text);
        if (newLine) AppendUtf16Le(bytes, u"\r\n");
    } else {
        bytes = Orvik::toUtf8(text);
        if (newLine) bytes += "\r\n";
    }
    Output(bytes.data(), bytes.size());
    return flush ? Flush(true) : true;
}

std::u16string FileWriterImpl::CreateFile(const char16_t* Path, bool Unicode) {
    std::u16string path = TextOf(Path);
    if (path.empty()) {
        FilePathString joined(TempFolder());
        joined.changeDir(u"file.txt");
        path = joined;
    }
    m_interval = 100;
    {
        vuna::TracedLock lock(m_lock);
        m_path = path;
    }
    Open();
    // Set to 0 before the thread starts, so it idles until StartWriting. A thread from an earlier
    // call is kept.
    m_linesPerTick = 0;
    if (!m_thread) m_thread = new std::thread(&FileWriterImpl::ThreadMain, this);
    bool reopen = false;
    {
        vuna::TracedLock lock(m_lock);
        m_encoding = Unicode;
        // Text that is not Unicode has its file closed and opened a second time, so OpenCount
        // rises by two for this call instead of one.
        reopen = !Unicode && m_file;
    }
    if (reopen) {
        CloseFile();
        Open();
    }
    return path;
}

void FileWriterImpl::WriteLines(int32_t count) {
    if (Log().getLevel() > 2) Log().writeMessage(Orvik::eLevelDebug, u"File writer: %d lines", count);
    WriteTestLines(count);
}

// The thread keeps running; lines it tries to write between the two calls find no file and are
// dropped.
void FileWriterImpl::Reset() {
    CloseFile();
    Open();
}

void FileWriterImpl::Close(bool erase) {
    StopThread();
    CloseFile();
    if (erase) {
        vuna::TracedLock lock(m_lock);
        ::unlink(Orvik::toUtf8(m_path).c_str());
    }
}

// The thread reads both values only after its current wait. Following Stop, StartWriting(5, 1000)
// gets its first 5 lines when the running wait of 100 ms ends, then 5 more after each 1000 ms.
void FileWriterImpl::StartWriting(int32_t Lines, int32_t Interval) {
    m_interval = Interval;
    m_linesPerTick = Lines;
}

// Does not end the thread, which goes on waking every 100 ms and finds nothing to write.
void FileWriterImpl::Stop() {
    m_interval = 100;
    m_linesPerTick = 0;
}

bool FileWriterImpl::WriteLine(const char16_t* Content, bool FlushBuffer) {
    return WriteText(Content, true, FlushBuffer);
}

bool FileWriterImpl::Write(const char16_t* Content, bool FlushBuffer) {
    return WriteText(Content, false, FlushBuffer);
}

void FileWriterImpl::setPaused(bool) {}

bool FileWriterImpl::getPaused() { return m_paused; }

std::u16string FileWriterImpl::getPath() {
    vuna::TracedLock lock(m_lock);
    return m_path;
}

int32_t FileWriterImpl::OpenCount() {
    vuna::TracedLock lock(m_lock);
    return m_openCount;
}

// Returns true when asked to end and false when the time has run out. A negative time counts as 0,
// and the flag is still looked at once.
bool FileWriterImpl::WaitForWake(int32_t ms) {
    std::unique_lock lock(m_wakeMutex);
    ++m_waitsBegun;
    const auto woken = [&] { return m_wake; };
    bool wake = false;
    if (!m_clock) {
        wake = m_wakeCondition.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)), woken);
    } else {
        // Another clock cannot wake a condition variable: look at it every millisecond.
        const uint64_t start = m_clock->NowMs();
        // The flag is tested before the time, so a wake that arrives at the deadline still counts.
        while (!(wake = m_wake) && m_clock->NowMs() - start < uint64_t(std::max(ms, 0))) {
            m_wakeCondition.wait_for(lock, std::chrono::milliseconds(1));
        }
    }
    if (wake) m_wake = false;
    return wake;
}

void FileWriterImpl::ThreadMain() {
    {
        const auto threadId = static_cast<uint32_t>(::syscall(SYS_gettid));
        vuna::TracedLock lock(m_lock);
        // The product varies the seed between threads and processes. It is set under m_lock
        // because WriteTestLines draws from m_random under that lock.
        m_random.seed(threadId * static_cast<uint32_t>(::getpid()));
    }
    while (!WaitForWake(m_interval.load())) {
        const int32_t lines = m_linesPerTick.load();
        if (lines > 0) WriteTestLines(lines);
    }
}

}  // namespace vna

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "automation/FileWriter.h"
#include "engine/BufferedFileWriter.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"

namespace plat {
class Clock;
}

namespace vna {

// Writes growing test files: test lines on demand or from a thread of its own at a set rate, and
// the macro's own text. Lines are UTF-16 little-endian (no byte-order mark) or UTF-8.
class FileWriterImpl : public FileWriter {
public:
    static constexpr size_t kBufferSize = 0x100000;

    // clock: the tick count of the test lines and the time base of the thread's waits; null for
    // the real monotonic clock. It must outlive the writer.
    explicit FileWriterImpl(const plat::Clock* clock = nullptr);
    ~FileWriterImpl() override;

    std::u16string CreateFile(const char16_t* Path, bool Unicode) override;
    void WriteLines(int32_t count) override;
    void Reset() override;
    void Close(bool erase) override;
    void StartWriting(int32_t Lines, int32_t Interval) override;
    void Stop() override;
    bool WriteLine(const char16_t* Content, bool FlushBuffer) override;
    bool Write(const char16_t* Content, bool FlushBuffer) override;
    void setPaused(bool paused) override;
    bool getPaused() override;
    std::u16string getPath() override;

    int32_t OpenCount();
    // How often the thread began to wait: tests step their clock once the thread waits.
    uint64_t WaitsBegun() const { return m_waitsBegun.load(); }

private:
    void Open();
    void CloseFile();
    void StopThread();
    void Output(const void* data, size_t length) VUNA_REQUIRES(m_lock);
    bool Flush(bool sync) VUNA_REQUIRES(m_lock);
    void WriteTestLines(int32_t count);
    bool WriteText(const char16_t* content, bool newLine, bool flush);
    uint64_t TickCount() const;
    void ThreadMain();
    // True when woken (the thread is to end), false when ms passed.
    bool WaitForWake(int32_t ms);

    bool m_paused = false;
    bool m_encoding VUNA_GUARDED_BY(m_lock) = true;
    // Read by the writer thread at each wake while the user-interface thread sets them.
    std::atomic<int32_t> m_linesPerTick{10};
    vuna::TracedCriticalSection m_lock;
    std::atomic<int32_t> m_interval{100};
    int32_t m_openCount VUNA_GUARDED_BY(m_lock) = 0;
    uint32_t m_linesSinceOpen VUNA_GUARDED_BY(m_lock) = 0;
    std::u16string m_firstExpression = u"FirstExpression";
    std::u16string m_secondExpression = u"SecondExpression";
    std::thread* m_thread = nullptr;  // user-interface thread only
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCondition;
    bool m_wake = false;  // under m_wakeMutex; auto-reset
    std::unique_ptr<vuna::BufferedFileWriter> m_file VUNA_GUARDED_BY(m_lock);
    std::u16string m_path VUNA_GUARDED_BY(m_lock);
    std::mt19937 m_random VUNA_GUARDED_BY(m_lock);
    const plat::Clock* m_clock;
    std::atomic<uint64_t> m_waitsBegun{0};
};

}  // namespace vna

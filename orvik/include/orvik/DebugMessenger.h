#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "orvik/CritSect.h"
#include "orvik/Format.h"
#include "orvik/OrvikApi.h"

namespace Orvik {

enum eMessageLevel : std::int32_t {
    eLevelNone = 0,
    eLevelError = 1,
    eLevelWarning = 2,
    eLevelDebug = 3,
};

// The process-wide levelled debug log shared by every deliverable. Callers test getLevel() > 2
// before building a debug message; every write returns at once while neither a file is open nor a
// callback is registered, so a disabled log costs a load and a compare.
//
// Formats follow Orvik::format: in these wide formats %s is a wide text and %S a narrow one.
class ORVIK_API DebugMessenger {
public:
    using Callback = void (*)(const char16_t*, const char16_t*);

    static DebugMessenger& getInstance();

    void setLevel(eMessageLevel level) { m_level.store(level, std::memory_order_relaxed); }
    eMessageLevel getLevel() const { return m_level.load(std::memory_order_relaxed); }

    void setFileSizeLimit(std::uint64_t bytes);
    void openDumpFile(const char16_t* path, bool append);
    void closeDumpFile();
    void resetOutputFile();
    std::u16string getOutputFile() const;
    // The log never calls the callback; registering one only makes the writes run without a file.
    void registerCallback(Callback callback);

    // True while a write would do anything.
    bool isActive() const {
        return m_fileOpen.load(std::memory_order_relaxed) || m_callback.load(std::memory_order_relaxed);
    }

    // Plain message: " none     " column, no level test, size roll-over check, no debugger output.
    template <class... A>
    void writeMessage(const char16_t* format, const A&... args) {
        if (!isActive()) return;
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        writeMessageArgs(format, FormatArgs(list));
    }
    // Levelled message: written while the stored level is at least level; also to the debugger.
    template <class... A>
    void writeMessage(eMessageLevel level, const char16_t* format, const A&... args) {
        if (!isActive() || getLevel() < level) return;
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        writeLevelMessageArgs(level, format, FormatArgs(list));
    }
    // "<object> : <text>", not flushed; also to the debugger.
    template <class... A>
    void writeObjectMessage(const char16_t* object, const char16_t* format, const A&... args) {
        if (!isActive()) return;
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        writeObjectMessageArgs(object, format, FormatArgs(list));
    }
    // Unformatted text; the file gets it as UTF-8 ending in CR LF, the debugger with stopwatch times.
    void writeMessageRaw(const char16_t* text);

    void writeMessageArgs(const char16_t* format, FormatArgs args);
    void writeLevelMessageArgs(eMessageLevel level, const char16_t* format, FormatArgs args);
    void writeObjectMessageArgs(const char16_t* object, const char16_t* format, FormatArgs args);

    // The ten-character level column of the log file.
    static const char16_t* levelColumn(std::int32_t level);

    DebugMessenger(const DebugMessenger&) = delete;
    DebugMessenger& operator=(const DebugMessenger&) = delete;

private:
    DebugMessenger();
    ~DebugMessenger() = delete;  // lives until the process ends: globals log while they are torn down

    double lapSeconds() const;
    void dumpTimeStamp(std::u16string& out) const;
    static void dumpLevel(std::u16string& out, std::int32_t level);
    void writeToFile(const std::u16string& line, bool flush);
    void checkSize();
    bool openFile(bool append);

    std::u16string m_outputFile;
    std::atomic<Callback> m_callback{nullptr};
    mutable CritSect m_lock;
    std::FILE* m_file = nullptr;
    std::atomic<bool> m_fileOpen{false};
    std::int64_t m_startNs = 0;
    std::uint64_t m_fileSizeLimit = 0;
    std::int64_t m_lineCountdown = 1;
    double m_lastMessage = 0;
    std::atomic<eMessageLevel> m_level{eLevelDebug};
};

}  // namespace Orvik

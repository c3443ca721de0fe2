#include "orvik/DebugMessenger.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <new>

#include "orvik/DebuggerOutput.h"
#include "orvik/FilePathString.h"
#include "orvik/TextConvert.h"
#include "orvik/ThreadId.h"

namespace Orvik {
namespace {

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char16_t* const kNoneColumn = u" none     ";

// Backup name of a rolled-over log: the extension gets "_0" appended; a name without one gets "._0".
std::u16string backupName(const std::u16string& name) {
    const std::size_t slash = name.find_last_of(u'/');
    const std::size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return name + u"._0";
    return name + u"_0";
}

// Built at load, before other globals of the library, and never destroyed.
alignas(DebugMessenger) unsigned char g_messengerStorage[sizeof(DebugMessenger)];

}  // namespace

DebugMessenger& DebugMessenger::getInstance() {
    static DebugMessenger* instance = new (g_messengerStorage) DebugMessenger;
    return *instance;
}

namespace {
[[maybe_unused]] const bool g_messengerBuilt = (DebugMessenger::getInstance(), true);
}

DebugMessenger::DebugMessenger() : m_startNs(steadyNs()) {}

double DebugMessenger::lapSeconds() const { return static_cast<double>(steadyNs() - m_startNs) / 1e9; }

const char16_t* DebugMessenger::levelColumn(std::int32_t level) {
    switch (level) {
        case eLevelNone:
            return kNoneColumn;
        case eLevelError:
            return u" error(!) ";
        case eLevelWarning:
            return u" warning  ";
        case eLevelDebug:
            return u" debug    ";
        default:
            return u" unknown  ";
    }
}

void DebugMessenger::dumpTimeStamp(std::u16string& out) const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    const FormatArg args[] = {tm.tm_mday,
                              tm.tm_mon + 1,
                              tm.tm_year + 1900,
                              tm.tm_hour,
                              tm.tm_min,
                              tm.tm_sec,
                              static_cast<int>(ts.tv_nsec / 1000000),
                              currentThreadId()};
    formatTo(out, u"%02d.%02d.%04d %02d:%02d:%02d.%03d [%08X] : ", FormatArgs(args));
}

void DebugMessenger::dumpLevel(std::u16string& out, std::int32_t level) { out += levelColumn(level); }

void DebugMessenger::setFileSizeLimit(std::uint64_t bytes) {
    CritSectLock guard(m_lock);
    m_fileSizeLimit = bytes;
    // The new limit is checked at the next plain message, not where the old count had got to.
    m_lineCountdown = 1;
}

void DebugMessenger::registerCallback(Callback callback) {
    m_callback.store(callback, std::memory_order_relaxed);
}

bool DebugMessenger::openFile(bool append) {
    if (m_outputFile.empty()) return false;
    m_file = std::fopen(toUtf8(m_outputFile).c_str(), append ? "a" : "w");
    m_fileOpen.store(m_file != nullptr, std::memory_order_relaxed);
    return m_file != nullptr;
}

void DebugMessenger::openDumpFile(const char16_t* path, bool append) {
    CritSectLock guard(m_lock);
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
        m_fileOpen.store(false, std::memory_order_relaxed);
    }
    if (path) {
        FilePathString name = path;  // cleaned up on assignment
        name.replaceEnvironmentStrings();
        m_outputFile = name.c_str();
    } else {
        m_outputFile.clear();
    }
    openFile(append);
}

void DebugMessenger::closeDumpFile() {
    CritSectLock guard(m_lock);
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
        m_fileOpen.store(false, std::memory_order_relaxed);
    }
}

void DebugMessenger::resetOutputFile() {
    CritSectLock guard(m_lock);
    if (!m_file) return;
    std::fclose(m_file);
    m_file = nullptr;
    m_fileOpen.store(false, std::memory_order_relaxed);
    openFile(false);
}

std::u16string DebugMessenger::getOutputFile() const {
    CritSectLock guard(m_lock);
    return m_outputFile;
}

void DebugMessenger::writeToFile(const std::u16string& line, bool flush) {
    const std::string bytes = toUtf8(line);
    std::fwrite(bytes.data(), 1, bytes.size(), m_file);
    if (flush) std::fflush(m_file);
}

void DebugMessenger::checkSize() {
    struct stat st {};
    if (::fstat(fileno(m_file), &st) != 0 || static_cast<std::uint64_t>(st.st_size) <= m_fileSizeLimit)
        return;
    const std::u16string backup = backupName(m_outputFile);
    writeToFile(u"File size exceeded -- changing to " + m_outputFile + u" --> " + backup + u"\n", true);
    std::fclose(m_file);
    m_file = nullptr;
    m_fileOpen.store(false, std::memory_order_relaxed);
    // When the rename fails the old content is still under the output name: keep appending to it
    // rather than emptying it.
    const bool renamed = std::rename(toUtf8(m_outputFile).c_str(), toUtf8(backup).c_str()) == 0;
    openFile(!renamed);
}

void DebugMessenger::writeMessageArgs(const char16_t* format, FormatArgs args) {
    CritSectLock guard(m_lock);
    if (!isActive()) return;
    const double lap = lapSeconds();
    std::u16string text;
    formatTo(text, format ? format : u"", args);
    if (m_file) {
        std::u16string line;
        line.reserve(text.size() + 48);
        dumpTimeStamp(line);
        dumpLevel(line, eLevelNone);
        line += text;
        line += u'\n';
        writeToFile(line, true);
        if (m_fileSizeLimit != 0 && --m_lineCountdown <= 0) {
            m_lineCountdown = 100;
            checkSize();
        }
    }
    m_lastMessage = lap;
}

void DebugMessenger::writeLevelMessageArgs(eMessageLevel level, const char16_t* format, FormatArgs args) {
    CritSectLock guard(m_lock);
    if (!isActive() || getLevel() < level) return;
    std::u16string text;
    formatTo(text, format ? format : u"", args);
    text += u'\n';
    if (m_file) {
        std::u16string line;
        dumpTimeStamp(line);
        dumpLevel(line, level);
        line += text;
        writeToFile(line, true);
    }
    debuggerOutput(text);
}

void DebugMessenger::writeObjectMessageArgs(const char16_t* object, const char16_t* format, FormatArgs args) {
    CritSectLock guard(m_lock);
    if (!isActive()) return;
    std::u16string text = object ? object : u"";
    text += u" : ";
    formatTo(text, format ? format : u"", args);
    text += u'\n';
    if (m_file) {
        std::u16string line;
        dumpTimeStamp(line);
        dumpLevel(line, eLevelNone);
        line += text;
        writeToFile(line, false);
    }
    debuggerOutput(text);
}

void DebugMessenger::writeMessageRaw(const char16_t* text) {
    CritSectLock guard(m_lock);
    if (!isActive()) return;
    const double x = lapSeconds();
    const auto us = static_cast<std::int64_t>(x * 1e6);
    const FormatArg args[] = {static_cast<int>(us / 1000000), static_cast<int>((us / 1000) % 1000),
                              static_cast<int>(us % 1000), static_cast<int>((x - m_lastMessage) * 1e6)};
    std::u16string timing;
    formatTo(timing, u"%3d:%03d:%03d (dtime = %d) ", FormatArgs(args));
    const std::u16string body = text ? text : u"";
    if (m_file) {
        std::u16string line;
        dumpTimeStamp(line);
        dumpLevel(line, eLevelNone);
        line += body;
        line += u"\r\n";
        writeToFile(line, true);
    }
    debuggerOutput(timing);
    debuggerOutput(body);
    debuggerOutput(u"\r\n");
    m_lastMessage = x;
}

}  // namespace Orvik

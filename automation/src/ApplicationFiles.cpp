/*
 * Gives macros their file operations: splitting, merging, concatenating, comparing and re-encoding
 * files, composing paths, and generating sample files in the temporary folder. Paths given by a
 * macro have their environment variables replaced first, and the work then goes to the engine or
 * the file tools. Merging and concatenating share RunMergeJob, which runs the job on the calling
 * thread or, for a merge that follows its inputs, on a worker watched from here. An output that
 * cannot be created is raised as an application error, while SplitFile returns quietly when its
 * input cannot be read.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "automation/ApplicationImpl.h"
#include "automation/AutomationException.h"
#include "automation/FileWriterImpl.h"
#include "automation/MacroFlags.h"
#include "automation/MarshalTestImpl.h"
#include "automation/SettingsImpl.h"
#include "engine/MergeJob.h"
#include "engine/VirtualLineFile.h"
#include "orvik/Calendar.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/FileTools.h"
#include "orvik/TextConvert.h"

namespace vna {

namespace {

// A null pointer becomes an empty string, since constructing a std::u16string from null is
// undefined.
std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

std::u16string Expanded(const char16_t* path) {
    FilePathString expanded(Text(path));
    expanded.replaceEnvironmentStrings();
    return expanded;
}

struct PathParts {
    std::u16string folder;  // with its trailing "/", empty for a bare name
    std::u16string title;
    std::u16string extension;  // with its dot
};

// Takes the path apart so that folder + title + extension gives it back. "/tmp/a.tar.gz" becomes
// "/tmp/", "a.tar" and ".gz". The dot is searched in the name alone, so a dot in a folder name
// does not count as the start of an extension.
PathParts Split(const std::u16string& path) {
    PathParts parts;
    size_t slash = path.rfind(u'/');
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    if (slash != std::u16string::npos) parts.folder = path.substr(0, slash + 1);
    size_t dot = name.rfind(u'.');
    // A leading dot belongs to the name: ".profile" is a title without an extension.
    if (dot == std::u16string::npos || dot == 0) {
        parts.title = name;
    } else {
        parts.title = name.substr(0, dot);
        parts.extension = name.substr(dot);
    }
    return parts;
}

// The message quotes the text it is handed, so a caller decides whether the user sees the path as
// typed or as expanded.
[[noreturn]] void RaiseCannotCreate(const char16_t* given) {
    RaiseApplicationError(u"Can not create file \"" + Text(given) + u"\"");
}

// A new, empty file of the program's temporary folder, registered for removal at exit.
std::string NewTemporaryFile() {
    // An empty result means failure; there is no file name to quote then, so the message names the
    // folder.
    std::u16string path = FileSystem::getTempFileName(u".txt", true);
    if (path.empty()) RaiseApplicationError(u"Can not create file \"" + FileSystem::getTempFolder() + u"\"");
    return Orvik::toUtf8(path);
}

}  // namespace

// Cuts the file into count consecutive parts beside the original, numbered from zero: "log.txt"
// gives "log_000.txt", "log_001.txt" and so on. The parts are of roughly equal size, because the
// cuts move to line ends.
void ApplicationImpl::SplitFile(const char16_t* FileName, int32_t count) {
    const std::u16string path = Expanded(FileName);
    // An unreadable input yields no parts, as for the other file operations.
    if (count <= 0 || ::access(Orvik::toUtf8(path).c_str(), R_OK) != 0) return;
    // Reads go through the line file in blocks of the configured buffer size (KiB).
    const int32_t bufferKiB = std::max(1, SettingsImpl().getBufferSize());
    vuna::VirtualLineFile file(false, Orvik::toUtf8(path), uint32_t(bufferKiB) * 2048u, 0, true, false);
    file.SetCallback(nullptr, false);
    if (!file.Open(nullptr, false, {}, false, true)) return;
    const int64_t size = file.GetFileSize(true);
    // The division drops the remainder. With 1000 bytes and 3 parts it is 333; if the first two
    // parts consume 340 and 335 bytes, the last one asks for 1000 - 675 = 325.
    const int64_t nominal = size / count;
    const PathParts parts = Split(path);
    int64_t offset = 0;
    for (int32_t i = 0; i < count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "_%03d", i);
        const std::u16string target = parts.folder + parts.title + Orvik::fromUtf8(number) + parts.extension;
        // The last part takes the rest whatever its size, so that no tail is lost.
        const int64_t length = i + 1 < count ? nominal : size - offset;
        // Whole lines: a part starting inside a line leaves it to the one before, and the range
        // goes on to the end of its last line; every part gets the file's byte-order mark.
        uint64_t consumed = 0;
        // Earlier parts can run on to their line ends and leave a negative rest; without the clamp
        // to zero it would turn into a huge unsigned length.
        if (!file.WritePart(uint64_t(offset), uint64_t(std::max<int64_t>(length, 0)), consumed, false, target,
                            nullptr, nullptr))
            RaiseCannotCreate(target.c_str());
        // Advance by what was really consumed, not by the length asked for, or the next part would
        // repeat the end of this one's last line.
        offset += int64_t(consumed);
    }
    file.Close();
}

std::u16string ApplicationImpl::CreateTimingTestFile(int32_t Period, int32_t Delta, bool AddDate, bool) {
    std::string path = NewTemporaryFile();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) RaiseCannotCreate(Orvik::fromUtf8(path).c_str());
    // Without a positive step the offset would never grow.
    if (Delta > 0) {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%02d.%02d.%04d ", utc.tm_mday, utc.tm_mon + 1,
                      utc.tm_year + 1900);
        // Both values become microseconds, widened to 64 bits before multiplying because a Delta
        // above 2147483 would overflow 32 bits.
        const int64_t step = int64_t(Delta) * 1000;
        const int64_t limit = int64_t(Period) * 1'000'000;
        for (int64_t s = 0; s < limit; s += step) {
            if (AddDate) out << prefix;
            char line[48];
            // For s = 3661250000 this prints 01:01:01.250. The hours are not reduced modulo 24, so
            // they count on past 23.
            std::snprintf(line, sizeof line, "%02d:%02d:%02d.%03d\n", int(s / 3'600'000'000),
                          int(s / 60'000'000 % 60), int(s / 1'000'000 % 60), int(s / 1000 % 1000));
            out << line;
        }
    }
    return Orvik::fromUtf8(path);
}

// Builds a sibling path without touching the disk. "/logs/run.txt" with "a_", "_b" and "csv" gives
// "/logs/a_run_b.csv". Extension is given without its dot; an empty or null one keeps the old
// extension.
std::u16string ApplicationImpl::ModifyFileName(const char16_t* FileName, const char16_t* Prefix,
                                               const char16_t* Postfix, const char16_t* Extension) {
    PathParts parts = Split(Expanded(FileName));
    std::u16string name = Text(Prefix) + parts.title + Text(Postfix);
    std::u16string extension = Text(Extension);
    name += extension.empty() ? parts.extension : u"." + extension;
    return parts.folder + name;
}

// Starts from the working directory and applies Path to it as a directory change; variables are
// replaced in the combined result, after that step.
std::u16string ApplicationImpl::MakePath(const char16_t* Path) {
    char buffer[4096];
    FilePathString path(Orvik::fromUtf8(::getcwd(buffer, sizeof buffer) ? buffer : ""));
    path.changeDir(Text(Path));
    path.replaceEnvironmentStrings();
    return path;
}

void ApplicationImpl::RunMergeJob(const char16_t* target, const std::vector<std::u16string>& inputs,
                                  bool concatenate, bool follow, bool onlyNewData) {
    std::u16string output = Expanded(target);
    // Proves that the target can be written before the job starts. O_TRUNC is absent, so this
    // check leaves existing content alone.
    int fd = ::open(Orvik::toUtf8(output).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) RaiseCannotCreate(target);
    ::close(fd);
    std::vector<vuna::MergeJob::Input> entries;
    for (const std::u16string& input : inputs) {
        std::u16string path = Expanded(input.c_str());
        vuna::MergeJob::Input entry;
        entry.folder = FileSystem::getFileDirectory(path);
        entry.name = FileSystem::getFileName(path);
        entries.push_back(std::move(entry));
    }
    std::atomic<std::uint8_t> stop{0};
    vuna::MergeJob job;
    // Only a following merge gets the stop flag; the other kind runs to its end before this call
    // returns.
    vuna::InitMergeJob(job, output, std::move(entries), m_host.MergePatterns(), m_host.MergeEncoding(),
                       follow, onlyNewData, concatenate ? 1 : 0, 5000, nullptr, follow ? &stop : nullptr);
    if (!follow) {
        vuna::RunMerge(job);
        return;
    }
    // A following merge runs until stopped: on a worker, while this thread pumps and hands the
    // macro stop flag on to it.
    std::atomic<bool> done{false};
    // The worker uses job, stop and done by reference, so these locals must live until the join
    // below.
    std::thread worker([&] {
        vuna::RunMerge(job);
        done = true;
    });
    // Asking for a stop does not leave the loop; it pumps on until the worker reports its end.
    while (!done.load()) {
        if (vuna::MacroFlags::Stop().load()) stop = 1;
        if (!m_host.PumpMessages(0)) stop = 1;
    }
    worker.join();
}

void ApplicationImpl::ConcatFiles(const char16_t* TargetFile, std::vector<std::u16string> InputFiles) {
    RunMergeJob(TargetFile, InputFiles, true, false, false);
}
bool ApplicationImpl::CompareFiles(const char16_t* FirstFile, const char16_t* SecondFile) {
    std::u16string first = Expanded(FirstFile);
    std::u16string second = Expanded(SecondFile);
    // Both files are checked for existence first, so a missing one raises an error instead of
    // counting as a difference.
    for (auto [path, given] : {std::pair{&first, FirstFile}, std::pair{&second, SecondFile}})
        if (::access(Orvik::toUtf8(*path).c_str(), F_OK) != 0)
            RaiseApplicationError(u"File \"" + Text(given) + u"\" can not be found!");
    return FileTools::compareFiles(first, second);
}
// Each line holds the parts asked for, in the order time stamp, number, filler, value, and ends
// with CR LF. A negative count returns an empty file, while zero can still leave a byte-order
// mark.
std::u16string ApplicationImpl::CreateTestFile(int32_t Lines, int32_t, bool LineNumbers, bool TimeStamps,
                                               bool Values, bool Unicode, bool BomHeader) {
    std::string path = NewTemporaryFile();
    if (Lines < 0) return Orvik::fromUtf8(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) RaiseCannotCreate(Orvik::fromUtf8(path).c_str());
    // The mark goes straight to the stream, as writeOut would treat its raw bytes as UTF-8 text
    // and convert them.
    if (BomHeader) out << (Unicode ? std::string("\xFF\xFE") : std::string("\xEF\xBB\xBF"));

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SYSTEMTIME start{uint16_t(local.tm_year + 1900),
                     uint16_t(local.tm_mon + 1),
                     0,
                     uint16_t(local.tm_mday),
                     uint16_t(local.tm_hour),
                     uint16_t(local.tm_min),
                     uint16_t(local.tm_sec),
                     0};
    unsigned long long ticks = Calendar::systemTimeToFileTime64(start);

    constexpr size_t kFlushAt = 0x800000;
    // The reserve exceeds the flush limit by 2048 bytes, so the line that crosses the limit fits
    // without a reallocation.
    std::string buffer;
    buffer.reserve(0x800800);
    // The buffer holds ASCII alone, so converting it piece by piece cannot cut a character in two.
    auto writeOut = [&] {
        if (Unicode) {
            std::u16string wide = Orvik::fromUtf8(buffer);
            out.write(reinterpret_cast<const char*>(wide.data()), std::streamsize(wide.size() * 2));
        } else {
            out.write(buffer.data(), std::streamsize(buffer.size()));
        }
        buffer.clear();
    };
    double t = 0;
    char text[64];
    for (int32_t i = 0; i < Lines; ++i) {
        if (TimeStamps) {
            // Ticks are 100 ns long, so successive lines lie 1 ms apart and the first ends in
            // .001.
            ticks += 10000;
            SYSTEMTIME st = Calendar::fileTimeToSystemTime(ticks);
            std::snprintf(text, sizeof text, "%02d.%02d.%4d %02d:%02d:%02d.%03d ", st.wDay, st.wMonth,
                          st.wYear, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
            buffer += text;
        }
        if (LineNumbers) {
            std::snprintf(text, sizeof text, "%09d ", i);
            buffer += text;
        }
        if (!TimeStamps && !LineNumbers)
            for (int k = 0; k < 25; ++k) buffer.push_back(char('a' + std::rand() % 25));
        if (Values) {
            std::snprintf(text, sizeof text, " [%f]", std::sin(std::exp(t * 0.05)) * std::sin(t) * 274);
            buffer += text;
            // t runs from 0 towards 100 whatever the line count: 1000 lines give steps of 0.1.
            t += 100.0 / Lines;
        }
        buffer += "\r\n";
        if (buffer.size() > kFlushAt) writeOut();
    }
    writeOut();
    return Orvik::fromUtf8(path);
}
void ApplicationImpl::ChangeEncoding(const char16_t* FilePath) {
    FileTools::changeEncoding(Expanded(FilePath));
}
void ApplicationImpl::MergeFiles(const char16_t* TargetFile, std::vector<std::u16string> InputFiles,
                                 bool continuousMerge, bool onlyNewData) {
    RunMergeJob(TargetFile, InputFiles, false, continuousMerge, onlyNewData);
}
// Nothing here keeps the new object; its lifetime is up to the receiver.
FileWriter* ApplicationImpl::CreateFileWriter() { return new FileWriterImpl(); }
MarshalTest* ApplicationImpl::CreateMarshalTest() { return new MarshalTestImpl(); }

}  // namespace vna

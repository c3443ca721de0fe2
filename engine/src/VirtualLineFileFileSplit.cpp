/*
 * Splits a file into parts and replaces lines in it. The split methods pass their arguments to a
 * FileSplitter made for the single call. ApplyModifications never edits the file in place: it
 * writes unchanged ranges and replacement lines to a copy in the same folder, which then takes the
 * file's name. On request the changed file is loaded again, through the update checker if one runs
 * and directly otherwise.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/BufferedFileWriter.h"
#include "engine/internal/FileSplitter.h"
#include "engine/internal/LineFileBackground.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"
#include "orvik/LastError.h"
#include "orvik/MemoryAllocator.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

constexpr std::int64_t kModificationBuffer = 0xA00000;
// The longest a modification waits for the update checker to see the new file.
constexpr std::uint32_t kReloadWaitMs = 5000;

// The buffer for copying length bytes in portions of at most portion bytes.
std::int64_t bufferSizeFor(std::int64_t length, std::int64_t portion) {
    // At least 1, so that a length of 0 still gives a buffer that can be allocated.
    return std::clamp<std::int64_t>(length, 1, portion);
}

// A rename or delete is an entry in the folder, so the folder itself must be synced for it to last
// through a crash. Failures are ignored, since the change has already been made.
void syncFolderOf(const std::string& path) {
    const std::string folder = Orvik::toUtf8(FileSystem::getFileDirectory(Orvik::fromUtf8(path)));
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::vector<SplitPart> VirtualLineFile::GetSplitPlan(bool timeMode, std::int64_t partCount,
                                                     std::int64_t partSize) {
    return FileSplitter(*this).GetSplitPlan(timeMode, partCount, partSize);
}

std::vector<SplitPart> VirtualLineFile::PlanSplitBySize(std::int64_t partSize) {
    return FileSplitter(*this).PlanSplitBySize(partSize);
}

bool VirtualLineFile::WritePart(std::uint64_t start, std::uint64_t length, std::uint64_t& written,
                                bool startsAtLine, const std::u16string& target,
                                const std::atomic<std::uint8_t>* cancelFlag,
                                SplitProgressCallback* progress) {
    return FileSplitter(*this).WritePart(start, length, written, startsAtLine, target, cancelFlag, progress);
}

bool VirtualLineFile::WriteSplitParts(const std::vector<SplitPart>& plan,
                                      const std::atomic<std::uint8_t>* cancelFlag,
                                      SplitProgressCallback* progress) {
    return FileSplitter(*this).WriteSplitParts(plan, cancelFlag, progress);
}

bool VirtualLineFile::SplitFile(const std::u16string& folder, std::int64_t partCount, std::int64_t partSize,
                                std::vector<SplitPart>& parts, const std::atomic<std::uint8_t>* cancelFlag,
                                SplitProgressCallback* progress) {
    return FileSplitter(*this).SplitFile(folder, partCount, partSize, parts, cancelFlag, progress);
}

bool VirtualLineFile::ApplyModifications(const std::vector<LineModification>& modifications, bool reload,
                                         EventEx* handled) {
    // Declared first and so destroyed last: the event is set on every way out, after the other
    // locals are gone. A waiting thread is thus released after a failure too.
    struct SignalOnReturn {
        EventEx* event;
        ~SignalOnReturn() {
            if (event) event->set();
        }
    } signal{handled};
    const auto fail = [](const char16_t* text, int code = 0) {
        setLastError(code, text);
        return false;
    };

    std::vector<LineModification> sorted = modifications;
    // The copy below runs forward through the file, so it needs ascending start lines. The stable
    // sort keeps the given order for modifications with the same start, such as two inserts at one
    // line.
    std::stable_sort(sorted.begin(), sorted.end(), [](const LineModification& a, const LineModification& b) {
        return a.startLine < b.startLine;
    });
    for (const LineModification& m : sorted)
        if (m.endLine < m.startLine)
            return fail(u"Invalid modification detected (start line is bigger than end line)!");

    const std::string& path = GetPath();
    struct stat sourceInfo {};
    if (::stat(path.c_str(), &sourceInfo) != 0) return fail(u"Source file open failed!", errno);
    // In the same folder, so that the later rename stays within one file system and can replace
    // the file in one step.
    const std::u16string copyName = FileSystem::guidFile(FileSystem::getFileDirectory(Orvik::fromUtf8(path)));
    const std::string copyPath = Orvik::toUtf8(copyName);
    // O_EXCL refuses a name that already exists, and the narrow mode holds until the source's mode
    // is set.
    const int fd = ::open(copyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail(u"Target file open failed!", errno);
    ::fchmod(fd, sourceInfo.st_mode & 07777);  // the copy takes the file's place
    // Ends a failed run before the copy has replaced anything: the copy is closed and removed, and
    // the source stays as it was.
    const auto abandon = [&](const char16_t* text, int code) {
        ::close(fd);
        ::unlink(copyPath.c_str());
        return fail(text, code);
    };
    const std::int64_t size = GetFileSize(true);
    const std::int64_t bufferSize = bufferSizeFor(size, kModificationBuffer);
    void* buffer = f_malloc(static_cast<std::size_t>(bufferSize));
    if (!buffer) return abandon(u"Memory allocation failed!", 0);
    // Replacement lines go through lines, which is flushed before each copied range.
    BufferedFileWriter lines(fd, false);
    const auto copy = [&](std::int64_t from, std::int64_t to) {
        // An empty range is a success. Otherwise every byte must arrive, because CopyRangeToFile
        // also returns normally when the file ends early, only with a smaller count.
        return from >= to || CopyRangeToFile(from, to, fd, buffer, bufferSize, false) == to - from;
    };

    // New lines follow the line ends of the file, so callers pass them without one.
    const std::u16string lineEnd = m_lfOnly ? u"\n" : u"\r\n";
    std::int64_t position = 0;
    const char16_t* error = nullptr;
    int code = 0;
    for (const LineModification& m : sorted) {
        const std::int64_t from = LineToPosition(static_cast<std::int64_t>(m.startLine));
        const std::int64_t to = LineToPosition(static_cast<std::int64_t>(m.endLine));
        if (!copy(position, from)) {
            error = u"Copy section failed!";
            code = errno;
            break;
        }
        for (const std::u16string& line : m.lines) {
            const std::u16string text = line + lineEnd;
            const std::string bytes = m_wide ? std::string() : Orvik::toUtf8(text);
            const bool ok = m_wide ? lines.Write(text.data(), text.size() * sizeof(char16_t))
                                   : lines.Write(bytes.data(), bytes.size());
            // The writer buffers, while copy writes straight to the descriptor. Without the flush
            // after the last new line, the next copied range would land in front of the
            // replacement.
            if (!ok || (&line == &m.lines.back() && !lines.Flush())) {
                error = u"Write to file failed!";
                code = errno;
                break;
            }
        }
        if (error) break;
        // Steps over the replaced lines: the next copy begins at the first line that stays.
        position = to;
    }
    // The tail behind the last modification. With no modifications the position is still 0, and
    // the whole file is copied.
    if (!error && position < size && size != m_bomLength && !copy(position, size)) {
        error = u"Copy section failed!";
        code = errno;
    }

    f_free(buffer);
    // The content must be on disk before the rename, or a crash could leave the file's name on
    // incomplete data.
    if (!error && ::fsync(fd) != 0) {
        error = u"File flush failed!";
        code = errno;
    }
    if (error) return abandon(error, code);
    // Taken while the descriptor is open; it decides below whether anything but the mark is left.
    const std::uint64_t copySize = FileSystem::getFileSize(fd);
    if (::close(fd) != 0) {
        ::unlink(copyPath.c_str());
        return fail(u"File flush failed!", errno);
    }

    if (copySize == m_bomLength) {
        // Nothing but the mark is left: the file goes.
        if (::unlink(path.c_str()) != 0) {
            // Saved first, because removing the copy may change errno.
            const int e = errno;
            ::unlink(copyPath.c_str());
            return fail(u"File delete failed!", e);
        }
        ::unlink(copyPath.c_str());
    } else if (!FileSystem::rename(copyName, Orvik::fromUtf8(path), true)) {
        // The rename replaces the file in one step, so a failure leaves it as it was.
        const int e = errno;
        ::unlink(copyPath.c_str());
        return fail(u"File move failed!", e);
    }
    syncFolderOf(path);

    if (reload) {
        // Places the reload request, which either the checker or the branch without one then
        // takes.
        OnReload();
        if (m_backgroundWork && m_backgroundWork->Checker().IsRunning() && !m_noChangeCheck) {
            // The checker takes the request and rebuilds the table in one check. The wait ends
            // early when the checker stops (a Close meanwhile); a request still open then is
            // taken by the next start of the checker.
            m_backgroundWork->Checker().WakeAndWaitForCheck(kReloadWaitMs);
        } else {
            // No update checker runs that would take the request.
            m_changes.TakeRequests();
            DropReadWindows(true);
            ResetBlockInfo();
        }
    }
    return true;
}

}  // namespace vuna

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/BufferedFileWriter.h"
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

constexpr std::int64_t kPartPortion = 32 * 1048576;
constexpr std::int64_t kModificationBuffer = 0xA00000;
// The longest a modification waits for the update checker to see the new file.
constexpr std::uint32_t kReloadWaitMs = 5000;

bool tracing() {
    return Orvik::DebugMessenger::getInstance().getLevel() > 2;
}

bool canceled(const std::atomic<std::uint8_t>* flag) {
    return flag != nullptr && flag->load() == 1;
}

// The buffer for copying length bytes in portions of at most portion bytes.
std::int64_t bufferSizeFor(std::int64_t length, std::int64_t portion) {
    return std::clamp<std::int64_t>(length, 1, portion);
}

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
    const std::int64_t size = GetFileSize(true);
    if (timeMode) {
        if (!HasTimePattern())
            return {};
        if (partCount > 0)
            return PlanSplitBySize(size / partCount);
        if (partSize > 0) {
            const std::int64_t count = size / partSize;
            if (count != 0)
                return PlanSplitBySize(size / count);
        }
        return {};
    }
    if (partCount > 0)
        return PlanSplitBySize(size / partCount);
    if (partSize > 0)
        return PlanSplitBySize(partSize);
    return {};
}

std::vector<SplitPart> VirtualLineFile::PlanSplitBySize(std::int64_t partSize) {
    const std::int64_t size = GetFileSize(true);
    std::vector<SplitPart> plan;
    if (size <= 0)
        return plan;
    partSize = std::max<std::int64_t>(partSize, 1);
    std::int64_t count = 0;
    for (std::int64_t remaining = size; remaining > 0;) {
        ++count;
        remaining = remaining > partSize ? remaining - partSize : 0;
        if (remaining < partSize / 20)
            remaining = 0;
    }
    const int width = count <= 10 ? 1 : count <= 100 ? 2 : 3;
    const std::u16string name = FileSystem::getFileName(Orvik::fromUtf8(GetPath()));
    std::int64_t start = 0;
    for (std::int64_t j = 0; j < count && start < size; ++j) {
        std::int64_t end = size;
        if (j + 1 < count) {
            // The line after the one holding the cut; in the last line there is none, and the
            // part then takes the rest, so that no line is cut or copied twice.
            const std::int64_t cut = start + partSize;
            const std::int64_t next = cut < size ? NextLineStart(cut) : size;
            end = next > cut ? std::min(next, size) : size;
        }
        SplitPart part;
        part.start = static_cast<std::uint64_t>(start);
        part.length = static_cast<std::uint64_t>(end - start);
        part.name = FileSystem::extendFileName(name, Orvik::format(u"_%0*d", width, static_cast<int>(j)));
        plan.push_back(std::move(part));
        start = end;
    }
    return plan;
}

bool VirtualLineFile::CopyPortions(std::int64_t start, std::int64_t end, int fd, void* buffer,
                                   std::int64_t bufferSize, const std::atomic<std::uint8_t>* cancelFlag,
                                   SplitProgressCallback* progress, const std::u16string& target,
                                   std::int64_t fileSize) {
    while (start < end) {
        if (canceled(cancelFlag))
            return false;
        const std::int64_t piece = std::min(bufferSize, end - start);
        if (CopyRangeToFile(start, start + piece, fd, buffer, bufferSize, false) != piece)
            return false;  // a failed write, or the file is shorter than it was
        start += piece;
        if (progress)
            progress->OnProgress(target, fileSize > 0 ? static_cast<std::int32_t>(start * 100 / fileSize) : 100);
    }
    return true;
}

bool VirtualLineFile::WritePart(std::uint64_t startIn, std::uint64_t lengthIn, std::uint64_t& written,
                                bool startsAtLine, const std::u16string& target,
                                const std::atomic<std::uint8_t>* cancelFlag, SplitProgressCallback* progress) {
    auto start = static_cast<std::int64_t>(startIn);
    auto length = static_cast<std::int64_t>(lengthIn);
    if (m_wide) {
        start += start & 1;
        length += length & 1;
    }
    written = 0;
    const std::string path = Orvik::toUtf8(target);
    if (FileSystem::existsFile(target) && !FileSystem::removeFile(target))
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::int64_t size = GetFileSize(true);
    std::int64_t from = std::min(start, size);
    std::int64_t end = std::min(start + length, size);
    const std::int64_t unit = m_wide ? 2 : 1;
    // Leave out a partial first line; at position 0 the file's own mark instead.
    if (!startsAtLine && from > 0 && from < end && PositionToLine(from) == PositionToLine(from - unit)) {
        const std::int64_t next = NextLineStart(from);
        from = next > from ? std::min(next, end) : from;
    }
    if (from < m_bomLength)
        from = std::min<std::int64_t>(m_bomLength, end);
    // Complete a last line cut by the range.
    if (end > from && end < size && PositionToLine(end) == PositionToLine(end - unit)) {
        const std::int64_t next = NextLineStart(end - unit);
        end = next > end ? next : size;
    }

    static const unsigned char kMark8[] = {0xEF, 0xBB, 0xBF};
    static const unsigned char kMark16[] = {0xFF, 0xFE};
    bool ok = true;
    if (m_bomLength > 0) {
        BufferedFileWriter mark(fd, false, sizeof kMark8);
        ok = (m_wide ? mark.Write(kMark16, sizeof kMark16) : mark.Write(kMark8, sizeof kMark8)) && mark.Flush();
    }
    void* buffer = nullptr;
    if (ok && end > from) {
        const std::int64_t bufferSize = bufferSizeFor(end - from, kPartPortion);
        buffer = f_malloc(static_cast<std::size_t>(bufferSize + 2));
        ok = buffer != nullptr &&
             CopyPortions(from, end, fd, buffer, bufferSize, cancelFlag, progress, target, size);
    } else if (ok && progress) {
        progress->OnProgress(target, size > 0 ? static_cast<std::int32_t>(end * 100 / size) : 100);
    }
    if (buffer)
        f_free(buffer);
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        // A short part must not look like a complete one.
        ::unlink(path.c_str());
        return false;
    }
    written = static_cast<std::uint64_t>(end - std::min(start, size));  // left out or copied
    return true;
}

bool VirtualLineFile::WriteSplitParts(const std::vector<SplitPart>& plan,
                                      const std::atomic<std::uint8_t>* cancelFlag, SplitProgressCallback* progress) {
    bool all = true;
    for (const SplitPart& part : plan) {
        if (canceled(cancelFlag)) {
            FileSystem::removeFile(part.name);
            all = false;
            continue;
        }
        std::uint64_t written = 0;
        if (!WritePart(part.start, part.length, written, true, part.name, cancelFlag, progress)) {
            if (tracing())
                Orvik::DebugMessenger::getInstance().writeMessage(u"Split part failed: %s", part.name);
            all = false;
        }
    }
    return all;
}

bool VirtualLineFile::SplitFile(const std::u16string& folder, std::int64_t partCount, std::int64_t partSize,
                                std::vector<SplitPart>& parts, const std::atomic<std::uint8_t>* cancelFlag,
                                SplitProgressCallback* progress) {
    parts = GetSplitPlan(false, partCount, partSize);
    if (parts.empty())
        return false;
    std::u16string base = folder.empty() ? FileSystem::getFileDirectory(Orvik::fromUtf8(GetPath())) : folder;
    if (!base.empty() && base.back() != u'/')
        base += u'/';
    for (SplitPart& part : parts) part.name = base + part.name;
    return WriteSplitParts(parts, cancelFlag, progress);
}

bool VirtualLineFile::ApplyModifications(const std::vector<LineModification>& modifications, bool reload,
                                         EventEx* handled) {
    struct SignalOnReturn {
        EventEx* event;
        ~SignalOnReturn() {
            if (event)
                event->set();
        }
    } signal{handled};
    const auto fail = [](const char16_t* text, int code = 0) {
        setLastError(code, text);
        return false;
    };

    std::vector<LineModification> sorted = modifications;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LineModification& a, const LineModification& b) { return a.startLine < b.startLine; });
    for (const LineModification& m : sorted)
        if (m.endLine < m.startLine)
            return fail(u"Invalid modification detected (start line is bigger than end line)!");

    const std::string& path = GetPath();
    struct stat sourceInfo {};
    if (::stat(path.c_str(), &sourceInfo) != 0)
        return fail(u"Source file open failed!", errno);
    const std::u16string copyName = FileSystem::guidFile(FileSystem::getFileDirectory(Orvik::fromUtf8(path)));
    const std::string copyPath = Orvik::toUtf8(copyName);
    const int fd = ::open(copyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(u"Target file open failed!", errno);
    ::fchmod(fd, sourceInfo.st_mode & 07777);  // the copy takes the file's place
    const auto abandon = [&](const char16_t* text, int code) {
        ::close(fd);
        ::unlink(copyPath.c_str());
        return fail(text, code);
    };
    const std::int64_t size = GetFileSize(true);
    const std::int64_t bufferSize = bufferSizeFor(size, kModificationBuffer);
    void* buffer = f_malloc(static_cast<std::size_t>(bufferSize));
    if (!buffer)
        return abandon(u"Memory allocation failed!", 0);
    // Replacement lines go through lines, which is flushed before each copied range.
    BufferedFileWriter lines(fd, false);
    const auto copy = [&](std::int64_t from, std::int64_t to) {
        return from >= to || CopyRangeToFile(from, to, fd, buffer, bufferSize, false) == to - from;
    };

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
            if (!ok || (&line == &m.lines.back() && !lines.Flush())) {
                error = u"Write to file failed!";
                code = errno;
                break;
            }
        }
        if (error)
            break;
        position = to;
    }
    if (!error && position < size && size != m_bomLength && !copy(position, size)) {
        error = u"Copy section failed!";
        code = errno;
    }

    f_free(buffer);
    if (!error && ::fsync(fd) != 0) {
        error = u"File flush failed!";
        code = errno;
    }
    if (error)
        return abandon(error, code);
    const std::uint64_t copySize = FileSystem::getFileSize(fd);
    if (::close(fd) != 0) {
        ::unlink(copyPath.c_str());
        return fail(u"File flush failed!", errno);
    }

    if (copySize == m_bomLength) {
        // Nothing but the mark is left: the file goes.
        if (::unlink(path.c_str()) != 0) {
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
        OnReload();
        if (m_backgroundWork && m_backgroundWork->Checker().IsRunning() && !m_noChangeCheck) {
            // The checker takes the request and rebuilds the table in one check. The wait ends
            // early when the checker stops (a Close meanwhile); a request still open then is
            // taken by the next start of the checker.
            m_backgroundWork->Checker().WakeAndWaitForCheck(kReloadWaitMs);
        } else {
            // No update checker runs that would take the request.
            m_changeRequests.store(0);
            DropReadWindows(true);
            ResetBlockInfo();
        }
    }
    return true;
}

}  // namespace vuna

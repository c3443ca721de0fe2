/*
 * Cuts the file behind m_file into parts on line boundaries and writes each part to a file of its
 * own. SplitFile asks GetSplitPlan for the parts, puts the folder before their names and passes
 * them to WriteSplitParts, which calls WritePart for each; CopyPortions then moves the bytes.
 * Positions are byte offsets into m_file. The cancel flag is polled between parts and between
 * portions, and one failed part does not stop the others.
 */
#include "engine/internal/FileSplitter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/BufferedFileWriter.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"
#include "orvik/LastError.h"
#include "orvik/MemoryAllocator.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// Bounds both the copy buffer and the amount copied between two looks at the cancel flag.
constexpr std::int64_t kPartPortion = 32 * 1048576;

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

// A null flag cannot cancel, and only the value 1 does.
bool canceled(const std::atomic<std::uint8_t>* flag) { return flag != nullptr && flag->load() == 1; }

// The buffer for copying length bytes in portions of at most portion bytes.
std::int64_t bufferSizeFor(std::int64_t length, std::int64_t portion) {
    return std::clamp<std::int64_t>(length, 1, portion);
}

}  // namespace

// A positive partCount wins over partSize, and the plan is empty when neither is positive.
std::vector<SplitPart> FileSplitter::GetSplitPlan(bool timeMode, std::int64_t partCount,
                                                  std::int64_t partSize) {
    const std::int64_t size = m_file.GetFileSize(true);
    if (timeMode) {
        if (!m_file.HasTimePattern()) return {};
        if (partCount > 0) return PlanSplitBySize(size / partCount);
        if (partSize > 0) {
            const std::int64_t count = size / partSize;
            // Evens the parts out: 1000 bytes at 300 give a count of 3 and a part size of 333, so
            // three parts instead of three and a rest of 100.
            if (count != 0) return PlanSplitBySize(size / count);
        }
        return {};
    }
    if (partCount > 0) return PlanSplitBySize(size / partCount);
    if (partSize > 0) return PlanSplitBySize(partSize);
    return {};
}

std::vector<SplitPart> FileSplitter::PlanSplitBySize(std::int64_t partSize) {
    const std::int64_t size = m_file.GetFileSize(true);
    std::vector<SplitPart> plan;
    if (size <= 0) return plan;
    // More parts than bytes make the caller's division give 0, with which the loop below would not
    // end.
    partSize = std::max<std::int64_t>(partSize, 1);
    std::int64_t count = 0;
    for (std::int64_t remaining = size; remaining > 0;) {
        ++count;
        remaining = remaining > partSize ? remaining - partSize : 0;
        // A rest below a twentieth of a part joins the last one: 1000 bytes at 330 leave 10 after
        // three parts, less than 16, so the count stays 3. Below 20 bytes the division gives 0 and
        // nothing is joined.
        if (remaining < partSize / 20) remaining = 0;
    }
    // Indexes start at 0, so 10 parts still fit one digit. The width is a minimum, and an index of
    // 1000 simply takes four digits.
    const int width = count <= 10 ? 1 : count <= 100 ? 2 : 3;
    const std::u16string name = FileSystem::getFileName(Orvik::fromUtf8(m_file.GetPath()));
    std::int64_t start = 0;
    // Long lines can swallow later cuts, so the file may be used up before count parts are made.
    for (std::int64_t j = 0; j < count && start < size; ++j) {
        std::int64_t end = size;
        if (j + 1 < count) {
            // The line after the one holding the cut; in the last line there is none, and the
            // part then takes the rest, so that no line is cut or copied twice.
            const std::int64_t cut = start + partSize;
            const std::int64_t next = cut < size ? m_file.NextLineStart(cut) : size;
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

// Copies [start, end); an empty range succeeds at once. The percentage refers to the whole file,
// so a part that starts in its middle begins reporting at about 50.
bool FileSplitter::CopyPortions(std::int64_t start, std::int64_t end, int fd, void* buffer,
                                std::int64_t bufferSize, const std::atomic<std::uint8_t>* cancelFlag,
                                SplitProgressCallback* progress, const std::u16string& target,
                                std::int64_t fileSize) {
    while (start < end) {
        if (canceled(cancelFlag)) return false;
        const std::int64_t piece = std::min(bufferSize, end - start);
        if (m_file.CopyRangeToFile(start, start + piece, fd, buffer, bufferSize, false) != piece)
            return false;  // a failed write, or the file is shorter than it was
        start += piece;
        if (progress)
            progress->OnProgress(target,
                                 fileSize > 0 ? static_cast<std::int32_t>(start * 100 / fileSize) : 100);
    }
    return true;
}

// On success written counts from the (rounded) start to the real end, including a partial first
// line that was left out: start 100, next line at 120 and end 500 give 400, though 380 bytes were
// copied. On failure it stays 0. Pass startsAtLine only for a known line start, as it turns off
// the check for a partial first line.
bool FileSplitter::WritePart(std::uint64_t startIn, std::uint64_t lengthIn, std::uint64_t& written,
                             bool startsAtLine, const std::u16string& target,
                             const std::atomic<std::uint8_t>* cancelFlag, SplitProgressCallback* progress) {
    auto start = static_cast<std::int64_t>(startIn);
    auto length = static_cast<std::int64_t>(lengthIn);
    // Wide text has two-byte units, so an odd start or length is rounded up (101 becomes 102) to
    // keep units whole.
    if (m_file.IsWide()) {
        start += start & 1;
        length += length & 1;
    }
    written = 0;
    const std::string path = Orvik::toUtf8(target);
    // The old file has to go first, because O_EXCL below makes the open fail when the path exists.
    if (FileSystem::existsFile(target) && !FileSystem::removeFile(target)) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::int64_t size = m_file.GetFileSize(true);
    std::int64_t from = std::min(start, size);
    std::int64_t end = std::min(start + length, size);
    // A position lies inside a line when it and the unit before it have the same line number,
    // hence the step back by one whole unit below.
    const std::int64_t unit = m_file.IsWide() ? 2 : 1;
    // Leave out a partial first line; at position 0 the file's own mark instead.
    if (!startsAtLine && from > 0 && from < end &&
        m_file.PositionToLine(from) == m_file.PositionToLine(from - unit)) {
        // If no line begins within the range, from becomes end and nothing is copied. If no line
        // follows at all, from stays where it is.
        const std::int64_t next = m_file.NextLineStart(from);
        from = next > from ? std::min(next, end) : from;
    }
    if (from < static_cast<std::int64_t>(m_file.GetBomLength()))
        from = std::min<std::int64_t>(static_cast<std::int64_t>(m_file.GetBomLength()), end);
    // Complete a last line cut by the range.
    if (end > from && end < size && m_file.PositionToLine(end) == m_file.PositionToLine(end - unit)) {
        // Looks from the last unit inside the range, whose line is the one to complete; without a
        // following line the part runs to the end of the file.
        const std::int64_t next = m_file.NextLineStart(end - unit);
        end = next > end ? next : size;
    }

    static const unsigned char kMark8[] = {0xEF, 0xBB, 0xBF};
    static const unsigned char kMark16[] = {0xFF, 0xFE};
    bool ok = true;
    // Each part gets a mark when the source has one. The source's own mark was skipped above,
    // otherwise the first part would carry two.
    if (static_cast<std::int64_t>(m_file.GetBomLength()) > 0) {
        // The writer buffers while CopyPortions writes to fd directly, so the mark must be flushed
        // before the copy to stay in front of the text.
        BufferedFileWriter mark(fd, false, sizeof kMark8);
        ok = (m_file.IsWide() ? mark.Write(kMark16, sizeof kMark16) : mark.Write(kMark8, sizeof kMark8)) &&
             mark.Flush();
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
    if (buffer) f_free(buffer);
    // A delayed write error may only show up on close, so its result decides about the part too.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        // A short part must not look like a complete one.
        ::unlink(path.c_str());
        return false;
    }
    written = static_cast<std::uint64_t>(end - std::min(start, size));  // left out or copied
    return true;
}

// Returns true only if every part was written. Parts finished before a cancel stay on disk.
bool FileSplitter::WriteSplitParts(const std::vector<SplitPart>& plan,
                                   const std::atomic<std::uint8_t>* cancelFlag,
                                   SplitProgressCallback* progress) {
    bool all = true;
    for (const SplitPart& part : plan) {
        if (canceled(cancelFlag)) {
            // The loop runs on after a cancel, removing whatever already exists under the names of
            // the remaining parts.
            FileSystem::removeFile(part.name);
            all = false;
            continue;
        }
        std::uint64_t written = 0;
        // Planned parts begin at a line start, so the check for a partial first line is not
        // needed.
        if (!WritePart(part.start, part.length, written, true, part.name, cancelFlag, progress)) {
            if (tracing())
                Orvik::DebugMessenger::getInstance().writeMessage(u"Split part failed: %s", part.name);
            all = false;
        }
    }
    return all;
}

// The plan is returned in parts even when writing fails, with full paths as names. An empty folder
// means the directory of the source.
bool FileSplitter::SplitFile(const std::u16string& folder, std::int64_t partCount, std::int64_t partSize,
                             std::vector<SplitPart>& parts, const std::atomic<std::uint8_t>* cancelFlag,
                             SplitProgressCallback* progress) {
    parts = GetSplitPlan(false, partCount, partSize);
    if (parts.empty()) return false;
    std::u16string base =
        folder.empty() ? FileSystem::getFileDirectory(Orvik::fromUtf8(m_file.GetPath())) : folder;
    if (!base.empty() && base.back() != u'/') base += u'/';
    for (SplitPart& part : parts) part.name = base + part.name;
    return WriteSplitParts(parts, cancelFlag, progress);
}

}  // namespace vuna

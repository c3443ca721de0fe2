/*
 * Writes the selected line ranges of a file to a target path, or to a new temporary file if none
 * is given, and returns that copy as a VirtualLineFile. The ranges are fetched once at the start
 * and then written window by window, with progress and cancel handled between windows. A failed or
 * cancelled write deletes the output and returns null.
 */
#include "engine/internal/ExportSelection.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

constexpr std::int64_t kExportWindow = 8388608;

}  // namespace

std::unique_ptr<VirtualLineFile> ExportSelection(VirtualLineFile& file, const std::string& target,
                                                 std::atomic<std::uint16_t>* progress,
                                                 std::atomic<bool>* cancel) {
    auto canceled = [cancel] { return cancel != nullptr && cancel->load(); };
    std::string path = target;
    int fd = -1;
    if (path.empty()) {
        const std::u16string extension = FileSystem::getFileExtension(Orvik::fromUtf8(file.GetPath()));
        path = Orvik::toUtf8(FileSystem::getTempFileName(extension, true));
        // The name was reserved by an exclusive creation in the private folder: follow no link.
        if (!path.empty()) fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    } else {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        Orvik::DebugMessenger::getInstance().writeMessage(
            Orvik::eLevelError, u"Cannot create the export file \"%s\"", Orvik::fromUtf8(path));
        return nullptr;
    }

    // A copy: the view's thread may change the selection while this one writes.
    const std::vector<LineRange> ranges = file.CopySelectionRanges(false);
    const std::uint64_t lines = file.GetLineCount();
    const std::int64_t size = file.GetFileSize(false);
    // The average line length, added once per range, serves only the progress estimate.
    const std::int64_t lineLength = lines == 0 ? 0 : size / static_cast<std::int64_t>(lines);
    std::int64_t total = 0;
    for (const LineRange& r : ranges)
        total += std::max<std::int64_t>(r.end.next - r.start.position, 0) + lineLength;

    bool ok = true;
    if (file.IsWide()) {
        // The UTF-16 little-endian byte order mark, so that the copy states its encoding.
        static const unsigned char kMark[] = {0xFF, 0xFE};
        ok = ::write(fd, kMark, sizeof kMark) == static_cast<ssize_t>(sizeof kMark);
    }
    std::vector<unsigned char> window(static_cast<std::size_t>(kExportWindow));
    std::int64_t written = 0;
    for (const LineRange& r : ranges) {
        for (std::int64_t at = r.start.position; ok && !canceled() && at < r.end.next;) {
            // A range of 20,000,000 bytes is written in three steps: 8,388,608 twice and then
            // 3,222,784.
            const std::int64_t to = std::min(r.end.next, at + kExportWindow);
            const std::int64_t got = file.CopyRangeToFile(at, to, fd, window.data(), kExportWindow, false);
            if (got < 0) {
                ok = false;
                break;
            }
            written += got;
            // total is an estimate and may be 0, so the division is guarded and the result capped
            // at 100.
            if (progress != nullptr && total > 0)
                *progress = static_cast<std::uint16_t>(std::min<std::int64_t>(written * 100 / total, 100));
            if (got < to - at) break;  // the range reaches past the end of the file
            at = to;
        }
        if (!ok || canceled()) break;
    }
    // fsync and close stand before ok so that both run even after a failed write; an error
    // reported only here still counts as a failure.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || canceled()) {
        ::unlink(path.c_str());
        if (!ok)
            Orvik::DebugMessenger::getInstance().writeMessage(
                Orvik::eLevelError, u"Cannot write the export file \"%s\"", Orvik::fromUtf8(path));
        return nullptr;
    }
    // The copy takes over the source file's settings, but without mirroring and without its update
    // source.
    OpenSettings settings = file.GetSettings();
    settings.mirror = false;
    settings.mirrorChoice = false;
    settings.updateSource = nullptr;
    settings.blockSize = settings.pageSize / 2;
    return std::make_unique<VirtualLineFile>(settings, path);
}

}  // namespace vuna

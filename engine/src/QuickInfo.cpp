/*
 * Reads up to kHeadBytes from the start of a regular file and works out the text's encoding and
 * which of the given time patterns fits it. Everything happens in the constructor: the encoding
 * check sets contentOffset and wide, and these decide where the pattern search starts and in which
 * unit size it runs. The read member is set only after the head was read without an error, so an
 * earlier return leaves the results at their initial values.
 */
#include "engine/QuickInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/internal/DetectTimePattern.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vuna {

QuickInfo::QuickInfo(const std::string& path, const std::vector<std::u16string>& timePatterns) {
    // Non-blocking: a named pipe would wait for a writer; only a regular file has a head to read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        auto& log = Orvik::DebugMessenger::getInstance();
        if (log.getLevel() > 1)
            log.writeMessage(u"File open in QuickInfo failed for %s", Orvik::fromUtf8(path));
        return;
    }
    std::unique_ptr<std::uint8_t[]> head(new std::uint8_t[kHeadBytes]);
    std::size_t got = 0;
    bool failed = false;
    // One pread may deliver less than asked; the loop goes on until the buffer is full or the file
    // ends.
    while (got < kHeadBytes) {
        const ssize_t n = ::pread(fd, head.get() + got, kHeadBytes - got, static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failed) return;
    read = true;

    const std::uint8_t* d = head.get();
    if (got >= 2 && d[0] == 0xFF && d[1] == 0xFE) {
        contentOffset = 2;
        wide = true;
    }
    if (got >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) {
        utf8Mark = true;
        contentOffset = 3;
    } else if (!wide) {
        // UTF-16 without a mark: a zero high byte in many units, or a line end unit at once.
        std::size_t zeroHigh = 0;
        // The last pair is left out: with got = 10, k runs from 0 to 3. The got >= 2 test comes
        // first because got - 2 is unsigned and would wrap.
        for (std::size_t k = 0; got >= 2 && 2 * k < got - 2; ++k) {
            if (d[2 * k + 1] != 0) continue;
            ++zeroHigh;
            if (d[2 * k] == '\n' || d[2 * k] == '\r') {
                wide = true;
                break;
            }
        }
        // Units are counted but compared with a tenth of the bytes: of 1000 bytes, about 500
        // units, more than 100 must have a zero high byte, roughly one in five.
        if (zeroHigh > got / 10) wide = true;
    }

    // Also guarantees that got - offset below is positive; both are unsigned.
    if (timePatterns.empty() || got <= static_cast<std::size_t>(contentOffset)) return;
    const std::size_t offset = static_cast<std::size_t>(contentOffset);
    if (wide) {
        // UTF-16 units; the copy keeps them aligned whatever the offset.
        std::u16string text((got - offset) / 2, u'\0');
        std::memcpy(text.data(), d + offset, text.size() * 2);
        patternIndex = DetectTimePattern(timePatterns, text.data(), text.data() + text.size());
    } else {
        // The patterns are converted to the text's 8-bit units in their original order, so a
        // position in narrow is the same position in timePatterns.
        std::vector<std::string> narrow;
        narrow.reserve(timePatterns.size());
        for (const std::u16string& p : timePatterns) narrow.push_back(Orvik::toUtf8(p));
        const auto* text = reinterpret_cast<const char*>(d + offset);
        patternIndex = DetectTimePattern(narrow, text, text + (got - offset));
    }
}

}  // namespace vuna

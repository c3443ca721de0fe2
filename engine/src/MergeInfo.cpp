/*
 * Reads one input of a time-ordered merge through a sliding buffer and hands its lines to the
 * shared writer one stamped entry at a time. ReadNext refills the buffer, finds the end of the
 * last complete line and, while seeking, the first stamped line. Advance then writes the current
 * entry with the unstamped lines after it and makes the next stamped line current. Offsets are in
 * characters from the buffer's start, so dropWritten has to shift them together. An input still
 * seeking gets on only through ReadNext, which Advance calls when the buffer runs low.
 */
#include "engine/internal/MergeInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/BufferedFileWriter.h"
#include "engine/CodePages.h"
#include "orvik/FileTools.h"
#include "orvik/TextConvert.h"

namespace vuna {

// A path that cannot be opened or is not a regular file leaves m_fd at -1; ReadNext then reads
// nothing and the input ends up drained instead of raising an error.
MergeInfoBase::MergeInfoBase(BufferedFileWriter* writer, const std::u16string& path, bool startAtEnd,
                             bool finishLastLine)
    : m_writer(writer), m_finishLastLine(finishLastLine) {
    // Non-blocking, so that a pipe in a listed file's place cannot hang the merge.
    m_fd = ::open(Orvik::toUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0) return;
    unsigned char head[4];
    // pread leaves the file offset at 0, so a ReadNext that starts there still meets the mark and
    // steps over it.
    const ssize_t n = ::pread(m_fd, head, sizeof head, 0);
    bom = n > 0 ? FileTools::bomType(head, static_cast<std::uint64_t>(n)) : eNoBom;
    // Only noted here; ReadNext seeks before its first read, so just what is appended from now on
    // gets merged.
    if (startAtEnd) m_pendingStart = static_cast<std::uint64_t>(st.st_size);
}

MergeInfoBase::~MergeInfoBase() {
    if (m_fd >= 0) ::close(m_fd);
}

// The extra unit holds the zero that ReadNext puts after the text, so the usable capacity is
// m_buffer.size() - 1.
template <class CharT>
MergeInfo<CharT>::MergeInfo(BufferedFileWriter* writer, const std::u16string& path, bool startAtEnd,
                            bool finishLastLine, const std::basic_string<CharT>& pattern)
    : MergeInfoBase(writer, path, startAtEnd, finishLastLine), m_buffer(kBufferCharacters + 1) {
    m_format.Parse(pattern);
}

namespace {

// Returns an index counted from base, or -1. The wide case compares whole units, because a byte
// search for 0x0A would also hit half of a unit such as 0x0A41.
template <class CharT>
std::int64_t findLineFeed(const CharT* base, std::int64_t from, std::int64_t to) {
    if constexpr (sizeof(CharT) == 1) {
        const void* lf = std::memchr(base + from, '\n', static_cast<std::size_t>(to - from));
        return lf ? static_cast<const CharT*>(lf) - base : -1;
    } else {
        const CharT* end = base + to;
        const CharT* hit = std::find(base + from, end, CharT('\n'));
        return hit == end ? -1 : hit - base;
    }
}

}  // namespace

// Finds the first time stamp at or after offset and reports the line holding it; callers take
// lineStart >= 0 as found. With "x\n12:00 a\nb" and a hit at 2, lineStart is 2 and nextLineStart
// is 10.
template <class CharT>
MergeInfoBase::Entry MergeInfo<CharT>::FindEntry(std::int64_t offset) {
    Entry e;
    if (m_format.length == 0 || offset >= m_length) return e;
    const CharT* base = m_buffer.data();
    std::int64_t value = -1;
    const CharT* hit = FindTimestamp(m_format, base + offset, base + m_length, &value);
    if (hit == nullptr) return e;
    // The stamp may stand in mid-line, so walk back to the line's start, but not into a byte order
    // mark before m_textStart.
    std::int64_t start = hit - base;
    while (start > m_textStart && start > 0 && base[start - 1] != CharT('\n')) --start;
    const std::int64_t lf = findLineFeed(base, hit - base, m_length);
    e.time = value;
    e.lineStart = start;
    // -1 says the stamped line is not complete yet; Advance searches again when it meets this.
    e.nextLineStart = lf < 0 ? -1 : lf + 1;
    return e;
}

template <class CharT>
bool MergeInfo<CharT>::hasCompleteLine() const {
    return m_lastLineEnd > m_position;
}

// Moves the unwritten text to the front to make room. The stored offsets move by the same amount;
// an entry offset inside the dropped part becomes -1, as 40 does with a drop of 100.
template <class CharT>
void MergeInfo<CharT>::dropWritten() {
    const std::int64_t drop = m_position;
    std::memmove(m_buffer.data(), m_buffer.data() + drop,
                 static_cast<std::size_t>(m_length - drop) * sizeof(CharT));
    m_length -= drop;
    m_position = 0;
    m_lastLineEnd = std::max<std::int64_t>(0, m_lastLineEnd - drop);
    m_textStart = std::max<std::int64_t>(0, m_textStart - drop);
    for (std::int64_t* v :
         {&current.lineStart, &current.nextLineStart, &next.lineStart, &next.nextLineStart}) {
        if (*v < 0) continue;
        *v -= drop;
        if (*v < 0) *v = -1;
    }
}

template <class CharT>
bool MergeInfo<CharT>::ReadNext() {
    if (m_fd >= 0 && m_pendingStart > 0) {
        // Counting the skipped bytes as read also keeps the first-read mark test below from
        // running in the middle of the file.
        if (::lseek(m_fd, static_cast<off_t>(m_pendingStart), SEEK_SET) >= 0) bytesRead = m_pendingStart;
        m_pendingStart = 0;
    }
    if (m_position > 0) dropWritten();
    std::int64_t capacity = static_cast<std::int64_t>(m_buffer.size()) - 1;
    if (m_length >= capacity && !hasCompleteLine()) {
        // A line longer than the buffer: grow it rather than cut the line.
        m_buffer.resize(static_cast<std::size_t>(2 * capacity) + 1);
        capacity *= 2;
    }
    ssize_t n = 0;
    if (m_fd >= 0 && m_length < capacity) {
        auto* dst = reinterpret_cast<unsigned char*>(m_buffer.data() + m_length);
        std::size_t off = 0;
        // A read can end inside a two-byte unit: five bytes give two units and one odd byte, which
        // is put in front of the next read so that the units stay aligned.
        if (m_hasOddByte) dst[off++] = m_oddByte;
        const std::size_t room = static_cast<std::size_t>(capacity - m_length) * sizeof(CharT);
        do {
            n = ::read(m_fd, dst + off, room - off);
        } while (n < 0 && errno == EINTR);
        if (n > 0) {
            const std::size_t total = off + static_cast<std::size_t>(n);
            const std::size_t units = total / sizeof(CharT);
            m_hasOddByte = total % sizeof(CharT) != 0;
            if (m_hasOddByte) m_oddByte = dst[units * sizeof(CharT)];
            const bool firstRead = bytesRead == 0;
            m_length += static_cast<std::int64_t>(units);
            bytesRead += static_cast<std::uint64_t>(n);
            if (firstRead) {
                const CharT* b = m_buffer.data();
                if constexpr (sizeof(CharT) == 1) {
                    if (m_length >= 3 && static_cast<unsigned char>(b[0]) == 0xEF &&
                        static_cast<unsigned char>(b[1]) == 0xBB && static_cast<unsigned char>(b[2]) == 0xBF)
                        m_textStart = m_position = 3;
                } else {
                    if (m_length >= 1 && b[0] == 0xFEFF) m_textStart = m_position = 1;
                }
            }
        }
    }
    // A read error counts as the end too; a later ReadNext tries again.
    m_atEnd = n <= 0;
    if (m_atEnd && m_finishLastLine && m_length > m_lastLineEnd && m_length > m_position) {
        // The file's last line has no line feed and nothing more will come: it ends here.
        if (m_length >= capacity) m_buffer.resize(m_buffer.size() + 1);
        // At full capacity the buffer has just grown by one unit, so both this line feed and the
        // terminating zero fit.
        m_buffer[static_cast<std::size_t>(m_length++)] = CharT('\n');
    }
    m_buffer[static_cast<std::size_t>(m_length)] = CharT(0);
    // The end of the last complete line.
    m_lastLineEnd = 0;
    for (std::int64_t i = m_length; i > m_position; --i) {
        if (m_buffer[static_cast<std::size_t>(i - 1)] == CharT('\n')) {
            m_lastLineEnd = i;
            break;
        }
    }
    // No line feed after m_position: hasCompleteLine takes the two being equal as no complete
    // line.
    if (m_lastLineEnd == 0) m_lastLineEnd = m_position;
    drained = m_atEnd && !hasCompleteLine();

    if (state == kSeeking) {
        const Entry e = FindEntry(m_position);
        if (e.lineStart >= 0) {
            m_position = e.lineStart;
            current = e;
            state = kReady;
        } else {
            // Lines before the first stamped line of a file are not part of any entry.
            m_position = std::max(m_position, m_lastLineEnd);
        }
    } else if (state == kBetween) {
        const Entry e = FindEntry(m_position);
        if (e.lineStart >= 0) {
            // Lines before this stamp still belong to the previous entry, so they go out before
            // the new one becomes current.
            WriteLines(e.lineStart);
            current = e;
            state = kReady;
        }
    }
    return true;
}

// In kReady, m_position stands at current.lineStart. The stamped line is written first, so that
// the next search starts behind it and cannot find the same stamp; the lines up to the next stamp
// follow as its continuation.
template <class CharT>
bool MergeInfo<CharT>::Advance() {
    if (state == kReady) {
        if (current.nextLineStart < 0) {
            const Entry e = FindEntry(m_position);
            if (e.lineStart == m_position) current = e;
        }
        if (current.nextLineStart >= 0) {
            WriteLines(current.nextLineStart);
            const Entry e = FindEntry(m_position);
            if (e.lineStart >= 0) {
                WriteLines(e.lineStart);
                current = e;
            } else {
                state = kBetween;
                WriteLines(m_lastLineEnd);
            }
        }
    } else if (state == kBetween) {
        const Entry e = FindEntry(m_position);
        if (e.lineStart >= 0) {
            WriteLines(e.lineStart);
            current = e;
            state = kReady;
        } else {
            WriteLines(m_lastLineEnd);
        }
    }
    // Refill once half the text is used, e.g. at position 500 of 1000, when no complete line is
    // left, or when the position is still 0.
    if (m_position == 0 || m_position >= m_length / 2 || !hasCompleteLine()) ReadNext();
    return HasData();
}

template <class CharT>
void MergeInfo<CharT>::writeLine(const CharT* begin, const CharT* end) {
    if (!prefix.empty()) m_writer->Write(prefix.data(), prefix.size());
    if constexpr (sizeof(CharT) == 1) {
        if (recode) {
            const std::u16string text = decodeCodePage(decoder, begin, static_cast<std::size_t>(end - begin));
            m_utf8.clear();
            Orvik::appendUtf8(m_utf8, text);
            m_writer->Write(m_utf8.data(), m_utf8.size());
        } else {
            m_writer->Write(begin, static_cast<std::size_t>(end - begin));
        }
    } else {
        m_utf8.clear();
        Orvik::appendUtf8(m_utf8, std::u16string_view(begin, static_cast<std::size_t>(end - begin)));
        m_writer->Write(m_utf8.data(), m_utf8.size());
    }
}

template <class CharT>
bool MergeInfo<CharT>::WriteLines(std::int64_t to) {
    const CharT* base = m_buffer.data();
    to = std::min(to, m_length);
    if (m_position >= to) return false;
    if constexpr (sizeof(CharT) == 1) {
        // Lines copied as they are go out in one piece.
        if (!recode && prefix.empty() && base[to - 1] == '\n') {
            // The range ends in a line feed, so each search here succeeds; the loop only counts
            // lines.
            for (std::int64_t at = m_position; at < to;) {
                const std::int64_t lf = findLineFeed(base, at, to);
                ++linesWritten;
                at = lf + 1;
            }
            m_writer->Write(base + m_position, static_cast<std::size_t>(to - m_position));
            m_position = to;
            return true;
        }
    }
    bool wrote = false;
    while (m_position < to) {
        // Searched up to m_length rather than the limit, so a line that begins before the limit
        // goes out whole.
        const std::int64_t lf = findLineFeed(base, m_position, m_length);
        if (lf < 0) break;  // a line without its line feed waits for the rest
        writeLine(base + m_position, base + lf + 1);
        m_position = lf + 1;
        ++linesWritten;
        wrote = true;
    }
    return wrote;
}

// The member templates are defined in this source file, so the character types in use are
// instantiated here for other files to link against.
template class MergeInfo<char>;
template class MergeInfo<char16_t>;

}  // namespace vuna

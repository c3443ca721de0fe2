#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/VirtualLineFile.h"

namespace vuna {
namespace {

constexpr std::int64_t kWritePiece = 32 << 20;

bool writeAll(int fd, const unsigned char* p, std::int64_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, static_cast<std::size_t>(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

}  // namespace

bool VirtualLineFile::WriteRange(std::int64_t start, std::int64_t length, std::int64_t& consumed, bool align,
                                 const std::string& target, const std::atomic<bool>* cancel) {
    consumed = 0;
    const std::int64_t size = GetFileSize(true);
    unsigned char head[3] = {};
    const std::int64_t headBytes = m_reader.Read(head, std::min<std::int64_t>(3, size), 0, false);
    const bool wide = headBytes >= 2 && head[0] == 0xFF && head[1] == 0xFE;
    const std::int64_t bom = wide ? 2 : (headBytes == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) ? 3 : 0;
    // A UTF-16 unit never splits.
    const std::int64_t unit = wide ? 2 : 1;
    if (wide) {
        start &= ~std::int64_t{1};
        length &= ~std::int64_t{1};
    }
    start = std::max<std::int64_t>(0, start);
    length = std::max<std::int64_t>(0, length);

    ::unlink(target.c_str());
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(std::max<std::int64_t>(
        unit, std::min(kWritePiece, std::max(size - start, std::int64_t{0})))));
    const std::int64_t piece = static_cast<std::int64_t>(buffer.size()) & ~(unit - 1);
    // Reads [from, limit) piece by piece; stops after the first line feed when toLineEnd, and
    // writes what it reads when write. Returns where it stopped.
    bool ok = true;
    auto pass = [&](std::int64_t from, std::int64_t limit, bool toLineEnd, bool write) {
        while (ok && from < limit) {
            if (cancel && cancel->load()) {
                ok = false;
                break;
            }
            const std::int64_t got = m_reader.Read(buffer.data(), std::min(piece, limit - from), from, false);
            if (got <= 0) break;
            std::int64_t take = got - got % unit;
            bool found = false;
            if (toLineEnd) {
                for (std::int64_t i = 0; i + unit <= take; i += unit) {
                    if (buffer[static_cast<std::size_t>(i)] == '\n' &&
                        (unit == 1 || buffer[static_cast<std::size_t>(i + 1)] == 0)) {
                        take = i + unit;
                        found = true;
                        break;
                    }
                }
            }
            if (take <= 0) break;
            if (write && !writeAll(fd, buffer.data(), take)) ok = false;
            from += take;
            if (found) break;
        }
        return from;
    };

    if (bom > 0 && !writeAll(fd, head, bom)) ok = false;
    std::int64_t from = std::max(start, bom);
    // A start inside a line leaves that line to the part before.
    if (align && from > bom) {
        unsigned char before[2] = {};
        const bool atLineStart = m_reader.Read(before, unit, from - unit, false) == unit && before[0] == '\n' &&
                                 (unit == 1 || before[1] == 0);
        if (!atLineStart) from = pass(from, size, true, false);
    }
    std::int64_t end = std::min(size, std::max(start + length, from));
    from = pass(from, end, false, true);
    if (align && from == end && end < size) {
        unsigned char before[2] = {};
        const bool atLineStart = end > bom && m_reader.Read(before, unit, end - unit, false) == unit &&
                                 before[0] == '\n' && (unit == 1 || before[1] == 0);
        if (!atLineStart) from = pass(from, size, true, true);
    }
    consumed = from - start;
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace vuna

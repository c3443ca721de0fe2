/*
 * Generates test files of fixed-length lines, each stamped one millisecond after the previous one.
 * WritePerfTestFile lets AppendLine format them into a large buffer, which WriteAll passes to the
 * file whenever it is nearly full and once more at the end. CreatePerfTestFile does this for a new
 * temporary file, starting at the current time.
 */
#include "findspeed/PerfTestFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "orvik/Calendar.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

constexpr std::size_t kBufferBytes = 10'485'760;
// 1024 bytes below the buffer size, so another 78-byte line fits whenever no flush was due and the
// reserved memory need not grow.
constexpr std::size_t kFlushAbove = 10'484'736;
constexpr char kTail[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz\n";

// Fills from the right with leading zeros, dropping digits that do not fit: 7 in three places is
// 007. Returns the position after the last digit.
char* PutDigits(char* out, std::int32_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + digits;
}

// The 23 characters of the stamp and the 55 of kTail must add up to kPerfTestLineLength, since the
// space is sized beforehand.
void AppendLine(std::vector<char>& buffer, const PerfTestStamp& s) {
    const std::size_t at = buffer.size();
    buffer.resize(at + kPerfTestLineLength);
    char* p = buffer.data() + at;
    p = PutDigits(p, s.year, 4);
    *p++ = '-';
    p = PutDigits(p, s.month, 2);
    *p++ = '-';
    p = PutDigits(p, s.day, 2);
    *p++ = ' ';
    p = PutDigits(p, s.hour, 2);
    *p++ = ':';
    p = PutDigits(p, s.minute, 2);
    *p++ = ':';
    p = PutDigits(p, s.second, 2);
    *p++ = '.';
    p = PutDigits(p, s.millisecond, 3);
    std::memcpy(p, kTail, sizeof(kTail) - 1);
}

bool WriteAll(int fd, const std::vector<char>& buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

// With all carries, 2000-12-30 23:59:59.999 becomes 2001-01-01 00:00:00.000.
void PerfTestStamp::Advance() {
    if (++millisecond <= 999) return;
    millisecond = 0;
    if (++second <= 59) return;
    second = 0;
    if (++minute <= 59) return;
    minute = 0;
    if (++hour <= 23) return;
    hour = 0;
    if (++day <= 30) return;
    day = 1;
    if (++month <= 12) return;
    month = 1;
    ++year;
}

PerfTestStamp PerfTestStamp::Now() {
    const SYSTEMTIME t = Calendar::getSystemTime();
    // A 31st day does not exist in this calendar.
    return {t.wYear,   t.wMonth,       std::min<std::int32_t>(t.wDay, 30), t.wHour, t.wMinute,
            t.wSecond, t.wMilliseconds};
}

std::string PerfTestLine(const PerfTestStamp& stamp) {
    std::vector<char> buffer;
    AppendLine(buffer, stamp);
    return std::string(buffer.begin(), buffer.end());
}

bool WritePerfTestFile(const std::string& path, std::uint64_t size, PerfTestStamp stamp) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    std::uint64_t written = 0;
    std::vector<char> buffer;
    buffer.reserve(kBufferBytes);
    // Counts flushed and buffered bytes: size 100 gives two lines, 156 bytes, and size 0 an empty
    // file.
    while (ok && written + buffer.size() < size) {
        AppendLine(buffer, stamp);
        if (buffer.size() > kFlushAbove) {
            ok = WriteAll(fd, buffer);
            written += buffer.size();
            buffer.clear();
        }
        stamp.Advance();
    }
    ok = ok && WriteAll(fd, buffer);
    // close stands first so that the descriptor is released even after a failed write.
    return ::close(fd) == 0 && ok;
}

std::u16string CreatePerfTestFile(std::uint64_t size) {
    const std::u16string path = FileSystem::getTempFileName(u".txt", false);
    if (!path.empty()) WritePerfTestFile(Orvik::toUtf8(path), size, PerfTestStamp::Now());
    return path;
}

}  // namespace vuna

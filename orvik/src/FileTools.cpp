/*
 * Reads, compares, appends, merges and re-encodes files through POSIX descriptors, minding the
 * byte order mark at their start. Sources are opened by openRead, which admits regular files only,
 * and held by Fd, which closes them on every return. readFull and writeAll hide short transfers
 * and interrupted calls, so a count below the one asked for means the end of the file. bomType on
 * a descriptor leaves it at offset 0, so skipBomBytes has to follow before the text behind the
 * mark is read. changeEncoding builds its result in a temporary file and swaps it in at the end,
 * while mergeFiles writes into the target itself and removes it when a later step fails.
 */
#include "orvik/FileTools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "FileSystemPosix.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

using OrvikFs::sys;

namespace {

constexpr unsigned char kUtf8Bom[3] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char kUtf16LeBom[2] = {0xFF, 0xFE};

constexpr std::size_t kCompareChunk = 8192;
constexpr std::size_t kCopyChunk = 1 << 20;
constexpr std::size_t kMergeChunk = 10 << 20;

// Closes the descriptor when it leaves scope.
class Fd {
public:
    // Takes ownership of the descriptor; -1 stands for none.
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    // Two owners would close the same number twice, and the second close could hit a descriptor
    // that was opened in between.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    // Closes and reports whether the close succeeded; on some file systems a failed write only
    // shows here.
    bool close() {
        // The number is given up before closing, so the destructor does not close it again even if
        // this close reports an error. With nothing open the result is true, so callers check
        // valid() separately.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Returns -1 for an empty path or a failed open. The mode matters only when the flags contain
// O_CREAT.
int openPath(std::u16string_view path, int flags, mode_t mode = 0) {
    if (path.empty()) return -1;
    const std::string p = sys(path);
    int fd;
    do {
        fd = ::open(p.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Regular files only, opened without blocking: a named pipe among the files would otherwise wait
// for a writer for ever.
int openRead(std::u16string_view path) {
    const int fd = openPath(path, O_RDONLY | O_NONBLOCK);
    struct stat st {};
    // The check runs on the open descriptor, not on the path, so the file checked is the one that
    // is read.
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until count bytes are there or the file ends; -1 on a read error.
ssize_t readFull(int fd, void* buffer, std::size_t count) {
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    // One read may deliver less than asked for before the file ends. The loop goes on until a read
    // returns 0, which lets callers take a short count as the end.
    while (done < count) {
        const ssize_t n = ::read(fd, p + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool writeAll(int fd, const void* data, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t n = ::write(fd, p, length);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure too; going on with it could loop for ever.
        if (n <= 0) return false;
        p += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

const char* bomName(eBomType type) {
    switch (type) {
        case eNoBom:
            return "eNoBom";
        case eUtf8:
            return "eUtf8";
        case eUtf16_le:
            return "eUtf16_le";
        case eUtf16_be:
            return "eUtf16_be";
        case eUtf32_le:
            return "eUtf32_le";
        case eUtf32_be:
            return "eUtf32_be";
    }
    return "eNoBom";
}

bool sameFile(const struct stat& a, const struct stat& b) {
    // Inode numbers are unique only within one device, so both values must agree. Two hard links
    // to one file compare as the same.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Length of the longest prefix of bytes that ends on a whole UTF-8 sequence; the rest may be
// completed by the next chunk.
std::size_t completeUtf8(const std::string& bytes) {
    const std::size_t n = bytes.size();
    // A sequence has at most four bytes, so its lead byte is among the last four. If the bytes end
    // in E2 82, the lead E2 is found at back 2 but needs 3, so both bytes are held back; with E2
    // 82 AC it is found at back 3 and everything is taken.
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte: look further back
        std::size_t need = 1;
        if ((c & 0xE0) == 0xC0)
            need = 2;
        else if ((c & 0xF0) == 0xE0)
            need = 3;
        else if ((c & 0xF8) == 0xF0)
            need = 4;
        return need > back ? n - back : n;
    }
    return n;  // only continuation bytes at the end: malformed either way
}

// Converts the rest of in (positioned behind its mark) into out. Conversion chunks keep an
// incomplete character for the next chunk, so a character split by a chunk boundary converts
// whole.
bool convertStream(int in, int out, bool fromUtf8) {
    std::unique_ptr<char[]> chunk(new char[kCopyChunk]);
    std::string pending;
    for (;;) {
        const ssize_t n = readFull(in, chunk.get(), kCopyChunk);
        if (n < 0) return false;
        pending.append(chunk.get(), static_cast<std::size_t>(n));
        // A file whose length is an exact multiple of the chunk needs one more round that reads 0
        // bytes; that round converts what is still pending.
        const bool atEnd = static_cast<std::size_t>(n) < kCopyChunk;
        std::size_t take;
        std::string converted;
        if (fromUtf8) {
            // At the end nothing more can complete a cut sequence, so the remainder is converted
            // as it stands.
            take = atEnd ? pending.size() : completeUtf8(pending);
            const std::u16string wide = Orvik::fromUtf8(std::string_view(pending.data(), take));
            converted.reserve(wide.size() * 2);
            // Each unit is written low byte first, to suit the FF FE mark: U+20AC becomes AC 20.
            for (char16_t ch : wide) {
                converted.push_back(static_cast<char>(ch & 0xFF));
                converted.push_back(static_cast<char>(ch >> 8));
            }
        } else {
            // Whole units only; an odd last byte of the file is dropped.
            take = pending.size() & ~static_cast<std::size_t>(1);
            std::u16string wide;
            wide.reserve(take / 2);
            for (std::size_t i = 0; i < take; i += 2)
                wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(pending[i]) |
                                                     (static_cast<unsigned char>(pending[i + 1]) << 8)));
            // A high surrogate at the chunk's end waits for its partner.
            if (!atEnd && !wide.empty() && wide.back() >= 0xD800 && wide.back() <= 0xDBFF) {
                // Dropping the unit from the text and its two bytes from take leaves those bytes
                // in pending, where the next chunk's first unit joins them.
                wide.pop_back();
                take -= 2;
            }
            converted = Orvik::toUtf8(wide);
        }
        if (!writeAll(out, converted.data(), converted.size())) return false;
        // Only the converted bytes go; what stays is at most an incomplete character.
        pending.erase(0, take);
        if (atEnd) return true;
    }
}

// Puts the complete file at from in the place of path. A plain rename cannot cross file systems;
// then the content is first copied next to path, so that path is only given up by the final
// atomic rename.
bool replaceWith(std::u16string_view path, const std::u16string& from) {
    if (FileSystem::rename(from, path, true)) return true;
    // The sibling lies in the same folder as path, so the second rename stays within one file
    // system. The random part keeps it from meeting an existing name.
    const std::u16string sibling = std::u16string(path) + u"." + FileSystem::guidString() + u".tmp";
    if (!FileSystem::copyFile(from, sibling, true)) {
        FileSystem::removeFile(sibling);
        return false;
    }
    if (!FileSystem::rename(sibling, path, true)) {
        FileSystem::removeFile(sibling);
        return false;
    }
    // Removed only once path holds the new content. On the failing returns above, from is left for
    // the caller to delete.
    FileSystem::removeFile(from);
    return true;
}

}  // namespace

std::uint64_t FileTools::bomSize(eBomType type) {
    switch (type) {
        case eUtf8:
            return 3;
        case eUtf16_le:
        case eUtf16_be:
            return 2;
        case eUtf32_le:
        case eUtf32_be:
            return 4;
        default:
            return 0;
    }
}

eBomType FileTools::bomType(const unsigned char* b, std::uint64_t n) {
    if (b == nullptr || n < 2) return eNoBom;
    // The UTF-32 marks must be tested first, since the little-endian one begins with the UTF-16
    // mark: FF FE 00 00 would otherwise be taken for FF FE. With fewer than four bytes just the
    // shorter marks are possible.
    if (n >= 4) {
        if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) return eUtf32_be;
        if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00) return eUtf32_le;
    }
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return eUtf8;
    if (b[0] == 0xFE && b[1] == 0xFF) return eUtf16_be;
    if (b[0] == 0xFF && b[1] == 0xFE) return eUtf16_le;
    return eNoBom;
}

eBomType FileTools::bomType(std::u16string_view path) {
    unsigned char head[4];
    // A file that cannot be read gives 0 bytes and so counts as having no mark.
    const std::uint32_t n = readSomeBytes(path, head, sizeof head);
    return bomType(head, n);
}

// Moves the stream to its start and leaves it there; the caller's position is lost.
eBomType FileTools::bomType(std::FILE* stream) {
    if (stream == nullptr) return eNoBom;
    unsigned char head[4];
    std::fseek(stream, 0, SEEK_SET);
    const std::size_t n = std::fread(head, 1, sizeof head, stream);
    std::fseek(stream, 0, SEEK_SET);
    return bomType(head, n);
}

eBomType FileTools::bomType(int fd) {
    // A descriptor that cannot seek, such as a pipe, is reported as having no mark, and none of
    // its data is consumed.
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return eNoBom;
    unsigned char head[4];
    const ssize_t n = readFull(fd, head, sizeof head);
    ::lseek(fd, 0, SEEK_SET);
    return n < 0 ? eNoBom : bomType(head, static_cast<std::uint64_t>(n));
}

// Sets an absolute position, so it does not matter where the descriptor stood; with eNoBom it
// rewinds to the start.
bool FileTools::skipBomBytes(int fd, eBomType type) {
    ::lseek(fd, static_cast<off_t>(bomSize(type)), SEEK_SET);
    return true;
}

// Both pointers refer to static arrays without a terminating zero; the lengths are 3 and 2, as
// bomSize gives them.
const unsigned char* FileTools::utf8Bom() { return kUtf8Bom; }
const unsigned char* FileTools::unicodeBom() { return kUtf16LeBom; }

void FileTools::dumpBomInfo(std::u16string_view path) {
    const eBomType type = bomType(path);
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2) log.writeMessage(Orvik::eLevelDebug, u"BI Type %s in %s", bomName(type), path);
}

// Returns the number of bytes read, which is less than count for a shorter file. An empty file and
// one that cannot be read both give 0.
std::uint32_t FileTools::readSomeBytes(std::u16string_view path, unsigned char* buffer, std::uint32_t count) {
    Fd fd(openRead(path));
    if (!fd.valid() || buffer == nullptr) return 0;
    const ssize_t n = readFull(fd.get(), buffer, count);
    return n < 0 ? 0 : static_cast<std::uint32_t>(n);
}

std::vector<std::uint8_t> FileTools::loadFile(std::u16string_view path) {
    std::vector<std::uint8_t> bytes;
    Fd fd(openRead(path));
    if (!fd.valid()) return bytes;
    // The size is a snapshot of the open file. Bytes added later are not read, and if the file has
    // shrunk, the second resize cuts the vector to what arrived.
    bytes.resize(FileSystem::getFileSize(fd.get()));
    const ssize_t n = readFull(fd.get(), bytes.data(), bytes.size());
    // Shrinking keeps the allocation, so a caller that wipes the result wipes all that was read;
    // after a read error nothing is returned, so what was read is wiped here.
    if (n < 0) explicit_bzero(bytes.data(), bytes.size());
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return bytes;
}

std::u16string FileTools::loadTextFile(std::u16string_view path, bool utf8) {
    const std::vector<std::uint8_t> bytes = loadFile(path);
    if (utf8) {
        // The text ends at the first zero byte. An empty vector may have a null data pointer,
        // which memchr must not get.
        const void* zero = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
        const std::size_t n =
            zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes.data())
                 : bytes.size();
        return Orvik::fromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
    }
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Units are put together low byte first, so 41 00 gives U+0041. An odd last byte is ignored,
    // and a zero unit ends the text.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto ch = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (ch == 0) break;
        text.push_back(ch);
    }
    return text;
}

// Compares the contents behind the marks, not the encodings: a file of 13 bytes starting with EF
// BB BF equals a file of 10 bytes without a mark if those 10 bytes agree.
bool FileTools::compareFiles(std::u16string_view path1, std::u16string_view path2) {
    Fd a(openRead(path1)), b(openRead(path2));
    if (!a.valid() || !b.valid()) return false;
    const eBomType typeA = bomType(a.get()), typeB = bomType(b.get());
    const std::uint64_t markA = bomSize(typeA), markB = bomSize(typeB);
    const std::uint64_t sizeA = FileSystem::getFileSize(a.get()), sizeB = FileSystem::getFileSize(b.get());
    // The sizes are unsigned, so each is checked against its mark before the subtraction; a file
    // that shrank after its mark was read would otherwise wrap round to a huge number.
    if (sizeA < markA || sizeB < markB || sizeA - markA != sizeB - markB) return false;
    skipBomBytes(a.get(), typeA);
    skipBomBytes(b.get(), typeB);
    unsigned char bufA[kCompareChunk], bufB[kCompareChunk];
    for (;;) {
        const ssize_t na = readFull(a.get(), bufA, kCompareChunk);
        const ssize_t nb = readFull(b.get(), bufB, kCompareChunk);
        // As readFull fills the buffer unless the file ends, different counts mean that one file
        // ended earlier.
        if (na < 0 || nb < 0 || na != nb) return false;
        if (na == 0) return true;
        if (std::memcmp(bufA, bufB, static_cast<std::size_t>(na)) != 0) return false;
    }
}

// Compares the first length bytes from offset 0, marks included. A length of 0 gives true,
// provided that both files can be opened.
bool FileTools::compareFiles(std::u16string_view path1, std::u16string_view path2, std::uint64_t length) {
    Fd a(openRead(path1)), b(openRead(path2));
    if (!a.valid() || !b.valid()) return false;
    const std::size_t size = length < kCopyChunk ? static_cast<std::size_t>(length) : kCopyChunk;
    std::unique_ptr<unsigned char[]> bufA(new unsigned char[size + 1]), bufB(new unsigned char[size + 1]);
    std::uint64_t left = length;
    while (left > 0) {
        const std::size_t chunk = left < size ? static_cast<std::size_t>(left) : size;
        const ssize_t na = readFull(a.get(), bufA.get(), chunk);
        const ssize_t nb = readFull(b.get(), bufB.get(), chunk);
        if (na < 0 || nb < 0 || na != nb) return false;
        // Both files ended at the same point before length was reached, with everything up to
        // there equal; this counts as a match.
        if (na == 0) return true;
        if (std::memcmp(bufA.get(), bufB.get(), static_cast<std::size_t>(na)) != 0) return false;
        left -= static_cast<std::uint64_t>(na);
    }
    return true;
}

std::uint64_t FileTools::appendDifference(std::u16string_view target, std::u16string_view source) {
    const std::uint64_t targetSize = FileSystem::getFileSize(target);
    const std::uint64_t sourceSize = FileSystem::getFileSize(source);
    // Appending is right only if the target is a prefix of the source. With 100 bytes in the
    // target and 150 in the source, the first 100 are compared and bytes 100 to 149 are added. A
    // target that cannot be opened fails the comparison and goes to the full copy below.
    if (sourceSize >= targetSize && compareFiles(target, source, targetSize)) {
        Fd out(openPath(target, O_WRONLY));
        Fd in(openRead(source));
        if (out.valid() && in.valid()) {
            // The new bytes go behind what both files share, even if the target grew meanwhile.
            std::unique_ptr<unsigned char[]> buffer(new unsigned char[kCopyChunk]);
            auto offset = static_cast<off_t>(targetSize);
            for (;;) {
                ssize_t n;
                do {
                    // The same offset serves reading and writing, as the shared part has the same
                    // length in both files. Neither descriptor's own position is used.
                    n = ::pread(in.get(), buffer.get(), kCopyChunk, offset);
                } while (n < 0 && errno == EINTR);
                if (n <= 0) break;
                std::size_t done = 0;
                while (done < static_cast<std::size_t>(n)) {
                    const ssize_t w =
                        ::pwrite(out.get(), buffer.get() + done, static_cast<std::size_t>(n) - done,
                                 offset + static_cast<off_t>(done));
                    if (w < 0 && errno == EINTR) continue;
                    if (w <= 0) return 0;
                    done += static_cast<std::size_t>(w);
                }
                offset += n;
            }
            return 0;
        }
    }
    // Reached when the source is shorter, the shared part differs or one of the files could not be
    // opened.
    FileSystem::copyFile(source, target, false);
    return 0;
}

// Turns UTF-8 into UTF-16 little-endian and the reverse, going by the mark alone; files without
// one of these two marks stay untouched. The original remains in place until the converted file is
// complete.
void FileTools::changeEncoding(std::u16string_view path) {
    Fd in(openRead(path));
    if (!in.valid()) return;
    struct stat original {};
    if (fstat(in.get(), &original) != 0 || !S_ISREG(original.st_mode)) return;
    const eBomType type = bomType(in.get());
    if (type != eUtf8 && type != eUtf16_le) return;
    skipBomBytes(in.get(), type);

    // The name comes back with an empty file already created, hence no O_CREAT below. It is not
    // registered for later cleanup, so this method has to remove it on failure.
    const std::u16string temp = FileSystem::getTempFileName(u".txt", false);
    if (temp.empty()) return;
    Fd out(openPath(temp, O_WRONLY | O_TRUNC));
    bool ok = out.valid();
    if (ok && type == eUtf8)
        ok = writeAll(out.get(), kUtf16LeBom, sizeof kUtf16LeBom) && convertStream(in.get(), out.get(), true);
    else if (ok)
        ok = writeAll(out.get(), kUtf8Bom, sizeof kUtf8Bom) && convertStream(in.get(), out.get(), false);
    // The converted file takes the original's place, so it keeps the original's permissions.
    if (ok) ok = fchmod(out.get(), original.st_mode & 07777) == 0;
    // close() stands first so that it runs even after an earlier failure. Its result counts,
    // because a late write error must keep the original from being replaced.
    ok = out.close() && ok;
    in.reset();
    if (!ok || !replaceWith(path, temp)) FileSystem::removeFile(temp);
}

bool FileTools::mergeFiles(std::u16string_view target, const std::vector<std::u16string>& sources,
                           bool handleMarks, std::atomic<std::uint16_t>* progress,
                           const std::atomic<bool>* cancel) {
    // Stores 100 on every way out, including failure and cancellation, so a watcher learns that
    // the merge has ended, not that it succeeded.
    struct Finish {
        std::atomic<std::uint16_t>* progress;
        ~Finish() {
            if (progress) progress->store(100);
        }
    } finish{progress};

    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kMergeChunk]);
    if (!buffer) return false;
    FileSystem::createDirsForFile(target);
    // Opened without truncation first: a target that is one of the sources must not be emptied.
    // Without blocking, so that a named pipe in the target's place is refused, not waited on.
    Fd out(openPath(target, O_WRONLY | O_CREAT | O_NONBLOCK, 0666));
    if (!out.valid()) return false;
    struct stat targetStat {};
    if (fstat(out.get(), &targetStat) != 0 || !S_ISREG(targetStat.st_mode)) return false;
    // Device and inode are compared instead of names, which also catches a source that reaches the
    // target through a link or another spelling. This has to come before the truncation; returning
    // here leaves the target's content as it was.
    for (const std::u16string& source : sources) {
        struct stat st {};
        if (stat(sys(source).c_str(), &st) == 0 && sameFile(st, targetStat)) return false;
    }
    if (ftruncate(out.get(), 0) != 0) return false;

    std::uint64_t total = 0;
    // The sizes include the marks, as does copied below, so both count the same bytes.
    for (const std::u16string& source : sources) total += FileSystem::getFileSize(source);

    bool ok = true;
    std::uint64_t copied = 0;
    for (std::size_t i = 0; ok && i < sources.size(); ++i) {
        Fd in(openRead(sources[i]));
        if (!in.valid()) {
            ok = false;
            break;
        }
        bool first = true;
        for (;;) {
            // Checked once per chunk, so up to 10 MiB may still be handled after the flag is set.
            if (cancel && cancel->load()) {
                ok = false;
                break;
            }
            const ssize_t n = readFull(in.get(), buffer.get(), kMergeChunk);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            std::size_t skip = 0;
            if (first && handleMarks) {
                const eBomType type = bomType(buffer.get(), static_cast<std::uint64_t>(n));
                if (type == eUtf8)
                    skip = 3;
                else if (type == eUtf16_le || type == eUtf16_be || type == eUtf32_le)
                    skip = 2;  // FF FE or FE FF; the rest of a UTF-32 mark is content here
                // Only the first source can give the merged file a mark. With two UTF-8 sources
                // that both start with EF BB BF, the first has its mark written back and the
                // second merely loses its own, so none lands in the middle of the text. An empty
                // first source leaves the result without a mark.
                if (i == 0 && type == eUtf8)
                    ok = writeAll(out.get(), kUtf8Bom, sizeof kUtf8Bom);
                else if (i == 0 && (type == eUtf16_le || type == eUtf32_le))
                    ok = writeAll(out.get(), kUtf16LeBom, sizeof kUtf16LeBom);
            }
            first = false;
            if (!ok || !writeAll(out.get(), buffer.get() + skip, static_cast<std::size_t>(n) - skip)) {
                ok = false;
                break;
            }
            copied += static_cast<std::uint64_t>(n);
            // With 10 MiB of 40 copied this stores 25. The cap holds the value at 100 if a source
            // has grown since the sizes were added up.
            if (progress && total != 0)
                progress->store(static_cast<std::uint16_t>(copied >= total ? 100 : copied * 100 / total));
            // A short chunk means the file has ended, which saves a further read.
            if (static_cast<std::size_t>(n) < kMergeChunk) break;
        }
    }
    ok = out.close() && ok;
    // No partial result is left behind. The target's earlier content is gone as well, since it was
    // truncated before copying began.
    if (!ok) FileSystem::removeFile(target);
    return ok;
}

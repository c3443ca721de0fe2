#include "orvik/Compress.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace {

// Deflate cannot expand by more than about 1032:1 (a 258-byte match in two bits), so a larger
// header is a lie and is refused before anything is allocated.
constexpr std::uint64_t kMaxRatio = 1032;

}  // namespace

std::vector<unsigned char> Compress::deflate(const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out;
    if (!deflate(data.data(), data.size(), out)) out.clear();
    return out;
}

bool Compress::deflate(const std::vector<unsigned char>& data, std::vector<unsigned char>& out) {
    return deflate(data.data(), data.size(), out);
}

bool Compress::deflate(const unsigned char* data, std::uint64_t size, std::vector<unsigned char>& out) {
    if (size > std::numeric_limits<std::uint32_t>::max() || (data == nullptr && size != 0)) return false;
    const uLong bound = compressBound(static_cast<uLong>(size));
    out.resize(static_cast<std::size_t>(bound) + 4);
    uLongf streamLength = bound;
    static const unsigned char empty = 0;
    if (compress2(out.data() + 4, &streamLength, data ? data : &empty, static_cast<uLong>(size),
                  Z_BEST_COMPRESSION) != Z_OK)
        return false;
    const auto n = static_cast<std::uint32_t>(size);
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<unsigned char>(n >> (8 * i));
    out.resize(static_cast<std::size_t>(streamLength) + 4);
    return true;
}

std::vector<unsigned char> Compress::inflate(const std::vector<unsigned char>& compressed) {
    std::vector<unsigned char> out;
    if (!inflate(compressed.data(), compressed.size(), out)) out.clear();
    return out;
}

bool Compress::inflate(const std::vector<unsigned char>& compressed, std::vector<unsigned char>& out) {
    return inflate(compressed.data(), compressed.size(), out);
}

bool Compress::inflate(const unsigned char* compressed, std::uint64_t size, std::vector<unsigned char>& out) {
    out.clear();
    if (compressed == nullptr || size < 4) return false;
    const std::uint64_t n =
        static_cast<std::uint64_t>(compressed[0]) | static_cast<std::uint64_t>(compressed[1]) << 8 |
        static_cast<std::uint64_t>(compressed[2]) << 16 | static_cast<std::uint64_t>(compressed[3]) << 24;
    const std::uint64_t body = size - 4;
    // A valid stream is never shorter than 8 bytes; it expands by at most kMaxRatio.
    if (body < 8 || n > body * kMaxRatio || body > std::numeric_limits<uInt>::max()) return false;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(compressed + 4);
    zs.avail_in = static_cast<uInt>(body);

    // Start small and grow as output appears, so a lying header costs nothing.
    out.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(n, std::max<std::uint64_t>(body * 4, 1u << 16))));
    int rc = Z_OK;
    std::uint64_t produced = 0;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() == n) {
                // Full: one more byte of output would mean the stream is longer than the header.
                unsigned char probe = 0;
                zs.next_out = &probe;
                zs.avail_out = 1;
                rc = ::inflate(&zs, Z_NO_FLUSH);
                if (zs.avail_out == 0) rc = Z_DATA_ERROR;
                break;
            }
            out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(n, out.size() * 2)));
        }
        const std::uint64_t room =
            std::min<std::uint64_t>(out.size() - produced, std::numeric_limits<uInt>::max());
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(room);
        rc = ::inflate(&zs, Z_NO_FLUSH);
        produced += room - zs.avail_out;
        if (rc != Z_OK) break;
    }
    const bool whole = rc == Z_STREAM_END && produced == n && zs.avail_in == 0;
    inflateEnd(&zs);
    if (!whole) {
        out.clear();
        return false;
    }
    return true;
}

namespace {

// Resolves an entry name against the target: '/' separated, "." and empty steps dropped, ".."
// removing one step. Nothing when the name is absolute, holds a backslash or climbs out of the
// target; an empty path when it names the target itself.
std::optional<std::filesystem::path> resolveEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return std::nullopt;
    std::vector<std::string> steps;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string step = name.substr(start, end - start);
        if (step == "..") {
            if (steps.empty()) return std::nullopt;
            steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    std::filesystem::path p;
    for (const std::string& s : steps) p /= s;
    return p;
}

bool isInside(const std::filesystem::path& root, const std::filesystem::path& p) {
    auto r = root.begin();
    auto q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;  // trailing separator of the root
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}

struct Entry {
    zip_uint64_t index;
    std::filesystem::path relative;
    zip_uint64_t size;
};

// Opens a new file beside target under a free name; -1 when none could be made.
int openBeside(const std::filesystem::path& target, std::filesystem::path& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target;
        temp += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes one entry with no more than its recorded size; libzip checks the CRC at the end. The
// data goes to a name beside the target first, so that a failed entry leaves an existing file as
// it was.
bool extractEntry(zip_t* za, const Entry& e, const std::filesystem::path& target) {
    // Only a regular file is replaced: a symbolic link lying at the target stays as it is.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    zip_file_t* zf = zip_fopen_index(za, e.index, 0);
    if (!zf) return false;
    std::filesystem::path temp;
    const int fd = openBeside(target, temp);
    if (fd < 0) {
        zip_fclose(zf);
        return false;
    }
    bool ok = true;
    zip_uint64_t written = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const zip_int64_t got = zip_fread(zf, buffer.data(), buffer.size());
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        written += static_cast<zip_uint64_t>(got);
        if (written > e.size) {
            ok = false;
            break;
        }
        const char* p = buffer.data();
        auto left = static_cast<std::size_t>(got);
        while (left > 0) {
            const ssize_t w = ::write(fd, p, left);
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            p += w;
            left -= static_cast<std::size_t>(w);
        }
        if (!ok) break;
    }
    if (zip_fclose(zf) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    ok = ok && written == e.size && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

bool Compress::inflateFile(const std::u16string& archivePath, const std::u16string& targetFolder) {
    namespace fs = std::filesystem;
    if (targetFolder.empty()) return false;  // would unpack into the working folder
    int error = 0;
    zip_t* za = zip_open(Orvik::toUtf8(archivePath).c_str(), ZIP_RDONLY, &error);
    if (!za) return false;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count <= 0 || static_cast<std::uint64_t>(count) > maxEntries) {
        zip_discard(za);
        return false;
    }

    // Check every entry before anything is written.
    std::vector<Entry> files;
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE) ||
            zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) != 0) {
            zip_discard(za);
            return false;
        }
        const std::string name = st.name;
        const std::optional<fs::path> relative = resolveEntryName(name);
        const bool unixLink = opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
        const bool folder = !name.empty() && (name.back() == '/' || (attributes & 0x10u) != 0);
        if (!relative || unixLink || (!folder && relative->empty())) {
            zip_discard(za);
            return false;
        }
        if (folder) continue;
        total += st.size;
        if (total > maxTotalSize) {
            zip_discard(za);
            return false;
        }
        files.push_back({i, *relative, st.size});
    }

    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(Orvik::toUtf8(targetFolder)), ec);
    if (ec) {
        zip_discard(za);
        return false;
    }
    std::vector<fs::path> created;
    for (const Entry& e : files) {
        const fs::path target = root / e.relative;
        const fs::path folder = target.parent_path();
        if (std::find(created.begin(), created.end(), folder) == created.end()) {
            FileSystem::createDirsForFile(Orvik::fromUtf8(target.string()));  // a failure shows at the open
            created.push_back(folder);
        }
        // A folder on the way may be a symbolic link placed there before; it must not lead out.
        const fs::path real = fs::weakly_canonical(folder, ec);
        if (ec || !isInside(root, real) || !extractEntry(za, e, target)) {
            zip_discard(za);
            return false;
        }
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        return false;
    }
    return true;
}

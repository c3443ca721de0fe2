/*
 * Saves the block table of an analysed file to a cache file and loads it again as long as the
 * analysed file's attributes are unchanged. The cache file's name is a digest of the normalised
 * path, so no index of names is needed. Save and Load must agree on the order of the fields:
 * version, attributes, flags and sizes, pattern, blocks, samples. Load returns nothing at the
 * first mismatch, never a partly filled result. The folder setting is shared by all callers and
 * guarded by one mutex.
 */
#include "engine/LineInfoCache.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/internal/BufferedFileReader.h"
#include "engine/BufferedFileWriter.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

constexpr std::size_t kIoBuffer = 32 * 1024;
constexpr std::uint32_t kMaxPattern = 4096;  // far beyond any real time-stamp pattern
// Four bytes of mode and eight of birth time come before it.
constexpr std::size_t kAccessOffset = 12;    // the last-access time is never compared

bool tracing() { return Orvik::DebugMessenger::getInstance().getLevel() > 2; }

std::mutex& FolderLock() {
    static std::mutex lock;
    return lock;
}

// No value means not decided yet; GetCacheFolder then fills in the default. Use it only while
// holding FolderLock.
std::optional<std::string>& FolderSetting() {
    static std::optional<std::string> folder;
    return folder;
}

// A relative XDG_CACHE_HOME is ignored. With no usable variable the result is empty, which turns
// caching off: the file name becomes empty too, and Save, Load and Remove give up on that.
std::string DefaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && *xdg == '/') return std::string(xdg) + "/vuna/lineinfo";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::string(home) + "/.cache/vuna/lineinfo";
    return {};
}

// Appends the bytes without padding; memcpy because the target may be unaligned.
template <class T>
void Put(std::vector<std::uint8_t>& out, T value) {
    // The hosts we build for are little endian, like the format.
    const std::size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

std::int64_t Nanoseconds(const struct statx_timestamp& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Reads the cache file while counting down the bytes left, so that a damaged count is noticed
// before memory is reserved for it.
class Source {
public:
    Source(std::FILE* file, std::int64_t length) : m_reader(file, kIoBuffer, true), m_left(length) {}
    template <class T>
    bool Get(T& value) {
        return Bytes(&value, sizeof value);
    }
    bool Bytes(void* out, std::size_t count) {
        // A short read counts as failure, even if some bytes arrived.
        if (m_reader.Read(out, count) != count) return false;
        m_left -= static_cast<std::int64_t>(count);
        return true;
    }
    // Whether count records of size bytes can still follow: checked before anything is sized.
    bool Holds(std::uint64_t count, std::uint64_t size) const {
        // Dividing avoids the overflow count * size could have: with 100 bytes left and records of
        // 16, up to 6 fit.
        return m_left >= 0 && count <= static_cast<std::uint64_t>(m_left) / size;
    }

private:
    BufferedFileReader m_reader;
    std::int64_t m_left;
};

// Logs the two halves of the current file size, which sit at offsets 28 and 32 of the attributes,
// or 0:0 if the file could not be queried.
void TraceMismatch(const LineInfoCache::Attributes* now) {
    if (!tracing()) return;
    std::uint32_t high = 0, low = 0;
    if (now != nullptr) {
        std::memcpy(&high, now->data() + 28, 4);
        std::memcpy(&low, now->data() + 32, 4);
    }
    Orvik::DebugMessenger::getInstance().writeMessage(u"Line info does not match: %ld:%ld",
                                                      static_cast<long>(high), static_cast<long>(low));
}

}  // namespace

std::string LineInfoCache::GetCacheFolder() {
    std::lock_guard<std::mutex> guard(FolderLock());
    if (!FolderSetting()) FolderSetting() = DefaultFolder();
    // Returns a copy made under the lock, so a later SetCacheFolder cannot change it in the
    // caller's hands.
    return *FolderSetting();
}

void LineInfoCache::SetCacheFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(FolderLock());
    FolderSetting() = folder;
}

std::string LineInfoCache::GetCacheFileName(const std::string& path) {
    return GetCacheFileName(GetCacheFolder(), path);
}

// Returns the folder plus 32 hex digits and ".li", or an empty string if there is no folder or the
// digest fails.
std::string LineInfoCache::GetCacheFileName(const std::string& folder, const std::string& path) {
    if (folder.empty()) return {};
    // One file, one name: "x.log", "./x.log" and "/logs/../logs/x.log" are the same file.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    // Works on the text alone and resolves no symbolic links, so a link and its target get
    // different names.
    std::string normal = absolute.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    // Only a to z are folded. Paths that differ just in such letters share a cache file, and the
    // attribute check in Load decides whom it fits.
    std::u16string upper = Orvik::fromUtf8(normal);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    std::vector<std::uint8_t> bytes;
    bytes.reserve(upper.size() * 2);
    // Low byte first, so the digest does not depend on the host's byte order.
    for (char16_t c : upper) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    for (unsigned int i = 0; i < length; ++i) {
        name.push_back(kHex[digest[i] >> 4]);
        name.push_back(kHex[digest[i] & 0xF]);
    }
    std::string result = folder;
    if (result.back() != '/') result.push_back('/');
    result += name + ".li";
    if (tracing())
        Orvik::DebugMessenger::getInstance().writeMessage(u"Cache file for %s -> %s", Orvik::fromUtf8(path),
                                                          Orvik::fromUtf8(result));
    return result;
}

// Builds a 36-byte record: mode at 0, birth time at 4, access time at 12, modification time at 20,
// size at 28 (high half) and 32 (low half). Load and TraceMismatch read it by these offsets, so
// the order here cannot change alone.
std::optional<LineInfoCache::Attributes> LineInfoCache::QueryAttributes(const std::string& path) {
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    Put<std::uint32_t>(out, st.stx_mode);
    // Without a birth time the inode stands in: a file put in place of another still differs.
    Put<std::int64_t>(out, (st.stx_mask & STATX_BTIME) != 0 ? Nanoseconds(st.stx_btime)
                                                            : static_cast<std::int64_t>(st.stx_ino));
    Put<std::int64_t>(out, Nanoseconds(st.stx_atime));
    Put<std::int64_t>(out, Nanoseconds(st.stx_mtime));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(st.stx_size >> 32));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(st.stx_size & 0xFFFFFFFFu));
    Attributes attributes{};
    std::memcpy(attributes.data(), out.data(), kAttributeSize);
    return attributes;
}

// Returns false on any failure; until the final rename an existing cache file stays as it was.
bool LineInfoCache::Save(const std::string& cacheName, const std::string& path, const Content& content) {
    if (cacheName.empty()) return false;
    const auto attributes = QueryAttributes(path);
    if (!attributes) return false;
    std::error_code ec;
    // The error is not looked at: if the folder is missing, the open below fails.
    std::filesystem::create_directories(std::filesystem::path(cacheName).parent_path(), ec);

    std::vector<std::uint8_t> head;
    Put<std::uint32_t>(head, kVersion);
    head.insert(head.end(), attributes->begin(), attributes->end());
    Put<std::uint8_t>(head, content.ascending ? 1 : 0);
    Put<std::uint32_t>(head, content.blockSize);
    Put<std::uint32_t>(head, static_cast<std::uint32_t>(content.pattern.size()));
    for (char16_t c : content.pattern) Put<std::uint16_t>(head, c);
    Put<std::uint32_t>(head, static_cast<std::uint32_t>(content.blocks.size()));

    // Lies beside the target, so rename stays within one file system and swaps the file in one
    // step; a reader sees the old cache or the new one, never half of one.
    const std::string temporary = cacheName + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    {
        // The inner block ends the writer's life before the file is renamed.
        BufferedFileWriter out(fd, true, kIoBuffer);
        ok = out.Write(head.data(), head.size());
        // Entries go out as raw memory, which makes the layout of BlockEntry part of the format;
        // changing it calls for a new kVersion.
        if (ok && !content.blocks.empty())
            ok = out.Write(content.blocks.data(), content.blocks.size() * sizeof(BlockEntry));
        std::vector<std::uint8_t> tail;
        Put<std::uint32_t>(tail, static_cast<std::uint32_t>(content.samples.size()));
        for (const auto& [a, b] : content.samples) {
            Put<double>(tail, a);
            Put<double>(tail, b);
        }
        // Flushing here lets a failed last write still prevent the rename.
        ok = ok && out.Write(tail.data(), tail.size()) && out.Flush();
    }
    if (!ok || std::rename(temporary.c_str(), cacheName.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<LineInfoCache::Content> LineInfoCache::Load(const std::string& cacheName,
                                                          const std::string& path, std::uint32_t blockSize) {
    // A missing cache file is the normal first-time case and leaves without a trace message.
    if (cacheName.empty() || ::access(cacheName.c_str(), F_OK) != 0) return std::nullopt;
    // Non-blocking: a named pipe in the cache folder would stall every open of a file.
    int fd = ::open(cacheName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat cacheStat {};
    // Checks the opened descriptor, not the path, so the file tested is the file read.
    if (fd >= 0 && (::fstat(fd, &cacheStat) != 0 || !S_ISREG(cacheStat.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        // fdopen takes over the descriptor only when it succeeds.
        if (fd >= 0) ::close(fd);
        if (tracing()) Orvik::DebugMessenger::getInstance().writeMessage(u"Line info does not match");
        return std::nullopt;
    }
    const std::int64_t length = cacheStat.st_size;
    Source in(file, length);
    const auto now = QueryAttributes(path);

    std::uint32_t version = 0;
    if (!in.Get(version) || version != kVersion) return std::nullopt;
    Attributes stored{};
    if (!in.Bytes(stored.data(), stored.size()) || !now) {
        TraceMismatch(now ? &*now : nullptr);
        return std::nullopt;
    }
    // Reading a file can change its access time, so the current one is copied over the stored one
    // before the arrays are compared as a whole.
    std::memcpy(stored.data() + kAccessOffset, now->data() + kAccessOffset, 8);
    std::uint64_t fileSize = 0;
    {
        std::uint32_t high = 0, low = 0;
        std::memcpy(&high, now->data() + 28, 4);
        std::memcpy(&low, now->data() + 32, 4);
        // A file of 5 GiB has high 1 and low 1073741824.
        fileSize = (static_cast<std::uint64_t>(high) << 32) | low;
    }
    if (stored != *now || fileSize == 0) {
        TraceMismatch(&*now);
        return std::nullopt;
    }
    Content content;
    std::uint8_t ascending = 0;
    if (!in.Get(ascending) || !in.Get(content.blockSize)) return std::nullopt;
    content.ascending = ascending != 0;
    // A table made with another block size has its boundaries elsewhere in the file.
    if (content.blockSize != blockSize || blockSize == 0) {
        TraceMismatch(&*now);
        return std::nullopt;
    }
    std::uint32_t patternLength = 0;
    if (!in.Get(patternLength) || patternLength > kMaxPattern || !in.Holds(patternLength, 2))
        return std::nullopt;
    content.pattern.resize(patternLength);
    for (char16_t& c : content.pattern) {
        std::uint16_t unit = 0;
        if (!in.Get(unit)) return std::nullopt;
        c = unit;
    }
    std::uint32_t count = 0;
    if (!in.Get(count) || count == 0) return std::nullopt;
    // The table must describe exactly this file, and be there in full, before it is sized.
    const std::uint64_t expected = (fileSize + blockSize - 1) / blockSize;
    if (count != expected || !in.Holds(count, sizeof(BlockEntry))) return std::nullopt;
    content.blocks.resize(count);
    std::int64_t next = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        BlockEntry& entry = content.blocks[i];
        if (!in.Bytes(&entry, sizeof entry)) return std::nullopt;
        // Entries must chain without a gap: after first 0 with 40 line ends the next has to start
        // at 40. Estimates are refused because LineIndex::AdoptCached treats each adopted block as
        // analysed.
        if (entry.first != next || entry.IsEstimate()) return std::nullopt;
        next = entry.first + entry.lineEnds;
        // The stored flag can only be lowered here, never raised.
        if (i > 0 && entry.firstTime >= 0 && entry.firstTime < content.blocks[i - 1].firstTime)
            content.ascending = false;
        // Not stored as a field of its own, but rebuilt from the block flags.
        if ((entry.flags & BlockEntry::kHasNul) != 0) content.containsNul = true;
    }
    std::uint32_t samples = 0;
    // A sample is two doubles, hence 16 bytes.
    if (!in.Get(samples) || !in.Holds(samples, 16)) return std::nullopt;
    content.samples.resize(samples);
    for (auto& [a, b] : content.samples)
        if (!in.Get(a) || !in.Get(b)) return std::nullopt;
    return content;
}

void LineInfoCache::Remove(const std::string& cacheName) {
    if (cacheName.empty()) return;
    if (::access(cacheName.c_str(), F_OK) == 0) std::remove(cacheName.c_str());
}

}  // namespace vuna

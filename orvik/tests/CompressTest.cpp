/*
 * Tests the two halves of Compress: buffers packed as a four-byte length plus a zlib stream, and
 * zip archives unpacked into a folder. Buffers are round-tripped, read by zlib directly and
 * damaged in known ways. For the archives a fixture sets up a temporary folder with the target
 * inside it, so a file that escapes lands where the tests can see it. Ordinary archives come from
 * libzip through makeZip; archives with false sizes or checksums are assembled in makeRawZip. The
 * tests look at the result of unpack and also at what is left on disk.
 */
#include "orvik/Compress.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvik/TextConvert.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// The same seed gives the same bytes, and random data hardly compresses, so it exercises output
// that is no smaller than the input.
Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes v(n);
    for (auto& b : v) b = static_cast<unsigned char>(rng());
    return v;
}

TEST(Compress, EmptyDataGivesTwelveBytes) {
    // Four zero bytes of length, then the zlib stream: header 78 DA, the empty block 03 00 and the
    // Adler-32 of no data, which is 1, highest byte first.
    const Bytes want = {0, 0, 0, 0, 0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(Compress::deflate(Bytes{}), want);
    // Filled beforehand to show that inflate replaces old content even when the result is empty.
    Bytes out{1, 2, 3};
    EXPECT_TRUE(Compress::inflate(want, out));
    EXPECT_TRUE(out.empty());
}

TEST(Compress, RoundTripKeepsData) {
    Bytes text;
    for (int i = 0; i < 200000; ++i) text.push_back(static_cast<unsigned char>("log line 42\r\n"[i % 13]));
    // Covers a single byte, data that does not compress, repeated text of 13 bytes a line, and 3
    // MiB of zeros that shrink to a tiny fraction.
    const Bytes inputs[] = {Bytes{7}, randomBytes(1000, 1), randomBytes(300000, 2), text, Bytes(3 << 20, 0)};
    for (const Bytes& data : inputs) {
        const Bytes packed = Compress::deflate(data);
        ASSERT_GE(packed.size(), 12u);
        // The length in front is stored lowest byte first and gives the unpacked size.
        EXPECT_EQ(packed[0] | packed[1] << 8 | packed[2] << 16 | packed[3] << 24,
                  static_cast<int>(data.size()));
        EXPECT_EQ(Compress::inflate(packed), data) << data.size();
        // The stream is plain zlib at best compression: zlib itself reads it.
        Bytes direct(data.size());
        // On entry n is the room in direct, on return the number of bytes written. The + 4 below
        // skips the length, which is not part of the zlib stream.
        uLongf n = static_cast<uLongf>(direct.size());
        ASSERT_EQ(uncompress(direct.data(), &n, packed.data() + 4, static_cast<uLong>(packed.size() - 4)),
                  Z_OK);
        EXPECT_EQ(direct, data);
    }
}

// Every buffer that is not exactly what deflate wrote fails with an empty result, including a
// length header that disagrees with the stream in either direction.
TEST(Compress, RejectsDamagedBuffers) {
    const Bytes good = Compress::deflate(randomBytes(5000, 3));
    // Replaces the length in a copy and leaves the stream itself intact, so a refusal can come
    // only from the mismatch.
    const auto withHeader = [&](std::uint32_t n) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<unsigned char>(n >> (8 * i));
        return b;
    };
    Bytes badHeader = good;
    badHeader[4] ^= 0x01;
    // The stream ends with its Adler-32 checksum, so the unpacked bytes are still right and just
    // the final comparison fails.
    Bytes badTrailer = good;
    badTrailer.back() ^= 0x80;
    // Removes the four checksum bytes and the last byte of the compressed data.
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes trailing = good;
    trailing.push_back(0);
    struct Case {
        const char* name;
        Bytes buffer;
    };
    // The last case claims 4 GiB. Deflate expands at most about 1032 to 1, so some 5000 bytes
    // could yield roughly 5 MB, and the claim can be refused without reserving memory for it.
    const Case cases[] = {
        {"shorter than the header field", Bytes{0, 0, 0}},
        {"header only", Bytes{0, 0, 0, 0}},
        {"zlib header damaged", badHeader},
        {"checksum trailer damaged", badTrailer},
        {"stream cut short", truncated},
        {"bytes after the stream", trailing},
        {"header says more than the stream holds", withHeader(5001)},
        {"header says less than the stream holds", withHeader(4999)},
        {"header far beyond any possible expansion", withHeader(0xFFFFFFFFu)},
    };
    for (const Case& c : cases) {
        // Starts with content, so an empty result shows that failure clears the buffer.
        Bytes out{9};
        EXPECT_FALSE(Compress::inflate(c.buffer, out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_TRUE(Compress::inflate(c.buffer).empty()) << c.name;
    }
    // A null pointer with a nonzero size must fail. The temporary vector lives until the end of
    // the full expression, long enough for the call.
    EXPECT_FALSE(Compress::inflate(nullptr, 100, *std::make_unique<Bytes>()));
}

// ---- zip archives ----

class InflateFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orvik-zip-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters, so it needs the string's own
        // buffer, and base may be set only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        base = tmpl;
        // The target lies one level below base, so "../evil" ends up in base, where it can be
        // checked and TearDown removes it.
        target = base / "target";
        fs::create_directory(target);
    }
    void TearDown() override { fs::remove_all(base); }

    enum class Kind { File, Folder, Link };
    // For a Link, content is the path the link points to, which is how zip archives store symbolic
    // links.
    struct Item {
        std::string name;
        std::string content;
        Kind kind = Kind::File;
    };

    // Writes an archive with libzip; names are stored exactly as given.
    fs::path makeZip(const std::vector<Item>& items) {
        // The counter gives each archive of a test a name of its own.
        const fs::path path = base / ("a" + std::to_string(counter++) + ".zip");
        int error = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(za, nullptr);
        for (const Item& it : items) {
            zip_int64_t index = -1;
            if (it.kind == Kind::Folder) {
                index = zip_dir_add(za, it.name.c_str(), ZIP_FL_ENC_UTF_8);
            } else {
                // The final 0 keeps ownership with the caller. libzip reads the buffer as late as
                // zip_close, so items must stay alive until then, which the parameter guarantees.
                zip_source_t* src = zip_source_buffer(za, it.content.data(), it.content.size(), 0);
                index = zip_file_add(za, it.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
                // Zip keeps the Unix mode in the upper 16 bits of the external attributes; S_IFLNK
                // there turns a plain entry into a link.
                if (it.kind == Kind::Link)
                    zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                     static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
            }
            EXPECT_GE(index, 0) << it.name;
        }
        // The archive is written to disk here, so a failure at this point would leave the tests
        // without their input.
        EXPECT_EQ(zip_close(za), 0);
        return path;
    }

    // An archive written byte by byte: entries of the given raw deflate data (an empty stream by
    // default) whose headers claim the given size and CRC, for limits and lies that real data
    // would take too long to reach or that libzip would not write.
    fs::path makeRawZip(std::size_t count, std::uint32_t declaredSize,
                        const std::string& payload = std::string("\x03\x00", 2), std::uint32_t crc = 0) {
        // Each entry adds a header with its data to local and a directory record to central. The
        // file is local, central and the end record, in that order.
        std::string local, central;
        const auto put16 = [](std::string& s, unsigned v) {
            s += static_cast<char>(v & 0xFF);
            s += static_cast<char>((v >> 8) & 0xFF);
        };
        const auto put32 = [&](std::string& s, std::uint32_t v) {
            put16(s, v & 0xFFFF);
            put16(s, v >> 16);
        };
        for (std::size_t i = 0; i < count; ++i) {
            const std::string name = "f" + std::to_string(i);
            // Taken before anything is appended, because the directory record has to point to the
            // start of this entry's header.
            const auto offset = static_cast<std::uint32_t>(local.size());
            put32(local, 0x04034b50);
            // Version 2.0, no flags, method 8 (deflate), then time and date.
            for (unsigned v : {20u, 0u, 8u, 0u, 0u}) put16(local, v);
            // The compressed size is the true one, so a reader finds the next entry; just the CRC
            // and the unpacked size are as claimed by the caller.
            for (std::uint32_t v : {crc, static_cast<std::uint32_t>(payload.size()), declaredSize})
                put32(local, v);
            put16(local, static_cast<unsigned>(name.size()));
            put16(local, 0);
            local += name;
            local += payload;
            put32(central, 0x02014b50);
            // The directory record has one more field in front, the version that made the archive,
            // and repeats the rest of the local header.
            for (unsigned v : {20u, 20u, 0u, 8u, 0u, 0u}) put16(central, v);
            for (std::uint32_t v : {crc, static_cast<std::uint32_t>(payload.size()), declaredSize})
                put32(central, v);
            // Name length, then no extra field, no comment, disk 0 and no internal attributes.
            for (unsigned v : {static_cast<unsigned>(name.size()), 0u, 0u, 0u, 0u}) put16(central, v);
            put32(central, 0);
            put32(central, offset);
            central += name;
        }
        std::string eocd;
        put32(eocd, 0x06054b50);
        // The end record counts entries in 16 bits, so a larger number is stored as 65535 while
        // the directory still holds them all.
        const unsigned n = count > 0xFFFF ? 0xFFFF : static_cast<unsigned>(count);
        for (unsigned v : {0u, 0u, n, n}) put16(eocd, v);
        put32(eocd, static_cast<std::uint32_t>(central.size()));
        // The directory begins right after the local part, so the size of local is also its
        // offset.
        put32(eocd, static_cast<std::uint32_t>(local.size()));
        put16(eocd, 0);
        const fs::path path = base / ("raw" + std::to_string(counter++) + ".zip");
        // The temporary stream is closed at the end of this statement, so the archive is complete
        // when its path is returned.
        std::ofstream(path, std::ios::binary) << local << central << eocd;
        return path;
    }

    bool unpack(const fs::path& archive) {
        return Compress::inflateFile(Orvik::fromUtf8(archive.string()), Orvik::fromUtf8(target.string()));
    }

    static std::string read(const fs::path& p) {
        // A missing file reads as an empty string, so the comparison fails instead of throwing.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Raw deflate data (no header) of plain, and its CRC, for hand-made entries.
    static std::string rawDeflate(const std::string& plain) {
        // Room for half the input plus 1000 bytes. Input that compresses worse would not fit, and
        // the check for Z_STREAM_END below would report it.
        std::string raw(plain.size() / 2 + 1000, '\0');
        z_stream zs{};
        // The negative window size asks for raw deflate data without zlib header and checksum, as
        // zip entries store it.
        EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
        zs.avail_in = static_cast<uInt>(plain.size());
        zs.next_out = reinterpret_cast<Bytef*>(raw.data());
        zs.avail_out = static_cast<uInt>(raw.size());
        EXPECT_EQ(::deflate(&zs, Z_FINISH), Z_STREAM_END);
        raw.resize(zs.total_out);
        deflateEnd(&zs);
        return raw;
    }
    static std::uint32_t crcOf(const std::string& plain) {
        return static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size())));
    }

    // Counts files and folders at any depth without the starting folder, so an untouched target
    // gives 0.
    std::size_t countTree(const fs::path& p) const {
        return static_cast<std::size_t>(std::distance(fs::recursive_directory_iterator(p), {}));
    }

    fs::path base, target;
    int counter = 0;
};

TEST_F(InflateFile, CreatesFoldersOfEntryPaths) {
    const std::string big(200000, 'x');
    // The third name contains ".." but resolves to a/d.txt. Dots that stay inside the target are
    // allowed, and x is not needed as a folder.
    ASSERT_TRUE(unpack(makeZip({{"a/b/c.txt", "hello"}, {"top.txt", big}, {"a/./x/../d.txt", "inside"}})));
    EXPECT_EQ(read(target / "a/b/c.txt"), "hello");
    EXPECT_EQ(read(target / "top.txt"), big);
    EXPECT_EQ(read(target / "a/d.txt"), "inside");
    EXPECT_TRUE(fs::is_directory(target / "a/b"));
}

TEST_F(InflateFile, FolderEntriesCreateNothing) {
    ASSERT_TRUE(unpack(makeZip({{"one/", "", Kind::Folder}, {"two/three/", "", Kind::Folder}})));
    EXPECT_EQ(countTree(target), 0u);
}

TEST_F(InflateFile, OverwritesExistingFile) {
    // Longer than the new content, so leftover bytes would show if the file were not replaced
    // whole.
    std::ofstream(target / "c.txt") << "old content that is longer";
    ASSERT_TRUE(unpack(makeZip({{"c.txt", "new"}})));
    EXPECT_EQ(read(target / "c.txt"), "new");
}

TEST_F(InflateFile, MissingOrEmptyArchiveFails) {
    EXPECT_FALSE(unpack(base / "missing.zip"));
    // With no entries the file is just an end record: a well-formed archive that still counts as a
    // failure.
    EXPECT_FALSE(unpack(makeRawZip(0, 0)));
    std::ofstream(base / "junk.zip") << "not an archive";
    EXPECT_FALSE(unpack(base / "junk.zip"));
}

// A hostile entry refuses the whole archive before anything is written, also the harmless
// entries in front of it, and nothing appears outside the target.
TEST_F(InflateFile, RefusesEntriesThatLeaveTheTarget) {
    struct Case {
        const char* why;
        Item evil;
    };
    const Case cases[] = {
        {"climbs out", {"../evil", "x"}},
        {"climbs out further down", {"a/../../evil", "x"}},
        {"absolute name", {(base / "abs-evil").string(), "x"}},
        {"backslash name", {"a\\..\\..\\evil", "x"}},
        {"symbolic link", {"link", "/etc/passwd", Kind::Link}},
        {"names the target itself", {"a/..", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The harmless entry comes first, so a check made while unpacking would already have
        // written good.txt.
        EXPECT_FALSE(unpack(makeZip({{"good.txt", "fine"}, c.evil})));
        EXPECT_EQ(countTree(target), 0u);
        EXPECT_FALSE(fs::exists(base / "evil"));
        EXPECT_FALSE(fs::exists(base / "abs-evil"));
    }
}

TEST_F(InflateFile, DoesNotWriteThroughLinkInTarget) {
    const fs::path outside = base / "outside";
    fs::create_directory(outside);
    // Both entry names below are harmless as text; what makes them dangerous is a link that was in
    // the target before. One link stands for a folder on the way, the other for the file itself.
    fs::create_directory_symlink(outside, target / "door");
    std::ofstream(outside / "victim") << "keep";
    fs::create_symlink(outside / "victim", target / "victim");
    EXPECT_FALSE(unpack(makeZip({{"door/x.txt", "x"}})));
    EXPECT_FALSE(unpack(makeZip({{"victim", "overwritten"}})));
    EXPECT_FALSE(fs::exists(outside / "x.txt"));
    EXPECT_EQ(read(outside / "victim"), "keep");
}

TEST_F(InflateFile, CapsEntryCountAndTotalSize) {
    // Two claims of 3 GiB each, while the stored data is two bytes per entry. The sum has to be
    // refused from the headers alone.
    EXPECT_FALSE(unpack(makeRawZip(2, 0xC0000000u)));  // 6 GiB claimed
    // These entries are empty and correctly recorded, so their number is the only ground for
    // refusal.
    EXPECT_FALSE(unpack(makeRawZip(Compress::maxEntries + 1, 0)));
    EXPECT_EQ(countTree(target), 0u);
}

// An entry whose data expands beyond its recorded size fails and is not written past that size.
TEST_F(InflateFile, FailsOnEntryLargerThanRecorded) {
    const std::string plain(100000, 'a');
    const std::string raw = rawDeflate(plain);
    const auto crc = crcOf(plain);
    EXPECT_FALSE(unpack(makeRawZip(1, 10, raw, crc)));
    const fs::path written = target / "f0";
    // Either outcome is accepted: no file at all, or one that stops at the 10 bytes recorded.
    EXPECT_TRUE(!fs::exists(written) || fs::file_size(written) <= 10);
    EXPECT_TRUE(unpack(makeRawZip(1, 100000, raw, crc)));  // the same entry, honestly recorded
    EXPECT_EQ(fs::file_size(written), 100000u);
}

// An entry that cannot be written whole leaves the file of its name as it was, and nothing
// beside it: a damaged archive or a full disk must not cost the user the old copy.
TEST_F(InflateFile, FailedEntryKeepsTheExistingFile) {
    const std::string plain(100000, 'a');
    const std::string raw = rawDeflate(plain);
    const std::uint32_t crc = crcOf(plain);
    // Each row changes one thing against the valid entry: one bit of the CRC, a size too small or
    // too large for the 100000 bytes, or a limit of 4096 bytes that breaks the write partway.
    const struct {
        const char* why;
        std::uint32_t declaredSize;
        std::uint32_t crc;
        rlim_t fileSizeLimit;
    } cases[] = {
        {"wrong checksum", 100000, crc ^ 1u, RLIM_INFINITY},
        {"more data than recorded", 10, crc, RLIM_INFINITY},
        {"less data than recorded", 150000, crc, RLIM_INFINITY},
        {"file-size limit reached", 100000, crc, 4096},
    };
    const std::string old = "the user's own copy";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Written again in each round, so a round does not depend on what the one before left
        // behind.
        std::ofstream(target / "f0") << old;
        // Created before the limit is lowered, which would otherwise apply to the archive as well.
        const fs::path archive = makeRawZip(1, c.declaredSize, raw, c.crc);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going over the file-size limit raises SIGXFSZ, which ends the process by default. Once
        // it is ignored, the write returns an error that the unpacking code can handle.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = c.fileSizeLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool unpacked = unpack(archive);
        // Limit and signal handler are put back before the checks, so a failed check does not
        // carry them into later rounds or tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(unpacked);
        EXPECT_EQ(read(target / "f0"), old);
        // Exactly one entry means that f0 is alone and no partial or temporary file was left
        // beside it.
        EXPECT_EQ(countTree(target), 1u);
    }
    // The same entry, honestly recorded, replaces it.
    EXPECT_TRUE(unpack(makeRawZip(1, 100000, raw, crc)));
    EXPECT_EQ(read(target / "f0"), plain);
    EXPECT_EQ(countTree(target), 1u);
}

}  // namespace

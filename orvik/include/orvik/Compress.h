#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvik/OrvikApi.h"

// Buffer compression and zip unpacking. A compressed buffer is the uncompressed length as a
// 32-bit little-endian number followed by one zlib stream (RFC 1950) made at level 9; data of
// 4 GiB or more cannot be compressed.
class ORVIK_API Compress {
public:
    Compress() = default;
    Compress(const Compress&) = default;
    Compress(Compress&&) = default;
    Compress& operator=(const Compress&) { return *this; }
    Compress& operator=(Compress&&) { return *this; }

    // Empty result on failure. Empty data gives 12 bytes: four zero bytes and the empty stream.
    static std::vector<unsigned char> deflate(const std::vector<unsigned char>& data);
    // On failure false; out then has no defined content.
    static bool deflate(const std::vector<unsigned char>& data, std::vector<unsigned char>& out);
    static bool deflate(const unsigned char* data, std::uint64_t size, std::vector<unsigned char>& out);

    // Fails (empty result / false) on a buffer shorter than 4 bytes, a damaged stream, a stream
    // that holds more or fewer bytes than the length header says, bytes after the stream, and a
    // header larger than the stream could possibly expand to. Memory grows with the output
    // actually produced, never with the header alone.
    static std::vector<unsigned char> inflate(const std::vector<unsigned char>& compressed);
    static bool inflate(const std::vector<unsigned char>& compressed, std::vector<unsigned char>& out);
    static bool inflate(const unsigned char* compressed, std::uint64_t size, std::vector<unsigned char>& out);

    // Unpacks every file entry of a zip archive into targetFolder, creating folders as entry
    // names require; folder entries create nothing; existing files are overwritten.
    // The archive is checked before anything is written: it is refused (false, nothing written)
    // when an entry name is absolute, holds a backslash, or climbs out of the target with "..",
    // when an entry is a symbolic link, or when it has more than maxEntries entries or more
    // than maxTotalSize bytes of content. An archive without entries gives false. A failure
    // while writing stops at once; files written before stay.
    static bool inflateFile(const std::u16string& archivePath, const std::u16string& targetFolder);

    static constexpr std::uint64_t maxEntries = 100000;
    static constexpr std::uint64_t maxTotalSize = 4ull << 30;
};

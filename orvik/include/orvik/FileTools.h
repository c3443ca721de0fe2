#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/OrvikApi.h"

// The byte-order marks a text file may begin with; the values are stored by callers.
enum eBomType : std::int32_t {
    eNoBom = 0,
    eUtf8 = 1,      // EF BB BF
    eUtf16_le = 2,  // FF FE
    eUtf16_be = 3,  // FE FF
    eUtf32_le = 4,  // FF FE 00 00
    eUtf32_be = 5,  // 00 00 FE FF
};

// Operations on whole files: byte-order marks, UTF-8/UTF-16 switching, comparing, bringing a copy
// up to date, concatenating and loading. All members are static; nothing is kept between calls,
// so they may run on any thread. Large files are handled in fixed chunks, so memory stays bounded.
// Only regular files are read; a folder or a named pipe counts as a file that cannot be opened.
// A file that cannot be opened gives eNoBom, 0, false or an empty result; nothing is logged except
// by dumpBomInfo.
class ORVIK_API FileTools {
public:
    FileTools() = default;
    FileTools(const FileTools&) = default;
    FileTools& operator=(const FileTools&) { return *this; }
    FileTools& operator=(FileTools&&) noexcept { return *this; }

    // --- Byte-order marks --------------------------------------------------------------------
    // Length of the mark; 0 for eNoBom and for values outside the enumeration.
    static std::uint64_t bomSize(eBomType type);
    // The kind at the start of the bytes. The 32-bit marks win over the 16-bit ones, so
    // FF FE 00 00 is UTF-32; fewer than 2 bytes are never a mark.
    static eBomType bomType(const unsigned char* bytes, std::uint64_t length);
    static eBomType bomType(std::u16string_view path);
    // Both leave the stream or descriptor at the start of the file.
    static eBomType bomType(std::FILE* stream);
    static eBomType bomType(int fd);
    // Positions the descriptor behind the mark of the given kind. Always true.
    static bool skipBomBytes(int fd, eBomType type);
    static const unsigned char* utf8Bom();     // EF BB BF
    static const unsigned char* unicodeBom();  // FF FE
    // Writes "BI Type <kind> in <path>" to the debug log at level 3 and above.
    static void dumpBomInfo(std::u16string_view path);

    // --- Loading -----------------------------------------------------------------------------
    // Up to count bytes from the start of the file; the number read.
    static std::uint32_t readSomeBytes(std::u16string_view path, unsigned char* buffer, std::uint32_t count);
    // The whole file as it is now. A file that shrinks while it is read gives the bytes that were
    // there. The vector is never reallocated after it was filled, so a caller may wipe it.
    static std::vector<std::uint8_t> loadFile(std::u16string_view path);
    // The file as UTF-8 (utf8) or UTF-16 little-endian text up to the first zero character. A mark
    // is kept as U+FEFF at the start.
    static std::u16string loadTextFile(std::u16string_view path, bool utf8);

    // --- Comparing and updating --------------------------------------------------------------
    // True when the contents behind the byte-order marks are equal; a file with a mark equals the
    // same text without one.
    static bool compareFiles(std::u16string_view path1, std::u16string_view path2);
    // True when both files deliver the same first length bytes (both ending early together counts
    // as equal).
    static bool compareFiles(std::u16string_view path1, std::u16string_view path2, std::uint64_t length);
    // Keeps a local copy of a file that grows at its end: when the source still begins with the
    // target, only the new bytes are appended; otherwise the source is copied over the target.
    // Always 0.
    static std::uint64_t appendDifference(std::u16string_view target, std::u16string_view source);
    // Switches a UTF-8 file (with mark) to UTF-16 little-endian and a UTF-16 little-endian file to
    // UTF-8, both with marks. Other files are left alone. The file is replaced only once the
    // converted content is complete and in place to take over; on any failure it stays unchanged.
    static void changeEncoding(std::u16string_view path);
    // Writes the sources one after another into the target, creating its folders. With handleMarks
    // the marks of the sources are left out and the target starts with the first source's UTF-8
    // or UTF-16 little-endian mark. progress (0..100) and cancel may be null; progress ends at 100.
    // False, with the partial target removed, when a source cannot be read, a write fails or the
    // cancel flag is set. A target that is one of the sources is refused before anything is written.
    static bool mergeFiles(std::u16string_view target, const std::vector<std::u16string>& sources,
                           bool handleMarks, std::atomic<std::uint16_t>* progress,
                           const std::atomic<bool>* cancel);
};

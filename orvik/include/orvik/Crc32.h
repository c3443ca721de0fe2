#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

// CRC-32 of zlib, PNG and Ethernet (reflected polynomial 0xEDB88320, initial value and final XOR
// 0xFFFFFFFF), computed by several methods that trade table memory for speed. All members give
// the same result for the same input.
//
// previousCrc is 0 for a fresh computation, or the result over the bytes that came before: the CRC
// of A followed by B is crc(B, crc(A, 0)). Empty data returns previousCrc unchanged.
// Data needs no alignment; words are read little-endian as they lie.

ORVIK_C_API std::uint32_t crc32_bitwise(const void* data, std::uint64_t length, std::uint32_t previousCrc);
ORVIK_C_API std::uint32_t crc32_halfbyte(const void* data, std::uint64_t length, std::uint32_t previousCrc);
ORVIK_C_API std::uint32_t crc32_1byte(const void* data, std::uint64_t length, std::uint32_t previousCrc);
ORVIK_C_API std::uint32_t crc32_1byte_tableless(const void* data, std::uint64_t length,
                                                std::uint32_t previousCrc);
ORVIK_C_API std::uint32_t crc32_4bytes(const void* data, std::uint64_t length, std::uint32_t previousCrc);
ORVIK_C_API std::uint32_t crc32_8bytes(const void* data, std::uint64_t length, std::uint32_t previousCrc);
ORVIK_C_API std::uint32_t crc32_4x8bytes(const void* data, std::uint64_t length, std::uint32_t previousCrc);
ORVIK_C_API std::uint32_t crc32_16bytes(const void* data, std::uint64_t length, std::uint32_t previousCrc);

// As crc32_16bytes, with a cache prefetch prefetchAhead bytes beyond each 64-byte block. Only
// whole blocks with prefetchAhead bytes after them take the fast path; the rest goes bytewise.
ORVIK_C_API std::uint32_t crc32_16bytes_prefetch(const void* data, std::uint64_t length,
                                                 std::uint32_t previousCrc, std::uint64_t prefetchAhead);

// The fastest member on this machine: carry-less multiplication folding where the CPU has it
// (checked at run time), slicing by 16 otherwise.
ORVIK_C_API std::uint32_t crc32_fast(const void* data, std::uint64_t length, std::uint32_t previousCrc);

// CRC of two adjacent buffers from their CRCs and the second one's length.
ORVIK_C_API std::uint32_t crc32_combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB);

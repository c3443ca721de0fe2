#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vuna {

struct CodePageTable;

// One row of the simple Unicode case folding: code folds to folded.
struct CaseFoldPair {
    std::uint32_t code;
    std::uint32_t folded;
};
// Sorted by code (CaseFoldingTable.cpp, generated).
extern const CaseFoldPair kCaseFolds[];
extern const std::size_t kCaseFoldCount;

// The simple case folding of one code point (the code point itself when it has none): "ignore
// case" of plain text for UTF-8 and UTF-16 text.
std::uint32_t SimpleCaseFold(std::uint32_t code);

// The folding of every unit of the Basic Multilingual Plane (surrogates fold to themselves,
// supplementary characters go through SimpleCaseFold); built once, shared by every thread.
const char16_t* BmpCaseFolds();

// True when case matters for c: it folds to another character or another one folds to it.
bool HasCaseVariants(std::uint32_t c);

// True when a character outside ASCII folds to the ASCII character c (KELVIN SIGN to k, LONG S
// to s): an ASCII comparison would miss it.
bool HasForeignFold(std::uint32_t c);

// A single-byte code page's own folding: per byte, the byte of the character that the byte's
// character folds to, or the byte itself when the page lacks it.
std::array<std::uint8_t, 256> CodePageCaseFolds(const CodePageTable& table);

// ASCII folding for a byte table: the fast path of UTF-8 text.
std::array<std::uint8_t, 256> AsciiCaseFolds();

}  // namespace vuna

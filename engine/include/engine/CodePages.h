#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CodePageDecoder.h"

namespace vuna {

constexpr char32_t kDefaultNullCharacter = 0x25A0;
constexpr std::size_t kMaxUtf8DecodeBytes = 1'000'000;

// Loads every mapping file that matches pattern (a glob such as "<folder>/*.txt"), in name order,
// and builds the display list: "UTF8" first, then the names sorted by character value.
// replacement stands for U+0000 in UTF-8 decoding. A file that cannot be read is skipped; a
// malformed line leaves its byte unmapped. Meant to run once at start-up before any decoder is
// used; a later call replaces the lists, while tables handed out earlier stay valid.
void LoadCodePages(const std::string& pattern, char32_t replacement = kDefaultNullCharacter);

// A copy of the display list.
std::vector<std::u16string> GetCodePageNames();

// Encoding index as files report it: -2 "UTF8", other negatives and indexes past the list
// "Unicode", else the display-list entry.
std::u16string GetCodePageDisplayName(int index);

// Selects the table whose loaded name equals name exactly (case-sensitive); with no match the
// decoder falls back to UTF-8 (no table, index 0).
void FindCodePage(CodePageDecoder& decoder, std::u16string_view name);

// The text of the bytes. With a table one unit per byte, unmapped bytes (and a byte mapped to
// U+0000) as U+25A0. As UTF-8 at most the first kMaxUtf8DecodeBytes bytes (cut at a character
// boundary), U+0000 as the replacement character; bytes that are not strict UTF-8 (overlong
// forms, surrogates, values past U+10FFFF, cut sequences) make the whole text decode byte-wise.
std::u16string decodeCodePage(CodePageDecoder& decoder, const void* bytes, std::size_t length);

// The replacement character for U+0000 set by the last LoadCodePages.
char32_t GetNullCharacter();

}  // namespace vuna

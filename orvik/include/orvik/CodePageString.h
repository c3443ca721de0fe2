#pragma once

#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"

// A wide (UTF-16) text and its form in one narrow code page, for handing texts to narrow
// interfaces, or an 8-bit text and its wide form. Both buffers come from the shared heap
// (f_malloc). Code page 65001 (UTF-8) is converted; any other code page gives an empty form.
// One thread at a time.
class ORVIK_API CodePageString {
public:
    static constexpr unsigned kUtf8 = 65001;

    // An empty text gives no wide form at all.
    explicit CodePageString(const std::u16string& text, unsigned codePage = kUtf8);
    // A null text gives no wide form; an empty one a wide buffer holding only the terminator.
    explicit CodePageString(const char16_t* text, unsigned codePage = kUtf8);
    // From 8-bit text in the code page: the narrow form is a copy (terminator included), the wide
    // form is made on demand by widen(). A null text gives neither form.
    CodePageString(const char* text, unsigned codePage);
    ~CodePageString() { release(); }
    CodePageString(const CodePageString&) = delete;
    CodePageString& operator=(const CodePageString&) = delete;

    // The zero-terminated narrow form, converted on the first call and kept: later calls return the
    // same buffer. Always a readable text, empty when there is nothing to convert or no memory.
    const char* narrow();
    int narrowLength() const { return m_narrowLength; }
    // Characters of the wide form without its terminator; -1 while there is none.
    int wideLength() const { return m_wideLength; }
    const char16_t* wide() const { return m_wide; }
    // The wide form, converted from the narrow one on the first call when there is none yet.
    // Always a readable text, empty when there is nothing to convert or no memory.
    const char16_t* widen();

    // Grow the buffer to at least n units (exactly n when it grows). False when the heap has no
    // memory; the buffer is then gone.
    bool reserveWide(std::uint64_t n);
    bool reserveNarrow(std::uint64_t n);
    // Frees both buffers; afterwards there is neither a wide nor a narrow form.
    void release();

private:
    void setWide(const char16_t* text, std::size_t length);

    std::int32_t m_narrowLength = 0;
    std::int32_t m_wideLength = -1;
    unsigned m_codePage;
    char16_t* m_wide = nullptr;
    char* m_narrow = nullptr;
    std::uint64_t m_wideCapacity = 0;
    std::uint64_t m_narrowCapacity = 0;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/CodePageTable.h"
#include "engine/ScratchBuffer.h"

namespace vuna {

// The per-file code page: a loaded table, or none for UTF-8. Not safe for concurrent use: its
// scratch buffers are shared by every call on it.
class CodePageDecoder {
public:
    CodePageDecoder() = default;

    const CodePageTable* Table() const { return m_table; }
    std::size_t DisplayIndex() const { return m_displayIndex; }
    void Select(const CodePageTable* table, std::size_t displayIndex) {
        m_table = table;
        m_displayIndex = displayIndex;
    }

    // The display-list entry of this decoder ("UTF8" without a table).
    std::u16string GetName() const;

    // The text in the file's bytes: through the table (units it lacks become defaultByte), or as
    // UTF-8. The result ends at the first zero byte.
    std::string Encode(std::u16string_view text, char defaultByte) const;

    // Byte-wise fallback for text that is not UTF-8: one unit per byte, the byte's value
    // (so 0x80-0xFF read as Latin-1); a zero byte becomes the replacement character.
    std::u16string DecodeBytes(const unsigned char* bytes, std::size_t length) const;

    ScratchBuffer& OutputBuffer() { return m_output; }
    ScratchBuffer& WorkBuffer() { return m_work; }

private:
    const CodePageTable* m_table = nullptr;
    ScratchBuffer m_output;
    ScratchBuffer m_work;
    std::size_t m_displayIndex = 0;
};

}  // namespace vuna

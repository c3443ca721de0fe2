#pragma once

#include <string>
#include <vector>

#include "engine/CodePageDecoder.h"
#include "engine/MergeInfoBase.h"
#include "engine/TimestampFormat.h"

namespace vuna {

// A merge input of 8-bit (char) or UTF-16 (char16_t) text. Narrow lines are copied as they are or,
// with recode, decoded from the job's code page and written as UTF-8; UTF-16 lines are written as
// UTF-8. The buffer grows for a line longer than it, so no line is ever cut or dropped.
template <class CharT>
class MergeInfo final : public MergeInfoBase {
public:
    static constexpr std::size_t kBufferCharacters = 1048576;

    MergeInfo(BufferedFileWriter* writer, const std::u16string& path, bool startAtEnd, bool finishLastLine,
              const std::basic_string<CharT>& pattern);

    Entry FindEntry(std::int64_t offset) override;
    bool ReadNext() override;
    bool Advance() override;
    bool HasData() const override { return m_position < m_length; }
    bool IsWide() const override { return sizeof(CharT) == 2; }

    // Writes the complete lines from the position up to the offset to; whether one was written.
    bool WriteLines(std::int64_t to);

    CodePageDecoder decoder;

private:
    bool hasCompleteLine() const;
    void dropWritten();
    void writeLine(const CharT* begin, const CharT* end);

    std::vector<CharT> m_buffer;
    std::int64_t m_position = 0;
    std::int64_t m_length = 0;
    std::int64_t m_lastLineEnd = 0;
    std::int64_t m_textStart = 0;
    bool m_atEnd = false;         // the last read brought nothing
    unsigned char m_oddByte = 0;  // half of a UTF-16 unit cut by a read
    bool m_hasOddByte = false;
    TimestampFormat<CharT> m_format;
    std::string m_utf8;
};

extern template class MergeInfo<char>;
extern template class MergeInfo<char16_t>;

}  // namespace vuna

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vuna {

// The output buffer and layout state shared by the line preview's text writers. A writer never
// parses and never fails: it only decides, character by character, where lines break.
class FormatBase {
public:
    static constexpr int32_t kIndentWidth = 3;
    static constexpr int32_t kDefaultWrapColumn = 128;

    FormatBase();
    virtual ~FormatBase();
    FormatBase(const FormatBase&) = delete;
    FormatBase& operator=(const FormatBase&) = delete;

    // Formats the object's own source text.
    virtual void Format() = 0;

    // Empty output, no indentation, a blank line; the buffer keeps its capacity.
    void Reset();
    // The output cut at every line feed; what follows the last one is a line even when empty.
    std::vector<std::u16string> SplitLines() const;

    void SetWrapColumn(int32_t column) { m_wrapColumn = column; }
    int32_t WrapColumn() const { return m_wrapColumn; }
    // Empty: spaces break.
    void SetWrappingCharacters(std::u16string characters) { m_wrappingCharacters = std::move(characters); }
    const std::u16string& SourceText() const { return m_source; }
    void SetSourceText(std::u16string text) { m_source = std::move(text); }

    std::u16string_view Output() const { return {m_buffer.data(), m_length}; }
    size_t Capacity() const { return m_buffer.size(); }
    int32_t IndentLevel() const { return m_indentLevel; }

protected:
    // Stores c; a line feed starts column 0, anything else moves one column on.
    void Append(char16_t c);
    // A line feed and the indentation of the current level; the new line counts as blank.
    void LineBreak();
    // Takes back up to one level of indentation written at the end of the output.
    void DropIndent();
    // A line feed alone when the column reached the wrap column.
    void WrapIfDue();
    // The zero after the last character, not counted in the length.
    void Terminate();
    void Reserve(size_t needed);
    // A line feed put in at position, what follows moving onto the new line.
    void InsertLineFeed(size_t position);

    std::vector<char16_t> m_buffer;
    size_t m_length = 0;
    int32_t m_indentLevel = 0;
    bool m_lineBlank = true;
    int32_t m_column = 0;
    std::u16string m_source;
    int32_t m_wrapColumn = kDefaultWrapColumn;
    std::u16string m_wrappingCharacters;
};

}  // namespace vuna

#include "app/frame/panes/FormatBase.h"

namespace vuna {

FormatBase::FormatBase() = default;
FormatBase::~FormatBase() = default;

void FormatBase::Reset() {
    m_length = 0;
    m_indentLevel = 0;
    m_column = 0;
    m_lineBlank = true;
}

void FormatBase::Reserve(size_t needed) {
    size_t capacity = m_buffer.size();
    while (capacity < needed) {
        capacity = capacity < 128 ? capacity + 128 : capacity * 2;
    }
    if (capacity != m_buffer.size()) {
        m_buffer.resize(capacity);
    }
}

void FormatBase::Append(char16_t c) {
    Reserve(m_length + 1);
    m_buffer[m_length++] = c;
    if (c != u' ') {
        m_lineBlank = false;
    }
    m_column = c == u'\n' ? 0 : m_column + 1;
}

void FormatBase::LineBreak() {
    Append(u'\n');
    m_lineBlank = false;
    m_column = 0;
    for (int32_t i = 0; i < m_indentLevel * kIndentWidth; ++i) {
        Append(u' ');
    }
    m_lineBlank = true;
}

void FormatBase::DropIndent() {
    for (int32_t i = 0; i < kIndentWidth && m_length > 0 && m_buffer[m_length - 1] == u' '; ++i) {
        --m_length;
        if (m_column > 0) {
            --m_column;
        }
    }
}

void FormatBase::WrapIfDue() {
    if (m_column >= m_wrapColumn) {
        Append(u'\n');
        m_lineBlank = false;
        m_column = 0;
    }
}

void FormatBase::InsertLineFeed(size_t position) {
    Reserve(m_length + 1);
    for (size_t i = m_length; i > position; --i) {
        m_buffer[i] = m_buffer[i - 1];
    }
    m_buffer[position] = u'\n';
    ++m_length;
    m_column = int32_t(m_length - position - 1);
}

void FormatBase::Terminate() {
    Reserve(m_length + 1);
    m_buffer[m_length] = 0;
}

std::vector<std::u16string> FormatBase::SplitLines() const {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t i = 0; i < m_length; ++i) {
        if (m_buffer[i] == u'\n') {
            lines.emplace_back(m_buffer.data() + start, i - start);
            start = i + 1;
        }
    }
    lines.emplace_back(m_buffer.data() + start, m_length - start);
    return lines;
}

}  // namespace vuna

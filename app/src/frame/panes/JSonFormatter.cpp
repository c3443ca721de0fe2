#include "app/frame/panes/JSonFormatter.h"

namespace vuna {

void JSonFormatter::Format() { Write(m_source.data(), m_source.size()); }

void JSonFormatter::Write(const char16_t* text, size_t length) {
    bool opened = false;
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        const char16_t next = i + 1 < length ? text[i + 1] : char16_t(0);
        switch (c) {
            case u' ':
                if (!m_lineBlank) {
                    Append(c);
                }
                break;
            case u'"':
            case u'\'':
                Append(c);
                if (next == u',') {
                    Append(next);
                    ++i;
                    LineBreak();
                }
                break;
            case u',':
                if (next == u' ') {
                    Append(c);
                    LineBreak();
                } else {
                    if (m_lineBlank) {
                        LineBreak();
                    }
                    Append(c);
                }
                break;
            case u'[':
                if (!m_lineBlank) {
                    LineBreak();
                }
                Append(c);
                ++m_indentLevel;
                LineBreak();
                opened = true;
                break;
            case u'{':
                if (!opened && !m_lineBlank) {
                    LineBreak();
                }
                Append(c);
                ++m_indentLevel;
                LineBreak();
                opened = true;
                break;
            case u']':
                if (!m_lineBlank) {
                    LineBreak();
                }
                if (m_indentLevel > 0) {
                    --m_indentLevel;
                }
                if (m_lineBlank) {
                    DropIndent();
                }
                Append(c);
                if (next == u',') {
                    Append(next);
                    ++i;
                }
                LineBreak();
                break;
            case u'}':
                if (m_indentLevel > 0) {
                    --m_indentLevel;
                }
                if (m_lineBlank) {
                    DropIndent();
                } else {
                    LineBreak();
                }
                Append(c);
                if (next == u',') {
                    Append(next);
                    ++i;
                    LineBreak();
                }
                break;
            default:
                Append(c);
                break;
        }
        WrapIfDue();
    }
    Terminate();
}

}  // namespace vuna

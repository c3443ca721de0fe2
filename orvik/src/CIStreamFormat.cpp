// The formatter and tokeniser of the code stream writer.

#include <algorithm>
#include <string>

#include "CIStreamGlobals.h"
#include "CodeFormatTables.h"
#include "orvik/CIStreamImpl.h"

namespace {

constexpr char16_t kLeaveMarker = 0xFFFF;

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

using CodeStream::globals;

// Fragments are expanded only when the caller asks, checking is on, a callback is registered and
// the stream is not a template itself; otherwise the text goes straight to the formatter.
void CIStreamImpl::writeText(std::u16string_view text, bool fragments) {
    if (fragments && m_s.fragmentChecking && m_s.type != eTemplate && globals().callback)
        writeFragments(text);
    else
        tokenise(text);
}

// Splits the text at pairs of percent signs, formats what lies between the pairs and hands each
// fragment to the callback, which may write into this stream again. A percent without a partner
// ends the search, and the rest is written as it stands.
void CIStreamImpl::writeFragments(std::u16string_view text) {
    CodeStream::Globals& g = globals();
    if (g.fragmentNesting >= CodeStream::kMaxFragmentNesting) {
        addError(u"Template fragments nested too deeply; text written as it stands.");
        tokenise(text);
        return;
    }
    // The count is shared by every stream, so it must fall again even when the callback throws;
    // the destructor takes care of that.
    struct Level {
        int& n;
        explicit Level(int& v) : n(v) { ++n; }
        ~Level() { --n; }
    } level(g.fragmentNesting);

    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find(u'%', pos);
        if (open == std::u16string_view::npos) break;
        std::size_t close = std::u16string_view::npos;
        // A percent inside parentheses belongs to the fragment: in "%f(50%)%" the fragment is
        // f(50%). A closing parenthesis without an opening one is ignored.
        int depth = 0;
        for (std::size_t j = open + 1; j < text.size(); ++j) {
            const char16_t c = text[j];
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                if (depth > 0) --depth;
            } else if (c == u'%' && depth == 0) {
                close = j;
                break;
            }
        }
        if (close == std::u16string_view::npos) break;
        tokenise(text.substr(pos, open - pos));
        const std::u16string fragment(text.substr(open + 1, close - open - 1));
        pos = close + 1;
        if (fragment.empty()) {
            // In memory the doubled percent survives until the text reaches a file.
            tokenise(m_s.target ? u"%" : u"%%");
            continue;
        }
        // The source id is preset to -1 so that a change made by the callback can be seen
        // afterwards.
        CISrcInfo info{static_cast<std::uint32_t>(-1), 0, static_cast<std::uint32_t>(-1), 0};
        bool handled = false;
        void* context = nullptr;
        const TemplateCallBack callback = g.callback;
        try {
            callback(this, info, fragment.c_str(), handled, context);
            // A callback that left a context gets a second call with a null fragment and the same
            // context.
            if (handled && context) callback(this, info, nullptr, handled, context);
        } catch (...) {
            if (g.exceptionFlag) *g.exceptionFlag = true;
            throw;
        }
        if (!handled) {
            tokenise(u"%" + fragment);
        } else if (info.sourceId != static_cast<std::uint32_t>(-1)) {
            info.kind = CISrcInfo::kLeave;
            // The record is queued before its marker is written, because that write can flush the
            // staging text at once, and the flush takes the record from the queue.
            m_s.records.push_back(info);
            dumpFormatted(kLeaveMarker);
        }
    }
    if (pos < text.size()) tokenise(text.substr(pos));
}

// Chooses a handler for the text at i; each returns the index to go on from. An open comment,
// literal or preprocessor line comes first, because key characters inside it have no meaning. That
// state lives in m_s.fmt, so a construct may begin in one call and end in a later one.
void CIStreamImpl::tokenise(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const FormatState& f = m_s.fmt;
        if (f.commentDepth > 0 || f.inString || f.inChar || f.inLineComment || f.inPreprocessor)
            i = continueConstruct(text, i);
        else if (isKeySign(text[i]))
            i = keyCharacter(text, i);
        else
            i = contentToken(text, i);
    }
}

std::size_t CIStreamImpl::continueConstruct(std::u16string_view text, std::size_t i) {
    FormatState& f = m_s.fmt;
    const char16_t c = text[i];
    const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
    if (f.commentDepth > 0) {
        const bool opens = c == u'/' && next == u'*';
        const bool closes = c == u'*' && next == u'/';
        const std::size_t n = opens || closes ? 2 : 1;
        if (!m_s.removeComments)
            for (std::size_t k = 0; k < n; ++k) dumpFormatted(text[i + k]);
        if (opens) ++f.commentDepth;
        // The continuation indent from before the comment returns, so a statement interrupted by a
        // comment goes on as it was.
        if (closes && --f.commentDepth == 0) f.contIndent = f.savedContIndent;
        return i + n;
    }
    if (f.inLineComment) {
        // dumpFormatted passes the line end to updateLineState, which is what ends the line
        // comment.
        if (c == u'\n') {
            f.contIndent = f.savedContIndent;
            dumpFormatted(c);
        } else if (c == u'\r' && next == u'\n') {
            dumpFormatted(c);  // the line end stays when the comment is removed
        } else if (!m_s.removeComments) {
            // Straight to append, so that runs of blanks inside the comment are not shortened.
            append(c);
        }
        return i + 1;
    }
    if (f.inPreprocessor) {
        if (c == u'\n')
            dumpFormatted(c);
        else
            append(c);
        return i + 1;
    }
    // String or character literal. A line end also ends it, so that a lone quote (an apostrophe
    // in prose) cannot take the formatting of every following line.
    const char16_t quote = f.inString ? u'"' : u'\'';
    // The pair is written as one, so an escaped quote does not end the literal, and in "\\" the
    // second backslash does not escape the closing quote.
    if (c == u'\\' && (next == u'\\' || next == quote)) {
        append(text.substr(i, 2));
        return i + 2;
    }
    if (c == quote || c == u'\n') {
        f.inString = f.inChar = false;
        dumpFormatted(c);
        return i + 1;
    }
    append(c);
    return i + 1;
}

std::size_t CIStreamImpl::keyCharacter(std::u16string_view text, std::size_t i) {
    FormatState& f = m_s.fmt;
    const char16_t c = text[i];
    const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
    if (m_s.type == ePlainText) {
        append(c);
        return i + 1;
    }
    // The line break owed after an opening brace is written now that something follows it. A
    // further brace is left to its own case below.
    if (f.newLinePending && !f.atLineStart && c != u'{') makeNewLine();
    const bool brackets = m_s.type != eTemplate;
    switch (c) {
        case u'"':
            // The prefix is added just when writing to a file; text kept in memory and streamed on
            // later would otherwise get it twice.
            if (m_s.target && !f.inPreprocessor && m_s.makeUnicode) dumpFormatted(u'L');
            f.inString = true;
            break;
        case u'#':
            if (m_s.type == eCSharp || m_s.type == eJava) {
                f.inPreprocessor = true;
                f.contIndent = 0;
            } else if (m_s.type != eTemplate) {
                f.thisLineShift = -10000;  // preprocessor lines stand at column 0
                f.contIndent = 0;
                f.inPreprocessor = true;
            }
            break;
        case u'\'':
            f.inChar = true;
            break;
        case u'(':
        case u'[':
            // Written before the depth goes up, so a line that starts with the bracket is not
            // indented by it. A closing bracket lowers the depth first and so stands level with
            // the opening line.
            dumpFormatted(c);
            if (brackets) ++f.parenDepth;
            return i + 1;
        case u')':
        case u']':
            if (brackets && f.parenDepth > 0) --f.parenDepth;
            break;
        case u',':
            // Outside brackets the next item of a list starts level with the first one instead of
            // being indented as a continuation.
            if (f.parenDepth == 0) f.contIndent = 0;
            break;
        case u'/':
            if (next == u'*' || next == u'/') {
                f.savedContIndent = f.contIndent;
                f.contIndent = 0;
                if (!m_s.removeComments) {
                    dumpFormatted(c);
                    if (next == u'*')
                        dumpFormatted(next);
                    else
                        append(next);
                }
                if (next == u'*')
                    f.commentDepth = 1;
                else
                    f.inLineComment = true;
                return i + 2;
            }
            break;
        case u':':
        case u';':
            // Inside parentheses, as in a for header, a semicolon ends nothing. A colon at the
            // start of a line continues the statement before it, so it does not end it either.
            if (f.parenDepth == 0 && (c == u';' || !f.atLineStart)) {
                f.contIndent = 0;
                f.nextLineShift = 0;
            }
            break;
        case u'{': {
            f.contIndent = 0;
            std::size_t resume = i + 1;
            if (m_s.forceNewLine && !f.atLineStart) {
                if (next == u'}') {
                    append(text.substr(i, 2));
                    return i + 2;
                }
                std::size_t j = i + 1;
                while (j < text.size() && isBlank(text[j])) ++j;
                // The brace ends its line, so the blanks and line ends after it are swallowed; the
                // pending line break set for the brace stands in for them. The nested call finds
                // atLineStart set and takes the plain path below.
                if (j == text.size() || text[j] == u'\r' || text[j] == u'\n') {
                    while (j < text.size() && (isBlank(text[j]) || text[j] == u'\r' || text[j] == u'\n')) ++j;
                    makeNewLine();
                    tokenise(u"{");
                    return j;
                }
                makeNewLine();
            }
            f.newLinePending = m_s.forceNewLine;
            // Raised before the brace is written, which is why the brace needs the shift of -1: at
            // level 1 the level becomes 2, the brace stands at 1 and its content at 2.
            if (brackets) ++f.indentLevel;
            f.thisLineShift = -1;  // the brace stands one level left of its block
            f.nextLineShift = 0;
            f.parenDepth = 0;
            dumpFormatted(c);
            return resume;
        }
        case u'}':
            f.contIndent = 0;
            if (m_s.forceNewLine && !f.atLineStart) makeNewLine();
            // Lowered before the brace is written, so it lines up with the line of its opening
            // brace. Surplus closing braces stop at level 0.
            if (brackets && f.indentLevel > 0) --f.indentLevel;
            break;
        default:
            break;
    }
    dumpFormatted(c);
    return i + 1;
}

std::size_t CIStreamImpl::contentToken(std::u16string_view text, std::size_t i) {
    FormatState& f = m_s.fmt;
    const char16_t c = text[i];
    if (m_s.type == ePlainText) {
        append(text.substr(i));
        return text.size();
    }
    if (m_s.type == eTemplate && isBlank(c)) {
        std::size_t j = i;
        while (j < text.size() && isBlank(text[j])) ++j;
        std::size_t end = j;
        while (end < text.size() && isWordSign(text[end])) ++end;
        // Blanks before a keyword are dropped in a template, since the keyword brings its own
        // indentation. Other blanks there are kept.
        if (end > j && CodeFormat::isKeyWordStart(text[j]) && evaluateWord(text.substr(j, end - j))) return j;
    }
    if (isWordSign(c)) {
        if (f.newLinePending) makeNewLine();
        std::size_t end = i;
        while (end < text.size() && isWordSign(text[end])) ++end;
        const std::u16string_view word = text.substr(i, end - i);
        const tCodeKeyWord* kw = CodeFormat::isKeyWordStart(c) ? evaluateWord(word) : nullptr;
        if (kw) {
            f.thisLineShift = kw->thisLineShift;
            f.keywordLine = true;
            // Writing the first character triggers the indentation, so the shift for this line
            // must be set before it. nextLineShift is set after it, because endLineStart would
            // otherwise use it up on the keyword's own line. keywordLine lets a template pass
            // through the indenting path for this one character.
            dumpFormatted(c);
            f.keywordLine = false;
            append(word.substr(1));
            f.nextLineShift = kw->nextLineShift;
            f.indentLevel = static_cast<std::int16_t>(std::max(0, f.indentLevel + kw->blockShift));
        } else {
            dumpFormatted(c);
            append(word.substr(1));
        }
        f.lastBlank = false;
        // The first word of a statement makes the following lines continuation lines, one level
        // deeper, until a semicolon, comma or brace sets this back.
        if (f.contIndent == 0 && m_s.type != eTemplate) f.contIndent = 1;
        return end;
    }
    f.inLineComment = false;
    // A blank after the brace is dropped, and a line end in the text serves as the pending break,
    // so no empty line appears.
    if (f.newLinePending) {
        if (c == u' ') return i + 1;
        if (c != u'\r' && c != u'\n') makeNewLine();
    }
    dumpFormatted(c);
    return i + 1;
}

// Writes one character and, at the start of a line, the indentation before it. Plain text and
// template text outside keywords go through unchanged.
void CIStreamImpl::dumpFormatted(char16_t c) {
    FormatState& f = m_s.fmt;
    if (m_s.type == ePlainText || (m_s.type == eTemplate && !f.keywordLine)) {
        append(c);
        updateLineState(c);
        return;
    }
    if (c == u' ' && f.lastBlank && m_s.removeDoubleBlanks) return;
    if (f.atLineStart) {
        // The blanks found in the text give way to the computed indentation.
        if (m_s.codeAware && m_s.formatting && isBlank(c)) return;
        // Marker characters, 0xFFFC and up, leave the line start open; the indentation is written
        // when the first real character comes.
        if (c != u'\n' && c < 0xFF00) endLineStart();
    }
    append(c);
    updateLineState(c);
}

void CIStreamImpl::updateLineState(char16_t c) {
    FormatState& f = m_s.fmt;
    switch (c) {
        case u'\n':
            f.atLineStart = true;
            f.lastBlank = false;
            f.inLineComment = false;
            f.inPreprocessor = false;
            f.newLinePending = false;
            f.thisLineShift = 0;
            f.charsInLine = 0;
            break;
        case u' ':
            f.lastBlank = true;
            break;
        case 0xFFFC:
        case 0xFFFD:
        case 0xFFFE:
        case 0xFFFF:
            break;
        default:
            f.lastBlank = false;
            break;
    }
}

void CIStreamImpl::endLineStart() {
    FormatState& f = m_s.fmt;
    f.atLineStart = false;
    f.thisLineShift = static_cast<std::int16_t>(f.thisLineShift + f.nextLineShift);
    // Inside parentheses the shift is kept, so it still holds for the line that follows a
    // condition spread over several lines.
    if (f.parenDepth == 0) f.nextLineShift = 0;
    // With indentLevel 1, contIndent 1, parenDepth 1 and no shift this asks for 3 levels, which is
    // 6 blanks at an indent size of 2.
    if (m_s.formatting) indent(f.indentLevel + f.contIndent + f.parenDepth + f.thisLineShift);
    f.thisLineShift = 0;
}

void CIStreamImpl::indent(int levels) {
    // Negative sums are normal here: the shift of -10000 for preprocessor lines relies on this
    // test.
    if (levels <= 0) return;
    if (m_s.useTabs) {
        append(std::u16string(static_cast<std::size_t>(levels), u'\t'));
        return;
    }
    static const std::u16string blanks(64, u' ');
    std::size_t n =
        static_cast<std::size_t>(levels) * static_cast<std::size_t>(std::max<int>(0, m_s.indentSize));
    while (n > 0) {
        const std::size_t run = std::min<std::size_t>(n, blanks.size());
        append(std::u16string_view(blanks).substr(0, run));
        n -= run;
    }
}

// updateLineState also clears newLinePending, so a pending break is written once.
void CIStreamImpl::makeNewLine() {
    dumpFormatted(u'\r');
    append(u'\n');
    updateLineState(u'\n');
}

void CIStreamImpl::dumpString(const char16_t* text) {
    if (text) tokenise(text);
}

void CIStreamImpl::fillLine(char16_t c, int column) {
    while (column > 0 && m_s.fmt.charsInLine < static_cast<std::uint32_t>(column)) append(c);
}

CIStreamImpl& operator<<(CIStreamImpl& s, const char16_t* text) {
    if (text) s.writeText(text, true);
    return s;
}

CIStreamImpl& operator<<(CIStreamImpl& s, char16_t c) {
    s.append(c);
    return s;
}

CIStreamImpl& operator<<(CIStreamImpl& s, int value) {
    const std::string digits = std::to_string(value);
    s.tokenise(std::u16string(digits.begin(), digits.end()));
    return s;
}

CIStreamImpl& operator<<(CIStreamImpl& s, unsigned int value) {
    const std::string digits = std::to_string(value);
    s.tokenise(std::u16string(digits.begin(), digits.end()));
    return s;
}

CIStreamImpl& operator<<(CIStreamImpl& s, CISrcInfo& info) {
    // Record first, marker second, as the marker may be flushed at once.
    s.m_s.records.push_back(info);
    s.dumpFormatted(info.kind == CISrcInfo::kEnter   ? char16_t(0xFFFE)
                    : info.kind == CISrcInfo::kLeave ? char16_t(0xFFFF)
                                                     : char16_t(0xFFFD));
    return s;
}

CIStreamImpl& operator<<(CIStreamImpl& s, CIStreamImpl& other) {
    if (&other == &s) return s;
    s.m_s.records.insert(s.m_s.records.end(), other.m_s.records.begin(), other.m_s.records.end());
    s.m_s.regionNames.insert(s.m_s.regionNames.end(), other.m_s.regionNames.begin(),
                             other.m_s.regionNames.end());
    // A copy, so that a callback run by writeText can change the other stream without moving the
    // text being read.
    const std::u16string text = other.m_s.memory;
    s.writeText(text, true);
    return s;
}

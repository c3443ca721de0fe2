/*
 * Turns script text into a flat list of tokens in a single left-to-right pass. Tokenize owns the
 * cursor and tries one token form after another at each position; its small lambdas record tokens,
 * step over line ends and skip comments, sharing the cursor, line and spacing state. Literals are
 * converted on the spot, so number, string and date tokens carry finished values, with dates going
 * through ParseDate and then DaysFromCivil. Names keep both their spelling and a folded form for
 * comparison. The first malformed piece throws a compile error with its line and column, and no
 * partial list is returned.
 */
#include "platform/vbscript/Lexer.h"

#include <cmath>
#include <cstdlib>

#include "platform/vbscript/Errors.h"

namespace plat::vbs {
namespace {

// Everything from 0xC0 up counts as a letter without a table lookup. The underscore is not
// included, so a name may contain one but not start with one.
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0; }

// Counts days from 1970-01-01. Years are taken to start in March, which puts the leap day last and
// lets one formula give the day of the year. For 1/1/1970, y becomes 1969, era 4, yoe 369, doy 306
// and doe 135080, so the result is 584388 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so the 399 is subtracted to make negative years round down
    // and keep yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// "m/d/yyyy [h:mm[:ss] [AM|PM]]" or a time alone; false for anything else.
bool ParseDate(std::u16string_view text, double& serial) {
    std::string s;
    for (char16_t c : text) {
        if (c > 127) return false;
        s.push_back(char(std::toupper(c)));
    }
    long long m = 0, d = 0, y = 0, h = 0, mi = 0, sec = 0;
    char ampm[3] = {};
    int used = 0;
    bool hasDate = false;
    const char* p = s.c_str();
    while (*p == ' ') ++p;
    // The cursor moves only if all three numbers match. For "10:30" the scan stops at the colon, p
    // stays put, and the same text is read again as a time.
    if (std::sscanf(p, "%lld/%lld/%lld%n", &m, &d, &y, &used) == 3) {
        hasDate = true;
        p += used;
        if (m < 1 || m > 12 || d < 1 || d > 31) return false;
        // Short years split at 30: 29 becomes 2029 and 30 becomes 1930.
        if (y < 100) y += y < 30 ? 2000 : 1900;
    }
    while (*p == ' ') ++p;
    if (*p) {
        used = 0;
        if (std::sscanf(p, "%lld:%lld%n", &h, &mi, &used) != 2) return false;
        p += used;
        if (*p == ':') {
            used = 0;
            if (std::sscanf(p, ":%lld%n", &sec, &used) != 1) return false;
            p += used;
        }
        while (*p == ' ') ++p;
        if (*p) {
            if (std::sscanf(p, "%2s", ampm) != 1 || (std::string(ampm) != "AM" && std::string(ampm) != "PM"))
                return false;
            p += 2;
            if (h < 1 || h > 12) return false;
            // The remainder turns 12 into 0 first, so 12 AM is hour 0, 12 PM is 12 and 1 PM is 13.
            h = h % 12 + (ampm[0] == 'P' ? 12 : 0);
        }
        while (*p == ' ') ++p;
        if (*p || h > 23 || mi > 59 || sec > 59) return false;
    } else if (!hasDate) {
        return false;
    }
    // 25569 is the serial number of 1970-01-01. The time is added as a fraction of a day, so
    // 1/2/1970 6:00 PM gives 25570.75, and a time alone stays below 1.
    const double day = hasDate ? double(DaysFromCivil(y, m, d) + 25569) : 0.0;
    serial = day + double(h * 3600 + mi * 60 + sec) / 86400.0;
    return true;
}

}  // namespace

// Lowers only A to Z, independent of locale; accented letters keep their case, so names differing
// in those stay distinct.
std::u16string FoldName(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    }
    return out;
}

std::vector<Token> Tokenize(std::u16string_view text) {
    std::vector<Token> tokens;
    int32_t line = 0;
    size_t lineStart = 0;
    size_t i = 0;
    const size_t n = text.size();
    // Starts true so that the first token counts as having space before it.
    bool space = true;
    // Uses the current line and clears the space flag, so it must run before newline() moves on.
    // The returned reference is good only until the next push, which may reallocate the vector.
    auto push = [&](TokenKind kind, size_t start) -> Token& {
        Token& t = tokens.emplace_back();
        t.kind = kind;
        t.line = line;
        t.column = int32_t(start - lineStart);
        t.spaceBefore = space;
        space = false;
        return t;
    };
    // Expects the index of a line-end character and returns the index after it, taking CR LF as
    // one line end.
    auto newline = [&](size_t at) {
        if (text[at] == u'\r' && at + 1 < n && text[at + 1] == u'\n') ++at;
        ++line;
        lineStart = at + 1;
        return at + 1;
    };
    auto skipComment = [&]() {
        while (i < n && text[i] != u'\r' && text[i] != u'\n') ++i;
    };
    while (i < n) {
        const char16_t c = text[i];
        if (IsBlank(c)) {
            ++i;
            space = true;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            // Pushed before the line count advances, so the token belongs to the line it ends.
            push(TokenKind::EndLine, i);
            i = newline(i);
            space = true;
            continue;
        }
        if (c == u'\'') {
            skipComment();
            continue;
        }
        if (c == u':') {
            push(TokenKind::Colon, i);
            ++i;
            continue;
        }
        if (c == u'_' && space) {
            // A line continuation: blanks, then the end of the line.
            size_t j = i + 1;
            while (j < n && IsBlank(text[j])) ++j;
            if (j >= n || text[j] == u'\r' || text[j] == u'\n') {
                // No EndLine is pushed, so the statement carries on, yet the line count still
                // advances and later positions stay right.
                i = j < n ? newline(j) : j;
                space = true;
                continue;
            }
            throw MakeCompileError(1032, line, int32_t(i - lineStart));
        }
        if (IsLetter(c)) {
            const size_t start = i;
            while (i < n && (IsLetter(text[i]) || IsDigit(text[i]) || text[i] == u'_')) ++i;
            std::u16string_view word = text.substr(start, i - start);
            std::u16string folded = FoldName(word);
            // The whole word has been read by now, so "remark" is still a name. A bracketed [rem]
            // is a name too, since it takes the branch below.
            if (folded == u"rem") {
                skipComment();
                continue;
            }
            Token& t = push(TokenKind::Name, start);
            t.text = std::u16string(word);
            t.folded = std::move(folded);
            continue;
        }
        if (c == u'[') {
            const size_t start = i;
            const size_t close = text.find(u']', i);
            const size_t eol = text.find_first_of(u"\r\n", i);
            // When no line end follows, eol is npos, the largest value, so the comparison still
            // holds on the last line.
            if (close == std::u16string_view::npos || close > eol)
                throw MakeCompileError(1032, line, int32_t(i - lineStart));
            Token& t = push(TokenKind::Name, start);
            t.text = std::u16string(text.substr(i + 1, close - i - 1));
            t.folded = FoldName(t.text);
            i = close + 1;
            continue;
        }
        // Tells a member dot from a decimal point: in "a.5" the dot becomes an operator, while in
        // "a .5" it starts a number.
        const bool afterValue = !tokens.empty() && !space &&
                                (tokens.back().kind == TokenKind::Name ||
                                 (tokens.back().kind == TokenKind::Op && tokens.back().text == u")"));
        if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(text[i + 1]) && !afterValue)) {
            const size_t start = i;
            while (i < n && IsDigit(text[i])) ++i;
            bool real = false;
            if (i < n && text[i] == u'.') {
                real = true;
                ++i;
                while (i < n && IsDigit(text[i])) ++i;
            }
            if (i < n && (text[i] == u'e' || text[i] == u'E')) {
                size_t j = i + 1;
                if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
                // The exponent is taken only if a digit follows. In "1e" the cursor stays on the
                // e, and the check after the number throws 1025.
                if (j < n && IsDigit(text[j])) {
                    real = true;
                    i = j;
                    while (i < n && IsDigit(text[i])) ++i;
                }
            }
            Token& t = push(TokenKind::Number, start);
            // The C locale's point, whatever the process locale says.
            double d = 0;
            if (!ParseNumber(text.substr(start, i - start), d))
                throw MakeCompileError(1002, t.line, t.column);
            // A point or exponent makes a Double even for a whole value such as 3.0, as does
            // anything above 2147483647.
            t.value = real || d > 2147483647.0 ? Value::Double(d) : Value::Whole(int64_t(d));
            if (i < n && (IsLetter(text[i]) || text[i] == u'_'))
                throw MakeCompileError(1025, line, int32_t(i - lineStart));
            continue;
        }
        if (c == u'&' && i + 1 < n &&
            (text[i + 1] == u'h' || text[i + 1] == u'H' || text[i + 1] == u'o' || text[i + 1] == u'O')) {
            const bool hex = text[i + 1] == u'h' || text[i + 1] == u'H';
            const size_t start = i;
            size_t j = i + 2;
            uint64_t v = 0;
            size_t digits = 0;
            while (j < n) {
                const char16_t d = text[j];
                int k = -1;
                if (IsDigit(d))
                    k = d - u'0';
                else if (hex && d >= u'a' && d <= u'f')
                    k = d - u'a' + 10;
                else if (hex && d >= u'A' && d <= u'F')
                    k = d - u'A' + 10;
                if (k < 0 || k >= (hex ? 16 : 8)) break;
                v = v * (hex ? 16 : 8) + uint64_t(k);
                // Checking after each digit also keeps v itself from overflowing, however long the
                // literal is.
                if (v > 0xFFFFFFFFull) throw MakeCompileError(1002, line, int32_t(start - lineStart));
                ++digits;
                ++j;
            }
            // With no digits, nothing has been consumed and the ampersand is left for the operator
            // code: "&other" gives & and then a name.
            if (digits > 0) {
                if (j < n && text[j] == u'&') ++j;  // the Long suffix
                Token& t = push(TokenKind::Number, start);
                // The bits are reinterpreted as signed, so &HFFFF is -1, &H10000 is 65536 and
                // &HFFFFFFFF is -1.
                t.value =
                    v <= 0xFFFF ? Value::Integer(int16_t(uint16_t(v))) : Value::Long(int32_t(uint32_t(v)));
                i = j;
                continue;
            }
        }
        if (c == u'"') {
            const size_t start = i;
            std::u16string s;
            ++i;
            for (;;) {
                if (i >= n || text[i] == u'\r' || text[i] == u'\n')
                    throw MakeCompileError(1033, line, int32_t(start - lineStart));
                // A doubled quote stands for one quote character, so "a""b" yields a"b; a single
                // one ends the string.
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        s.push_back(u'"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s.push_back(text[i++]);
            }
            Token& t = push(TokenKind::String, start);
            t.value = Value::String(std::move(s));
            continue;
        }
        if (c == u'#') {
            const size_t start = i;
            const size_t close = text.find(u'#', i + 1);
            const size_t eol = text.find_first_of(u"\r\n", i);
            double serial = 0;
            // The position tests come first so that substr and ParseDate see only text enclosed on
            // one line.
            if (close == std::u16string_view::npos || close > eol ||
                !ParseDate(text.substr(i + 1, close - i - 1), serial))
                throw MakeCompileError(1032, line, int32_t(start - lineStart));
            Token& t = push(TokenKind::Date, start);
            t.value = Value::Date(serial);
            i = close + 1;
            continue;
        }
        // Tried before the single characters, or "<=" would split into two tokens. The reversed
        // spellings =< and => are stored as <= and >=, so later code meets one form of each.
        static constexpr std::u16string_view kTwo[] = {u"<>", u"<=", u">=", u"=<", u"=>"};
        bool two = false;
        for (std::u16string_view op : kTwo) {
            if (text.substr(i, 2) == op) {
                Token& t = push(TokenKind::Op, i);
                t.text = op == u"=<" ? u"<=" : op == u"=>" ? u">=" : std::u16string(op);
                i += 2;
                two = true;
                break;
            }
        }
        if (two) continue;
        if (std::u16string_view(u"=<>+-*/\\^&(),.").find(c) != std::u16string_view::npos) {
            Token& t = push(TokenKind::Op, i);
            t.text = std::u16string(1, c);
            ++i;
            continue;
        }
        throw MakeCompileError(1032, line, int32_t(i - lineStart));
    }
    // Ends every successful result, even for empty text, so the list is never empty.
    Token& end = push(TokenKind::End, i);
    (void)end;
    return tokens;
}

}  // namespace plat::vbs

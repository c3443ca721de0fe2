#include "orvik/Format.h"

#include <locale.h>

#include <cstdio>
#include <cstring>

#include "orvik/TextConvert.h"

namespace Orvik {
namespace {

// A "C" locale for the float conversions: the process locale may have been set from the
// environment (Qt does so), and files must not get a decimal comma.
locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

struct Spec {
    char flags[8] = {};
    int nflags = 0;
    int width = -1;
    int precision = -1;
    int lengthBytes = 0;  // 0: the argument's own width
    char conv = 0;
};

template <class CharT>
void appendAscii(std::basic_string<CharT>& out, const char* s, std::size_t n) {
    if constexpr (std::is_same_v<CharT, char>) {
        out.append(s, n);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(static_cast<CharT>(static_cast<unsigned char>(s[i])));
    }
}

template <class CharT>
bool isOneOf(CharT c, const char* set) {
    return c > 0 && c < 0x80 && std::strchr(set, static_cast<int>(c)) != nullptr;
}

bool hasFlag(const Spec& s, char f) {
    return std::memchr(s.flags, f, static_cast<std::size_t>(s.nflags)) != nullptr;
}

std::string printfSpec(const Spec& s, const char* length, char conv) {
    // Built with snprintf rather than string concatenation, which GCC 12 misreads as an
    // overlapping copy (-Wrestrict) in optimised builds.
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%%%.*s", s.nflags, s.flags);
    if (s.width >= 0) n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%d", s.width);
    if (s.precision >= 0)
        n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), ".%d", s.precision);
    std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%s%c", length, conv);
    return buf;
}

template <class... T>
std::string runPrintf(const std::string& spec, T... values) {
    char small[128];
    int n = std::snprintf(small, sizeof small, spec.c_str(), values...);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec.c_str(), values...);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

template <class CharT>
void pad(std::basic_string<CharT>& out, const Spec& s, std::size_t len, bool before) {
    if (s.width < 0 || static_cast<std::size_t>(s.width) <= len) return;
    const bool left = hasFlag(s, '-');
    if (before == left) return;
    out.append(static_cast<std::size_t>(s.width) - len, static_cast<CharT>(' '));
}

template <class CharT>
void putText(std::basic_string<CharT>& out, const Spec& s, std::basic_string_view<CharT> text) {
    if (s.precision >= 0 && text.size() > static_cast<std::size_t>(s.precision))
        text = text.substr(0, static_cast<std::size_t>(s.precision));
    pad(out, s, text.size(), true);
    out.append(text);
    pad(out, s, text.size(), false);
}

template <class CharT>
void putArgText(std::basic_string<CharT>& out, const Spec& s, const FormatArg& a) {
    if (a.isNull()) {
        static const CharT kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
        putText<CharT>(out, s, std::basic_string_view<CharT>(kNull, 6));
        return;
    }
    if constexpr (std::is_same_v<CharT, char>) {
        if (a.kind() == FormatArg::Kind::Text8) {
            putText<char>(out, s, a.text8());
        } else {
            const std::string t = toUtf8(a.text16());
            putText<char>(out, s, t);
        }
    } else {
        if (a.kind() == FormatArg::Kind::Text16) {
            putText<char16_t>(out, s, a.text16());
        } else {
            const std::u16string t = fromUtf8(a.text8());
            putText<char16_t>(out, s, t);
        }
    }
}

std::uint64_t rawBits(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Signed:
            return static_cast<std::uint64_t>(a.asSigned());
        case FormatArg::Kind::Double:
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(a.asDouble()));
        default:
            return a.asUnsigned();
    }
}

template <class CharT>
void putInteger(std::basic_string<CharT>& out, const Spec& s, const FormatArg& a) {
    unsigned bytes = static_cast<unsigned>(s.lengthBytes);
    if (bytes == 0) {
        bytes = a.kind() == FormatArg::Kind::Double ? 8u : a.bytes();
        if (bytes < 4) bytes = 4;  // as printf's integer promotion
    }
    std::uint64_t bits = rawBits(a);
    const bool isSigned = s.conv == 'd' || s.conv == 'i';
    if (bytes < 8) {
        const unsigned shift = 64 - bytes * 8;
        bits = (bits << shift) >> shift;
    }
    std::string text;
    if (isSigned) {
        std::int64_t v = static_cast<std::int64_t>(bits);
        if (bytes < 8) {
            const unsigned shift = 64 - bytes * 8;
            v = static_cast<std::int64_t>(bits << shift) >> shift;
        }
        text = runPrintf(printfSpec(s, "ll", 'd'), static_cast<long long>(v));
    } else {
        text = runPrintf(printfSpec(s, "ll", s.conv), static_cast<unsigned long long>(bits));
    }
    appendAscii(out, text.data(), text.size());
}

template <class CharT>
void putDouble(std::basic_string<CharT>& out, const Spec& s, const FormatArg& a) {
    double v = 0;
    switch (a.kind()) {
        case FormatArg::Kind::Double:
            v = a.asDouble();
            break;
        case FormatArg::Kind::Signed:
            v = static_cast<double>(a.asSigned());
            break;
        default:
            v = static_cast<double>(a.asUnsigned());
            break;
    }
    const locale_t old = uselocale(cLocale());
    const std::string text = runPrintf(printfSpec(s, "", s.conv), v);
    uselocale(old);
    appendAscii(out, text.data(), text.size());
}

template <class CharT>
void putChar(std::basic_string<CharT>& out, const Spec& s, const FormatArg& a) {
    char32_t c = static_cast<char32_t>(rawBits(a));
    std::basic_string<CharT> one;
    if constexpr (std::is_same_v<CharT, char>) {
        if (a.kind() == FormatArg::Kind::Char16 || c >= 0x80) {
            if (a.kind() == FormatArg::Kind::Char) {
                one.push_back(static_cast<char>(c));
            } else {
                const char16_t w = static_cast<char16_t>(c);
                one = toUtf8(std::u16string_view(&w, 1));
            }
        } else {
            one.push_back(static_cast<char>(c));
        }
    } else {
        one.push_back(static_cast<char16_t>(c));
    }
    Spec t = s;
    t.precision = -1;
    putText<CharT>(out, t, one);
}

template <class CharT>
void putPointer(std::basic_string<CharT>& out, const Spec& s, const FormatArg& a) {
    const std::string text =
        runPrintf(printfSpec(s, "", 'p'), reinterpret_cast<void*>(static_cast<std::uintptr_t>(rawBits(a))));
    appendAscii(out, text.data(), text.size());
}

template <class CharT>
void formatImpl(std::basic_string<CharT>& out, std::basic_string_view<CharT> fmt, FormatArgs args) {
    std::size_t next = 0;
    const std::size_t n = fmt.size();
    out.reserve(out.size() + n + args.size() * 8);
    std::size_t i = 0;
    while (i < n) {
        const std::size_t pct = fmt.find(static_cast<CharT>('%'), i);
        if (pct == std::basic_string_view<CharT>::npos) {
            out.append(fmt.substr(i));
            break;
        }
        out.append(fmt.substr(i, pct - i));
        std::size_t j = pct + 1;
        if (j < n && fmt[j] == '%') {
            out.push_back(static_cast<CharT>('%'));
            i = j + 1;
            continue;
        }
        Spec s;
        bool missing = false;
        auto takeInt = [&](int& target) {
            if (next < args.size()) {
                target = static_cast<int>(static_cast<std::int64_t>(rawBits(args[next++])));
            } else {
                missing = true;
            }
        };
        while (j < n && isOneOf(fmt[j], "-+ #0")) {
            if (s.nflags < 7) s.flags[s.nflags++] = static_cast<char>(fmt[j]);
            ++j;
        }
        if (j < n && fmt[j] == '*') {
            takeInt(s.width);
            if (s.width < 0 && !missing) {
                s.width = -s.width;
                if (s.nflags < 7) s.flags[s.nflags++] = '-';
            }
            ++j;
        } else {
            while (j < n && fmt[j] >= '0' && fmt[j] <= '9') {
                s.width = (s.width < 0 ? 0 : s.width) * 10 + (fmt[j] - '0');
                ++j;
            }
        }
        if (j < n && fmt[j] == '.') {
            ++j;
            s.precision = 0;
            if (j < n && fmt[j] == '*') {
                takeInt(s.precision);
                if (s.precision < 0) s.precision = -1;
                ++j;
            } else {
                while (j < n && fmt[j] >= '0' && fmt[j] <= '9') {
                    s.precision = s.precision * 10 + (fmt[j] - '0');
                    ++j;
                }
            }
        }
        // Length modifiers. Before s and c they only name the text kind, which the argument
        // already carries.
        auto at = [&](std::size_t k) -> CharT { return k < n ? fmt[k] : CharT(0); };
        if (at(j) == 'h') {
            if (at(j + 1) == 'h') {
                s.lengthBytes = 1;
                j += 2;
            } else {
                s.lengthBytes = 2;
                ++j;
            }
        } else if (at(j) == 'l') {
            if (at(j + 1) == 'l') {
                s.lengthBytes = 8;
                j += 2;
            } else {
                ++j;
            }
        } else if (at(j) == 'I') {
            if (at(j + 1) == '6' && at(j + 2) == '4') {
                s.lengthBytes = 8;
                j += 3;
            } else if (at(j + 1) == '3' && at(j + 2) == '2') {
                s.lengthBytes = 4;
                j += 3;
            } else {
                s.lengthBytes = 8;
                ++j;
            }
        } else if (at(j) == 'L' || at(j) == 'q' || at(j) == 'j' || at(j) == 'z' || at(j) == 't') {
            s.lengthBytes = 8;
            ++j;
        }
        if (j >= n) {  // incomplete conversion at the end: keep it as written
            out.append(fmt.substr(pct));
            break;
        }
        const CharT conv = fmt[j];
        i = j + 1;
        if (!isOneOf(conv, "diuxXocCsSpeEfFgGaA")) {
            out.append(fmt.substr(pct, i - pct));
            continue;
        }
        s.conv = static_cast<char>(conv);
        if (missing || next >= args.size()) {
            out.append(fmt.substr(pct, i - pct));
            continue;
        }
        const FormatArg& a = args[next++];
        const auto kind = a.kind();
        const bool argIsText = kind == FormatArg::Kind::Text8 || kind == FormatArg::Kind::Text16;
        switch (s.conv) {
            case 's':
            case 'S':
                if (argIsText) {
                    putArgText(out, s, a);
                } else {
                    Spec t = s;
                    t.conv = kind == FormatArg::Kind::Double ? 'g' : 'd';
                    if (kind == FormatArg::Kind::Double)
                        putDouble(out, t, a);
                    else if (kind == FormatArg::Kind::Char || kind == FormatArg::Kind::Char16)
                        putChar(out, t, a);
                    else if (kind == FormatArg::Kind::Pointer)
                        putPointer(out, t, a);
                    else
                        putInteger(out, t, a);
                }
                break;
            case 'c':
            case 'C':
                if (argIsText)
                    putArgText(out, s, a);
                else
                    putChar(out, s, a);
                break;
            case 'p':
                if (argIsText)
                    putArgText(out, s, a);
                else
                    putPointer(out, s, a);
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (argIsText)
                    putArgText(out, s, a);
                else
                    putDouble(out, s, a);
                break;
            default:  // d i u x X o
                if (argIsText)
                    putArgText(out, s, a);
                else
                    putInteger(out, s, a);
                break;
        }
    }
}

}  // namespace

void formatTo(std::u16string& out, std::u16string_view format, FormatArgs args) {
    formatImpl<char16_t>(out, format, args);
}
void formatTo(std::string& out, std::string_view format, FormatArgs args) {
    formatImpl<char>(out, format, args);
}

}  // namespace Orvik

// Pattern subcommands: the expression side of the engine over texts and files.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Commands.h"
#include "engine/PatternItemList.h"
#include "engine/Regex.h"
#include "engine/SimplePatternParser.h"
#include "engine/TextSearcher.h"
#include "engine/WildcardToRegex.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

enum class Mode { Text, Regex, Wild, Simple, Invalid };

Mode parseMode(const std::string& name) {
    if (name == "text") return Mode::Text;
    if (name == "regex") return Mode::Regex;
    if (name == "wild") return Mode::Wild;
    if (name == "simple") return Mode::Simple;
    return Mode::Invalid;
}

// A bare class such as d4 stands for [d4], as value patterns are written.
std::string simpleText(const std::string& pattern) {
    if (pattern.empty() || pattern.find_first_of("[]()*?\\") != std::string::npos) return pattern;
    const auto item = ParseContentItem<char>(pattern);
    return item.contentFlagError || item.sizeError ? pattern : "[" + pattern + "]";
}

template <class CharT>
std::string narrow(const CharT* begin, const CharT* end) {
    if constexpr (sizeof(CharT) == 1)
        return std::string(begin, end);
    else
        return Orvik::toUtf8(std::u16string_view(begin, static_cast<std::size_t>(end - begin)));
}

// Counts (and prints, with lines) the lines of text that match; false with a message on error.
template <class CharT>
bool countLines(const std::basic_string<CharT>& text, const std::basic_string<CharT>& pattern, Mode mode,
                bool matchCase, bool utf, bool lines, std::size_t& count) {
    const CharT* base = text.c_str();
    const CharT* end = base + text.size();
    auto report = [&](const CharT* b, const CharT* e) {
        ++count;
        if (lines) std::printf("%s\n", narrow(b, e).c_str());
    };
    if (mode == Mode::Text) {
        TextSearcher<CharT>(pattern, matchCase).ForEachLine(base, end, [&](const CharT* b, const CharT* e, const CharT*) {
            report(b, e);
            return true;
        });
        return true;
    }
    if (mode == Mode::Simple) {
        PatternItemList<CharT> list;
        std::string error;
        if (!list.compile(pattern, error, matchCase)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        for (const CharT* from = base; from < end;) {
            if (!list.Match(from, end)) {
                if (list.anchor != nullptr) break;
                from = TextSearcher<CharT>::LineEnd(from, end) + 1;
                continue;
            }
            const CharT* hit = list.items.front().matchBegin;
            const CharT* lineEnd = TextSearcher<CharT>::LineEnd(hit, end);
            report(TextSearcher<CharT>::LineStart(from, hit), lineEnd);
            from = lineEnd + 1;
        }
        return true;
    }
    const Regex<CharT> re(mode == Mode::Wild ? WildcardToRegex(std::basic_string_view<CharT>(pattern)) : pattern,
                          !matchCase, utf);
    if (!re.IsValid()) {
        std::fprintf(stderr, "%s\n", re.GetError().c_str());
        return false;
    }
    const std::basic_string_view<CharT> subject(text);
    RegexMatch m;
    for (std::size_t at = 0; at <= subject.size();) {
        const eRegexResult result = re.Search(subject, at, m);
        if (result == eRegex_Aborted) {
            std::fprintf(stderr, "search ended by the match limit at %zu\n", at);
            return false;
        }
        if (result == eRegex_NoMatch) break;
        const CharT* hit = base + m.begin;
        const CharT* lineEnd = TextSearcher<CharT>::LineEnd(hit, end);
        report(TextSearcher<CharT>::LineStart(base + at, hit), lineEnd);
        at = static_cast<std::size_t>(lineEnd - base) + 1;
    }
    return true;
}

}  // namespace

int cmdMatch(const Args& argsIn) {
    Args args = argsIn;
    const bool matchCase = !takeFlag(args, "--nocase");
    const bool lines = takeFlag(args, "--lines");
    std::string encoding = "utf8";
    takeOption(args, "--encoding", encoding);
    const Mode mode = args.size() == 3 ? parseMode(args[1]) : Mode::Invalid;
    if (mode == Mode::Invalid || (encoding != "utf8" && encoding != "ansi" && encoding != "utf16")) {
        std::fputs("usage: vlf match PATTERN text|regex|wild|simple FILE [--nocase] [--lines] "
                   "[--encoding utf8|ansi|utf16]\n",
                   stderr);
        return 2;
    }
    std::ifstream in(args[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vlf: cannot open %s\n", args[2].c_str());
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string pattern = mode == Mode::Simple ? simpleText(args[0]) : args[0];
    std::size_t count = 0;
    bool ok = false;
    if (encoding == "utf16") {
        std::u16string text(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                            static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        if (!text.empty() && text[0] == u'\xFEFF') text.erase(0, 1);
        ok = countLines<char16_t>(text, Orvik::fromUtf8(pattern), mode, matchCase, true, lines, count);
    } else {
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
        ok = countLines<char>(bytes, pattern, mode, matchCase, encoding == "utf8", lines, count);
    }
    if (!ok) return 1;
    if (!lines) std::printf("%zu\n", count);
    return 0;
}

int cmdPattern(const Args& argsIn) {
    Args args = argsIn;
    const bool matchCase = !takeFlag(args, "--nocase");
    Mode mode = Mode::Invalid;
    for (const char* name : {"text", "regex", "wild", "simple"})
        if (takeFlag(args, std::string("--") + name)) mode = parseMode(name);
    if (mode == Mode::Invalid || args.size() != 2) {
        std::fputs("usage: vlf pattern --text|--regex|--wild|--simple PATTERN TEXT [--nocase]\n", stderr);
        return 2;
    }
    const std::string& text = args[1];
    const char* base = text.c_str();
    const char* end = base + text.size();
    auto print = [&](std::size_t b, std::size_t e) {
        std::printf("%zu %zu %s\n", b, e, text.substr(b, e - b).c_str());
    };
    if (mode == Mode::Text) {
        const TextSearcher<char> searcher(args[0], matchCase);
        for (const char* p = base; (p = searcher.Find(p, end)) != nullptr; p += args[0].size())
            print(static_cast<std::size_t>(p - base), static_cast<std::size_t>(p - base) + args[0].size());
        return 0;
    }
    if (mode == Mode::Simple) {
        PatternItemList8 list;
        std::string error;
        if (!list.compile(simpleText(args[0]), error, matchCase)) {
            std::printf("%s\n", error.c_str());
            return 1;
        }
        for (const char* p = base; p < end;) {
            list.valueBegin = list.valueEnd = nullptr;
            if (!list.Match(p, end)) {
                if (list.anchor != nullptr) break;
                ++p;  // without an anchor the pattern is tried at each position
                continue;
            }
            const char* b = list.items.front().matchBegin;
            const char* e = list.items.back().matchEnd;
            print(static_cast<std::size_t>(b - base), static_cast<std::size_t>(e - base));
            if (list.valueBegin != nullptr && list.valueEnd != nullptr)
                std::printf("  value %s\n", std::string(list.valueBegin, list.valueEnd).c_str());
            p = e > p ? e : p + 1;
        }
        return 0;
    }
    const Regex8 re(mode == Mode::Wild ? WildcardToRegex(std::string_view(args[0])) : args[0], !matchCase);
    if (!re.IsValid()) {
        std::printf("%s\n", re.GetError().c_str());
        return 1;
    }
    RegexMatch m;
    for (std::size_t at = 0; at <= text.size();) {
        const eRegexResult result = re.Search(text, at, m);
        if (result == eRegex_Aborted) {
            std::printf("search ended by the match limit\n");
            return 1;
        }
        if (result == eRegex_NoMatch) break;
        print(m.begin, m.end);
        at = m.end > m.begin ? m.end : m.begin + 1;
    }
    return 0;
}

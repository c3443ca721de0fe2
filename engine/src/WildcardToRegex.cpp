#include "engine/WildcardToRegex.h"

namespace vuna {

namespace {

// '$', '|', '{' and '}' are syntax too: left alone, "a|b" or "cost$" would not be found as text.
constexpr std::string_view kSpecial = "\\][()+-^&.$|{}";

template <class String>
String Escape(std::basic_string_view<typename String::value_type> text) {
    using CharT = typename String::value_type;
    String out;
    out.reserve(text.size() * 2);
    for (const CharT c : text) {
        if (static_cast<std::uint32_t>(c) < 128 && kSpecial.find(static_cast<char>(c)) != kSpecial.npos)
            out.push_back(CharT('\\'));
        out.push_back(c);
    }
    return out;
}

template <class String>
std::size_t Replace(String& text, std::basic_string_view<typename String::value_type> search,
                    std::basic_string_view<typename String::value_type> replacement) {
    if (search.empty()) return 0;
    std::size_t count = 0;
    std::size_t at = text.find(search.data(), 0, search.size());
    while (at != String::npos) {
        text.replace(at, search.size(), replacement.data(), replacement.size());
        ++count;
        at = text.find(search.data(), at + replacement.size(), search.size());
    }
    return count;
}

}  // namespace

std::string EscapeRegexText(std::string_view text) { return Escape<std::string>(text); }
std::u16string EscapeRegexText(std::u16string_view text) { return Escape<std::u16string>(text); }

std::string WildcardToRegex(std::string_view text) {
    std::string out = EscapeRegexText(text);
    ReplaceAll(out, "?", ".");
    ReplaceAll(out, "*", ".*?");
    return out;
}

std::u16string WildcardToRegex(std::u16string_view text) {
    std::u16string out = EscapeRegexText(text);
    ReplaceAll(out, u"?", u".");
    ReplaceAll(out, u"*", u"(.*?)");
    return out;
}

std::size_t ReplaceAll(std::string& text, std::string_view search, std::string_view replacement) {
    return Replace(text, search, replacement);
}

std::size_t ReplaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement) {
    return Replace(text, search, replacement);
}

}  // namespace vuna

#include "engine/SimplePatternParser.h"

#include <vector>

namespace vuna {

namespace {

const char* const kMarkupError =
    "Mismatched markup placements: Only one pair of markup brackets is allowed (1 open / 1 close).";
const char* const kContentFlagError = "Unsupported content flag in expression (supported are \"Ulh*dh\").";
const char* const kSizeError = "Unsupported size definition found.";

std::string AtPosition(const char* text, std::size_t position, const char* tail) {
    return std::string(text) + std::to_string(position) + tail;
}

bool IsDigit(std::int32_t c) { return c >= '0' && c <= '9'; }

template <class CharT>
std::int32_t Code(CharT c) {
    if constexpr (sizeof(CharT) == 1)
        return static_cast<unsigned char>(c);
    else
        return static_cast<std::int32_t>(c);
}

// The scan's pending literal with the value marks remembered inside it.
template <class CharT>
struct Pending {
    std::basic_string<CharT> text;
    std::int32_t open = -1;
    std::int32_t close = -1;
    bool markupError = false;
};

template <class CharT>
void Validate(const std::vector<PatternItem<CharT>>& items, std::string& error) {
    int opens = 0;
    int closes = 0;
    bool closeSeen = false;
    bool markup = false;
    bool content = false;
    bool size = false;
    for (const auto& item : items) {
        const bool open = item.valueStartOffset >= 0;
        const bool close = item.valueEndOffset >= 0;
        if (open && closeSeen) markup = true;
        // Both marks in one literal, the close first.
        if (open && close && !item.valueStartAtEnd && !item.valueEndAtEnd &&
            item.valueEndOffset < item.valueStartOffset)
            markup = true;
        opens += open ? 1 : 0;
        closes += close ? 1 : 0;
        closeSeen = closeSeen || close;
        markup = markup || item.markupError;
        content = content || item.contentFlagError;
        size = size || item.sizeError;
    }
    // Only one pair is allowed: two opens are wrong even when the closes balance them.
    if (opens != closes || opens > 1) markup = true;
    if (markup)
        error = kMarkupError;
    else if (content)
        error = kContentFlagError;
    else if (size)
        error = kSizeError;
}

}  // namespace

template <class CharT>
std::int32_t ParseCount(const CharT* text, std::int32_t length) {
    std::int32_t i = 0;
    while (i < length && (text[i] == CharT(' ') || text[i] == CharT('\t'))) ++i;
    std::int64_t value = 0;
    for (; i < length && IsDigit(Code(text[i])); ++i) {
        value = value * 10 + (Code(text[i]) - '0');
        if (value >= kPatternCountUnlimited) return kPatternCountUnlimited;
    }
    return static_cast<std::int32_t>(value);
}

template <class CharT>
PatternItem<CharT> ParseContentItem(std::basic_string_view<CharT> content) {
    PatternItem<CharT> item;
    const std::int32_t cls = content.empty() ? 0 : Code(content[0]);
    switch (cls) {
        case 'U':
            item.kind = ePatternItem_UpperCase;
            item.classMask = 1024;
            break;
        case 'a':
            item.kind = ePatternItem_Letters;
            item.classMask = 2048;
            break;
        case 'd':
            item.kind = ePatternItem_Digits;
            item.classMask = 1;
            break;
        case 'h':
            item.kind = ePatternItem_HexDigits;
            item.classMask = 8;
            break;
        case 'l':
            item.kind = ePatternItem_LowerCase;
            item.classMask = 512;
            break;
        default:
            item.contentFlagError = true;
            return item;
    }
    const auto size = content.substr(1);
    if (size.empty()) return item;
    if (!IsDigit(Code(size[0]))) {
        item.sizeError = true;
        return item;
    }
    const std::size_t dash = size.find(CharT('-'));
    const auto first = size.substr(0, dash);
    const auto second = dash == std::basic_string_view<CharT>::npos ? first : size.substr(dash + 1);
    // Anything but digits would be read as a wrong count; say so instead.
    for (const auto part : {first, second})
        for (const CharT c : part)
            if (!IsDigit(Code(c))) item.sizeError = true;
    item.minCount = ParseCount(first.data(), static_cast<std::int32_t>(first.size()));
    if (dash == std::basic_string_view<CharT>::npos)
        item.maxCount = item.minCount;
    else if (!second.empty())
        item.maxCount = ParseCount(second.data(), static_cast<std::int32_t>(second.size()));
    if (item.maxCount < item.minCount) item.sizeError = true;
    return item;
}

template <class CharT>
PatternItemList<CharT> ParseSimplePattern(std::basic_string_view<CharT> pattern, std::string& error) {
    PatternItemList<CharT> list;
    auto& items = list.items;
    Pending<CharT> pending;

    // A mark at the very end of the pending literal belongs to the start of the next element.
    auto flushLiteral = [&](PatternItem<CharT>& nextItem) {
        const auto length = static_cast<std::int32_t>(pending.text.size());
        if (pending.open >= 0 && pending.open == length && pending.text.size() > 0) {
            nextItem.valueStartOffset = 0;
            pending.open = -1;
        }
        if (!pending.text.empty()) {
            PatternItem<CharT> literal;
            literal.kind = ePatternItem_Literal;
            literal.text = pending.text;
            literal.length = length;
            literal.valueStartOffset = pending.open;
            literal.valueEndOffset = pending.close;
            literal.markupError = pending.markupError;
            items.push_back(std::move(literal));
        } else {
            if (pending.open >= 0) nextItem.valueStartOffset = 0;
            if (pending.close >= 0) nextItem.valueEndOffset = 0;
            nextItem.markupError = nextItem.markupError || pending.markupError;
        }
        pending = Pending<CharT>();
    };

    std::size_t i = 0;
    while (i < pattern.size()) {
        const CharT c = pattern[i];
        const std::int32_t code = Code(c);
        if (code == '(') {
            if (pending.open >= 0) pending.markupError = true;
            pending.open = static_cast<std::int32_t>(pending.text.size());
            ++i;
        } else if (code == ')') {
            if (pending.text.empty() && !items.empty() && pending.open < 0) {
                // Closes the element before: the value ends where it ends.
                auto& last = items.back();
                if (last.valueEndOffset >= 0) last.markupError = true;
                last.valueEndOffset = 0;
                last.valueEndAtEnd = true;
            } else {
                if (pending.close >= 0) pending.markupError = true;
                pending.close = static_cast<std::int32_t>(pending.text.size());
            }
            ++i;
        } else if (code == '*' || code == '?') {
            PatternItem<CharT> any;
            any.kind = code == '*' ? ePatternItem_AnyText : ePatternItem_AnyChar;
            flushLiteral(any);
            items.push_back(std::move(any));
            ++i;
        } else if (code == '[') {
            std::size_t close = i + 1;
            while (close < pattern.size() && Code(pattern[close]) != ']') ++close;
            if (close >= pattern.size()) {
                error = AtPosition("Runaway argument started at position ", i, "!");
                return list;
            }
            PatternItem<CharT> content = ParseContentItem(pattern.substr(i + 1, close - i - 1));
            flushLiteral(content);
            items.push_back(std::move(content));
            i = close + 1;
        } else if (code == '\\') {
            const std::int32_t escaped = i + 1 < pattern.size() ? Code(pattern[i + 1]) : 0;
            switch (escaped) {
                case '(':
                case ')':
                case '*':
                case '?':
                case '[':
                case '\\':
                case ']':
                    pending.text.push_back(pattern[i + 1]);
                    i += 2;
                    break;
                default:
                    error = AtPosition("Misplaced escape character at position ", i, "!");
                    return list;
            }
        } else if (code == ']') {
            error = AtPosition("Unexpected closing tag found at position ", i, "");
            return list;
        } else {
            pending.text.push_back(c);
            ++i;
        }
    }
    if (!pending.text.empty() || pending.open >= 0 || pending.close >= 0) {
        PatternItem<CharT> literal;
        literal.kind = ePatternItem_Literal;
        literal.text = pending.text;
        literal.length = static_cast<std::int32_t>(pending.text.size());
        literal.valueStartOffset = pending.open;
        literal.valueEndOffset = pending.close;
        literal.markupError = pending.markupError;
        items.push_back(std::move(literal));
    }
    Validate(items, error);
    return list;
}

template std::int32_t ParseCount<char>(const char*, std::int32_t);
template std::int32_t ParseCount<char16_t>(const char16_t*, std::int32_t);
template PatternItem<char> ParseContentItem<char>(std::string_view);
template PatternItem<char16_t> ParseContentItem<char16_t>(std::u16string_view);
template PatternItemList<char> ParseSimplePattern<char>(std::string_view, std::string&);
template PatternItemList<char16_t> ParseSimplePattern<char16_t>(std::u16string_view, std::string&);

}  // namespace vuna

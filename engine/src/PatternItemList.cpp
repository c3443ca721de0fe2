/*
 * Holds a parsed pattern as a vector of items together with what matching needs to know about
 * their order: neighbours, the anchor literal and minimum text lengths. Items point at each other
 * and at the list that owns them, so copying, moving and compiling each finish by calling Link,
 * which rebuilds all of this. Match finds nothing until the list holds items, and then chooses
 * between a search by the anchor and a walk from the first item.
 */
#include "engine/PatternItemList.h"

#include <algorithm>

#include "engine/internal/SimplePatternMatcher.h"
#include "engine/SimplePatternParser.h"

namespace vuna {

template <class CharT>
PatternItemList<CharT>::PatternItemList(const PatternItemList& other)
    : items(other.items), caseSensitive(other.caseSensitive) {
    // The copied items still point at the neighbours and the owner of the other list until this
    // call.
    Link();
}

template <class CharT>
PatternItemList<CharT>& PatternItemList<CharT>::operator=(const PatternItemList& other) {
    if (this != &other) {
        items = other.items;
        caseSensitive = other.caseSensitive;
        valueBegin = valueEnd = lineStart = lineEnd = nullptr;
        Link();
    }
    return *this;
}

template <class CharT>
PatternItemList<CharT>::PatternItemList(PatternItemList&& other) noexcept
    : items(std::move(other.items)), caseSensitive(other.caseSensitive) {
    // Even when the vector hands over its storage, each item's owner is still the old list, so
    // relinking is needed here too.
    Link();
    other.items.clear();
    other.anchor = nullptr;
}

template <class CharT>
PatternItemList<CharT>& PatternItemList<CharT>::operator=(PatternItemList&& other) noexcept {
    if (this != &other) {
        items = std::move(other.items);
        caseSensitive = other.caseSensitive;
        valueBegin = valueEnd = lineStart = lineEnd = nullptr;
        Link();
        other.items.clear();
        other.anchor = nullptr;
    }
    return *this;
}

// Must run after every change to items, since a reallocation or erase leaves the stored pointers
// stale.
template <class CharT>
void PatternItemList<CharT>::Link() {
    anchor = nullptr;
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
        PatternItem<CharT>& item = items[i];
        item.owner = this;
        item.previous = i > 0 ? &items[i - 1] : nullptr;
        item.next = i + 1 < n ? &items[i + 1] : nullptr;
        const bool floats = item.IsClass() || item.kind == ePatternItem_Literal;
        item.floatsForward =
            floats && item.previous != nullptr && item.previous->kind == ePatternItem_AnyText;
        item.floatsBackward = floats && item.next != nullptr && item.next->kind == ePatternItem_AnyText;
        // The longest literal becomes the anchor. The strict comparison keeps the first among
        // equals: lengths 3, 5 and 5 choose the second literal.
        if (item.kind == ePatternItem_Literal && item.length > 0 &&
            (anchor == nullptr || item.length > anchor->length))
            anchor = &item;
    }
    auto need = [](const PatternItem<CharT>& item) -> std::int32_t {
        if (item.IsClass()) return item.minCount;
        if (item.kind == ePatternItem_Literal) return item.length;
        return item.kind == ePatternItem_AnyChar ? 1 : 0;
    };
    // Saturating sums: a count of "unlimited" must not wrap.
    auto add = [](std::int32_t a, std::int32_t b) {
        const std::int64_t sum = std::int64_t(a) + b;
        return static_cast<std::int32_t>(std::min<std::int64_t>(sum, kPatternCountUnlimited));
    };
    // Both sums include the item itself. For a literal of length 2, an any-text item and an
    // any-character item, minLengthBefore is 2, 2, 3 and minLengthAfter is 3, 1, 1.
    std::int32_t before = 0;
    for (auto& item : items) item.minLengthBefore = before = add(before, need(item));
    std::int32_t after = 0;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        it->minLengthAfter = after = add(after, need(*it));
}

template <class CharT>
bool PatternItemList<CharT>::compile(View pattern, std::string& error, bool caseSensitiveFlag) {
    std::string parseError;
    PatternItemList parsed = ParseSimplePattern<CharT>(pattern, parseError);
    items = std::move(parsed.items);
    // Empty literals go before linking: one left between an any-text item and a class would keep
    // that class from being marked as floating.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const PatternItem<CharT>& item) {
                                   return item.kind == ePatternItem_Literal && item.length == 0;
                               }),
                items.end());
    caseSensitive = caseSensitiveFlag;
    for (auto& item : items) item.caseSensitive = caseSensitiveFlag;
    valueBegin = valueEnd = lineStart = lineEnd = nullptr;
    Link();
    // The caller's error text is written only on failure. The items the parser returned are kept
    // in either case.
    if (!parseError.empty()) error = parseError;
    return parseError.empty();
}

template <class CharT>
bool PatternItemList<CharT>::Match(const CharT* text, const CharT* end) {
    if (items.empty()) return false;
    // With an anchor the whole text is handed to the search. Without one, only the part before the
    // first line feed is tried.
    if (anchor != nullptr) return FindSimplePattern(*this, text, end);
    lineStart = text;
    // The line feed ends the line: no item matches it.
    const CharT* limit = text;
    while (limit < end && *limit != CharT('\n')) ++limit;
    lineEnd = limit;
    return MatchSimplePattern(&items.front(), text, lineEnd);
}

template class PatternItemList<char>;
template class PatternItemList<char16_t>;

}  // namespace vuna

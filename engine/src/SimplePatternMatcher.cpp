#include "engine/internal/SimplePatternMatcher.h"

#include "CharFold.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "orvik/CharFlags.h"

namespace vuna {

namespace {

template <class CharT>
bool InClass(const PatternItem<CharT>* item, CharT c) {
    const std::uint32_t code = Code(c);
    return code < 256 && (g_flags[code] & item->classMask) != 0;
}

template <class CharT>
bool Equal(const CharT* at, const std::basic_string<CharT>& text, bool caseSensitive) {
    if (caseSensitive) return std::char_traits<CharT>::compare(at, text.data(), text.size()) == 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Fold(at[i]) != Fold(text[i])) return false;
    return true;
}

template <class CharT>
const CharT* TextEnd(const CharT* text) {
    return text + std::char_traits<CharT>::length(text);
}

// The anchor's next occurrence in [from, end).
template <class CharT>
const CharT* FindAnchor(const PatternItemList<CharT>& list, const CharT* from, const CharT* end) {
    const auto& needle = list.anchor->text;
    if (needle.empty() || end - from < static_cast<std::ptrdiff_t>(needle.size())) return nullptr;
    if (!list.caseSensitive) return FindTextNoCase(from, needle.c_str());
    if constexpr (sizeof(CharT) == 1) {
        return static_cast<const CharT*>(
            memmem(from, static_cast<std::size_t>(end - from), needle.data(), needle.size()));
    } else {
        const std::basic_string_view<CharT> hay(from, static_cast<std::size_t>(end - from));
        const std::size_t at = hay.find(needle);
        return at == hay.npos ? nullptr : from + at;
    }
}

}  // namespace

template <class CharT>
const CharT* FindTextNoCase(const CharT* haystack, const CharT* needle) {
    const std::size_t length = std::char_traits<CharT>::length(needle);
    if (length == 0) return nullptr;
    const CharT first = Fold(needle[0]);
    for (const CharT* p = haystack; *p != CharT(0); ++p) {
        if (Fold(*p) != first) continue;
        std::size_t i = 1;
        while (i < length && p[i] != CharT(0) && Fold(p[i]) == Fold(needle[i])) ++i;
        if (i == length) return p;
        if (p[i] == CharT(0)) return nullptr;
    }
    return nullptr;
}

template <class CharT>
void SetPatternItemMatch(PatternItem<CharT>* item, const CharT* begin, const CharT* end) {
    item->matchBegin = begin;
    item->matchEnd = end;
    PatternItemList<CharT>* list = item->owner;
    if (list == nullptr) return;
    if (item->valueStartOffset >= 0)
        list->valueBegin = item->valueStartAtEnd ? end : begin + item->valueStartOffset;
    if (item->valueEndOffset >= 0) {
        if (!item->valueEndAtEnd) {
            list->valueEnd = begin + item->valueEndOffset;
        } else {
            const CharT* valueEnd = end;
            if (*end != CharT(0)) {
                while (valueEnd > list->valueBegin &&
                       (valueEnd[-1] == CharT('\r') || valueEnd[-1] == CharT('\n')))
                    --valueEnd;
            }
            list->valueEnd = valueEnd;
        }
    }
}

template <class CharT>
bool MatchSimplePattern(PatternItem<CharT>* item, const CharT* position, const CharT* end) {
    const std::ptrdiff_t count = end - position;
    if (count < item->minLengthAfter) return false;
    PatternItem<CharT>* next = item->next;
    if (item->IsClass()) {
        if (!item->floatsForward) {
            std::int32_t n = 0;
            while (n < item->minCount) {
                if (position + n >= end || !InClass(item, position[n])) return false;
                ++n;
            }
            while (n < item->maxCount && position + n < end && InClass(item, position[n])) ++n;
            if (next != nullptr && !MatchSimplePattern(next, position + n, end)) return false;
            SetPatternItemMatch(item, position, position + n);
            return true;
        }
        const CharT* p = position;
        while (p < end) {
            if (!InClass(item, *p)) {
                ++p;
                continue;
            }
            // The character found is the run's first, so even a minimum of 0 needs one.
            std::int32_t n = 1;
            while (n < item->minCount && p + n < end && InClass(item, p[n])) ++n;
            if (n < item->minCount) {
                p += n + 1;
                continue;
            }
            while (n < item->maxCount && p + n < end && InClass(item, p[n])) ++n;
            if (next == nullptr || MatchSimplePattern(next, p + n, end)) {
                SetPatternItemMatch(item, p, p + n);
                return true;
            }
            p += n;
        }
        return false;
    }
    switch (item->kind) {
        case ePatternItem_Literal: {
            const std::int32_t length = item->length;
            if (!item->floatsForward) {
                if (count < length || !Equal(position, item->text, item->caseSensitive)) return false;
                if (next != nullptr && !MatchSimplePattern(next, position + length, end)) return false;
                SetPatternItemMatch(item, position, position + length);
                return true;
            }
            for (const CharT* p = position; end - p >= length; ++p) {
                if (!Equal(p, item->text, item->caseSensitive)) continue;
                if (next != nullptr && !MatchSimplePattern(next, p + length, end)) continue;
                SetPatternItemMatch(item, p, p + length);
                return true;
            }
            return false;
        }
        case ePatternItem_AnyText:
            if (next == nullptr) {
                SetPatternItemMatch(item, position, end);
                return true;
            }
            if (!MatchSimplePattern(next, position, end)) return false;
            SetPatternItemMatch(item, position, next->matchBegin);
            return true;
        case ePatternItem_AnyChar:
            if (count < 1) return false;
            if (next != nullptr && !MatchSimplePattern(next, position + 1, end)) return false;
            SetPatternItemMatch(item, position, position + 1);
            return true;
        default:
            return false;
    }
}

template <class CharT>
bool MatchSimplePatternBackward(PatternItem<CharT>* item, const CharT* lineStart, const CharT* end) {
    const std::ptrdiff_t count = end - lineStart;
    if (count < item->minLengthBefore) return false;
    PatternItem<CharT>* previous = item->previous;
    if (item->IsClass()) {
        // Offsets from lineStart, so that nothing points before the text.
        std::ptrdiff_t p = count - 1;
        auto seekClass = [&] {
            while (p >= 0 && !InClass(item, lineStart[p])) --p;
        };
        if (item->floatsBackward) seekClass();
        std::ptrdiff_t runEnd = p + 1;
        std::int32_t n = 0;
        while (n < item->minCount) {
            if (p < 0) return false;
            if (InClass(item, lineStart[p])) {
                ++n;
                --p;
                continue;
            }
            if (!item->floatsBackward) return false;
            --p;
            seekClass();
            runEnd = p + 1;
            n = 0;
        }
        std::ptrdiff_t start = runEnd - n;
        while (n < item->maxCount && start > 0 && InClass(item, lineStart[start - 1])) {
            --start;
            ++n;
        }
        // Like forwards, a floating class needs one class character.
        if (item->floatsBackward && n == 0) return false;
        if (previous != nullptr && !MatchSimplePatternBackward(previous, lineStart, lineStart + start))
            return false;
        SetPatternItemMatch(item, lineStart + start, lineStart + start + n);
        return true;
    }
    switch (item->kind) {
        case ePatternItem_Literal: {
            const std::int32_t length = item->length;
            if (!item->floatsBackward) {
                if (count < length || !Equal(end - length, item->text, item->caseSensitive)) return false;
                if (previous != nullptr && !MatchSimplePatternBackward(previous, lineStart, end - length))
                    return false;
                SetPatternItemMatch(item, end - length, end);
                return true;
            }
            // Keep room for the elements before.
            const std::ptrdiff_t tries = count - item->minLengthBefore + 1;
            for (std::ptrdiff_t k = 0; k < tries; ++k) {
                const CharT* p = end - length - k;
                if (!Equal(p, item->text, item->caseSensitive)) continue;
                if (previous != nullptr && !MatchSimplePatternBackward(previous, lineStart, p)) continue;
                SetPatternItemMatch(item, p, p + length);
                return true;
            }
            return false;
        }
        case ePatternItem_AnyText:
            if (previous == nullptr) {
                SetPatternItemMatch(item, lineStart, end);
                return true;
            }
            if (!MatchSimplePatternBackward(previous, lineStart, end)) return false;
            SetPatternItemMatch(item, previous->matchEnd, end);
            return true;
        case ePatternItem_AnyChar:
            if (count < 1) return false;
            if (previous != nullptr && !MatchSimplePatternBackward(previous, lineStart, end - 1))
                return false;
            SetPatternItemMatch(item, end - 1, end);
            return true;
        default:
            return false;
    }
}

template <class CharT>
bool FindSimplePattern(PatternItemList<CharT>& list, const CharT* text) {
    return FindSimplePattern(list, text, TextEnd(text));
}

template <class CharT>
bool FindSimplePattern(PatternItemList<CharT>& list, const CharT* text, const CharT* textEnd) {
    if (list.anchor == nullptr) return false;
    PatternItem<CharT>* anchor = list.anchor;
    const auto length = static_cast<std::size_t>(anchor->length);
    // The line around each candidate is found once per line, not once per candidate: a long
    // line with many candidates would otherwise be walked again for each of them.
    const CharT* lineEnd = nullptr;
    const CharT* lineStart = nullptr;
    const CharT* previous = nullptr;
    for (const CharT* r = FindAnchor(list, text, textEnd); r != nullptr;
         r = FindAnchor(list, r + length, textEnd)) {
        SetPatternItemMatch(anchor, r, r + length);
        if (anchor->next != nullptr) {
            // The line feed ends the line: no item matches it.
            if (lineEnd == nullptr || r > lineEnd) {
                lineEnd = r;
                while (lineEnd < textEnd && *lineEnd != CharT('\n')) ++lineEnd;
            }
            list.lineEnd = lineEnd;
            if (!MatchSimplePattern(anchor->next, r + length, lineEnd)) continue;
        }
        if (anchor->previous == nullptr) return true;
        const CharT* stop = previous != nullptr ? previous : text;
        const CharT* start = r;
        while (start > stop && start[-1] != CharT('\n')) --start;
        // No line feed since the previous candidate: it shares that candidate's line.
        if (start == stop && previous != nullptr) start = lineStart;
        lineStart = start;
        previous = r;
        list.lineStart = lineStart;
        if (MatchSimplePatternBackward(anchor->previous, lineStart, r)) return true;
    }
    return false;
}

#define VUNA_MATCHER_INSTANCES(T)                                                     \
    template bool FindSimplePattern<T>(PatternItemList<T>&, const T*);                \
    template bool FindSimplePattern<T>(PatternItemList<T>&, const T*, const T*);      \
    template bool MatchSimplePattern<T>(PatternItem<T>*, const T*, const T*);         \
    template bool MatchSimplePatternBackward<T>(PatternItem<T>*, const T*, const T*); \
    template void SetPatternItemMatch<T>(PatternItem<T>*, const T*, const T*);        \
    template const T* FindTextNoCase<T>(const T*, const T*);
VUNA_MATCHER_INSTANCES(char)
VUNA_MATCHER_INSTANCES(char16_t)
#undef VUNA_MATCHER_INSTANCES

}  // namespace vuna

#include "engine/TextSearcher.h"

#include "CharFold.h"

#include <cstring>

namespace vuna {

namespace {


}  // namespace

template <class CharT>
TextSearcher<CharT>::TextSearcher(View needle, bool matchCase) : m_needle(needle), m_matchCase(matchCase) {
    if (!matchCase)
        for (CharT& c : m_needle) c = Fold(c);
    const std::size_t m = m_needle.size();
    m_skip.fill(m == 0 ? 1 : m);
    // Keyed by the low byte for UTF-16: colliding units keep the smallest skip, which is safe.
    for (std::size_t i = 0; i + 1 < m; ++i) m_skip[Code(m_needle[i]) & 0xFF] = m - 1 - i;
}

template <class CharT>
const CharT* TextSearcher<CharT>::Find(const CharT* begin, const CharT* end) const {
    const std::size_t m = m_needle.size();
    if (m == 0 || begin >= end || static_cast<std::size_t>(end - begin) < m) return nullptr;
    const auto n = static_cast<std::size_t>(end - begin);
    if constexpr (sizeof(CharT) == 1) {
        if (m_matchCase) return static_cast<const CharT*>(memmem(begin, n, m_needle.data(), m));
    }
    const CharT* needle = m_needle.data();
    const CharT last = needle[m - 1];
    for (const CharT* p = begin; p + m <= end;) {
        const CharT c = m_matchCase ? p[m - 1] : Fold(p[m - 1]);
        if (c == last) {
            std::size_t i = 0;
            if (m_matchCase) {
                while (i + 1 < m && p[i] == needle[i]) ++i;
            } else {
                while (i + 1 < m && Fold(p[i]) == needle[i]) ++i;
            }
            if (i + 1 == m) return p;
        }
        p += m_skip[Code(c) & 0xFF];
    }
    return nullptr;
}

template <class CharT>
const CharT* TextSearcher<CharT>::LineStart(const CharT* floor, const CharT* at) {
    if constexpr (sizeof(CharT) == 1) {
        const void* lf = memrchr(floor, '\n', static_cast<std::size_t>(at - floor));
        return lf == nullptr ? floor : static_cast<const CharT*>(lf) + 1;
    } else {
        while (at > floor && at[-1] != CharT('\n')) --at;
        return at;
    }
}

template <class CharT>
const CharT* TextSearcher<CharT>::LineEnd(const CharT* at, const CharT* end) {
    if constexpr (sizeof(CharT) == 1) {
        const void* lf = memchr(at, '\n', static_cast<std::size_t>(end - at));
        return lf == nullptr ? end : static_cast<const CharT*>(lf);
    } else {
        while (at < end && *at != CharT('\n')) ++at;
        return at;
    }
}

template class TextSearcher<char>;
template class TextSearcher<char16_t>;

}  // namespace vuna

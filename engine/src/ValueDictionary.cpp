/*
 * Gives texts a number in the order of their first appearance and counts how often they come.
 * Narrow and wide texts live in separate maps but draw their numbers from the shared m_counts, so
 * one number belongs to one text.
 */
#include "engine/ValueDictionary.h"

#include "engine/CodePageDecoder.h"
#include "engine/CodePages.h"
#include "engine/TracedLock.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

// The next number is the size of counts: "a", "b", "a" return 0, 1, 0 and leave the counts 2 and
// 1. The caller holds the lock.
template <class Map, class View>
std::int64_t intern(Map& map, std::vector<std::int64_t>& counts, View text) {
    auto it = map.find(text);
    if (it == map.end()) {
        const auto index = static_cast<std::int64_t>(counts.size());
        it = map.emplace(typename Map::key_type(text), index).first;
        counts.push_back(0);
    }
    ++counts[static_cast<std::size_t>(it->second)];
    return it->second;
}

}  // namespace

std::int64_t ValueDictionary::Intern(std::string_view text) {
    TracedLock hold(m_lock);
    return intern(m_narrow, m_counts, text);
}

std::int64_t ValueDictionary::Intern(std::u16string_view text) {
    TracedLock hold(m_lock);
    return intern(m_wide, m_counts, text);
}

// Numbers handed out before lose their meaning, as counting starts at 0 again.
void ValueDictionary::Clear() {
    TracedLock hold(m_lock);
    m_narrow.clear();
    m_wide.clear();
    m_counts.clear();
}

// Fills both vectors in parallel, indexed by number. Narrow texts are decoded with the table, or
// as UTF-8 if it is null.
void ValueDictionary::CopyTo(std::vector<std::u16string>& texts, std::vector<std::int64_t>& counts,
                             const CodePageTable* table) const {
    TracedLock hold(m_lock);
    texts.assign(m_counts.size(), std::u16string());
    counts = m_counts;
    for (const auto& [text, index] : m_wide) texts[static_cast<std::size_t>(index)] = text;
    if (m_narrow.empty()) return;
    // A decoder of our own: the file's decoder is not for concurrent use.
    CodePageDecoder decoder;
    decoder.Select(table, 0);
    for (const auto& [text, index] : m_narrow)
        texts[static_cast<std::size_t>(index)] =
            table != nullptr ? decodeCodePage(decoder, text.data(), text.size()) : Orvik::fromUtf8(text);
}

}  // namespace vuna

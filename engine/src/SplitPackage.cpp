/*
 * Sorts one chunk of text by its marker lines and copies the pieces into one buffer per section
 * id. run takes a result from the manager, lets Sort fill it, commits it under the chunk's
 * sequence number and gives the chunk back. Text before the first marker goes to main, since a
 * package cannot know which section the previous chunk left open. Ids become UTF-8 keys, so both
 * unit types fill the same kind of result.
 */
#include "engine/internal/SplitPackage.h"

#include <exception>

#include "engine/internal/SplitOutputManager.h"
#include "engine/TextSearcher.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace vuna {

namespace {

template <class CharT>
bool IsDigit(CharT c) {
    return c >= CharT('0') && c <= CharT('9');
}

// The built-in marker: a line that is "[" digits "]" and nothing else (a CR may end it).
template <class CharT>
const CharT* FindBuiltIn(const CharT* begin, const CharT* end, const CharT* from, const CharT*& matchEnd,
                         std::basic_string<CharT>& id) {
    // The start of the chunk counts as a line start, just like the place after a line feed, CR or
    // NUL.
    for (const CharT* p = from; p < end; ++p) {
        if (*p != CharT('[')) continue;
        if (p != begin && p[-1] != CharT(0) && p[-1] != CharT('\n') && p[-1] != CharT('\r')) continue;
        const CharT* q = p + 1;
        while (q < end && IsDigit(*q)) ++q;
        if (q == end || *q != CharT(']')) continue;
        if (q + 1 != end && q[1] != CharT('\r') && q[1] != CharT('\n')) continue;
        id.assign(p + 1, q);
        // Points at the ']' itself, not past it; Sort needs no more than a place within the
        // marker's line.
        matchEnd = q;
        return p;
    }
    return nullptr;
}

// The unnamed pointer serves only to pick the overload for the caller's unit type.
const Regex8& RegexFor(const ThreadSplitSettings& settings, const char*) { return settings.regex8; }
const Regex16& RegexFor(const ThreadSplitSettings& settings, const char16_t*) { return settings.regex16; }

std::string IdKey(const std::string& id) { return id; }
std::string IdKey(const std::u16string& id) { return Orvik::toUtf8(id); }

bool KeepsId(const ThreadSplitSettings& settings, const std::string& key) {
    return !settings.hasIdSet || settings.idSet8.count(key) != 0;
}

// The start of the line after the one that holds p (end when it is the last).
template <class CharT>
const CharT* NextLine(const CharT* p, const CharT* end) {
    p = TextSearcher<CharT>::LineEnd(p, end);
    return p < end ? p + 1 : end;
}

}  // namespace

template <class CharT>
SplitPackage<CharT>::SplitPackage(SplitOutputManager& manager, DataProvider<CharT>& provider,
                                  Chunk<CharT>* chunk, const ThreadSplitSettings& settings,
                                  std::int64_t fileEnd)
    : WorkPackage(true),
      m_id(chunk->sequence),
      m_manager(manager),
      m_provider(provider),
      m_chunk(chunk),
      m_settings(settings),
      m_fileEnd(fileEnd) {}

template <class CharT>
SplitPackage<CharT>::~SplitPackage() {
    // Covers a package that is destroyed without having run; after run m_chunk is null and nothing
    // happens.
    ReleaseChunk();
}

template <class CharT>
void SplitPackage<CharT>::ReleaseChunk() {
    if (m_chunk == nullptr) return;
    m_provider.ReleaseChunk(m_chunk);
    m_chunk = nullptr;
}

template <class CharT>
const CharT* SplitPackage<CharT>::FindMarker(const CharT* begin, const CharT* end, const CharT* from,
                                             const CharT*& matchEnd, std::basic_string<CharT>& id,
                                             const ThreadSplitSettings& settings) {
    if (settings.builtIn) return FindBuiltIn(begin, end, from, matchEnd, id);
    const auto& regex = RegexFor(settings, begin);
    RegexMatch match;
    // The subject is the whole chunk with from as an offset, so the text before from stays part of
    // what is searched.
    const std::basic_string_view<CharT> subject(begin, static_cast<std::size_t>(end - begin));
    if (regex.Search(subject, static_cast<std::size_t>(from - begin), match) != eRegex_Match) return nullptr;
    // An id group that took no part in the match yields an empty id.
    if (match.groupBegin != RegexMatch::kNone)
        id.assign(begin + match.groupBegin, begin + match.groupEnd);
    else
        id.clear();
    matchEnd = begin + match.end;
    return begin + match.begin;
}

// In "a\n[1]\nb" the marker is at 2 and the next line at 6: "a\n" goes to main and "b" to the part
// for id 1, preceded by the marker line unless omitMarkerLines is set.
template <class CharT>
void SplitPackage<CharT>::Sort(SplitResult& result) {
    const CharT* const begin = m_chunk->text;
    const CharT* const end = begin + m_chunk->length;
    SplitBuffer* current = result.main;
    const CharT* src = begin;
    const CharT* from = begin;
    std::basic_string<CharT> id;
    const CharT* matchEnd = nullptr;
    while (from < end) {
        const CharT* marker = FindMarker(begin, end, from, matchEnd, id, m_settings);
        if (marker == nullptr) break;
        // A pattern may match in mid-line, yet the section changes at the start of that line.
        const CharT* lineStart = marker;
        while (lineStart > begin && lineStart[-1] != CharT('\n')) --lineStart;
        if (current != nullptr && lineStart > src)
            current->Append(src, static_cast<std::size_t>(lineStart - src) * sizeof(CharT));
        // The marker line ends at the line feed at or after the last character of the match.
        const CharT* next = NextLine(matchEnd > marker ? matchEnd - 1 : marker, end);
        src = m_settings.omitMarkerLines ? next : lineStart;
        result.markerSeen = true;
        result.lastId = IdKey(id);
        result.lastIdKept = KeepsId(m_settings, result.lastId);
        if (result.lastIdKept) {
            // An id that comes back within the chunk goes on in its first buffer, so its pieces
            // stay in text order.
            auto it = result.parts.find(result.lastId);
            if (it == result.parts.end())
                it = result.parts.emplace(result.lastId, m_manager.TakeBuffer()).first;
            current = it->second;
        } else {
            result.lastId.clear();
            // A null current drops the text up to the next kept marker.
            current = nullptr;
        }
        // Going on at the next line keeps a second match in the same line from opening another
        // section.
        from = next;
    }
    if (current == nullptr) return;
    if (end > src) current->Append(src, static_cast<std::size_t>(end - src) * sizeof(CharT));
    // The line feed after the chunk was cut off; a CR before it is still in the text.
    const std::int64_t chunkEnd =
        m_chunk->position + m_chunk->length * static_cast<std::int64_t>(sizeof(CharT));
    // Ten char16_t units at position 0 end at 20; with m_fileEnd at 22 a line feed is put back,
    // two bytes wide. Text that reaches m_fileEnd gets none.
    if (m_chunk->valid != 0 && chunkEnd < m_fileEnd) {
        const CharT lineFeed = CharT('\n');
        current->Append(&lineFeed, sizeof(CharT));
    }
}

template <class CharT>
void SplitPackage<CharT>::run(std::int32_t) {
    m_result = m_manager.TakeResult();
    m_result->sequence = m_id;
    m_result->length = m_chunk->length * static_cast<std::int64_t>(sizeof(CharT));
    m_result->endPosition = m_chunk->position + m_result->length;
    try {
        Sort(*m_result);
    } catch (const std::exception& e) {
        m_manager.NoteFailure(Orvik::format(u"The text at position %lld could not be sorted: %s",
                                            m_chunk->position, Orvik::fromUtf8(e.what())));
        // The list is cleared once its buffers are back; otherwise RecycleResult would return them
        // a second time and two packages could get the same buffer.
        for (auto& part : m_result->parts) m_manager.ReturnBuffer(part.second);
        m_result->parts.clear();
        m_result->main->Clear();
    }
    // Committed also after a failure, so that the chunks after it are still written in order.
    m_manager.CommitResult(m_result);
    // Once committed, the result may already be in use by another package, so it must not be
    // touched again.
    m_result = nullptr;
    ReleaseChunk();
}

template class SplitPackage<char>;
template class SplitPackage<char16_t>;

}  // namespace vuna

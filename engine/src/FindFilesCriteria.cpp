/*
 * Decides whether an entry fits the name masks and the size and time limits of a search.
 * CompileMasks splits the mask text at semicolons and compiles each part into a name and an
 * extension pattern; Matches cuts a name at its last dot in the same way and tests both halves.
 * Testing leaves the match ends in the pattern items, so one criteria object must not be used by
 * two threads at once.
 */
#include "engine/FindFilesCriteria.h"

#include "engine/internal/SimplePatternMatcher.h"

namespace vuna {

namespace {

// The pattern must cover the whole text, not only a part of it.
bool Covers(PatternItemList16& list, const std::u16string& text) {
    const char16_t* begin = text.c_str();
    const char16_t* end = begin + text.size();
    const bool found = list.anchor ? FindSimplePattern(list, begin, end)
                                   : MatchSimplePattern(&list.items.front(), begin, end);
    // A hit inside the text is refused: "ab" found in "cab" starts one unit after begin. The list
    // needs at least one item for front() and back().
    return found && list.items.front().matchBegin == begin && list.items.back().matchEnd == end;
}

}  // namespace

std::vector<std::u16string> SplitFindFilesList(std::u16string_view text) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        // Empty parts in between are kept: "a;;b;" gives "a", "" and "b".
        const std::size_t semi = text.find(u';', start);
        if (semi == std::u16string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, semi - start));
        start = semi + 1;
    }
    // An empty text is one empty part; a final ";" adds none.
    if (text.empty()) parts.emplace_back();
    return parts;
}

void FindFilesCriteria::CompileMasks(std::u16string_view text) {
    maskText = std::u16string(text);
    masks.clear();
    if (text.empty()) return;
    std::string error;
    for (const std::u16string& part : SplitFindFilesList(text)) {
        CompiledMask& mask = masks.emplace_back();
        std::u16string_view name = part;
        // The last dot counts, so "a.tar.gz" splits into "a.tar" and "gz".
        const std::size_t dot = part.rfind(u'.');
        if (dot != std::u16string::npos) {
            mask.extensionPattern.compile(std::u16string_view(part).substr(dot + 1), error, false);
            name = name.substr(0, dot);
        }
        mask.namePattern.compile(name, error, false);
    }
}

bool FindFilesCriteria::Matches(std::u16string_view name, std::uint64_t size, std::uint64_t time) {
    // Without masks nothing fits.
    if (masks.empty()) return false;
    const std::size_t dot = name.rfind(u'.');
    const std::u16string base(dot == std::u16string_view::npos ? name : name.substr(0, dot));
    const std::u16string extension(dot == std::u16string_view::npos ? std::u16string_view()
                                                                    : name.substr(dot + 1));
    for (CompiledMask& mask : masks) {
        if (mask.namePattern.empty() || !Covers(mask.namePattern, base)) continue;
        // A mask without an extension fits only names without a dot: "readme" passes "readme" but
        // not "readme.txt".
        if (mask.extensionPattern.empty()) {
            if (dot != std::u16string_view::npos) continue;
        } else if (dot == std::u16string_view::npos || !Covers(mask.extensionPattern, extension)) {
            continue;
        }
        // The limits are inclusive, and 0 means no limit. They are the same for all masks, so a
        // failure here settles the answer without trying the next mask.
        if (minSize != 0 && size < minSize) return false;
        if (maxSize != 0 && size > maxSize) return false;
        if (minTime != 0 && time < minTime) return false;
        if (maxTime != 0 && time > maxTime) return false;
        return true;
    }
    return false;
}

}  // namespace vuna

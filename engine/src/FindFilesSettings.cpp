/*
 * Turns what the user typed into the file-search settings into values of a CIFindFilesPattern, and
 * checks times and folders before a search. Folder text is split at semicolons, and GetFoldersText
 * joins it again in the same form. Sizes are parsed leniently and capped rather than refused. Both
 * checks return a SettingsCheck that is changed only when something fails, so the default object
 * stands for a pass. Time bounds count in minutes, either fixed or worked out from an age choice
 * and the current time.
 */
#include "engine/FindFilesSettings.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/FindFilesCriteria.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/Format.h"

namespace vuna {

namespace {

struct AgeChoice {
    const char16_t* text;
    std::int32_t minutes;
};

// The index is the choice number that the pattern stores, so the order matters. Entry 0 must stay
// the one without an age, because TimeBound takes 0 as "use the fixed time".
constexpr AgeChoice kAgeChoices[] = {
    {u"None", 0},
    {u"One hour back", 60},
    {u"One day back", 1440},
    {u"7 days back", 10080},
    {u"14 days back", 20160},
    {u"30 days back", 43200},
    {u"90 days back", 129600},
    {u"180 days back", 259200},
    {u"1 year back", 525600},
    {u"5 years back", 2628000},
};
constexpr std::int32_t kAgeChoiceCount = std::int32_t(std::size(kAgeChoices));

// Trims spaces only, tabs stay. Text made of nothing but spaces gives an empty view, and the
// result points into the caller's text.
std::u16string_view TrimSpaces(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

bool HasLetter(std::u16string_view text, char16_t lower) {
    const auto upper = static_cast<char16_t>(lower - u'a' + u'A');
    return text.find(lower) != std::u16string_view::npos || text.find(upper) != std::u16string_view::npos;
}

// A bound in Calendar minutes: the age wins over the fixed time.
std::uint32_t TimeBound(std::uint32_t fixed, std::int32_t ageChoice, std::uint32_t nowMinutes) {
    if (ageChoice == 0) return fixed;
    // With nowMinutes 100000 and choice 2 (1440 minutes) the bound is 98560.
    return nowMinutes - static_cast<std::uint32_t>(AgeChoiceMinutes(ageChoice));
}

}  // namespace

std::int32_t AgeChoiceMinutes(std::int32_t choice) {
    return choice >= 0 && choice < kAgeChoiceCount ? kAgeChoices[choice].minutes : 0;
}

const char16_t* AgeChoiceText(std::int32_t choice) {
    return choice >= 0 && choice < kAgeChoiceCount ? kAgeChoices[choice].text : u"";
}

std::u16string GetSearchTypeText(std::int32_t searchType) {
    if (searchType == 2) return u"Folders";
    if (searchType == 3) return u"Files and folders";
    return u"Files";
}

std::u16string GetFoldersText(const CIFindFilesPattern& pattern) {
    std::u16string text;
    for (const std::u16string& folder : pattern.getFolders()) {
        if (!text.empty()) text += u';';
        text += folder;
    }
    return text;
}

void SetFolders(CIFindFilesPattern& pattern, std::u16string_view text) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t semi = text.find(u';', start);
        // The last part has no semicolon after it, so npos as the length takes the rest: "a; b"
        // gives "a" and "b".
        parts.emplace_back(
            TrimSpaces(text.substr(start, semi == std::u16string_view::npos ? semi : semi - start)));
        if (semi == std::u16string_view::npos) break;
        start = semi + 1;
    }
    // Folders reach the pattern in sorted order, not in the order typed. Empty parts, as from
    // ";;", are dropped below.
    std::sort(parts.begin(), parts.end());
    pattern.clearFolders();
    for (const std::u16string& part : parts)
        if (!part.empty()) pattern.addFolders(part.c_str(), true);
}

std::uint64_t ParseSize(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' ||
                               text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - u'0');
        // Tests before multiplying, so the value sticks at the maximum instead of wrapping; once
        // there, further digits leave it there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    if (negative || value == 0) return 0;
    unsigned shift = 0;
    // The unit letter may stand anywhere in the text, and k is tried before m and m before g. "3
    // MB" gives 3 << 20 = 3145728.
    if (HasLetter(text, u'k'))
        shift = 10;
    else if (HasLetter(text, u'm'))
        shift = 20;
    else if (HasLetter(text, u'g'))
        shift = 30;
    // Shifting is capped like the digits, since the high bits would otherwise be lost.
    return value > (kMax >> shift) ? kMax : value << shift;
}

SettingsCheck CheckTimes(const CIFindFilesPattern& pattern, std::uint32_t nowMinutes) {
    SettingsCheck check;
    if (!pattern.get()) return check;
    const std::uint32_t lower = TimeBound(pattern.getMinTime(), pattern.getMinTimeDist(), nowMinutes);
    const std::uint32_t upper = TimeBound(pattern.getMaxTime(), pattern.getMaxTimeDist(), nowMinutes);
    // A bound of 0 is open and can't contradict the other one; equal bounds pass too.
    if (upper == 0 || lower == 0 || upper >= lower) return check;
    check.passed = false;
    check.row = 7;
    check.title = u"Invalid time settings";
    check.text = u"Min-time and max time values are contradictory (min time is bigger than max time)";
    return check;
}

// Stops at the first folder that does not exist and names it in the text. Empty parts are skipped,
// so an empty list passes.
SettingsCheck CheckFolders(std::u16string_view foldersText) {
    SettingsCheck check;
    for (const std::u16string& part : SplitFindFilesList(foldersText)) {
        if (part.empty()) continue;
        const FilePathString path(part, true);
        if (FileSystem::existsDir(path)) continue;
        check.passed = false;
        check.row = 2;
        check.title = u"Invalid folder settings";
        check.text = Orvik::format(u"Check search folders (Not existing: \"%s\")", path.c_str());
        return check;
    }
    return check;
}

}  // namespace vuna

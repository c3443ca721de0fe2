#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "orvik/TimeTypes.h"

namespace vuna {

// The text with every date placeholder replaced by the date's values: "${Mmm}", "${mmm}" and
// "${MMM}" by the month's three-letter name in mixed, lower and upper case, "${MM}" and "${M}" by
// the month, "${DD}" and "${D}" by the day, "${YYYY}" and "${YY}" by the year.
std::u16string expandOutputFileName(const SYSTEMTIME& date, std::u16string_view text);

// The text holds "${" and one of "${MM}", "${M}", "${DD}", "${D}", "${YYYY}", "${YY}"; month
// names alone do not date a path.
bool HasDatePlaceholder(std::u16string_view text);

// Some entry's FilePattern of the group (or session) is dated.
template <class Owner>
bool FileGroupHasDatePlaceholders(Owner group) {
    auto* raw = group.get();
    if (!raw) return false;
    for (uint64_t i = 0; i < raw->GetEntryCount(); ++i) {
        const CIFileGroupEntry entry(raw->GetEntryAt(i), false);
        if (entry.get() && HasDatePlaceholder(entry.getFilePattern())) return true;
    }
    return false;
}

// expandOutputFileName at the local time now.
std::u16string ExpandPlaceholdersNow(std::u16string_view text);

// CurrentPath from FilePath: expanded for now when the setting's UsePatterns is set, else copied.
void ResolveRecentFilePath(CIRecentFileSetting setting);

// The first "${Index...}" of the template replaced by index, right-aligned to the width after a
// colon and zero-padded when the template holds "Index:0"; then the first "${Name...}" by the
// file name of fullPath padded to nameWidth, left-aligned unless a colon follows and the next
// letter is not an l. Widths keep printf's meaning (negative fills on the right).
std::u16string ExpandIndexPlaceholders(std::u16string_view pattern, std::u16string_view fullPath,
                                       int32_t nameWidth, int64_t index);

// Widths are cut to this many characters: a template is user text, and "${Index:999999999}"
// would otherwise build a gigabyte string.
inline constexpr int32_t kMaxPlaceholderWidth = 4096;

// A text the remote file access opens rather than the local file system; without regard to case.
bool isRemoteUrl(std::u16string_view text);

}  // namespace vuna

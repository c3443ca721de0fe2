#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"

namespace vuna {

// The value rules of the find-files pattern settings, shared by the settings list and the search.

// Minutes of age choice 0-9 ("None" ... "5 years back"); any other number gives 0.
std::int32_t AgeChoiceMinutes(std::int32_t choice);
// The text of age choice 0-9; empty for any other number.
const char16_t* AgeChoiceText(std::int32_t choice);
// "Files", "Folders" or "Files and folders" for SearchType 1 (and any other), 2, 3.
std::u16string GetSearchTypeText(std::int32_t searchType);
// The stored folders joined with ";"; empty when there are none (all drives).
std::u16string GetFoldersText(const CIFindFilesPattern& pattern);
// Splits at ";", trims spaces, sorts by code units and stores the non-empty parts.
void SetFolders(CIFindFilesPattern& pattern, std::u16string_view text);
// Bytes of a typed size: a decimal number with an optional k, m or g factor; no digits give 0,
// a negative number 0, and a factor that overflows the largest size.
std::uint64_t ParseSize(std::u16string_view text);

// A failed check: the tip under row with its title and text.
struct SettingsCheck {
    bool passed = true;
    std::int32_t row = -1;
    std::u16string title;
    std::u16string text;
};

// The lower and upper time bounds (ages counted back from nowMinutes, UTC) must not cross.
SettingsCheck CheckTimes(const CIFindFilesPattern& pattern, std::uint32_t nowMinutes);
// Every non-empty part of the folders text must be an existing folder; an empty text is all drives.
SettingsCheck CheckFolders(std::u16string_view foldersText);

}  // namespace vuna

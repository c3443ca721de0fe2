#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigWrappers.h"
#include "toolkit/CommonList.h"

namespace vuna {

// A "Time filter" choice: files older than this many minutes are left out; 0 is no limit.
struct TimeFilterChoice {
    const char16_t* name;
    int32_t minutes;
};

// The choices in the order of the choice box; a value shows as the first name with it.
const std::vector<TimeFilterChoice>& TimeFilterChoices();
const std::vector<std::u16string>& TimeFilterNames();
// The name of a value; the first name for a value without one.
const char16_t* TimeFilterName(int32_t minutes);
// The minutes of a name (exact); 0 for none.
int32_t TimeFilterMinutes(const std::u16string& name);

// The entries of a favourite set: pattern (with the open-folder icon on local entries), the Open
// flag, the time filter and the date offset. Class "FavoriteFileEntryList"; every stored edit and
// toggle sends WM_NOTIFY code -1505 to the parent.
using FavoriteEntryList =
    CCommonList<CIFavoriteSet, CIFavoriteFileEntry, &CIFavoriteSet::getFilePatternAt<>,
                &CIFavoriteSet::getFilePatternCount, &CIFavoriteSet::createFilePattern<>,
                &CIFavoriteSet::moveFilePattern, &CIFavoriteSet::removeFilePatternAt>;

VUNA_COMMON_LIST_HOOKS(FavoriteEntryList)
template <>
bool FavoriteEntryList::AfterListEvent(TreeListEvent& event, bool result);

// Column ids: the tree-list's column kinds of the four columns.
enum FavoriteEntryColumn : int32_t {
    kFavoriteColumnPattern = 0,
    kFavoriteColumnDateOffset = 16,
    kFavoriteColumnOpen = 17,
    kFavoriteColumnTimeFilter = 18,
};

// The open-folder icon of local entries.
inline constexpr uint32_t kOpenFolderIcon = 10173;
inline constexpr char16_t kFavoriteEntryWidthsKey[] = u"FavoriteFileEntryList";

}  // namespace vuna

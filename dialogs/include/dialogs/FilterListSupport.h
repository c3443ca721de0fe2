#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/ConfigWrappers.h"
#include "toolkit/TreeListControlCore.h"

namespace vuna {

// What the filter and highlight lists share: their column tables, the type names of a find
// setting, the shared-configuration test and the UIDs of new stored sets.
struct FilterListColumn {
    const char16_t* title;
    // Pixels at 96 DPI.
    int32_t width;
    int32_t id;
};

// Column ids: the same id is the same property in every list.
enum FilterListColumnId : int32_t {
    kColumnName = 0,
    kColumnPattern = 1,
    kColumnType = 2,
    kColumnExpression = 3,
    kColumnActive = 4,
    kColumnCase = 5,
    kColumnDescription = 7,
    kColumnBackground = 8,
    kColumnForeground = 9,
    kColumnFullLine = 10,
    kColumnHalt = 11,
    kColumnExtTrigger = 12,
    kColumnInline = 15,
    kColumnMulti = 19,
    kColumnShared = 20,
    kColumnAliasText = 13,
    kColumnReplacement = 14,
};

void AddFilterListColumns(TreeListControlCore& list, std::initializer_list<FilterListColumn> columns);

// The names of the find-setting types 0 .. 3, in combo-box order.
const std::vector<std::u16string>& MatchModeNames();
// The name of a type; "Invalid value" for one without a name.
const char16_t* MatchModeName(int32_t type);
// The type of a name (whole, case-sensitive); -1 for none.
int32_t MatchModeValue(const std::u16string& name);

// "Shared" switches only while the shared configuration names a remote configuration.
bool SharedConfigHasRemoteId();

// A filter without a UID gets a new one.
void EnsureStoredFilterUid(CIStoredContentFilter filter);
// A new UID (32 upper-case hex digits), whatever the set held.
std::u16string NewUid();
template <class W>
void AssignNewUid(W& set) {
    if (set.get()) set.setUID(NewUid().c_str());
}

}  // namespace vuna

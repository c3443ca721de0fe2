/*
 * Shared helpers for the filter lists: column setup, the mapping between match mode numbers and
 * their display names, a test of the shared configuration, and identifiers for stored filters. A
 * mode's number is its index in one name table, so both lookup directions stay in step.
 */
#include "dialogs/FilterListSupport.h"

#include "config/AppConfigRoot.h"
#include "orvik/FileSystem.h"

namespace vuna {

void AddFilterListColumns(TreeListControlCore& list, std::initializer_list<FilterListColumn> columns) {
    for (const FilterListColumn& column : columns)
        list.AddColumn(column.title, column.width, column.id, 0, -1, -1, 0);
}

const std::vector<std::u16string>& MatchModeNames() {
    // The position is the stored value: Regex is 1, which HighlightEntryList tests for, so
    // reordering would change the meaning of saved filters.
    static const std::vector<std::u16string> names{u"Text", u"Regex", u"WildCards", u"Simple patterns"};
    return names;
}

const char16_t* MatchModeName(int32_t type) {
    const auto& names = MatchModeNames();
    return type >= 0 && size_t(type) < names.size() ? names[size_t(type)].c_str() : u"Invalid value";
}

int32_t MatchModeValue(const std::u16string& name) {
    const auto& names = MatchModeNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return int32_t(i);
    }
    // Compared exactly, including case; MatchModeName turns this -1 into "Invalid value".
    return -1;
}

bool SharedConfigHasRemoteId() {
    const CIAppConfig root = config::GetAppConfigRoot();
    if (!root.get()) return false;
    const CISharedConfig shared(root.get()->GetSharedConfig(), false);
    const char16_t* id = shared.get() ? shared.getRemoteId() : nullptr;
    return id && id[0] != 0;
}

std::u16string NewUid() { return FileSystem::guidString(); }

void EnsureStoredFilterUid(CIStoredContentFilter filter) {
    if (!filter.get()) return;
    const char16_t* uid = filter.getUID();
    if (!uid || !uid[0]) AssignNewUid(filter);
}

}  // namespace vuna

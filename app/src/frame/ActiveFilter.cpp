/*
 * Tells whether a view's content filter really filters: at least one setting must be active and
 * have a start match with a non-empty expression, while absent filters, settings and matches count
 * as not filtering.
 */
#include "app/frame/ActiveFilter.h"

#include <string_view>

#include "views/CLargeFileView.h"

namespace vuna {

bool HasActiveFilter(const CLargeFileView& view) {
    const CIStoredContentFilter& filter = view.GetContentFilter();
    if (!filter.get()) return false;
    for (uint64_t i = 0; i < filter.getFilterSettingCount(); ++i) {
        const CIFilterSetting setting = filter.getFilterSettingAt(i);
        if (!setting.get() || !setting.getActive()) continue;
        const CIFindSetting match = setting.getStartMatch();
        if (match.get() && !std::u16string_view(match.getExpression()).empty()) return true;
    }
    return false;
}

}  // namespace vuna

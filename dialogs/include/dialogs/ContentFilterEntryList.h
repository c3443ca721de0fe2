#pragma once

#include "config/ConfigWrappers.h"
#include "toolkit/CommonList.h"

namespace vuna {

// The entries of one stored content filter: "Active", "Expression", "Case", "Type",
// "Description". Class "ContentFilterList"; new entries and F2 edit the expression.
using ContentFilterEntryList =
    CCommonList<CIStoredContentFilter, CIFilterSetting, &CIStoredContentFilter::getFilterSettingAt<>,
                &CIStoredContentFilter::getFilterSettingCount, &CIStoredContentFilter::createFilterSetting<>,
                &CIStoredContentFilter::moveFilterSetting, &CIStoredContentFilter::removeFilterSettingAt>;

VUNA_COMMON_LIST_HOOKS(ContentFilterEntryList)

}  // namespace vuna

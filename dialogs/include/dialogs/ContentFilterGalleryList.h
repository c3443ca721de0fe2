#pragma once

#include "config/ConfigWrappers.h"
#include "toolkit/CommonList.h"

namespace vuna {

// The stored content filters of the gallery: "Name", "Type" ("Stop"/"Pass"), "Pattern",
// "Shared". Class "FilterList"; every added or copied filter gets a new UID.
using ContentFilterGalleryList =
    CCommonList<CIGallery, CIStoredContentFilter, &CIGallery::getFilterAt<>, &CIGallery::getFilterCount,
                &CIGallery::createFilter<>, &CIGallery::moveFilter, &CIGallery::removeFilterAt>;

VUNA_COMMON_LIST_HOOKS(ContentFilterGalleryList)
template <>
void ContentFilterGalleryList::OnEntryInserted(int64_t line);

}  // namespace vuna

#pragma once

#include "config/ConfigWrappers.h"
#include "toolkit/CommonList.h"

namespace vuna {

// The stored highlight filters of the gallery: "Name", "Pattern", "Multi", "Shared". Class
// "HighlightFilterList"; every added or copied filter gets a new UID.
using HighlightGalleryList =
    CCommonList<CIGallery, CIStoredHighlightFilter, &CIGallery::getHighlightFilterAt<>,
                &CIGallery::getHighlightFilterCount, &CIGallery::createHighlightFilter<>,
                &CIGallery::moveHighlightFilter, &CIGallery::removeHighlightFilterAt>;

VUNA_COMMON_LIST_HOOKS(HighlightGalleryList)
template <>
void HighlightGalleryList::OnEntryInserted(int64_t line);

}  // namespace vuna

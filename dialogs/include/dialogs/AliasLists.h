#pragma once

#include "config/ConfigWrappers.h"
#include "toolkit/CommonList.h"

namespace vuna {

// The alias sets of the gallery: "Name", "Pattern", "Shared". Class "AliasList"; an added or
// copied set gets a new UID; a new line is edited in its name.
using AliasSetList = CCommonList<CIGallery, CIStoredAliases, &CIGallery::getStoredAliasAt<>,
                                 &CIGallery::getStoredAliasCount, &CIGallery::createStoredAlias<>,
                                 &CIGallery::moveStoredAlias, &CIGallery::removeStoredAliasAt>;

VUNA_COMMON_LIST_HOOKS(AliasSetList)
template <>
void AliasSetList::OnEntryInserted(int64_t line);

// The aliases of one set: "Active", "Text", "Replacement". Class "AliasEntryList"; a new line is
// edited in its text.
using AliasEntryList = CCommonList<CIStoredAliases, CIAlias, &CIStoredAliases::getAliasAt<>,
                                   &CIStoredAliases::getAliasCount, &CIStoredAliases::createAlias<>,
                                   &CIStoredAliases::moveAlias, &CIStoredAliases::removeAliasAt>;

VUNA_COMMON_LIST_HOOKS(AliasEntryList)

}  // namespace vuna

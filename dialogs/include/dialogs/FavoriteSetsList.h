#pragma once

#include "config/ConfigWrappers.h"
#include "toolkit/CommonList.h"

namespace vuna {

// The open dialog's favourite sets of one collection, in favourites mode: one stretch column with
// the set's name, renamed in place. Class "FavoriteSetsList".
using FavoriteSetsList =
    CCommonList<CIFavoriteSetCollection, CIFavoriteSet, &CIFavoriteSetCollection::getFavoriteSetAt<>,
                &CIFavoriteSetCollection::getFavoriteSetCount, &CIFavoriteSetCollection::createFavoriteSet<>,
                &CIFavoriteSetCollection::moveFavoriteSet, &CIFavoriteSetCollection::removeFavoriteSetAt>;

VUNA_COMMON_LIST_HOOKS(FavoriteSetsList)

}  // namespace vuna

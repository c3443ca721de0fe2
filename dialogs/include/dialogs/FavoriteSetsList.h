#pragma once

#include <cstdint>
#include <functional>

#include "config/ConfigWrappers.h"
#include "platform/core/Hwnd.h"
#include "toolkit/CommonList.h"

namespace vuna {

// The open dialog's favourite sets of one collection, in favourites mode: one stretch column with
// the set's name and its edit image at the right end. Class "FavoriteSetsList".
using FavoriteSetsList =
    CCommonList<CIFavoriteSetCollection, CIFavoriteSet, &CIFavoriteSetCollection::getFavoriteSetAt<>,
                &CIFavoriteSetCollection::getFavoriteSetCount, &CIFavoriteSetCollection::createFavoriteSet<>,
                &CIFavoriteSetCollection::moveFavoriteSet, &CIFavoriteSetCollection::removeFavoriteSetAt>;

VUNA_COMMON_LIST_HOOKS(FavoriteSetsList)
template <>
bool FavoriteSetsList::AfterListEvent(TreeListEvent& event, bool result);

// The icon of a set's edit image.
constexpr uint32_t kFavoriteSetEditIcon = 10297;

// What edits one set, modally, owned by owner. The program's is the "Favorite set definition"
// dialog; an empty editor puts that back.
using FavoriteSetEditor = std::function<void(const CIFavoriteSet& set, plat::Hwnd owner)>;
void SetFavoriteSetEditor(FavoriteSetEditor editor);

// Runs the editor over the set of the line (nothing for a line without a set), then repaints the
// line and reports the selection again, so that the dialog shows the set as it is now.
void EditFavoriteSet(FavoriteSetsList& list, int64_t line);

}  // namespace vuna

/*
 * Takes a line's names from its source, or "Favorites" without one.
 */
#include "dialogs/DriveInfo.h"

namespace vuna {

std::u16string DriveInfo::GetDisplayName() const { return source ? source->displayName() : u"Favorites"; }

std::u16string DriveInfo::GetName() const { return source ? source->path() : u"Favorites"; }

}  // namespace vuna

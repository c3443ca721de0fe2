#pragma once

namespace plat {

// A menu of the layer: a menu bar's or a popup's list of items. Handles of destroyed menus are
// refused by every call.
struct MenuObject;
using HMenu = MenuObject*;

}  // namespace plat

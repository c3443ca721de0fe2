/*
 * Keeps menus as trees of MenuObject nodes and offers the calls that build, change and query them.
 * Every handle is looked up in a set of live menus before it is used, so a destroyed menu makes a
 * call fail rather than touch freed memory. Find then locates an item, either by position in one
 * menu or by command id through all its submenus. A popup item owns its submenu: deleting the item
 * or its menu destroys the whole tree below, and only RemoveMenu detaches it. Visible changes to
 * items repaint the windows registered as viewers of the menu that was passed in.
 */
#include "platform/windows/Menu.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include "MenuObject.h"
#include "platform/core/MenuConstants.h"
#include "platform/drawing/Painting.h"

namespace plat {

namespace {

// The kind and state bits an item keeps.
constexpr uint32_t kItemBits =
    MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_HILITE | MF_OWNERDRAW | MF_SEPARATOR | MF_DEFAULT;

std::unordered_set<MenuObject*>& Live() {
    // Never destroyed: menus still alive at exit stay reachable rather than leaked.
    static auto* live = new std::unordered_set<MenuObject*>;
    return *live;
}

std::map<uint32_t, MenuTable>& Tables() {
    // Built on first use, so a table registered during static initialization finds the map ready.
    static std::map<uint32_t, MenuTable> tables;
    return tables;
}

HMenu NewMenu(bool popup) {
    auto* menu = new MenuObject;
    menu->isPopup = popup;
    Live().insert(menu);
    return menu;
}

void Changed(MenuObject& menu) {
    for (Hwnd viewer : menu.viewers) {
        InvalidateRect(viewer, nullptr, true);
    }
}

// Where an item was found. The owner may be a submenu of the menu searched, and is null when
// nothing matched; the index is valid until the owner's items change.
struct Found {
    MenuObject* owner = nullptr;
    size_t index = 0;
};

// Searches depth first and returns the first match, so with a duplicate id the earlier item wins.
// Popup items are searched through but never match themselves, and separators are skipped, so an
// id of 0 does not find one.
Found FindByCommand(MenuObject& menu, uint32_t id) {
    for (size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& item = menu.items[i];
        if (item.popup) {
            if (MenuObject* sub = detail::LiveMenu(item.popup)) {
                if (Found f = FindByCommand(*sub, id); f.owner) {
                    return f;
                }
            }
        } else if (item.id == id && !(item.flags & MF_SEPARATOR)) {
            return {&menu, i};
        }
    }
    return {};
}

// A position counts only within the given menu, while a command id is looked for in its submenus
// too.
Found Find(HMenu handle, uint32_t item, uint32_t flags) {
    MenuObject* menu = detail::LiveMenu(handle);
    if (!menu) {
        return {};
    }
    if (flags & MF_BYPOSITION) {
        return item < menu->items.size() ? Found{menu, item} : Found{};
    }
    return FindByCommand(*menu, item);
}

MenuItem MakeItem(uint32_t flags, uintptr_t idOrPopup, std::u16string_view text) {
    MenuItem item;
    // Drops bits that only steer the call, such as MF_BYPOSITION, so they never show up in an
    // item's state.
    item.flags = flags & kItemBits;
    // The same argument holds a menu handle for a popup and a command id otherwise. InsertMenu and
    // ModifyMenu check the handle before they come here.
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMenu>(idOrPopup);
    } else {
        item.id = uint32_t(idOrPopup);
    }
    if (!(flags & MF_SEPARATOR)) {
        item.text = text;
    }
    return item;
}

void DestroyTree(MenuObject* menu) {
    // Leaving the live set comes first and doubles as the guard: a submenu already destroyed, or
    // reached twice, is not in the set and is neither read nor deleted again.
    if (!Live().erase(menu)) {
        return;
    }
    for (MenuItem& item : menu->items) {
        if (item.popup) {
            DestroyTree(item.popup);
        }
    }
    delete menu;
}

// Builds the items of one level from the table; false when an MF_END is missing.
bool Build(MenuObject& menu, MenuTable table, size_t& at) {
    while (at < table.size()) {
        const MenuTableItem& entry = table[at++];
        // MF_POPUP is held back because MakeItem would read the id as a menu handle; it is set
        // below once the submenu exists.
        MenuItem item = MakeItem(entry.flags & ~MF_END & ~MF_POPUP, entry.id, entry.text ? entry.text : u"");
        if (entry.flags & MF_POPUP) {
            HMenu popup = NewMenu(true);
            item.flags |= MF_POPUP;
            item.popup = popup;
            // Attached before its items are built, so that after a failure DestroyTree on the root
            // also frees the half-built submenus.
            menu.items.push_back(std::move(item));
            if (!Build(*popup, table, at)) {
                return false;
            }
        } else {
            menu.items.push_back(std::move(item));
        }
        // An entry's end mark closes the level the entry is on, so for a popup it is tested after
        // the popup's own items have been read.
        if (entry.flags & MF_END) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace detail {

// Compares the address only and does not read through it, so a stale handle can be tested.
MenuObject* LiveMenu(HMenu menu) { return menu && Live().count(menu) ? menu : nullptr; }

void AddMenuViewer(HMenu handle, Hwnd viewer) {
    if (MenuObject* menu = LiveMenu(handle)) {
        // A viewer is listed once however often it is added, so a single removal is enough.
        if (std::find(menu->viewers.begin(), menu->viewers.end(), viewer) == menu->viewers.end()) {
            menu->viewers.push_back(viewer);
        }
    }
}

void RemoveMenuViewer(HMenu handle, Hwnd viewer) {
    if (MenuObject* menu = LiveMenu(handle)) {
        std::erase(menu->viewers, viewer);
    }
}

}  // namespace detail

HMenu CreateMenu() { return NewMenu(false); }

HMenu CreatePopupMenu() { return NewMenu(true); }

bool DestroyMenu(HMenu menu) {
    if (!detail::LiveMenu(menu)) {
        return false;
    }
    // Must come before the tree is destroyed, since the list of viewers goes with it.
    for (Hwnd viewer : menu->viewers) {
        InvalidateRect(viewer, nullptr, true);
    }
    DestroyTree(menu);
    return true;
}

bool IsMenu(HMenu menu) { return detail::LiveMenu(menu) != nullptr; }

HMenu LoadMenu(MenuTable table) {
    HMenu menu = NewMenu(false);
    size_t at = 0;
    // The levels share one index. For popup A, item B with MF_END, item C with MF_END, the inner
    // level ends after B at 2 and the outer after C at 3, the table's size. Entries left over
    // after the outer end mark are an error, and the partly built tree is freed.
    if (table.empty() || !Build(*menu, table, at) || at != table.size()) {
        DestroyTree(menu);
        return nullptr;
    }
    return menu;
}

void RegisterMenuTable(uint32_t resourceId, MenuTable table) { Tables()[resourceId] = table; }

HMenu LoadMenu(uint32_t resourceId) {
    const auto it = Tables().find(resourceId);
    return it == Tables().end() ? nullptr : LoadMenu(it->second);
}

// Without MF_BYPOSITION, position is a command id and the new item goes in front of that command,
// in whichever submenu holds it; kNoMenuItem appends to the given menu. A popup handle must be
// live, and from then on belongs to the item.
bool InsertMenu(HMenu handle, uint32_t position, uint32_t flags, uintptr_t idOrPopup,
                std::u16string_view text) {
    MenuObject* menu = detail::LiveMenu(handle);
    if (!menu || ((flags & MF_POPUP) && !detail::LiveMenu(reinterpret_cast<HMenu>(idOrPopup)))) {
        return false;
    }
    MenuObject* target = menu;
    size_t index = menu->items.size();
    if (flags & MF_BYPOSITION) {
        // A position past the end means the end, which is how AppendMenu's kNoMenuItem lands
        // there.
        index = std::min<size_t>(position, menu->items.size());
    } else if (position != kNoMenuItem) {
        const Found f = FindByCommand(*menu, position);
        if (!f.owner) {
            return false;
        }
        target = f.owner;
        index = f.index;
    }
    target->items.insert(target->items.begin() + ptrdiff_t(index), MakeItem(flags, idOrPopup, text));
    Changed(*menu);
    return true;
}

bool AppendMenu(HMenu menu, uint32_t flags, uintptr_t idOrPopup, std::u16string_view text) {
    return InsertMenu(menu, kNoMenuItem, (flags | MF_BYPOSITION), idOrPopup, text);
}

bool ModifyMenu(HMenu menu, uint32_t item, uint32_t flags, uintptr_t idOrPopup, std::u16string_view text) {
    const Found f = Find(menu, item, flags);
    if (!f.owner || ((flags & MF_POPUP) && !detail::LiveMenu(reinterpret_cast<HMenu>(idOrPopup)))) {
        return false;
    }
    MenuItem& target = f.owner->items[f.index];
    // Built completely before the old item is touched, so text that refers to the old item's
    // string is still valid when copied.
    MenuItem replaced = MakeItem(flags, idOrPopup, text);
    // The item's data outlives the change; everything else, state bits included, comes from the
    // arguments.
    replaced.data = target.data;
    // The old submenu dies with the item unless the same handle was passed again.
    if (target.popup && target.popup != replaced.popup) {
        DestroyTree(target.popup);
    }
    target = std::move(replaced);
    Changed(*menu);
    return true;
}

bool DeleteMenu(HMenu menu, uint32_t item, uint32_t flags) {
    const Found f = Find(menu, item, flags);
    if (!f.owner) {
        return false;
    }
    // Copied first, since erasing the item destroys the field. The item goes before its submenu,
    // so the menu does not hold a pointer to a deleted one.
    HMenu popup = f.owner->items[f.index].popup;
    f.owner->items.erase(f.owner->items.begin() + ptrdiff_t(f.index));
    if (popup) {
        DestroyTree(popup);
    }
    Changed(*menu);
    return true;
}

bool RemoveMenu(HMenu menu, uint32_t item, uint32_t flags) {
    const Found f = Find(menu, item, flags);
    if (!f.owner) {
        return false;
    }
    // Unlike DeleteMenu, a submenu stays alive here, and the caller has to attach it elsewhere or
    // destroy it.
    f.owner->items.erase(f.owner->items.begin() + ptrdiff_t(f.index));
    Changed(*menu);
    return true;
}

// The flags say both how to find the item and which state it gets; neither bit set means enabled.
// Graying an enabled item returns 0, the state before, while kNoMenuItem means that no item was
// found. Viewers repaint only on a real change.
uint32_t EnableMenuItem(HMenu menu, uint32_t item, uint32_t flags) {
    const Found f = Find(menu, item, flags);
    if (!f.owner) {
        return kNoMenuItem;
    }
    uint32_t& bits = f.owner->items[f.index].flags;
    const uint32_t previous = bits & (MF_GRAYED | MF_DISABLED);
    bits = (bits & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    if (previous != (bits & (MF_GRAYED | MF_DISABLED))) {
        Changed(*menu);
    }
    return previous;
}

uint32_t CheckMenuItem(HMenu menu, uint32_t item, uint32_t flags) {
    const Found f = Find(menu, item, flags);
    if (!f.owner) {
        return kNoMenuItem;
    }
    uint32_t& bits = f.owner->items[f.index].flags;
    const uint32_t previous = bits & MF_CHECKED;
    bits = (bits & ~MF_CHECKED) | (flags & MF_CHECKED);
    if (previous != (bits & MF_CHECKED)) {
        Changed(*menu);
    }
    return previous;
}

uint32_t GetMenuState(HMenu menu, uint32_t item, uint32_t flags) {
    const Found f = Find(menu, item, flags);
    if (!f.owner) {
        return kNoMenuItem;
    }
    const MenuItem& it = f.owner->items[f.index];
    if (MenuObject* sub = detail::LiveMenu(it.popup)) {
        // A submenu's item count sits above the low byte of the flags: three items and no flag in
        // that byte give 0x300.
        return (uint32_t(sub->items.size()) << 8) | (it.flags & 0xFF);
    }
    return it.flags;
}

int32_t GetMenuItemCount(HMenu handle) {
    MenuObject* menu = detail::LiveMenu(handle);
    return menu ? int32_t(menu->items.size()) : -1;
}

uint32_t GetMenuItemID(HMenu handle, int32_t position) {
    MenuObject* menu = detail::LiveMenu(handle);
    if (!menu || position < 0 || size_t(position) >= menu->items.size() ||
        menu->items[size_t(position)].popup) {
        return kNoMenuItem;
    }
    return menu->items[size_t(position)].id;
}

HMenu GetSubMenu(HMenu handle, int32_t position) {
    MenuObject* menu = detail::LiveMenu(handle);
    if (!menu || position < 0 || size_t(position) >= menu->items.size()) {
        return nullptr;
    }
    // Null for an ordinary item, and also for a submenu that was destroyed on its own while the
    // item stayed.
    return detail::LiveMenu(menu->items[size_t(position)].popup);
}

std::u16string GetMenuString(HMenu menu, uint32_t item, uint32_t flags) {
    const Found f = Find(menu, item, flags);
    return f.owner ? f.owner->items[f.index].text : std::u16string();
}

bool SetMenuItemData(HMenu menu, uint32_t item, uint32_t flags, uintptr_t data) {
    const Found f = Find(menu, item, flags);
    if (!f.owner) {
        return false;
    }
    f.owner->items[f.index].data = data;
    return true;
}

uintptr_t GetMenuItemData(HMenu menu, uint32_t item, uint32_t flags) {
    const Found f = Find(menu, item, flags);
    // The 0 for a missing item looks the same as a stored 0.
    return f.owner ? f.owner->items[f.index].data : 0;
}

namespace {

// Reaches the submenus present now; one attached later keeps its own background.
void SetBackground(MenuObject& menu, HBrush brush, bool subMenus) {
    menu.background = brush;
    if (!subMenus) return;
    for (const MenuItem& item : menu.items)
        if (MenuObject* sub = detail::LiveMenu(item.popup)) SetBackground(*sub, brush, true);
}

}  // namespace

bool SetMenuInfo(HMenu handle, const MenuInfo& info) {
    MenuObject* menu = detail::LiveMenu(handle);
    if (!menu) return false;
    // Only the background is handled. Other mask bits are ignored, and the call still succeeds.
    if (info.fMask & MIM_BACKGROUND) SetBackground(*menu, info.hbrBack, info.fMask & MIM_APPLYTOSUBMENUS);
    return true;
}

bool GetMenuInfo(HMenu handle, MenuInfo* info) {
    const MenuObject* menu = detail::LiveMenu(handle);
    if (!menu || !info) return false;
    // The caller sets fMask beforehand to say what it wants; a field not asked for keeps its
    // value.
    if (info->fMask & MIM_BACKGROUND) info->hbrBack = menu->background;
    return true;
}

}  // namespace plat

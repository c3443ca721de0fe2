/*
 * Keeps the enabled, checked and text state of each mapped command and pushes it to the registered
 * menus, toolbars and status bars. A setter finds the entry by id and, on a real change, marks all
 * the surfaces in entry.elements dirty. The update calls for the menu bar, toolbar and status bar
 * then send the state out and clear their own bits. UIUpdatePopup writes to the given menu
 * whatever the dirty bits say, and leaves them as they are.
 */
#include "platform/UpdateUi.h"

#include "platform/BarConstants.h"
#include "platform/Menu.h"
#include "platform/MenuConstants.h"
#include "platform/MessageQueue.h"

namespace plat {

namespace {

constexpr uint32_t kMenus = UPDUI_MENUPOPUP | UPDUI_MENUBAR;

}  // namespace

UpdateUi::UpdateUi(std::span<const UpdateUiEntry> map) {
    for (const UpdateUiEntry& entry : map) {
        // Items start with no dirty bits, so an update without force sends nothing for them until
        // a setter or UIMarkDirty touches them.
        m_items.push_back({entry, {}, 0});
    }
}

void UpdateUi::UIAddMenu(HMenu menu) { m_menus.push_back(menu); }

void UpdateUi::UIAddToolBar(Hwnd toolBar) { m_toolBars.push_back(toolBar); }

void UpdateUi::UIAddStatusBar(Hwnd statusBar) { m_statusBars.push_back(statusBar); }

UpdateUi::Item* UpdateUi::Find(uint32_t id) {
    // The first match wins, so ids should be unique: a later duplicate cannot be reached through
    // here.
    for (Item& item : m_items) {
        if (item.entry.id == id) {
            return &item;
        }
    }
    return nullptr;
}

const UpdateUi::Item* UpdateUi::Find(uint32_t id) const {
    for (const Item& item : m_items) {
        if (item.entry.id == id) {
            return &item;
        }
    }
    return nullptr;
}

const UpdateUi::State* UpdateUi::UIGetState(uint32_t id) const {
    const Item* item = Find(id);
    return item ? &item->state : nullptr;
}

void UpdateUi::UIMarkDirty(uint32_t id) {
    if (Item* item = Find(id)) {
        item->dirty = item->entry.elements;
    }
}

uint32_t UpdateUi::UIDirtyElements(uint32_t id) const {
    const Item* item = Find(id);
    return item ? item->dirty : 0;
}

bool UpdateUi::UIEnable(uint32_t id, bool enable) {
    Item* item = Find(id);
    if (!item) {
        return false;
    }
    // Setting the same value again adds no dirty bits, so repeated calls cost no further update.
    if (item->state.enabled != enable) {
        item->state.enabled = enable;
        item->dirty = item->entry.elements;
    }
    return true;
}

bool UpdateUi::UISetCheck(uint32_t id, int32_t check) {
    Item* item = Find(id);
    if (!item) {
        return false;
    }
    // Any nonzero check counts as checked: going from 1 to 2 is no change, going from 2 to 0 is.
    if (item->state.checked != (check != 0)) {
        item->state.checked = check != 0;
        item->dirty = item->entry.elements;
    }
    return true;
}

bool UpdateUi::UISetText(uint32_t id, std::u16string_view text) {
    Item* item = Find(id);
    if (!item) {
        return false;
    }
    // The text is optional, and unset differs from empty: a first call with an empty string still
    // marks the item dirty.
    if (item->state.text != text) {
        item->state.text = std::u16string(text);
        item->dirty = item->entry.elements;
    }
    return true;
}

void UpdateUi::ApplyToMenu(HMenu menu, const Item& item) const {
    const uint32_t id = item.entry.id;
    // Every item is offered to every menu, so a menu without this command is skipped.
    if (GetMenuState(menu, id, MF_BYCOMMAND) == kNoMenuItem) {
        return;
    }
    if (item.state.text) {
        // Renaming keeps the item's other flags.
        const uint32_t flags = GetMenuState(menu, id, MF_BYCOMMAND) & (MF_OWNERDRAW | MF_DEFAULT);
        ModifyMenu(menu, id, MF_BYCOMMAND | MF_STRING | flags, id, *item.state.text);
    }
    // These follow ModifyMenu because its flags carry neither the grayed nor the checked state.
    EnableMenuItem(menu, id, MF_BYCOMMAND | (item.state.enabled ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, id, MF_BYCOMMAND | (item.state.checked ? MF_CHECKED : MF_UNCHECKED));
}

void UpdateUi::UIUpdateMenuBar(bool force) {
    for (Item& item : m_items) {
        // force skips the dirty test only; a command not mapped to a menu is still left out.
        if ((item.entry.elements & kMenus) && (force || (item.dirty & kMenus))) {
            for (HMenu menu : m_menus) {
                ApplyToMenu(menu, item);
            }
            // Other surfaces keep their bits: popup, bar and toolbar dirty leaves just toolbar
            // dirty.
            item.dirty &= ~kMenus;
        }
    }
}

void UpdateUi::UIUpdatePopup(HMenu popup) {
    for (const Item& item : m_items) {
        if (item.entry.elements & kMenus) {
            ApplyToMenu(popup, item);
        }
    }
}

void UpdateUi::UIUpdateToolBar(bool force) {
    for (Item& item : m_items) {
        if ((item.entry.elements & UPDUI_TOOLBAR) && (force || (item.dirty & UPDUI_TOOLBAR))) {
            for (Hwnd bar : m_toolBars) {
                SendMessage(bar, TB_ENABLEBUTTON, item.entry.id, item.state.enabled ? 1 : 0);
                SendMessage(bar, TB_CHECKBUTTON, item.entry.id, item.state.checked ? 1 : 0);
            }
            item.dirty &= ~UPDUI_TOOLBAR;
        }
    }
}

void UpdateUi::UIUpdateStatusBar(bool force) {
    for (Item& item : m_items) {
        if ((item.entry.elements & UPDUI_STATUSBAR) && (force || (item.dirty & UPDUI_STATUSBAR)) &&
            item.state.text) {
            for (Hwnd bar : m_statusBars) {
                SendMessage(bar, SB_SETTEXT, item.entry.id,
                            reinterpret_cast<LParam>(item.state.text->c_str()));
            }
        }
        // An item without text loses the bit too; its first UISetText marks it dirty again.
        item.dirty &= ~UPDUI_STATUSBAR;
    }
}

}  // namespace plat

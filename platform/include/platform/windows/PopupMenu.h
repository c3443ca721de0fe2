#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Rect.h"

namespace plat {

constexpr uint32_t TPM_LEFTALIGN = 0x0000;
constexpr uint32_t TPM_RIGHTBUTTON = 0x0002;
constexpr uint32_t TPM_CENTERALIGN = 0x0004;
constexpr uint32_t TPM_RIGHTALIGN = 0x0008;
constexpr uint32_t TPM_TOPALIGN = 0x0000;
constexpr uint32_t TPM_VCENTERALIGN = 0x0010;
constexpr uint32_t TPM_BOTTOMALIGN = 0x0020;
constexpr uint32_t TPM_NONOTIFY = 0x0080;
constexpr uint32_t TPM_RETURNCMD = 0x0100;

// A popup menu as a table of entries; a sub-menu is an entry with MF_POPUP.
class PopupMenu {
public:
    struct Item {
        uint32_t flags = MF_STRING;
        uint32_t id = 0;
        std::u16string text;
        std::shared_ptr<PopupMenu> sub;
    };

    void AppendItem(uint32_t id, std::u16string_view text, uint32_t flags = MF_STRING);
    void AppendSeparator();
    void AppendSubMenu(std::shared_ptr<PopupMenu> sub, std::u16string_view text, uint32_t flags = 0);
    // By command id, in sub-menus too; false when no entry has it.
    bool Check(uint32_t id, bool checked);
    bool Enable(uint32_t id, bool enabled);
    const std::vector<Item>& Items() const { return m_items; }
    // The entry with that command, searched in sub-menus too.
    const Item* Find(uint32_t id) const;

private:
    Item* FindMutable(uint32_t id);
    std::vector<Item> m_items;
};

// Shows the menu at a screen point after WM_INITMENUPOPUP (wParam the menu) to the owner. With
// TPM_RETURNCMD returns the chosen command, 0 when the menu was dismissed; otherwise posts
// WM_COMMAND with the command to the owner and returns whether one was chosen. A disabled entry
// cannot be chosen.
uint32_t TrackPopupMenu(const PopupMenu& menu, uint32_t flags, int32_t x, int32_t y, Hwnd owner);

// Tests script the choice instead of showing the menu: the chooser gets the menu and its position
// and answers the command (0 dismisses). An empty function shows menus again. Returns the previous.
using PopupMenuChooser = std::function<uint32_t(const PopupMenu& menu, Point at)>;
PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser);

}  // namespace plat

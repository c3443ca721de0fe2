#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/windows/MenuHandle.h"
#include "platform/core/Msg.h"
#include "platform/core/OwnerDrawItem.h"

namespace vuna {

// Draws the frame's menus itself: each item with its command's icon in a column at the left, its
// text, its key text at the right and an arrow for a submenu, in the theme's colours. Items become
// owner-drawn when their popup opens and get their own type and text back when the menu closes.
class CCoolContextMenu {
public:
    // One item while its popup is open; the item's data points to it.
    struct ItemRecord {
        std::u16string text;
        // The item's own flags, without the owner-draw flag.
        uint32_t type = 0;
        uint32_t state = 0;
        uintptr_t idOrPopup = 0;
        int32_t image = -1;
        bool submenu = false;
    };
    static constexpr size_t kMaxItemText = 200;
    static constexpr uint32_t kCheckMarkIcon = 10055;

    // choices: the owner's check marks of the popup of choices it shows, looked up after the
    // overrides; it must outlive this object.
    explicit CCoolContextMenu(const std::map<uint32_t, bool>* choices = nullptr);
    ~CCoolContextMenu();

    // The owner's menu messages; false for what they leave to the next handler (WM_MENUSELECT
    // always, after sending "Menu::TrackItem").
    bool ProcessMenuMessage(plat::Hwnd owner, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                            plat::LResult& result);

    void OnInitMenuPopup(plat::HMenu popup, bool systemMenu);
    bool OnMeasureItem(plat::MeasureItemStruct& measure);
    bool OnDrawItem(plat::DrawItemStruct& draw);
    // Restores every item of the open popups.
    void OnMenuClose();

    // Command ids drawn checked or not whatever their state says (the choices of a popup).
    std::map<uint32_t, bool>& CheckOverrides() { return m_checkOverrides; }
    size_t OpenPopups() const { return m_popups.size(); }
    // The text cut to kMaxItemText units, never between the halves of a surrogate pair.
    static std::u16string CutItemText(std::u16string text);

private:
    const ItemRecord* Find(uintptr_t data) const;

    std::vector<plat::HMenu> m_popups;
    std::vector<std::unique_ptr<ItemRecord>> m_records;
    std::map<uint32_t, bool> m_checkOverrides;
    const std::map<uint32_t, bool>* m_choices = nullptr;
    int32_t m_minimumWidth = -1;
    int32_t m_extraWidth = 0;
};

}  // namespace vuna

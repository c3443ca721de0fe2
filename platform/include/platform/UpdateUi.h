#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Hwnd.h"
#include "platform/MenuHandle.h"

namespace plat {

// Where a command of the update-UI map shows.
constexpr uint32_t UPDUI_MENUPOPUP = 0x0001;
constexpr uint32_t UPDUI_MENUBAR = 0x0002;
constexpr uint32_t UPDUI_TOOLBAR = 0x0008;
// For the status bar the entry's id is the pane's index.
constexpr uint32_t UPDUI_STATUSBAR = 0x0010;

struct UpdateUiEntry {
    uint32_t id = 0;
    uint32_t elements = 0;  // UPDUI_*
};

// The command state of a frame: handlers set what each command should look like whenever they
// like (UIEnable, UISetCheck, UISetText), and the frame pushes what changed to its menus, tool
// bars and status bar in idle time, or when a popup opens (UIUpdatePopup). Only commands of the
// map are kept.
class UpdateUi {
public:
    explicit UpdateUi(std::span<const UpdateUiEntry> map);

    void UIAddMenu(HMenu menu);
    void UIAddToolBar(Hwnd toolBar);
    void UIAddStatusBar(Hwnd statusBar);

    bool UIEnable(uint32_t id, bool enable);
    // 0 unchecked, 1 checked.
    bool UISetCheck(uint32_t id, int32_t check);
    bool UISetText(uint32_t id, std::u16string_view text);

    struct State {
        bool enabled = true;
        bool checked = false;
        std::optional<std::u16string> text;
    };
    // Marks the command's elements to be pushed even when its state did not change.
    void UIMarkDirty(uint32_t id);
    // The elements that have not seen the command's latest state; 0 for a command outside the map.
    uint32_t UIDirtyElements(uint32_t id) const;
    // Null for a command outside the map.
    const State* UIGetState(uint32_t id) const;

    // Push the changes (everything when forced) to the registered elements.
    void UIUpdateMenuBar(bool force = false);
    void UIUpdateToolBar(bool force = false);
    void UIUpdateStatusBar(bool force = false);
    // A popup about to show (WM_INITMENUPOPUP): the items of the map get their state.
    void UIUpdatePopup(HMenu popup);

private:
    struct Item {
        UpdateUiEntry entry;
        State state;
        // The elements that have not seen the latest state yet.
        uint32_t dirty = 0;
    };

    Item* Find(uint32_t id);
    const Item* Find(uint32_t id) const;
    void ApplyToMenu(HMenu menu, const Item& item) const;

    std::vector<Item> m_items;
    std::vector<HMenu> m_menus;
    std::vector<Hwnd> m_toolBars;
    std::vector<Hwnd> m_statusBars;
};

}  // namespace plat

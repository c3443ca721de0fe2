#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/core/Msg.h"

namespace plat {

constexpr uint8_t FVIRTKEY = 0x01;
constexpr uint8_t FNOINVERT = 0x02;
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;

// One shortcut: with FVIRTKEY key is a virtual-key code and the modifiers must match exactly;
// without it key is a character that WM_CHAR delivers.
struct Accel {
    uint8_t fVirt = 0;
    uint16_t key = 0;
    uint16_t cmd = 0;
};

struct AcceleratorObject;
using HAccel = AcceleratorObject*;

// Accelerator tables: compiled in under a resource id or built at run time from entries.
HAccel CreateAcceleratorTable(std::span<const Accel> entries);
bool DestroyAcceleratorTable(HAccel table);
void RegisterAcceleratorTable(uint32_t resourceId, std::span<const Accel> entries);
// A new table of the registered entries; null for an unknown id.
HAccel LoadAccelerators(uint32_t resourceId);
std::vector<Accel> CopyAcceleratorTable(HAccel table);

// A key-down (or WM_SYSKEYDOWN, or WM_CHAR for character entries) that matches an entry of the
// table sends WM_COMMAND (id, 1) to hwnd and gives true.
bool TranslateAccelerator(Hwnd hwnd, HAccel table, const Msg& msg);

// The state of a modifier key (VK_SHIFT, VK_CONTROL, VK_MENU) as accelerators see it; the input
// layer installs its key state here. Null goes back to the window system's modifiers.
void SetAcceleratorKeyState(std::function<bool(uint32_t vk)> isDown);

// The text menus and the shortcut lists show: "Ctrl+Shift+F3", "Alt+Left", "Del".
std::u16string AcceleratorKeyName(const Accel& accel);
// The name of a virtual key alone ("F3", "Page Up", "O"); empty for an unknown code.
std::u16string VirtualKeyName(uint32_t vk);

}  // namespace plat

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/windows/Window.h"

namespace plat {

// One control of a dialog template. The rectangle is in dialog units (x, y, width, height).
struct DialogItem {
    std::u16string className;  // "Button", "Edit", "Static", "ComboBox", "SysDateTimePick32", ...
    std::u16string text;
    int32_t id = 0;
    uint32_t style = 0;  // WS_CHILD and WS_VISIBLE are added
    uint32_t exStyle = 0;
    Rect rect;
    // For a class of the program's own: makes the window object the dialog then creates and keeps.
    std::function<std::unique_ptr<Window>()> make;
};

// A dialog as the program describes it in code; its controls follow in Tab order.
struct DialogTemplate {
    std::u16string title;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect;  // dialog units; x, y relative to the owner (or the screen)
    std::u16string fontFace = u"DejaVu Sans";
    int32_t pointSize = 9;
    std::vector<DialogItem> items;
};

}  // namespace plat

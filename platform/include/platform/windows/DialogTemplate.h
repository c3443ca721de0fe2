#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/core/Styles.h"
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
    // A pop-up with caption and system menu (and extraStyle), width x height dialog units.
    static DialogTemplate Popup(std::u16string title, uint32_t extraStyle, int32_t width, int32_t height) {
        DialogTemplate t;
        t.title = std::move(title);
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | extraStyle;
        t.rect = Rect::FromSize(0, 0, width, height);
        return t;
    }

    // Adds a control after the others in Tab order; returns it for the fields the call does not set.
    DialogItem& AddItem(std::u16string className, std::u16string text, int32_t id, uint32_t style, Rect rect,
                        std::function<std::unique_ptr<Window>()> make = {}) {
        items.push_back(
            {std::move(className), std::move(text), id, style | WS_VISIBLE, 0, rect, std::move(make)});
        return items.back();
    }

    std::u16string title;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect;  // dialog units; x, y relative to the owner (or the screen)
    std::u16string fontFace = u"DejaVu Sans";
    int32_t pointSize = 9;
    std::vector<DialogItem> items;
};

}  // namespace plat

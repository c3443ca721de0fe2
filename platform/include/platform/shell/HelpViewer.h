#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {

constexpr int32_t HELPINFO_WINDOW = 1;

// WM_HELP lParam: the window that had the focus when F1 was pressed.
struct HelpInfo {
    int32_t contextType = HELPINFO_WINDOW;
    int32_t ctrlId = 0;
    Hwnd item;
    uintptr_t contextId = 0;
    Point mousePos;
};

// The program's help: a folder of HTML pages, shown by topic in one viewer window.
class HelpViewer {
public:
    // Topics name a page below the folder ("::/Files/<id>.html", "Files/<id>.html", with an
    // optional "#anchor"). False when the page does not exist or lies outside the folder.
    static bool ShowTopic(std::u16string_view helpFolder, std::u16string_view topic);
    // Tests see the topics asked for instead of the viewer; an empty function shows them again.
    using Hook = std::function<bool(std::u16string_view helpFolder, std::u16string_view topic)>;
    static void SetTestHook(Hook hook);
    // Closes the viewer window.
    static void Close();

    // From now on F1 sends WM_HELP to the top-level window that holds the focus.
    static void EnableF1Help();
};

}  // namespace plat

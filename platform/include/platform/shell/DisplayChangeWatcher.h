#pragma once

namespace plat {

// Turns the desktop's changes into the messages windows expect: a new theme or palette sends
// WM_THEMECHANGED and WM_SYSCOLORCHANGE to every top-level window; a screen's new DPI sends
// WM_DPICHANGED (the DPI in both halves of wParam, lParam the suggested window rectangle, scaled
// about its top-left corner) to the top-level windows on that screen; a screen added, removed or
// resized sends WM_DISPLAYCHANGE. Children hear of it from their top-level window, as usual.
class DisplayChangeWatcher {
public:
    // Once, after the application object exists; more calls do nothing.
    static void Install();
};

}  // namespace plat

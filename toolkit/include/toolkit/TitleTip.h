#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"
#include "platform/windows/Window.h"

namespace vuna {

class AppearanceManager;

// The program's hint window: a bold title, a body of one or more lines and an optional icon, shown
// at a screen point as a rectangle or as a balloon pointing up (shape 1) or down (shape 2) at it.
// It never takes the focus; mouse clicks on it go on to its owner, the window below it.
class CTitleTip : public plat::Window {
public:
    enum Shape : int32_t { kRectangle = 0, kPointerAtTop = 1, kPointerAtBottom = 2 };

    CTitleTip();
    ~CTitleTip() override;

    // A hidden popup owned by owner, opaque, kept out of the task bar and the focus.
    plat::Hwnd Create(plat::Hwnd owner);
    // point is in screen coordinates, or in window's client coordinates when screen is false.
    // False without a window or with an empty body: nothing is shown then.
    bool Show(plat::Point point, bool screen, plat::Hwnd window, std::u16string_view body,
              std::u16string_view title, int32_t image, int32_t shape);
    // True when the tip was visible.
    bool Hide();

    // Window coordinates of the last show.
    const plat::Rect& GetTitleRect() const { return m_titleRect; }
    const plat::Rect& GetBodyRect() const { return m_bodyRect; }
    const plat::Rect& GetIconRect() const { return m_iconRect; }
    plat::ColorRef GetBackground() const { return m_background; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void BuildShape();
    void Paint();
    void ForwardMouse(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam);
    void ReleaseRegion();

    plat::Hwnd m_owner;
    std::u16string m_title;
    std::u16string m_body;
    AppearanceManager* m_appearance = nullptr;
    plat::ColorRef m_background = 0;
    plat::ColorRef m_textColor = 0;
    int32_t m_image = -1;
    int32_t m_shape = kRectangle;
    plat::Rect m_iconRect;
    plat::Rect m_titleRect;
    plat::Rect m_bodyRect;
    plat::Rect m_contentRect;
    plat::Rect m_windowRect;
    int32_t m_gap = 0;
    int32_t m_cornerDiameter = 0;
    int32_t m_margin = 0;
    int32_t m_pointerHeight = 0;
    int32_t m_pointerWidth = 0;
    int32_t m_iconWidth = 0;
    int32_t m_iconHeight = 0;
    // The shape as set on the window, kept to draw its frame.
    plat::HRgn m_region;
};

// The one title tip of the process, made with the main frame and destroyed with it.
void CreateTitleTip(plat::Hwnd owner);
void DestroyTitleTip();
// Null while none exists.
CTitleTip* GetTitleTip();
// False when no tip exists, else as CTitleTip::Show; a null point shows nothing.
bool ShowTitleTip(const plat::Point* point, bool screen, plat::Hwnd window, std::u16string_view body,
                  std::u16string_view title, int32_t image, int32_t shape);
// Under the control (itemId of window, or window itself for 0), 5 % of its width in from its left.
bool ShowTitleTipForControl(plat::Hwnd window, int32_t itemId, std::u16string_view body,
                            std::u16string_view title, int32_t image, int32_t shape);
// True when the tip was visible and is hidden now; false when there is none or it was hidden.
bool HideTitleTip();

}  // namespace vuna

#pragma once

#include <cstdint>

#include "platform/core/NotifyHeader.h"
#include "platform/core/Rect.h"
#include "platform/windows/Window.h"

namespace vuna {

// What a splitter sends its parent while it is dragged: WM_NOTIFY, wParam its control id.
struct SplitterNotify {
    static constexpr int32_t kCodeMoved = 1;

    plat::NotifyHeader header;
    // x of the screen point for a left-right splitter, y for an up-down one.
    int32_t position = 0;
    plat::Point point;
    int32_t reserved[3] = {0, 0, 0};
};

// A thin bar the user drags to move the border between two panes. It only reports screen
// positions, unclamped; the parent moves its panes and keeps them in bounds.
class CSplitterControl : public plat::Window {
public:
    static constexpr int32_t kLeftRight = 1;
    static constexpr int32_t kUpDown = 2;

    CSplitterControl();
    ~CSplitterControl() override;

    // Any value but 1 means up-down. Returns the previous direction.
    int32_t SetDirection(int32_t direction);
    int32_t GetDirection() const { return m_direction; }
    bool IsDragging() const { return m_dragging; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void SetDirectionCursor() const;

    int32_t m_direction = kLeftRight;
    plat::Point m_lastPoint;
    bool m_dragging = false;
};

}  // namespace vuna

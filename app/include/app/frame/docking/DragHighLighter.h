#pragma once

#include "platform/GdiHandle.h"
#include "platform/Hwnd.h"
#include "platform/Rect.h"

namespace vuna {

// While a tab is dragged the root frame shows a still picture of its tree; this keeps that
// picture and draws the translucent mark of where the drop would land over it.
class DragHighLighter {
public:
    static constexpr uint32_t kFill = 0x602D5AB4;
    static constexpr uint32_t kOutline = 0xFFA0A0A0;
    static constexpr int32_t kOutlineWidth = 10;

    DragHighLighter() = default;
    ~DragHighLighter();
    DragHighLighter(const DragHighLighter&) = delete;
    DragHighLighter& operator=(const DragHighLighter&) = delete;

    // Takes the window's picture (a previous one is let go).
    void TakeSnapshot(plat::Hwnd window);
    // Moves the mark to a screen rectangle; an empty one removes it.
    void Highlight(plat::Hwnd window, const plat::Rect& screenRect);
    // Lets the picture go.
    void DropSnapshot();
    const plat::Rect& GetHighlight() const { return m_last; }
    plat::HBitmap GetSnapshot() const { return m_snapshot; }

private:
    void Restore(plat::Hwnd window, const plat::Rect& rect);

    plat::HBitmap m_snapshot;
    // In the window's client coordinates.
    plat::Rect m_last;
};

}  // namespace vuna

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Rect.h"
#include "platform/windows/Window.h"

namespace vuna {

// One target the drop-target selector offers.
struct DropTargetEntry {
    // 0 applies the quick selection as filter in a second view, 2 adds to the snippet view.
    int32_t targetId = 0;
    // An icon resource id when given; the selector keeps the image-list index.
    int32_t image = -1;
    std::u16string tooltip;
};

// The small borderless popup above the cursor during a press-and-hold drag from a log view: one
// icon per drop target, left to right, the one under the cursor highlighted and explained by the
// title tip. Owned by the view, which deletes it when the drag ends. User-interface thread only.
class DragTargetSelectorWnd : public plat::Window {
public:
    static constexpr int32_t kTipIcon = 10138;

    // Sizes for the screen DPI; each target's icon id becomes its image index.
    explicit DragTargetSelectorWnd(std::vector<DropTargetEntry> targets);
    // Hides the title tip and destroys the window.
    ~DragTargetSelectorWnd() override;

    // A popup owned by parent, placed above the cursor (screen coordinates) and kept inside the
    // main window when there is one. False when the window cannot be made; a window without
    // targets is destroyed at once and counts as made.
    bool Create(plat::Hwnd parent, plat::Point cursor);
    // The target under the point (client coordinates) becomes the hovered one.
    void HitTest(plat::Point client);

    // The window rectangle for n targets at the cursor before it is kept inside the main window.
    static plat::Rect Placement(plat::Point cursor, int32_t count, int32_t iconSize, int32_t spacing,
                                int32_t margin);
    // The rectangle moved and cut so that it lies inside bounds as far as it can.
    static plat::Rect KeepInside(plat::Rect rect, const plat::Rect& bounds);
    // The highlight area of target i: its icon rectangle grown by half the spacing.
    plat::Rect TargetRect(int32_t index) const;

    const std::vector<DropTargetEntry>& Targets() const { return m_targets; }
    int32_t Hovered() const { return m_hovered; }
    int32_t HoveredTargetId() const;
    int32_t IconSize() const { return m_iconSize; }
    int32_t Spacing() const { return m_spacing; }
    int32_t Margin() const { return m_margin; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    void Paint();

    std::vector<DropTargetEntry> m_targets;
    int32_t m_hovered = -1;
    int32_t m_spacing = 32;
    int32_t m_margin = 32;
    int32_t m_iconSize = 16;
};

}  // namespace vuna

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ColorRef.h"
#include "platform/GdiHandle.h"
#include "platform/Rect.h"
#include "platform/StatusBar.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

// One piece of a pane text: "I:n" an image, "P:n:text" a progress bar, "C:x" the pane colour,
// anything else plain text.
struct PaneItem {
    enum Kind : int32_t { kText = 1, kImage = 2, kColour = 3, kProgress = 4 };
    static constexpr plat::ColorRef kDefaultColour = 0xC8FFC8;

    plat::ColorRef colour = kDefaultColour;
    std::u16string text;
    // Image index, percentage, or -1 for text.
    int32_t value = -1;
    int32_t kind = kText;

    bool operator==(const PaneItem&) const = default;
};

// The main frame's status bar, painted whole by the program: background, size grip, separators
// and the items of every pane, filled from the right.
class CCustomControlBar : public plat::StatusBar {
public:
    // Pane display modes.
    static constexpr int32_t kModeText = 0;
    static constexpr int32_t kModeItems = 3;

    static PaneItem ParsePaneItem(std::u16string_view part);
    static std::vector<PaneItem> SplitPaneItems(std::u16string_view text);

    // The pane ids in pane order with their configured widths (pane 0's width is not used).
    void SetPanes(std::vector<int32_t> ids, std::vector<int32_t> widths);
    void SetPaneDisplayMode(int32_t position, int32_t mode) { m_displayModes[position] = mode; }
    void SetImageList(plat::HImageList list) { m_imageList = list; }
    // The pane position of an id, -1 when the bar has none.
    int32_t PaneIndexFromId(int32_t id) const;
    // Read at full length, empty when the bar has no pane with that id.
    std::u16string GetPaneTextById(int32_t id) const;

    // Paints the whole bar into dc (client coordinates).
    void DrawPanes(plat::DeviceContext& dc);
    // Draws one item against the right edge of remaining and moves that edge left past it; whether
    // the item drew (or, for a colour, applied) something.
    bool DrawPaneItem(plat::DeviceContext& dc, plat::Rect& remaining, const PaneItem& item, bool firstPane);

    // Keeps each pane but the first at its configured width after a size change.
    void OnPaneWidths();

    // What the last paint laid out: one rectangle per pane (left = right when it drew nothing),
    // and the right edge at which each pane started.
    const std::vector<plat::Rect>& PaneRects() const { return m_paneRects; }
    const std::vector<int32_t>& PaneEdges() const { return m_paneEdges; }
    // The pane under a client x, -1 outside every pane that drew something.
    int32_t HitTestPane(int32_t x) const;
    // Set by every text change; the frame clears it when it has re-laid out.
    bool TextChanged() const { return m_textChanged; }
    void ClearTextChanged() { m_textChanged = false; }
    // Full repaints done so far.
    uint64_t PaintCount() const { return m_paintCount; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // The dark shadow of the size grip made from a base colour.
    static plat::ColorRef GripShadowColour(plat::ColorRef base);

private:
    std::u16string PaneTextAt(int32_t index) const;
    void PaintBuffered();
    void OnDoubleClick(int32_t x);
    int32_t Scaled(int32_t pixels) const;

    std::vector<int32_t> m_paneIds;
    std::vector<int32_t> m_paneWidths;
    std::map<int32_t, int32_t> m_displayModes;
    std::vector<int32_t> m_paneEdges;
    std::vector<plat::Rect> m_paneRects;
    plat::ColorRef m_itemColour = PaneItem::kDefaultColour;
    plat::HImageList m_imageList;
    bool m_textChanged = false;
    uint64_t m_paintCount = 0;
};

}  // namespace vuna

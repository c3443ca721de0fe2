#pragma once

#include <memory>
#include <vector>

#include "GalleryPage.h"
#include "toolkit/UserToolbar.h"

namespace vuna::gallery {

// The program's own tool bars: every kind of item, hot, checked and disabled, progress items at
// their stages, the equal-width layout with a frame, edge lines, and, opened by clicks the page
// answers, a popup list with its checked entry and an input field with its suggestions.
class ToolbarPage : public GalleryPage {
public:
    ToolbarPage();
    ~ToolbarPage() override;
    plat::Size GetPageSize() const override;
    plat::ColorRef GetBackground() const override;
    void OnShown() override;
    bool CapturesScreen() const override { return true; }
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

protected:
    void Paint(plat::DeviceContext& dc) override;

private:
    struct Row {
        const char16_t* label;
        std::unique_ptr<UserToolbar> bar;
        plat::Rect rect;
    };
    UserToolbar& AddRow(const char16_t* label, int32_t borderLines, int32_t layoutMode, int32_t width);
    // The bar's own height for its icons.
    int32_t BarHeight() const;
    // Makes an item hot as a pointer resting over it does.
    void Hover(UserToolbar& bar, plat::Point at);

    // Rows below the open input field stay free for what drops under it.
    static constexpr int32_t kRoomBelow = 140;

    std::vector<Row> m_rows;
    int32_t m_nextTop = 0;
};

}  // namespace vuna::gallery

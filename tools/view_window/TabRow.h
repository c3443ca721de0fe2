#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/windows/Window.h"

namespace vuna::viewwindow {

// A simple tab strip: a row of captions across the top, one tab per child window (a per-file
// window), the child windows below it. It answers the tab-strip messages a log view sends, shows
// each tab's caption and image ids, and reports every caption and image that reaches it.
class TabRow : public plat::Window {
public:
    static constexpr int32_t kRowHeight = 24;

    struct Tab {
        plat::Hwnd window;
        std::u16string caption;
        std::vector<uint32_t> images;
    };

    // Called for every caption (image -1) and every image a tab gets.
    std::function<void(size_t tab, const std::u16string& caption, int32_t image)> onChange;

    size_t Add(plat::Hwnd window);
    const std::vector<Tab>& Tabs() const { return m_tabs; }
    // Shows one tab's window, or the first two next to each other.
    void Show(size_t tab);
    void ShowSideBySide();
    // Shows tabs left and right next to each other, left the active one.
    void ShowPair(size_t left, size_t right);
    size_t Active() const { return m_active; }
    void Layout();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    // The tab whose window is the given one or holds it; -1 when none.
    int64_t TabOf(plat::Hwnd window, bool exact) const;
    void Paint();

    std::vector<Tab> m_tabs;
    size_t m_active = 0;
    bool m_sideBySide = false;
    size_t m_pair[2] = {0, 1};
};

}  // namespace vuna::viewwindow

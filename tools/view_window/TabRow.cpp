/*
 * Shows one child window, or two next to each other, under a painted row of captions. A message
 * from a log view carries its window in lParam; TabOf finds the tab for it, the tab's caption or
 * image ids change, onChange is told and the row is repainted. The Show methods set the active
 * index or the pair and leave the rest to Layout, which moves, shows and hides the windows. Paint
 * picks the shown tabs by the same test as Layout, so the two must change together.
 */
#include "TabRow.h"

#include <string>

#include "orvik/TextConvert.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "toolkit/AppearanceManager.h"
#include "views/ViewMessages.h"

namespace vuna::viewwindow {
namespace {

constexpr int32_t kTabWidth = 260;

}  // namespace

// The returned index stays valid because tabs are only ever appended. The new window is not placed
// until the next Layout.
size_t TabRow::Add(plat::Hwnd window) {
    m_tabs.push_back({window, {}, {}});
    return m_tabs.size() - 1;
}

// Without exact the search climbs the parents, so a log view inside a tab's window finds that tab.
// With exact only the given window itself is compared.
int64_t TabRow::TabOf(plat::Hwnd window, bool exact) const {
    for (; window; window = plat::GetParent(window)) {
        for (size_t i = 0; i < m_tabs.size(); ++i) {
            if (m_tabs[i].window == window) {
                return int64_t(i);
            }
        }
        if (exact) {
            break;
        }
    }
    return -1;
}

void TabRow::Show(size_t tab) {
    m_active = tab;
    m_sideBySide = false;
    Layout();
}

void TabRow::ShowSideBySide() {
    m_pair[0] = 0;
    m_pair[1] = 1;
    // With fewer than two tabs the row stays in single mode and shows the active one.
    m_sideBySide = m_tabs.size() >= 2;
    Layout();
}

void TabRow::ShowPair(size_t left, size_t right) {
    // An unknown index or the same tab twice leaves the current display untouched.
    if (left >= m_tabs.size() || right >= m_tabs.size() || left == right) {
        return;
    }
    m_active = left;
    m_pair[0] = left;
    m_pair[1] = right;
    m_sideBySide = true;
    Layout();
}

void TabRow::Layout() {
    // The Show methods may run before the window exists: their state is kept and applied by a
    // later Layout.
    if (!IsWindow()) {
        return;
    }
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    const int32_t height = std::max(client.bottom - kRowHeight, 0);
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const bool shown = m_sideBySide ? i == m_pair[0] || i == m_pair[1] : i == m_active;
        if (shown) {
            const int32_t half = client.right / 2;
            const int32_t left = m_sideBySide && i == m_pair[1] ? half : 0;
            // The right window takes the odd pixel: a client width of 801 gives 400 on the left
            // and 401 on the right.
            const int32_t width = m_sideBySide ? (i == m_pair[0] ? half : client.right - half) : client.right;
            plat::MoveWindow(m_tabs[i].window, left, kRowHeight, width, height, true);
        }
        plat::ShowWindow(m_tabs[i].window, shown ? plat::SW_SHOW : plat::SW_HIDE);
    }
    plat::InvalidateRect(GetHwnd(), nullptr, false);
}

void TabRow::Paint() {
    plat::PaintStruct ps;
    plat::DeviceContext* dc = plat::BeginPaint(GetHwnd(), &ps);
    if (!dc) {
        return;
    }
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    dc->FillSolidRect({0, 0, client.right, kRowHeight}, plat::GetSysColor(plat::COLOR_3DFACE));
    if (plat::HFont* font = AppearanceManager::GetInstance().GetDefaultFont()) {
        dc->SelectObject(*font);
    }
    dc->SetBkMode(plat::TRANSPARENT);
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const bool shown = m_sideBySide ? i == m_pair[0] || i == m_pair[1] : i == m_active;
        // Tab 1 spans 260 to 518, which leaves a gap of two pixels before tab 2 at 520.
        const plat::Rect tab{int32_t(i) * kTabWidth, 2, int32_t(i + 1) * kTabWidth - 2, kRowHeight};
        dc->FillSolidRect(
            tab, shown ? plat::GetSysColor(plat::COLOR_WINDOW) : plat::GetSysColor(plat::COLOR_BTNSHADOW));
        // The image ids stand where the tab strip draws its images.
        std::u16string images;
        for (const uint32_t image : m_tabs[i].images) {
            // Appended piece by piece: GCC 12 warns wrongly about a literal + a temporary string.
            images += u"[";
            images += Orvik::fromUtf8(std::to_string(image));
            images += u"]";
        }
        dc->SetTextColor(plat::GetSysColor(plat::COLOR_WINDOWTEXT));
        dc->ExtTextOut(tab.left + 4, tab.top + 4, plat::ETO_CLIPPED, &tab, images + u" " + m_tabs[i].caption);
    }
    plat::EndPaint(GetHwnd(), &ps);
}

bool TabRow::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                  plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) {
        return false;
    }
    const plat::Hwnd from = plat::Hwnd::FromParam(uintptr_t(lParam));
    if (msg == TabSetTextMessageId()) {
        const int64_t tab = TabOf(from, false);
        const auto* caption = reinterpret_cast<const char16_t*>(wParam);
        // An unchanged caption is neither reported nor repainted. The text is copied into the tab,
        // so the sender's buffer need not outlive the message.
        if (tab >= 0 && caption && m_tabs[size_t(tab)].caption != caption) {
            m_tabs[size_t(tab)].caption = caption;
            if (onChange) onChange(size_t(tab), m_tabs[size_t(tab)].caption, -1);
            plat::InvalidateRect(hwnd, nullptr, false);
        }
        result = 0;
        return true;
    }
    if (msg == TabSetImageMessageId()) {
        const int64_t tab = TabOf(from, false);
        if (tab >= 0) {
            std::vector<uint32_t>& images = m_tabs[size_t(tab)].images;
            // The low 15 bits are the image id, bit 15 asks for removal and the high word is the
            // slot. With images {3, 7}, 0x00010005 replaces slot 1 and gives {3, 5}; with {3}
            // alone, slot 1 is past the end and 5 is appended. The mask keeps the id from ever
            // being negative, so onChange cannot confuse it with the -1 of a caption.
            const uint32_t image = uint32_t(wParam) & 0x7FFFu;
            const size_t slot = (uint32_t(wParam) >> 16) & 0xFFFFu;
            if ((uint32_t(wParam) & 0x8000u) != 0) {
                // Removal takes the last image whatever the slot says, and does nothing on an
                // empty list.
                if (!images.empty()) images.pop_back();
            } else if (slot < images.size()) {
                images[slot] = image;
            } else {
                images.push_back(image);
            }
            if (onChange) onChange(size_t(tab), m_tabs[size_t(tab)].caption, int32_t(image));
            plat::InvalidateRect(hwnd, nullptr, false);
        }
        result = 0;
        return true;
    }
    if (msg == TabGetImageCountMessageId()) {
        const int64_t tab = TabOf(from, true);
        result = tab >= 0 ? plat::LResult(m_tabs[size_t(tab)].images.size()) : 0;
        return true;
    }
    switch (msg) {
        case plat::WM_PAINT:
            Paint();
            result = 0;
            return true;
        case plat::WM_ERASEBKGND:
            // Claims the background as erased to avoid flicker: Paint fills the row itself and the
            // child windows cover the area below it.
            result = 1;
            return true;
        case plat::WM_SIZE:
            Layout();
            result = 0;
            return true;
        case plat::WM_LBUTTONDOWN: {
            const int32_t x = plat::UnpackPoint(lParam).x;
            // A click at x 600 gives 600 / 260, tab 2. Clicks past the last tab are ignored, and a
            // hit ends the side-by-side display through Show.
            const size_t tab = size_t(x / kTabWidth);
            if (plat::UnpackPoint(lParam).y < kRowHeight && tab < m_tabs.size()) {
                Show(tab);
            }
            result = 0;
            return true;
        }
        default:
            break;
    }
    return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna::viewwindow

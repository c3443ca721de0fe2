/*
 * Builds two nested splitters and stops in the middle of a drag. The outer splitter holds the log
 * pane on the left and the inner splitter on the right, which in turn holds the matches pane and
 * an empty slot. OnShown creates parents before children, hands the panes to the splitters, sets
 * the bar positions, and then sends a button press and a run of mouse moves without a release. The
 * panes paint themselves from their stored title and lines.
 */
#include "SplitterPage.h"

#include <string>
#include <vector>

#include "platform/drawing/DeviceContext.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CustomColorSplitter.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {

// A pane with a title row and a few lines of text.
class GallerySplitPane : public plat::Window {
public:
    GallerySplitPane(std::u16string title, std::vector<std::u16string> lines)
        : m_title(std::move(title)), m_lines(std::move(lines)) {}

    // Takes just erase and paint messages of map 0 and returns false for the rest, which leaves
    // them to the caller.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam, plat::LParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (mapId != 0) return false;
        if (msg == plat::WM_ERASEBKGND) {
            // A result of 1 reports the background as erased. WM_PAINT fills the whole client area
            // itself, so erasing first would merely add flicker.
            result = 1;
            return true;
        }
        if (msg != plat::WM_PAINT) return false;
        plat::PaintStruct ps;
        // EndPaint belongs to a successful BeginPaint, so it stays inside this block. With no
        // context nothing is drawn, but the message still counts as handled.
        if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
            ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
            const plat::Rect client = plat::GetClientRect(hwnd);
            dc->FillSolidRect(client, colors[ThemeColors::windowBack].GetColor());
            const int32_t row = AppearanceManager::GetInstance().GetRowHeight();
            dc->FillSolidRect({0, 0, client.right, row}, colors[ThemeColors::panelBack].GetColor());
            const plat::ColorRef text = colors[ThemeColors::menuText].GetColor();
            // Centres a text taken as 14 high in the title row: a row of 20 puts it at 3 when the
            // scale is 1.
            DrawLabel(*dc, Scaled(6), (row - Scaled(14)) / 2, m_title, text, true);
            int32_t y = row + Scaled(4);
            for (const std::u16string& line : m_lines) {
                DrawLabel(*dc, Scaled(6), y, line, text);
                y += row;
            }
            plat::EndPaint(hwnd, &ps);
        }
        result = 0;
        return true;
    }

private:
    std::u16string m_title;
    std::vector<std::u16string> m_lines;
};

// The flag picks the direction: true sets the panes side by side, false one above the other.
class GalleryVerticalSplit : public CCustomColorSplitter<GalleryVerticalSplit, true> {};
class GalleryHorizontalSplit : public CCustomColorSplitter<GalleryHorizontalSplit, false> {};

SplitterPage::SplitterPage() = default;
// Members go in reverse order of declaration, so the two panes are deleted before the inner
// splitter and that before the outer one: children before their parents.
SplitterPage::~SplitterPage() = default;

plat::Size SplitterPage::GetPageSize() const { return {Scaled(560), Scaled(340)}; }

plat::ColorRef SplitterPage::GetBackground() const {
    return AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack].GetColor();
}

// At scale 1 this is 10, 40, 550, 330, so 540 wide and 290 high. The top 40 hold the two caption
// lines.
plat::Rect SplitterPage::SplitArea() const {
    const plat::Size size = GetPageSize();
    return {Scaled(10), Scaled(40), size.cx - Scaled(10), size.cy - Scaled(10)};
}

void SplitterPage::OnShown() {
    const plat::Rect area = SplitArea();
    m_outer = std::make_unique<GalleryVerticalSplit>();
    m_inner = std::make_unique<GalleryHorizontalSplit>();
    m_log = std::make_unique<GallerySplitPane>(
        u"Log view", std::vector<std::u16string>{u"12:00:01 service started", u"12:00:02 listening on 8080",
                                                 u"12:00:07 request /status", u"12:00:09 request /data",
                                                 u"12:01:15 cache flushed", u"12:02:40 request /status"});
    m_matches = std::make_unique<GallerySplitPane>(
        u"Find matches", std::vector<std::u16string>{u"3  request /status", u"6  request /status"});
    m_outer->Create(GetHwnd(), area);
    // The size of 1 by 1 is a placeholder; the splitters place their panes later.
    m_log->Create(m_outer->GetHwnd(), {0, 0, 1, 1}, u"", plat::WS_CHILD | plat::WS_VISIBLE);
    m_inner->Create(m_outer->GetHwnd(), {0, 0, 1, 1});
    m_matches->Create(m_inner->GetHwnd(), {0, 0, 1, 1}, u"", plat::WS_CHILD | plat::WS_VISIBLE);
    m_outer->SetSplitterPanes(m_log->GetHwnd(), m_inner->GetHwnd());
    // The lower slot of the right side has no window.
    m_inner->SetSplitterPanes(m_matches->GetHwnd(), {});
    // Multiplying first keeps the integer division exact enough: 540 * 2 / 5 = 216, and 290 * 11 /
    // 20 = 159 below. Written as 2 / 5 first, the result would be 0.
    m_outer->SetSplitterPos(area.Width() * 2 / 5);
    m_inner->SetSplitterPos(area.Height() * 11 / 20);
    plat::MessageQueue::ProcessPending();

    // Press on the left bar and take it well into the right side; the button stays down.
    const int32_t y = area.Height() / 3;
    // Middle of the bar, in the outer splitter's own coordinates, so that the press hits the bar
    // and starts a drag. It is read after the pending messages have run.
    const int32_t start = m_outer->GetSplitterPos() + m_outer->GetBarWidth() / 2;
    plat::SendMessage(m_outer->GetHwnd(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::MakeLParam(start, y));
    // At scale 1 this sends twelve moves, from the press point itself to 110 beyond it. Messages
    // are pumped after each one, so the drag can redraw step by step.
    for (int32_t x = start; x <= start + Scaled(110); x += Scaled(10)) {
        plat::SendMessage(m_outer->GetHwnd(), plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::MakeLParam(x, y));
        plat::MessageQueue::ProcessPending();
    }
}

void SplitterPage::Paint(plat::DeviceContext& dc) {
    const plat::ColorRef text =
        AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::menuText].GetColor();
    DrawLabel(dc, Scaled(10), Scaled(6), u"Splitters: the left bar is being dragged", text, true);
    DrawLabel(dc, Scaled(10), Scaled(21),
              u"its ghost follows the pointer, the panes keep their size until the drop", text);
}

}  // namespace vuna::gallery

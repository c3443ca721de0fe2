// The frame's bars: the command images, the tool bar and the rebar, the status-bar panes.

#include <algorithm>
#include <set>

#include "app/frame/CMainFrame.h"
#include "platform/core/BarConstants.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

struct CommandImage {
    uint32_t command;
    uint32_t icon;
};

// The image of each command, in the order the images are registered (32939 stands twice).
constexpr CommandImage kCommandImages[] = {
    {57600, 10156}, {57601, 10171}, {57664, 10022}, {57603, 10214}, {57604, 10216}, {33169, 10350},
    {57607, 10191}, {57634, 10066}, {33053, 10066}, {33050, 10270}, {57635, 10068}, {57637, 10177},
    {32799, 10094}, {32988, 10306}, {32935, 10299}, {32811, 10040}, {32800, 10111}, {32801, 10107},
    {32855, 10289}, {32939, 10268}, {32939, 10268}, {32950, 10026}, {33208, 10026}, {32958, 10301},
    {32874, 10244}, {32892, 10270}, {32894, 10342}, {32825, 10092}, {32803, 10291}, {32940, 10293},
    {32883, 10234}, {57670, 10115}, {32959, 10302}, {32989, 10308}, {32992, 10314}, {32993, 10312},
    {32990, 10316}, {32795, 10228}, {32991, 10310}, {32996, 10320}, {32997, 10318}, {33181, 10352},
    {33182, 10354}, {103, 10322},   {33033, 10324}, {32973, 10326}, {32953, 10345}, {32986, 10185},
    {33173, 10185}, {33206, 10109}, {33205, 10113}, {33209, 10074}, {33211, 10359}, {32999, 10297},
    {33212, 10066}, {33258, 10385}, {33259, 10383},
};

// Icons the frame shows without a command: pane tabs, status-bar items, menu images.
constexpr uint32_t kFurtherIcons[] = {
    10147, 10051, 10373, 10173, 10357, 10337, 10055, 10094, 10333, 10185, 10138, 10237, 10304, 10256, 10085,
    10046, 10131, 10295, 10328, 10240, 10098, 10097, 10058, 10347, 10060, 10061, 10059, 10381, 10383, 10385,
};

// The tool bar from left to right; 0 stands for a separator.
constexpr uint32_t kToolbarButtons[] = {
    57601, 57603, 57604, 103, 33211, 33033, 57634, 57632, 32939, 32958, 32855, 32803,
    0,     32825, 32874, 0,   32883, 32892, 32894, 0,     32986, 57664, 32940, 57670,
};

struct PaneSize {
    int32_t pixels;          // a width at 96 DPI, or 0 when the sample text gives it
    const char16_t* sample;  // measured with the bar's font
};

// By pane id; pane 0 takes what the others leave.
constexpr PaneSize kPaneSizes[CMainFrame::kPaneCount] = {
    {0, nullptr},
    {100, nullptr},
    {0, u"  Index (1000)  "},
    {0, u"This is the size of the pbar"},
    {150, nullptr},
    {0, u"Line 000.000.000.000 Offset 000.000.000.000.0"},
    {0, u"000.000.000.000 bytes (000.000.000.000.0 lines)"},
    {80, nullptr},
    {-1, nullptr},  // 8 pixels and an icon
    {20, nullptr},
    {20, nullptr},
};

constexpr int32_t kMinimumPane0 = 100;

}  // namespace

std::span<const uint32_t> CMainFrame::ToolbarButtons() { return kToolbarButtons; }

void CMainFrame::BuildCommandImages() {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    std::set<uint32_t> icons;
    for (const CommandImage& image : kCommandImages) icons.insert(image.icon);
    icons.insert(std::begin(kFurtherIcons), std::end(kFurtherIcons));
    appearance.SetIconFilter(std::move(icons));
    appearance.EnsureImageLists(appearance.GetIconSizeValue());
    for (const CommandImage& image : kCommandImages) appearance.MapCommandToIcon(image.command, image.icon);
}

void CMainFrame::SetupToolbar() {
    const plat::Hwnd bar = m_toolBar.GetHwnd();
    if (!bar) return;
    while (plat::SendMessage(bar, plat::TB_BUTTONCOUNT, 0, 0) > 0)
        plat::SendMessage(bar, plat::TB_DELETEBUTTON, 0, 0);
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    if (plat::HImageList* images = appearance.GetImageList())
        plat::SendMessage(bar, plat::TB_SETIMAGELIST, 0, plat::LParam(images->Value()));
    plat::SendMessage(bar, plat::TB_SETEXTENDEDSTYLE, 0, plat::TBSTYLE_EX_DRAWDDARROWS);
    if (m_commandBar.IsWindow() && m_menu) m_commandBar.AttachMenu(m_menu);
    std::vector<plat::TbButton> buttons;
    for (const uint32_t command : kToolbarButtons) {
        plat::TbButton button;
        if (command == 0) {
            button.iBitmap = -1;
            button.fsStyle = plat::BTNS_SEP;
        } else {
            button.iBitmap = appearance.GetCommandImageIndex(command);
            button.idCommand = int32_t(command);
            button.fsState = plat::TBSTATE_ENABLED;
            button.fsStyle = plat::BTNS_BUTTON;
            if (command == 57601) {
                button.fsStyle = plat::BTNS_DROPDOWN | plat::BTNS_SHOWTEXT;
                button.iString = u"Open";
            }
        }
        buttons.push_back(button);
    }
    plat::SendMessage(bar, plat::TB_ADDBUTTONS, buttons.size(), plat::PackPointer(buttons.data()));
    const int32_t dpi = appearance.GetScreenDpi().horizontal;
    const int32_t size = appearance.GetIconSizeValue();
    plat::SendMessage(bar, plat::TB_SETBUTTONSIZE, 0,
                      plat::MakeLParam(size + plat::MulDiv(8, dpi, 96), size + plat::MulDiv(12, dpi, 96)));
    plat::SendMessage(bar, plat::TB_AUTOSIZE, 0, 0);
}

void CMainFrame::SetupRebar() {
    const plat::Hwnd rebar = m_rebar.GetHwnd();
    if (!rebar) return;
    while (plat::SendMessage(rebar, plat::RB_GETBANDCOUNT, 0, 0) > 0)
        plat::SendMessage(rebar, plat::RB_DELETEBAND, 0, 0);
    plat::ReBarBandInfo menuBand;
    menuBand.fMask = plat::RBBIM_CHILD | plat::RBBIM_CHILDSIZE | plat::RBBIM_STYLE;
    menuBand.fStyle = plat::RBBS_NOGRIPPER;
    menuBand.hwndChild = m_commandBar.GetHwnd();
    menuBand.cxMinChild = 0;
    menuBand.cyMinChild = m_commandBar.IdealHeight();
    plat::SendRecord(rebar, plat::RB_INSERTBAND, plat::WParam(-1), menuBand);

    const AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::ReBarBandInfo toolBand;
    toolBand.fMask = plat::RBBIM_CHILD | plat::RBBIM_CHILDSIZE | plat::RBBIM_STYLE;
    toolBand.fStyle = plat::RBBS_BREAK | plat::RBBS_NOGRIPPER;
    toolBand.hwndChild = m_toolBar.GetHwnd();
    toolBand.cxMinChild = m_toolBar.IdealWidth();
    toolBand.cyMinChild =
        std::max(3 * appearance.GetGap() + appearance.GetIconSizeValue(), m_toolBar.IdealHeight());
    plat::SendRecord(rebar, plat::RB_INSERTBAND, plat::WParam(-1), toolBand);
}

void CMainFrame::SetupStatusBarPanes() {
    if (!m_statusBar) return;
    const plat::Hwnd bar = m_statusBar->GetHwnd();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    if (plat::HFont* font = appearance.GetDefaultFont()) plat::SetFont(bar, *font, false);
    const int32_t dpi = appearance.GetScreenDpi().horizontal;
    plat::DeviceContext* dc = plat::GetDC(bar);
    plat::HFont previous;
    if (dc && appearance.GetDefaultFont()) previous = dc->SelectObject(*appearance.GetDefaultFont());
    for (int32_t id = 0; id < kPaneCount; ++id) {
        const PaneSize& size = kPaneSizes[id];
        int32_t width = size.pixels;
        if (size.sample) {
            plat::Size extent;
            width = dc && dc->GetTextExtentPoint32(size.sample, &extent)
                        ? extent.cx
                        : 8 * int32_t(std::u16string_view(size.sample).size());
        } else if (width < 0) {
            width = plat::MulDiv(8, dpi, 96) + appearance.GetIconSizeValue();
        }
        m_paneWidths[size_t(id)] = id == 0 ? -1 : width;
    }
    if (dc) {
        if (previous) dc->SelectObject(previous);
        plat::ReleaseDC(bar, dc);
    }
    ConfigureControlBar();
    LayoutStatusPanes();
}

void CMainFrame::LayoutStatusPanes() {
    if (!m_statusBar) return;
    const plat::Hwnd bar = m_statusBar->GetHwnd();
    const int32_t total = plat::GetClientRect(bar).right;
    int32_t fixed = 0;
    for (int32_t id = 1; id < kPaneCount; ++id) fixed += m_paneWidths[size_t(id)];
    int32_t edges[kPaneCount];
    // Pane 0 keeps room for its text; in a narrow window the last panes go past the edge.
    int32_t right = std::max(total - fixed, kMinimumPane0);
    edges[0] = right;
    for (int32_t id = 1; id < kPaneCount; ++id) {
        right += m_paneWidths[size_t(id)];
        edges[id] = id + 1 == kPaneCount ? -1 : right;
    }
    plat::SendMessage(bar, plat::SB_SETPARTS, kPaneCount, plat::PackPointer(edges));
    for (int32_t id = 0; id < kPaneCount; ++id)
        plat::SendMessage(bar, plat::SB_SETTEXT, plat::WParam(id),
                          plat::PackPointer(m_paneTexts[size_t(id)].c_str()));
}

bool CMainFrame::SetStatusPaneText(int32_t paneId, std::u16string_view text) {
    if (paneId < 0 || paneId >= kPaneCount) return false;
    if (paneId == kMessagePane && !text.empty()) m_pane1Deadline = plat::GetTickCount64() + 3000;
    std::u16string& shown = m_paneTexts[size_t(paneId)];
    if (shown == text) return true;
    shown = text;
    if (m_statusBar) {
        plat::SendMessage(m_statusBar->GetHwnd(), plat::SB_SETTEXT, plat::WParam(paneId),
                          plat::PackPointer(shown.c_str()));
        // Panes are laid out from the right by what they show: one text moves the others.
        plat::InvalidateRect(m_statusBar->GetHwnd(), nullptr, false);
    }
    return true;
}

std::u16string CMainFrame::GetStatusPaneText(int32_t paneId) const {
    if (paneId < 0 || paneId >= kPaneCount) return {};
    return m_paneTexts[size_t(paneId)];
}

}  // namespace vuna

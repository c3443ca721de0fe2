/*
 * Builds a dialog from one table of controls and leaves their final places to the layout rules.
 * The table feeds the template, the starting sizes and the list of ids, so a row added there
 * reaches all three. When the dialog starts, it gives the controls their fonts and scaled sizes,
 * then loads the layout and hands over its rules. Later messages are offered to the splitter
 * handling first, then to the resizable layout, and last to the base dialog.
 */
#include "FindFilesSample.h"

#include <algorithm>

#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CommandIds.h"
#include "toolkit/SplitterControl.h"

namespace vuna::gallery {
namespace {

using L = FindFilesLayout;

struct SampleItem {
    const char16_t* className;
    const char16_t* text;
    int32_t id;
    uint32_t style;
    // Pixels at 96 DPI; where no rule sets an edge, these stay.
    int32_t width;
    int32_t height;
};

constexpr int32_t kHelp = int32_t(ID_HELP);
constexpr uint32_t kMultiLine = plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL;

// Rows enter the template in this order, while LayoutItems sorts the ids for printing. Each id
// must be unique, because GetDlgItem finds the controls by it. The splitter rows leave the class
// empty; MakeTemplate fills it in by id.
const SampleItem kItems[] = {
    {u"Edit", u"error|timeout|refused", L::kTopLeft, plat::ES_MULTILINE, 100, 50},
    {u"Edit", u"/var/log/*.log", L::kTopLeftLower, plat::WS_BORDER, 100, 22},
    {u"", u"", L::kHorizontalSplitter, 0, 10, 5},
    {u"Edit", u"/var/log\r\n/var/log/nginx\r\n/var/log/postgresql\r\n/srv/app/logs", L::kBottomLeft,
     kMultiLine, 10, 10},
    {u"", u"", L::kVerticalSplitter, 0, 5, 10},
    {u"Edit",
     u"syslog: 14 matches\r\nkern.log: 3 matches\r\nnginx/error.log: 41 matches\r\npostgresql/main.log: 2 "
     u"matches\r\n"
     u"app/server.log: 118 matches",
     L::kRightColumn, kMultiLine, 10, 10},
    {u"Static", u"5 files, 178 matches in 0.42 s", L::kBand, 0, 100, 20},
    {u"Button", u"&Help", kHelp, 0, 75, 23},
    {u"Button", u"C&lear", L::kButton2, 0, 75, 23},
    {u"Button", u"&Options", L::kButton1, 0, 75, 23},
    {u"Button", u"&Find", plat::IDOK, plat::BS_DEFPUSHBUTTON, 75, 23},
};

}  // namespace

// The base is constructed before m_design, so MakeTemplate is static and cannot read the design
// size; OnInitDialog applies that later.
FindFilesSample::FindFilesSample(plat::Size design)
    : CCtlColored<plat::Dialog>(MakeTemplate()), m_design(design) {}

// The rectangles here are only placeholders: OnInitDialog resizes both the dialog and each control
// before the layout starts.
plat::DialogTemplate FindFilesSample::MakeTemplate() {
    plat::DialogTemplate t;
    t.title = u"Find in files";
    t.style = plat::WS_POPUP;
    t.rect = plat::Rect::FromSize(0, 0, 300, 200);
    for (const SampleItem& s : kItems) {
        plat::DialogItem item;
        item.className = s.className;
        item.text = s.text;
        item.id = s.id;
        item.style = s.style | plat::WS_TABSTOP;
        item.rect = plat::Rect::FromSize(4, 4, 20, 10);
        if (s.id == L::kVerticalSplitter || s.id == L::kHorizontalSplitter) {
            const int32_t direction =
                s.id == L::kVerticalSplitter ? CSplitterControl::kLeftRight : CSplitterControl::kUpDown;
            item.className = u"VunaSplitter";
            item.style = 0;
            // The direction is captured by value because the factory is stored in the item and
            // outlives this pass of the loop.
            item.make = [direction]() -> std::unique_ptr<plat::Window> {
                auto splitter = std::make_unique<CSplitterControl>();
                splitter->SetDirection(direction);
                return splitter;
            };
        }
        t.items.push_back(std::move(item));
    }
    return t;
}

std::vector<int32_t> FindFilesSample::LayoutItems() {
    std::vector<int32_t> ids;
    for (const SampleItem& s : kItems) ids.push_back(s.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Only the corner needs converting, as the size is the same in both systems. With the client
// origin at screen (200, 100), a control at screen (210, 130) is reported at (10, 30).
plat::Rect FindFilesSample::ItemRect(int32_t id) const {
    const plat::Rect screen = plat::GetWindowRect(plat::GetDlgItem(GetHwnd(), id));
    const plat::Point at = plat::ScreenToClient(GetHwnd(), screen.TopLeft());
    return plat::Rect::FromSize(at.x, at.y, screen.Width(), screen.Height());
}

// Sets the size of the whole window. That equals the client size because the template asks for
// WS_POPUP alone; a caption or border style would take its share from the client area.
void FindFilesSample::SetClientSize(int32_t width, int32_t height) const {
    plat::SetWindowPos(GetHwnd(), {}, 0, 0, width, height,
                       plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
}

// As every dialog starts: the default font, the design size, the rules, then the layout.
void FindFilesSample::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    // One vertical scale serves widths and heights alike, so the proportions of the design are
    // kept.
    const auto s = [](int32_t n) { return ResizableDialog::ScaleVertical(n); };
    for (const SampleItem& item : kItems) {
        const plat::Hwnd control = plat::GetDlgItem(hwnd, item.id);
        if (plat::HFont* font = appearance.GetDefaultFont()) plat::SetFont(control, *font, false);
        plat::SetWindowPos(control, {}, s(8), s(8), s(item.width), s(item.height),
                           plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    }
    // The controls and the client area need their scaled sizes before InitializeLayout, since the
    // layout takes this state as its start.
    SetClientSize(s(m_design.cx), s(m_design.cy));
    layout.Load();
    AddRules(layout.Rules());
    InitializeLayout();
}

bool FindFilesSample::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                           plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId == 0 && msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        // A nonzero result leaves the initial focus to the dialog manager.
        result = 1;
        return true;
    }
    if (mapId == 0 && msg == plat::WM_NOTIFY && lParam) {
        const auto& notify = *plat::UnpackPointer<const SplitterNotify>(lParam);
        // The code is tested before the position is read, because other notifications share only
        // the header. A move that the layout does not accept falls through to the handlers below.
        if (notify.header.code == SplitterNotify::kCodeMoved &&
            layout.OnSplitterMoved(*this, int32_t(notify.header.idFrom), notify.position)) {
            result = 0;
            return true;
        }
    }
    if (mapId == 0 && ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna::gallery

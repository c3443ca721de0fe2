/*
 * Shows tool bars in nine labelled rows, covering the item kinds and their hot, checked, disabled,
 * progress and failed states, the equal layout, edge lines and popups. OnShown first maps the
 * sample commands to icons, then builds and lays out the bars, and at the end sends mouse messages
 * to them, which needs the final item rectangles. Two bars report their clicks to the page, and
 * ProcessWindowMessage answers by writing the entries to show into the click's own structure.
 * m_rows owns the bars and gives Paint the label positions.
 */
#include "ToolbarPage.h"

#include <QWidget>

#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/QtBridge.h"
#include "platform/windows/StringTable.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {
namespace {

// Commands of the sample bars, each shown with an icon of the table.
struct SampleCommand {
    int32_t command;
    uint32_t iconId;
};
constexpr SampleCommand kCommands[] = {
    {42001, 10249}, {42002, 10087}, {42003, 10072}, {42004, 10134}, {42005, 10132},
    {42006, 10115}, {42007, 10101}, {42008, 10256}, {42009, 10020},
};
constexpr int32_t kLabelWidth = 150;
constexpr int32_t kMargin = 16;
constexpr int32_t kBarWidth = 560;

// The index is not checked; it has to be from 0 to 8.
int32_t Cmd(size_t i) { return kCommands[i].command; }

}  // namespace

ToolbarPage::ToolbarPage() = default;
ToolbarPage::~ToolbarPage() = default;

plat::Size ToolbarPage::GetPageSize() const {
    // The 9 is the number of AddRow calls that OnShown makes, so a new row needs it raised. Bars
    // added beside another one do not count. The width is 16 + 150 + 560 + 16 = 742 before
    // scaling.
    return {Scaled(kMargin + kLabelWidth + kBarWidth + kMargin),
            Scaled(kMargin) + 9 * (BarHeight() + Scaled(14)) + Scaled(kRoomBelow)};
}

plat::ColorRef ToolbarPage::GetBackground() const { return plat::RGB(0xE8, 0xEC, 0xF0); }

// Rows are this height plus a gap of 14 apart: with an icon of 16 and a gap of 3, a bar is 28 high
// and the tops at scale 1 are 16, 58, 100 and so on.
int32_t ToolbarPage::BarHeight() const {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    return appearance.GetIconSizeValue() + 4 * appearance.GetGap();
}

// Creates a bar at the next free row and moves m_nextTop on, so the order of calls is the order on
// the page. The returned reference stays good when more rows are added, because the bar lives on
// the heap and the row holds just its pointer.
UserToolbar& ToolbarPage::AddRow(const char16_t* label, int32_t borderLines, int32_t layoutMode,
                                 int32_t width) {
    // Zero means that no row has been placed yet.
    if (m_nextTop == 0) m_nextTop = Scaled(kMargin);
    Row row{label, std::make_unique<UserToolbar>(borderLines, layoutMode),
            plat::Rect::FromSize(Scaled(kMargin + kLabelWidth), m_nextTop, Scaled(width), BarHeight())};
    row.bar->Create(GetHwnd(), row.rect);
    m_nextTop += BarHeight() + Scaled(14);
    m_rows.push_back(std::move(row));
    return *m_rows.back().bar;
}

// The point is in the bar's own coordinates. The attribute is set before the move is sent, since
// the real pointer is somewhere else.
void ToolbarPage::Hover(UserToolbar& bar, plat::Point at) {
    // The pointer counts as over the bar, so that it keeps the hot item.
    if (QWidget* widget = plat::WidgetOf(bar.GetHwnd())) widget->setAttribute(Qt::WA_UnderMouse, true);
    plat::SendMessage(bar.GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::PackPoint(at));
}

void ToolbarPage::OnShown() {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    appearance.GetImageList();
    // AddButton is given a command and no icon, so the mapping has to be known before the bars are
    // filled.
    for (const SampleCommand& c : kCommands) appearance.MapCommandToIcon(uint32_t(c.command), c.iconId);

    // The order matters: later code picks items of these bars by position, such as item 1 for the
    // icon with an arrow.
    const auto allKinds = [](UserToolbar& b) {
        b.AddButton(Cmd(0));
        b.AddItem(Cmd(1), eToolbarItem_IconArrow, u"");
        b.AddItem(Cmd(2), eToolbarItem_Arrow, u"");
        b.AddSeparator();
        b.AddTextButton(Cmd(3), u"Find", 0);
        b.AddItem(Cmd(4), eToolbarItem_Progress, u"Reading 40 %");
        b.AddSeparator();
        b.AddItem(Cmd(5), eToolbarItem_InputField, u"error");
        b.AddItem(Cmd(6), eToolbarItem_InputField, u"");
        b.AddTextButton(Cmd(7), u"", 0);
    };
    const auto finish = [](UserToolbar& b) {
        b.UpdateLayout();
        // Bars that hold a single kind mostly have no progress item, so the result can be null
        // here.
        if (ToolbarItem* progress = b.FindItem(Cmd(4))) progress->percent = 40;
    };

    UserToolbar& plain = AddRow(u"every kind", 0, UserToolbar::kLayoutRow, kBarWidth);
    allKinds(plain);
    finish(plain);

    // One bar per kind, so that each has its hot item.
    struct HotKind {
        ToolbarItemKind kind;
        size_t command;
        const char16_t* text;
    };
    const HotKind hotKinds[] = {
        {eToolbarItem_Icon, 0, u""},
        {eToolbarItem_IconArrow, 1, u""},
        {eToolbarItem_Arrow, 2, u""},
        {eToolbarItem_Text, 3, u"Find"},
        {eToolbarItem_Progress, 4, u"Reading 40 %"},
        {eToolbarItem_InputField, 5, u"error"},
        {eToolbarItem_Text, 7, u""},
    };
    std::vector<UserToolbar*> hotBars;
    int32_t hotLeft = 0;
    for (const HotKind& k : hotKinds) {
        UserToolbar* bar = nullptr;
        // The first bar goes through AddRow and uses up one row. The others stand to its right at
        // the same top and leave m_nextTop alone, so the whole group takes a single row.
        if (hotBars.empty()) {
            bar = &AddRow(u"hot, each kind", 0, UserToolbar::kLayoutRow, kBarWidth);
        } else {
            const plat::Rect first = m_rows.back().rect;
            Row next{u"", std::make_unique<UserToolbar>(0, UserToolbar::kLayoutRow),
                     plat::Rect::FromSize(hotLeft + Scaled(8), first.top, Scaled(kBarWidth), first.Height())};
            next.bar->Create(GetHwnd(), next.rect);
            bar = next.bar.get();
            m_rows.push_back(std::move(next));
        }
        if (k.kind == eToolbarItem_Icon)
            bar->AddButton(Cmd(k.command));
        else
            bar->AddItem(Cmd(k.command), k.kind, k.text);
        finish(*bar);
        // As wide as its item needs.
        Row& row = m_rows.back();
        // The bar starts at full width because its item's rectangle is known only after the
        // layout. With the bar at 166, an item ending at 24 and a gap of 3, the right edge becomes
        // 193, and at scale 1 the next bar starts at 201.
        row.rect.right = row.rect.left + bar->GetItems()[0].rect.right + bar->GetGap2();
        plat::MoveWindow(bar->GetHwnd(), row.rect.left, row.rect.top, row.rect.Width(), row.rect.Height(),
                         true);
        hotLeft = row.rect.right;
        hotBars.push_back(bar);
    }

    UserToolbar& hotArrow = AddRow(u"hot arrow part", 0, UserToolbar::kLayoutRow, kBarWidth);
    allKinds(hotArrow);
    finish(hotArrow);

    UserToolbar& checked = AddRow(u"checked, hot + checked", 0, UserToolbar::kLayoutRow, kBarWidth);
    allKinds(checked);
    finish(checked);
    // Checked as a whole; one item is also made hot further down, once the layout has settled.
    for (const SampleCommand& c : kCommands) checked.SetChecked(c.command, true);

    UserToolbar& disabled = AddRow(u"disabled", 0, UserToolbar::kLayoutRow, kBarWidth);
    allKinds(disabled);
    finish(disabled);
    for (const SampleCommand& c : kCommands) disabled.EnableButton(c.command, false);

    UserToolbar& progress = AddRow(u"progress 40, 100, failed", 0, UserToolbar::kLayoutRow, kBarWidth);
    progress.AddItem(Cmd(4), eToolbarItem_Progress, u"Reading 40 %");
    progress.AddItem(Cmd(5), eToolbarItem_Progress, u"Done");
    progress.AddItem(Cmd(6), eToolbarItem_Progress, u"Failed at 70 %");
    progress.UpdateLayout();
    // No null test is needed, as the three items were added just above. Here commands 5 and 6
    // stand for progress items, not for the input fields they are in the other rows.
    progress.FindItem(Cmd(4))->percent = 40;
    progress.FindItem(Cmd(5))->percent = 100;
    progress.FindItem(Cmd(6))->percent = 70;
    // Or-ed in, so that state bits already set on the item are kept.
    progress.FindItem(Cmd(6))->state |= eToolbarState_Failed;

    UserToolbar& equal = AddRow(u"equal widths, frame", 0, UserToolbar::kLayoutEqual, kBarWidth);
    equal.AddTextButton(Cmd(0), u"Files", 0);
    equal.AddTextButton(Cmd(1), u"Folders", eToolbarState_Checked);
    equal.AddTextButton(Cmd(2), u"Favorites", 0);
    equal.AddTextButton(Cmd(3), u"Recent", 0);
    equal.SetFrame(true);
    equal.UpdateLayout();

    UserToolbar& edges = AddRow(u"edge lines",
                                UserToolbar::kBorderLeft | UserToolbar::kBorderRight |
                                    UserToolbar::kBorderTop | UserToolbar::kBorderBottom,
                                UserToolbar::kLayoutRow, kBarWidth / 2);
    edges.AddButton(Cmd(0));
    edges.AddButton(Cmd(1));
    edges.AddSeparator();
    edges.AddTextButton(Cmd(3), u"Find", 0);
    edges.UpdateLayout();

    // A popup list at the left, an input field with its suggestions at the right of one row.
    UserToolbar& list = AddRow(u"popup list, input", 0, UserToolbar::kLayoutRow, kBarWidth / 3);
    // Sends the bar's clicks to this page, where ProcessWindowMessage supplies the list entries.
    list.SetNotifyWindow(GetHwnd());
    list.AddButton(Cmd(0));
    list.AddItem(Cmd(1), eToolbarItem_IconArrow, u"");
    list.AddSeparator();
    list.AddButton(Cmd(2));
    list.UpdateLayout();
    const plat::Rect listRect = m_rows.back().rect;
    Row second{u"", std::make_unique<UserToolbar>(0, UserToolbar::kLayoutRow),
               plat::Rect::FromSize(listRect.left + Scaled(kBarWidth / 3 + 20), listRect.top,
                                    Scaled(kBarWidth * 2 / 3 - 20), listRect.Height())};
    second.bar->Create(GetHwnd(), second.rect);
    // Taken before the row is moved into m_rows. The move passes on the pointer and leaves the bar
    // where it is, so the reference stays valid.
    UserToolbar& input = *second.bar;
    m_rows.push_back(std::move(second));
    input.SetNotifyWindow(GetHwnd());
    input.AddButton(Cmd(3));
    input.AddItem(Cmd(5), eToolbarItem_InputField, u"Find text");
    input.AddItem(Cmd(6), eToolbarItem_Arrow, u"");
    input.UpdateLayout();

    // Lets the new windows handle their pending messages before item rectangles are read and the
    // pointer is faked.
    plat::MessageQueue::ProcessPending();
    const auto centre = [](const plat::Rect& r) {
        return plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    for (UserToolbar* bar : hotBars) {
        // The icon part of the icon with an arrow; the arrow part has its own row.
        const plat::Rect r = bar->GetItems()[0].rect;
        Hover(*bar, {r.left + 3, centre(r).y});
    }
    const plat::Rect arrowItem = hotArrow.GetItems()[1].rect;
    // Two pixels from the right edge falls in the arrow part, while the loop above aims three
    // pixels from the left, in the icon part.
    Hover(hotArrow, {arrowItem.right - 2, centre(arrowItem).y});
    Hover(checked, centre(checked.GetItems()[4].rect));
    plat::InvalidateRect(GetHwnd(), nullptr, false);
    plat::MessageQueue::ProcessPending();
    // A click on the field, which the page answers by opening it.
    const plat::Rect arrow = list.GetItems()[1].rect;
    // This press lands on the arrow part of item 1, which the page answers with the popup list.
    // The press on the input field follows after the queue has been drained.
    plat::SendMessage(list.GetHwnd(), plat::WM_LBUTTONDOWN, 0,
                      plat::PackPoint({arrow.right - 2, centre(arrow).y}));
    plat::MessageQueue::ProcessPending();
    plat::SendMessage(input.GetHwnd(), plat::WM_LBUTTONDOWN, 0,
                      plat::PackPoint(centre(input.GetItems()[1].rect)));
}

// Answers a bar's click by filling in the structure that lParam points to, which belongs to the
// sender. A click on a plain button, or one without an item, leaves it unchanged but still counts
// as handled. Other messages go to the base class.
bool ToolbarPage::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                       plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId == 0 && msg == UserToolbar::ClickMessage() && lParam) {
        auto* info = plat::UnpackPointer<ToolbarClickInfo>(lParam);
        if (info->reason == ToolbarClickInfo::kItemClick && info->item) {
            // Tested before onArrow, so an input field gets its suggestions wherever it was hit.
            if (info->item->kind == eToolbarItem_InputField) {
                info->action = ToolbarClickInfo::kInputField;
                info->text = u"timeout";
                for (const char16_t* text :
                     {u"timeout after 30 s", u"timeout in reader", u"timeout of session"})
                    info->entries.push_back({text, -1, false});
            } else if (info->onArrow) {
                info->action = ToolbarClickInfo::kPopupList;
                info->choice = 2;
                for (const char16_t* text : {u"Lines", u"Bytes", u"Time stamps", u"Delta times"})
                    info->entries.push_back({text, -1, false});
            }
        }
        result = 0;
        return true;
    }
    return GalleryPage::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

void ToolbarPage::Paint(plat::DeviceContext& dc) {
    for (const Row& row : m_rows) {
        // Centres a label taken as 15 high: a bar of 28 puts it 6 below the bar's top at scale 1.
        // Bars that share a row with an earlier one carry an empty label, so nothing is drawn over
        // their neighbour.
        const int32_t y = row.rect.top + (row.rect.Height() - Scaled(15)) / 2;
        DrawLabel(dc, Scaled(kMargin), y, row.label, plat::RGB(0x20, 0x20, 0x20));
    }
}

}  // namespace vuna::gallery

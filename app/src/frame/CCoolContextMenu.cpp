/*
 * Turns the items of opening popup menus into owner-drawn ones, measures and paints them in the
 * theme's colours, and turns them back into plain items when the menu closes. ProcessMenuMessage
 * takes the owner window's messages and passes them to the matching step. The steps share one
 * record per converted item, whose address is stored as the item's data; measuring and drawing
 * refuse items without such a record. So a popup must pass through OnInitMenuPopup first, and the
 * records must live until OnMenuClose has restored the items.
 */
#include "app/frame/CCoolContextMenu.h"

#include <algorithm>

#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/ImageList.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/core/SystemMetrics.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DrawingPrimitives.h"

namespace vuna {

namespace {

// Averages the three 8-bit channels separately, so that no carry spills into the next one: 0x10
// and 0x21 give (16 + 33) / 2 = 24, which is 0x18. Bits above the third channel come out as 0.
plat::ColorRef Mean(plat::ColorRef a, plat::ColorRef b) {
    auto channel = [&](int shift) { return (((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2 << shift; };
    return plat::ColorRef(channel(0) | channel(8) | channel(16));
}

// Converts a length designed for 96 dpi to the screen's horizontal resolution: at 144 dpi, 10
// becomes 15. The resolution is ensured before it is read, and heights are scaled by the same
// factor.
int32_t Scaled(int32_t pixels) {
    ScreenDpi& dpi = AppearanceManager::GetInstance().GetScreenDpi();
    EnsureScreenDpi(dpi);
    return plat::MulDiv(pixels, dpi.horizontal, 96);
}

// 0 without an image list, so that the layout shrinks to its fixed margins.
int32_t IconWidth() {
    int32_t cx = 0, cy = 0;
    if (plat::HImageList* list = AppearanceManager::GetInstance().GetImageList())
        plat::ImageList_GetIconSize(*list, &cx, &cy);
    return cx;
}

}  // namespace

CCoolContextMenu::CCoolContextMenu(const std::map<uint32_t, bool>* choices) : m_choices(choices) {}

// Restores items that are still converted, as their data would otherwise point to records freed
// with this object.
CCoolContextMenu::~CCoolContextMenu() { OnMenuClose(); }

std::u16string CCoolContextMenu::CutItemText(std::u16string text) {
    if (text.size() <= kMaxItemText) return text;
    size_t length = kMaxItemText;
    // A high surrogate as the last kept unit would lose its partner, so it is dropped too and the
    // text ends one unit shorter.
    if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
    text.resize(length);
    return text;
}

// Compares data with the addresses of the records and never dereferences it, so item data set by
// someone else, or 0, just yields null.
const CCoolContextMenu::ItemRecord* CCoolContextMenu::Find(uintptr_t data) const {
    for (const auto& record : m_records)
        if (uintptr_t(record.get()) == data) return record.get();
    return nullptr;
}

// May run again for a popup that is already converted: only items without a record are taken, for
// instance those added since.
void CCoolContextMenu::OnInitMenuPopup(plat::HMenu popup, bool systemMenu) {
    if (systemMenu || !popup) return;
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    // The items paint themselves; the dark brush covers the popup's edge around them.
    if (appearance.IsDarkMode())
        plat::SetMenuInfo(popup,
                          {plat::MIM_BACKGROUND | plat::MIM_APPLYTOSUBMENUS, appearance.GetMenuBrush()});
    const int32_t count = plat::GetMenuItemCount(popup);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t state = plat::GetMenuState(popup, uint32_t(i), plat::MF_BYPOSITION);
        const plat::HMenu sub = plat::GetSubMenu(popup, i);
        // A popup item's state holds its item count above the low byte.
        if (sub) state = (state & 0xFF) | plat::MF_POPUP;
        // A second record for a converted item would save the owner-drawn form as the original.
        // Submenu items need the record lookup for this, because the mask above has removed their
        // owner-draw flag.
        if (state == plat::kNoMenuItem || (state & plat::MF_OWNERDRAW) ||
            Find(plat::GetMenuItemData(popup, uint32_t(i), plat::MF_BYPOSITION)))
            continue;
        auto record = std::make_unique<ItemRecord>();
        record->submenu = sub != nullptr;
        // ModifyMenu identifies a submenu item by its popup handle and other items by their
        // command id, so one field serves both converting and restoring.
        record->idOrPopup = sub ? reinterpret_cast<uintptr_t>(sub) : plat::GetMenuItemID(popup, i);
        record->state = state & (plat::MF_GRAYED | plat::MF_DISABLED | plat::MF_CHECKED | plat::MF_DEFAULT);
        record->type = state & (plat::MF_SEPARATOR | plat::MF_POPUP);
        record->text = CutItemText(plat::GetMenuString(popup, uint32_t(i), plat::MF_BYPOSITION));
        // The command id decides the image first; an item whose index is still negative is then
        // looked up by its text.
        if (!sub) record->image = appearance.GetCommandImageIndex(uint32_t(record->idOrPopup));
        if (record->image < 0 && !record->text.empty())
            record->image = appearance.FindImageForText(record->text.c_str());
        plat::ModifyMenu(popup, uint32_t(i),
                         plat::MF_BYPOSITION | record->type | record->state | plat::MF_OWNERDRAW,
                         record->idOrPopup, record->text);
        plat::SetMenuItemData(popup, uint32_t(i), plat::MF_BYPOSITION, uintptr_t(record.get()));
        // Moving the pointer, or growing the vector later, leaves the record itself in place, so
        // the address just stored in the item stays valid.
        m_records.push_back(std::move(record));
    }
    if (std::find(m_popups.begin(), m_popups.end(), popup) == m_popups.end()) m_popups.push_back(popup);
}

// Answers false for items without a record. At 96 dpi, with 16-pixel icons, an average character
// width of 7, no extra width and a text of 100 by 16, the item becomes 32 + 14 + 10 + 100 = 156
// wide and 16 + 6 = 22 high.
bool CCoolContextMenu::OnMeasureItem(plat::MeasureItemStruct& measure) {
    const ItemRecord* record = measure.ctlType == plat::ODT_MENU ? Find(measure.itemData) : nullptr;
    if (!record) return false;
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    if (record->type & plat::MF_SEPARATOR) {
        // Half a menu line high; the width of 0 keeps a separator from widening the popup.
        measure.itemHeight = uint32_t(plat::GetSystemMetrics(plat::SM_CYMENU) / 2);
        measure.itemWidth = 0;
        return true;
    }
    plat::DeviceContext* dc = plat::GetDC(plat::Hwnd());
    // Estimate used when no device context can be had: ten characters count as 80 by 16 pixels.
    plat::Size extent{8 * int32_t(record->text.size()), 16};
    if (dc) {
        plat::HFont previous;
        if (plat::HFont* font = appearance.GetMenuFont()) previous = dc->SelectObject(*font);
        dc->GetTextExtentPoint32(record->text, &extent);
        if (previous) dc->SelectObject(previous);
        plat::ReleaseDC(plat::Hwnd(), dc);
    }
    measure.itemHeight = uint32_t(extent.cy + Scaled(6));
    int32_t width = m_extraWidth + 2 * IconWidth() + 2 * appearance.GetDefaultTextMetrics().aveCharWidth +
                    Scaled(10) + extent.cx;
    // The minimum only widens an item, and 0 or less switches it off.
    if (m_minimumWidth > 0) width = std::max(width, m_minimumWidth);
    measure.itemWidth = uint32_t(width);
    return true;
}

// Paints from back to front: row background, icon column, text, submenu arrow, check mark and
// image. The order matters, since each fill would cover what was drawn before it.
bool CCoolContextMenu::OnDrawItem(plat::DrawItemStruct& draw) {
    const ItemRecord* record = draw.ctlType == plat::ODT_MENU ? Find(draw.itemData) : nullptr;
    if (!record || !draw.hdc) return false;
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    ThemeColors& theme = appearance.GetThemeColors();
    plat::DeviceContext& dc = *draw.hdc;
    const plat::Rect item = draw.rcItem;
    const bool selected = draw.itemState & plat::ODS_SELECTED;
    const bool grayed = (draw.itemState & plat::ODS_GRAYED) || (record->state & plat::MF_GRAYED);
    const int32_t iconWidth = IconWidth();
    const int32_t column = iconWidth + Scaled(10);

    plat::ColorRef text, back;
    if (!selected) {
        text = theme[grayed ? ThemeColors::disabledText : ThemeColors::menuText].GetColor();
        back = theme[grayed ? ThemeColors::menuGrayedBack : ThemeColors::menuBack].GetColor();
    } else if (!grayed) {
        text = theme[ThemeColors::menuSelectedText].GetColor();
        back = theme[ThemeColors::menuSelectedBack].GetColor();
    } else {
        // A grayed item under the selection gets a text colour halfway between the selected and
        // the disabled one.
        text = Mean(theme[ThemeColors::menuSelectedText].GetColor(),
                    theme[ThemeColors::disabledText].GetColor());
        back = theme[ThemeColors::menuSelectedGrayedBack].GetColor();
    }
    if (plat::HFont* font = appearance.GetMenuFont()) dc.SelectObject(*font);
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(text);
    dc.FillSolidRect(item, back);
    plat::Rect cell{item.left, item.top, item.left + column, item.bottom};
    // Narrower cells are left alone, as taking a pixel off each side would turn them inside out.
    if (cell.Width() >= 2) cell.Inflate(-1, 0);
    // A selected row skips the gutter colour, so that its highlight runs across the icon column.
    if (!selected) dc.FillSolidRect(cell, theme[ThemeColors::menuGutter].GetColor());

    if (record->type & plat::MF_SEPARATOR) {
        const plat::HPen previous = dc.SelectObject(theme[ThemeColors::menuSeparator].GetPen());
        const int32_t y = item.top + item.Height() / 2;
        dc.MoveToEx(item.left, y, nullptr);
        dc.LineTo(item.right, y);
        dc.SelectObject(previous);
        return true;
    }
    plat::Rect textRect = item;
    // With 16-pixel icons at 96 dpi the column is 16 + 10 = 26 wide, and the text starts 28 pixels
    // from the item's left edge.
    textRect.left = item.left + Scaled(2) + column;
    // The part before the tab is the label, the part after it the shortcut at the right edge.
    // Without a tab, substr takes the whole text as the label. The shortcut is drawn without
    // prefix handling, so an "&" in it shows as itself.
    const size_t tab = record->text.find(u'\t');
    const uint32_t format = plat::DT_SINGLELINE | plat::DT_VCENTER;
    dc.DrawText(std::u16string_view(record->text).substr(0, tab), &textRect, format | plat::DT_LEFT);
    if (tab != std::u16string::npos) {
        plat::Rect keys = textRect;
        keys.right -= 12;
        dc.DrawText(std::u16string_view(record->text).substr(tab + 1), &keys,
                    format | plat::DT_RIGHT | plat::DT_NOPREFIX);
    }
    if (record->submenu) {
        const int32_t size = Scaled(8);
        const int32_t box = Scaled(16);
        // At 96 dpi the arrow's x is 16 - 4 = 12 pixels left of the item's right edge; in an item
        // 22 high its y is 7 below the top.
        DrawRightTriangleArrow(item.right - box + Scaled(4), item.top + (item.Height() - size) / 2, size,
                               text, dc);
    }
    bool checked = (draw.itemState & plat::ODS_CHECKED) || (record->state & plat::MF_CHECKED);
    if (!record->submenu) {
        const uint32_t id = uint32_t(record->idOrPopup);
        // An override for the command id wins over the choices, and these win over the menu's own
        // check state; either can also clear a check. Submenu items keep the menu's state.
        if (auto it = m_checkOverrides.find(id); it != m_checkOverrides.end())
            checked = it->second;
        else if (m_choices)
            if (auto choice = m_choices->find(id); choice != m_choices->end()) checked = choice->second;
    }
    int32_t image = record->image;
    if (checked) {
        // An item with its own image shows the check as a filled cell behind that image; only an
        // item without one gets the check mark icon.
        if (image >= 0)
            dc.FillSolidRect(cell, theme[ThemeColors::menuSeparator].GetColor());
        else
            image = appearance.GetImageIndex(kCheckMarkIcon);
    }
    if (image >= 0) {
        plat::HImageList* list =
            grayed ? appearance.GetDisabledMenuImageList() : appearance.GetMenuImageList();
        int32_t cx = 0, cy = 0;
        if (list) plat::ImageList_GetIconSize(*list, &cx, &cy);
        // The vertical centring distance also serves as the left inset: a 16-pixel icon in an item
        // 22 high sits 3 pixels from the top and the left.
        const int32_t d = (item.Height() - cy) / 2;
        if (list) plat::ImageList_Draw(*list, image, &dc, item.left + d, item.top + d, plat::ILD_TRANSPARENT);
    }
    return true;
}

// Each item gets back its saved type, state and text, and its data is reset to 0. The records are
// freed only after this loop, which reads them. With nothing converted the call does nothing, so
// the closing message and the destructor may both make it.
void CCoolContextMenu::OnMenuClose() {
    for (plat::HMenu popup : m_popups) {
        // A popup may have been destroyed since it was converted; its handle is then skipped.
        if (!plat::IsMenu(popup)) continue;
        const int32_t count = plat::GetMenuItemCount(popup);
        for (int32_t i = 0; i < count; ++i) {
            const ItemRecord* record = Find(plat::GetMenuItemData(popup, uint32_t(i), plat::MF_BYPOSITION));
            if (!record) continue;
            plat::ModifyMenu(popup, uint32_t(i), plat::MF_BYPOSITION | record->type | record->state,
                             record->idOrPopup, record->text);
            plat::SetMenuItemData(popup, uint32_t(i), plat::MF_BYPOSITION, 0);
        }
    }
    m_popups.clear();
    m_records.clear();
}

// True means the message is answered and result is set; false leaves it to the caller, as for
// items that have no record here.
bool CCoolContextMenu::ProcessMenuMessage(plat::Hwnd owner, plat::MsgId msg, plat::WParam wParam,
                                          plat::LParam lParam, plat::LResult& result) {
    switch (msg) {
        case plat::WM_DRAWITEM:
            if (!OnDrawItem(*reinterpret_cast<plat::DrawItemStruct*>(lParam))) return false;
            result = 1;
            return true;
        case plat::WM_MEASUREITEM:
            if (!OnMeasureItem(*reinterpret_cast<plat::MeasureItemStruct*>(lParam))) return false;
            result = 1;
            return true;
        case plat::WM_INITMENUPOPUP:
            // A nonzero high word marks the window's system menu, which keeps its normal look.
            if (plat::HiWord(uintptr_t(lParam)) != 0) return false;
            OnInitMenuPopup(reinterpret_cast<plat::HMenu>(wParam), false);
            result = 0;
            return true;
        case plat::WM_MENUSELECT: {
            static const plat::MsgId trackItem = plat::RegisterWindowMessage(u"Menu::TrackItem");
            // The owner handles this message before SendMessage returns, so at the closing
            // selection it still finds the items converted.
            plat::SendMessage(owner, trackItem, wParam, lParam);
            // Flags of 0xFFFF together with a null menu handle are how the system reports that the
            // menu has closed.
            if (plat::HiWord(uintptr_t(wParam)) == 0xFFFF && lParam == 0) OnMenuClose();
            return false;
        }
        default:
            return false;
    }
}

}  // namespace vuna

/*
 * Shows two edit fields, each with its suggestion popup open beneath it, one with paths and one
 * with commands and images. OnShown creates both fields, shows each popup against its field's
 * window rectangle, ties the two together and moves the selection by the same call an arrow key
 * would lead to. The focus goes to the path field at the very end. The item lists are built afresh
 * by the two helper functions.
 */
#include "SuggestPage.h"

#include <string>
#include <vector>

#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/IconTable.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {

namespace {

constexpr int32_t kMargin = 16;
constexpr int32_t kFieldWidth = 260;
constexpr int32_t kFieldHeight = 24;

std::vector<SuggestItem> PathItems() {
    const char16_t* const names[] = {
        u"/var/log/syslog",          u"/var/log/syslog.1",         u"/var/log/syslog.2.gz",
        u"/var/log/system-update/",  u"/var/log/sysstat/",         u"/var/log/systemd-journal/",
        u"/var/log/sysadmin-notes",  u"/var/log/syslog-ng/",       u"/var/log/sysbench.log",
        u"/var/log/sys-monitor.log", u"/var/log/sysctl-apply.log", u"/var/log/sysupgrade.log",
    };
    std::vector<SuggestItem> items;
    for (const char16_t* name : names) {
        SuggestItem item;
        item.text = name;
        items.push_back(item);
    }
    // Tied to the ten SelectNext calls in OnShown: from no selection, the first reaches index 0
    // and the tenth index 9. Moving the highlight means changing that count too.
    items[9].highlighted = true;
    return items;
}

std::vector<SuggestItem> CommandItems() {
    const char16_t* const names[] = {u"Find in files", u"Filter lines", u"Follow the tail", u"Find next"};
    std::vector<SuggestItem> items;
    const auto& icons = GetIconTable();
    for (size_t i = 0; i < std::size(names); ++i) {
        SuggestItem item;
        item.text = names[i];
        // The third command gets -1 in place of an icon id, so the popup also shows an entry
        // without an image. The others take table entries 0, 7 and 21, wrapped to the table's
        // size, which must not be zero.
        item.image = i == 2 ? -1 : int32_t(icons[(i * 7) % icons.size()].iconId);
        items.push_back(item);
    }
    return items;
}

}  // namespace

SuggestPage::SuggestPage() = default;
SuggestPage::~SuggestPage() = default;

// Two fields and three margins: 16 * 3 + 260 * 2 = 568 before scaling. The second field starts at
// 16 * 2 + 260 = 292, and Paint puts its caption at the same place.
plat::Size SuggestPage::GetPageSize() const { return {Scaled(kMargin * 3 + kFieldWidth * 2), Scaled(300)}; }

plat::ColorRef SuggestPage::GetBackground() const {
    return AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack].GetColor();
}

void SuggestPage::OnShown() {
    const plat::Hwnd page = GetHwnd();
    const plat::Rect path =
        plat::Rect::FromSize(Scaled(kMargin), Scaled(40), Scaled(kFieldWidth), Scaled(kFieldHeight));
    const plat::Rect command = plat::Rect::FromSize(Scaled(kMargin * 2 + kFieldWidth), Scaled(40),
                                                    Scaled(kFieldWidth), Scaled(kFieldHeight));
    // The path field is not tried when the command field fails. Either failure leaves the page
    // without popups, since both need the window of their field.
    if (!m_commandEdit.Create(page, command, u"Fi", plat::WS_VISIBLE) ||
        !m_pathEdit.Create(page, path, u"/var/log/sys", plat::WS_VISIBLE)) {
        return;
    }
    m_pathEdit.SetText(u"/var/log/sys");
    m_commandPopup.Show(plat::GetWindowRect(m_commandEdit.GetHwnd()), 8, CommandItems(),
                        m_commandEdit.GetHwnd(), true, true);
    // Read after Show, because nothing on this page creates the popup's window earlier.
    m_commandEdit.SetPopupWindow(m_commandPopup.GetHwnd());
    m_commandPopup.SelectNext();

    m_pathPopup.Show(plat::GetWindowRect(m_pathEdit.GetHwnd()), 8, PathItems(), m_pathEdit.GetHwnd(), true,
                     false);
    m_pathEdit.SetPopupWindow(m_pathPopup.GetHwnd());
    // Down to the highlighted entry, as the arrow keys in the field would go.
    for (int i = 0; i < 10; ++i) m_pathPopup.SelectNext();
    // Last, so that creating and showing the other windows cannot take the focus away from the
    // path field.
    plat::SetFocus(m_pathEdit.GetHwnd());
}

void SuggestPage::Paint(plat::DeviceContext& dc) {
    const plat::ColorRef text =
        AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::windowText].GetColor();
    DrawLabel(dc, Scaled(kMargin), Scaled(16), u"Path with suggestions", text, true);
    DrawLabel(dc, Scaled(kMargin * 2 + kFieldWidth), Scaled(16), u"Command with images", text, true);
}

}  // namespace vuna::gallery

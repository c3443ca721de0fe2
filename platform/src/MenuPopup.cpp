#include "platform/MenuPopup.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <utility>
#include <vector>

#include "MenuObject.h"
#include "platform/Menu.h"
#include "platform/MenuConstants.h"
#include "platform/MessageParams.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/QtBridge.h"
#include "platform/Window.h"

namespace plat {

namespace {

MenuPopupChooser& Chooser() {
    static MenuPopupChooser chooser;
    return chooser;
}

bool Disabled(uint32_t state) { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }

void Notify(Hwnd owner, HMenu menu, int32_t position, bool notify) {
    if (notify) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WParam>(menu), MakeLParam(position, 0));
}

// Fills target from the model as it is now; sub-menus fill themselves when they open, after the
// owner had its WM_INITMENUPOPUP.
void Fill(QMenu& target, HMenu menu, Hwnd owner, bool notify) {
    target.clear();
    for (int32_t i = 0; i < GetMenuItemCount(menu); ++i) {
        const uint32_t state = GetMenuState(menu, uint32_t(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            target.addSeparator();
            continue;
        }
        const QString text = QString::fromStdU16String(GetMenuString(menu, uint32_t(i), MF_BYPOSITION));
        if (const HMenu sub = GetSubMenu(menu, i)) {
            QMenu* child = target.addMenu(text);
            child->setEnabled(!Disabled(state));
            // Qt only opens a menu with actions: a placeholder until the model fills it.
            child->addAction(QString())->setEnabled(false);
            QObject::connect(child, &QMenu::aboutToShow, child, [child, sub, owner, i, notify] {
                if (!IsMenu(sub)) return;
                Notify(owner, sub, i, notify);
                if (IsMenu(sub)) Fill(*child, sub, owner, notify);
            });
            continue;
        }
        QAction* action = target.addAction(text);
        action->setData(GetMenuItemID(menu, i));
        action->setEnabled(!Disabled(state));
        if (state & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

// The path of sub-menus (with their positions) from menu to the item with command, which must be
// an enabled command at every level; false when there is none.
bool PathTo(HMenu menu, uint32_t command, std::vector<std::pair<HMenu, int32_t>>& path) {
    for (int32_t i = 0; i < GetMenuItemCount(menu); ++i) {
        const uint32_t state = GetMenuState(menu, uint32_t(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) continue;
        if (const HMenu sub = GetSubMenu(menu, i)) {
            if (Disabled(state)) continue;
            path.emplace_back(sub, i);
            if (PathTo(sub, command, path)) return true;
            path.pop_back();
        } else if (GetMenuItemID(menu, i) == command) {
            return true;
        }
    }
    return false;
}

// Whether the chosen command is an enabled item of the model now, its sub-menus opened first.
bool Choosable(HMenu menu, uint32_t command, Hwnd owner, bool notify) {
    std::vector<std::pair<HMenu, int32_t>> path;
    if (!PathTo(menu, command, path)) return false;
    for (const auto& [sub, position] : path) Notify(owner, sub, position, notify);
    // The owner may have changed the items while the sub-menus opened.
    path.clear();
    if (!PathTo(menu, command, path)) return false;
    HMenu holder = path.empty() ? menu : path.back().first;
    return !Disabled(GetMenuState(holder, command, MF_BYCOMMAND));
}

}  // namespace

MenuPopupChooser SetMenuPopupChooser(MenuPopupChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

namespace detail {

uint32_t TrackMenuPopup(HMenu menu, uint32_t flags, int32_t x, int32_t y, Hwnd owner, bool notifyTop) {
    if (!IsWindow(owner) || !IsMenu(menu)) return 0;
    const bool notify = !(flags & TPM_NONOTIFY);
    Notify(owner, menu, 0, notify && notifyTop);
    if (!IsMenu(menu)) return 0;
    uint32_t command = 0;
    if (Chooser()) {
        command = Chooser()(menu, {x, y});
        if (command != 0 && (!IsMenu(menu) || !Choosable(menu, command, owner, notify))) command = 0;
    } else {
        QMenu qmenu(WidgetOf(owner));
        Fill(qmenu, menu, owner, notify);
        QPoint at(x, y);
        const QSize size = qmenu.sizeHint();
        if (flags & TPM_RIGHTALIGN)
            at.rx() -= size.width();
        else if (flags & TPM_CENTERALIGN)
            at.rx() -= size.width() / 2;
        if (flags & TPM_BOTTOMALIGN)
            at.ry() -= size.height();
        else if (flags & TPM_VCENTERALIGN)
            at.ry() -= size.height() / 2;
        // Qt lets only enabled actions trigger.
        if (QAction* chosen = qmenu.exec(at)) command = chosen->data().toUInt();
    }
    // The close form: the owner puts back what it changed for the menu's time.
    if (notify && IsWindow(owner)) SendMessage(owner, WM_MENUSELECT, MakeWParam(0, 0xFFFF), 0);
    if (command == 0) return 0;
    if (flags & TPM_RETURNCMD) return command;
    PostMessage(owner, WM_COMMAND, command, 0);
    return 1;
}

}  // namespace detail

uint32_t TrackPopupMenu(HMenu menu, uint32_t flags, int32_t x, int32_t y, Hwnd owner) {
    return detail::TrackMenuPopup(menu, flags, x, y, owner, true);
}

}  // namespace plat

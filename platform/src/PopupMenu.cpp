/*
 * Keeps a menu as a list of items, nested through shared sub-menus, and builds a QMenu from it
 * only for the time it is shown. TrackPopupMenu lets the owner adjust the menu, gets a command id
 * from the installed chooser or the QMenu, looks that id up in the list again and hands it over by
 * return value or posted message. Checks and greying live in the item flags, so a change made
 * between two showings appears in the next.
 */
#include "platform/windows/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/windows/MessageFilterHook.h"
#include "platform/windows/Window.h"

namespace plat {

namespace {

PopupMenuChooser& Chooser() {
    static PopupMenuChooser chooser;
    return chooser;
}

void Fill(QMenu& target, const PopupMenu& menu) {
    for (const PopupMenu::Item& item : menu.Items()) {
        if (item.flags & MF_SEPARATOR) {
            target.addSeparator();
            continue;
        }
        const QString text = QString::fromStdU16String(item.text);
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        // An entry flagged as a sub-menu but holding none falls through and becomes a plain action
        // with id 0.
        if ((item.flags & MF_POPUP) && item.sub) {
            QMenu* sub = target.addMenu(text);
            sub->setEnabled(enabled);
            Fill(*sub, *item.sub);
            continue;
        }
        QAction* action = target.addAction(text);
        // The id travels in the action's data; TrackPopupMenu reads it back after exec.
        action->setData(item.id);
        action->setEnabled(enabled);
        if (item.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

}  // namespace

void PopupMenu::AppendItem(uint32_t id, std::u16string_view text, uint32_t flags) {
    // MF_POPUP is stripped because an item added here has no sub-menu to open.
    m_items.push_back({flags & ~MF_POPUP, id, std::u16string(text), nullptr});
}

void PopupMenu::AppendSeparator() { m_items.push_back({MF_SEPARATOR, 0, {}, nullptr}); }

void PopupMenu::AppendSubMenu(std::shared_ptr<PopupMenu> sub, std::u16string_view text, uint32_t flags) {
    m_items.push_back({flags | MF_POPUP, 0, std::u16string(text), std::move(sub)});
}

const PopupMenu::Item* PopupMenu::Find(uint32_t id) const {
    return const_cast<PopupMenu*>(this)->FindMutable(id);
}

// Searches depth first in list order, so the first of several equal ids wins. An item with a
// sub-menu is searched through but not matched itself.
PopupMenu::Item* PopupMenu::FindMutable(uint32_t id) {
    for (Item& item : m_items) {
        if (item.sub) {
            if (Item* found = item.sub->FindMutable(id)) return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

bool PopupMenu::Check(uint32_t id, bool checked) {
    Item* item = FindMutable(id);
    if (item) item->flags = checked ? (item->flags | MF_CHECKED) : (item->flags & ~MF_CHECKED);
    return item != nullptr;
}

bool PopupMenu::Enable(uint32_t id, bool enabled) {
    Item* item = FindMutable(id);
    if (item) item->flags = enabled ? (item->flags & ~(MF_GRAYED | MF_DISABLED)) : (item->flags | MF_GRAYED);
    return item != nullptr;
}

// Returns the replaced chooser so that the caller can put it back; an empty one brings back the
// QMenu.
PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

uint32_t TrackPopupMenu(const PopupMenu& menu, uint32_t flags, int32_t x, int32_t y, Hwnd owner) {
    if (!IsWindow(owner)) {
        return 0;
    }
    if (!(flags & TPM_NONOTIFY)) {
        // Sent rather than posted: the owner's changes must be finished before the items are read
        // below.
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WParam>(&menu), 0);
    }
    uint32_t command = 0;
    if (Chooser()) {
        command = Chooser()(menu, {x, y});
    } else {
        QMenu qmenu(WidgetOf(owner));
        Fill(qmenu, menu);
        QPoint at(x, y);
        const QSize size = qmenu.sizeHint();
        // The point names the edge chosen by the flags: x 100 with TPM_RIGHTALIGN and a width of
        // 40 puts the left edge at 60.
        if (flags & TPM_RIGHTALIGN)
            at.rx() -= size.width();
        else if (flags & TPM_CENTERALIGN)
            at.rx() -= size.width() / 2;
        if (flags & TPM_BOTTOMALIGN)
            at.ry() -= size.height();
        else if (flags & TPM_VCENTERALIGN)
            at.ry() -= size.height() / 2;
        const detail::ModalLoopScope scope(MSGF_MENU);
        if (QAction* chosen = qmenu.exec(at)) command = chosen->data().toUInt();
    }
    // Command 0 means that nothing was chosen. The lookup also turns down an unknown or greyed id,
    // which a chooser is free to return.
    const PopupMenu::Item* item = command ? menu.Find(command) : nullptr;
    if (!item || (item->flags & (MF_GRAYED | MF_DISABLED))) {
        return 0;
    }
    if (flags & TPM_RETURNCMD) {
        return command;
    }
    PostMessage(owner, WM_COMMAND, command, 0);
    return 1;
}

}  // namespace plat

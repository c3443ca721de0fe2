#include "platform/windows/MenuPopup.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "GdiObjects.h"
#include "MenuObject.h"
#include "SurfaceAccess.h"
#include "platform/core/OwnerDrawItem.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/windows/MessageFilterHook.h"
#include "platform/windows/Window.h"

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

// A Qt popup of one menu of the model. Owner-drawn items (MF_OWNERDRAW) are measured and drawn by
// the owner through WM_MEASUREITEM and WM_DRAWITEM, as in a native menu; a highlighted item is
// reported to the owner with WM_MENUSELECT; the menu's background brush paints the popup.
class ModelMenu : public QMenu {
public:
    struct Item {
        int32_t position = 0;
        uint32_t id = 0;  // the command, or 0 for a sub-menu
        uint32_t flags = 0;
    };

    ModelMenu(HMenu menu, Hwnd owner, bool notify, QWidget* parent);

    void Fill();
    HMenu Model() const { return m_menu; }
    Hwnd Owner() const { return m_owner; }
    const Item* Find(const QAction* action) const {
        const auto it = m_items.find(action);
        return it == m_items.end() ? nullptr : &it->second;
    }
    // WM_MEASUREITEM once per item and fill, as a native menu measures once per showing.
    QSize Measure(const QAction* action, const Item& item) const;
    void Draw(const Item& item, QPainter& painter, const QRect& rect, bool selected) const;
    std::optional<QColor> Background() const;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        // Lets the style find the item it is asked about.
        if (const Item* item = Find(action); item && (item->flags & MF_OWNERDRAW))
            option->styleObject = const_cast<QAction*>(action);
    }

private:
    QAction* Add(QAction* action, int32_t position, uint32_t id, uint32_t flags);

    HMenu m_menu;
    Hwnd m_owner;
    bool m_notify;
    std::map<const QAction*, Item> m_items;
    mutable std::map<const QAction*, QSize> m_measured;
};

class ModelMenuStyle : public QProxyStyle {
public:
    static ModelMenuStyle* Instance() {
        // Qt deletes it with the application; menus only live while one runs.
        static QPointer<ModelMenuStyle> style;
        if (!style) {
            style = new ModelMenuStyle;
            style->setParent(QCoreApplication::instance());
        }
        return style;
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem)
            if (const auto [menu, action, item] = OwnerDrawn(option, widget); item)
                return menu->Measure(action, *item);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem) {
            if (const auto [menu, action, item] = OwnerDrawn(option, widget); item) {
                menu->Draw(*item, *painter, option->rect, option->state & State_Selected);
                return;
            }
        }
        if (element == CE_MenuEmptyArea)
            if (const auto* menu = dynamic_cast<const ModelMenu*>(widget))
                if (const std::optional<QColor> back = menu->Background()) {
                    painter->fillRect(option->rect, *back);
                    return;
                }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelMenu || element == PE_FrameMenu)
            if (const auto* menu = dynamic_cast<const ModelMenu*>(widget))
                if (const std::optional<QColor> back = menu->Background()) {
                    if (element == PE_PanelMenu) painter->fillRect(option->rect, *back);
                    // A border that shows on dark and light backgrounds alike.
                    painter->setPen(back->lightness() < 128 ? back->lighter(220) : back->darker(140));
                    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
                    return;
                }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // A native popup's edge: a one-pixel frame and two pixels of its background inside it.
        if (dynamic_cast<const ModelMenu*>(widget)) {
            if (metric == PM_MenuPanelWidth) return 1;
            if (metric == PM_MenuHMargin || metric == PM_MenuVMargin) return 2;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    struct Hit {
        const ModelMenu* menu = nullptr;
        const QAction* action = nullptr;
        const ModelMenu::Item* item = nullptr;
    };
    static Hit OwnerDrawn(const QStyleOption* option, const QWidget* widget) {
        const auto* menu = dynamic_cast<const ModelMenu*>(widget);
        const auto* action = option ? qobject_cast<const QAction*>(option->styleObject) : nullptr;
        if (!menu || !action) return {};
        const ModelMenu::Item* item = menu->Find(action);
        if (!item || !(item->flags & MF_OWNERDRAW)) return {};
        return {menu, action, item};
    }
};

ModelMenu::ModelMenu(HMenu menu, Hwnd owner, bool notify, QWidget* parent)
    : QMenu(parent), m_menu(menu), m_owner(owner), m_notify(notify) {
    setStyle(ModelMenuStyle::Instance());
    QObject::connect(this, &QMenu::hovered, this, [this](QAction* action) {
        const Item* item = Find(action);
        if (!item || !m_notify || !IsWindow(m_owner) || !IsMenu(m_menu)) return;
        // A sub-menu is named by its position, a command by its id.
        const int32_t which = (item->flags & MF_POPUP) ? item->position : int32_t(item->id);
        const uint32_t flags =
            (item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_OWNERDRAW)) | MF_HILITE;
        SendMessage(m_owner, WM_MENUSELECT, MakeWParam(which, int32_t(flags)),
                    reinterpret_cast<LParam>(m_menu));
    });
}

QAction* ModelMenu::Add(QAction* action, int32_t position, uint32_t id, uint32_t flags) {
    m_items[action] = {position, id, flags};
    return action;
}

// Fills the popup from the model as it is now; sub-menus fill themselves when they open, after the
// owner had its WM_INITMENUPOPUP.
void ModelMenu::Fill() {
    clear();
    m_items.clear();
    m_measured.clear();
    for (int32_t i = 0; i < GetMenuItemCount(m_menu); ++i) {
        const MenuObject* model = detail::LiveMenu(m_menu);
        if (!model || size_t(i) >= model->items.size()) break;
        // The item's own flags: the state of a sub-menu item holds its item count in their place.
        const uint32_t state = model->items[size_t(i)].flags;
        const HMenu sub = GetSubMenu(m_menu, i);
        const bool ownerDrawn = state & MF_OWNERDRAW;
        if ((state & MF_SEPARATOR) && !ownerDrawn) {
            addSeparator();
            continue;
        }
        QString text = QString::fromStdU16String(GetMenuString(m_menu, uint32_t(i), MF_BYPOSITION));
        // The owner draws the key text; Qt would add room for it.
        if (ownerDrawn) text = text.left(text.indexOf(u'\t'));
        if (sub) {
            auto* child = new ModelMenu(sub, m_owner, m_notify, this);
            child->setTitle(text);
            Add(addMenu(child), i, 0, state)->setEnabled(!Disabled(state));
            // Qt only opens a menu with actions: a placeholder until the model fills it.
            child->addAction(QString())->setEnabled(false);
            const Hwnd owner = m_owner;
            const bool notify = m_notify;
            QObject::connect(child, &QMenu::aboutToShow, child, [child, sub, owner, i, notify] {
                if (!IsMenu(sub)) return;
                Notify(owner, sub, i, notify);
                if (IsMenu(sub)) child->Fill();
            });
            continue;
        }
        QAction* action = Add(addAction(text), i, GetMenuItemID(m_menu, i), state);
        action->setData(GetMenuItemID(m_menu, i));
        // An owner-drawn separator is drawn, never chosen.
        action->setEnabled(!Disabled(state) && !(state & MF_SEPARATOR));
        if (state & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

QSize ModelMenu::Measure(const QAction* action, const Item& item) const {
    if (const auto it = m_measured.find(action); it != m_measured.end()) return it->second;
    MeasureItemStruct measure{ODT_MENU, 0, item.id,
                              0,        0, GetMenuItemData(m_menu, uint32_t(item.position), MF_BYPOSITION)};
    if (IsWindow(m_owner)) SendMessage(m_owner, WM_MEASUREITEM, 0, reinterpret_cast<LParam>(&measure));
    // Qt leaves out items of no width: a separator measured 0 wide still takes its height.
    const QSize size(std::max(int(measure.itemWidth), 1), std::max(int(measure.itemHeight), 1));
    m_measured[action] = size;
    return size;
}

void ModelMenu::Draw(const Item& item, QPainter& painter, const QRect& rect, bool selected) const {
    if (rect.isEmpty()) return;
    // The owner draws into a context of the item's size; the picture goes where Qt put the item.
    Surface surface(Size{rect.width(), rect.height()},
                    Background() ? FromQRgb(Background()->rgb()) : RGB(255, 255, 255));
    DeviceContext dc(surface);
    DrawItemStruct draw;
    draw.ctlType = ODT_MENU;
    draw.itemId = item.id;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (selected ? ODS_SELECTED : 0) | ((item.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                     ((item.flags & MF_DISABLED) ? ODS_DISABLED : 0) |
                     ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0);
    draw.menu = reinterpret_cast<uintptr_t>(m_menu);
    draw.hdc = &dc;
    draw.rcItem = {0, 0, rect.width(), rect.height()};
    draw.itemData = GetMenuItemData(m_menu, uint32_t(item.position), MF_BYPOSITION);
    if (IsWindow(m_owner)) SendMessage(m_owner, WM_DRAWITEM, 0, reinterpret_cast<LParam>(&draw));
    painter.drawImage(rect.topLeft(), SurfaceAccess::Image(surface));
}

std::optional<QColor> ModelMenu::Background() const {
    const MenuObject* menu = detail::LiveMenu(m_menu);
    if (!menu || !menu->background) return std::nullopt;
    const std::shared_ptr<BrushData> brush = Brushes().Find(menu->background);
    if (!brush || brush->null) return std::nullopt;
    return ToQColor(brush->color);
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
        ModelMenu qmenu(menu, owner, notify, WidgetOf(owner));
        qmenu.Fill();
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
        const detail::ModalLoopScope scope(MSGF_MENU);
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

/*
 * Turns Qt's screen, DPI and palette notifications into window messages. Install creates one
 * Watcher, which filters application events and follows the screens present at the start and those
 * added later. Display and theme changes go to all non-child windows, while a DPI change goes only
 * to windows on that screen, with a rectangle scaled to the new DPI.
 */
#include "platform/shell/DisplayChangeWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <map>
#include <vector>

#include "WindowManager.h"
#include "platform/core/Codes.h"
#include "platform/windows/Dpi.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Monitor.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"

namespace plat {

namespace {

// The result is a separate list, so message handlers that create or destroy windows do not disturb
// the loops that walk it.
std::vector<Hwnd> TopLevelWindows() {
    std::vector<Hwnd> out;
    for (Hwnd hwnd : WindowManager::Instance().AllWindows()) {
        if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
            out.push_back(hwnd);
        }
    }
    return out;
}

void Broadcast(MsgId msg, WParam wParam = 0, LParam lParam = 0) {
    for (Hwnd hwnd : TopLevelWindows()) {
        SendMessage(hwnd, msg, wParam, lParam);
    }
}

void DpiChanged(QScreen* screen, int32_t oldDpi, int32_t newDpi) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Monitor handles are the screen's position in Qt's list plus one, so the first screen is 1
    // and a screen not in the list gives 0.
    const HMonitor monitor = HMonitor(screens.indexOf(screen) + 1);
    for (Hwnd hwnd : TopLevelWindows()) {
        if (MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST) != monitor) {
            continue;
        }
        const Rect now = GetWindowRect(hwnd);
        // Without a known old DPI the ratio becomes 1 and the window keeps its size.
        const int32_t base = oldDpi > 0 ? oldDpi : newDpi;
        // The top left corner stays and the size scales: 800 wide going from 96 to 144 DPI gives
        // 800 * 144 / 96 = 1200. Multiplying first keeps the integer division from losing the
        // ratio.
        Rect suggested =
            Rect::FromSize(now.left, now.top, now.Width() * newDpi / base, now.Height() * newDpi / base);
        SendMessage(hwnd, WM_DPICHANGED, MakeWParam(newDpi, newDpi), reinterpret_cast<LParam>(&suggested));
    }
}

class Watcher : public QObject {
public:
    Watcher() {
        // The cast is not checked here; Install creates a Watcher only once a QGuiApplication
        // exists.
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        app->installEventFilter(this);
        for (QScreen* screen : QGuiApplication::screens()) {
            Watch(screen);
        }
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            Watch(screen);
            Broadcast(WM_DISPLAYCHANGE);
        });
        connect(app, &QGuiApplication::screenRemoved, this, [] { Broadcast(WM_DISPLAYCHANGE); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object also sees events meant for other objects, hence the
        // test on watched.
        if (watched == QCoreApplication::instance() &&
            (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)) {
            Broadcast(WM_THEMECHANGED);
            Broadcast(WM_SYSCOLORCHANGE);
        }
        return false;
    }

private:
    void Watch(QScreen* screen) {
        m_dpi[screen] = int32_t(screen->logicalDotsPerInch());
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this, screen](qreal value) {
            const int32_t next = int32_t(value);
            if (next != m_dpi[screen]) {
                // The old value is needed for scaling, so the map is updated only after the
                // windows have been told.
                DpiChanged(screen, m_dpi[screen], next);
                m_dpi[screen] = next;
            }
        });
        connect(screen, &QObject::destroyed, this, [this, screen] { m_dpi.erase(screen); });
        connect(screen, &QScreen::geometryChanged, this, [] { Broadcast(WM_DISPLAYCHANGE); });
    }

    // The DPI each screen had, for the old size of the suggested rectangle.
    std::map<QScreen*, int32_t> m_dpi;
};

}  // namespace

void DisplayChangeWatcher::Install() {
    static Watcher* watcher = nullptr;
    if (!watcher && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        watcher = new Watcher;
        watcher->setParent(QCoreApplication::instance());
    }
}

}  // namespace plat

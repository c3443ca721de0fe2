/*
 * Drives the tip beside a log row and the picture taken of a context menu. ShowHoverPopup and
 * HideHoverPopup work on the title tip that CreateTips makes for this window and DestroyTips
 * removes, so no handle to it is kept here. A menu picture takes two steps: ShootNextMenu stores a
 * path, and ScheduleMenuShot uses it up and leaves the grabbing to a timer.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <utility>

#include "ViewFrame.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "toolkit/TitleTip.h"
#include "views/CLargeFileView.h"

namespace vuna::viewwindow {

void ViewFrame::CreateTips() { CreateTitleTip(GetHwnd()); }

void ViewFrame::DestroyTips() { DestroyTitleTip(); }

void ViewFrame::ShowHoverPopup(CLargeFileView* view, int64_t line, const std::u16string& text,
                               int64_t connection) {
    std::printf("hover-popup %lld %s\n", static_cast<long long>(line + 1), Orvik::toUtf8(text).c_str());
    std::fflush(stdout);
    if (!view || connection != 0) {
        return;
    }
    // Beside the row, right of the pointer, as a plain rectangle.
    const plat::Rect row = view->GetLineRect(line, -1);
    const plat::Point at{view->GetLayout().clientRect.left + 24, row.bottom};
    ShowTitleTip(&at, false, view->GetHwnd(), text, u"", -1, CTitleTip::kRectangle);
}

void ViewFrame::HideHoverPopup() { HideTitleTip(); }

bool ViewFrame::ScheduleMenuShot() {
    if (m_menuShotPath.empty()) {
        return false;
    }
    // Emptying the member limits the request to one menu; the timer works on its own copy of the
    // path.
    const std::string path = std::exchange(m_menuShotPath, std::string());
    QWidget* window = plat::WidgetOf(GetHwnd());
    // Runs inside the menu's own loop, once it is on the screen.
    QTimer::singleShot(600, [path, window] {
        QScreen* screen = QGuiApplication::primaryScreen();
        // The menu is a window of its own, so the screen area under the frame is grabbed; menu
        // parts outside the frame are cut off.
        if (screen && window) {
            const QPoint origin = window->mapToGlobal(QPoint(0, 0));
            const QImage image =
                screen->grabWindow(0, origin.x(), origin.y(), window->width(), window->height()).toImage();
            if (!image.isNull() && image.save(QString::fromStdString(path), "PNG")) {
                std::printf("menu-shot %s %dx%d\n", path.c_str(), image.width(), image.height());
                std::fflush(stdout);
            }
        }
        // Closing does not depend on the picture: a failed save must not leave the menu's loop
        // waiting for a choice.
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    return true;
}

}  // namespace vuna::viewwindow

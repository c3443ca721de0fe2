/*
 * Answers system metric queries: screen size comes from Qt's primary screen, while the other sizes
 * are pixel counts for 96 dpi scaled to the screen's dpi. An index not handled here gives 0.
 */
#include "platform/core/SystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/windows/Dpi.h"
#include "platform/core/MulDiv.h"

namespace plat {

int32_t GetSystemMetrics(int32_t index) {
    const int32_t dpi = GetScreenDpi();
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            const QScreen* screen = QGuiApplication::primaryScreen();
            if (!screen) {
                return 0;
            }
            return index == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
        }
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            // At 192 dpi this is 17 * 192 / 96 = 34.
            return MulDiv(17, dpi, 96);
        case SM_CXICON:
        case SM_CYICON:
            return MulDiv(32, dpi, 96);
        case SM_CXEDGE:
        case SM_CYEDGE:
            return MulDiv(2, dpi, 96);
        case SM_CXSMICON:
        case SM_CYSMICON:
            return MulDiv(16, dpi, 96);
        default:
            return 0;
    }
}

}  // namespace plat

/*
 * Reports the view's drop targets as text, and saves the part of the screen under the test window
 * as a PNG. Both read the frame's current state, print one line to standard output and flush it,
 * so that a program reading the pipe gets the result while the script still runs. A missing
 * selector counts as a result, while a missing window or an unwritable picture fails the step.
 */
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <cstdio>

#include "ScriptRunner.h"
#include "ViewFrame.h"
#include "platform/QtBridge.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/CLargeFileView.h"
#include "views/DragTargetSelectorWnd.h"

namespace vuna::viewwindow {

bool ScriptRunner::PrintDropTargets() {
    CLargeFileView* view = m_frame.View();
    const DragTargetSelectorWnd* selector = view ? view->GetDragTargetSelector() : nullptr;
    if (!selector || !selector->IsWindow()) {
        std::printf("drop-targets none\n");
    } else {
        std::string ids;
        for (const DropTargetEntry& target : selector->Targets()) {
            if (!ids.empty()) ids += ',';
            ids += std::to_string(target.targetId);
        }
        std::printf("drop-targets %s hovered %d\n", ids.c_str(), int(selector->Hovered()));
    }
    std::fflush(stdout);
    return true;
}

bool ScriptRunner::ScreenShot(const ScriptStep& step) {
    // Messages run before and after the refresh: the first pass brings the window up to date for
    // the status, the second handles what the refresh posted, so that the grab comes after both.
    plat::MessageQueue::ProcessPending();
    m_frame.RefreshStatus();
    plat::MessageQueue::ProcessPending();
    QWidget* widget = plat::WidgetOf(m_frame.GetHwnd());
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!widget || !screen) {
        return Fail(step, "the window is gone");
    }
    // What the screen shows there: the popups over the window (the drop-target selector, tips,
    // menus) are windows of their own that a grab of the window leaves out.
    QGuiApplication::sync();
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const QImage image =
        screen->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height()).toImage();
    if (image.isNull() || !image.save(QString::fromStdString(step.words[0]), "PNG")) {
        return Fail(step, "cannot write " + step.words[0]);
    }
    std::printf("screen-shot %s %dx%d\n", step.words[0].c_str(), image.width(), image.height());
    std::fflush(stdout);
    return true;
}

}  // namespace vuna::viewwindow

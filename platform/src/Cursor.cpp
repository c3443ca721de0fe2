#include "platform/Cursor.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <unordered_map>

#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/QtBridge.h"

namespace plat {

namespace {

bool ShapeOf(HCursor cursor, Qt::CursorShape& shape) {
    switch (cursor) {
        case IDC_ARROW:
            shape = Qt::ArrowCursor;
            return true;
        case IDC_IBEAM:
            shape = Qt::IBeamCursor;
            return true;
        case IDC_WAIT:
            shape = Qt::WaitCursor;
            return true;
        case IDC_CROSS:
            shape = Qt::CrossCursor;
            return true;
        case IDC_SIZEALL:
            shape = Qt::SizeAllCursor;
            return true;
        case IDC_SIZENWSE:
            shape = Qt::SizeFDiagCursor;
            return true;
        case IDC_SIZENESW:
            shape = Qt::SizeBDiagCursor;
            return true;
        case IDC_SIZEWE:
            shape = Qt::SizeHorCursor;
            return true;
        case IDC_SIZENS:
            shape = Qt::SizeVerCursor;
            return true;
        case IDC_NO:
            shape = Qt::ForbiddenCursor;
            return true;
        case IDC_HAND:
            shape = Qt::PointingHandCursor;
            return true;
        case IDC_APPSTARTING:
            shape = Qt::BusyCursor;
            return true;
        case kCursorDragMove:
            shape = Qt::DragMoveCursor;
            return true;
        case kCursorDragCopy:
            shape = Qt::DragCopyCursor;
            return true;
        default:
            return false;
    }
}

HCursor g_cursor = IDC_ARROW;

// Watches the widgets of windows that asked for WM_MOUSELEAVE.
class LeaveWatcher : public QObject {
public:
    static LeaveWatcher& Instance() {
        static auto* watcher = new LeaveWatcher;
        return *watcher;
    }

    void Track(Hwnd hwnd, QWidget* widget) {
        m_tracked[widget] = hwnd;
        widget->removeEventFilter(this);
        widget->installEventFilter(this);
    }
    void Cancel(QWidget* widget) { m_tracked.erase(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Leave) {
            const auto it = m_tracked.find(watched);
            if (it != m_tracked.end()) {
                PostMessage(it->second, WM_MOUSELEAVE);
                m_tracked.erase(it);
            }
        } else if (event->type() == QEvent::Destroy) {
            m_tracked.erase(watched);
        }
        return false;
    }

private:
    std::unordered_map<QObject*, Hwnd> m_tracked;
};

}  // namespace

HCursor LoadCursor(uint32_t id) {
    Qt::CursorShape shape;
    return ShapeOf(id, shape) ? id : 0;
}

HCursor SetCursor(HCursor cursor) {
    const HCursor previous = g_cursor;
    g_cursor = cursor;
    Qt::CursorShape shape = Qt::BlankCursor;
    ShapeOf(cursor, shape);
    // The shape shows on the window under the mouse, or on the one that has it captured.
    QWidget* target = QApplication::widgetAt(QCursor::pos());
    if (!target || !HandleOf(target)) {
        target = QWidget::mouseGrabber();
    }
    if (target && HandleOf(target)) {
        target->setCursor(shape);
    }
    return previous;
}

HCursor GetCursor() {
    return g_cursor;
}

bool TrackMouseEvent(const TrackMouseEventInfo& info) {
    QWidget* widget = WidgetOf(info.hwndTrack);
    if (!widget || !(info.dwFlags & TME_LEAVE)) {
        return false;
    }
    if (info.dwFlags & TME_CANCEL) {
        LeaveWatcher::Instance().Cancel(widget);
        return true;
    }
    if (!widget->testAttribute(Qt::WA_UnderMouse)) {
        PostMessage(info.hwndTrack, WM_MOUSELEAVE);
        return true;
    }
    LeaveWatcher::Instance().Track(info.hwndTrack, widget);
    return true;
}

}  // namespace plat

/*
 * Runs the window of a splitter bar: it paints the bar, shows the resize cursor and reports a drag
 * to the parent. A left press takes the mouse capture and starts the drag, moves during it send
 * the parent a WM_NOTIFY record with the position, and the release gives the capture up. The bar
 * does not move itself.
 */
#include "toolkit/SplitterControl.h"

#include "orvik/DebugMessenger.h"
#include "platform/drawing/Brush.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Cursor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

struct SplitterCursors {
    plat::HCursor leftRight;
    plat::HCursor upDown;
};

// Loaded once, when the first splitter is made.
const SplitterCursors& Cursors() {
    static const SplitterCursors cursors{plat::LoadCursor(plat::IDC_SIZEWE),
                                         plat::LoadCursor(plat::IDC_SIZENS)};
    return cursors;
}

}  // namespace

CSplitterControl::CSplitterControl() { Cursors(); }

CSplitterControl::~CSplitterControl() = default;

// Stores the direction without touching the cursor on screen; the next press or mouse move shows
// the new one.
int32_t CSplitterControl::SetDirection(int32_t direction) {
    const int32_t previous = m_direction;
    m_direction = direction;
    return previous;
}

void CSplitterControl::SetDirectionCursor() const {
    // A direction other than kLeftRight gets the up-down cursor.
    plat::SetCursor(m_direction == kLeftRight ? Cursors().leftRight : Cursors().upDown);
}

bool CSplitterControl::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam,
                                            plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) return false;
    result = 0;
    switch (msg) {
        case plat::WM_PAINT: {
            plat::PaintStruct ps;
            if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
                ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
                dc->FillRect(plat::GetClientRect(hwnd), colors[ThemeColors::tabStripBack].GetBrush());
                plat::EndPaint(hwnd, &ps);
            }
            return true;
        }
        case plat::WM_LBUTTONDOWN:
            if (!m_dragging) {
                SetDirectionCursor();
                plat::SetCapture(hwnd);
                m_dragging = true;
            }
            return true;
        case plat::WM_MOUSEMOVE:
            if (m_dragging) {
                // Screen coordinates stay comparable while the bar is being moved, whereas the
                // client coordinates in lParam shift with it.
                m_lastPoint = plat::ClientToScreen(hwnd, plat::UnpackPoint(lParam));
                SplitterNotify notify;
                notify.header = {hwnd, uintptr_t(plat::GetDlgCtrlID(hwnd)), SplitterNotify::kCodeMoved};
                notify.position = m_direction == kLeftRight ? m_lastPoint.x : m_lastPoint.y;
                notify.point = m_lastPoint;
                plat::SendRecord(plat::GetParent(hwnd), plat::WM_NOTIFY, notify.header.idFrom, notify);
            }
            SetDirectionCursor();
            return true;
        case plat::WM_LBUTTONUP:
            // Releasing the capture raises WM_CAPTURECHANGED, and m_dragging is cleared there, not
            // here.
            if (m_dragging) plat::ReleaseCapture();
            return true;
        case plat::WM_CAPTURECHANGED: {
            // lParam names the window that gains the capture. If that is another window or none,
            // the drag ends, so losing the capture halfway stops it just as a button release does.
            m_dragging = plat::Hwnd::FromParam(uintptr_t(lParam)) == hwnd;
            if (m_dragging) SetDirectionCursor();
            Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
            if (log.getLevel() > 2) log.writeMessage(u"Capture = %s", m_dragging ? u"true" : u"false");
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vuna

#include "toolkit/GraphicsView.h"

#include "platform/drawing/Bitmap.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageMap.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/drawing/Pen.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DrawingPrimitives.h"

namespace vuna {

GraphicsView::GraphicsView() = default;

GraphicsView::~GraphicsView() {
    if (m_picture) plat::DeleteObject(m_picture);
}

void GraphicsView::SetPicture(plat::HBitmap picture) {
    if (m_picture && m_picture != picture) plat::DeleteObject(m_picture);
    m_picture = picture;
}

bool GraphicsView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam, plat::LParam lParam,
                                        plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) return false;
    switch (msg) {
        case plat::WM_CREATE:
            plat::SetWindowText(hwnd, title);
            plat::SetTimer(hwnd, 0, kTimerInterval);
            result = 0;
            return true;
        case plat::WM_SIZE:
            if (plat::DeviceContext* dc = plat::GetDC(hwnd)) {
                m_painter.Resize(plat::LoWord(uintptr_t(lParam)), plat::HiWord(uintptr_t(lParam)), *dc);
                plat::ReleaseDC(hwnd, dc);
            }
            return false;  // the default processing sees the size too
        case plat::WM_PAINT:
            OnPaint(hwnd);
            result = 0;
            return true;
        case plat::WM_ERASEBKGND:
            result = 1;  // the chart bitmap covers the whole client area
            return true;
        default:
            return false;
    }
}

void GraphicsView::OnPaint(plat::Hwnd hwnd) {
    plat::PaintStruct ps;
    plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps);
    if (!dc) return;
    if (m_picture) {
        plat::BitmapInfo info;
        plat::DeviceContext* memory = plat::CreateCompatibleDC(dc);
        if (memory && plat::GetObject(m_picture, &info)) {
            const plat::HBitmap previous = memory->SelectObject(m_picture);
            dc->BitBlt(1, 1, info.width, info.height, memory, 0, 0, plat::SRCCOPY);
            memory->SelectObject(previous);
        }
        plat::DeleteDC(memory);
    } else {
        m_painter.Render(*dc, nullptr);
        m_painter.Blit(*dc);
        if (showDropArrow) {
            const plat::ColorRef back = m_painter.GetBackground();
            const int32_t sum = plat::GetRValue(back) + plat::GetGValue(back) + plat::GetBValue(back);
            DrawSmallDropArrow(true, *dc, sum <= 150 ? 0xFFFFFF : 0x000000);
        }
    }
    plat::EndPaint(hwnd, &ps);
}

}  // namespace vuna

#include "toolkit/TreeListHelpers.h"

#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/drawing/HalftoneBrush.h"
#include "platform/drawing/Pen.h"
#include "platform/windows/Window.h"
#include "toolkit/PaintBuffer.h"

namespace vuna {

void DeleteGdiObjectPair(GdiObjectPair& pair) {
    if (pair.second && plat::DeleteObject(pair.second)) {
        pair.second = {};
    }
    if (pair.first && plat::DeleteObject(pair.first)) {
        pair.first = {};
    }
}

plat::HBrush CreateHalftoneBrush() { return plat::HalftoneBrush::Create(); }

void DrawHorizontalLine(int32_t y, int32_t x1, int32_t x2, plat::DeviceContext& dc) {
    dc.MoveToEx(x1, y, nullptr);
    dc.LineTo(x2, y);
}

void RestoreViewportOrigin(const SavedViewportOrigin& saved) {
    if (saved.dc) {
        saved.dc->SetViewportOrgEx(saved.x, saved.y, nullptr);
    }
}

void RestoreViewportOriginOfDC(const SavedViewportOriginOfDC& saved) {
    if (saved.dc && *saved.dc) {
        (*saved.dc)->SetViewportOrgEx(saved.x, saved.y, nullptr);
    }
}

void FocusWindowIfValid(plat::Hwnd window) {
    if (window && plat::IsWindow(window)) {
        plat::SetFocus(window);
    }
}

void MoveBufferToLruTail(PaintBuffer*& tail, PaintBuffer*& head, uint64_t& count, PaintBuffer* buffer) {
    if (!buffer) {
        return;
    }
    const bool linked = buffer->next || buffer->previous;
    if (!linked) {
        if (buffer != head) {
            return;  // not a member
        }
        // The only member: the list empties, then takes it back.
        tail = head = nullptr;
        count = 0;
    } else {
        if (buffer->previous) {
            buffer->previous->next = buffer->next;
        }
        if (buffer->next) {
            buffer->next->previous = buffer->previous;
        }
        if (tail == buffer) {
            tail = buffer->next;
        }
        if (head == buffer) {
            head = buffer->previous;
        }
        buffer->next = buffer->previous = nullptr;
        --count;
    }
    if (head) {
        head->next = buffer;
        buffer->previous = head;
    } else {
        tail = buffer;
    }
    buffer->next = nullptr;
    head = buffer;
    ++count;
}

}  // namespace vuna

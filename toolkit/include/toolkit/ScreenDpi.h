#pragma once

#include <cstdint>

#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

// The screen DPI the whole program scales by: read once, then changed only by Refresh or Force
// (a new DPI for the appearance manager). User-interface thread only.
struct ScreenDpi {
    bool valid = false;
    int32_t horizontal = 96;
    int32_t vertical = 96;

    // value != 0 sets both DPIs; 0 reads them from dc unless the record is valid already.
    void Refresh(const plat::DeviceContext* dc, int32_t value);
    void Force(int32_t value);
    // A rectangle stored at storedDpi, at the horizontal DPI. Unchanged for equal DPIs and for a
    // stored DPI that was never recorded (0 or below).
    plat::Rect ScaleRect(const plat::Rect& stored, int32_t storedDpi) const;
};

// Reads the screen's DPI into the record unless it is valid; without a screen it keeps 96.
void EnsureScreenDpi(ScreenDpi& dpi);
// The window's own DPI; 0 for no window.
int32_t GetWindowDpi(plat::Hwnd hwnd);
// The window layer scales nothing a second time, so these have nothing to switch on.
void TryEnableNonClientDpiScaling(plat::Hwnd hwnd);
void TrySetDialogDpiChangeBehavior(plat::Hwnd hwnd, uint32_t mask, uint32_t values);

// A pixel value measured at fromDpi, at toDpi (rounded half up). Unchanged for equal DPIs and for
// a fromDpi that is not above 0; saturates at the 32-bit range.
int32_t ScaleToDpi(int32_t value, int32_t fromDpi, int32_t toDpi);

}  // namespace vuna

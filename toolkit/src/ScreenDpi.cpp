/*
 * Holds the screen's pixels per inch in a ScreenDpi and converts sizes between resolutions. The
 * two values come from a device context or are forced to one number, and the valid flag then keeps
 * later calls from reading the device again. Conversions go through Scale, which rounds to the
 * nearest integer and saturates.
 */
#include "toolkit/ScreenDpi.h"

#include <cmath>
#include <limits>

#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Dpi.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Painting.h"

namespace vuna {

namespace {

// Casting a double outside the int32_t range is undefined behaviour, so both ends are clamped
// before the cast.
int32_t Saturate(double v) {
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// The scale of the dialog layout and the stored sizes: the factor first, then the value.
int32_t Scale(int32_t value, int32_t fromDpi, int32_t toDpi) {
    const double factor = double(toDpi) / double(fromDpi);
    // Halves round upwards for negatives too: from 96 to 144, 5 gives 7.5 and so 8, while -5 gives
    // -7.5 and so -7.
    return Saturate(std::floor(factor * double(value) + 0.5));
}

}  // namespace

void ScreenDpi::Refresh(const plat::DeviceContext* dc, int32_t value) {
    if (value != 0) {
        Force(value);
        return;
    }
    // Only a nonzero value, handled above, replaces a reading that is already valid.
    if (valid) return;
    if (dc) {
        horizontal = dc->GetDeviceCaps(plat::LOGPIXELSX);
        vertical = dc->GetDeviceCaps(plat::LOGPIXELSY);
    }
    valid = true;
}

void ScreenDpi::Force(int32_t value) {
    horizontal = value;
    vertical = value;
    valid = true;
}

plat::Rect ScreenDpi::ScaleRect(const plat::Rect& stored, int32_t storedDpi) const {
    // A storedDpi of zero would make Scale divide by zero, so such a rectangle is returned
    // unscaled.
    if (storedDpi <= 0 || storedDpi == horizontal) return stored;
    return {Scale(stored.left, storedDpi, horizontal), Scale(stored.top, storedDpi, horizontal),
            Scale(stored.right, storedDpi, horizontal), Scale(stored.bottom, storedDpi, horizontal)};
}

void EnsureScreenDpi(ScreenDpi& dpi) {
    if (dpi.valid) return;
    if (plat::DeviceContext* screen = plat::GetDC(plat::Hwnd{})) {
        dpi.horizontal = screen->GetDeviceCaps(plat::LOGPIXELSX);
        dpi.vertical = screen->GetDeviceCaps(plat::LOGPIXELSY);
        plat::ReleaseDC(plat::Hwnd{}, screen);
    }
    dpi.valid = true;
}

int32_t GetWindowDpi(plat::Hwnd hwnd) { return plat::GetDpiForWindow(hwnd); }

void TryEnableNonClientDpiScaling(plat::Hwnd) {}

void TrySetDialogDpiChangeBehavior(plat::Hwnd, uint32_t, uint32_t) {}

int32_t ScaleToDpi(int32_t value, int32_t fromDpi, int32_t toDpi) {
    if (fromDpi == toDpi || fromDpi <= 0) return value;
    return Scale(value, fromDpi, toDpi);
}

}  // namespace vuna

/*
 * Keeps a progress bar's range, position and step in its own fields and mirrors them to a
 * QProgressBar. Messages change the fields first and then go through Apply, so values set before
 * WM_CREATE are kept and reach the bar once it exists. Marquee mode changes only what is
 * displayed; the stored position goes on being updated beneath it.
 */
#include "platform/controls/ProgressBarControl.h"

#include <QPointer>
#include <QProgressBar>
#include <algorithm>

#include "NativeHost.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"

namespace plat {

struct ProgressBarControl::Impl {
    NativeHost host;
    // Becomes null by itself when Qt deletes the bar, which Apply checks for.
    QPointer<QProgressBar> bar;
    int32_t low = 0;
    int32_t high = 100;
    int32_t pos = 0;
    int32_t step = 10;
    bool marquee = false;

    void Apply() {
        if (!bar) return;
        if (marquee) {
            // An empty range from 0 to 0 puts a QProgressBar into its busy display. Leaving
            // marquee mode runs Apply again, which restores the range and the position.
            bar->setRange(0, 0);
            return;
        }
        bar->setRange(low, std::max(low, high));
        bar->setValue(pos);
    }
    int32_t SetPos(int32_t next) {
        const int32_t previous = pos;
        // The bounds are sorted because std::clamp needs the lower one first, and a caller may set
        // low above high.
        pos = std::clamp(next, std::min(low, high), std::max(low, high));
        Apply();
        return previous;
    }
};

ProgressBarControl::ProgressBarControl() : m_impl(std::make_unique<Impl>()) {}
ProgressBarControl::~ProgressBarControl() = default;

LResult ProgressBarControl::DefWindowProc(MsgId msg, WParam wParam, LParam lParam) {
    Impl& d = *m_impl;
    switch (msg) {
        case WM_CREATE:
            d.bar = new QProgressBar;
            d.bar->setTextVisible(false);
            if (GetWindowLong(GetHwnd(), GWL_STYLE) & PBS_VERTICAL) d.bar->setOrientation(Qt::Vertical);
            d.Apply();
            d.host.Attach(GetHwnd(), d.bar, 0);
            return 0;
        case PBM_SETRANGE:
        case PBM_SETRANGE32: {
            const LResult previous = MakeLParam(d.low, d.high);
            // The older message packs both limits into lParam as unsigned 16-bit halves, so it
            // reaches 0 to 65535; the other carries full signed 32-bit values.
            if (msg == PBM_SETRANGE) {
                d.low = LoWord(uintptr_t(lParam));
                d.high = HiWord(uintptr_t(lParam));
            } else {
                d.low = int32_t(wParam);
                d.high = int32_t(lParam);
            }
            // Setting the same position again pulls it into the new range: 80 becomes 50 when the
            // range shrinks to 0 to 50.
            d.SetPos(d.pos);
            return previous;
        }
        case PBM_GETRANGE:
            if (auto* r = reinterpret_cast<ProgressRange*>(lParam)) *r = {d.low, d.high};
            // The return value carries one limit, chosen by wParam; the optional struct receives
            // both.
            return wParam ? d.low : d.high;
        case PBM_SETPOS:
            return d.SetPos(int32_t(wParam));
        case PBM_DELTAPOS:
            return d.SetPos(d.pos + int32_t(wParam));
        case PBM_SETSTEP: {
            const int32_t previous = d.step;
            d.step = int32_t(wParam);
            return previous;
        }
        case PBM_STEPIT: {
            // Stepping past the end starts again at the beginning.
            int32_t next = d.pos + d.step;
            // With a range of 0 to 100, position 95 and step 10 give 105, which wraps to 5.
            // Position 3 and step -10 give -7, which wraps to 93. Landing exactly on a limit does
            // not wrap, and SetPos clamps what is still outside.
            if (next > d.high) next = d.low + (next - d.high);
            if (next < d.low) next = d.high - (d.low - next);
            return d.SetPos(next);
        }
        case PBM_GETPOS:
            return d.pos;
        case PBM_SETMARQUEE:
            if (!(GetWindowLong(GetHwnd(), GWL_STYLE) & PBS_MARQUEE)) return 0;
            d.marquee = wParam != 0;
            d.Apply();
            return 1;
        default:
            return Window::DefWindowProc(msg, wParam, lParam);
    }
}

}  // namespace plat

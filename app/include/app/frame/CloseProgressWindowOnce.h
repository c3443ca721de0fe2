#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Hwnd.h"

namespace vuna {

class CProgressDlg;

// Opens the program's one shared progress window for a long operation of the frame and closes it
// once: at Close or, whatever way the operation ends, when the guard goes. The bar always runs
// as a marquee when high >= low; the window shows after delayMs (at once for 0).
class CloseProgressWindowOnce {
public:
    CloseProgressWindowOnce(plat::Hwnd owner, const std::u16string& caption, int32_t low, int32_t high,
                            int32_t delayMs);
    ~CloseProgressWindowOnce() { Close(); }
    CloseProgressWindowOnce(const CloseProgressWindowOnce&) = delete;
    CloseProgressWindowOnce& operator=(const CloseProgressWindowOnce&) = delete;

    // The first call sends WM_CLOSE to the window and destroys it; later calls do nothing.
    void Close();
    bool IsClosed() const { return m_closed; }
    // Position and text, then a repaint of the window (nothing once closed).
    void SetProgress(int32_t position, const std::u16string& text);

    // The shared window while one is open, else null.
    static CProgressDlg* Shared();

private:
    bool m_closed = true;
};

}  // namespace vuna

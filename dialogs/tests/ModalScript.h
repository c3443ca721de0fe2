#pragma once

#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "platform/windows/Dialog.h"
#include "platform/windows/Window.h"

namespace vuna::test {

// Runs a dialog modally, taking one step per turn of its loop once it is shown, as a user acts
// on it. A dialog still open when the steps have run out is ended with kLeftOpen, so that a
// test fails instead of waiting for ever.
class ModalScript {
public:
    static constexpr intptr_t kLeftOpen = 9999;
    using Step = std::function<void()>;

    static intptr_t Run(plat::Dialog& dialog, plat::Hwnd owner, std::vector<Step> steps) {
        QTimer timer;
        size_t next = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const plat::Hwnd hwnd = dialog.GetHwnd();
            if (!hwnd || !plat::IsWindowVisible(hwnd)) return;
            if (next < steps.size()) {
                steps[next++]();
            } else {
                plat::EndDialog(hwnd, kLeftOpen);
            }
        });
        timer.start(0);
        return dialog.DoModal(owner);
    }
};

}  // namespace vuna::test

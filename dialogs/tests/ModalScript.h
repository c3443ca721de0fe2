#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "platform/QtBridge.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Window.h"

namespace vuna::test {

// Runs a dialog modally, taking one step per turn of its loop once it is shown, as a user acts
// on it. A dialog still open when the steps have run out is ended with kLeftOpen (a message box
// over it closed first), so that a test fails instead of waiting for ever.
class ModalScript {
public:
    static constexpr intptr_t kLeftOpen = 9999;
    using Step = std::function<void()>;

    static intptr_t Run(plat::Dialog& dialog, plat::Hwnd owner, std::vector<Step> steps) {
        QTimer timer;
        size_t next = 0;
        bool pending = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const plat::Hwnd hwnd = dialog.GetHwnd();
            if (pending || !hwnd || !plat::IsWindowVisible(hwnd)) return;
            if (next < steps.size()) {
                // Each step on a timer of its own: a timer does not fire again while its handler
                // runs, and a step may run a loop of its own (a message box) that later steps act on.
                pending = true;
                QTimer::singleShot(0, &timer, [&, step = next++] {
                    pending = false;
                    steps[step]();
                });
            } else if (QWidget* own = OwnModal()) {
                // A message box the dialog opened and the steps left open.
                own->close();
            } else {
                plat::EndDialog(hwnd, kLeftOpen);
            }
        });
        timer.start(0);
        return dialog.DoModal(owner);
    }

    // A visible modal window of the toolkit's own (a message box), or null.
    static QWidget* OwnModal() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal() && !plat::HandleOf(w)) return w;
        return nullptr;
    }
};

}  // namespace vuna::test

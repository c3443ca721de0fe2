#include <atomic>

#include "ViewFixture.h"
#include "platform/Dialog.h"
#include "views/RunWithProgress.h"

namespace vuna::test {
namespace {

// Runs on the user-interface thread on every pass of the runner's loop: moves the test clock,
// watches the dialog and the main window, and presses Cancel once the dialog shows.
class Watcher : public TextUpdater {
public:
    explicit Watcher(plat::Hwnd mainWindow) : m_main(mainWindow) {}
    std::u16string GetStatusText() override {
        plat::test::Clock().Advance(10);
        ++passes;
        const plat::Hwnd dialog = Dialog();
        if (dialog && plat::IsWindowVisible(dialog)) {
            shown = true;
            mainDisabledWhileShown = mainDisabledWhileShown && !plat::IsWindowEnabled(m_main);
            if (cancelWhenShown && !cancelPressed) {
                cancelPressed = true;
                plat::SendMessage(dialog, plat::WM_COMMAND, plat::IDCANCEL, 0);
                buttonText = plat::GetDlgItemText(dialog, plat::IDCANCEL);
                buttonEnabled = plat::IsWindowEnabled(plat::GetDlgItem(dialog, plat::IDCANCEL));
            }
        }
        return u"working";
    }
    // The dialog has the focus, or holds the window that has it.
    plat::Hwnd Dialog() const {
        plat::Hwnd w = plat::GetFocus();
        while (w && plat::GetParent(w) && plat::GetParent(w) != m_main) w = plat::GetParent(w);
        return w && w != m_main ? w : plat::Hwnd();
    }

    bool cancelWhenShown = false;
    bool cancelPressed = false;
    bool shown = false;
    bool mainDisabledWhileShown = true;
    bool buttonEnabled = true;
    std::u16string buttonText;
    std::atomic<int> passes{0};

private:
    plat::Hwnd m_main;
};

class ViewProgressTest : public ViewFixture {};

// Within the delay no dialog shows and the focus comes back; a longer run shows it over a
// disabled main window; Cancel shows "Please wait..." and the worker sees the flag.
TEST_F(ViewProgressTest, DialogOnlyForLongRunsAndCancelReachesTheWorker) {
    struct Case {
        int runMs;  // of the test clock, 10 ms a pass
        bool cancel;
        bool shown;
    };
    const Case cases[] = {{300, false, false}, {900, false, true}, {60000, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runMs);
        plat::SetFocus(frame.GetHwnd());
        Watcher watcher(frame.GetHwnd());
        watcher.cancelWhenShown = c.cancel;
        ProgressTask<int> task;
        task.caption = u"Splitting threads...";
        task.textSource = &watcher;
        const int result = RunWithProgress(
            task,
            [&](int factor, std::atomic<uint16_t>* progress, const std::atomic<bool>* cancel) {
                // The worker ends after the runner has made runMs / 10 passes, or at Cancel.
                while (!cancel->load() && watcher.passes.load() < c.runMs / 10) {
                    progress->store(uint16_t(std::min(99, watcher.passes.load())));
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return cancel->load() ? -1 : factor * 2;
            },
            21);
        EXPECT_EQ(watcher.shown, c.shown);
        EXPECT_TRUE(watcher.mainDisabledWhileShown);
        EXPECT_EQ(result, c.cancel ? -1 : 42);
        EXPECT_TRUE(plat::IsWindowEnabled(frame.GetHwnd()));
        EXPECT_EQ(plat::GetFocus(), frame.GetHwnd());
        if (c.cancel) {
            EXPECT_TRUE(task.cancelRequested.load());
            EXPECT_EQ(watcher.buttonText, u"Please wait...");
            EXPECT_FALSE(watcher.buttonEnabled);
        }
    }
}

}  // namespace
}  // namespace vuna::test

#include <atomic>

#include "ViewFixture.h"
#include "platform/windows/Dialog.h"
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

// Splitting by thread: every thread's lines in a file of its own, as a naive pass over the
// markers gives them; a current line without a thread id splits nothing.
TEST_F(ViewProgressTest, ThreadSplitAgainstNaivePass) {
    // A marker line "[n]" switches the thread; every other line belongs to the thread before it.
    const auto line = [](int64_t i) {
        return i % 5 == 1 ? "[" + std::to_string(i / 5 % 3 + 1) + "]" : "text " + std::to_string(i);
    };
    const std::string path = WriteLines("threads.log", 3000, line);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    std::map<std::string, std::string> naive;
    std::string current;
    for (int64_t i = 0; i < 3000; ++i) {
        const std::string text = line(i);
        if (text[0] == '[') {
            current = text.substr(1, text.size() - 2);
        } else if (!current.empty()) {
            naive[current] += text + "\n";
        }
    }
    view->SetCurrentLine(0, true, false, false);
    EXPECT_TRUE(view->SplitThreads(false, true).empty());

    const std::vector<std::u16string> files = view->SplitThreads(false, false);
    ASSERT_EQ(files.size(), naive.size());
    std::map<std::string, std::string> split;
    for (const std::u16string& file : files) {
        const std::string p = Orvik::toUtf8(file);
        std::string content = Shell("grep -v '^\\[' '" + p + "'");
        const std::string marker = Shell("grep -m1 '^\\[' '" + p + "'");
        split[marker.substr(1, marker.find(']') - 1)] = content;
        std::filesystem::remove(p);
    }
    EXPECT_EQ(split, naive);

    view->SetCurrentLine(6, true, false, false);  // a line of thread 2
    const std::vector<std::u16string> one = view->SplitThreads(false, true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(Shell("grep -v '^\\[' '" + Orvik::toUtf8(one[0]) + "'"), naive["2"]);
    std::filesystem::remove(Orvik::toUtf8(one[0]));
}

// "Split this thread" takes the thread of the current line, not of a selection elsewhere.
TEST_F(ViewProgressTest, ThisThreadIsTheThreadOfTheCurrentLine) {
    const char* const tags[] = {"T3", "T1", "T2", "T3", "T2"};
    const std::string path = WriteLines("tagged.log", 5, [&](int64_t i) {
        return "[" + std::string(tags[i]) + "] step " + std::to_string(i);
    });
    Config().setThreadSplitPattern(u"^\\[(T\\d)\\]");
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->GetLineFile()->SelectLines(4, 4);
    view->SetCurrentLine(0, true, false, false);
    ASSERT_EQ(view->GetFocusLine(), 0);
    const std::vector<std::u16string> files = view->SplitThreads(false, true);
    ASSERT_EQ(files.size(), 1u);
    const std::string part = Orvik::toUtf8(files[0]);
    EXPECT_NE(part.find("T3"), std::string::npos) << part;
    EXPECT_EQ(Shell("cat '" + part + "'"), "[T3] step 0\n[T3] step 3\n");
    std::filesystem::remove(part);
}

}  // namespace
}  // namespace vuna::test

#include <atomic>
#include <chrono>
#include <thread>

#include "ViewFixture.h"
#include "engine/FindParameters.h"
#include "engine/VirtualLineFile.h"
#include "platform/core/ControlMessages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/WindowSubclass.h"
#include "toolkit/ProgressDlg.h"

namespace vuna::test {
namespace {

// Runs a step on the user-interface thread while the progress runner's loop dispatches messages.
class PostedStep : public plat::Window {
public:
    std::function<void()> step;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult& result,
                              uint32_t) override {
        if (msg != plat::WM_APP || !step) {
            return false;
        }
        step();
        result = 0;
        return true;
    }
};

// Notes the runner's first update of the bar after the hook is set: the runner passes a Cancel on
// at the start of the pass in which it updates the bar.
plat::LResult NoteBarUpdate(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                            uintptr_t, uintptr_t refData) {
    if (msg == plat::PBM_SETPOS) {
        reinterpret_cast<std::atomic<bool>*>(refData)->store(true);
    }
    return plat::DefSubclassProc(hwnd, msg, wParam, lParam);
}

class ViewBookmarkMergeTest : public ViewFixture {
protected:
    VirtualLineFile& Open(int64_t lines) {
        OpenView(WriteLines("merge.log", lines, NumberedLine), NewEntry((Dir() / "merge.log").string()));
        EXPECT_TRUE(PumpUntilIndexed());
        return *view->GetLineFile();
    }
    static std::vector<int64_t> BookmarkLines(VirtualLineFile& file) {
        std::vector<int64_t> lines;
        for (const FindMatch& m : file.GetBookmarks()) lines.push_back(m.line);
        return lines;
    }
};

// The merge is held at its start by the find-result lock, which another thread keeps until the
// runner's loop has asked for a second merge, pressed Cancel and passed it on. The merge must see
// that Cancel although it had begun before it: the bookmarks stay as they were, none is lost, no
// match joins.
TEST_F(ViewBookmarkMergeTest, CancelReachesTheRunningMergeAndASecondRequestIsIgnored) {
    VirtualLineFile& file = Open(40);
    for (int64_t line : {3, 9, 30}) {
        view->SetCurrentLine(line, false, false, false);
        view->ToggleBookmark();
    }
    FindRegex(u"^line (5|8|20) ", 3);

    // The scenario holds only when the runner passed the Cancel on while the merge was held; a run
    // in which the holder let go first (a very busy machine) proves nothing and is made again.
    std::atomic<bool> passedOn{false};
    bool stepRan = false;
    for (int attempt = 0; attempt < 3 && !passedOn; ++attempt) {
        for (int64_t line : BookmarkLines(file)) {
            if (line != 3 && line != 9 && line != 30) {
                view->SetCurrentLine(line, false, false, false);
                view->ToggleBookmark();
            }
        }
        // Painted before the lock is taken: a paint of the toggled lines reads their marks under the
        // find-result lock and would stop this thread's loop for as long as the holder keeps it.
        plat::UpdateWindow(frame.GetHwnd());
        if (const plat::Hwnd lines = view->GetFileViewWindow()) plat::UpdateWindow(lines);
        plat::test::Drain();
        passedOn = false;
        stepRan = false;
        std::atomic<bool> held{false};
        std::atomic<bool> done{false};
        std::thread holder([&] {
            file.FindResultLock().Lock();
            held = true;
            // Bounded, so that a fault shows as a failure and not as a hang.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!passedOn && !done && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            file.FindResultLock().Unlock();
        });
        while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        PostedStep poster;
        ASSERT_TRUE(poster.Create({}, {0, 0, 1, 1}, u"step", plat::WS_POPUP));
        poster.step = [&] {
            stepRan = true;
            // A second request while the first runs changes nothing and returns at once.
            view->FindMatchesToBookmarks();
            plat::Hwnd dialog = plat::GetFocus();
            while (dialog && plat::GetParent(dialog) && plat::GetParent(dialog) != frame.GetHwnd()) {
                dialog = plat::GetParent(dialog);
            }
            ASSERT_TRUE(dialog && dialog != frame.GetHwnd()) << "the progress dialog has the focus";
            plat::SendMessage(dialog, plat::WM_COMMAND, plat::IDCANCEL, 0);
            const plat::Hwnd bar = plat::GetDlgItem(dialog, CProgressDlg::kProgressId);
            ASSERT_TRUE(
                plat::SetWindowSubclass(bar, NoteBarUpdate, 1, reinterpret_cast<uintptr_t>(&passedOn)));
            // The bar shows the same position again once a second has passed.
            plat::test::Clock().Advance(1001);
        };
        plat::PostMessage(poster.GetHwnd(), plat::WM_APP);
        view->FindMatchesToBookmarks();
        done = true;
        holder.join();
        plat::DestroyWindow(poster.GetHwnd());
    }
    EXPECT_TRUE(passedOn) << "the runner updated the bar after the Cancel";
    EXPECT_TRUE(stepRan);
    EXPECT_EQ(BookmarkLines(file), (std::vector<int64_t>{3, 9, 30}));
    EXPECT_EQ(view->BookmarkMarkLines(), (std::vector<int64_t>{3, 9, 30}));

    // Without Cancel the next request merges: one bookmark per line.
    view->SetCurrentLine(4, false, false, false);
    view->ToggleBookmark();
    view->FindMatchesToBookmarks();
    EXPECT_EQ(BookmarkLines(file), (std::vector<int64_t>{3, 4, 7, 9, 19, 30}));
}

}  // namespace
}  // namespace vuna::test

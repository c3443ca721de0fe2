#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "MainFrameCloseSupport.h"
#include "config/XMLConfigFactoryImpl.h"
#include "platform/windows/MessagePump.h"
#include "views/PumpingWait.h"
#include "views/RunWithProgress.h"

namespace vuna {
namespace {

// Runs on the user-interface thread on every pass of the runner's loop: moves the test clock by
// 10 ms and does what the test asks at that pass.
class PassScript : public TextUpdater {
public:
    std::u16string GetStatusText() override {
        plat::test::Clock().Advance(10);
        const int pass = passes.fetch_add(1);
        if (onPass) onPass(pass);
        return u"working";
    }
    std::function<void(int pass)> onPass;
    std::atomic<int> passes{0};
};

// A worker that ends after the runner has made `passes` passes, or at Cancel.
bool WaitForPasses(const PassScript& script, int passes, ProgressCancel cancel) {
    while (!cancel->load() && script.passes.load() < passes)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !cancel->load();
}

using FrameProgressRunTest = test::CloseFixture;

// The four forms: each worker gets what its form promises, a clone of a configuration (the
// original changes on this thread meanwhile and the worker does not see it), its result comes
// back, and Cancel reaches it.
TEST_F(FrameProgressRunTest, FourFormsResultsClonesAndCancel) {
    Start();
    CIFileGroup group(GetConfigFactory()->CreateConfigObject(FileGroup::kTypeId), false);
    CISession session(GetConfigFactory()->CreateConfigObject(Session::kTypeId), false);
    ASSERT_TRUE(group.get() && session.get());
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        PassScript script;
        // Pass 5 changes the originals; with cancel, Cancel is pressed as soon as the window shows.
        script.onPass = [&](int pass) {
            if (pass == 5) {
                group.setName(u"changed");
                session.setTargetFile(u"changed");
            }
            // The runner gives its window the focus; Cancel is pressed once it shows.
            plat::Hwnd dialog = plat::GetFocus();
            while (dialog && plat::GetParent(dialog) && plat::GetParent(dialog) != m_frame->GetHwnd())
                dialog = plat::GetParent(dialog);
            if (cancel && dialog && dialog != m_frame->GetHwnd() && plat::IsWindowVisible(dialog))
                plat::SendMessage(dialog, plat::WM_COMMAND, plat::IDCANCEL, 0);
        };
        const int passes = cancel ? 100000 : 20;

        group.setName(u"before");
        session.setTargetFile(u"before");
        ProgressWorker groupRun;
        groupRun.run.textSource = &script;
        std::u16string seenGroup;
        const std::u16string groupResult = RunWithProgress(
            groupRun,
            FileGroupWork([&](std::u16string& result, CIFileGroup copy, int64_t first, int64_t second,
                              ProgressPosition, ProgressCancel stop) {
                const bool done = WaitForPasses(script, passes, stop);
                seenGroup = copy.get() != group.get() ? std::u16string(copy.getName()) : u"the original";
                result = done ? u"group " + std::u16string(1, char16_t('0' + first + second)) : u"stopped";
            }),
            group, 3, 4);
        EXPECT_EQ(groupResult, cancel ? u"stopped" : u"group 7");
        EXPECT_EQ(seenGroup, u"before");
        EXPECT_EQ(groupRun.run.cancelRequested.load(), cancel);

        script.passes = 0;
        group.setName(u"before");
        session.setTargetFile(u"before");
        ProgressWorker sessionRun;
        sessionRun.run.textSource = &script;
        std::u16string seenSession;
        const std::u16string sessionResult = RunWithProgress(
            sessionRun,
            SessionWork([&](std::u16string& result, CISession copy, int64_t, int64_t, ProgressPosition,
                            ProgressCancel stop) {
                WaitForPasses(script, passes, stop);
                seenSession =
                    copy.get() != session.get() ? std::u16string(copy.getTargetFile()) : u"the original";
                result = u"session";
            }),
            session, 0, 0);
        EXPECT_EQ(sessionResult, u"session");
        EXPECT_EQ(seenSession, u"before");

        script.passes = 0;
        ProgressWorker numberRun;
        numberRun.run.textSource = &script;
        int data = 40;
        RunWithProgress(numberRun,
                        IntegerWork([&](void* user, int64_t first, int64_t second, ProgressPosition position,
                                        ProgressCancel stop) {
                            position->store(50);
                            return WaitForPasses(script, passes, stop)
                                       ? *static_cast<int*>(user) + first + second
                                       : int64_t(-1);
                        }),
                        &data, 1, 1);
        EXPECT_EQ(numberRun.number, cancel ? -1 : 42);
        EXPECT_EQ(numberRun.run.cancelRequested.load(), cancel);

        script.passes = 0;
        ProgressWorker plainRun;
        plainRun.run.textSource = &script;
        const std::u16string plain = RunWithProgress(
            plainRun, PlainWork([&](std::u16string& result, ProgressPosition, ProgressCancel stop) {
                result = WaitForPasses(script, passes, stop) ? u"plain" : u"";
            }));
        EXPECT_EQ(plain, cancel ? u"" : u"plain");
        EXPECT_TRUE(plat::IsWindowEnabled(m_frame->GetHwnd()));
    }
}

// While a run pumps messages: the frame is disabled, refuses the commands that open or close
// views, and defers a view's close and its own close until the run has returned; then both are
// carried out. A quit taken meanwhile still ends the program afterwards.
TEST_F(FrameProgressRunTest, ClosesWaitForTheRunAndCommandsAreRefused) {
    StartWith(2);
    PassScript script;
    bool disabled = false;
    bool viewOpenDuringRun = true;
    bool frameOpenDuringRun = true;
    bool listRefused = true;
    script.onPass = [&](int pass) {
        if (pass == 1) {
            disabled = !plat::IsWindowEnabled(m_frame->GetHwnd());
            plat::PostMessage(m_frame->GetHwnd(), TabCloseItemMessageId(), 0,
                              View('a')->GetHwnd().ToLParam());
            plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32891, 0);
            listRefused = m_frame->WindowListDialog() == nullptr;
            plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32972, 0);
            plat::PostQuitMessage(5);
        }
        if (pass > 1) {
            viewOpenDuringRun = viewOpenDuringRun && View('a') != nullptr && View('b') != nullptr;
            frameOpenDuringRun = frameOpenDuringRun && m_frame->IsWindow();
        }
    };
    ProgressWorker run;
    run.run.textSource = &script;
    int64_t depthInRun = -1;
    RunWithProgress(run, PlainWork([&](std::u16string& result, ProgressPosition, ProgressCancel stop) {
                        WaitForPasses(script, 50, stop);
                        result = u"done";
                    }));
    depthInRun = PumpingWait::Depth();
    EXPECT_EQ(depthInRun, 0);
    EXPECT_TRUE(disabled) << "the progress window disables the frame";
    EXPECT_TRUE(listRefused);
    EXPECT_TRUE(viewOpenDuringRun);
    EXPECT_TRUE(frameOpenDuringRun);
    EXPECT_EQ(m_frame->DeferredCloses().size(), 1u);
    // The quit comes again after the run; the deferred closes follow from the queue.
    bool quit = false;
    plat::Msg msg;
    while (plat::PeekMessage(msg, plat::PM_REMOVE)) {
        if (msg.message == plat::WM_QUIT) {
            quit = msg.wParam == 5;
            continue;
        }
        plat::DispatchMessage(msg);
    }
    EXPECT_TRUE(quit);
    plat::test::Drain();
    EXPECT_EQ(View('a'), nullptr);
    EXPECT_NE(View('b'), nullptr);
    ASSERT_TRUE(m_frame->IsWindow());

    // The frame's own close waits as well, and runs once the run is over.
    script.passes = 0;
    script.onPass = [&](int pass) {
        if (pass == 1) plat::PostMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
        if (pass > 1) frameOpenDuringRun = frameOpenDuringRun && m_frame->IsWindow() && View('b') != nullptr;
    };
    ProgressWorker second;
    second.run.textSource = &script;
    RunWithProgress(second, PlainWork([&](std::u16string&, ProgressPosition, ProgressCancel stop) {
                        WaitForPasses(script, 50, stop);
                    }));
    EXPECT_TRUE(frameOpenDuringRun);
    EXPECT_TRUE(m_frame->IsWindow());
    plat::test::Drain();
    EXPECT_FALSE(m_frame->IsWindow()) << "the frame's own close ran after the run";
}

// A view that waits for its filter keeps dispatching messages; a close of that view arriving
// meanwhile waits until the filter's wait has returned, then runs.
TEST_F(FrameProgressRunTest, CloseDuringAWaitingFilterRunsAfterTheWait) {
    Start();
    std::string text;
    for (int i = 0; i < 300000; ++i) text += "2026-12-31 10:00:00 INFO entry " + std::to_string(i) + "\n";
    const std::string path = m_temp / "big.log";
    test::WriteFile(path, text);
    CFileView* view = m_frame->OpenFile(Orvik::fromUtf8(path));
    ASSERT_NE(view, nullptr);
    plat::test::Drain();
    const plat::Hwnd window = view->GetHwnd();
    plat::PostMessage(m_frame->GetHwnd(), TabCloseItemMessageId(), 0, window.ToLParam());
    view->GetLogView()->FilterContent(u"entry 12", false, true);
    EXPECT_EQ(m_frame->ViewFromWindow(window), view) << "the view outlives its own wait";
    EXPECT_EQ(m_frame->DeferredCloses().size(), 1u);
    plat::test::Drain();
    EXPECT_EQ(m_frame->ViewFromWindow(window), nullptr);
}

// The timed mode: the position follows the elapsed time over the expected duration, an expected
// duration of 0 counts as 1, and the position never passes 100.
TEST_F(FrameProgressRunTest, TimedModePositionIsClamped) {
    Start();
    for (const int32_t expected : {0, 1}) {
        SCOPED_TRACE(expected);
        PassScript script;
        ProgressWorker run;
        run.run.textSource = &script;
        run.run.timeDriven = true;
        run.run.expectedDuration = expected;
        uint16_t highest = 0;
        RunWithProgress(run, PlainWork([&](std::u16string&, ProgressPosition position, ProgressCancel) {
                            // Real time: the runner's timer counts tenths of a second.
                            const auto end =
                                std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
                            while (std::chrono::steady_clock::now() < end) {
                                highest = std::max(highest, position->load());
                                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            }
                        }));
        EXPECT_EQ(highest, 100);
        EXPECT_LE(run.run.progress.load(), 100);
    }
}

}  // namespace
}  // namespace vuna

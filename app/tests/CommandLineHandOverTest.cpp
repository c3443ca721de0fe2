/*
 * Checks that a second start of the program passes its command line to the instance already
 * running, and when it must not. The fixture's window stands for the running instance, and a
 * SingleInstance listening on a folder in the temporary directory forwards to it. SecondStart
 * launches a helper process against the same folder and pumps this thread's events until the
 * helper ends, because window and listener are served by this very thread. The tests then compare
 * the helper's exit code with what the window recorded. The last two tests need no window: they
 * cover the packed text format and the naming of the instance folder.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <atomic>
#include <cstring>
#include <functional>
#include <chrono>
#include <thread>
#include <filesystem>

#include "AppTestSupport.h"
#include "TestHarness.h"
#include "app/CommandLineHandOver.h"
#include "app/ProcessState.h"
#include "orvik/TextConvert.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/shell/SingleInstance.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

using Args = std::vector<std::u16string>;
using plat::SingleInstance;

// The running instance: a window that keeps the options of every hand-over it received.
class ReceivingWindow : public plat::Window {
public:
    // A wParam of 0 announces a command line to read; other values, such as an activation, carry
    // no text and so leave no entry in rawTexts. The text is read before busy runs, since the
    // reading is what lets the sender end: with the two swapped, the busy test would wait in vain
    // for the second start to finish.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != plat::RegisterWindowMessage(u"CMainFrame::Command")) return false;
        if (wParam == 0) rawTexts.push_back(SingleInstance::ReadCommandLine());
        if (busy) busy();
        result = CommandLineHandOver::OnCommandMessage(
            hwnd, wParam, [this](const CommandLineOptions& options) { received.push_back(options); });
        return true;
    }
    std::vector<std::u16string> rawTexts;
    std::vector<CommandLineOptions> received;
    // Runs inside the handler, as a message box of the frame would.
    std::function<void()> busy;
};

// The exit code stays -1 when the helper could not be started, crashed or had to be killed at the
// deadline, so a check for 0 or another real code fails in all three cases.
struct StartRun {
    int exitCode = -1;
    std::chrono::milliseconds took{};
    std::string errors;
};

class CommandLineHandOverTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        // The folder is named here but not created; the test that plays a hung instance creates it
        // itself and expects mkdir to succeed.
        m_folder = m_temp / "instance";
        ASSERT_TRUE(m_frame.Create({}, {0, 0, 50, 50}));
    }

    // The second start: its own process in its own working folder.
    StartRun SecondStart(const std::string& workingFolder, const QStringList& arguments) {
        QProcess process;
        // Standard output goes through to the test's own output, while standard error stays
        // readable here and ends up in the errors of the run.
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_running = &process;
        process.setWorkingDirectory(QString::fromStdString(workingFolder));
        // Taken before the launch, so the measured time includes starting the process and not just
        // the hand-over.
        const auto started = std::chrono::steady_clock::now();
        process.start(QStringLiteral(VUNA_HANDOVER_HELPER),
                      QStringList{QString::fromStdString(m_folder)} + arguments);
        StartRun run;
        if (!process.waitForStarted(30000)) return run;
        const auto deadline = started + std::chrono::seconds(30);
        // A blocking waitForFinished here would starve the window: the helper would wait for an
        // answer that this thread has to give. Both queues are served in turns, Qt's for at most
        // about 10 ms a round.
        while (process.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            plat::MessageQueue::ProcessPending();
        }
        run.took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        m_running = nullptr;
        run.errors = process.readAllStandardError().toStdString();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return run;
    }

    test::TempFolder m_temp;
    std::string m_folder;
    ReceivingWindow m_frame;
    QProcess* m_running = nullptr;  // the second start while SecondStart waits for it
};

TEST_F(CommandLineHandOverTest, SecondProcessHandsAbsoluteFilesToTheFirstAndEnds) {
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));
    const std::string other = m_temp / "elsewhere";
    // The working folder has to exist for the helper to start in it. The log files themselves are
    // never created, so the hand-over passes on names without asking for the files.
    std::filesystem::create_directories(other + "/rel");

    const StartRun run = SecondStart(other, {QStringLiteral("rel/b.log"), QStringLiteral("/r"),
                                             QStringLiteral("two words \"quoted\".log")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(run.took, std::chrono::seconds(1));
    ASSERT_EQ(m_frame.received.size(), 1u);
    // Relative names are resolved against the folder of the second start, not that of the running
    // instance. Spaces and quotes inside one argument survive, and "/r" becomes an option instead
    // of a file.
    EXPECT_EQ(m_frame.received[0].files, (Args{Orvik::fromUtf8(other + "/rel/b.log"),
                                               Orvik::fromUtf8(other + "/two words \"quoted\".log")}));
    EXPECT_TRUE(m_frame.received[0].recursive);
}

TEST_F(CommandLineHandOverTest, LongLinesArriveCutAndMacrosAndRemovalsNeverRun) {
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));

    // 3000 characters in all. The window must see exactly the first kMaxCommandLine of them, and
    // the cut name is still opened as a file.
    const std::string longName = "/" + std::string(2999, 'x');
    EXPECT_EQ(SecondStart(m_temp.Path(), {QString::fromStdString(longName)}).exitCode, 0);
    ASSERT_EQ(m_frame.received.size(), 1u);
    EXPECT_EQ(m_frame.rawTexts[0].size(), SingleInstance::kMaxCommandLine);
    EXPECT_EQ(m_frame.received[0].files,
              Args{Orvik::fromUtf8(longName.substr(0, SingleInstance::kMaxCommandLine))});

    const std::string kept = m_temp / "kept";
    test::WriteFile(kept + "/file.txt", "data");
    // Cleared first so that a true value afterwards can only come from the hand-over. The flag
    // belongs to the whole process, hence the reset at the end of the test.
    ProcessState::SetScreenshotMode(false);
    EXPECT_EQ(
        SecondStart(m_temp.Path(), {QStringLiteral("/Macro"), QStringLiteral("X"), QStringLiteral("/RMDIR"),
                                    QString::fromStdString(kept), QStringLiteral("/screenshot")})
            .exitCode,
        0);
    ASSERT_EQ(m_frame.received.size(), 2u);
    EXPECT_TRUE(m_frame.received[1].macros.empty());
    EXPECT_TRUE(m_frame.received[1].folderToRemove.empty());
    // "X" and the folder count as the values of the switches before them, so dropping the switches
    // must not turn these values into files to open.
    EXPECT_TRUE(m_frame.received[1].files.empty());
    EXPECT_TRUE(std::filesystem::exists(kept + "/file.txt"));
    EXPECT_TRUE(ProcessState::ScreenshotMode()) << "the one switch that acts for another process";
    ProcessState::SetScreenshotMode(false);
}

TEST_F(CommandLineHandOverTest, WithoutARunningInstanceTheSecondStartRunsOnItsOwn) {
    // The helper ends with 3 when nobody listens on the folder, which tells this case apart from a
    // delivered line (0).
    EXPECT_EQ(SecondStart(m_temp.Path(), {QStringLiteral("a.log")}).exitCode, 3);
    EXPECT_TRUE(m_frame.received.empty());
}

TEST_F(CommandLineHandOverTest, EmptyTextsAndActivationsOpenNothing) {
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));
    EXPECT_EQ(SecondStart(m_temp.Path(), {}).exitCode, 0);
    // The activation of "/ACTIVATE", sent from another thread while this one serves the window.
    std::atomic<bool> sent{false};
    SingleInstance::Result result = SingleInstance::Result::Failed;
    // The sender needs its own thread because this one must keep serving the window while the
    // activation is under way. The result is a plain variable: it is written before the atomic
    // flag is set and read only after the join.
    std::thread sender([&] {
        SingleInstance second(Orvik::fromUtf8(m_folder));
        result = second.SendActivate();
        sent = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!sent && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        plat::MessageQueue::ProcessPending();
    }
    sender.join();
    EXPECT_EQ(result, SingleInstance::Result::Delivered);
    // One empty text comes from the start without arguments; the activation adds none. Neither
    // reaches the callback that receives options.
    EXPECT_EQ(m_frame.rawTexts, std::vector<std::u16string>{u""});
    EXPECT_TRUE(m_frame.received.empty());
}

// The frame is busy with the files it was handed (a message box): they are taken all the same.
TEST_F(CommandLineHandOverTest, ABusyInstanceHasTakenTheFilesOnceItReadThem) {
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));
    bool senderEnded = false;
    // Runs nested inside the pumping loop of SecondStart, while the window is still handling the
    // message. It keeps processing events itself, as otherwise Qt would not notice that the helper
    // has ended.
    m_frame.busy = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!senderEnded && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            plat::MessageQueue::ProcessPending();
            senderEnded = m_running && m_running->state() == QProcess::NotRunning;
        }
    };
    const StartRun run = SecondStart(m_temp.Path(), {QStringLiteral("/var/log/a.log")});
    // The callback refers to local variables of this test, while the window belongs to the fixture
    // and lives longer.
    m_frame.busy = nullptr;
    EXPECT_TRUE(senderEnded) << "the second start waited for the work, not for the reading";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    ASSERT_EQ(m_frame.received.size(), 1u);
    EXPECT_EQ(m_frame.received[0].files, Args{u"/var/log/a.log"});
}

// An instance listens but never reads (stopped, or hung): the start ends with an error, not as
// if the files were open.
TEST_F(CommandLineHandOverTest, AnInstanceThatNeverAnswersFailsTheStart) {
    ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
    // The socket listens but nothing ever accepts, so a connection is queued by the system and
    // then gets no answer. The file name must be the one the second start looks for, or the run
    // would look like one without an instance.
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = m_folder + "/vuna-commandline";
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    const StartRun run = SecondStart(m_temp.Path(), {QStringLiteral("/var/log/a.log")});
    close(listener);
    EXPECT_EQ(run.exitCode, CommandLineHandOver::kNotTakenExitCode);
    EXPECT_NE(run.errors.find("did not take the command line"), std::string::npos) << run.errors;
}

TEST_F(CommandLineHandOverTest, OnlyTheFirstInstanceOfAnExecutableListens) {
    // Points the instance folder into the temporary directory, away from an instance the user may
    // really have running.
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", m_temp / "run");
    std::filesystem::create_directories(m_temp / "run");
    const std::u16string executable = Orvik::fromUtf8(std::string(VUNA_HANDOVER_HELPER));
    auto first = CommandLineHandOver::Listen(m_frame.GetHwnd(), executable);
    ASSERT_TRUE(first);
    EXPECT_EQ(Orvik::toUtf8(Orvik::fromUtf8(first->SocketPath())).rfind(m_temp / "run/vuna-", 0), 0u);
    // The first listener is still held at this point, which is why the second attempt for the same
    // executable comes back empty.
    EXPECT_FALSE(CommandLineHandOver::Listen(m_frame.GetHwnd(), executable));
}

// The suite name differs from the fixture's because GoogleTest does not allow TEST and TEST_F to
// share one.
TEST(CommandLineHandOver, ReceivedTextsSplitAtNulElseAsACommandLine) {
    struct Case {
        std::u16string text;
        Args files;
    };
    // The explicit lengths keep the embedded NULs, where a plain literal would end at the first: 8
    // + 1 + 6 + 1 = 16. The second case lacks the closing NUL and still yields its last name. The
    // third has no NUL at all, so quotes and spaces separate the names.
    const Case cases[] = {
        {std::u16string(u"/a b.log\0/c.log\0", 16), {u"/a b.log", u"/c.log"}},
        {std::u16string(u"/a b.log\0/c", 11), {u"/a b.log", u"/c"}},
        {u"\"/a b.log\" /c.log", {u"/a b.log", u"/c.log"}},
        {u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandLineHandOver::Receive(c.text).files, c.files);

    // Each argument ends with a NUL, the last included: 3 + 2 + 9 + 5 + 11 = 30. "x" is the value
    // of "/m" and stays as it is, "a/../b.log" becomes "/w/b.log", and absolute paths and URLs are
    // left alone.
    EXPECT_EQ(CommandLineHandOver::PackArguments({u"/m", u"x", u"a/../b.log", u"/abs", u"sftp://h/l"}, u"/w"),
              std::u16string(u"/m\0x\0/w/b.log\0/abs\0sftp://h/l\0", 30));
}

TEST(CommandLineHandOver, EachExecutableHasItsOwnFolder) {
    test::TempFolder temp;
    test::WriteFile(temp / "one/vuna", "");
    test::WriteFile(temp / "two/vuna", "");
    std::filesystem::create_symlink(temp / "one/vuna", temp / "link");
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", temp / "run");

    const std::u16string one = CommandLineHandOver::InstanceFolder(Orvik::fromUtf8(temp / "one/vuna"));
    const std::string prefix = temp / "run/vuna-";
    ASSERT_EQ(Orvik::toUtf8(one).rfind(prefix, 0), 0u);
    const std::string hash = Orvik::toUtf8(one).substr(prefix.size());
    EXPECT_EQ(hash.size(), 16u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(CommandLineHandOver::InstanceFolder(Orvik::fromUtf8(temp / "two/vuna")), one);
    EXPECT_EQ(CommandLineHandOver::InstanceFolder(Orvik::fromUtf8(temp / "link")), one)
        << "the real path counts";

    // Without the variable the folder moves to /tmp, which users share, so the effective user id
    // joins the name. The hash stays the same because it depends on the executable and not on the
    // base folder.
    test::ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(CommandLineHandOver::InstanceFolder(Orvik::fromUtf8(temp / "one/vuna")),
              Orvik::fromUtf8("/tmp/vuna-" + std::to_string(::geteuid()) + "-" + hash));
    // A relative value is treated like a missing one; otherwise the folder would depend on the
    // directory each start happens to run in.
    test::ScopedEnv relative("XDG_RUNTIME_DIR", std::string("run"));
    EXPECT_EQ(Orvik::toUtf8(CommandLineHandOver::InstanceFolder(Orvik::fromUtf8(temp / "one/vuna")))
                  .rfind("/tmp/", 0),
              0u);
}

}  // namespace
}  // namespace vuna

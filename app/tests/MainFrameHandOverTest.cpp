/*
 * Runs the real executable as a child process beside the test's own frame and checks which of the
 * two shows the file. Both sides use one XDG_RUNTIME_DIR, through which they find each other,
 * while the child has configuration and cache folders of its own. With a listening instance the
 * child hands over its arguments and ends with 0; without one it stays and takes hand-overs
 * itself.
 */
#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <filesystem>

#include "MainFrameSupport.h"
#include "app/CommandLineHandOver.h"
#include "platform/MessageQueue.h"
#include "platform/SingleInstance.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

// The program's own executable started a second time, as a user starts it from a shell.
class MainFrameHandOverTest : public test::MainFrameFixture {
protected:
    // The runtime folder is limited to its owner, as the XDG rules ask. The child gets its path
    // through m_environment, the test process through ScopedEnv.
    void SetUp() override {
        MainFrameFixture::SetUp();
        fs::create_directories(m_temp / "run");
        fs::permissions(m_temp / "run", fs::perms::owner_all);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(m_temp / "run"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                             QString::fromStdString(m_temp / "second/config"));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                             QString::fromStdString(m_temp / "second/cache"));
        m_runtime = std::make_unique<test::ScopedEnv>("XDG_RUNTIME_DIR", m_temp / "run");
    }

    // The instance was given the frame's window, so it is dropped before the fixture takes the
    // frame down.
    void TearDown() override {
        m_instance.reset();
        MainFrameFixture::TearDown();
    }

    // Needs a started frame, as its window handle is passed on. The path must be that of the
    // executable the child runs, or the two would not meet in the same instance folder.
    void Listen() {
        m_instance = CommandLineHandOver::Listen(m_frame->GetHwnd(), Orvik::fromUtf8(VUNA_EXECUTABLE));
        ASSERT_TRUE(m_instance);
    }

    // Hides the fixture's Start, so a test names MainFrameFixture::Start in full when it means the
    // frame. A relative argument counts from workingFolder.
    void Start(QProcess& process, const std::string& workingFolder, const QStringList& arguments) {
        process.setProcessEnvironment(m_environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setWorkingDirectory(QString::fromStdString(workingFolder));
        process.start(QStringLiteral(VUNA_EXECUTABLE), arguments);
        ASSERT_TRUE(process.waitForStarted(30000));
    }

    // Serves this instance's windows until the process ends; -1 when it ran on past the limit.
    int WaitForExit(QProcess& process, std::chrono::milliseconds& took, std::chrono::seconds limit) {
        const auto started = std::chrono::steady_clock::now();
        while (process.state() != QProcess::NotRunning &&
               std::chrono::steady_clock::now() < started + limit) {
            // Qt's events bring the end of the child to QProcess; the second queue serves the
            // frame's windows, on which a waiting child may depend.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            plat::MessageQueue::ProcessPending();
        }
        took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        if (process.state() != QProcess::NotRunning) return -1;
        // A crash gives -1 as well, so 0 stands for a normal end with exit code 0.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QProcessEnvironment m_environment;
    std::unique_ptr<test::ScopedEnv> m_runtime;
    std::unique_ptr<plat::SingleInstance> m_instance;
};

TEST_F(MainFrameHandOverTest, SecondStartFromAnotherFolderShowsItsFileAsANewTab) {
    const std::string first = WriteLog("a.log", 30);
    MainFrameFixture::Start({Orvik::fromUtf8(first)});
    Listen();
    const std::string other = m_temp / "elsewhere";
    const std::string second = other + "/rel/b.log";
    test::WriteFile(second, "b one\nb two\n");

    QProcess process;
    // The argument is relative to the child's working folder, so the full path expected below
    // shows that the file was looked up from there and not from this process's folder.
    Start(process, other, {QStringLiteral("rel/b.log")});
    std::chrono::milliseconds took{};
    EXPECT_EQ(WaitForExit(process, took, std::chrono::seconds(30)), 0);
    // The exit is not awaited beyond the hand-over (a sender left without an answer gives up only
    // after 10 s); the start of a sanitizer build on a loaded machine alone can take a second.
    EXPECT_LT(took, std::chrono::seconds(5));
    plat::test::Drain();
    ASSERT_EQ(m_frame->Views().size(), 2u);
    EXPECT_EQ(m_frame->Views()[1]->GetLogView()->GetFilePath(), Orvik::fromUtf8(second));
    EXPECT_EQ(TabCaptions(), (std::vector<std::u16string>{u"a.log", u"b.log"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainFrameHandOverTest, WithoutAnInstanceTheSecondStartOpensItsOwnWindow) {
    const std::string log = WriteLog("c.log", 5);
    QProcess process;
    Start(process, m_temp.Path(), {QStringLiteral("c.log")});
    // It keeps running with a window of its own, and takes hand-overs itself.
    std::chrono::milliseconds took{};
    EXPECT_EQ(WaitForExit(process, took, std::chrono::seconds(2)), -1)
        << "it ended after " << took.count() << " ms";
    plat::SingleInstance sender(CommandLineHandOver::InstanceFolder(Orvik::fromUtf8(VUNA_EXECUTABLE)));
    plat::SingleInstance::Result result = plat::SingleInstance::Result::NoneRunning;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The child may not be listening yet, so the sender tries again until a message is delivered,
    // for about 30 seconds at most.
    while ((result = sender.SendActivate()) != plat::SingleInstance::Result::Delivered &&
           std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(result, plat::SingleInstance::Result::Delivered);
    // Nothing asked the child to end, so it is killed and waited for before its QProcess goes out
    // of scope.
    process.kill();
    process.waitForFinished(10000);
}

}  // namespace
}  // namespace vuna

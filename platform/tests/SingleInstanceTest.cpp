#include "platform/shell/SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DesktopTestSupport.h"
#include "RecordingWindow.h"
#include "orvik/TextConvert.h"
#include "platform/windows/MessageQueue.h"

namespace plat {
namespace {

using test::RecordingWindow;
using Result = SingleInstance::Result;

constexpr uid_t kOtherUser = 65534;

// The running instance's side: a window that keeps what each hand-over delivered.
class SingleInstanceTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        m_folder = m_temp.Path() + "/vuna";
        m_frame.handler = [this](MsgId msg, WParam wParam, LParam, LResult& result) {
            if (msg == RegisterWindowMessage(u"SingleInstanceTest::Ping")) ++m_pings;
            if (msg != RegisterWindowMessage(u"CMainFrame::Command")) return false;
            m_received.push_back({wParam, SingleInstance::ReadCommandLine()});
            if (m_busy) std::exchange(m_busy, nullptr)();
            m_afterBusy = SingleInstance::ReadCommandLine();
            result = 0;
            return true;
        };
        ASSERT_TRUE(m_frame.Create({}, {0, 0, 50, 50}));
    }

    test::HelperRun HandOver(const std::string& text) {
        return test::RunHelper(
            {QStringLiteral("handover"), QString::fromStdString(m_folder), QString::fromStdString(text)});
    }

    struct Received {
        WParam kind;
        std::u16string commandLine;
    };
    test::TempFolder m_temp;
    std::string m_folder;
    RecordingWindow m_frame;
    std::vector<Received> m_received;
    int m_pings = 0;
    // Runs inside the handler once, as a message box of the frame would.
    std::function<void()> m_busy;
    std::u16string m_afterBusy;
};

TEST_F(SingleInstanceTest, SecondProcessHandsItsCommandLineToTheFirstAndEnds) {
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));
    struct stat st {};
    ASSERT_EQ(lstat(m_folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string line = "/r \"/var/log/two words.log\" \xc3\xa4.log";
    const test::HelperRun run = HandOver(line);
    EXPECT_EQ(run.exitCode, int(Result::Delivered));
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].kind, 0u);
    EXPECT_EQ(m_received[0].commandLine, Orvik::fromUtf8(line));
    EXPECT_EQ(SingleInstance::ReadCommandLine(), u"") << "the text belongs to the message alone";

    // Longer lines arrive cut to the limit.
    m_received.clear();
    EXPECT_EQ(HandOver(std::string(3000, 'x')).exitCode, int(Result::Delivered));
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].commandLine, std::u16string(SingleInstance::kMaxCommandLine, u'x'));

    // An activation only asks for the front.
    m_received.clear();
    SingleInstance activator(Orvik::fromUtf8(m_folder));
    std::optional<Result> activation;
    // Sent from a thread: the sender waits for the answer that this thread's events produce.
    std::thread sender([&] { activation = activator.SendActivate(); });
    EXPECT_TRUE(test::PumpUntil([&] { return !m_received.empty(); }));
    sender.join();
    EXPECT_EQ(activation, Result::Delivered);
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].kind, 1u);

    // Only one instance listens.
    SingleInstance second(Orvik::fromUtf8(m_folder));
    EXPECT_FALSE(second.Listen(m_frame.GetHwnd()));
}

TEST_F(SingleInstanceTest, WithoutARunningInstanceTheSecondStartsNormally) {
    EXPECT_EQ(HandOver("a").exitCode, int(Result::NoneRunning)) << "no folder yet";

    // A socket left behind by an instance that died is no running instance, and the next one
    // takes its place.
    ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
    const std::string path = m_folder + "/vuna-commandline";
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    EXPECT_EQ(HandOver("a").exitCode, int(Result::NoneRunning));
    SingleInstance next(Orvik::fromUtf8(m_folder));
    EXPECT_TRUE(next.Listen(m_frame.GetHwnd()));
    EXPECT_EQ(HandOver("b").exitCode, int(Result::Delivered));
    EXPECT_EQ(m_received.size(), 1u);
}

TEST_F(SingleInstanceTest, AFolderOthersCanEnterIsRefused) {
    ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    EXPECT_EQ(HandOver("a").exitCode, int(Result::Refused));
    SingleInstance other(Orvik::fromUtf8(m_temp.Path() + "/open"));
    ASSERT_EQ(mkdir((m_temp.Path() + "/open").c_str(), 0755), 0);
    EXPECT_FALSE(other.Listen(m_frame.GetHwnd()));
    EXPECT_TRUE(m_received.empty());
}

// A client that stops after its first byte (a second start stopped with Ctrl+Z) must not hold up
// the window: messages keep their round trip, and other hand-overs are served meanwhile.
TEST_F(SingleInstanceTest, AClientThatSendsOneByteAndWaitsLeavesTheWindowAnswering) {
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, first.SocketPath().c_str(), sizeof address.sun_path - 1);
    const int slow = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(slow, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const char kind = 0;
    ASSERT_EQ(send(slow, &kind, 1, 0), 1);

    const MsgId ping = RegisterWindowMessage(u"SingleInstanceTest::Ping");
    // The listener meets the slow client in the first of these rounds.
    auto slowest = std::chrono::steady_clock::duration::zero();
    for (int round = 1; round <= 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(PostMessage(m_frame.GetHwnd(), ping));
        ASSERT_TRUE(test::PumpUntil([&] { return m_pings == round; }));
        slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    }
    // Typically a few milliseconds; reading the client on this thread took its whole 10 s deadline.
    EXPECT_LT(slowest, std::chrono::seconds(2))
        << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms";

    EXPECT_EQ(HandOver("other.log").exitCode, int(Result::Delivered)) << "served beside the slow one";
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].commandLine, u"other.log");

    // The slow client still gets its turn when it goes on.
    const char rest[] = {'a', 0, '.', 0};
    ASSERT_EQ(send(slow, rest, sizeof rest, 0), ssize_t(sizeof rest));
    shutdown(slow, SHUT_WR);
    ASSERT_TRUE(test::PumpUntil([&] { return m_received.size() == 2; }));
    EXPECT_EQ(m_received[1].commandLine, u"a.");
    char ack = 0;
    EXPECT_EQ(recv(slow, &ack, 1, 0), 1);
    close(slow);
}

// The frame shows a message box while it opens the first files: the next hand-over arrives in
// that box's loop, and the first one's text is still there after it.
TEST_F(SingleInstanceTest, AHandOverDuringTheHandlingOfAnotherIsServedInItsLoop) {
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));
    int nestedExit = -1;
    m_busy = [&] { nestedExit = HandOver("second.log").exitCode; };
    EXPECT_EQ(HandOver("first.log").exitCode, int(Result::Delivered));
    EXPECT_EQ(nestedExit, int(Result::Delivered));
    ASSERT_EQ(m_received.size(), 2u);
    EXPECT_EQ(m_received[0].commandLine, u"first.log");
    EXPECT_EQ(m_received[1].commandLine, u"second.log");
    EXPECT_EQ(m_afterBusy, u"first.log") << "the outer handler's text, after the inner one";
    // The listener goes on taking hand-overs.
    EXPECT_EQ(HandOver("third.log").exitCode, int(Result::Delivered));
    ASSERT_EQ(m_received.size(), 3u);
}

// A file manager starts one instance per selected file, all at once.
TEST_F(SingleInstanceTest, InstancesStartedAtOnceAgreeOnOnePrimaryThatGetsEveryFile) {
    constexpr int kInstances = 10;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const std::string folder = m_folder + std::to_string(run);
        std::vector<std::unique_ptr<QProcess>> instances;
        std::set<std::string> files;
        for (int i = 0; i < kInstances; ++i) {
            const std::string file = "/logs/file-" + std::to_string(i) + ".log";
            files.insert(file);
            instances.push_back(std::make_unique<QProcess>());
            instances.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            instances.back()->start(
                test::HelperPath(),
                {QStringLiteral("instance"), QString::fromStdString(folder), QString::fromStdString(file)});
        }
        for (const auto& instance : instances) {
            ASSERT_TRUE(instance->waitForStarted(30000));
            ASSERT_TRUE(instance->canReadLine() || instance->waitForReadyRead(30000));
            ASSERT_EQ(instance->readLine(), "ready\n");
        }
        for (const auto& instance : instances) instance->write("g");
        for (const auto& instance : instances) instance->waitForBytesWritten(1000);
        // The others end once they handed over; the primary waits for its input to close.
        QProcess* primary = nullptr;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (size_t ended = 0; ended < kInstances - 1 && std::chrono::steady_clock::now() < deadline;) {
            ended = 0;
            for (const auto& instance : instances) {
                instance->waitForFinished(10);
                if (instance->state() == QProcess::NotRunning) ++ended;
            }
        }
        std::vector<std::string> primaries;
        int running = 0;
        for (const auto& instance : instances) {
            if (instance->state() == QProcess::NotRunning) {
                const std::string output = instance->readAllStandardOutput().toStdString();
                EXPECT_EQ(instance->exitCode(), 0) << output;
                if (output.starts_with("primary ")) primaries.push_back(output);
            } else {
                primary = instance.get();
                ++running;
            }
        }
        EXPECT_EQ(running, 1) << "instances that run as the first one";
        EXPECT_TRUE(primaries.empty()) << "a primary that ended: " << primaries.front();
        ASSERT_NE(primary, nullptr) << "no instance kept running";
        primary->closeWriteChannel();
        ASSERT_TRUE(primary->waitForFinished(30000));
        const QStringList lines =
            QString::fromUtf8(primary->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        std::set<std::string> opened;
        for (const QString& line : lines) opened.insert(line.toStdString());
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.front().startsWith(u"primary "));
        opened.erase(lines.front().toStdString());
        opened.insert(lines.front().mid(8).toStdString());
        EXPECT_EQ(opened, files);
        EXPECT_EQ(size_t(lines.size()), files.size()) << "each file once";
        for (const auto& instance : instances) instance->kill();
        for (const auto& instance : instances) instance->waitForFinished(5000);
    }
}

// These need a second user, which only root can become.
class SingleInstanceOtherUserTest : public SingleInstanceTest {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
        SingleInstanceTest::SetUp();
    }
};

TEST_F(SingleInstanceOtherUserTest, ASocketOwnedByAnotherUserIsRefused) {
    // The folder belongs to someone else.
    ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));
    ASSERT_EQ(chown(m_folder.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(HandOver("a").exitCode, int(Result::Refused));
    ASSERT_EQ(chown(m_folder.c_str(), 0, 0), 0);

    // The socket file belongs to someone else.
    const std::string path = first.SocketPath();
    ASSERT_EQ(lchown(path.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(HandOver("a").exitCode, int(Result::Refused));
    EXPECT_TRUE(m_received.empty());
}

TEST_F(SingleInstanceOtherUserTest, AListenerOfAnotherUserIsRefused) {
    // Folder and socket file look like ours, but the process that listens runs as another user.
    ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
    QProcess listener;
    listener.start(test::HelperPath(), {QStringLiteral("listen-as"), QString::number(kOtherUser),
                                        QString::fromStdString(m_folder)});
    ASSERT_TRUE(listener.waitForStarted(30000));
    ASSERT_TRUE(listener.waitForReadyRead(30000));
    EXPECT_EQ(listener.readLine().trimmed(), "ready");

    SingleInstance second(Orvik::fromUtf8(m_folder));
    EXPECT_EQ(second.SendCommandLine(u"secret.log"), Result::Refused);

    listener.closeWriteChannel();
    EXPECT_TRUE(listener.waitForFinished(30000));
}

TEST_F(SingleInstanceOtherUserTest, AClientOfAnotherUserIsNotServed) {
    SingleInstance first(Orvik::fromUtf8(m_folder));
    ASSERT_TRUE(first.Listen(m_frame.GetHwnd()));
    // Opened up by mistake: the other user reaches the socket, but its credentials still tell.
    ASSERT_EQ(chmod(m_temp.Path().c_str(), 0711), 0);
    ASSERT_EQ(chmod(m_folder.c_str(), 0711), 0);
    ASSERT_EQ(chmod(first.SocketPath().c_str(), 0777), 0);
    const test::HelperRun run =
        test::RunHelper({QStringLiteral("connect-as"), QString::number(kOtherUser),
                         QString::fromStdString(m_folder), QStringLiteral("evil.log")});
    EXPECT_EQ(run.exitCode, 2) << "connected, but never answered";
    EXPECT_TRUE(m_received.empty());
}

}  // namespace
}  // namespace plat

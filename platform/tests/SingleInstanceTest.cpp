#include "platform/shell/SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <cstring>
#include <optional>
#include <thread>
#include <string>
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
            if (msg != RegisterWindowMessage(u"CMainFrame::Command")) return false;
            m_received.push_back({wParam, SingleInstance::ReadCommandLine()});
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

// The frame's commands on the small tool dialogs, with the dialogs scripted as a user fills them:
// the socket trace, the time offset with its pick of two lines, and the views' context-line and
// delta-time questions.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "config/AppConfigRoot.h"
#include "dialogs/CDeltaTimeDialog.h"
#include "dialogs/CSocketDialog.h"
#include "dialogs/CTimeSettingsDlg.h"
#include "dialogs/ContextLinesDialog.h"
#include "orvik/FileSystem.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/ViewHost.h"

namespace vuna::test {
namespace {

// The tests send these ids straight to the frame as WM_COMMAND, so they must stay equal to the ids
// under which the frame handles the two commands.
constexpr plat::WParam kOpenSocket = 32967;
constexpr plat::WParam kTimeSettings = 33077;

// A listening loopback socket that holds its port for the test.
class HeldPort {
public:
    // `where` is zeroed and its port left at 0, so bind lets the system choose a free port, and
    // getsockname then reads back which one it was. Tests can therefore run side by side without
    // agreeing on a number.
    HeldPort() {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&where), sizeof where);
        ::listen(m_socket, 1);
        socklen_t length = sizeof where;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&where), &length);
        port = ntohs(where.sin_port);
    }
    ~HeldPort() { Release(); }
    // Setting the socket to -1 makes a second call harmless: the destructor runs after a test's
    // own Release and must not close a descriptor number that may by then belong to something
    // else.
    void Release() {
        if (m_socket >= 0) ::close(m_socket);
        m_socket = -1;
    }
    // In host byte order, and kept after Release, so a test can still name the port once it is
    // free again.
    uint16_t port = 0;

private:
    int m_socket = -1;
};

// Returns a connected socket that the caller must close, or -1 when nobody listens; the failed
// socket is closed here.
int ConnectLoopback(uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

class MainFrameToolDialogsTest : public MainFrameTempFolderFixture {
protected:
    // The runner is set on the class and not on a frame, and some runners capture a test's locals
    // by reference, so it must not outlive the test. The unfinished pick is cleared for the same
    // reason: an ASSERT may leave a test halfway through it. Both happen before the base fixture
    // tears down.
    void TearDown() override {
        CMainFrame::SetToolDialogRunner({});
        if (ViewHost* host = GetViewHost()) host->TimeOffsetPick() = TimeOffsetPickState{};
        MainFrameTempFolderFixture::TearDown();
    }
    std::vector<CFileView*> ViewsOfType(int32_t type) {
        std::vector<CFileView*> views;
        for (CFileView* view : m_frame->Views())
            if (view->GetLogView()->GetRecentFile().getType() == type) views.push_back(view);
        return views;
    }
    // The socket command as a user who types address and OK.
    void OpenSocket(const std::u16string& address) {
        // The runner takes the place of the dialog's modal loop: it creates the dialog, fills it,
        // presses OK through the dialog's own command handler and returns the button as the
        // result. The address is captured by copy because the runner stays set after OpenSocket
        // returns.
        CMainFrame::SetToolDialogRunner([address](CToolDialog& dialog, plat::Hwnd owner) {
            EXPECT_TRUE(dialog.Create(owner));
            plat::SetDlgItemText(dialog.GetHwnd(), CSocketDialog::kAddressId, address);
            plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDOK, 0);
            return intptr_t(plat::IDOK);
        });
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, kOpenSocket, 0);
        plat::test::Drain();
    }
};

TEST_F(MainFrameToolDialogsTest, ASocketTraceShowsWhatAPeerSendsOrSaysWhyItCannotListen) {
    Start();
    HeldPort held;
    // `held` still listens on this port, so the frame's own bind on the same address has to fail.
    const std::u16string taken = u"127.0.0.1:" + Orvik::fromUtf8(std::to_string(held.port));
    OpenSocket(taken);
    EXPECT_TRUE(ViewsOfType(CFileView::kTypeSocket).empty()) << "no view that stays empty for ever";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(taken), std::u16string::npos);
    EXPECT_NE(messages[0].text.find(u"bind failed"), std::u16string::npos) << Orvik::toUtf8(messages[0].text);

    messages.clear();
    // An address without a port is turned down with a message that names the expected form.
    OpenSocket(u"localhost");
    EXPECT_TRUE(ViewsOfType(CFileView::kTypeSocket).empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(u"address:port"), std::u16string::npos);

    // The port given free again: the trace listens there and shows what arrives.
    messages.clear();
    held.Release();
    OpenSocket(taken);
    EXPECT_TRUE(messages.empty());
    const std::vector<CFileView*> sockets = ViewsOfType(CFileView::kTypeSocket);
    ASSERT_EQ(sockets.size(), 1u);
    const int peer = ConnectLoopback(held.port);
    ASSERT_GE(peer, 0);
    const char sent[] = "first\nsecond\n";
    // The size less one leaves out the terminating NUL, so 13 bytes go out, two complete lines.
    ASSERT_EQ(::send(peer, sent, sizeof sent - 1, 0), ssize_t(sizeof sent - 1));
    CLargeFileView* view = sockets[0]->GetLogView();
    // The data arrives asynchronously, so each round asks the view to update before counting its
    // lines.
    EXPECT_TRUE(PumpUntil([view] {
        view->UpdateNow();
        return view->GetLineCount() >= 2;
    }));
    EXPECT_EQ(view->GetCellTexts(1).back(), u"second");
    ::close(peer);
    const CIRecentSettings recent = config::GetAppConfigRoot().getRecentSettings();
    // Ends the test on an empty list, where count - 1 below would not be a valid index.
    ASSERT_GE(recent.getRecentSocketCount(), 1u);
    EXPECT_EQ(recent.getRecentSocketAt(recent.getRecentSocketCount() - 1), taken);
}

TEST_F(MainFrameToolDialogsTest, TheTimeOffsetTakesTheDifferenceOfTwoPickedLines) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "2026-12-31 10:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " x\n";
    const std::string path = m_temp / "timed.log";
    WriteFile(path, text);
    CIAppConfig config = config::GetAppConfigRoot();
    // Leaves the pattern added next as the sole one, and does so before Start opens the file.
    config.clearDateTimePattern();
    config.addDateTimePattern(u"YYYY-MM-DD hh:mm:ss", true);
    Start({Orvik::fromUtf8(path)});
    ASSERT_EQ(m_frame->Views().size(), 1u);
    CLargeFileView* view = m_frame->Views()[0]->GetLogView();
    ASSERT_TRUE(PumpUntil([view] { return view->GetLineCount() >= 40; }));
    // Having all lines does not mean that the timestamp format is known yet, and the picks below
    // need the times.
    ASSERT_TRUE(PumpUntil([view] { return view->HasTimestampFormat(); }));

    std::vector<std::u16string> shownOffsets;
    int runs = 0;
    CMainFrame::SetToolDialogRunner([&](CToolDialog& dialog, plat::Hwnd owner) {
        EXPECT_TRUE(dialog.Create(owner));
        const plat::Hwnd hwnd = dialog.GetHwnd();
        shownOffsets.push_back(plat::GetDlgItemText(hwnd, CTimeSettingsDlg::kOffsetEdit));
        // The first run presses the pick button, which ends the dialog and starts the pick; the
        // second run confirms with OK.
        const int32_t button = runs++ == 0 ? CTimeSettingsDlg::kPickLines : plat::IDOK;
        plat::SendMessage(hwnd, plat::WM_COMMAND, plat::WParam(button), 0);
        return intptr_t(button);
    });
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, kTimeSettings, 0);
    plat::test::Drain();
    ASSERT_EQ(runs, 1);
    // Two picks are outstanding, one for each line to choose.
    EXPECT_EQ(GetViewHost()->TimeOffsetPick().countdown, 2);
    // Two moves of the current line pick 10:00:30 and then 10:00:05; the dialog comes back by itself.
    view->SetCurrentLine(30, false, false, false);
    view->SetCurrentLine(5, false, false, false);
    // The dialog's return may need messages to be handled, so the test pumps until the second run.
    EXPECT_TRUE(PumpUntil([&] { return runs == 2; }));
    ASSERT_EQ(shownOffsets.size(), 2u);
    // The offset is the first pick less the second: 30 s - 5 s = +25 s. Picking the lines the
    // other way round would turn the sign.
    EXPECT_EQ(shownOffsets[1], u"+00:00:25");
    const CITimeSettings settings(view->GetRecentFile().get()->GetTimeSettings(), false);
    EXPECT_EQ(settings.getTimeOffsetType(), 1);
    // OK stored the offset in microseconds: 25 s * 1000000 = 25000000.
    EXPECT_EQ(settings.getTimeOffset(), 25000000);
    EXPECT_EQ(GetViewHost()->TimeOffsetPick().countdown, 0);
}

TEST_F(MainFrameToolDialogsTest, TheViewsQuestionsAreAnsweredByTheDialogs) {
    Start();
    // A negative count is not refused but wraps to 32 bits unsigned: -3 becomes 4294967296 - 3 =
    // 4294967293. Cancel yields no value, whatever was typed.
    const struct {
        int32_t button;
        const char16_t* before;
        const char16_t* behind;
        std::optional<std::pair<uint32_t, uint32_t>> lines;
    } contexts[] = {
        {plat::IDOK, u"2", u"-3", std::pair<uint32_t, uint32_t>{2, 4294967293u}},
        {plat::IDCANCEL, u"7", u"7", std::nullopt},
    };
    for (const auto& c : contexts) {
        CMainFrame::SetToolDialogRunner([&](CToolDialog& dialog, plat::Hwnd owner) {
            EXPECT_TRUE(dialog.Create(owner));
            plat::SetDlgItemText(dialog.GetHwnd(), ContextLinesDialog::kBeforeId, c.before);
            plat::SetDlgItemText(dialog.GetHwnd(), ContextLinesDialog::kBehindId, c.behind);
            plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(c.button), 0);
            return intptr_t(c.button);
        });
        EXPECT_EQ(m_frame->AskContextLines(), c.lines);
    }
    CMainFrame::SetToolDialogRunner([&](CToolDialog& dialog, plat::Hwnd owner) {
        EXPECT_TRUE(dialog.Create(owner));
        plat::SetDlgItemText(dialog.GetHwnd(), CDeltaTimeDialog::kFromId, u"5");
        plat::SetDlgItemText(dialog.GetHwnd(), CDeltaTimeDialog::kToId, u"0.5");
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDOK, 0);
        return intptr_t(plat::IDOK);
    });
    // The seconds typed come back as microseconds with the smaller first, though it was typed as
    // the end: 5 and 0.5 give 500000 and 5000000.
    EXPECT_EQ(m_frame->AskDeltaTimeRange(), (std::optional<std::pair<int64_t, int64_t>>{{500000, 5000000}}));
}

}  // namespace
}  // namespace vuna::test

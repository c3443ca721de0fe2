/*
 * Checks that clicks on a tray icon and on its balloon reach a window as one registered message,
 * and that the icon ends with that window. The fixture makes a parentless recording window and
 * registers the message id; each test adds an icon to that window, drives the Qt object behind it
 * or destroys the window, drains the queue, and then reads the window's log or the icon's state.
 */
#include "platform/shell/TrayIcon.h"

#include <QSystemTrayIcon>
#include <functional>
#include <QWidget>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"

namespace plat {
namespace {

using test::RecordingWindow;

class TrayIconTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ASSERT_TRUE(m_frame.Create({}, {0, 0, 100, 100}));
        m_callback = RegisterWindowMessage(u"CMainFrame::TrayIcon");
    }
    // Searches the widget's children afresh on each call, so a null result after Remove means the
    // Qt icon has left the widget.
    QSystemTrayIcon* Native() const { return WidgetOf(m_frame.GetHwnd())->findChild<QSystemTrayIcon*>(); }

    RecordingWindow m_frame;
    MsgId m_callback = 0;
};

TEST_F(TrayIconTest, ClicksAndTheBalloonArriveAsTheCallbackMessage) {
    TrayIcon tray;
    ASSERT_TRUE(tray.Add(m_frame.GetHwnd(), m_callback, 7, u"Vuna application"));
    // A second Add on a live icon is refused and leaves the first tip in place, as the tooltip
    // check below shows.
    EXPECT_FALSE(tray.Add(m_frame.GetHwnd(), m_callback, 7, u"again"));
    QSystemTrayIcon* native = Native();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->toolTip(), QStringLiteral("Vuna application"));
    EXPECT_TRUE(tray.ShowBalloon(u"Trigger match!", u"ERROR in line 7", 5000));

    struct Case {
        std::function<void()> act;
        uint32_t event;
    };
    const Case cases[] = {
        {[&] { emit native->activated(QSystemTrayIcon::Trigger); }, WM_LBUTTONUP},
        {[&] { emit native->activated(QSystemTrayIcon::Context); }, WM_RBUTTONUP},
        {[&] { emit native->activated(QSystemTrayIcon::DoubleClick); }, WM_LBUTTONDBLCLK},
        {[&] { emit native->messageClicked(); }, NIN_BALLOONUSERCLICK},
    };
    for (const Case& c : cases) {
        // Clearing the log per case lets the size check demand exactly one message for each
        // signal.
        m_frame.log.clear();
        c.act();
        test::Drain();
        const auto got = m_frame.Only(m_callback);
        ASSERT_EQ(got.size(), 1u) << c.event;
        // The low word of lParam carries the event and the high word the icon id, here the 7 given
        // to Add.
        EXPECT_EQ(LoWord(uintptr_t(got[0].lParam)), c.event);
        EXPECT_EQ(HiWord(uintptr_t(got[0].lParam)), 7u);
    }

    tray.Remove();
    EXPECT_FALSE(tray.IsAdded());
    EXPECT_EQ(Native(), nullptr);
    EXPECT_FALSE(tray.ShowBalloon(u"t", u"x", 1000));
}

TEST_F(TrayIconTest, TheIconGoesWithItsWindow) {
    TrayIcon tray;
    ASSERT_TRUE(tray.Add(m_frame.GetHwnd(), m_callback, 0, u"tip"));
    DestroyWindow(m_frame.GetHwnd());
    test::Drain();
    EXPECT_FALSE(tray.IsAdded());
    EXPECT_FALSE(tray.Add(m_frame.GetHwnd(), m_callback, 0, u"tip"));
}

}  // namespace
}  // namespace plat

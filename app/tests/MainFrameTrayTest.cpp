#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/shell/TrayIcon.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WindowPlacement.h"

namespace vuna {
namespace {

class MainFrameTrayTest : public test::MainFrameFixture {
protected:
    void TearDown() override {
        plat::SetMenuPopupChooser({});
        test::MainFrameFixture::TearDown();
    }

    // The icon's event as the layer posts it: the cursor in wParam, the event in lParam's low word.
    plat::LResult SendTray(uint32_t event, plat::Point at = {}) {
        return plat::SendMessage(m_frame->GetHwnd(), m_frame->TrayCallbackMessage(),
                                 plat::MakeWParam(at.x, at.y), plat::MakeLParam(int32_t(event), 0));
    }

    bool Topmost() const {
        return (plat::GetWindowLong(m_frame->GetHwnd(), plat::GWL_EXSTYLE) & plat::WS_EX_TOPMOST) != 0;
    }

    // Answers the next tray menu with choice and records the items it offered and where.
    void ChooseFromTrayMenu(uint32_t choice) {
        plat::SetMenuPopupChooser([this, choice](plat::HMenu popup, plat::Point at) {
            offered.clear();
            for (int32_t i = 0; i < plat::GetMenuItemCount(popup); ++i)
                offered.push_back(plat::GetMenuString(popup, uint32_t(i), plat::MF_BYPOSITION));
            shownAt = at;
            return choice;
        });
    }

    std::vector<std::u16string> offered;
    plat::Point shownAt;
};

// Left button up shows a hidden frame; an unknown event does nothing; every event answers 1.
TEST_F(MainFrameTrayTest, LeftClickShowsTheFrame) {
    Start();
    ASSERT_TRUE(m_frame->Tray().IsAdded());
    plat::ShowWindow(m_frame->GetHwnd(), plat::SW_HIDE);
    EXPECT_EQ(SendTray(plat::WM_MBUTTONUP), 1);
    EXPECT_FALSE(plat::IsWindowVisible(m_frame->GetHwnd()));
    EXPECT_EQ(SendTray(plat::WM_LBUTTONUP), 1);
    EXPECT_TRUE(plat::IsWindowVisible(m_frame->GetHwnd()));
}

// The right button shows the "Tray" menu at the cursor; "&Always on top" toggles the setting and
// the window's order, a dismissed menu changes nothing, and "Exit" closes the frame.
TEST_F(MainFrameTrayTest, RightClickMenuRunsItsChoice) {
    Start();
    CIAppConfig config = config::GetAppConfigRoot();
    ASSERT_TRUE(config.get());
    ASSERT_FALSE(config.getAlwaysOnTop());

    struct Case {
        uint32_t choice;
        bool topmost;
    };
    const Case cases[] = {{32875, true}, {0, true}, {32875, false}};
    for (const Case& c : cases) {
        ChooseFromTrayMenu(c.choice);
        EXPECT_EQ(SendTray(plat::WM_RBUTTONUP, {300, 200}), 1);
        EXPECT_EQ(offered,
                  (std::vector<std::u16string>{u"Stop running macro", u"&Always on top", u"", u"Exit"}));
        EXPECT_EQ(shownAt, (plat::Point{300, 200}));
        EXPECT_EQ(config.getAlwaysOnTop(), c.topmost) << c.choice;
        EXPECT_EQ(Topmost(), c.topmost) << c.choice;
    }

    ChooseFromTrayMenu(33005);
    SendTray(plat::WM_RBUTTONUP);
    plat::test::Drain();
    EXPECT_FALSE(m_frame->IsWindow());
}

// A stored "Always on top" makes the frame topmost at start-up.
TEST_F(MainFrameTrayTest, StoredAlwaysOnTopAppliesAtStart) {
    CIAppConfig config = config::GetAppConfigRoot();
    ASSERT_TRUE(config.get());
    config.setAlwaysOnTop(true);
    Start();
    EXPECT_TRUE(Topmost());
}

// A balloon click restores a minimised frame only after a trigger notice.
TEST_F(MainFrameTrayTest, BalloonClickRestoresAfterATriggerNotice) {
    Start();
    const plat::Hwnd frame = m_frame->GetHwnd();
    plat::ShowWindow(frame, plat::SW_MINIMIZE);
    SendTray(plat::NIN_BALLOONUSERCLICK);
    EXPECT_TRUE(plat::IsIconic(frame)) << "no notice was shown";

    m_frame->NotifyTrigger(u"ERROR in line 7");
    EXPECT_EQ(m_frame->TrayState(), 2);
    SendTray(plat::WM_LBUTTONDBLCLK);
    EXPECT_TRUE(plat::IsIconic(frame));
    SendTray(plat::NIN_BALLOONUSERCLICK);
    EXPECT_FALSE(plat::IsIconic(frame));
    EXPECT_TRUE(plat::IsWindowVisible(frame));
}

}  // namespace
}  // namespace vuna

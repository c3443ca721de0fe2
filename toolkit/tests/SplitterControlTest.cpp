#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <QImage>

#include "ToolkitTestSupport.h"
#include "WindowRecorder.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Styles.h"
#include "toolkit/SplitterControl.h"

namespace vuna::test {
namespace {

using plat::Point;
using plat::Rect;

// A pane holding a splitter; it keeps a copy of every drag notification.
class SplitterTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        pane.handler = [this](plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult&) {
            if (msg == plat::WM_NOTIFY) {
                notifications.push_back(*plat::UnpackPointer<const SplitterNotify>(lParam));
                ids.push_back(wParam);
            }
            return false;
        };
        ASSERT_TRUE(
            pane.Create(Host(), Rect::FromSize(10, 10, 300, 180), u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(splitter.Create(pane.GetHwnd(), Rect::FromSize(100, 0, 5, 180), u"",
                                    plat::WS_CHILD | plat::WS_VISIBLE, 0, 1187));
    }
    plat::LResult Mouse(plat::MsgId msg, Point client) {
        return plat::SendMessage(splitter.GetHwnd(), msg, 0, plat::PackPoint(client));
    }

    WindowRecorder pane;
    CSplitterControl splitter;
    std::vector<SplitterNotify> notifications;
    std::vector<plat::WParam> ids;
};

TEST_F(SplitterTest, PaintsInTheTabStripColour) {
    plat::test::Drain();
    const QImage shot = plat::test::Snapshot(splitter.GetHwnd());
    const plat::ColorRef want = Manager().GetThemeColors()[ThemeColors::tabStripBack].GetColor();
    ASSERT_EQ(shot.size(), QSize(5, 180));
    for (const QPoint p : {QPoint(0, 0), QPoint(4, 179), QPoint(2, 90)}) {
        EXPECT_EQ(shot.pixel(p) & 0xFFFFFFu,
                  qRgb(plat::GetRValue(want), plat::GetGValue(want), plat::GetBValue(want)) & 0xFFFFFFu);
    }
}

TEST_F(SplitterTest, MovingWithoutAButtonOnlySetsTheCursor) {
    for (const int32_t direction : {1, 2}) {
        splitter.SetDirection(direction);
        plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
        Mouse(plat::WM_MOUSEMOVE, {2, 50});
        EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(direction == 1 ? plat::IDC_SIZEWE : plat::IDC_SIZENS));
        EXPECT_TRUE(notifications.empty());
        EXPECT_NE(plat::GetCapture(), splitter.GetHwnd());
    }
}

TEST_F(SplitterTest, ADragReportsTheScreenPointUnclamped) {
    struct Case {
        int32_t direction;
        Point client;
    };
    // Points far outside the pane are reported as they are; the parent clamps.
    const Case cases[] = {{1, {2, 50}}, {1, {-400, 900}}, {2, {3, 60}}, {2, {700, -50}}, {7, {1, 2}}};
    for (const Case& c : cases) {
        notifications.clear();
        ids.clear();
        EXPECT_EQ(splitter.SetDirection(c.direction), splitter.GetDirection());
        EXPECT_EQ(splitter.GetDirection(), c.direction);
        Mouse(plat::WM_LBUTTONDOWN, {2, 10});
        ASSERT_TRUE(splitter.IsDragging());
        EXPECT_EQ(plat::GetCapture(), splitter.GetHwnd());
        Mouse(plat::WM_MOUSEMOVE, c.client);
        const Point screen = plat::ClientToScreen(splitter.GetHwnd(), c.client);
        ASSERT_EQ(notifications.size(), 1u) << c.direction;
        const SplitterNotify& n = notifications[0];
        EXPECT_EQ(n.header.hwndFrom, splitter.GetHwnd());
        EXPECT_EQ(n.header.idFrom, 1187u);
        EXPECT_EQ(ids[0], 1187u);
        EXPECT_EQ(n.header.code, 1);
        EXPECT_EQ(n.position, c.direction == 1 ? screen.x : screen.y) << c.direction;
        EXPECT_EQ(n.point, screen);
        EXPECT_EQ(n.reserved[0] | n.reserved[1] | n.reserved[2], 0);
        EXPECT_EQ(plat::GetCursor(),
                  plat::LoadCursor(c.direction == 1 ? plat::IDC_SIZEWE : plat::IDC_SIZENS));
        Mouse(plat::WM_LBUTTONUP, c.client);
        EXPECT_FALSE(splitter.IsDragging());
        EXPECT_NE(plat::GetCapture(), splitter.GetHwnd());
        Mouse(plat::WM_MOUSEMOVE, c.client);
        EXPECT_EQ(notifications.size(), 1u) << "nothing after the drag";
    }
}

TEST_F(SplitterTest, ACaptureTakenElsewhereEndsTheDrag) {
    Mouse(plat::WM_LBUTTONDOWN, {2, 10});
    ASSERT_TRUE(splitter.IsDragging());
    plat::SetCapture(pane.GetHwnd());
    EXPECT_FALSE(splitter.IsDragging());
    Mouse(plat::WM_MOUSEMOVE, {2, 30});
    EXPECT_TRUE(notifications.empty());
    plat::ReleaseCapture();
    // A second press starts again.
    Mouse(plat::WM_LBUTTONDOWN, {2, 10});
    Mouse(plat::WM_MOUSEMOVE, {2, 30});
    EXPECT_EQ(notifications.size(), 1u);
    plat::ReleaseCapture();
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(SplitterTest, CaptureChangesAreTracedOnlyAboveLevelTwo) {
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("vuna-splitter-" + std::to_string(::getpid()) + ".log");
    Orvik::DebugMessenger& messenger = Orvik::DebugMessenger::getInstance();
    const Orvik::eMessageLevel level = messenger.getLevel();
    struct Case {
        Orvik::eMessageLevel level;
        bool traced;
    };
    for (const Case& c : {Case{Orvik::eLevelWarning, false}, Case{Orvik::eLevelDebug, true}}) {
        messenger.setLevel(c.level);
        messenger.openDumpFile(Orvik::fromUtf8(log.string()).c_str(), false);
        Mouse(plat::WM_LBUTTONDOWN, {2, 10});
        Mouse(plat::WM_LBUTTONUP, {2, 10});
        messenger.closeDumpFile();
        const std::string text = ReadAll(log);
        std::filesystem::remove(log);
        // Only the window losing the capture hears of the change: the release.
        EXPECT_EQ(text.find("Capture = false") != std::string::npos, c.traced) << text;
        EXPECT_EQ(text.find("Capture = true"), std::string::npos) << text;
    }
    messenger.setLevel(level);
}

}  // namespace
}  // namespace vuna::test

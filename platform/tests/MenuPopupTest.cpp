#include "platform/MenuPopup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <vector>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/Keys.h"
#include "platform/Menu.h"
#include "platform/MenuBar.h"
#include "platform/MenuTable.h"
#include "platform/MessageParams.h"
#include "platform/Messages.h"
#include "platform/Styles.h"

namespace plat {
namespace {

constexpr uint32_t kOpen = 57601;
constexpr uint32_t kSave = 57603;
constexpr uint32_t kWrap = 32801;
constexpr uint32_t kRecent = 57616;
constexpr uint32_t kAbout = 57664;

constexpr MenuTableItem kMenu[] = {
    {MF_POPUP, 0, u"&File"},
    {0, kOpen, u"&Open...\tCtrl+O"},
    {0, kSave, u"&Save"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_POPUP | MF_END, 0, u"Recent &files"},
    {MF_END, kRecent, u"(empty)"},
    {MF_POPUP, 0, u"&View"},
    {MF_END, kWrap, u"&Wrap lines"},
    {MF_GRAYED, 33000, u"&Tools"},
    {MF_POPUP | MF_END, 0, u"&Help"},
    {MF_END, kAbout, u"&About"},
};

// An owner that records its messages and sets the state of the popups as each one opens.
class MenuPopupTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ASSERT_TRUE(owner.Create(Host(), {0, 0, 320, 200}, u"", WS_CHILD | WS_VISIBLE));
        menu = LoadMenu(kMenu);
        file = GetSubMenu(menu, 0);
        recent = GetSubMenu(file, 3);
        owner.handler = [this](MsgId msg, WParam wParam, LParam, LResult& result) {
            if (msg != WM_INITMENUPOPUP) return false;
            const HMenu opened = reinterpret_cast<HMenu>(wParam);
            opens.push_back(opened);
            if (opened == file) {
                EnableMenuItem(file, kSave, MF_BYCOMMAND | (saveEnabled ? MF_ENABLED : MF_GRAYED));
                CheckMenuItem(file, kOpen, MF_BYCOMMAND | MF_CHECKED);
            }
            if (opened == recent) ModifyMenu(recent, 0, MF_BYPOSITION, kRecent, u"&1 /var/log/syslog");
            result = 0;
            return true;
        };
    }
    void TearDown() override {
        SetMenuPopupChooser(nullptr);
        DestroyWindow(owner.GetHwnd());
        DestroyMenu(menu);
        ActiveWindowTest::TearDown();
    }

    std::vector<uint32_t> PostedCommands() {
        test::Drain();
        std::vector<uint32_t> out;
        for (const auto& e : owner.Only(WM_COMMAND)) out.push_back(LoWord(e.wParam));
        return out;
    }

    test::RecordingWindow owner;
    HMenu menu = nullptr;
    HMenu file = nullptr;
    HMenu recent = nullptr;
    bool saveEnabled = true;
    std::vector<HMenu> opens;
};

TEST_F(MenuPopupTest, ChooserSeesTheStateTheOwnerSetBeforeTheMenuShows) {
    uint32_t openState = 0;
    Point shownAt;
    SetMenuPopupChooser([&](HMenu popup, Point at) {
        EXPECT_EQ(popup, file);
        shownAt = at;
        openState = GetMenuState(popup, kOpen, MF_BYCOMMAND);
        return kOpen;
    });
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 30, 40, owner.GetHwnd()), kOpen);
    EXPECT_EQ(shownAt, (Point{30, 40}));
    EXPECT_EQ(openState & MF_CHECKED, MF_CHECKED) << "WM_INITMENUPOPUP came first";
    EXPECT_EQ(opens, std::vector<HMenu>{file});
    EXPECT_TRUE(PostedCommands().empty()) << "the command is returned, not sent";

    // Without TPM_RETURNCMD the owner gets the command.
    EXPECT_EQ(TrackPopupMenu(file, 0, 0, 0, owner.GetHwnd()), 1u);
    EXPECT_EQ(PostedCommands(), std::vector<uint32_t>{kOpen});
}

TEST_F(MenuPopupTest, DisabledUnknownAndDismissedChoicesGiveNothing) {
    struct Case {
        const char* what;
        uint32_t answer;
        bool saveEnabled;
        uint32_t expected;
    };
    const Case cases[] = {
        {"enabled", kSave, true, kSave},
        {"disabled by the owner on opening", kSave, false, 0},
        {"in a sub-menu", kRecent, true, kRecent},
        {"not in this popup", kAbout, true, 0},
        {"dismissed", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveEnabled = c.saveEnabled;
        opens.clear();
        SetMenuPopupChooser([&](HMenu, Point) { return c.answer; });
        EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, owner.GetHwnd()), c.expected);
    }
    // The sub-menu on the way to a chosen item opened first, and the owner could fill it.
    saveEnabled = true;
    opens.clear();
    std::u16string shown;
    SetMenuPopupChooser([&](HMenu, Point) { return kRecent; });
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, owner.GetHwnd()), kRecent);
    EXPECT_EQ(opens, (std::vector<HMenu>{file, recent}));
    EXPECT_EQ(GetMenuString(recent, 0, MF_BYPOSITION), u"&1 /var/log/syslog");

    // A greyed sub-menu cannot be entered; no notification at all with TPM_NONOTIFY.
    EnableMenuItem(file, 3, MF_BYPOSITION | MF_GRAYED);
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, owner.GetHwnd()), 0u);
    EnableMenuItem(file, 3, MF_BYPOSITION | MF_ENABLED);
    opens.clear();
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, owner.GetHwnd()), kRecent);
    EXPECT_TRUE(opens.empty());
}

// Presses keys in whichever Qt menu is open, one per timer tick, until the keys run out.
class KeyScript {
public:
    explicit KeyScript(std::vector<int> keys) : m_keys(std::move(keys)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup || m_keys.empty()) return;
            QKeyEvent press(QEvent::KeyPress, m_keys.front(), Qt::NoModifier);
            m_keys.erase(m_keys.begin());
            QCoreApplication::sendEvent(popup, &press);
        });
        m_timer.start(10);
    }

private:
    std::vector<int> m_keys;
    QTimer m_timer;
};

// Whatever was chosen, the owner hears once that the menu closed, and not with TPM_NONOTIFY.
TEST_F(MenuPopupTest, OwnerHearsTheCloseFormOfMenuSelectOnceAfterEveryTrack) {
    for (const uint32_t answer : {kOpen, 0u}) {
        SetMenuPopupChooser([answer](HMenu, Point) { return answer; });
        const size_t before = owner.Only(WM_MENUSELECT).size();
        TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, owner.GetHwnd());
        const auto selects = owner.Only(WM_MENUSELECT);
        ASSERT_EQ(selects.size(), before + 1);
        EXPECT_EQ(HiWord(selects.back().wParam), 0xFFFFu);
        EXPECT_EQ(selects.back().lParam, 0);
    }
    const size_t before = owner.Only(WM_MENUSELECT).size();
    TrackPopupMenu(file, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, owner.GetHwnd());
    EXPECT_EQ(owner.Only(WM_MENUSELECT).size(), before);
}

TEST_F(MenuPopupTest, QtMenuIsBuiltFromTheModelAndFillsSubMenusAsTheyOpen) {
    saveEnabled = false;
    // Down twice: Open, then past the greyed Save and the separator to the sub-menu.
    {
        KeyScript keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return});
        EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 20, 20, owner.GetHwnd()), kRecent);
    }
    EXPECT_EQ(opens, (std::vector<HMenu>{file, recent}));
    {
        KeyScript keys({Qt::Key_Escape});
        EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 20, 20, owner.GetHwnd()), 0u);
    }
    saveEnabled = true;
    {
        KeyScript keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
        EXPECT_EQ(TrackPopupMenu(file, 0, 20, 20, owner.GetHwnd()), 1u);
    }
    EXPECT_EQ(PostedCommands(), std::vector<uint32_t>{kSave});
}

class MenuBarKeysTest : public MenuPopupTest {
protected:
    void SetUp() override {
        MenuPopupTest::SetUp();
        ASSERT_TRUE(bar.Create(owner.GetHwnd(), 1));
        bar.AttachMenu(menu);
        MenuBar::SetPopupTracker([this](HMenu popup, Point, Hwnd) { tracked.push_back(popup); });
        test::Drain();
    }
    void TearDown() override {
        MenuBar::SetPopupTracker(nullptr);
        MenuPopupTest::TearDown();
    }
    bool Key(MsgId msg, uint32_t vk) { return bar.TranslateKey({owner.GetHwnd(), msg, vk, 0}); }

    MenuBar bar;
    std::vector<HMenu> tracked;
};

TEST_F(MenuBarKeysTest, AltOrF10SelectsArrowsMoveLettersOpenEscapeLeaves) {
    EXPECT_FALSE(Key(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_TRUE(Key(WM_SYSKEYUP, VK_MENU)) << "Alt alone selects the bar";
    EXPECT_EQ(bar.GetHotItem(), 0);
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(bar.GetHotItem(), 1);
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(bar.GetHotItem(), 3) << "the greyed item is passed over";
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(bar.GetHotItem(), 0) << "and the ends wrap";
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_LEFT));
    EXPECT_EQ(bar.GetHotItem(), 3);
    EXPECT_TRUE(Key(WM_KEYDOWN, 'J')) << "the selected bar takes every key";
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_EQ(bar.GetHotItem(), -1);
    EXPECT_FALSE(Key(WM_KEYDOWN, 'J')) << "then keys go to the window again";

    // Alt with another key in between is no menu key.
    Key(WM_SYSKEYDOWN, VK_MENU);
    EXPECT_FALSE(Key(WM_SYSKEYDOWN, 'J'));
    EXPECT_FALSE(Key(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(bar.GetHotItem(), -1);

    EXPECT_TRUE(Key(WM_KEYDOWN, VK_F10));
    EXPECT_EQ(bar.GetHotItem(), 0);
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_RIGHT));
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(tracked, std::vector<HMenu>{GetSubMenu(menu, 1)});
    EXPECT_EQ(bar.GetHotItem(), -1) << "the bar lets go once the popup closed";
    EXPECT_EQ(opens, std::vector<HMenu>{GetSubMenu(menu, 1)});

    tracked.clear();
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_F10));
    EXPECT_TRUE(Key(WM_KEYDOWN, 'H'));
    EXPECT_TRUE(Key(WM_SYSKEYDOWN, 'F')) << "Alt+letter opens at once";
    EXPECT_FALSE(Key(WM_SYSKEYDOWN, 'T')) << "the greyed item has no mnemonic";
    EXPECT_FALSE(Key(WM_SYSKEYDOWN, 'Q'));
    EXPECT_EQ(tracked, (std::vector<HMenu>{GetSubMenu(menu, 3), file}));
}

}  // namespace
}  // namespace plat

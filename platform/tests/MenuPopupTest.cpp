/*
 * Tests popup menus from the tracking call to the command that comes out, and the keyboard
 * handling of a menu bar. A fixture builds a menu from a flat table and an owner window whose
 * handler adjusts each popup when WM_INITMENUPOPUP arrives. The choice comes either from an
 * installed chooser function, with no Qt menu involved, or from scripted key presses sent to a
 * real Qt popup. Derived fixtures wrap the owner's handler to draw the items itself, or add a bar
 * whose popups are recorded instead of shown. The chooser and the popup tracker are global hooks
 * holding references into the running test, so they are reset before the fixture goes.
 */
#include "platform/windows/MenuPopup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <vector>

#include "PopupScript.h"
#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/core/Keys.h"
#include "platform/windows/Menu.h"
#include "platform/controls/MenuBar.h"
#include "platform/windows/MenuTable.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/OwnerDrawItem.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"

namespace plat {
namespace {

using vuna::test::PopupScript;

constexpr uint32_t kOpen = 57601;
constexpr uint32_t kSave = 57603;
constexpr uint32_t kWrap = 32801;
constexpr uint32_t kRecent = 57616;
constexpr uint32_t kAbout = 57664;

// The tree is flattened depth first: MF_POPUP starts a nested list with the next entry, and MF_END
// marks the last entry of its list. "Recent &files" is the last entry of File, so after its single
// child the table goes back to the top level with View. The tests rely on the positions: File
// holds Open 0, Save 1, separator 2, Recent files 3; the top level holds File 0, View 1, Tools 2,
// Help 3. Tools is a greyed command without a popup.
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
        // The sub-menu handles below are borrowed from this menu, so destroying it in TearDown is
        // enough for the whole tree.
        menu = LoadMenu(kMenu);
        file = GetSubMenu(menu, 0);
        recent = GetSubMenu(file, 3);
        // The handler claims WM_INITMENUPOPUP alone and returns false for the rest. It runs on
        // each opening, so the state it sets follows the current fixture fields.
        owner.handler = [this](MsgId msg, WParam wParam, LParam, LResult& result) {
            if (msg != WM_INITMENUPOPUP) return false;
            const HMenu opened = reinterpret_cast<HMenu>(wParam);
            opens.push_back(opened);
            if (opened == file) {
                // Both states are written out, not just the grey one, because the same menu is
                // tracked several times in a test and would otherwise keep the state of the
                // previous opening.
                EnableMenuItem(file, kSave, MF_BYCOMMAND | (saveEnabled ? MF_ENABLED : MF_GRAYED));
                CheckMenuItem(file, kOpen, MF_BYCOMMAND | MF_CHECKED);
            }
            // The item is replaced by position but keeps the id kRecent, so a choice that names
            // the id still finds it after the text has changed.
            if (opened == recent) ModifyMenu(recent, 0, MF_BYPOSITION, kRecent, u"&1 /var/log/syslog");
            result = 0;
            return true;
        };
    }
    void TearDown() override {
        // The chooser outlives the test that set it, and several tests install lambdas that refer
        // to their own locals. It has to go before another test can track a menu.
        SetMenuPopupChooser(nullptr);
        DestroyWindow(owner.GetHwnd());
        DestroyMenu(menu);
        ActiveWindowTest::TearDown();
    }

    // Commands are posted, so the queue is drained before the log is read. Reading does not empty
    // the log: a second call in the same test would return the earlier commands again.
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
    // Read when File opens, so a test sets it before calling TrackPopupMenu.
    bool saveEnabled = true;
    // Popups in the order in which the owner was told of them. It grows across tracks until a test
    // clears it.
    std::vector<HMenu> opens;
};

TEST_F(MenuPopupTest, ChooserSeesTheStateTheOwnerSetBeforeTheMenuShows) {
    uint32_t openState = 0;
    Point shownAt;
    // The chooser takes the place of the user: it gets the popup and the requested point, and its
    // return value is the chosen command id, with 0 for a dismissed menu.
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
    // The answer is checked against the menu after the owner has updated it. In the second case
    // Save is greyed during WM_INITMENUPOPUP, so answering 57603 gives 0. About exists in the
    // menu, but under Help, so it cannot be reached from File.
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
        // The lambda refers to the loop's current case and is replaced on the next round, before
        // tracking starts again.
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
    // The chooser still answers kRecent. The owner's handler does not touch the item at position
    // 3, so the grey state survives the opening, and has to be undone by hand afterwards.
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, owner.GetHwnd()), 0u);
    EnableMenuItem(file, 3, MF_BYPOSITION | MF_ENABLED);
    opens.clear();
    // The item is still found, because tracking without notifications looks it up in the menu as
    // it stands.
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, owner.GetHwnd()), kRecent);
    EXPECT_TRUE(opens.empty());
}

// Presses keys in whichever Qt menu is open, one per timer tick, until the keys run out.
class KeyScript {
public:
    // TrackPopupMenu does not return until the menu closes, so the keys must come from a timer
    // that fires inside the menu's event loop. The object is therefore created before the call and
    // must stay alive through it.
    explicit KeyScript(std::vector<int> keys) : m_keys(std::move(keys)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* popup = QApplication::activePopupWidget();
            // A tick without an open popup consumes nothing, so the first key waits until the menu
            // is up, however long that takes.
            if (!popup || m_keys.empty()) return;
            QKeyEvent press(QEvent::KeyPress, m_keys.front(), Qt::NoModifier);
            // The key is removed before it is sent, since the event is handled inside sendEvent: a
            // tick that fires during that handling then goes on with the next key instead of
            // repeating this one.
            m_keys.erase(m_keys.begin());
            QCoreApplication::sendEvent(popup, &press);
        });
        m_timer.start(10);
    }

private:
    std::vector<int> m_keys;
    // Declared after the keys and so destroyed before them; no tick can reach a vector that is
    // already gone.
    QTimer m_timer;
};

// Whatever was chosen, the owner hears once that the menu closed, and not with TPM_NONOTIFY.
TEST_F(MenuPopupTest, OwnerHearsTheCloseFormOfMenuSelectOnceAfterEveryTrack) {
    for (const uint32_t answer : {kOpen, 0u}) {
        SetMenuPopupChooser([answer](HMenu, Point) { return answer; });
        // The log adds up over the loop, so the check is on growth by one rather than on a total.
        const size_t before = owner.Only(WM_MENUSELECT).size();
        TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, owner.GetHwnd());
        const auto selects = owner.Only(WM_MENUSELECT);
        ASSERT_EQ(selects.size(), before + 1);
        // The close form has 0xFFFF as its flags and a zero menu handle, which sets it apart from
        // a highlight.
        EXPECT_EQ(HiWord(selects.back().wParam), 0xFFFFu);
        EXPECT_EQ(selects.back().lParam, 0);
    }
    const size_t before = owner.Only(WM_MENUSELECT).size();
    // The chooser from the last round is still installed and answers 0, so no Qt menu opens here.
    TrackPopupMenu(file, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, owner.GetHwnd());
    EXPECT_EQ(owner.Only(WM_MENUSELECT).size(), before);
}

TEST_F(MenuPopupTest, QtMenuIsBuiltFromTheModelAndFillsSubMenusAsTheyOpen) {
    saveEnabled = false;
    // Down twice: Open, then past the greyed Save and the separator to the sub-menu.
    {
        // Right opens the sub-menu with its first item highlighted, and Return then picks that
        // one. The scope ends the script, and its timer, before the next one starts.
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
        // With Save enabled again the second Down stops on it instead of passing to the sub-menu,
        // so the same two steps now choose a different item.
        KeyScript keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
        EXPECT_EQ(TrackPopupMenu(file, 0, 20, 20, owner.GetHwnd()), 1u);
    }
    // A single command is expected, since the two earlier tracks used TPM_RETURNCMD and posted
    // nothing.
    EXPECT_EQ(PostedCommands(), std::vector<uint32_t>{kSave});
}

// The owner makes every item of the File popup owner-drawn as it opens (item data = position + 1)
// and gives the popup a dark background; it measures each item 150 x 20 (the separator 150 x 6)
// and paints it in a colour of its data, a selected one red.
class OwnerDrawnPopupTest : public MenuPopupTest {
protected:
    static constexpr ColorRef kBack = RGB(30, 30, 40);
    static constexpr ColorRef kSelected = RGB(200, 0, 0);
    // Gives each item its own green value, so a pixel tells which item was painted: data 2 gives
    // 80, 3 gives 120, 4 gives 160. Data above 6 would wrap in the 8-bit cast, 7 giving 280 - 256
    // = 24.
    static ColorRef ItemColor(uintptr_t data) { return RGB(0, uint8_t(40 * data), 90); }

    void SetUp() override {
        MenuPopupTest::SetUp();
        // Two items: the state of a sub-menu item carries its count where MF_OWNERDRAW would be.
        AppendMenu(recent, MF_STRING, kRecent + 1, u"&2 /var/log/auth.log");
        background = CreateSolidBrush(kBack);
        // A copy of the base handler, taken before the assignment below replaces it. Without the
        // copy the new handler would have nothing to pass the remaining messages to.
        const auto base = owner.handler;
        owner.handler = [this, base](MsgId msg, WParam wParam, LParam lParam, LResult& result) {
            if (msg == WM_INITMENUPOPUP && reinterpret_cast<HMenu>(wParam) == file) {
                // The base goes first, so that the check mark and grey state it sets are read back
                // by the loop and carried into the owner-drawn items.
                base(msg, wParam, lParam, result);
                for (uint32_t i = 0; i < uint32_t(GetMenuItemCount(file)); ++i) {
                    const uint32_t state = GetMenuState(file, i, MF_BYPOSITION);
                    const HMenu sub = GetSubMenu(file, int32_t(i));
                    // ModifyMenu replaces the flags of an item, so the ones worth keeping are
                    // gathered here. A sub-menu is recognised by its handle, because the high byte
                    // of its state is an item count: two items give 0x0200, where a single one
                    // would give 0x0100, the value of MF_OWNERDRAW.
                    const uint32_t kind = sub ? MF_POPUP : (state & (MF_SEPARATOR | MF_CHECKED | MF_GRAYED));
                    ModifyMenu(file, i, MF_BYPOSITION | MF_OWNERDRAW | kind,
                               sub ? reinterpret_cast<uintptr_t>(sub) : GetMenuItemID(file, int32_t(i)),
                               GetMenuString(file, i, MF_BYPOSITION));
                    // Data runs from 1 to 4, which makes 3 the separator; the measuring code below
                    // depends on that.
                    SetMenuItemData(file, i, MF_BYPOSITION, i + 1);
                }
                SetMenuInfo(file, {MIM_BACKGROUND, background});
                return true;
            }
            if (msg == WM_MEASUREITEM) {
                auto& measure = *reinterpret_cast<MeasureItemStruct*>(lParam);
                measured.push_back(measure.itemData);
                EXPECT_EQ(measure.ctlType, ODT_MENU);
                measure.itemWidth = 150;
                measure.itemHeight = measure.itemData == 3 ? 6 : 20;
                result = 1;
                return true;
            }
            if (msg == WM_DRAWITEM) {
                auto& draw = *reinterpret_cast<DrawItemStruct*>(lParam);
                EXPECT_EQ(draw.ctlType, ODT_MENU);
                EXPECT_EQ(draw.menu, reinterpret_cast<uintptr_t>(file));
                // Data 1 is Open, which the base handler checks on every opening of File.
                if (draw.itemData == 1) {
                    EXPECT_TRUE(draw.itemState & ODS_CHECKED);
                }
                draw.hdc->FillSolidRect(
                    draw.rcItem, (draw.itemState & ODS_SELECTED) ? kSelected : ItemColor(draw.itemData));
                result = 1;
                return true;
            }
            // This includes WM_INITMENUPOPUP for the sub-menu, which stays an ordinary menu with
            // its text filled in by the base.
            return base(msg, wParam, lParam, result);
        };
    }
    void TearDown() override {
        MenuPopupTest::TearDown();
        // The menu refers to the brush as its background, so the brush is deleted after the base
        // has destroyed the menu.
        DeleteObject(background);
    }

    // The colours down the middle of the picture, with how many rows each runs.
    static std::vector<std::pair<ColorRef, int>> Runs(const QImage& image) {
        std::vector<std::pair<ColorRef, int>> runs;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(image.width() / 2, y);
            const ColorRef c = RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
            if (runs.empty() || runs.back().first != c)
                runs.emplace_back(c, 1);
            else
                ++runs.back().second;
        }
        return runs;
    }

    HBrush background;
    std::vector<uintptr_t> measured;
};

TEST_F(OwnerDrawnPopupTest, QtPopupMeasuresDrawsAndReportsHighlightsThroughTheOwner) {
    QImage shown;
    {
        // The picture is taken after the first Down, while Open is highlighted. The next two go to
        // Save, which is enabled here, and over the separator to the sub-menu; Escape then closes
        // the popup without a choice.
        PopupScript script({PopupScript::Key(Qt::Key_Down),
                            [&](QWidget* popup) { shown = popup->grab().toImage(); },
                            PopupScript::Key(Qt::Key_Down), PopupScript::Key(Qt::Key_Down),
                            PopupScript::Key(Qt::Key_Escape)});
        EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 20, 20, owner.GetHwnd()), 0u);
    }
    EXPECT_EQ(measured, (std::vector<uintptr_t>{1, 2, 3, 4})) << "each item measured once, with its data";

    // Top to bottom: the popup's own background, then the items as the owner drew them, the
    // highlighted first one red and the separator at its own height.
    ASSERT_FALSE(shown.isNull());
    std::vector<std::pair<ColorRef, int>> items;
    // Keeping just the item colours drops the frame and background rows. ItemColor(1) is left out
    // on purpose: if Open were painted unselected, its run would be missing and the comparison
    // would fail.
    for (const auto& run : Runs(shown))
        if (run.first == kSelected || run.first == ItemColor(2) || run.first == ItemColor(3) ||
            run.first == ItemColor(4))
            items.push_back(run);
    EXPECT_EQ(items, (std::vector<std::pair<ColorRef, int>>{
                         {kSelected, 20}, {ItemColor(2), 20}, {ItemColor(3), 6}, {ItemColor(4), 20}}));
    // Two pixels in from the bottom right corner, to stay clear of the edge.
    const QRgb corner = shown.pixel(shown.width() - 2, shown.height() - 2);
    EXPECT_EQ(RGB(uint8_t(qRed(corner)), uint8_t(qGreen(corner)), uint8_t(qBlue(corner))), kBack)
        << "the menu's brush paints what no item covers";

    // Each highlight named its item: a command by id, the sub-menu by position; the separator
    // was passed over; the close form came last.
    const auto selects = owner.Only(WM_MENUSELECT);
    // Three highlights, one for each Down, and the close form.
    ASSERT_EQ(selects.size(), 4u);
    const uint32_t hilite = MF_HILITE | MF_OWNERDRAW;
    EXPECT_EQ(LoWord(selects[0].wParam), kOpen);
    EXPECT_EQ(HiWord(selects[0].wParam), hilite | MF_CHECKED);
    EXPECT_EQ(selects[0].lParam, reinterpret_cast<LParam>(file));
    EXPECT_EQ(LoWord(selects[1].wParam), kSave);
    EXPECT_EQ(HiWord(selects[1].wParam), hilite);
    // Here 3 is the position of Recent files within File, as a sub-menu has no command id to
    // report.
    EXPECT_EQ(LoWord(selects[2].wParam), 3u);
    EXPECT_EQ(HiWord(selects[2].wParam), hilite | MF_POPUP);
    EXPECT_EQ(HiWord(selects[3].wParam), 0xFFFFu);
    EXPECT_EQ(selects[3].lParam, 0);

    // The mask is an input: it names the field that GetMenuInfo is to fill in.
    MenuInfo info{MIM_BACKGROUND, {}};
    ASSERT_TRUE(GetMenuInfo(file, &info));
    EXPECT_EQ(info.hbrBack, background);
}

class MenuBarKeysTest : public MenuPopupTest {
protected:
    void SetUp() override {
        MenuPopupTest::SetUp();
        ASSERT_TRUE(bar.Create(owner.GetHwnd(), 1));
        bar.AttachMenu(menu);
        // Records the popup and returns at once, as if the menu had been closed right away, so no
        // Qt menu runs in these tests.
        MenuBar::SetPopupTracker([this](HMenu popup, Point, Hwnd) { tracked.push_back(popup); });
        test::Drain();
    }
    void TearDown() override {
        MenuBar::SetPopupTracker(nullptr);
        MenuPopupTest::TearDown();
    }
    // Hands the bar a key message addressed to the owner window. The result tells whether the bar
    // took the key; false leaves it to the window.
    bool Key(MsgId msg, uint32_t vk) { return bar.TranslateKey({owner.GetHwnd(), msg, vk, 0}); }

    MenuBar bar;
    std::vector<HMenu> tracked;
};

TEST_F(MenuBarKeysTest, AltOrF10SelectsArrowsMoveLettersOpenEscapeLeaves) {
    // Pressing Alt is not taken, since another key may follow and make it a shortcut. The decision
    // falls when it is released.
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
    // J is no mnemonic in this menu, yet it is swallowed and leaves the selection as it was.
    EXPECT_TRUE(Key(WM_KEYDOWN, 'J')) << "the selected bar takes every key";
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_EQ(bar.GetHotItem(), -1);
    EXPECT_FALSE(Key(WM_KEYDOWN, 'J')) << "then keys go to the window again";

    // Alt with another key in between is no menu key.
    Key(WM_SYSKEYDOWN, VK_MENU);
    // The J cancels the pending Alt, so the release that follows selects nothing.
    EXPECT_FALSE(Key(WM_SYSKEYDOWN, 'J'));
    EXPECT_FALSE(Key(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(bar.GetHotItem(), -1);

    // F10 acts on its key-down, unlike Alt. Right then moves from File to View, and Down opens
    // View's popup.
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_F10));
    EXPECT_EQ(bar.GetHotItem(), 0);
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_RIGHT));
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(tracked, std::vector<HMenu>{GetSubMenu(menu, 1)});
    EXPECT_EQ(bar.GetHotItem(), -1) << "the bar lets go once the popup closed";
    // The owner was still told of the opening, although the tracker showed nothing.
    EXPECT_EQ(opens, std::vector<HMenu>{GetSubMenu(menu, 1)});

    tracked.clear();
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_F10));
    // With the bar selected a plain letter is enough. H opens Help at position 3, and the bar lets
    // go, so the Alt+F below starts from an unselected bar.
    EXPECT_TRUE(Key(WM_KEYDOWN, 'H'));
    EXPECT_TRUE(Key(WM_SYSKEYDOWN, 'F')) << "Alt+letter opens at once";
    EXPECT_FALSE(Key(WM_SYSKEYDOWN, 'T')) << "the greyed item has no mnemonic";
    EXPECT_FALSE(Key(WM_SYSKEYDOWN, 'Q'));
    // Two entries in the order of opening; the refused T and Q added none.
    EXPECT_EQ(tracked, (std::vector<HMenu>{GetSubMenu(menu, 3), file}));
}

}  // namespace
}  // namespace plat

/*
 * Sends key and character messages to a tree list and checks which events its list class is
 * offered, in what order, and which messages go on to the default window procedure. A list derived
 * from the control records both, and a function set by the test decides which offers it takes. The
 * fixture fixes the row height, lets the queue run and clears the records, so expectations count
 * from the message under test. Most tests send straight to the control's window and move a test
 * clock instead of waiting. The last one goes through Qt key events and a dialog, because there
 * the dialog takes some keys before the list.
 */
#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"
#include "toolkit/TreeListView.h"

namespace vuna::test {
namespace {

using Kind = TreeListEventKind;
// Height forced on rows and header alike: a window 190 high keeps 170 below the header, which is 8
// whole rows and a partial one.
constexpr int32_t kRow = 20;

// What a list class saw of one event; the text is copied, since the control's goes away.
struct Seen {
    Kind kind;
    int32_t value;
    std::u16string text;
    int64_t line;
    int32_t column;
    int32_t columnId;
    // Kept as a bare pointer value and never followed; the test of the Left and Right keys turns
    // it back into a window handle.
    void* data;

    bool operator==(const Seen&) const = default;
};

// A list that keeps the key events it gets and answers them as the test says: by default it
// refuses every key event, which lets the control's defaults run.
class KeyList : public CTreeListView<KeyList> {
public:
    std::vector<Seen> seen;
    // Ids of the messages that reached the default window procedure, in order. Empty means that
    // the control counted everything sent to it as handled.
    std::vector<plat::MsgId> defaultProc;
    // Gets the event and its zero-based position in seen. While no function is set, the list
    // refuses everything.
    std::function<bool(const TreeListEvent&, size_t)> answer;

    // Events of other kinds are refused without a record, so scrolling or layout events in between
    // cannot shift the positions that answer counts.
    bool HandleListEvent(TreeListEvent& e) {
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::ContextMenu:
            case Kind::KeyLeft:
            case Kind::KeyRight:
            case Kind::TypeAhead:
            case Kind::EditRequest:
                break;
            default:
                return false;
        }
        // Recorded before the answer is asked for, so size() - 1 is the position of this very
        // event. A null text is stored as an empty one, since a u16string must not be built from a
        // null pointer.
        seen.push_back({e.kind, e.value, e.text ? e.text : u"", e.line, e.column, e.columnId, e.data});
        // An empty std::function throws when called, hence the test before the call.
        return answer && answer(e, seen.size() - 1);
    }
    // Accepts the cell and leaves the record as it came; the key tests look at events and scroll
    // positions, not at what the rows show.
    bool GetCellInfo(int64_t, int32_t, int32_t, TreeListCellInfo&) { return true; }
    // Notes the id and then passes the message on, so recording changes nothing in how the control
    // behaves.
    plat::LResult DefWindowProc(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam) override {
        defaultProc.push_back(msg);
        return CTreeListView::DefWindowProc(msg, wParam, lParam);
    }

    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        for (const Seen& s : seen) out.push_back(s.kind);
        return out;
    }
    // One entry per type-ahead event. Each holds the whole text gathered so far, so typing a and b
    // quickly gives "a" and "ab".
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> out;
        for (const Seen& s : seen) {
            if (s.kind == Kind::TypeAhead) out.push_back(s.text);
        }
        return out;
    }
    // Clears the records only. The answer function, the current line, the typed text and the
    // scroll position stay as they are.
    void Forget() {
        seen.clear();
        defaultProc.clear();
    }
    int64_t Top(size_t pane = 0) const { return m_layout.panes[pane].topLine; }

    using TreeListControlCore::m_currentLine;
    using TreeListControlCore::m_layout;
    using TreeListControlCore::m_typeAhead;
};

// Answers true to the offers whose positions are listed.
std::function<bool(const TreeListEvent&, size_t)> TakeOffers(std::vector<size_t> offers) {
    // The positions are captured by value because the returned function outlives the parameter.
    // With {1} the event at position 0 is refused and the one at position 1 taken; an empty list
    // refuses all.
    return [offers](const TreeListEvent&, size_t n) {
        return std::find(offers.begin(), offers.end(), n) != offers.end();
    };
}

// Each test makes its own list with Make and then drives it with Key, Char and Wait.
class TreeListKeysTest : public AppearanceWindowTest {
protected:
    // The simulated key state belongs to no window and outlives the list, so a modifier still down
    // after an early return from a test would otherwise reach the next one.
    void TearDown() override {
        plat::ResetKeyState();
        AppearanceWindowTest::TearDown();
    }

    // 300 x 190 with 20-pixel rows and header and two columns that fit; panes gives the whole rows
    // of the first of two panes, 0 keeps one pane.
    void Make(KeyList& list, int64_t lines, int32_t panes = 0) {
        // The heights are written straight into the layout, so nothing is computed from them until
        // UpdateLayout runs at the end; the order of the steps before it follows from that.
        ASSERT_TRUE(list.Create(Host(), {0, 0, 300, 190}));
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        list.AddColumn(u"First", 100, 70, 0, -1, -1, 0);
        list.AddColumn(u"Second", 100, 71, 0, -1, -1, 0);
        list.SetLineCount(lines);
        // The row count of the first pane is set before the second is added. UpdateLayout then
        // gives the second pane what is left below the divider.
        if (panes > 0) {
            list.m_layout.panes[0].visibleLines = panes;
            list.m_layout.panes.push_back(TreeListPane());
        }
        list.UpdateLayout(-1, false);
        // Messages queued by the creation and the layout must run before the records are cleared,
        // or their traces would turn up in the test.
        plat::test::Drain();
        list.Forget();
    }
    // SendMessage returns after the control has dealt with the message, so the records can be read
    // at once. No character message follows from it, so a Key call by itself yields no type-ahead
    // event.
    static void Key(KeyList& list, uint32_t vk, bool system = false) {
        plat::SendMessage(list.GetHwnd(), system ? plat::WM_SYSKEYDOWN : plat::WM_KEYDOWN, vk, 1);
    }
    // Only the character, without the key-down that comes before it in real typing. That keeps
    // KeyDown offers out of the records.
    static void Char(KeyList& list, char16_t c) { plat::SendMessage(list.GetHwnd(), plat::WM_CHAR, c, 1); }
    // Moves the test clock on; no real time passes.
    static void Wait(uint64_t ms) { plat::test::Clock().Advance(ms); }
};

// Type-ahead --------------------------------------------------------------------------------------

TEST_F(TreeListKeysTest, TypedCharactersJoinWithin1000MsAndStartAfreshAfterALongerPause) {
    struct Typed {
        uint64_t after;  // ms since the previous character
        char16_t c;
    };
    // texts holds the expected type-ahead text after each typed character, so it is as long as
    // typed.
    struct Case {
        const char* name;
        std::vector<Typed> typed;
        std::vector<std::u16string> texts;
    };
    // The limit is inclusive: 1000 ms still joins, 1001 ms does not. In the fourth case c comes
    // 1600 ms after a but only 800 ms after b, so it joins; d comes 1001 ms after c and starts
    // anew.
    const Case cases[] = {
        {"999 ms apart", {{0, u'a'}, {999, u'b'}}, {u"a", u"ab"}},
        {"exactly 1000 ms apart", {{0, u'a'}, {1000, u'b'}}, {u"a", u"ab"}},
        {"1001 ms apart", {{0, u'a'}, {1001, u'b'}}, {u"a", u"b"}},
        {"every pause counts from the last character",
         {{0, u'a'}, {800, u'b'}, {800, u'c'}, {1001, u'd'}},
         {u"a", u"ab", u"abc", u"d"}},
        {"Backspace is a character of the text",
         {{0, u'a'}, {500, u'\b'}, {10, u'c'}},
         {u"a", u"a\b", u"a\bc"}},
        {"Enter, Tab and Escape too", {{0, u'\r'}, {1, u'\t'}, {1, u'\x1b'}}, {u"\r", u"\r\t", u"\r\t\x1b"}},
    };
    // A new list for each case, so text typed in one case cannot join that of the next.
    for (const Case& c : cases) {
        KeyList list;
        Make(list, 100);
        // A fresh control starts a text with its very first character, whatever the clock says.
        for (const Typed& s : c.typed) {
            Wait(s.after);
            Char(list, s.c);
        }
        EXPECT_EQ(list.Texts(), c.texts) << c.name;
        // No answer function is set, so the list refused each of these events, and still the
        // character counts as handled.
        EXPECT_TRUE(list.defaultProc.empty()) << c.name << ": a taken character never goes on";
    }
}

// The interval has to come from the difference of two 32-bit counts. From 5000 ms before the wrap
// to 100 ms after it, unsigned subtraction gives 5100, while comparing the raw counts would show
// the clock running backwards.
TEST_F(TreeListKeysTest, APauseAcrossTheWrapOfTheTickCountStillStartsAfresh) {
    KeyList list;
    Make(list, 100);
    // The 32-bit tick count wraps every 49.7 days; bring it to 5 s before that.
    const uint32_t now = plat::GetTickCount();
    // Computed in 64 bits, because the distance to the wrap is 2^32 when the count is 0 and would
    // not fit in 32. The step ends 5000 ms before the wrap, at UINT32_MAX - 4999.
    Wait(uint64_t(UINT32_MAX) - now + 1 - 5000);
    ASSERT_EQ(plat::GetTickCount(), UINT32_MAX - 4999);
    Char(list, u'a');
    // The count is now 100, so b starts a new text; c follows at 700 and joins it.
    Wait(5100);
    ASSERT_LT(plat::GetTickCount(), 1000u);
    Char(list, u'b');
    Wait(600);
    Char(list, u'c');
    // And a quick pair right across the wrap still joins.
    Wait(uint64_t(UINT32_MAX) - plat::GetTickCount() + 1 - 300);
    Char(list, u'x');
    // Goes from 300 ms before the wrap to 300 ms after it. The 600 ms in between are within the
    // limit, so y joins x.
    Wait(600);
    Char(list, u'y');
    EXPECT_EQ(list.Texts(), (std::vector<std::u16string>{u"a", u"b", u"bc", u"x", u"xy"}));
}

// Each set of modifiers is held for one character in the middle of a text and for one after a new
// text began. The first shows that the gathered text survives, the second that the pause still
// counts from the last accepted character.
TEST_F(TreeListKeysTest, ACharacterWithCtrlAltOrAltGrLeavesTheTextAndItsTimer) {
    const std::vector<uint32_t> modifiers[] = {
        {plat::VK_CONTROL}, {plat::VK_MENU}, {plat::VK_RMENU}, {plat::VK_RMENU, plat::VK_LCONTROL}};
    for (const auto& keys : modifiers) {
        SCOPED_TRACE(keys.front());
        KeyList list;
        Make(list, 100);
        // The list would take anything here, so a character that goes on to the default procedure
        // was held back by the control and never offered.
        list.answer = [](const TreeListEvent&, size_t) { return true; };
        // The modifiers are down only while the message is being handled; the state is cleared
        // afterwards so that the next plain character is really plain.
        auto modified = [&](char16_t c) {
            for (const uint32_t k : keys) plat::SetKeyDown(k, true);
            Char(list, c);
            plat::ResetKeyState();
        };
        Char(list, u'a');
        Wait(100);
        modified(u'b');
        // Exactly one entry: a was taken, and only the modified b went on.
        EXPECT_EQ(list.defaultProc, std::vector<plat::MsgId>{plat::WM_CHAR});
        EXPECT_EQ(list.m_typeAhead, u"a");
        Wait(100);
        // 200 ms after a, so c joins it as "ac" with no trace of b.
        Char(list, u'c');
        Wait(2000);
        Char(list, u'e');
        Wait(600);
        modified(u'f');
        // 1200 ms after the 'e': had the refused 'f' restarted the timer, 'g' would join.
        Wait(600);
        Char(list, u'g');
        EXPECT_EQ(list.Texts(), (std::vector<std::u16string>{u"a", u"ac", u"e", u"g"}));
    }
}

TEST_F(TreeListKeysTest, KeyAndCharacterTracesAppearAtTheDebugLevelOnly) {
    // The process id in the name keeps test processes that run side by side from writing to the
    // same file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vuna-keys-trace-" + std::to_string(::getpid()) + ".log");
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    // Read before the first run changes it; each run puts this level back when it is done.
    const Orvik::eMessageLevel level = log.getLevel();
    // Types two characters and presses two keys with the log at the given level, and returns what
    // the log file then holds. The list is made before the file is opened, so traces of its
    // creation stay out.
    auto run = [&](Orvik::eMessageLevel at) {
        KeyList list;
        Make(list, 100);
        log.openDumpFile(Orvik::fromUtf8(path.string()).c_str(), false);
        log.setLevel(at);
        Char(list, u'q');
        Char(list, u'r');
        plat::SetKeyDown(plat::VK_SHIFT, true);
        Key(list, plat::VK_F10, true);
        plat::ResetKeyState();
        Key(list, plat::VK_DELETE);
        log.setLevel(level);
        // The file must be closed before it is read back, or text still held in a buffer could be
        // absent.
        log.closeDumpFile();
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::filesystem::remove(path);
        return text.str();
    };
    // Lines that end in the text (the log puts a time stamp and a level column before it).
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // getline splits at the line feed only, so a carriage return would stay at the end and
            // spoil the comparison of line ends.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The length is tested first: for a shorter line the unsigned difference would wrap to
            // a huge position and compare would throw. The result, true or false, is added as 1 or
            // 0.
            n +=
                line.size() >= what.size() && line.compare(line.size() - what.size(), what.size(), what) == 0;
        }
        return n;
    };
    const std::string quiet = run(Orvik::eLevelWarning);
    EXPECT_EQ(quiet.find("WM_"), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("KeyDown"), std::string::npos) << quiet;
    const std::string traced = run(Orvik::eLevelDebug);
    // Each character leaves one line with the text as it was before and two with the text after
    // it. Before q the text is empty, which leaves two blanks in a row; before r it is q.
    EXPECT_EQ(count(traced, "WM_CHAR --  before "), 1u) << traced;
    EXPECT_EQ(count(traced, "WM_CHAR -- q before "), 1u) << traced;
    EXPECT_EQ(count(traced, "WM_CHAR -- q "), 2u) << traced;
    EXPECT_EQ(count(traced, "WM_CHAR -- qr "), 2u) << traced;
    EXPECT_EQ(count(traced, "WM_CONTEXT Handler (Shift F10)"), 1u) << traced;
    // Once for the refused Shift+F10, once for the Delete without a default.
    EXPECT_EQ(count(traced, "KeyDown"), 2u) << traced;
}

// Keys --------------------------------------------------------------------------------------------

TEST_F(TreeListKeysTest, AKeyWithoutADefaultIsOfferedTwiceBeforeTheDefaultProcedure) {
    // taken lists the positions of the offers that the list accepts, offers the number of events
    // it should have seen by the end.
    struct Case {
        const char* name;
        uint32_t key;
        std::vector<size_t> taken;
        size_t offers;
        bool reachesDefault;
    };
    const Case cases[] = {
        {"Delete refused", plat::VK_DELETE, {}, 2, true},
        {"Delete taken at once", plat::VK_DELETE, {0}, 1, false},
        {"Delete taken the second time", plat::VK_DELETE, {1}, 2, false},
        {"the menu key is an ordinary key", plat::VK_APPS, {}, 2, true},
        {"F10 without Shift", plat::VK_F10, {}, 2, true},
    };
    for (const Case& c : cases) {
        KeyList list;
        Make(list, 100);
        list.answer = TakeOffers(c.taken);
        // F10 is sent as a system key, the form in which Windows delivers it even without Alt.
        Key(list, c.key, c.key == plat::VK_F10);
        EXPECT_EQ(list.seen.size(), c.offers) << c.name;
        // Both offers look alike: the virtual-key code in value, and -1 for line and column
        // because a key belongs to no cell.
        for (const Seen& s : list.seen) {
            EXPECT_EQ(s.kind, Kind::KeyDown) << c.name;
            EXPECT_EQ(s.value, int32_t(c.key)) << c.name;
            EXPECT_EQ(s.line, -1) << c.name;
            EXPECT_EQ(s.column, -1) << c.name;
        }
        // The message that goes on has the id of the one sent, so a refused system key stays a
        // system key.
        const plat::MsgId msg = c.key == plat::VK_F10 ? plat::WM_SYSKEYDOWN : plat::WM_KEYDOWN;
        EXPECT_EQ(list.defaultProc,
                  c.reachesDefault ? std::vector<plat::MsgId>{msg} : std::vector<plat::MsgId>{})
            << c.name;
        EXPECT_EQ(list.Top(), 0) << c.name;
    }
}

// The context menu event takes the place of the first of the two offers an ordinary key gets. Once
// it is refused, one KeyDown offer is left before the default procedure.
TEST_F(TreeListKeysTest, ShiftF10IsAContextMenuAndOnceAKeyWhenRefused) {
    struct Case {
        const char* name;
        std::vector<uint32_t> modifiers;
        std::vector<size_t> taken;
        std::vector<Kind> kinds;
        bool reachesDefault;
    };
    const Case cases[] = {
        {"taken", {plat::VK_SHIFT}, {0}, {Kind::ContextMenu}, false},
        {"refused, then the key taken", {plat::VK_SHIFT}, {1}, {Kind::ContextMenu, Kind::KeyDown}, false},
        {"both refused", {plat::VK_SHIFT}, {}, {Kind::ContextMenu, Kind::KeyDown}, true},
        {"Ctrl and Alt do not matter",
         {plat::VK_SHIFT, plat::VK_CONTROL, plat::VK_MENU},
         {0},
         {Kind::ContextMenu},
         false},
    };
    for (const Case& c : cases) {
        // Both forms of the key-down message must give the same events.
        for (const bool system : {true, false}) {
            KeyList list;
            Make(list, 100);
            list.answer = TakeOffers(c.taken);
            for (const uint32_t k : c.modifiers) plat::SetKeyDown(k, true);
            Key(list, plat::VK_F10, system);
            plat::ResetKeyState();
            EXPECT_EQ(list.Kinds(), c.kinds) << c.name;
            for (const Seen& s : list.seen) {
                // 121 is VK_F10 (0x79); the context menu event carries the key code in value just
                // as the key event does.
                EXPECT_EQ(s.value, 121) << c.name;
            }
            EXPECT_EQ(list.defaultProc.size(), c.reachesDefault ? 1u : 0u) << c.name;
        }
    }
}

TEST_F(TreeListKeysTest, PageHomeEndAndTheVerticalArrowsScrollTheActivePaneOnly) {
    struct Case {
        const char* name;
        int64_t lines;
        int64_t top;
        uint32_t key;
        int64_t expected;  // -1: lines - visible
    };
    // With 8 whole rows the last top line of 100 lines is 92. Page Down from 90 would reach 98 and
    // stops at 92; Page Up from 3 would reach -5 and stops at 0. Lists shorter than the pane, and
    // empty ones, stay at 0.
    const Case cases[] = {
        {"Page Down", 100, 10, plat::VK_NEXT, 10 + 8},
        {"Page Down on the last page", 100, 90, plat::VK_NEXT, -1},
        {"Page Up", 100, 50, plat::VK_PRIOR, 50 - 8},
        {"Page Up near the start", 100, 3, plat::VK_PRIOR, 0},
        {"End", 100, 0, plat::VK_END, -1},
        {"End with every line shown", 3, 0, plat::VK_END, 0},
        {"Home", 100, 50, plat::VK_HOME, 0},
        {"Up", 100, 50, plat::VK_UP, 49},
        {"Up at the start", 100, 0, plat::VK_UP, 0},
        {"Down", 100, 50, plat::VK_DOWN, 51},
        {"Down at the end", 100, 92, plat::VK_DOWN, 92},
        {"Page Down on an empty list", 0, 0, plat::VK_NEXT, 0},
    };
    for (const Case& c : cases) {
        KeyList list;
        Make(list, c.lines);
        const int32_t visible = list.m_layout.panes[0].visibleLines;
        ASSERT_EQ(visible, 8) << "the cases count on 8 whole rows";
        list.SetTopLine(c.top, -1);
        list.Forget();
        Key(list, c.key);
        const int64_t expected = c.expected < 0 ? c.lines - visible : c.expected;
        EXPECT_EQ(list.Top(), expected) << c.name;
        // The key was offered once, and the default made it handled.
        EXPECT_EQ(list.Kinds(), std::vector<Kind>{Kind::KeyDown}) << c.name;
        EXPECT_TRUE(list.defaultProc.empty()) << c.name;
        // End alone turns following on, even when all lines already fit. Reaching the last page
        // with Page Down leaves it off.
        EXPECT_EQ(list.m_layout.panes[0].followEnd, c.key == plat::VK_END) << c.name;
    }
}

// Two panes, the first of 3 rows. The flag for following goes to both, while the scrolling is done
// in the active one alone.
TEST_F(TreeListKeysTest, EndFollowsTheEndInEveryPaneAndATakenKeyScrollsNothing) {
    KeyList list;
    Make(list, 1000, 3);
    ASSERT_EQ(list.m_layout.panes.size(), 2u);
    list.m_layout.activePane = 1;
    list.SetTopLine(500, 0);
    Key(list, plat::VK_END);
    EXPECT_EQ(list.Top(1), 1000 - list.m_layout.panes[1].visibleLines);
    EXPECT_EQ(list.Top(0), 500) << "only the active pane scrolls";
    EXPECT_TRUE(list.m_layout.panes[0].followEnd);
    EXPECT_TRUE(list.m_layout.panes[1].followEnd);
    // Home scrolls back and leaves the following as it is.
    Key(list, plat::VK_HOME);
    EXPECT_EQ(list.Top(1), 0);
    EXPECT_TRUE(list.m_layout.panes[1].followEnd);

    // A list class that takes the key keeps the control's default from running.
    list.answer = [](const TreeListEvent&, size_t) { return true; };
    for (const uint32_t key : {plat::VK_NEXT, plat::VK_END, plat::VK_DOWN}) {
        Key(list, key);
        EXPECT_EQ(list.Top(1), 0) << key;
    }
}

// Left and Right have a second offer of their own kind where other keys get the same KeyDown
// again. Only if both are refused does the message go on.
TEST_F(TreeListKeysTest, LeftAndRightReachTheListAsSideKeysOnlyAfterTheKeyWasRefused) {
    struct Case {
        const char* name;
        uint32_t key;
        std::vector<size_t> taken;
        std::vector<Kind> kinds;
        bool reachesDefault;
    };
    const Case cases[] = {
        {"Left taken as a key", plat::VK_LEFT, {0}, {Kind::KeyDown}, false},
        {"Left taken as KeyLeft", plat::VK_LEFT, {1}, {Kind::KeyDown, Kind::KeyLeft}, false},
        {"Left refused twice", plat::VK_LEFT, {}, {Kind::KeyDown, Kind::KeyLeft}, true},
        {"Right taken as KeyRight", plat::VK_RIGHT, {1}, {Kind::KeyDown, Kind::KeyRight}, false},
        {"Right refused twice", plat::VK_RIGHT, {}, {Kind::KeyDown, Kind::KeyRight}, true},
    };
    for (const Case& c : cases) {
        KeyList list;
        Make(list, 100);
        list.answer = TakeOffers(c.taken);
        Key(list, c.key);
        EXPECT_EQ(list.Kinds(), c.kinds) << c.name;
        // When the key was taken at once there is no second event. Where there is one, its data
        // holds the handle of the control's window.
        if (list.seen.size() == 2) {
            EXPECT_EQ(plat::Hwnd::FromValue(uint64_t(reinterpret_cast<uintptr_t>(list.seen[1].data))),
                      list.GetHwnd())
                << c.name;
        }
        EXPECT_EQ(list.defaultProc.size(), c.reachesDefault ? 1u : 0u) << c.name;
    }
}

TEST_F(TreeListKeysTest, F2AsksToEditColumnZeroOfTheCurrentLineOnceTheQueueRuns) {
    KeyList list;
    Make(list, 100);
    // A line that only lies past the end of the list is no current line either.
    auto editRequests = [&] {
        std::vector<Seen> out;
        std::copy_if(list.seen.begin(), list.seen.end(), std::back_inserter(out),
                     [](const Seen& s) { return s.kind == Kind::EditRequest; });
        return out;
    };
    Key(list, plat::VK_F2);
    plat::test::Drain();
    EXPECT_TRUE(editRequests().empty()) << "no current line yet";
    EXPECT_TRUE(list.defaultProc.empty()) << "F2 counts as handled all the same";

    // A click in the second column of line 3 makes that line current.
    const plat::Rect row = list.GetLineRect(3, 0);
    // x 150 lies in the second column, which spans 100 to 200, and y in the middle of the row,
    // away from its edges.
    const plat::LParam at = plat::MakeLParam(150, (row.top + row.bottom) / 2);
    plat::SendMessage(list.GetHwnd(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, at);
    plat::SendMessage(list.GetHwnd(), plat::WM_LBUTTONUP, 0, at);
    plat::test::Drain();
    ASSERT_EQ(list.m_currentLine, 3);
    // Drops what the click itself caused, so that a request found below comes from F2.
    list.Forget();
    Key(list, plat::VK_F2);
    EXPECT_TRUE(editRequests().empty()) << "posted, not sent";
    plat::test::Drain();
    const std::vector<Seen> requests = editRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].line, 3);
    // The request names column 0 although the click was in column 1; 70 is the id that Make gave
    // to the first column.
    EXPECT_EQ(requests[0].column, 0);
    EXPECT_EQ(requests[0].columnId, 70);

    list.Forget();
    // Three lines are numbered 0 to 2, so the line that was current no longer exists.
    list.SetLineCount(3);
    Key(list, plat::VK_F2);
    plat::test::Drain();
    EXPECT_TRUE(editRequests().empty()) << "line 3 is past the end now";
}

// Dialogs -----------------------------------------------------------------------------------------

class KeyDialog : public plat::Dialog {
public:
    using Dialog::Dialog;
    // Records the commands and returns false for every message, so this override claims none of
    // them as handled.
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam, plat::LResult&,
                              uint32_t) override {
        if (msg == plat::WM_COMMAND) {
            // The low word of a command's wParam is the control id; the high word holds the
            // notification code and is cut off.
            commands.push_back(plat::LoWord(wParam));
        }
        return false;
    }
    std::vector<uint32_t> commands;
};

// Sends a press and a release to the widget behind a window. sendEvent delivers to exactly the
// object it is given, so the focus proxy, where there is one, has to be chosen here. It is looked
// up again for the release, since the press may have changed it.
void Press(plat::Hwnd target, Qt::Key key, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QWidget* w = plat::WidgetOf(target);
    QApplication::sendEvent(w && w->focusProxy() ? w->focusProxy() : w, &e);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w && w->focusProxy() ? w->focusProxy() : w, &up);
}

TEST_F(TreeListKeysTest, InADialogTheListGetsArrowsAndCharactersAndTheDialogTabEnterAndEscape) {
    constexpr int32_t kList = 300;
    // Set by the factory below while the dialog is being created; it points at a control owned
    // elsewhere and is good only until the dialog's window is destroyed.
    KeyList* list = nullptr;
    plat::DialogTemplate t;
    t.title = u"Keys";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_VISIBLE;
    t.rect = plat::Rect::FromSize(0, 0, 180, 110);
    plat::DialogItem item;
    item.id = kList;
    item.style = plat::WS_TABSTOP;
    item.rect = plat::Rect::FromSize(7, 7, 160, 60);
    // Ownership leaves with the returned unique_ptr, so the raw pointer is noted before that. The
    // lambda holds list by reference and must therefore run while this test is still active.
    item.make = [&list] {
        std::unique_ptr<plat::Window> made = KeyList::MakeDialogControl();
        list = static_cast<KeyList*>(made.get());
        return made;
    };
    // The list comes before the two buttons, which makes OK the next tab stop after it.
    t.items.push_back(item);
    t.items.push_back({u"Button",
                       u"OK",
                       plat::IDOK,
                       plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
                       0,
                       plat::Rect::FromSize(70, 90, 50, 14),
                       {}});
    t.items.push_back({u"Button",
                       u"Cancel",
                       plat::IDCANCEL,
                       plat::WS_TABSTOP,
                       0,
                       plat::Rect::FromSize(124, 90, 50, 14),
                       {}});
    KeyDialog dialog(t);
    ASSERT_TRUE(dialog.Create(Host()));
    ASSERT_NE(list, nullptr);
    list->SetLineCount(500);
    const plat::Hwnd hwnd = list->GetHwnd();
    plat::SetFocus(hwnd);
    ASSERT_EQ(plat::GetFocus(), hwnd);
    list->Forget();

    Press(hwnd, Qt::Key_Down, {});
    Press(hwnd, Qt::Key_Q, QStringLiteral("q"));
    Press(hwnd, Qt::Key_Return, QStringLiteral("\r"));
    Press(hwnd, Qt::Key_Escape, QStringLiteral("\x1b"));
    // Down gives one KeyDown, as its default handles it. Q has no default and gives two, then its
    // character arrives as type-ahead. Enter and Escape add nothing here, because the dialog turns
    // them into its OK and Cancel commands.
    EXPECT_EQ(list->Kinds(),
              (std::vector<Kind>{Kind::KeyDown, Kind::KeyDown, Kind::KeyDown, Kind::TypeAhead}));
    EXPECT_EQ(list->seen[0].value, int32_t(plat::VK_DOWN));
    EXPECT_EQ(list->Top(), 1) << "the arrow's default ran";
    EXPECT_EQ(list->Texts(), std::vector<std::u16string>{u"q"});
    EXPECT_EQ(dialog.commands, (std::vector<uint32_t>{uint32_t(plat::IDOK), uint32_t(plat::IDCANCEL)}));

    list->Forget();
    Press(hwnd, Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_TRUE(list->seen.empty());
    EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dialog.GetHwnd(), plat::IDOK)) << "Tab moved on";
    plat::DestroyWindow(dialog.GetHwnd());
}

}  // namespace
}  // namespace vuna::test

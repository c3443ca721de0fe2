/*
 * Creates tree lists under a harness window, sends them window messages and compares the events
 * raised, the answers returned and the control's fields with what is expected. Small list classes
 * pass themselves to CTreeListView as its template argument, so the control calls back into hooks
 * that record, answer or rewrite an event. Many tests walk a table of cases with a new list per
 * case; since creation itself raises events, the records are cleared after Create where only the
 * later message counts. The appearance manager, the title tip, the debug messenger and the
 * configuration root are shared by the process, so DPI, log level and stored widths are set before
 * a case relies on them.
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/drawing/Font.h"
#include "platform/drawing/ImageList.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MinMaxInfo.h"
#include "platform/core/Notifications.h"
#include "platform/core/NotifyHeader.h"
#include "platform/drawing/Painting.h"
#include "platform/drawing/Pen.h"
#include "platform/core/Styles.h"
#include "toolkit/ListColumnStore.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListView.h"

namespace vuna::test {
namespace {

using Kind = TreeListEventKind;

// What a list class saw of one event, the text copied while it was valid.
struct Seen {
    Kind kind;
    int64_t line;
    int32_t column;
    int32_t columnId;
    int32_t pane;
    // A null event text is stored as an empty string, so a record can't tell the two apart.
    std::u16string text;
    // Asked at the moment of the event, so it shows whether the event came before or after the
    // window was destroyed.
    bool windowAlive;
};

// A list class with a handler that records every event and answers as told, and a default
// procedure that records what reaches it.
class RecordingList : public CTreeListView<RecordingList> {
public:
    // Fills from creation onwards, starting with Created.
    std::vector<Seen> events;
    std::vector<plat::MsgId> defaultProc;
    // May change the event it is given; while it is unset, the list answers false.
    std::function<bool(TreeListEvent&)> onEvent;

    bool HandleListEvent(TreeListEvent& e) {
        // The record is taken before onEvent runs, so it holds the event as raised even when the
        // handler then rewrites its kind or line.
        events.push_back({e.kind, e.line, e.column, e.columnId, e.pane, e.text ? e.text : u"", IsWindow()});
        return onEvent ? onEvent(e) : false;
    }
    // Every cell exists and keeps the presets that the control filled in.
    bool GetCellInfo(int64_t, int32_t, int32_t, TreeListCellInfo&) { return true; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        // Noted before the control handles it, so a message sent from inside the handling stands
        // after the outer one.
        received.push_back(msg);
        return CTreeListView::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
    // Counts since the last clear, whether the message was handled or not.
    size_t Received(plat::MsgId msg) const {
        return size_t(std::count(received.begin(), received.end(), msg));
    }
    std::vector<plat::MsgId> received;

    // Reached by messages the control leaves unhandled. The call is passed on after recording, so
    // the window behaves as it would without the record.
    plat::LResult DefWindowProc(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam) override {
        defaultProc.push_back(msg);
        return CTreeListView::DefWindowProc(msg, wParam, lParam);
    }

    // Drops all but the kinds and keeps their order, so a whole sequence of events compares in one
    // step.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        for (const Seen& s : events) out.push_back(s.kind);
        return out;
    }
    bool ReachedDefault(plat::MsgId msg) const {
        return std::find(defaultProc.begin(), defaultProc.end(), msg) != defaultProc.end();
    }

    using TreeListControlCore::m_backgroundBrush;
    using TreeListControlCore::m_bufferCount;
    using TreeListControlCore::m_currentLine;
    using TreeListControlCore::m_edit;
    using TreeListControlCore::m_editColumn;
    using TreeListControlCore::m_editLine;
    using TreeListControlCore::m_extraBrushes;
    using TreeListControlCore::m_focusOnClick;
    using TreeListControlCore::m_font;
    using TreeListControlCore::m_headerBitmap;
    using TreeListControlCore::m_hScrollBitmap;
    using TreeListControlCore::m_imageList;
    using TreeListControlCore::m_layout;
    using TreeListControlCore::m_lineBuffers;
    using TreeListControlCore::m_memDC;
    using TreeListControlCore::m_savedColumnWidths;
    using TreeListControlCore::m_titleTipColumn;
    using TreeListControlCore::m_titleTipLine;
    using TreeListControlCore::m_titleTipShown;
    using TreeListControlCore::m_vScrollBitmap;
    using TreeListControlCore::NewPaintBuffer;
};

// Like a list that supplies only its cells: every event answers true.
class CellsOnlyList : public CTreeListView<CellsOnlyList> {
public:
    // With no HandleListEvent in the class, the control has to supply the answer to events itself.
    bool GetCellInfo(int64_t, int32_t, int32_t, TreeListCellInfo&) { return true; }
    using TreeListControlCore::m_currentLine;
};

// The fields a list class and the control start with.
class FreshList : public CTreeListView<FreshList> {
public:
    using TreeListControlCore::m_currentLine;
    using TreeListControlCore::m_focusOnClick;
    using TreeListControlCore::m_hoverLine;
    using TreeListControlCore::m_layout;
    using TreeListControlCore::m_themeCellColours;
    using TreeListControlCore::m_titleTipLine;
};

// Inherits the shown host window and a new appearance manager per test; the statics below need no
// fixture state.
class TreeListControlTest : public AppearanceWindowTest {
protected:
    // Left, top, right, bottom: the list is 200 wide and 140 high, so points such as (4, 4) in its
    // own coordinates lie inside.
    static constexpr plat::Rect kListRect{10, 10, 210, 150};

    // A list of three columns (ids 100, 101, 102) in the host.
    static void AddThreeColumns(TreeListControlCore& list) {
        // After the title come width, id, format, value, position and the remember-text flag.
        // Position -1 appends, so the ids 100, 101, 102 stand at indexes 0, 1, 2.
        list.AddColumn(u"Name", 80, 100, 0, -1, -1, 0);
        list.AddColumn(u"Size", 60, 101, 2, -1, -1, 0);
        list.AddColumn(u"Path", 120, 102, 0, -1, -1, 0);
    }
    // Gives the titles in layout order, which differs from the order of the AddColumn calls once a
    // position is given.
    static std::vector<std::u16string> Titles(const TreeListControlCore& list) {
        std::vector<std::u16string> out;
        for (const TreeListColumn& c : list.Layout().columns) out.push_back(c.title);
        return out;
    }
};

TEST_F(TreeListControlTest, AFreshControlHasOnePaneAndTheInitialFields) {
    struct Case {
        int32_t dpi, inset, bar;
    };
    // Inset and bar size scale with the DPI: 144/96 is 1.5, so 6 becomes 9 and 16 becomes 24. The
    // line and header heights below are expected to be 32 and 36 at both.
    for (const Case c : {Case{96, 6, 16}, Case{144, 9, 24}}) {
        // The control takes its metrics when it is constructed, so a new manager and the forced
        // DPI must be in place before the list is declared.
        AppearanceManager::Shutdown();
        Manager().GetScreenDpi().Force(c.dpi);
        FreshList list;
        const TreeListLayout& l = list.m_layout;
        ASSERT_EQ(l.panes.size(), 1u) << c.dpi;
        // The pane points back at the layout that holds it, so the address has to be that of the
        // list's own member.
        EXPECT_EQ(l.panes[0].layout, &l) << c.dpi;
        EXPECT_EQ(l.panes[0].topLine, 0) << c.dpi;
        EXPECT_EQ(l.panes[0].markerHeight, -1) << c.dpi;
        EXPECT_EQ(l.panes[0].markerLineCount, -1) << c.dpi;
        EXPECT_EQ(l.activePane, 0) << c.dpi;
        EXPECT_TRUE(l.columns.empty()) << c.dpi;
        // -1 stands for no line; 0 would already name the first one.
        EXPECT_EQ(list.m_currentLine, -1) << c.dpi;
        EXPECT_EQ(list.m_hoverLine, -1) << c.dpi;
        EXPECT_EQ(list.m_titleTipLine, -1) << c.dpi;
        EXPECT_TRUE(list.m_focusOnClick) << c.dpi;
        EXPECT_TRUE(list.m_themeCellColours) << c.dpi;
        EXPECT_EQ(l.lineHeight, 32) << c.dpi;
        EXPECT_EQ(l.headerHeight, 36) << c.dpi;
        EXPECT_EQ(l.cellInset, c.inset) << c.dpi;
        EXPECT_EQ(l.scrollBarSize, c.bar) << c.dpi;
        EXPECT_FALSE(l.splitEnabled) << c.dpi;
        EXPECT_EQ(l.splitBoxHeight, 0) << c.dpi;
    }
}

TEST_F(TreeListControlTest, TheWindowStyleDecidesSplittingAndTheDialogCodeIsFixed) {
    struct Case {
        uint32_t style;
        uint32_t wantStyle;
        bool split;
    };
    // Style 0 asks for the control's default style, while any other value is taken as it is. Bit
    // 0x00040000 is what turns splitting off: the second row has it and the third, which splits,
    // does not.
    const Case cases[] = {
        {0, 0x56000000, true},
        {plat::WS_CHILD | plat::WS_VISIBLE | 0x00040000, plat::WS_CHILD | plat::WS_VISIBLE | 0x00040000,
         false},
        {plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER,
         plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER, true},
    };
    for (const Case& c : cases) {
        FreshList list;
        ASSERT_TRUE(list.Create(Host(), kListRect, u"", c.style)) << c.style;
        EXPECT_EQ(uint32_t(plat::GetWindowLong(list.GetHwnd(), plat::GWL_STYLE)), c.wantStyle) << c.style;
        EXPECT_EQ(list.m_layout.splitEnabled, c.split) << c.style;
        // Holds for the split cases too: allowing a split does not by itself give the split box a
        // height.
        EXPECT_EQ(list.m_layout.splitBoxHeight, 0) << c.style;

        // A dialog asks for this code with the key press it is about to handle. Tab, Return and
        // Escape are among the keys because an answer that depended on the key would most likely
        // differ there.
        for (const uint32_t key :
             {plat::VK_TAB, plat::VK_RETURN, plat::VK_ESCAPE, plat::VK_DOWN, uint32_t('A')}) {
            plat::Msg pending{list.GetHwnd(), plat::WM_KEYDOWN, key, 0};
            EXPECT_EQ(plat::SendRecord(list.GetHwnd(), plat::WM_GETDLGCODE, key, pending), 0x81) << key;
        }
        // Without a pending key message the answer has to be the same, so a zero lParam must not
        // be read as a record.
        EXPECT_EQ(plat::SendMessage(list.GetHwnd(), plat::WM_GETDLGCODE, 0, 0), 0x81);
    }
}

TEST_F(TreeListControlTest, TheMessageMapAnswersAndRaisesEventsAsItsTableSays) {
    // The table stores this header's address in an lParam, so it must live as long as the cases
    // do.
    plat::NotifyHeader otherCode{{}, 0, -1234};
    // Window handles don't exist yet when the table is built. kSelf and kHost mark the cases whose
    // lParam is replaced by a handle just before sending.
    enum Param { kGiven, kSelf, kHost };
    struct Case {
        const char* name;
        plat::MsgId msg;
        plat::WParam wParam;
        plat::LParam lParam;
        Param param;
        // -1: the default procedure's answer, not checked.
        plat::LResult result;
        // Whether the tested message itself got to the default procedure; others that arrive
        // during the handling don't count.
        bool reachesDefault;
        // The full sequence in order, so an empty list means that no event may be raised at all.
        std::vector<Kind> events;
    };
    // The lParam of a capture change names the window that gains the capture: the list's own
    // handle gives CaptureToSelf, while another window or none gives CaptureLost. Losing the focus
    // raises two events, FocusLost before MouseReleased. On a right release the recording list
    // answers false to ContextMenu, so RightUp follows.
    const Case cases[] = {
        {"erase background", plat::WM_ERASEBKGND, 0, 0, kGiven, 1, false, {}},
        {"hit test", plat::WM_NCHITTEST, 0, plat::MakeLParam(5, 5), kGiven, 1, false, {}},
        {"frame size", plat::WM_NCCALCSIZE, 1, 0, kGiven, 0, false, {}},
        {"frame size, no rectangles", plat::WM_NCCALCSIZE, 0, 0, kGiven, 0, false, {}},
        {"paint", plat::WM_PAINT, 0, 0, kGiven, 0, false, {}},
        {"position changed", plat::WM_WINDOWPOSCHANGED, 0, 0, kGiven, -1, true, {}},
        {"unknown message", plat::WM_USER + 77, 0, 0, kGiven, -1, true, {}},
        {"touch", plat::WM_TOUCH, 3, 0x1234, kGiven, 0, false, {}},
        {"notify of another code", plat::WM_NOTIFY, 0, plat::PackPointer(&otherCode), kGiven, 0, false, {}},
        {"notify without a header", plat::WM_NOTIFY, 0, 0, kGiven, 0, false, {}},
        {"DPI changed", plat::WM_DPICHANGED, 0x00900090, 0, kGiven, 0, false, {}},
        {"capture to the list", plat::WM_CAPTURECHANGED, 0, 0, kSelf, 0, false, {Kind::CaptureToSelf}},
        {"capture to another window", plat::WM_CAPTURECHANGED, 0, 0, kHost, 0, false, {Kind::CaptureLost}},
        {"capture to none", plat::WM_CAPTURECHANGED, 0, 0, kGiven, 0, false, {Kind::CaptureLost}},
        {"focus lost", plat::WM_KILLFOCUS, 0, 0, kGiven, 0, false, {Kind::FocusLost, Kind::MouseReleased}},
        {"hidden", plat::WM_SHOWWINDOW, 0, 0, kGiven, -1, true, {}},
        {"shown", plat::WM_SHOWWINDOW, 1, 0, kGiven, -1, true, {}},
        {"set focus", plat::WM_SETFOCUS, 0, 0, kGiven, 1, false, {}},
        {"size", plat::WM_SIZE, 0, plat::MakeLParam(100, 50), kGiven, 1, false, {Kind::Resized}},
        {"edit changed without an editor",
         plat::WM_COMMAND,
         plat::MakeWParam(0, plat::EN_CHANGE),
         0,
         kGiven,
         0,
         false,
         {}},
        {"combo closed", plat::WM_COMMAND, plat::MakeWParam(0, plat::CBN_CLOSEUP), 0, kGiven, 0, false, {}},
        {"other command", plat::WM_COMMAND, plat::MakeWParam(5, 0), 0, kGiven, -1, true, {}},
        {"double click",
         plat::WM_LBUTTONDBLCLK,
         0,
         plat::MakeLParam(4, 4),
         kGiven,
         0,
         false,
         {Kind::DoubleClick}},
        {"right press", plat::WM_RBUTTONDOWN, 0, plat::MakeLParam(4, 4), kGiven, 0, false, {Kind::RightDown}},
        {"right release, menu declined",
         plat::WM_RBUTTONUP,
         0,
         plat::MakeLParam(4, 4),
         kGiven,
         0,
         false,
         {Kind::ContextMenu, Kind::RightUp}},
        {"close", plat::WM_CLOSE, 0, 0, kGiven, 0, false, {Kind::Closing}},
    };
    for (const Case& c : cases) {
        RecordingList list;
        ASSERT_TRUE(list.Create(Host(), kListRect)) << c.name;
        // Creation has already raised Created and sent messages of its own, which would spoil the
        // exact comparisons.
        list.events.clear();
        list.defaultProc.clear();
        const plat::LParam lParam = c.param == kSelf   ? list.GetHwnd().ToLParam()
                                    : c.param == kHost ? Host().ToLParam()
                                                       : c.lParam;
        // The close case destroys the window here. The list object is a local and lives on, so its
        // records can still be read.
        const plat::LResult result = plat::SendMessage(list.GetHwnd(), c.msg, c.wParam, lParam);
        if (c.result != -1) {
            EXPECT_EQ(result, c.result) << c.name;
        }
        EXPECT_EQ(list.ReachedDefault(c.msg), c.reachesDefault) << c.name;
        EXPECT_EQ(list.Kinds(), c.events) << c.name;
        for (const Seen& s : list.events) {
            // Matters most for the close case, where the event has to precede the destruction.
            EXPECT_TRUE(s.windowAlive) << c.name;
            // Only the events of a point name the line under it.
            const bool ofAPoint = s.kind == Kind::DoubleClick || s.kind == Kind::RightDown ||
                                  s.kind == Kind::ContextMenu || s.kind == Kind::RightUp;
            if (!ofAPoint) {
                EXPECT_EQ(s.line, -1) << c.name;
            }
        }
    }
}

TEST_F(TreeListControlTest, TheMapLeavesSizesAndFontsToTheirOwnMessages) {
    RecordingList list;
    ASSERT_TRUE(list.Create(Host(), kListRect));
    // The minimum tracking size of any list is one pixel.
    plat::MinMaxInfo info;
    // Both limits start at values the control would not choose, which shows that the minimum is
    // overwritten and the maximum left alone.
    info.ptMinTrackSize = {50, 60};
    info.ptMaxTrackSize = {500, 600};
    EXPECT_EQ(plat::SendRecord(list.GetHwnd(), plat::WM_GETMINMAXINFO, 0, info), 0);
    EXPECT_EQ(info.ptMinTrackSize, (plat::Point{1, 1}));
    EXPECT_EQ(info.ptMaxTrackSize, (plat::Point{500, 600}));
    EXPECT_FALSE(list.ReachedDefault(plat::WM_GETMINMAXINFO));

    // A DPI change keeps the metrics read when the control was made.
    const TreeListLayout before = list.m_layout;
    // The manager reports the new DPI from here on, so a control that read its metrics again would
    // get other values.
    Manager().GetScreenDpi().Force(192);
    // The wParam carries the DPI in both halves: 0xC0 is 192.
    plat::SendMessage(list.GetHwnd(), plat::WM_DPICHANGED, 0x00C000C0, 0);
    EXPECT_EQ(list.m_layout.cellInset, before.cellInset);
    EXPECT_EQ(list.m_layout.scrollBarSize, before.scrollBarSize);
    EXPECT_EQ(list.m_layout.lineHeight, before.lineHeight);
}

TEST_F(TreeListControlTest, ClosingIsReportedWhileTheWindowStillExists) {
    RecordingList list;
    ASSERT_TRUE(list.Create(Host(), kListRect));
    // Kept apart so that the window can be asked about after the close.
    const plat::Hwnd hwnd = list.GetHwnd();
    list.events.clear();
    // Two buffers give the count something to fall from; closing has to free them although the
    // list object itself lives on.
    list.NewPaintBuffer(100, 20);
    list.NewPaintBuffer(100, 20);
    EXPECT_EQ(plat::SendMessage(hwnd, plat::WM_CLOSE, 0, 0), 0);
    ASSERT_EQ(list.Kinds(), std::vector<Kind>{Kind::Closing});
    EXPECT_TRUE(list.events[0].windowAlive);
    EXPECT_FALSE(plat::IsWindow(hwnd));
    EXPECT_EQ(list.m_bufferCount, 0u);
    EXPECT_TRUE(list.m_lineBuffers.empty());
}

// Owns itself, as a pane that goes with its window.
class SelfOwnedList : public CTreeListView<SelfOwnedList> {
public:
    // Log and flag belong to the caller, because they are read after the object has deleted
    // itself.
    explicit SelfOwnedList(std::vector<Kind>& log, bool& deleted) : m_log(log), m_deleted(deleted) {}
    bool HandleListEvent(TreeListEvent& e) {
        m_log.push_back(e.kind);
        if (e.kind == Kind::FocusLost || e.kind == Kind::Closing) {
            // Destroys the window in the middle of its own message. The control must stay alive
            // until that message has returned, since it goes on using its members.
            plat::DestroyWindow(GetHwnd());
        }
        return false;
    }

protected:
    // Runs once the window is gone and no further message can arrive, which makes it the place to
    // delete the object.
    void OnFinalMessage(plat::Hwnd) override {
        // Has to come before the delete, because the flag is reached through a member.
        m_deleted = true;
        delete this;
    }

private:
    std::vector<Kind>& m_log;
    bool& m_deleted;
};

TEST_F(TreeListControlTest, AWindowClosedFromItsOwnHandlerLastsUntilTheHandlerReturns) {
    for (const plat::MsgId msg : {plat::WM_KILLFOCUS, plat::WM_CLOSE}) {
        std::vector<Kind> log;
        bool deleted = false;
        // Nothing in the test deletes it: destroying its window leads to OnFinalMessage, which
        // does.
        auto* list = new SelfOwnedList(log, deleted);
        const plat::Hwnd hwnd = list->Create(Host(), kListRect);
        ASSERT_TRUE(hwnd);
        log.clear();
        EXPECT_EQ(plat::SendMessage(hwnd, msg, 0, 0), 0) << msg;
        // The deletion may be put off during the message but must have happened by the time
        // SendMessage returns.
        EXPECT_TRUE(deleted) << msg;
        EXPECT_FALSE(plat::IsWindow(hwnd)) << msg;
        // The focus handler went on to its last event after the window was destroyed.
        const std::vector<Kind> want = msg == plat::WM_CLOSE
                                           ? std::vector<Kind>{Kind::Closing}
                                           : std::vector<Kind>{Kind::FocusLost, Kind::MouseReleased};
        // MouseReleased is logged through the object after its window was destroyed, so its
        // presence shows that the object had not yet been deleted. The second event does not
        // destroy anything again, as the handler acts on FocusLost and Closing.
        EXPECT_EQ(log, want) << msg;
    }
}

TEST_F(TreeListControlTest, AFocusTraceIsWrittenAtTheDebugLevelWhenClicksDoNotFocus) {
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vuna-treelist-focus-" + std::to_string(::getpid()) + ".log");
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    // The messenger serves the whole process, so its level is kept and put back after each case.
    const Orvik::eMessageLevel level = log.getLevel();
    struct Case {
        bool focusOnClick;
        Orvik::eMessageLevel level;
        bool traced;
    };
    // Each later row changes one condition of the first, which shows that the trace needs both:
    // focus on click switched off and the debug level.
    const Case cases[] = {
        {false, Orvik::eLevelDebug, true},
        {false, Orvik::eLevelWarning, false},
        {true, Orvik::eLevelDebug, false},
    };
    for (const Case& c : cases) {
        log.openDumpFile(Orvik::fromUtf8(path.string()).c_str(), false);
        log.setLevel(c.level);
        RecordingList list;
        ASSERT_TRUE(list.Create(Host(), kListRect));
        list.m_focusOnClick = c.focusOnClick;
        // 0x1234567890 is 78187493520 in decimal and needs more than 32 bits. Cut to its low half
        // it would print as 878082192, so the search below also shows that the whole handle is
        // written.
        EXPECT_EQ(plat::SendMessage(list.GetHwnd(), plat::WM_SETFOCUS, 0x1234567890ull, 0), 1);
        // Closed before the file is read, so that what was written has reached it.
        log.closeDumpFile();
        log.setLevel(level);
        std::ifstream in(path);
        std::stringstream text;
        // A missing or empty log leaves the text empty, and the search then fails as the untraced
        // cases expect.
        text << in.rdbuf();
        in.close();
        std::filesystem::remove(path);
        EXPECT_EQ(text.str().find("Got focus from 78187493520") != std::string::npos, c.traced)
            << c.focusOnClick << " " << c.level << ": " << text.str();
    }
}

TEST_F(TreeListControlTest, TheCurrentLineFollowsTheTrackedKindsWhateverTheHandlerMadeOfThem) {
    struct Case {
        const char* name;
        // The handler turns the Created event into this kind, so the control has to look at the
        // event after the handler has returned.
        Kind madeInto;
        int64_t line;
        // The line starts at -1, so -1 in an untracked case means that it was left alone.
        int64_t want;
    };
    const Case cases[] = {
        {"double click on line 5", Kind::DoubleClick, 5, 5},
        {"double click on no line", Kind::DoubleClick, -1, -1},
        {"edit ended on line 0", Kind::EditEnded, 0, 0},
        {"reserved kind", Kind::Reserved, 9, 9},
        {"an untracked kind", Kind::MouseHover, 5, -1},
        {"left as created", Kind::Created, 5, -1},
    };
    for (const Case& c : cases) {
        RecordingList list;
        list.onEvent = [&](TreeListEvent& e) {
            // Other events raised during creation pass unchanged, so the rewritten one alone sets
            // the line.
            if (e.kind == Kind::Created) {
                e.kind = c.madeInto;
                e.line = c.line;
            }
            return true;
        };
        ASSERT_TRUE(list.Create(Host(), kListRect)) << c.name;
        ASSERT_FALSE(list.events.empty()) << c.name;
        // Still Created, because the record was made before the rewrite.
        EXPECT_EQ(list.events.front().kind, Kind::Created) << c.name;
        EXPECT_EQ(list.m_currentLine, c.want) << c.name;
        // A focus change is not tracked: the current line stays.
        list.onEvent = nullptr;
        // With the handler unset the list answers false, and the call hands that answer back.
        EXPECT_FALSE(list.NotifyFocusChanged()) << c.name;
        EXPECT_EQ(list.events.back().kind, Kind::FocusChanged) << c.name;
        EXPECT_EQ(list.m_currentLine, c.want) << c.name;
    }
}

TEST_F(TreeListControlTest, AListWithoutAnEventHandlerAnswersTrueAndStillTracksTheLine) {
    CellsOnlyList list;
    ASSERT_TRUE(list.Create(Host(), kListRect));
    EXPECT_TRUE(list.NotifyFocusChanged());
    // The kinds are unrelated on purpose: the answer must not depend on what is asked.
    for (const Kind kind : {Kind::KeyDown, Kind::ContextMenu, Kind::TopLineChanged, Kind::Created}) {
        TreeListEvent e(kind);
        EXPECT_TRUE(list.DispatchEvent(e)) << int(kind);
    }
    // Tracking belongs to DispatchEvent and not to the handler, so a list without one must still
    // move from -1 to 3.
    TreeListEvent press(Kind::LeftDown);
    press.line = 3;
    EXPECT_TRUE(list.DispatchEvent(press));
    EXPECT_EQ(list.m_currentLine, 3);
}

TEST_F(TreeListControlTest, EditItemRaisesAnEditRequestOnceTheQueueRuns) {
    struct Case {
        plat::WParam column;
        plat::LParam line;
        int32_t wantColumn;
        int32_t wantId;
    };
    const Case cases[] = {
        {7, 42, 7, -1},
        {1, 0, 1, 101},
        {0x1'00000002ull, 3, 2, 102},
        {0xFFFFFFFFull, int64_t(1) << 40, -1, -1},
    };
    for (const Case& c : cases) {
        RecordingList list;
        ASSERT_TRUE(list.Create(Host(), kListRect));
        AddThreeColumns(list);
        // The event copies the active pane's number. 2 differs from the initial 0, so a default
        // left in the event would show.
        list.m_layout.activePane = 2;
        list.events.clear();
        ASSERT_TRUE(plat::PostMessage(list.GetHwnd(), CTreeListControl<RecordingList>::EditItemMessageId(),
                                      c.column, c.line));
        // Posting must raise nothing yet; the request comes when the queue is drained.
        EXPECT_TRUE(list.events.empty());
        plat::test::Drain();
        ASSERT_EQ(list.Kinds(), std::vector<Kind>{Kind::EditRequest}) << c.column;
        const Seen& e = list.events[0];
        EXPECT_EQ(e.line, c.line) << c.column;
        EXPECT_EQ(e.column, c.wantColumn) << c.column;
        EXPECT_EQ(e.columnId, c.wantId) << c.column;
        EXPECT_EQ(e.pane, 2) << c.column;
    }
}

TEST_F(TreeListControlTest, RegisteredIdsAreTheSameForEveryInstance) {
    const plat::MsgId invalidate = CTreeListControl<RecordingList>::InvalidateLineMessageId();
    const plat::MsgId edit = CTreeListControl<RecordingList>::EditItemMessageId();
    // Registered messages have a range of their own, above the fixed message numbers and the
    // WM_USER ones.
    EXPECT_GE(invalidate, plat::kFirstRegisteredMessage);
    EXPECT_NE(invalidate, edit);
    // The ids belong to the message names and not to the template instance, so a sender needn't
    // know which list class it addresses.
    EXPECT_EQ(CTreeListControl<CellsOnlyList>::InvalidateLineMessageId(), invalidate);
    EXPECT_EQ(CTreeListControl<FreshList>::EditItemMessageId(), edit);
    EXPECT_EQ(plat::RegisterWindowMessage(u"TreeList::InvalidateLine"), invalidate);
    // Message names are compared without regard to case, so the lower-case spelling yields the
    // same id.
    EXPECT_EQ(plat::RegisterWindowMessage(u"treelist::edititem"), edit);
}

TEST_F(TreeListControlTest, InvalidateLineReadsTheLineAsASigned32BitNumber) {
    RecordingList list;
    ASSERT_TRUE(list.Create(Host(), kListRect));
    list.events.clear();
    // 4294967295 is 2^32 - 1 and shares its low 32 bits with -1. Having both as keys shows which
    // of the two a wParam of 0xFFFFFFFF reaches.
    const int64_t keys[] = {5, -1, 4294967295ll, 6};
    std::map<int64_t, PaintBuffer*> buffers;
    for (const int64_t key : keys) {
        PaintBuffer* b = list.NewPaintBuffer(100, 20);
        ReassignPaintBuffer(*b, key);
        // Emptied after the reassignment, so that a non-empty rectangle later can come from the
        // message alone.
        b->dirtyRect = {};
        // Both maps hold the same pointers. The buffers belong to the list, and the local map is
        // there to look at them.
        list.m_lineBuffers[key] = buffers[key] = b;
    }
    struct Case {
        plat::WParam wParam;
        int64_t dirty;
    };
    const Case cases[] = {{5, 5}, {0x7'00000005ull, 5}, {0xFFFFFFFFull, -1}, {6, 6}};
    const plat::MsgId id = CTreeListControl<RecordingList>::InvalidateLineMessageId();
    for (const Case& c : cases) {
        // Each case starts with empty rectangles, or the mark of the case before would count
        // again.
        for (auto& [key, b] : buffers) b->dirtyRect = {};
        // The lParam of 99 stands for no line here and must have no effect.
        EXPECT_EQ(plat::SendMessage(list.GetHwnd(), id, c.wParam, 99), 0);
        for (const auto& [key, b] : buffers) {
            EXPECT_EQ(!b->dirtyRect.IsEmpty(), key == c.dirty) << c.wParam << " buffer " << key;
            // Marking a line makes its buffer's pixels stale but keeps the buffer tied to that
            // line.
            EXPECT_EQ(b->line, key);
        }
    }
    EXPECT_TRUE(list.events.empty());
}

TEST_F(TreeListControlTest, RefreshRepaintsEveryRowNowOrWithTheQueue) {
    for (const bool now : {false, true}) {
        RecordingList list;
        ASSERT_TRUE(list.Create(Host(), kListRect));
        // Runs the paint that is due after creation, so that the paints counted below come from
        // Refresh.
        plat::test::Drain();
        PaintBuffer* b = list.NewPaintBuffer(100, 20);
        ReassignPaintBuffer(*b, 3);
        b->dirtyRect = {};
        list.m_lineBuffers[3] = b;
        list.received.clear();
        list.Refresh(now);
        if (now) {
            // Painted at once: every row went to a buffer again and was rendered anew.
            EXPECT_FALSE(list.m_lineBuffers.empty());
            for (const auto& [line, buffer] : list.m_lineBuffers) {
                EXPECT_EQ(buffer->line, line);
                EXPECT_TRUE(buffer->dirtyRect.IsEmpty()) << line;
            }
        } else {
            // Without the immediate paint, the buffers are parted from their lines and marked as
            // stale; they get lines again when the queued paint runs.
            EXPECT_TRUE(list.m_lineBuffers.empty());
            EXPECT_EQ(b->line, -1);
            EXPECT_FALSE(b->dirtyRect.IsEmpty());
        }
        // An immediate refresh has painted before it returns, while the other leaves the paint to
        // the queue.
        EXPECT_EQ(list.Received(plat::WM_PAINT), now ? 1u : 0u) << now;
        plat::test::Drain();
        // The total is one either way: the immediate paint must not leave a second one waiting.
        EXPECT_EQ(list.Received(plat::WM_PAINT), 1u) << now;
    }
    // Without a window there is nothing to repaint.
    RecordingList unmade;
    EXPECT_FALSE(unmade.InvalidateAll());
    // Nothing is checked afterwards; the call just has to return when no window exists.
    unmade.Refresh(true);
}

TEST_F(TreeListControlTest, ClicksAndFocusLossHideTheTitleTipOfACell) {
    // There is one tip for all lists, so a list must note for itself whether the tip on show is
    // its own.
    CreateTitleTip(Host());
    struct Case {
        const char* name;
        plat::MsgId msg;
        bool shown;
        int64_t line;
        int32_t column;
        bool hides;
    };
    const Case cases[] = {
        {"double click", plat::WM_LBUTTONDBLCLK, true, 2, 1, true},
        {"right press", plat::WM_RBUTTONDOWN, true, 0, 0, true},
        {"right release", plat::WM_RBUTTONUP, true, 5, 3, true},
        {"focus lost", plat::WM_KILLFOCUS, true, 2, 1, true},
        {"a tip of no cell", plat::WM_KILLFOCUS, true, -1, 1, false},
        {"no tip of the list's", plat::WM_KILLFOCUS, false, 2, 1, false},
    };
    for (const Case& c : cases) {
        RecordingList list;
        ASSERT_TRUE(list.Create(Host(), kListRect)) << c.name;
        const plat::Point at{20, 20};
        ASSERT_TRUE(ShowTitleTip(&at, false, list.GetHwnd(), u"a long cell text", u"", -1, 0)) << c.name;
        ASSERT_TRUE(plat::IsWindowVisible(GetTitleTip()->GetHwnd())) << c.name;
        // The tip was shown directly and not by the list, so the list's notes about it are set by
        // hand.
        list.m_titleTipShown = c.shown;
        list.m_titleTipLine = c.line;
        list.m_titleTipColumn = c.column;
        plat::SendMessage(list.GetHwnd(), c.msg, 0, plat::MakeLParam(4, 4));
        EXPECT_EQ(plat::IsWindowVisible(GetTitleTip()->GetHwnd()), !c.hides) << c.name;
        // The mark is cleared in all the cases, even where the tip stays visible.
        EXPECT_FALSE(list.m_titleTipShown) << c.name;
        // The line is forgotten along with hiding, so a tip that was left alone keeps the line
        // noted for it.
        EXPECT_EQ(list.m_titleTipLine, c.hides ? -1 : c.line) << c.name;
        // Two cases leave the tip up, so it is taken down before the next one starts.
        HideTitleTip();
    }
    DestroyTitleTip();
}

// A parent that records what its lists send it.
class ParentWindow : public plat::Window {
public:
    std::vector<std::pair<plat::MsgId, plat::WParam>> received;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam, plat::LResult&,
                              uint32_t) override {
        // Keeps registered messages alone, so the ordinary traffic of creating and showing
        // children stays out of the count. Answering false leaves them all to the default
        // handling.
        if (msg >= plat::kFirstRegisteredMessage) received.emplace_back(msg, wParam);
        return false;
    }
};

TEST_F(TreeListControlTest, EditorChangesAndColumnResizesReachTheirReceivers) {
    ParentWindow parent;
    ASSERT_TRUE(parent.Create(Host(), {0, 0, 300, 180}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    RecordingList list;
    ASSERT_TRUE(list.Create(parent.GetHwnd(), kListRect));
    AddThreeColumns(list);
    // The editor is opened directly below, so the list's own notes of the edited cell have to be
    // set by hand; they supply the event's line and column.
    list.m_editLine = 17;
    list.m_editColumn = 2;
    ASSERT_TRUE(list.m_edit.Create(list.GetHwnd(), 17, 2, {0, 0, 50, 20}, 0, u"draft", 0));
    list.events.clear();
    // As with an ordinary edit control, the high word of the wParam holds the notification code
    // and the lParam the editor's handle.
    EXPECT_EQ(plat::SendMessage(list.GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(0, plat::EN_CHANGE),
                                list.m_edit.GetHwnd().ToLParam()),
              0);
    ASSERT_EQ(list.Kinds(), std::vector<Kind>{Kind::EditChanged});
    // The text is read from the editor itself; the command carries none.
    EXPECT_EQ(list.events[0].text, u"draft");
    EXPECT_EQ(list.events[0].line, 17);
    EXPECT_EQ(list.events[0].column, 2);
    EXPECT_EQ(list.events[0].columnId, 102);
    // EditChanged is a tracked kind, so the event also moves the current line from -1 to 17.
    EXPECT_EQ(list.m_currentLine, 17);

    list.NotifyLayoutChanged();
    // The message is there without draining the queue, so it was sent to the parent and not
    // posted.
    ASSERT_EQ(parent.received.size(), 1u);
    EXPECT_EQ(parent.received[0].first, plat::RegisterWindowMessage(u"TreeList::LayoutChanged"));
    EXPECT_EQ(parent.received[0].second, 0u);
}

// A position past the end counts as the index of the last column. With three columns, 5 becomes 2
// and the new one lands before Path, just as 2 does; -1 is the way to append.
TEST_F(TreeListControlTest, AddColumnInsertsBeforeTheLastColumnAtMost) {
    struct Case {
        int32_t position;
        std::vector<std::u16string> want;
    };
    const Case cases[] = {
        {5, {u"Name", u"Size", u"New", u"Path"}},  {2, {u"Name", u"Size", u"New", u"Path"}},
        {-1, {u"Name", u"Size", u"Path", u"New"}}, {0, {u"New", u"Name", u"Size", u"Path"}},
        {1, {u"Name", u"New", u"Size", u"Path"}},
    };
    for (const Case& c : cases) {
        RecordingList list;
        ASSERT_TRUE(list.Create(Host(), kListRect));
        AddThreeColumns(list);
        list.AddColumn(u"New", 33, 7, 1, -1, c.position, 1);
        EXPECT_EQ(Titles(list), c.want) << c.position;
        const auto& cols = list.m_layout.columns;
        // Found by id, since its index depends on the case.
        const auto it =
            std::find_if(cols.begin(), cols.end(), [](const TreeListColumn& col) { return col.id == 7; });
        ASSERT_NE(it, cols.end());
        EXPECT_EQ(it->width, 33);
        EXPECT_EQ(it->format, 1);
        EXPECT_EQ(it->value, -1);
        EXPECT_EQ(it->rememberText, 1);
        EXPECT_FALSE(it->stretch);
    }
    // The first column of an empty list is appended whatever its position.
    FreshList empty;
    // The largest 32-bit width marks a column that stretches, and the number itself is kept as the
    // width. Position 3 has no column to stand before in an empty list.
    empty.AddColumn(u"Only", 0x7FFFFFFF, 0, 0, -1, 3, 0);
    ASSERT_EQ(empty.m_layout.columns.size(), 1u);
    EXPECT_TRUE(empty.m_layout.columns[0].stretch);
    EXPECT_EQ(empty.m_layout.columns[0].width, 0x7FFFFFFF);
}

TEST_F(TreeListControlTest, RememberedWidthsReplaceTheGivenOnesByTheOrderColumnsArrive) {
    RecordingList list;
    // The first width goes to the first column added, the second to the second, and so on,
    // wherever the columns are placed. B arrives second and gets 100 although it ends up at index
    // 0.
    list.m_savedColumnWidths = {300, 100, 500};
    list.AddColumn(u"A", 10, 0, 0, -1, -1, 0);
    list.AddColumn(u"B", 20, 1, 0, -1, 0, 0);  // inserted in front, still the second to arrive
    list.AddColumn(u"C", 30, 2, 0, -1, -1, 0);
    list.AddColumn(u"D", 40, 3, 0, -1, -1, 0);  // nothing remembered for it
    std::vector<std::pair<std::u16string, int32_t>> got;
    // Read in layout order, so the expected pairs show the place and the width of a column
    // together.
    for (const TreeListColumn& c : list.m_layout.columns) got.emplace_back(c.title, c.width);
    EXPECT_EQ(got, (std::vector<std::pair<std::u16string, int32_t>>{
                       {u"B", 100}, {u"A", 300}, {u"C", 500}, {u"D", 40}}));
}

// A root made by the factory stands for the loaded configuration.
class ColumnWidthsTest : public TreeListControlTest {
protected:
    void SetUp() override {
        TreeListControlTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        ASSERT_TRUE(root.get());
        // Passes on a bare pointer, so the fixture's member has to keep the root alive while it is
        // set.
        config::SetAppConfigRoot(root.get());
    }
    void TearDown() override {
        // Withdrawn before the member goes, so that the configuration code is not left with a
        // pointer to a destroyed root.
        config::SetAppConfigRoot(nullptr);
        TreeListControlTest::TearDown();
    }
    static std::vector<int32_t> Widths(const TreeListControlCore& list) {
        std::vector<int32_t> out;
        for (const TreeListColumn& c : list.Layout().columns) out.push_back(c.width);
        return out;
    }
    CIAppConfig root;
};

TEST_F(ColumnWidthsTest, StoredWidthsApplyOnlyWhenTheyMatchTheDefaults) {
    using V = std::vector<int32_t>;
    struct Case {
        const char* name;
        V stored;  // saved at 96 DPI; empty: nothing saved
        // A -1 ends the list and is not a width, so {100, 200, -1} stands for two columns.
        V defaults;
        int32_t dpi;
        V want;
    };
    // Widths scale from 96 DPI: at 144, a stored 150 becomes 225 and a default of 100 becomes 150.
    // Stored widths are dropped for the defaults when their number differs or when all are zero; a
    // single zero is accepted. A default of -5 gives 0 and, unlike -1, does not end the list, as
    // the 300 after it shows.
    const Case cases[] = {
        {"stored widths at a higher DPI", {150, 300}, {100, 200, -1}, 144, {225, 450}},
        {"stored widths at the same DPI", {150, 300}, {100, 200, -1}, 96, {150, 300}},
        {"zeros only", {0, 0}, {100, 200, -1}, 144, {150, 300}},
        {"one zero is fine", {0, 40}, {100, 200, -1}, 96, {0, 40}},
        {"another length", {150}, {100, 200, -1}, 144, {150, 300}},
        {"nothing stored", {}, {100, 200, -1}, 144, {150, 300}},
        {"never negative", {}, {-5, 200, -1}, 144, {0, 300}},
        {"defaults end with the list", {}, {100, 200}, 96, {100, 200}},
    };
    for (const Case& c : cases) {
        // The widths are saved at 96 DPI and loaded at the DPI of the case, so that any scaling
        // between the two shows.
        Manager().GetScreenDpi().Force(96);
        if (!c.stored.empty()) {
            SaveListColumns(u"Test::List", c.stored);
        } else {
            // The cases share one key, so saving an empty list wipes what the case before has
            // stored.
            SaveListColumns(u"Test::List", {});
        }
        Manager().GetScreenDpi().Force(c.dpi);
        RecordingList list;
        list.AddColumn(u"A", 1, 0, 0, -1, -1, 0);
        list.AddColumn(u"B", 1, 1, 0, -1, -1, 0);
        // The columns exist already, so their given width of 1 is replaced at once.
        list.LoadColumnWidths(u"Test::List", c.defaults);
        EXPECT_EQ(Widths(list), c.want) << c.name;

        // Loaded before the columns exist, the widths wait for them.
        RecordingList later;
        // No column exists yet, so the widths are held back and handed out as the columns are
        // added.
        later.LoadColumnWidths(u"Test::List", c.defaults);
        later.AddColumn(u"A", 1, 0, 0, -1, -1, 0);
        later.AddColumn(u"B", 1, 1, 0, -1, -1, 0);
        later.AddColumn(u"C", 9, 2, 0, -1, -1, 0);
        V wantLater = c.want;
        // There are two widths for three columns, so the third keeps the 9 it was given, unscaled
        // at any DPI.
        wantLater.push_back(9);
        EXPECT_EQ(Widths(later), wantLater) << c.name;
    }
}

TEST_F(ColumnWidthsTest, SavedWidthsComeBack) {
    Manager().GetScreenDpi().Force(120);
    RecordingList list;
    ASSERT_TRUE(list.Create(Host(), kListRect));
    AddThreeColumns(list);
    // Differs from the 60 the column was added with, so what comes back must be the saved width.
    list.m_layout.columns[1].width = 77;
    list.SaveColumnWidths(u"Saved::List");
    // Saved and loaded at the same 120 DPI, the widths return to the pixel, without rounding.
    EXPECT_EQ(LoadListColumns(u"Saved::List"), (std::vector<int32_t>{80, 77, 120}));
    RecordingList again;
    AddThreeColumns(again);
    // The three defaults before the -1 match the stored number of widths, which is what lets the
    // stored ones apply.
    again.LoadColumnWidths(u"Saved::List", {10, 10, 10, -1});
    EXPECT_EQ(Widths(again), (std::vector<int32_t>{80, 77, 120}));
    // Saved under another key, the defaults apply.
    again.LoadColumnWidths(u"Other::List", {10, 20, 30, -1});
    // The defaults scale by 120/96, which is 1.25, and halves round up: 12.5 gives 13, 20 gives
    // 25, and 37.5 gives 38.
    EXPECT_EQ(Widths(again), (std::vector<int32_t>{13, 25, 38}));
}

TEST_F(TreeListControlTest, DestroyingTheObjectFreesWhatItOwnsAndLeavesWhatItBorrows) {
    Manager().Initialize(nullptr, 96);
    // Both orders of going have to free the same things: the window first and then the object, or
    // the object alone, which must take its window along.
    for (const bool windowFirst : {true, false}) {
        auto list = std::make_unique<RecordingList>();
        const plat::Hwnd hwnd = list->Create(Host(), kListRect);
        ASSERT_TRUE(hwnd);
        std::vector<plat::HBitmap> bitmaps;
        for (int i = 0; i < 3; ++i) {
            PaintBuffer* b = list->NewPaintBuffer(120, 20);
            InvalidatePaintBuffer(*b, true);
            // The bitmap is made on demand, so it is forced here to give each buffer a handle that
            // can be checked later.
            ASSERT_TRUE(EnsurePaintBufferBitmap(*b));
            bitmaps.push_back(b->bitmap);
        }
        list->m_headerBitmap = plat::CreateBitmap(50, 10, 1, 32, nullptr);
        list->m_hScrollBitmap = plat::CreateBitmap(50, 10, 1, 32, nullptr);
        list->m_vScrollBitmap = plat::CreateBitmap(10, 50, 1, 32, nullptr);
        for (const plat::HBitmap b : {list->m_headerBitmap, list->m_hScrollBitmap, list->m_vScrollBitmap}) {
            bitmaps.push_back(b);
        }
        // A device context the list already has is kept, since overwriting the pointer would lose
        // it.
        if (!list->m_memDC) {
            list->m_memDC = plat::CreateCompatibleDC(nullptr);
        }
        list->m_extraBrushes = {0x112233, plat::CreateSolidBrush(0x112233), plat::CreatePen(0, 1, 0x112233)};
        list->m_backgroundBrush = {0x445566, plat::CreateSolidBrush(0x445566),
                                   plat::CreatePen(0, 1, 0x445566)};
        // The handles are copied because the list that holds them is gone when they are checked.
        const GdiObjectPair pairs[] = {list->m_extraBrushes, list->m_backgroundBrush};
        // These point at objects of the appearance manager, so the pointers stay good after the
        // list is destroyed.
        plat::HFont* font = list->m_font;
        plat::HImageList* images = list->m_imageList;
        ASSERT_NE(font, nullptr);

        if (windowFirst) {
            plat::DestroyWindow(hwnd);
        }
        list.reset();
        EXPECT_FALSE(plat::IsWindow(hwnd)) << windowFirst;
        for (const plat::HBitmap b : bitmaps) {
            plat::BitmapInfo info;
            // Asking for an object by a freed handle fails, which is how the deletion is seen from
            // outside.
            EXPECT_FALSE(plat::GetObject(b, &info)) << windowFirst;
        }
        for (const GdiObjectPair& p : pairs) {
            // Deleting again must fail, since the list has already deleted the brush and the pen.
            EXPECT_FALSE(plat::DeleteObject(p.first)) << windowFirst;
            EXPECT_FALSE(plat::DeleteObject(p.second)) << windowFirst;
        }
        // The appearance manager's objects are borrowed and stay usable.
        plat::LogFont logFont;
        EXPECT_TRUE(plat::GetObject(*font, &logFont)) << windowFirst;
        // The manager may have no image list to lend, and then there is nothing to check.
        if (images) {
            int32_t cx = 0, cy = 0;
            EXPECT_TRUE(plat::ImageList_GetIconSize(*images, &cx, &cy)) << windowFirst;
        }
    }
}

TEST_F(TreeListControlTest, ADialogTemplateMakesAListByItsClassName) {
    ASSERT_TRUE(RecordingList::RegisterDialogClass(u"TestRecordingList"));
    // Class names are compared without regard to case, so this is the same name again and is
    // refused.
    EXPECT_FALSE(RecordingList::RegisterDialogClass(u"testrecordinglist"));
    plat::DialogTemplate tmpl;
    tmpl.title = u"Lists";
    tmpl.rect = {0, 0, 200, 120};
    tmpl.items.push_back({u"TestRecordingList", u"", 1001, 0, 0, {5, 5, 90, 50}, {}});
    tmpl.items.push_back(
        {u"TestRecordingList", u"", 1002, plat::WS_BORDER | 0x00040000, 0, {100, 5, 90, 50}, {}});
    // A template may also name its own maker.
    tmpl.items.push_back({u"AnyName", u"", 1003, 0, 0, {5, 60, 90, 50}, &RecordingList::MakeDialogControl});
    plat::Dialog dialog(tmpl);
    ASSERT_TRUE(dialog.Create(Host()));
    for (const int32_t id : {1001, 1002, 1003}) {
        // The cast succeeds only if the maker built this very list class and not some plain
        // window.
        auto* list = dynamic_cast<RecordingList*>(dialog.Control(id));
        ASSERT_NE(list, nullptr) << id;
        const uint32_t style = uint32_t(plat::GetWindowLong(list->GetHwnd(), plat::GWL_STYLE));
        // Two of the items give style 0 and still get a border, so it comes from the way a dialog
        // makes its controls and not from the template.
        EXPECT_TRUE(style & plat::WS_BORDER) << id;
        // Item 1002 alone has bit 0x00040000 in its style, and that turns splitting off here just
        // as it does for Create.
        EXPECT_EQ(list->m_layout.splitEnabled, id != 1002) << id;
        ASSERT_FALSE(list->events.empty()) << id;
        EXPECT_EQ(list->events.front().kind, Kind::Created) << id;
        EXPECT_EQ(plat::GetParent(list->GetHwnd()), dialog.GetHwnd()) << id;
    }
    plat::DestroyWindow(dialog.GetHwnd());
    // The registry outlives the test, so the name is given back; otherwise another registration in
    // the same process would be refused.
    EXPECT_TRUE(plat::ClassRegistry::Unregister(u"TestRecordingList"));
}

// A list with a caption of its own and a hook that a test can steer.
class CaptionedList : public CTreeListView<CaptionedList> {
public:
    // Set before any window exists, so that creation finds it and prefers it to the title passed
    // to Create.
    CaptionedList() { m_caption = u"Matches"; }
    std::vector<Kind> kinds;
    bool HandleListEvent(TreeListEvent& e) {
        kinds.push_back(e.kind);
        return true;
    }
    using TreeListControlCore::m_font;
    using TreeListControlCore::m_headerFont;
    using TreeListControlCore::m_iconSize;
    using TreeListControlCore::m_imageList;
    using TreeListControlCore::m_layout;
    using TreeListControlCore::m_metricsValid;
    using TreeListControlCore::NewPaintBuffer;
};

TEST_F(TreeListControlTest, CreationSetsCaptionImagesAndFontThenReportsCreated) {
    Manager().Initialize(nullptr, 96);
    CaptionedList list;
    // Emptied so that creation has to fill it in with the default font.
    list.m_headerFont = nullptr;
    ASSERT_TRUE(list.Create(Host(), kListRect, u"ignored"));
    EXPECT_EQ(plat::GetWindowText(list.GetHwnd()), u"Matches");
    EXPECT_EQ(list.m_imageList, Manager().GetImageList());
    EXPECT_EQ(list.m_iconSize, Manager().GetIconSize());
    EXPECT_EQ(list.m_font, Manager().GetDefaultFont());
    EXPECT_EQ(list.m_headerFont, Manager().GetDefaultFont());
    ASSERT_FALSE(list.kinds.empty());
    EXPECT_EQ(list.kinds.front(), Kind::Created);

    // A later font goes to the rows; the header keeps the one it has.
    PaintBuffer* buffer = list.NewPaintBuffer(100, 20);
    // These three assignments plant stale values: a painted text of length 3, a remembered fill
    // colour and an average width of 7. The font change has to replace them all.
    GetPaintedTextEntry(*buffer, 0).length = 3;
    buffer->lastFillColour = 0x123456;
    list.m_layout.averageCharWidth = 7;
    plat::HFont* bold = Manager().GetBoldFont();
    list.SetFont(bold);
    EXPECT_EQ(list.m_font, bold);
    EXPECT_EQ(list.m_headerFont, Manager().GetDefaultFont());
    // The metrics are taken again, and the repaint measures the new font's average width.
    EXPECT_TRUE(list.m_metricsValid);
    {
        plat::DeviceContext* dc = plat::GetDC(list.GetHwnd());
        // The device context's own font is put back before it is released.
        const plat::HFont previous = dc->SelectObject(*bold);
        plat::Size extent;
        ASSERT_TRUE(dc->GetTextExtentPoint32(u"12345678901234567890", &extent));
        dc->SelectObject(previous);
        plat::ReleaseDC(list.GetHwnd(), dc);
        // Twenty characters are measured and divided as whole numbers, so an extent of 143 would
        // give 7.
        EXPECT_EQ(list.m_layout.averageCharWidth, extent.cx / 20);
    }
    // What the buffer remembers describes pixels drawn in the old font. A negative length and the
    // invalid colour match nothing, so it can't pass for up to date.
    EXPECT_LT(GetPaintedTextEntry(*buffer, 0).length, 0);
    EXPECT_EQ(buffer->lastFillColour, plat::CLR_INVALID);
}

TEST_F(TreeListControlTest, TheListsAnswersDecideWhatFollows) {
    struct Case {
        bool answer;
        std::vector<Kind> want;
    };
    // Answering true says that the list has shown its own menu, and the release is then not
    // reported. Answering false lets RightUp follow.
    for (const Case& c : {Case{true, {Kind::ContextMenu}}, Case{false, {Kind::ContextMenu, Kind::RightUp}}}) {
        RecordingList list;
        ASSERT_TRUE(list.Create(Host(), kListRect));
        list.events.clear();
        list.onEvent = [&](TreeListEvent& e) { return e.kind == Kind::ContextMenu ? c.answer : false; };
        plat::SendMessage(list.GetHwnd(), plat::WM_RBUTTONUP, 0, plat::MakeLParam(7, 9));
        EXPECT_EQ(list.Kinds(), c.want) << c.answer;
    }
}

TEST_F(TreeListControlTest, InputMessagesMoveTheFocusToTheList) {
    plat::Window other;
    // A second focusable window to the right of the list, needed so that the focus has somewhere
    // else to be.
    ASSERT_TRUE(other.Create(Host(), {250, 0, 300, 20}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    struct Case {
        const char* name;
        plat::MsgId msg;
        plat::WParam wParam;
        bool withEditor;
    };
    const Case cases[] = {
        {"right press", plat::WM_RBUTTONDOWN, 0, false},
        {"combo selection ended", plat::WM_COMMAND, plat::MakeWParam(0, plat::CBN_SELENDOK), false},
        {"combo closed", plat::WM_COMMAND, plat::MakeWParam(0, plat::CBN_CLOSEUP), false},
        {"size with an editor open", plat::WM_SIZE, 0, true},
    };
    for (const Case& c : cases) {
        RecordingList list;
        ASSERT_TRUE(list.Create(Host(), kListRect)) << c.name;
        if (c.withEditor) {
            ASSERT_TRUE(list.m_edit.Create(list.GetHwnd(), 0, 0, {0, 0, 40, 20}, 0, u"", 0));
            // Open without the focus, as while a tip stands under it.
            list.m_edit.keepOnFocusLoss = true;
        }
        // Moved away first, so that finding it on the list afterwards is the work of the message.
        plat::SetFocus(other.GetHwnd());
        ASSERT_EQ(plat::GetFocus(), other.GetHwnd()) << c.name;
        plat::SendMessage(list.GetHwnd(), c.msg, c.wParam, 0);
        EXPECT_EQ(plat::GetFocus(), list.GetHwnd()) << c.name;
    }
    // Without an editor a size change leaves the focus where it is.
    RecordingList list;
    ASSERT_TRUE(list.Create(Host(), kListRect));
    plat::SetFocus(other.GetHwnd());
    plat::SendMessage(list.GetHwnd(), plat::WM_SIZE, 0, plat::MakeLParam(50, 50));
    EXPECT_EQ(plat::GetFocus(), other.GetHwnd());
}

TEST_F(TreeListControlTest, AMessageSentFromAHandlerLeavesTheOuterMessageHandled) {
    RecordingList list;
    ASSERT_TRUE(list.Create(Host(), kListRect));
    // The inner message clears the handled flag for itself only.
    list.onEvent = [&](TreeListEvent& e) {
        if (e.kind == Kind::FocusLost) {
            // WM_SHOWWINDOW is left to the default procedure, so it clears the handled flag while
            // the focus message is still being worked on. If the two shared one flag, WM_KILLFOCUS
            // would seem unhandled afterwards and go on to the default procedure as well.
            plat::SendMessage(list.GetHwnd(), plat::WM_SHOWWINDOW, 1, 0);
        }
        return false;
    };
    // Creation sends messages to the default procedure too, and they would make the checks below
    // meaningless.
    list.defaultProc.clear();
    plat::SendMessage(list.GetHwnd(), plat::WM_KILLFOCUS, 0, 0);
    EXPECT_TRUE(list.ReachedDefault(plat::WM_SHOWWINDOW));
    EXPECT_FALSE(list.ReachedDefault(plat::WM_KILLFOCUS));
}

// The layer of an output pane, between the list class and the view layer.
template <class T>
class OutputLayer : public CTreeListView<T> {
public:
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        // Takes its own message and hands the rest down, so the view layer still sees whatever the
        // layer doesn't know.
        if (msg == plat::WM_USER + 1) {
            result = 11;
            return true;
        }
        return CTreeListView<T>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
};

// Passes itself through the layer to CTreeListView, so the control's events still arrive at the
// hook of the outermost class.
class PaneList : public OutputLayer<PaneList> {
public:
    std::vector<Kind> kinds;
    bool HandleListEvent(TreeListEvent& e) {
        kinds.push_back(e.kind);
        return false;
    }
    // A message is offered to the list first, then to the layer and last to the view, since each
    // passes on what it doesn't take.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (msg == plat::WM_USER + 2) {
            result = 22;
            return true;
        }
        return OutputLayer::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
};

TEST_F(TreeListControlTest, AnOutputLayerSlotsInBetweenTheListAndTheView) {
    PaneList list;
    ASSERT_TRUE(list.Create(Host(), kListRect));
    const plat::Hwnd h = list.GetHwnd();
    // The answers 22, 11 and 0x81 come from the list, the layer and the view in turn, so each
    // level is shown to be reached.
    EXPECT_EQ(plat::SendMessage(h, plat::WM_USER + 2, 0, 0), 22);
    EXPECT_EQ(plat::SendMessage(h, plat::WM_USER + 1, 0, 0), 11);
    EXPECT_EQ(plat::SendMessage(h, plat::WM_GETDLGCODE, 0, 0), 0x81);
    EXPECT_EQ(plat::SendMessage(h, plat::WM_ERASEBKGND, 0, 0), 1);
    list.kinds.clear();
    plat::SendMessage(h, plat::WM_LBUTTONDBLCLK, 0, plat::MakeLParam(3, 3));
    EXPECT_EQ(list.kinds, std::vector<Kind>{Kind::DoubleClick});
}

TEST_F(TreeListControlTest, OnlyPressesReleasesDoubleClicksAndEditsMoveTheCurrentLine) {
    // Runs through the numeric values so that a kind whose number moves, or that joins the tracked
    // ones, is noticed here.
    for (int32_t k = 0; k <= 32; ++k) {
        const Kind kind = Kind(k);
        CellsOnlyList list;
        // Dispatching needs no window, so the lists of this loop are never created.
        TreeListEvent e(kind);
        e.line = 4;
        list.DispatchEvent(e);
        // Nine of the 33 values are tracked: 1, 6 to 8 and 13 to 17.
        const bool tracked = k == 1 || (k >= 6 && k <= 8) || (k >= 13 && k <= 17);
        EXPECT_EQ(list.m_currentLine, tracked ? 4 : -1) << k;
        EXPECT_EQ(TracksCurrentLine(kind), tracked) << k;
    }
}

// Exposes the cell call of the control for lists with and without a cell hook.
class CellList : public CTreeListView<CellList> {
public:
    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell) {
        if (line > 2) return false;
        cell.text = u"cell";
        // Folds both arguments into one number, so that the test can see that they arrived: column
        // 2 with id 3 gives 5.
        cell.span = column + columnId;
        return true;
    }
    using TreeListControlCore::CallGetCellInfo;
};
// Supplies events but no cells, the reverse of CellsOnlyList.
class EventsOnlyList : public CTreeListView<EventsOnlyList> {
public:
    bool HandleListEvent(TreeListEvent&) { return false; }
    using TreeListControlCore::CallGetCellInfo;
};

TEST_F(TreeListControlTest, CellsAreAskedOfTheListWithTheirPresets) {
    const ThemeColors& theme = Manager().GetThemeColors();
    // Painting takes its colours from the theme, while the hit test below uses fixed black on
    // white and needs no theme. The argument is the format of the column in both.
    const TreeListCellInfo paint = TreeListCellInfo::Defaults(2, theme);
    const TreeListCellInfo hit = TreeListCellInfo::HitTestDefaults(1);
    struct Case {
        const char* name;
        // The cases refer to the two cells declared above and don't copy them.
        const TreeListCellInfo& cell;
        int32_t format;
        plat::ColorRef text, back;
    };
    const Case cases[] = {
        {"painting", paint, 2, theme[ThemeColors::windowText].GetColor(),
         theme[ThemeColors::windowBack].GetColor()},
        {"hit test", hit, 1, 0, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        // The preset text is an empty string and not null, so a list may leave it untouched and
        // the text can still be read.
        ASSERT_NE(c.cell.text, nullptr) << c.name;
        EXPECT_EQ(c.cell.text[0], u'\0') << c.name;
        EXPECT_EQ(c.cell.kind, eCellKind_Text) << c.name;
        EXPECT_EQ(c.cell.span, 1) << c.name;
        EXPECT_EQ(c.cell.indent, 0) << c.name;
        EXPECT_EQ(c.cell.imageCount, 0) << c.name;
        EXPECT_EQ(c.cell.selected, 0) << c.name;
        EXPECT_EQ(c.cell.format, c.format) << c.name;
        EXPECT_EQ(c.cell.textColor, c.text) << c.name;
        EXPECT_EQ(c.cell.backColor, c.back) << c.name;
    }
    CellList cells;
    // Works on a copy of the presets, as the hook writes its answer into the cell it is given.
    TreeListCellInfo cell = hit;
    EXPECT_TRUE(cells.CallGetCellInfo(1, 2, 3, cell));
    EXPECT_EQ(std::u16string(cell.text), u"cell");
    EXPECT_EQ(cell.span, 5);
    EXPECT_FALSE(cells.CallGetCellInfo(3, 0, 0, cell));
    // Without a cell hook no cell exists.
    EventsOnlyList events;
    // Events without a hook answer true, but cells without one answer false, so such a list is
    // drawn without cells.
    EXPECT_FALSE(events.CallGetCellInfo(0, 0, 0, cell));
}

}  // namespace
}  // namespace vuna::test

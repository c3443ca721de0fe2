#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "views/ViewCommands.h"

namespace vuna::test {
namespace {

// A macro runtime whose macros have the file-event handlers; it records the calls and whether
// the call-in-progress flag was set during each.
class RecordingConnector : public ViewMacroConnector {
public:
    struct Call {
        std::string what;
        int64_t position = -1;
        bool inProgress = false;
    };
    std::vector<Call> calls;

    int64_t Connect(plat::Hwnd, const std::u16string&, std::u16string&) override { return 7; }
    void Disconnect(int64_t) override {}
    bool HasHandler(int64_t, MacroHandler handler) override {
        return handler == MacroHandler::OnExpressionTrigger || handler == MacroHandler::OnFileChange ||
               handler == MacroHandler::OnFileReload;
    }
    void OnExpressionTrigger(int64_t id, CallError&, int64_t position) override {
        calls.push_back({"trigger " + std::to_string(id), position, MacroCallInProgress()});
    }
    void OnFileChange(int64_t, CallError&) override {
        calls.push_back({"change", -1, MacroCallInProgress()});
    }
    void OnFileReload(int64_t, CallError&) override {
        calls.push_back({"reload", -1, MacroCallInProgress()});
    }
    int64_t LastPosition(const std::string& what) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->what == what) return it->position;
        }
        return -1;
    }
    size_t Count(const std::string& what) const {
        size_t n = 0;
        for (const Call& c : calls) n += c.what == what;
        return n;
    }
};

// A view with a second pane, as a split of the first makes it, the second one active.
class TwoPaneView : public CLargeFileView {
public:
    TwoPaneView(const std::u16string& path, const CIRecentFileSetting& entry)
        : CLargeFileView(path, entry, 0) {}
    void AddPane() {
        TreeListPane added;
        added.layout = &m_layout;
        m_layout.panes.insert(m_layout.panes.begin(), std::move(added));
        m_layout.activePane = 1;
        UpdateLayout(-1, false);
    }
};

class ViewFollowTest : public ViewFixture {
protected:
    void TearDown() override {
        ViewFixture::TearDown();
        Orvik::DebugMessenger::getInstance().closeDumpFile();
        Orvik::DebugMessenger::getInstance().setLevel(Orvik::eMessageLevel(0));
    }

    // ---- ViewHost ----
    bool MainWindowMinimized() override { return minimized; }
    void ShowTriggerNotice(const std::u16string& text) override { notices.push_back(text); }
    void ActivateViewAtLine(plat::Hwnd window, int64_t line) override {
        activations.emplace_back(window, line);
    }
    ViewMacroConnector* MacroConnector() override { return &connector; }

    static std::string Line(int64_t i) { return "line " + std::to_string(i + 1) + " of a growing log"; }

    std::string Open(int64_t lines) {
        path = WriteLines("grow.log", lines, Line);
        OpenView(path, NewEntry(path));
        EXPECT_TRUE(PumpUntilIndexed());
        plat::UpdateWindow(view->GetHwnd());
        return path;
    }

    static void Append(const std::string& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << text;
    }
    static std::string Lines(int64_t from, int64_t count) {
        std::string text;
        for (int64_t i = from; i < from + count; ++i) text += Line(i) + "\n";
        return text;
    }

    // Appends and waits until the view handled the change and shows the new count.
    bool Grow(const std::string& text, int64_t expectedCount) {
        const int32_t changes = view->ChangeCount();
        Append(path, text);
        return PumpUntil(
            [&] { return view->ChangeCount() > changes && view->GetLineCount() == expectedCount; });
    }

    const TreeListPane& Pane(size_t i = 0) const { return view->GetLayout().panes[i]; }
    bool LastLineVisible() const {
        const int64_t last = view->GetLineCount() - 1;
        return last >= Pane().topLine && last < Pane().topLine + Pane().visibleLines;
    }

    CIStoredHighlightFilter TriggerFilter(const std::u16string& expression, bool halt, bool extension) {
        CIStoredHighlightFilter filter = Config().getGallery().createHighlightFilter();
        filter.setName(u"triggers");
        CIHighlightSetting rule = filter.createHighlightSetting();
        rule.setActive(true);
        rule.setHaltOutput(halt);
        rule.setExtensionTrigger(extension);
        CIFindSetting match = rule.getMatch();
        match.setExpression(expression.c_str());
        match.setType(0);
        return filter;
    }

    // The debug trace at level 3 into a file of the test folder.
    void StartTrace() {
        tracePath = (Dir() / "trace.log").u16string();
        Orvik::DebugMessenger::getInstance().setLevel(Orvik::eMessageLevel(3));
        Orvik::DebugMessenger::getInstance().openDumpFile(tracePath.c_str(), false);
    }
    size_t TraceCount(const std::string& text) {
        Orvik::DebugMessenger::getInstance().closeDumpFile();
        std::ifstream in(std::filesystem::path(tracePath), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        // The file may be UTF-8 or UTF-16; the ASCII text is searched in both.
        std::string content = all.str();
        std::string narrow;
        for (char c : content) {
            if (c != 0) narrow += c;
        }
        size_t n = 0;
        for (size_t at = narrow.find(text); at != std::string::npos; at = narrow.find(text, at + 1)) ++n;
        return n;
    }

    // A press and release on a zone of the first pane's scroll bar, with the repeat timer ticking.
    void PressScrollZone(TreeListScrollZone zone, int ticks) {
        const plat::Rect r = view->GetPaneScrollZoneRect(Pane(), zone);
        const plat::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), p));
        plat::SendMessage(view->GetHwnd(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::PackPoint(p));
        for (int i = 0; i < ticks; ++i) {
            plat::test::Clock().Advance(60);
            plat::test::Drain();
        }
        plat::SendMessage(view->GetHwnd(), plat::WM_LBUTTONUP, 0, plat::PackPoint(p));
        plat::test::Drain();
    }

    std::string path;
    std::u16string tracePath;
    bool minimized = false;
    std::vector<std::u16string> notices;
    std::vector<std::pair<plat::Hwnd, int64_t>> activations;
    RecordingConnector connector;
};

// The one-time decision: the first growth leaves the view alone, the second makes it follow,
// unless the user chose before.
TEST_F(ViewFollowTest, FollowsOnTheSecondGrowthUnlessTheUserChoseBefore) {
    struct Case {
        const char* what;
        std::function<void(CLargeFileView&)> before;
        bool follows;
        size_t traces;  // of "Auto follow checked = TRUE"
    };
    const Case cases[] = {
        {"nothing", {}, true, 1},
        {"stop", [](CLargeFileView& v) { v.StopFollowTail(); }, false, 1},
        {"select line",
         [](CLargeFileView& v) { plat::SendMessage(v.GetHwnd(), SelectLineMessageId(), 0, 3); }, false, 0},
        {"follow", [](CLargeFileView& v) { v.FollowTail(); }, true, 1},
    };
    for (const Case& c : cases) {
        Open(100);
        StartTrace();
        if (c.before) c.before(*view);
        const int64_t top = Pane().topLine;
        ASSERT_TRUE(Grow(Lines(100, 60), 160)) << c.what;
        if (!c.before) {
            EXPECT_FALSE(view->IsFollowingTail()) << c.what;
            EXPECT_EQ(Pane().topLine, top) << c.what;
        }
        ASSERT_TRUE(Grow(Lines(160, 60), 220)) << c.what;
        EXPECT_EQ(view->IsFollowingTail(), c.follows) << c.what;
        if (c.follows) {
            EXPECT_TRUE(LastLineVisible()) << c.what;
        } else {
            EXPECT_EQ(Pane().topLine, top) << c.what;
        }
        // A third growth keeps what the second decided.
        ASSERT_TRUE(Grow(Lines(220, 60), 280)) << c.what;
        EXPECT_EQ(view->IsFollowingTail(), c.follows) << c.what;
        EXPECT_EQ(c.follows, LastLineVisible()) << c.what;
        EXPECT_EQ(TraceCount("Auto follow checked = TRUE"), c.traces) << c.what;
        CloseView();
    }
}

// The user's scroll bar decides: leaving the end stops following, coming back follows. A scroll
// of the program suspends following until the end shows again.
TEST_F(ViewFollowTest, ScrollingLeavesAndResumesTheTail) {
    Open(300);
    view->FollowTail();
    ASSERT_TRUE(view->IsFollowingTail());
    ASSERT_TRUE(LastLineVisible());

    PressScrollZone(TreeListScrollZone::PageUp, 1);
    EXPECT_FALSE(LastLineVisible());
    EXPECT_FALSE(view->IsFollowingTail());
    const int64_t top = Pane().topLine;
    ASSERT_TRUE(Grow(Lines(300, 10), 310));
    EXPECT_EQ(Pane().topLine, top);

    PressScrollZone(TreeListScrollZone::LineDown, 100);
    EXPECT_TRUE(LastLineVisible());
    EXPECT_TRUE(view->IsFollowingTail());
    EXPECT_FALSE(view->IsFollowSuspended());
    ASSERT_TRUE(Grow(Lines(310, 10), 320));
    EXPECT_TRUE(LastLineVisible());

    // The program moves the view away; following resumes once the end shows again.
    view->SetTopLine(0, 0);
    EXPECT_TRUE(view->IsFollowSuspended());
    view->StopFollowTail();
    view->SetTopLine(view->GetLineCount(), 0);
    EXPECT_TRUE(view->IsFollowingTail());
    EXPECT_FALSE(view->IsFollowSuspended());
    ASSERT_TRUE(Grow(Lines(320, 10), 330));
    EXPECT_TRUE(LastLineVisible());
}

// Keeping up with a writer: a growth repaints the new rows only and reads no other line's text.
TEST_F(ViewFollowTest, GrowthPaintsOnlyTheNewRows) {
    Config().setBufferSize(1);  // kilobytes: the file is larger, so no change repaints everything
    Open(300);
    view->FollowTail();
    plat::UpdateWindow(view->GetHwnd());
    plat::test::Drain();
    const uint64_t prepared = view->PreparedLineCount();
    view->SetCellLogging(true);
    ASSERT_TRUE(Grow(Lines(300, 5), 305));
    plat::UpdateWindow(view->GetHwnd());
    std::set<int64_t> painted;
    for (const auto& [line, kind] : view->CellLog()) painted.insert(line);
    view->SetCellLogging(false);
    EXPECT_EQ(painted, (std::set<int64_t>{300, 301, 302, 303, 304}));
    EXPECT_LE(view->PreparedLineCount() - prepared, 5u);
    EXPECT_TRUE(LastLineVisible());
}

// A halt rule stops a following view at the matching line; the tray hears of it only while the
// main window is minimised.
TEST_F(ViewFollowTest, HaltTriggerStopsAtTheMatchingLine) {
    for (const bool mini : {false, true}) {
        minimized = mini;
        notices.clear();
        activations.clear();
        Open(100);
        view->SetHighlightFilter(TriggerFilter(u"HALT HERE", true, false));
        view->FollowTail();
        EXPECT_TRUE(view->HaltTriggersPresent());
        ASSERT_TRUE(view->GetLineFile()->HasTriggers());
        // Growths the view follows leave the triggers on.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(Grow(Lines(100 + 10 * i, 10), 110 + 10 * i)) << mini;
            ASSERT_TRUE(view->GetLineFile()->HasTriggers()) << mini << " growth " << i;
        }
        // The line of the match comes with lines after it.
        ASSERT_TRUE(Grow("HALT HERE now\n" + Lines(131, 200), 331)) << mini;
        // The handled match is replaced by none at the next change: what shows is where it stopped.
        ASSERT_TRUE(PumpUntil([&] {
            return view->GetLineFile()->GetFocusLine() == 130 && !Pane().followEnd;
        })) << mini;
        EXPECT_FALSE(view->IsFollowSuspended()) << mini;
        const int64_t top = Pane().topLine;
        EXPECT_LE(top, 130) << mini;
        EXPECT_GT(top + Pane().visibleLines, 130) << mini;
        // Lines after the halt leave the view where it stopped.
        ASSERT_TRUE(Grow(Lines(331, 50), 381)) << mini;
        EXPECT_EQ(Pane().topLine, top) << mini;
        if (mini) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0],
                      u"Halt trigger matched in file \n" + Orvik::fromUtf8(path) + u"\nLine = 131");
            ASSERT_EQ(activations.size(), 1u);
            EXPECT_EQ(activations[0].first, view->GetHwnd());
            EXPECT_EQ(activations[0].second, -1);
        } else {
            EXPECT_TRUE(notices.empty());
            EXPECT_TRUE(activations.empty());
        }
        CloseView();
    }
}

// An extension rule calls the macros with the file position of the match; a change calls them too.
TEST_F(ViewFollowTest, ExtensionTriggerCallsTheMacrosWithThePosition) {
    const std::string path = Open(10);
    view->ReloadExtensions(true);
    view->SetHighlightFilter(TriggerFilter(u"CALL ME", false, true));
    view->FollowTail();
    EXPECT_FALSE(view->HaltTriggersPresent());
    const int64_t size = int64_t(std::filesystem::file_size(path));
    ASSERT_TRUE(Grow("some text CALL ME\n", 11));
    ASSERT_TRUE(PumpUntil([&] { return connector.Count("trigger 7") == 1; }));
    for (const RecordingConnector::Call& call : connector.calls) {
        EXPECT_TRUE(call.inProgress) << call.what;
        if (call.what == "trigger 7") {
            EXPECT_EQ(call.position, size + 10);
        }
    }
    EXPECT_FALSE(MacroCallInProgress());
    EXPECT_GE(connector.Count("change"), 1u);
    EXPECT_EQ(connector.Count("reload"), 0u);
    // An extension trigger does not stop the view, and the next one is reported too.
    EXPECT_TRUE(view->IsFollowingTail());
    ASSERT_TRUE(Grow(Lines(11, 40), 51));
    ASSERT_TRUE(Grow("CALL ME again\n", 52));
    EXPECT_TRUE(PumpUntil([&] { return connector.Count("trigger 7") == 2; }));
    EXPECT_TRUE(view->GetLineFile()->HasTriggers());
}

// A match whose line has not ended yet waits until its line is there.
TEST_F(ViewFollowTest, TriggerWaitsForItsLine) {
    Open(50);
    view->SetHighlightFilter(TriggerFilter(u"HALT", true, false));
    view->FollowTail();
    const int64_t before = view->GetLineCount();
    Append(path, "unfinished HALT");
    ASSERT_TRUE(
        PumpUntil([&] { return view->PendingTrigger().position >= 0 || view->GetLineCount() > before; }));
    if (view->GetLineCount() == before) {
        EXPECT_FALSE(view->PendingTrigger().handled);
        EXPECT_TRUE(view->IsFollowingTail());
        ASSERT_TRUE(Grow(" line\n" + Lines(51, 5), before + 6));
    }
    ASSERT_TRUE(PumpUntil([&] { return view->GetLineFile()->GetFocusLine() == 50 && !Pane().followEnd; }));
}

// "Unchanged" changes nothing but the repaint of a hex view.
TEST_F(ViewFollowTest, UnchangedRepaintsOnlyAHexView) {
    for (const bool hex : {false, true}) {
        Open(100);
        view->SetHexMode(hex);
        plat::UpdateWindow(view->GetHwnd());
        plat::test::Drain();
        const int32_t changes = view->ChangeCount();
        view->SetCellLogging(true);
        plat::SendMessage(view->GetHwnd(), FileChangedMessageId(), 1, 0);
        plat::UpdateWindow(view->GetHwnd());
        EXPECT_EQ(view->CellLog().empty(), !hex) << hex;
        view->SetCellLogging(false);
        EXPECT_EQ(view->ChangeCount(), changes) << hex;
        CloseView();
    }
}

// A replaced file drops the bookmarks, the selection and the find results once; a second report
// in a row keeps what was made since, but counts as a change.
TEST_F(ViewFollowTest, RecreatedClearsWhatTheViewKeptOnce) {
    Open(100);
    view->ReloadExtensions(true);
    const auto mark = [&] {
        view->SetCurrentLine(5, true, false, false);
        view->GetLineFile()->ToggleBookmark();
        view->GetLineFile()->SelectLines(7, 9);
    };
    const auto cleared = [&] {
        return std::count(frame.notifications.begin(), frame.notifications.end(), -2200);
    };
    mark();
    const int32_t changes = view->ChangeCount();
    view->SetFindRerunPending(true);
    plat::SendMessage(view->GetHwnd(), FileChangedMessageId(), eFileNotify_Recreated, 0);
    // The find runs again a second after the change.
    EXPECT_TRUE(view->IsFindRerunScheduled());
    plat::test::Clock().Advance(1000);
    plat::test::Drain();
    EXPECT_FALSE(view->IsFindRerunScheduled());
    EXPECT_TRUE(view->GetLineFile()->GetBookmarks().empty());
    EXPECT_FALSE(view->GetLineFile()->IsLineSelected(8));
    EXPECT_EQ(cleared(), 1);
    EXPECT_EQ(view->ChangeCount(), changes + 1);
    EXPECT_EQ(connector.Count("reload"), 1u);

    mark();
    plat::SendMessage(view->GetHwnd(), FileChangedMessageId(), eFileNotify_Recreated, 0);
    EXPECT_EQ(view->GetLineFile()->GetBookmarks().size(), 1u);
    EXPECT_TRUE(view->GetLineFile()->IsLineSelected(8));
    EXPECT_EQ(cleared(), 1);
    EXPECT_EQ(view->ChangeCount(), changes + 2);
    EXPECT_EQ(connector.Count("reload"), 2u);
}

// A rotated log: the new file's lines show, and a halt in it at the offset of the last halt taken
// is reported again.
TEST_F(ViewFollowTest, RotatedFileShowsTheNewLinesAndItsTriggers) {
    Open(20);
    view->ReloadExtensions(true);
    view->SetHighlightFilter(TriggerFilter(u"HALT", true, true));
    view->FollowTail();
    ASSERT_TRUE(Grow("HALT one\n", 21));
    ASSERT_TRUE(PumpUntil([&] { return connector.Count("trigger 7") == 1; }));
    EXPECT_EQ(view->GetLineFile()->GetFocusLine(), 20);
    const int64_t first = connector.LastPosition("trigger 7");
    EXPECT_GT(first, 0);

    ASSERT_EQ(::rename(path.c_str(), (path + ".1").c_str()), 0);
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 20; ++i) out << "new " << Line(i).substr(4) << '\n';
    }
    ASSERT_TRUE(PumpUntil([&] {
        return view->GetLineCount() == 20 && view->GetCellTexts(0).size() == 3 &&
               Orvik::toUtf8(view->GetCellTexts(0)[2]).rfind("new ", 0) == 0;
    }));
    view->SetCurrentLine(2, true, false, false);
    view->FollowTail();
    ASSERT_TRUE(Grow("HALT two\n", 21));
    ASSERT_TRUE(PumpUntil([&] { return connector.Count("trigger 7") == 2; }));
    EXPECT_EQ(connector.LastPosition("trigger 7"), first);
    EXPECT_EQ(view->GetLineFile()->GetFocusLine(), 20);
    EXPECT_FALSE(Pane().followEnd);
}

// A line brought into view from outside keeps a third of the rows around it, never scrolls past
// the last line, and flashes 25 times at 50 ms.
TEST_F(ViewFollowTest, SelectLineNearTheEndAndFlash) {
    Open(200);
    plat::SendMessage(view->GetHwnd(), SelectLineMessageId(), 1, 197);
    EXPECT_EQ(view->GetLineFile()->GetFocusLine(), 197);
    EXPECT_EQ(Pane().topLine, 200 - Pane().visibleLines);
    EXPECT_TRUE(view->IsAutoFollowChecked());
    plat::UpdateWindow(view->GetHwnd());
    plat::test::Drain();

    view->SetCellLogging(true);
    int flashes = 0;
    for (int tick = 0; tick < 40; ++tick) {
        plat::test::Clock().Advance(50);
        plat::test::Drain();
        plat::UpdateWindow(view->GetHwnd());
        const auto& log = view->CellLog();
        flashes += std::any_of(log.begin(), log.end(), [](const auto& cell) { return cell.first == 197; });
        view->SetCellLogging(true);
    }
    view->SetCellLogging(false);
    EXPECT_EQ(flashes, 25);

    // Bit 1 stops following, bit 0 alone does not.
    view->FollowTail();
    plat::SendMessage(view->GetHwnd(), SelectLineMessageId(), 0, 199);
    EXPECT_TRUE(view->IsFollowingTail());
    plat::SendMessage(view->GetHwnd(), SelectLineMessageId(), 2, 100);
    EXPECT_FALSE(view->IsFollowingTail());
    EXPECT_EQ(view->GetLineFile()->GetFocusLine(), 100);
}

// The command rows: follow toggles, triggers toggle; with a second pane active switching
// triggers off changes nothing.
TEST_F(ViewFollowTest, CommandsAndTriggersOfASecondPane) {
    Open(300);
    view->SetHighlightFilter(TriggerFilter(u"HALT", true, false));
    ASSERT_GE(ViewCommands().size(), 2u);
    EXPECT_EQ(std::u16string(ViewCommands()[0].menuText), u"Follow tail\tCtrl+End");
    EXPECT_TRUE(RunViewCommand(*view, 32939));
    EXPECT_TRUE(view->IsFollowingTail());
    EXPECT_TRUE(view->GetLineFile()->HasTriggers());
    EXPECT_TRUE(RunViewCommand(*view, 32855));
    EXPECT_FALSE(view->GetLineFile()->HasTriggers());
    EXPECT_TRUE(RunViewCommand(*view, 32855));
    EXPECT_TRUE(view->GetLineFile()->HasTriggers());
    // New highlight rules give new triggers: without a halt rule none is left.
    view->SetHighlightFilter(TriggerFilter(u"HALT", false, false));
    EXPECT_FALSE(view->GetLineFile()->HasTriggers());
    EXPECT_FALSE(view->HaltTriggersPresent());
    view->SetHighlightFilter(TriggerFilter(u"HALT", true, false));
    EXPECT_TRUE(view->HaltTriggersPresent());
    EXPECT_TRUE(RunViewCommand(*view, 32939));
    EXPECT_FALSE(view->IsFollowingTail());
    EXPECT_FALSE(RunViewCommand(*view, 1));

    // A second pane, made active.
    const plat::Hwnd parent = plat::GetParent(view->GetHwnd());
    const std::u16string wide = Orvik::fromUtf8(path);
    CloseView();
    auto split = std::make_unique<TwoPaneView>(wide, NewEntry(path));
    ASSERT_TRUE(split->Create(parent, {0, 0, kViewSize.cx, kViewSize.cy}));
    split->InitializeContent();
    view = std::move(split);
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetHighlightFilter(TriggerFilter(u"HALT", true, false));
    view->FollowTail();
    ASSERT_TRUE(view->GetLineFile()->HasTriggers());
    static_cast<TwoPaneView&>(*view).AddPane();
    ASSERT_EQ(view->GetLayout().panes.size(), 2u);
    ASSERT_EQ(view->GetLayout().activePane, 1);
    EXPECT_FALSE(view->SetTriggersActive(false));
    EXPECT_TRUE(view->GetLineFile()->HasTriggers());
    EXPECT_TRUE(view->SetTriggersActive(true));
}

}  // namespace
}  // namespace vuna::test

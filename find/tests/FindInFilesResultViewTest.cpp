#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "ViewFixture.h"
#include "find/CFindInFilesResultView.h"
#include "orvik/ClipboardHelper.h"
#include "platform/controls/FileDialog.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/shell/ClipboardService.h"
#include "platform/windows/Input.h"
#include "platform/windows/PostedRecord.h"
#include "toolkit/ColorShading.h"
#include "views/PaneOutput.h"
#include "views/ToolbarClientWindow.h"

namespace vuna::test {
namespace {

// The main frame as the pane sees it: titles of open views by id, and what it was asked to open.
class FrameDouble : public FindInFilesFrame {
public:
    struct Call {
        std::string what;
        std::u16string path;
        FindViewId id{};
        int64_t position = -1;
        bool operator==(const Call&) const = default;
    };
    std::u16string GetViewTitleById(const FindViewId& id) override {
        const auto it = titles.find(id);
        return it == titles.end() ? std::u16string() : it->second;
    }
    void ShowViewById(const FindViewId& id, int64_t position, bool) override {
        calls.push_back({"show", {}, id, position});
    }
    void OpenFileAtPosition(const std::u16string& path, int64_t position) override {
        calls.push_back({"open", path, {}, position});
    }
    std::map<FindViewId, std::u16string> titles;
    std::vector<Call> calls;
};

// Waits for the end of a real search and keeps its result set.
class Collector final : public FindInFilesCallback {
public:
    void OnFileResult(const FindFileResult&) override {}
    void OnProgress(std::uint64_t, std::uint64_t) override {}
    void OnFinished(std::unique_ptr<FindInFilesResultSet> results) override {
        const std::lock_guard lock(m_mutex);
        m_results = std::move(results);
        m_done.notify_all();
    }
    std::unique_ptr<FindInFilesResultSet> Wait() {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_results != nullptr; });
        return std::move(m_results);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::unique_ptr<FindInFilesResultSet> m_results;
};

size_t CountNotifications(const std::vector<int32_t>& codes, int32_t code) {
    return size_t(std::count(codes.begin(), codes.end(), code));
}

FindViewId Id(uint8_t n) {
    FindViewId id{};
    id[0] = n;
    return id;
}

FindParameters Search(const std::u16string& text, int32_t type = eFindExpression_Text) {
    FindParameters p;
    FindExpression e;
    e.text = text;
    e.type = type;
    p.expressions.push_back(e);
    return p;
}

class FindInFilesResultViewTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        plat::ClipboardService::Install();
        Orvik::ClipboardHelper::clear();
        Config().getAppearance().setShowFullFileNames(false);
        m_pane = std::make_unique<ToolbarClientWindow<CFindInFilesResultView>>();
        ASSERT_TRUE(m_pane->Create(frame.GetHwnd(), {0, 0, 780, 300}, u"Find in files",
                                   plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN));
        Pane().SetFrame(&frameDouble);
        plat::test::Drain();
        // a.log: three matches, one after a tab; b.log: two; c.log: none.
        a = Write("a.log", {"first needle here", "nothing", "x\tneedle after a tab", "last needle"});
        b = Write("b.log", {"needle at the start", "plain", "plain", "end needle"});
        c = Write("c.log", {"no match at all"});
    }
    void TearDown() override {
        plat::FileDialog::SetTestHook({});
        plat::ResetKeyState();
        plat::DestroyWindow(m_pane->GetHwnd());
        plat::test::Drain();
        m_pane.reset();
        plat::ClipboardService::Uninstall();
        ViewFixture::TearDown();
    }
    CFindInFilesResultView& Pane() { return m_pane->Client(); }

    std::u16string Write(const std::string& name, const std::vector<std::string>& lines) {
        std::ofstream out(Dir() / name, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
        return Orvik::fromUtf8((Dir() / name).string());
    }

    std::unique_ptr<FindInFilesResultSet> RunSearch(const FindParameters& parameters,
                                                    const std::vector<std::u16string>& files) {
        std::atomic<bool> stop{false};
        Collector collector;
        StartFindInFileList(parameters, files, 64, stop, collector);
        return collector.Wait();
    }
    const FindFileResult* ResultOf(const FindInFilesResultSet& set, const std::u16string& path) {
        for (size_t i = 0; i < set.GetFileCount(); ++i)
            if (set.GetFile(i)->GetPath() == path) return set.GetFile(i);
        return nullptr;
    }
    // The posts of the frame's callback, for the pane's current search unless told otherwise.
    void PostFile(const FindFileResult* result, int64_t search = -1) {
        auto post = std::make_unique<FindInFilesFilePost>();
        post->search = search < 0 ? Pane().SearchNumber() : uint32_t(search);
        post->result = result;
        plat::PostedRecord::Post(Pane().GetHwnd(), FindInFilesIntermediateMessageId(), 0, std::move(post));
    }
    void PostFinal(std::unique_ptr<FindInFilesResultSet> set, int64_t search = -1) {
        auto post = std::make_unique<FindInFilesFinalPost>();
        post->search = search < 0 ? Pane().SearchNumber() : uint32_t(search);
        post->results = std::move(set);
        plat::PostedRecord::Post(Pane().GetHwnd(), FindInFilesFinalMessageId(), 0, std::move(post));
    }
    // A new search over the files, its results posted in the order of paths, then its end.
    void ShowSearch(const FindParameters& parameters, const std::vector<std::u16string>& order,
                    const std::u16string& description, double seconds = 0.5, bool canceled = false) {
        Pane().Clear();
        Pane().BeginSearch();
        Pane().SetDescription(description);
        Pane().SetFindParameters(parameters);
        std::unique_ptr<FindInFilesResultSet> set = RunSearch(parameters, {a, b, c});
        set->elapsedSeconds = seconds;
        set->canceled = canceled;
        for (const std::u16string& path : order) PostFile(ResultOf(*set, path));
        PostFinal(std::move(set));
        plat::test::Drain();
    }
    std::u16string Row(int64_t row, bool textOnly = false) {
        std::u16string text;
        int32_t prefix = 0;
        return Pane().GetRowText(row, text, prefix, textOnly) ? text : u"<none>";
    }
    plat::LResult Command(int32_t code) {
        return plat::SendMessage(Pane().GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(code, 0), 0);
    }
    std::u16string Clipboard() {
        return Orvik::ClipboardHelper::getClipboardData(uint64_t(Pane().GetHwnd().Value()));
    }
    void Click(int64_t row, bool ctrl = false, bool shift = false) {
        TreeListEvent event(TreeListEventKind::LeftDown);
        event.line = row;
        event.ctrl = ctrl;
        event.shift = shift;
        Pane().HandleListEvent(event);
    }
    bool Key(uint32_t key, bool shift = false) {
        TreeListEvent event(TreeListEventKind::KeyDown);
        event.value = int32_t(key);
        event.shift = shift;
        return Pane().HandleListEvent(event);
    }
    void DoubleClick(int64_t row) {
        TreeListEvent event(TreeListEventKind::DoubleClick);
        event.line = row;
        Pane().HandleListEvent(event);
    }
    int64_t PositionOfLine(const std::u16string& path, int64_t line) {
        std::ifstream in(Orvik::toUtf8(path), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = 0;
        for (int64_t i = 0; i < line; ++i) at = text.find('\n', at) + 1;
        return int64_t(at);
    }

    FrameDouble frameDouble;
    std::unique_ptr<ToolbarClientWindow<CFindInFilesResultView>> m_pane;
    std::u16string a, b, c;
};

// Two file results then the end: rows in arrival order, one per match, and the summary built from
// the description; the macro lists show what the rows show.
TEST_F(FindInFilesResultViewTest, RowsInArrivalOrderAndTheSummary) {
    ShowSearch(Search(u"needle"), {b, a}, u"Search for \"needle\" in \"/logs/*.log\"", 0.999);
    ASSERT_EQ(Pane().Layout().lineCount, 5);
    const std::vector<std::u16string> rows = {
        u"b.log(1) : needle at the start",   u"b.log(4) : end needle",  u"a.log(1) : first needle here",
        u"a.log(3) : x\tneedle after a tab", u"a.log(4) : last needle",
    };
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Row(int64_t(i)), rows[i]) << i;
    EXPECT_EQ(Row(5), u"<none>");
    EXPECT_EQ(Row(3, true), u"x\tneedle after a tab");
    EXPECT_EQ(Pane().SearchWord(), u"Search");
    EXPECT_EQ(Pane().SearchText(), u"needle");
    EXPECT_EQ(Pane().SearchLocation(), u"/logs/*.log\"");
    EXPECT_EQ(Pane().ToolbarText(),
              u"Search needle in /logs/*.log\": 5 matches in 2 files (3 total files, used time 999 ms)");
    ASSERT_NE(m_pane->Toolbar().FindItem(0), nullptr);
    EXPECT_EQ(m_pane->Toolbar().FindItem(0)->kind, eToolbarItem_Text);
    ASSERT_NE(Pane().ResultSet(), nullptr);
    EXPECT_EQ(CountNotifications(frame.notifications, -2191), 1u) << "the frame hears of the end";

    EXPECT_EQ(Pane().GetResultFiles(), (std::vector<std::u16string>{b, a}));
    const auto infos = Pane().GetMatchInfos();
    ASSERT_EQ(infos.size(), 5u);
    EXPECT_EQ(infos[0].path, b);
    EXPECT_EQ(infos[1].lineNumber, 3);
    EXPECT_EQ(infos[3].path, a);
    EXPECT_EQ(infos[3].lineNumber, 2);

    // A stop shows right before the colon; the time texts.
    ShowSearch(Search(u"needle"), {a}, u"Search for \"needle\" in \"/logs/*.log\"", 1.0, true);
    EXPECT_EQ(
        Pane().ToolbarText(),
        u"Search needle in /logs/*.log\" (canceled): 5 matches in 2 files (3 total files, used time 1.00 s)");
    const std::pair<double, const char16_t*> times[] = {
        {0.999, u"999 ms"}, {1.0, u"1.00 s"}, {1.057, u"1.05 s"}, {0.25, u"250 ms"}, {0.0, u"0 ms"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(CFindInFilesResultView::FormatElapsed(seconds), text);
}

// Each description is read afresh: options in parentheses and the open-files form still give the
// text and the location, and nothing of the previous one survives.
TEST_F(FindInFilesResultViewTest, DescriptionsGiveWordTextAndLocation) {
    struct Case {
        const char16_t* description;
        const char16_t* word;
        const char16_t* text;
        const char16_t* location;
    };
    const Case cases[] = {
        {u"Search for \"abc\" in \"/var/log/*.log\"", u"Search", u"abc", u"/var/log/*.log\""},
        {u"Count \"abc\" (match case,regular expression) in \"/var/log/*.log\"", u"Count", u"abc",
         u"/var/log/*.log\""},
        {u"Search for \"a b\" in all open files", u"Search", u"a b", u"all open files"},
        {u"Search for \"x\" in all recent find results.", u"Search", u"x", u"all recent find results."},
        {u"Multi-Search", u"Multi-Search", u"", u""},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        // A full description before each: its pieces must not leak into the next.
        Pane().SetDescription(u"Search for \"old\" in \"/old/*.txt\"");
        Pane().SetDescription(c.description);
        SCOPED_TRACE(Orvik::toUtf8(c.description));
        EXPECT_EQ(Pane().SearchWord(), c.word);
        EXPECT_EQ(Pane().SearchText(), c.text);
        EXPECT_EQ(Pane().SearchLocation(), c.location);
        EXPECT_EQ(Pane().ToolbarText(), c.description);
    }
}

// Results of open views: one row set per view of the file, under the view's title; an id that no
// view has is skipped; a count search gives one row per file.
TEST_F(FindInFilesResultViewTest, OpenViewsAndCounts) {
    Pane().Clear();
    Pane().BeginSearch();
    frameDouble.titles = {{Id(1), a + u" (1)"}, {Id(2), a + u" (2)"}};
    Pane().RegisterOpenView(a, Id(2));
    Pane().RegisterOpenView(a, Id(1));
    Pane().RegisterOpenView(a, Id(1));
    Pane().RegisterOpenView(b, Id(9));
    Pane().SetFindParameters(Search(u"needle"));
    std::unique_ptr<FindInFilesResultSet> set = RunSearch(Search(u"needle"), {a, b});
    PostFile(ResultOf(*set, a));
    PostFile(ResultOf(*set, b));
    PostFinal(std::move(set));
    plat::test::Drain();
    EXPECT_EQ(Pane().GetResultFiles(), (std::vector<std::u16string>{a + u" (1)", a + u" (2)"}));
    EXPECT_EQ(Pane().Layout().lineCount, 6);
    EXPECT_EQ(Row(0), u"a.log (1)(1) : first needle here");
    EXPECT_EQ(Row(3), u"a.log (2)(1) : first needle here");
    // Each row opens its own view at the match.
    Pane().OpenRow(4);
    Pane().OpenRow(1);
    const int64_t third = PositionOfLine(a, 2);
    EXPECT_EQ(frameDouble.calls,
              (std::vector<FrameDouble::Call>{{"show", {}, Id(2), third}, {"show", {}, Id(1), third}}));
    frameDouble.calls.clear();

    FindParameters count = Search(u"needle");
    count.countOnly = true;
    ShowSearch(count, {a, b}, u"Count \"needle\" in \"/logs/*.log\"");
    EXPECT_TRUE(Pane().IsCountOnly());
    ASSERT_EQ(Pane().Layout().lineCount, 2);
    EXPECT_EQ(Row(0), u"       3 matches in a.log");
    EXPECT_EQ(Row(1), u"       2 matches in b.log");
    EXPECT_EQ(Row(1, true), u"       2 matches in b.log");
    EXPECT_EQ(Command(ePaneQueryContentCopy), 0);
    // Every row of a count opens its file, row 0 too.
    Pane().OpenRow(0);
    Pane().SelectAndOpenRow(1);
    Pane().SelectAndOpenRow(7);
    EXPECT_EQ(frameDouble.calls, (std::vector<FrameDouble::Call>{{"open", a, {}, 0}, {"open", b, {}, 0}}));
}

// Results of an earlier search that arrive after the next one began are freed unseen and never
// replace its result set.
TEST_F(FindInFilesResultViewTest, ResultsOfAnEarlierSearchAreDropped) {
    Pane().Clear();
    const uint32_t first = Pane().BeginSearch();
    std::unique_ptr<FindInFilesResultSet> old = RunSearch(Search(u"needle"), {a, b});
    PostFile(ResultOf(*old, a), first);
    Pane().Clear();
    Pane().BeginSearch();
    std::unique_ptr<FindInFilesResultSet> current = RunSearch(Search(u"plain"), {b});
    const FindInFilesResultSet* kept = current.get();
    PostFile(ResultOf(*current, b));
    PostFinal(std::move(current));
    PostFinal(std::move(old), first);
    plat::test::Drain();
    EXPECT_EQ(Pane().Layout().lineCount, 2);
    EXPECT_EQ(Pane().GetResultFiles(), std::vector<std::u16string>{b});
    EXPECT_EQ(Pane().ResultSet(), kept);
    EXPECT_EQ(plat::PostedRecord::Pending(), 0u);
    EXPECT_EQ(CountNotifications(frame.notifications, -2191), 1u);

    // Clear during a search keeps its number: results still arriving are added again.
    Command(ePaneClear);
    EXPECT_EQ(Pane().Layout().lineCount, 0);
    EXPECT_EQ(Pane().ResultSet(), nullptr);
    std::unique_ptr<FindInFilesResultSet> again = RunSearch(Search(u"plain"), {b});
    PostFile(ResultOf(*again, b));
    PostFinal(std::move(again));
    plat::test::Drain();
    EXPECT_EQ(Pane().Layout().lineCount, 2);
}

// Copy and save: all rows, a selection in row order with CR LF, without prefixes only where
// offered; an empty list copies and asks nothing; the pane's queries.
TEST_F(FindInFilesResultViewTest, CopySaveAndQueries) {
    EXPECT_EQ(Command(ePaneQueryEmpty), 1);
    EXPECT_EQ(Command(ePaneQueryHasLines), 1) << "Clear is always offered";
    EXPECT_EQ(Command(ePaneQueryHasSelection), 0);
    int dialogs = 0;
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest&, plat::FileDialogAnswer&) {
        ++dialogs;
        return false;
    });
    Command(ePaneCopyAll);
    Command(ePaneSaveAll);
    EXPECT_EQ(Clipboard(), u"");
    EXPECT_EQ(dialogs, 0);

    // Eleven matches over a and a file of eight: rows 0-2 are a's, 3-10 the other's.
    const std::u16string d = Write("d.log", {"n1 needle", "n2 needle", "n3 needle", "n4 needle", "n5 needle",
                                             "n6 needle", "n7 needle", "n8 needle"});
    Pane().Clear();
    Pane().BeginSearch();
    std::unique_ptr<FindInFilesResultSet> set = RunSearch(Search(u"needle"), {a, d});
    PostFile(ResultOf(*set, a));
    PostFile(ResultOf(*set, d));
    PostFinal(std::move(set));
    plat::test::Drain();
    ASSERT_EQ(Pane().Layout().lineCount, 11);
    std::u16string all;
    for (int64_t r = 0; r < 11; ++r) all += Row(r) + u"\r\n";
    Command(ePaneCopyAll);
    EXPECT_EQ(Clipboard(), all);
    EXPECT_EQ(Command(ePaneQueryContentCopy), 1);

    Click(9);
    Click(3, true);
    Click(5, false, true);
    EXPECT_EQ(Command(ePaneQueryHasSelection), 1);
    Command(ePaneCopySelected);
    EXPECT_EQ(Clipboard(), Row(3) + u"\r\n" + Row(4) + u"\r\n" + Row(5) + u"\r\n" + Row(9) + u"\r\n");
    Command(ePaneCopySelectedContent);
    EXPECT_EQ(Clipboard(), u"n1 needle\r\nn2 needle\r\nn3 needle\r\nn7 needle\r\n");
    // The registered copy message: bit 0 the selection, bit 1 without prefixes.
    plat::SendMessage(Pane().GetHwnd(), ClipboardCopyMessageId(), 3, 0);
    EXPECT_EQ(Clipboard(), u"n1 needle\r\nn2 needle\r\nn3 needle\r\nn7 needle\r\n");
    plat::SendMessage(Pane().GetHwnd(), ClipboardCopyMessageId(), 0, 0);
    EXPECT_EQ(Clipboard(), all);
    EXPECT_NE(all.find(u"x\tneedle"), std::u16string::npos) << "copies keep their tabs";

    const std::filesystem::path target = Dir() / "saved.txt";
    std::vector<plat::FileDialogRequest> requests;
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest& r, plat::FileDialogAnswer& answer) {
        requests.push_back(r);
        answer.files = {Orvik::fromUtf8(target.string())};
        return true;
    });
    Command(ePaneSaveAll);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, u"Save file");
    EXPECT_EQ(requests[0].fileName, u"Output.txt");
    std::ifstream in(target, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + Orvik::toUtf8(all));

    Command(ePaneClear);
    EXPECT_EQ(Command(ePaneQueryEmpty), 1);
    EXPECT_EQ(Command(ePaneQueryContentCopy), 0);
    EXPECT_EQ(Pane().ToolbarText(), u"");
}

// What the list paints: the match after the prefix, tabs as two blanks with the range on the
// expanded text, "^" at the line's start, a stopped file's prefix in the warning colours, a
// selected row shaded without ranges, and the names as ShowFullFileNames says at each row.
TEST_F(FindInFilesResultViewTest, PaintedRows) {
    FindParameters parameters = Search(u"needle");
    FindExpression anchored;
    anchored.text = u"^needle";
    anchored.type = eFindExpression_Regex;
    parameters.expressions.push_back(anchored);
    Pane().Clear();
    Pane().BeginSearch();
    Pane().SetFindParameters(parameters);
    // Fixture results: a's lines 0 and 2 by the first expression, b's line 0 by the anchored one,
    // b stopped early.
    const auto line = [&](const std::u16string& path, int64_t n, int16_t expression) {
        FindMatch m;
        m.position = PositionOfLine(path, n);
        m.line = n;
        m.length = int32_t(PositionOfLine(path, n + 1) - m.position);
        m.expression = expression;
        return m;
    };
    FindFileResult ra(a, false, 0, {line(a, 0, 0), line(a, 2, 0), line(a, 3, 5)}, false);
    FindFileResult rb(b, false, 0, {line(b, 0, 1)}, true);
    PostFile(&ra);
    PostFile(&rb);
    plat::test::Drain();
    ASSERT_EQ(Pane().Layout().lineCount, 4);
    const PaneColorSet& colors = Pane().Colors();
    struct Case {
        int64_t row;
        std::u16string text;
        std::vector<std::pair<int32_t, int32_t>> ranges;  // start, length
        bool warning;
    };
    const int32_t prefixA = int32_t(std::u16string(u"a.log(1) : ").size());
    const int32_t prefixB = int32_t(std::u16string(u"b.log(1) : ").size());
    const Case cases[] = {
        {0, u"a.log(1) : first needle here", {{prefixA + 6, 6}}, false},
        {1, u"a.log(3) : x  needle after a tab", {{prefixA + 3, 6}}, false},
        {2, u"a.log(4) : last needle", {}, false},
        {3, u"b.log(1) : needle at the start", {{prefixB, 6}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TreeListCellInfo cell;
        ASSERT_TRUE(Pane().GetCellInfo(c.row, 0, 0, cell));
        EXPECT_EQ(std::u16string(cell.text), c.text);
        EXPECT_EQ(cell.backColor, colors.standardBg);
        std::vector<std::pair<int32_t, int32_t>> ranges;
        bool warning = false;
        for (int32_t i = 0; i < cell.runCount; ++i) {
            const TreeListTextRun& run = cell.runs[i];
            if (run.textColor == colors.outputWarningFg && run.backColor == colors.outputWarningBg &&
                run.start == 0) {
                warning = true;
                EXPECT_EQ(run.length, prefixB);
                continue;
            }
            EXPECT_EQ(run.backColor, ShadeColor(colors.findMatchBg, 20));
            EXPECT_EQ(run.textColor, colors.findMatchFg);
            ranges.emplace_back(run.start, run.length);
        }
        EXPECT_EQ(ranges, c.ranges);
        EXPECT_EQ(warning, c.warning);
    }

    Click(0);
    TreeListCellInfo selected;
    ASSERT_TRUE(Pane().GetCellInfo(0, 0, 0, selected));
    EXPECT_EQ(selected.backColor, ShadeColor(colors.standardBg, 20));
    EXPECT_EQ(selected.runCount, 0);

    Config().getAppearance().setShowFullFileNames(true);
    EXPECT_EQ(Row(0), a + u"(1) : first needle here");
    Config().getAppearance().setShowFullFileNames(false);
    EXPECT_EQ(Row(0), u"a.log(1) : first needle here");
}

// Opening: double click, Enter on one row and F4/Shift+F4 go to the frame with the entry's
// position and give the focus back; every row takes part in F4; Alt+F4 is not the pane's. The
// list follows new rows until a click on another row than the last, and again after Clear.
TEST_F(FindInFilesResultViewTest, OpeningNavigationAndFollowing) {
    ShowSearch(Search(u"needle"), {a, b}, u"Search for \"needle\" in \"/logs/*.log\"");
    ASSERT_EQ(Pane().Layout().lineCount, 5);
    const int64_t pa[] = {PositionOfLine(a, 0), PositionOfLine(a, 2), PositionOfLine(a, 3)};
    const int64_t pb[] = {PositionOfLine(b, 0), PositionOfLine(b, 3)};
    plat::SetFocus(Pane().GetHwnd());

    DoubleClick(1);
    Click(4);
    EXPECT_TRUE(Key(plat::VK_RETURN));
    Click(1, true);
    Key(plat::VK_RETURN);
    using Call = FrameDouble::Call;
    EXPECT_EQ(frameDouble.calls, (std::vector<Call>{{"open", a, {}, pa[1]}, {"open", b, {}, pb[1]}}));
    EXPECT_EQ(plat::GetFocus(), Pane().GetHwnd());
    frameDouble.calls.clear();

    struct Step {
        bool shift;
        int64_t row;
    };
    Pane().Clear();
    ShowSearch(Search(u"needle"), {a, b}, u"Search for \"needle\" in \"/logs/*.log\"");
    // From no selection forward takes row 0; past the last wraps to 0; backward from 0 the last.
    const Step steps[] = {{false, 0}, {false, 1}, {true, 0}, {true, 4}, {false, 0}};
    const int64_t positions[] = {pa[0], pa[1], pa[2], pb[0], pb[1]};
    for (const Step& s : steps) {
        frameDouble.calls.clear();
        EXPECT_TRUE(Key(plat::VK_F4, s.shift));
        ASSERT_EQ(frameDouble.calls.size(), 1u) << s.row;
        EXPECT_EQ(frameDouble.calls[0].position, positions[s.row]) << s.row;
        ASSERT_EQ(Pane().Ranges().size(), 1u);
        EXPECT_EQ(Pane().Ranges()[0].first, s.row);
    }
    frameDouble.calls.clear();
    Key(plat::VK_F4, true);
    EXPECT_EQ(Pane().Ranges()[0].first, 4) << "backward from row 0 and from no selection takes the last";
    plat::SetKeyDown(plat::VK_MENU, true);
    frameDouble.calls.clear();
    EXPECT_FALSE(Key(plat::VK_F4));
    EXPECT_TRUE(frameDouble.calls.empty());
    plat::SetKeyDown(plat::VK_MENU, false);

    // An empty list and a row outside it open nothing.
    Pane().Clear();
    frameDouble.calls.clear();
    Key(plat::VK_F4);
    Pane().SelectAndOpenRow(3);
    DoubleClick(0);
    EXPECT_TRUE(frameDouble.calls.empty());

    EXPECT_TRUE(Pane().FollowsEnd());
    ShowSearch(Search(u"needle"), {a, b}, u"Search for \"needle\" in \"/logs/*.log\"");
    Click(4);
    EXPECT_TRUE(Pane().FollowsEnd()) << "the last row keeps following";
    Click(1);
    EXPECT_FALSE(Pane().FollowsEnd());
    Pane().Clear();
    EXPECT_TRUE(Pane().FollowsEnd());
}

// Line texts as the files hold them: a UTF-16 file and its UTF-8 twin show the same characters;
// an invalid UTF-8 byte becomes a replacement character and the text goes on to the line's end.
TEST_F(FindInFilesResultViewTest, LineTextsOfEncodings) {
    const std::u16string line = u"f\u00fcr needle \u20ac end";
    {
        std::ofstream out(Dir() / "wide.log", std::ios::binary);
        const std::u16string text = u"\ufeff" + line + u"\r\nother\r\n";
        out.write(reinterpret_cast<const char*>(text.data()), std::streamsize(text.size() * 2));
        std::ofstream narrow(Dir() / "narrow.log", std::ios::binary);
        narrow << Orvik::toUtf8(line) << "\r\nbad \xff needle tail\r\n";
    }
    const std::u16string wide = Orvik::fromUtf8((Dir() / "wide.log").string());
    const std::u16string narrow = Orvik::fromUtf8((Dir() / "narrow.log").string());
    Pane().Clear();
    Pane().BeginSearch();
    std::unique_ptr<FindInFilesResultSet> set = RunSearch(Search(u"needle"), {wide, narrow});
    PostFile(ResultOf(*set, wide));
    PostFile(ResultOf(*set, narrow));
    PostFinal(std::move(set));
    plat::test::Drain();
    ASSERT_EQ(Pane().Layout().lineCount, 3);
    EXPECT_EQ(Row(0, true), line);
    EXPECT_EQ(Row(1, true), line);
    EXPECT_EQ(Row(2, true), u"bad \ufffd needle tail");
}

}  // namespace
}  // namespace vuna::test

/*
 * Checks how the frame turns a find request into a search: the current file goes to its view's own
 * find, open files and last results to a file list, and other scopes to a folder search.
 * FakeSearch takes the place of the search subsystem and writes down what it is asked, so no file
 * is searched through it. The fixture's dialog runner plays a Script into a real CFindDialog and
 * hands the button back to the frame. A test starts the frame, gives it the fake, sends a command
 * or calls FindInFilesScope, then reads the records. The last two tests drive FindInFilesProgress
 * without a frame.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "MainFrameSupport.h"
#include "find/CFindDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/FileOrFolderSuggest.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

// The search subsystem as the frame sees it, recording what it is asked.
class FakeSearch : public FindInFilesSearch {
public:
    // Serves both kinds of start. A file list leaves folder and patterns empty, a folder search
    // leaves files empty, so a test sees from the filled fields which one the frame chose.
    struct Started {
        std::vector<std::u16string> files;
        std::u16string folder;
        std::vector<std::u16string> patterns;
        bool recursive = false;
        FindParameters parameters;
    };
    void CancelSearch() override { ++cancels; }
    // Empties the same list that ResultFiles returns, so a caller that wants the last results as
    // its scope has to read them before clearing.
    void ClearResults() override { resultFiles.clear(); }
    std::vector<std::u16string> ResultFiles() override { return resultFiles; }
    // The path is recorded with or without a view, the id only when there is one. Equal sizes of
    // entered and viewIds therefore mean that no entry came without its id.
    void AddResultFile(const std::u16string& path, const ViewId* view) override {
        entered.push_back(path);
        if (view) viewIds.push_back(*view);
    }
    void PrintToOutputPane(const std::u16string& text) override { output.push_back(text); }
    // The running flag and the callback are left alone: nothing is reported back, so what the
    // tests see of the frame afterwards comes from the start itself and not from results.
    void StartFindInFileList(const std::vector<std::u16string>& files, const FindParameters& parameters,
                             int32_t, std::atomic<bool>&, FindInFilesCallback&) override {
        started.push_back({files, {}, {}, false, parameters});
    }
    void StartFolderSearch(const std::u16string& folder, const std::vector<std::u16string>& patterns,
                           bool recursive, const FindParameters& parameters, int32_t, std::atomic<bool>&,
                           FindInFilesCallback&) override {
        started.push_back({{}, folder, patterns, recursive, parameters});
    }

    int cancels = 0;
    std::vector<std::u16string> resultFiles;
    std::vector<std::u16string> entered;
    std::vector<ViewId> viewIds;
    std::vector<std::u16string> output;
    std::vector<Started> started;
};

// Only the text is set, so the type and the flags keep the defaults of FindExpression. A test that
// needs a regular expression or a pattern sets the type itself.
FindParameters OneExpression(const std::u16string& text) {
    FindParameters p;
    FindExpression e;
    e.text = text;
    p.expressions.push_back(e);
    return p;
}

// What the user does in the dialog: the text, the scope radio and the path, then a button.
struct Script {
    std::u16string text;
    // 0 leaves the scope as the dialog came up with it.
    int32_t scopeRadio = 0;
    std::u16string path;
    std::u16string types;
    int32_t button = CFindDialog::kOk;
};

class MainFrameFindTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        // The runner belongs to the class CMainFrame and not to one frame, and it captures this
        // fixture. TearDown has to take it out again, or a later test would call into a destroyed
        // object.
        CMainFrame::SetFindDialogRunner([this](CFindDialog& dialog, plat::Hwnd owner) -> intptr_t {
            ++dialogs;
            // -1 is what a modal dialog call returns when the window cannot be created. The
            // attempt is already counted in dialogs.
            if (!dialog.Create(owner)) return -1;
            const plat::Hwnd hwnd = dialog.GetHwnd();
            // Scope and text are read before the script overwrites them, because the tests check
            // what the frame had preset.
            initialScope = dialog.GetScopeChoice();
            shownText = plat::GetDlgItemText(hwnd, CFindDialog::kExpressionCombo);
            // The change notification follows the text by hand, so that the dialog handles it like
            // typing.
            plat::SetDlgItemText(hwnd, CFindDialog::kExpressionCombo, script.text);
            plat::SendMessage(hwnd, plat::WM_COMMAND,
                              plat::MakeWParam(CFindDialog::kExpressionCombo, plat::CBN_EDITCHANGE));
            if (script.scopeRadio) {
                // CheckDlgButton changes just the button it is given, so the other three are
                // unchecked explicitly. Two checked radios would leave the scope ambiguous.
                for (const int32_t id : {CFindDialog::kScopeCurrent, CFindDialog::kScopeFolder,
                                         CFindDialog::kScopeOpen, CFindDialog::kScopeLast}) {
                    plat::CheckDlgButton(hwnd, id,
                                         id == script.scopeRadio ? plat::BST_CHECKED : plat::BST_UNCHECKED);
                }
                // The notification code 0 is BN_CLICKED: the dialog hears of the choice as of a
                // click, after the check marks are in place.
                plat::SendMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(uint16_t(script.scopeRadio), 0));
            }
            // The cast gives null when the control is of another class, and the path is then
            // skipped.
            if (auto* path = dynamic_cast<CFileOrFolderSuggest*>(dialog.Control(CFindDialog::kPathCombo))) {
                path->SetText(script.path, true);
            }
            plat::SetDlgItemText(hwnd, CFindDialog::kTypesCombo, script.types);
            // The button has to be pressed while the window and its controls still exist. The
            // dialog object is the caller's and outlives the window destroyed here.
            plat::SendMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(uint16_t(script.button), 0));
            plat::DestroyWindow(hwnd);
            return script.button;
        });
    }
    void TearDown() override {
        CMainFrame::SetFindDialogRunner({});
        MainFrameFixture::TearDown();
    }
    // The fake is handed over after Start, so files given here are opened before the frame has it.
    void StartWithSearch(std::vector<std::u16string> files = {}) {
        Start(std::move(files));
        m_frame->SetFindInFilesSearch(&search);
    }
    // SendMessage returns when the frame has handled the command, including a dialog it runs.
    // Drain then delivers what was posted meanwhile, so the caller may check at once.
    void Command(uint32_t id) {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
        plat::test::Drain();
    }

    FakeSearch search;
    Script script;
    int dialogs = 0;
    int32_t initialScope = 0;
    std::u16string shownText;
};

// a is open in two views and b in one, which gives three views of two files. The list to search
// names a file once, while the result pane is entered once per view.
TEST_F(MainFrameFindTest, OpenFilesSearchesEachFileOnceAndLastResultsNeedResults) {
    const std::u16string a = Orvik::fromUtf8(WriteLog("a.log", 20));
    const std::u16string b = Orvik::fromUtf8(WriteLog("b.log", 20));
    StartWithSearch({a, b});
    ASSERT_TRUE(m_frame->OpenFile(a));
    ASSERT_EQ(m_frame->Views().size(), 3u);

    // "LastResults" with an empty result pane starts and prints nothing.
    m_frame->FindInFilesScope(u"LastResults", true, OneExpression(u"error"));
    EXPECT_TRUE(search.started.empty());
    EXPECT_TRUE(search.output.empty());
    EXPECT_FALSE(m_frame->FindInFilesHasRun());

    m_frame->FindInFilesScope(u"OpenFiles", true, OneExpression(u"error"));
    ASSERT_EQ(search.started.size(), 1u);
    EXPECT_EQ(search.started[0].files, (std::vector<std::u16string>{a, b}));
    EXPECT_EQ(search.output, std::vector<std::u16string>{u"Search for \"error\" in all open files"});
    // Every view is entered with its id, the file of two views twice.
    EXPECT_EQ(search.entered.size(), 3u);
    EXPECT_EQ(search.viewIds.size(), 3u);
    // One cancel for two requests so far: the refused "LastResults" returned without cancelling
    // anything.
    EXPECT_EQ(search.cancels, 1);
    EXPECT_TRUE(m_frame->FindInFilesHasRun());

    // The fake never fills this list itself, so the results of the earlier search are put in by
    // hand.
    search.resultFiles = {b};
    m_frame->FindInFilesScope(u"LastResults", true, OneExpression(u"error"));
    ASSERT_EQ(search.started.size(), 2u);
    EXPECT_EQ(search.started[1].files, std::vector<std::u16string>{b});
    EXPECT_EQ(search.output.back(), u"Search for \"error\" in all recent find results.");
}

TEST_F(MainFrameFindTest, TheCurrentFileIsSearchedByItsViewNotByTheFileSearch) {
    StartWithSearch();
    // Without a view nothing happens.
    m_frame->FindInFilesScope(u"CurrentFile", true, OneExpression(u"INFO"));
    EXPECT_FALSE(m_frame->FindInFilesHasRun());
    ASSERT_TRUE(m_frame->OpenFile(Orvik::fromUtf8(WriteLog("a.log", 20))));
    plat::test::Drain();
    // The dialog's request carries a limit of its own; the view stores as many matches as the
    // configuration allows, not that one.
    CIAppConfig config = config::GetAppConfigRoot();
    ASSERT_TRUE(config.get());
    // Three different numbers, 1000 in the request and these two, show at the end which limit
    // reached the view and that the two settings were not swapped.
    config.setMaxFindmarks(10000000);
    config.setMaxMarkups(2500000);
    FindParameters request = OneExpression(u"INFO");
    request.maxMatches = 1000;
    m_frame->FindInFilesScope(u"CurrentFile", true, request);
    plat::test::Drain();
    EXPECT_TRUE(search.started.empty());
    CLargeFileView* view = m_frame->Views().front()->GetLogView();
    ASSERT_EQ(view->GetViewFindParameters().expressions.size(), 1u);
    EXPECT_EQ(view->GetViewFindParameters().expressions[0].text, u"INFO");
    EXPECT_EQ(view->GetViewFindParameters().maxMatches, 10000000);
    EXPECT_EQ(view->GetViewFindParameters().secondLimit, 2500000);
    // The result files come from the result pane.
    search.resultFiles = {u"/x.log"};
    EXPECT_EQ(m_frame->FindInFilesFiles(), std::vector<std::u16string>{u"/x.log"});
}

TEST_F(MainFrameFindTest, AFolderScopeSearchesTheFolderWithEachPattern) {
    StartWithSearch();
    // The location is cut after its last slash: "/var/log/" is the folder, slash kept, and
    // "*.log;*.txt" becomes two patterns at the semicolon.
    m_frame->FindInFilesScope(u"/var/log/*.log;*.txt", false, OneExpression(u"disk"));
    ASSERT_EQ(search.started.size(), 1u);
    EXPECT_EQ(search.started[0].folder, u"/var/log/");
    EXPECT_EQ(search.started[0].patterns, (std::vector<std::u16string>{u"*.log", u"*.txt"}));
    EXPECT_FALSE(search.started[0].recursive);
    EXPECT_EQ(search.output, std::vector<std::u16string>{u"Search for \"disk\" in \"/var/log/*.log;*.txt\""});

    // The automation call builds one expression and dispatches the same way.
    m_frame->AutomationFindInFiles(u"/srv/*.log", u"a+", true, true, false, true, false);
    // The records are not cleared between the two calls, so the automation search is the second
    // entry.
    ASSERT_EQ(search.started.size(), 2u);
    EXPECT_EQ(search.started[1].folder, u"/srv/");
    EXPECT_TRUE(search.started[1].recursive);
    ASSERT_EQ(search.started[1].parameters.expressions.size(), 1u);
    EXPECT_EQ(search.started[1].parameters.expressions[0].type, eFindExpression_Regex);
    EXPECT_TRUE(search.started[1].parameters.expressions[0].matchCase);
}

// The first expression is good and the second is not: one bad expression is enough to refuse the
// whole request. The message goes to the output and no search starts.
TEST_F(MainFrameFindTest, AnExpressionThatDoesNotCompileIsRefusedWithItsMessage) {
    StartWithSearch();
    struct Case {
        const char* name;
        std::u16string text;
        int32_t type;
        std::u16string message;
    };
    const Case cases[] = {
        {"an open group", u"(", eFindExpression_Regex, u"Invalid regular expression -- please correct:\n"},
        {"a runaway bracket", u"id=[d", eFindExpression_SimplePattern,
         u"Invalid pattern -- please correct:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search.output.clear();
        FindParameters parameters = OneExpression(u"fine");
        FindExpression bad;
        bad.text = c.text;
        bad.type = c.type;
        parameters.expressions.push_back(bad);
        m_frame->FindInFilesScope(u"/var/log/*.log", true, parameters);
        // started is not cleared in this loop, so the check covers the earlier case as well.
        EXPECT_TRUE(search.started.empty());
        ASSERT_EQ(search.output.size(), 1u);
        EXPECT_EQ(search.output[0].substr(0, c.message.size()), c.message);
        // Something has to follow the fixed heading, such as the reason or the expression.
        EXPECT_GT(search.output[0].size(), c.message.size());
    }
}

TEST_F(MainFrameFindTest, TheDialogsChoiceStartsTheSearchOrNothing) {
    StartWithSearch();
    struct Case {
        const char* name;
        Script script;
        size_t started;
    };
    // The second case names no button and so presses OK: the empty text alone has to stop the
    // search. The folder is given once without and once with its final slash, and both must arrive
    // as "/logs/".
    const Case cases[] = {
        {"Cancel starts nothing",
         {u"error", CFindDialog::kScopeFolder, u"/logs", u"*.log", CFindDialog::kCancel},
         0},
        {"only an empty expression starts nothing", {u"", CFindDialog::kScopeFolder, u"/logs", u"*.log"}, 0},
        {"OK searches the folder of the stored location",
         {u"error", CFindDialog::kScopeFolder, u"/logs", u"*.log"},
         1},
        {"Count matches asks for counting",
         {u"error", CFindDialog::kScopeFolder, u"/logs/", u"*.txt", CFindDialog::kCount},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search.started.clear();
        script = c.script;
        Command(33055);
        ASSERT_EQ(search.started.size(), c.started);
        // Without a start there is no started[0] to look at.
        if (c.started == 0) continue;
        EXPECT_EQ(search.started[0].folder, u"/logs/");
        EXPECT_EQ(search.started[0].patterns, std::vector<std::u16string>{c.script.types});
        EXPECT_EQ(search.started[0].parameters.countOnly, c.script.button == CFindDialog::kCount);
        EXPECT_EQ(search.started[0].parameters.expressions.at(0).text, u"error");
    }
}

TEST_F(MainFrameFindTest, TheFindCommandsOpenTheDialogWithTheirScope) {
    StartWithSearch();
    // Cancelling keeps the view without a last find, which the repeat command below depends on.
    script.button = CFindDialog::kCancel;
    // Without a view only "Find in files..." opens the dialog, on the folder scope.
    Command(32799);
    Command(32935);
    EXPECT_EQ(dialogs, 0);
    Command(33055);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(initialScope, eFindScope_Folder);

    // With a view "Find..." starts on the current file, and so does a repeat without a last find.
    const std::u16string a = Orvik::fromUtf8(WriteLog("a.log", 20));
    ASSERT_TRUE(m_frame->OpenFile(a));
    plat::test::Drain();
    CLargeFileView* view = m_frame->Views().front()->GetLogView();
    // The highlighted string of the view is what the dialog is expected to offer as its text.
    view->SetQuickHighlightString(u"INFO");
    Command(32799);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(initialScope, eFindScope_CurrentFile);
    EXPECT_EQ(shownText, u"INFO");
    ASSERT_FALSE(view->CanRepeatFind());
    Command(32935);
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(initialScope, eFindScope_CurrentFile);
}

TEST(FindInFilesProgressTest, PostsOnlyStepsOfFiveAndTheFirstHundred) {
    struct Case {
        const char* name;
        std::vector<int64_t> done;
        std::vector<int32_t> posted;
    };
    // The total is 100, so each number done is its own percentage. In the first case 3 is too
    // small a step, 7 posts, 9 is only two past 7, and 100 posts. In the last, 100 posts although
    // it is four past 96, because the first hundred is exempt from the step of five.
    const Case cases[] = {
        {"3, 7, 9, 100 post at 7 and 100", {3, 7, 9, 100}, {7, 100}},
        {"a second 100 posts nothing", {100, 100}, {100}},
        {"going back by five posts too", {50, 46, 45}, {50, 45}},
        {"98 and 99 wait for 100", {96, 98, 99, 100}, {96, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> posted;
        // The callback gets no value and asks the object for it, so LastPosted must already hold
        // the new step when the callback runs. The pointer is needed because the object does not
        // exist yet when the lambda is made.
        FindInFilesProgress* rule = nullptr;
        FindInFilesProgress progress([&] { posted.push_back(rule->LastPosted()); });
        rule = &progress;
        for (const int64_t done : c.done) progress.Progress(100, done);
        EXPECT_EQ(posted, c.posted);
    }
    // The total comes first. A total of 0 gives 0 instead of a division by zero, and 2 of 3 is cut
    // down to 66, not rounded to 67.
    EXPECT_EQ(FindInFilesProgress::Percent(0, 5), 0);
    EXPECT_EQ(FindInFilesProgress::Percent(3, 2), 66);
    EXPECT_EQ(FindInFilesProgressMessageId(),
              plat::RegisterWindowMessage(u"CMainFrame::FindInFilesProgress"));
}

// Four threads report to one object, each running from 0 to 1000 of 1000, so the percentage can
// jump back when a slower thread reports.
TEST(FindInFilesProgressTest, ThreadsReportingTogetherEndOnAHundredPosted) {
    std::atomic<int> hundreds{0};
    FindInFilesProgress* rule = nullptr;
    FindInFilesProgress progress([&] {
        if (rule->LastPosted() == 100) hundreds.fetch_add(1);
    });
    rule = &progress;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&progress] {
            for (int64_t done = 0; done <= 1000; ++done) progress.Progress(1000, done);
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(progress.LastPosted(), 100);
    // At least one and not exactly one: a thread that lags behind may post a lower step after a
    // hundred, and a hundred then follows again.
    EXPECT_GE(hundreds.load(), 1);
}

}  // namespace
}  // namespace vuna

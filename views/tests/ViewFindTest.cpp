/*
 * Tests the finds of CLargeFileView against a generated log whose matching lines can be computed
 * independently. The fixture opens that log and makes a recording window the main frame, so what
 * the view sends there can be checked beside its match list, focus line and status text. A find
 * runs asynchronously: a test starts it with an event, delivers messages until the event is set,
 * then compares the outcome with a scan over the line generator. Some tests hand the view callback
 * events or messages directly, which fixes the numbers its status texts must show. Recorded lists
 * are cleared after the view is positioned and before the action under test.
 */
#include <algorithm>
#include <regex>

#include "ViewFixture.h"
#include "engine/FormatGroupedNumber.h"
#include "engine/VirtualLineFile.h"
#include "orvik/EventEx.h"
#include "views/FindResultNotification.h"
#include "views/ViewCommands.h"

namespace vuna::test {
namespace {

// The main frame for finds: keeps every find-result record whole and every status text the view
// announces with "CMainFrame::CheckStatusBar".
class FindFrame : public RecordingFrame {
public:
    std::vector<FindResultNotification> findRecords;
    // One entry per CheckStatusBar message, in order of arrival, so a test can check the whole
    // sequence and not only the last text.
    std::vector<std::u16string> statusTexts;
    // Not owned. While it is null, status messages are not sampled, so it must be null whenever
    // the view is being replaced or destroyed.
    CLargeFileView* view = nullptr;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (msg == plat::WM_NOTIFY) {
            // The code is read through the common base first; only the two find codes are then
            // read as the larger FindResultNotification. The record is copied, so the list does
            // not depend on the sender's memory.
            const auto* base = plat::UnpackPointer<const FrameNotification>(lParam);
            if (base->header.code == -2200 || base->header.code == -2199) {
                findRecords.push_back(*plat::UnpackPointer<const FindResultNotification>(lParam));
            }
        } else if (msg == CheckStatusBarMessageId() && view) {
            // The text is asked from the view while the message is being handled, so each entry is
            // the status at that moment.
            statusTexts.push_back(view->GetStatusText());
        }
        // Passing everything on keeps the base class's own lists filled; the count test reads its
        // notifications from there.
        return RecordingFrame::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
};

// Every line a time and a level; every 37th line is an error with a code.
std::string LogLine(int64_t i) {
    static const char* const kLevels[] = {"INFO", "DEBUG", "TRACE", "WARN"};
    std::string level = i % 37 == 5 ? "ERROR" : kLevels[i % 4];
    std::string text = "12:00:" + std::to_string(10 + i % 50) + " " + level + " request " + std::to_string(i);
    if (level == "ERROR") text += " code E" + std::to_string(i % 7) + (i % 2 ? " error again" : "");
    return text;
}

// Opens a fully indexed 3000-line log before each test and takes the place of the fixture's own
// frame as the view's main window.
class ViewFindTest : public ViewFixture {
protected:
    static constexpr int64_t kLines = 3000;

    void SetUp() override {
        ViewFixture::SetUp();
        // Created before the view, because MainWindow() hands out this window's handle as soon as
        // the view asks for it.
        ASSERT_TRUE(findFrame.Create({}, {0, 0, 10, 10}, u"find frame", plat::WS_POPUP));
        m_path = WriteLines("find.log", kLines, LogLine);
        OpenView(m_path, NewEntry(m_path));
        // Set only now, so the status texts announced while the view was opening are not recorded.
        findFrame.view = view.get();
        ASSERT_TRUE(PumpUntilIndexed());
        // Lets six seconds pass on the test clock and delivers what fell due, so that delayed work
        // from the opening does not mix with what a test records.
        plat::test::Clock().Advance(6000);
        plat::test::Drain();
    }
    void TearDown() override {
        // Cleared first, because the base TearDown destroys the view and a status message arriving
        // meanwhile would reach for it. The window itself goes last, since the closing view may
        // still send to it.
        findFrame.view = nullptr;
        ViewFixture::TearDown();
        plat::DestroyWindow(findFrame.GetHwnd());
    }
    plat::Hwnd MainWindow() override { return findFrame.GetHwnd(); }
    void PrintToOutputPane(int32_t kind, const std::u16string& text) override {
        // The kind is put before the text, so one string comparison checks both: kind 0 with
        // "Counting..." becomes "0 Counting...".
        outputLines.push_back(Orvik::fromUtf8(std::to_string(kind)) + u" " + text);
    }
    std::vector<std::u16string> outputLines;

    // Runs a find to its end; false when the awaited event was not set within a minute.
    bool Find(const std::u16string& text, int32_t type, bool matchCase, bool words = false) {
        ::EventEx done(true, false);
        view->FindText(text, type, matchCase, words, false, &done, false);
        // wait(0) only polls; between polls PumpUntil delivers messages and moves the test clock.
        // A find without matches also returns true, since only the event counts.
        return PumpUntil([&] { return done.wait(0); });
    }
    // The lines the predicate holds for, from the generator.
    static std::vector<int64_t> Naive(const std::function<bool(const std::string&)>& holds) {
        // Filled in ascending order with 0-based line numbers, which the binary search in the move
        // test needs.
        std::vector<int64_t> lines;
        for (int64_t i = 0; i < kLines; ++i)
            if (holds(LogLine(i))) lines.push_back(i);
        return lines;
    }
    // Lists the lines in the order of the view's match indexes. Comparisons with the naive scan
    // sort a copy first, so they do not depend on that order.
    std::vector<int64_t> ViewMatches() {
        std::vector<int64_t> lines;
        for (int64_t i = 0; i < view->GetFindMatchCount(); ++i) lines.push_back(view->GetFindMatchLine(i));
        return lines;
    }
    // The start of a find's status text: "I:" and the index of the find icon, looked up at run
    // time because it is not a fixed number.
    static std::u16string FindImage() {
        return u"I:" + Orvik::fromUtf8(std::to_string(
                           AppearanceManager::GetInstance().GetImageIndex(CLargeFileView::kIconFind)));
    }

    FindFrame findFrame;
    std::string m_path;
};

// The matches of each kind of find equal a naive scan of the generated lines.
TEST_F(ViewFindTest, MatchesEqualNaiveScan) {
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    // One find and the predicate that decides independently which generated lines it should hit.
    struct Case {
        const char16_t* text;
        int32_t type;
        bool matchCase;
        bool words;
        std::function<bool(const std::string&)> holds;
    };
    const Case cases[] = {
        {u"ERROR", eFindExpression_Text, true, false, [](const std::string& l) { return l.find("ERROR") != std::string::npos; }},
        {u"error", eFindExpression_Text, false, false,
         [&](const std::string& l) { return lower(l).find("error") != std::string::npos; }},
        {u"code E[35]", eFindExpression_Regex, true, false,
         [](const std::string& l) { return std::regex_search(l, std::regex("code E[35]")); }},
        {u"request 1*9 ", eFindExpression_Wildcards, true, false,
         [](const std::string& l) { return std::regex_search(l, std::regex("request 1.*9 ")); }},
        {u"request 12", eFindExpression_Text, true, true,
         [](const std::string& l) { return std::regex_search(l, std::regex("\\brequest 12\\b")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.text));
        ASSERT_TRUE(Find(c.text, c.type, c.matchCase, c.words));
        const std::vector<int64_t> expected = Naive(c.holds);
        // Guards against a case that hits nothing, where two empty lists would agree and prove
        // nothing.
        ASSERT_FALSE(expected.empty());
        std::vector<int64_t> got = ViewMatches();
        // Only the set of lines is compared here, not their order.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
        EXPECT_EQ(view->GetStatusText(), FindImage() + u"|P:100: " + FormatGroupedNumber(int64_t(expected.size())) +
                                             u" matches");
    }
}

// The find goes once to the first match after the current line, and the status texts follow
// the protocol; every find record carries the view's id, the request id and the finished flag.
TEST_F(ViewFindTest, FindMovesOnceAndReportsInOrder) {
    const int64_t start = 1000;
    view->SetCurrentLine(start, true, false, false);
    // Cleared after the positioning, so both lists hold only what the find itself causes.
    findFrame.findRecords.clear();
    findFrame.statusTexts.clear();
    ASSERT_TRUE(Find(u"ERROR", eFindExpression_Text, true));
    const std::vector<int64_t> matches = Naive([](const std::string& l) { return l.find("ERROR") != std::string::npos; });
    const int64_t firstAfter = *std::upper_bound(matches.begin(), matches.end(), start);
    EXPECT_EQ(view->GetFocusLine(), firstAfter);

    ASSERT_GE(findFrame.statusTexts.size(), 2u);
    EXPECT_EQ(findFrame.statusTexts.front(), u"");  // the reset before the start
    const auto started = std::find(findFrame.statusTexts.begin(), findFrame.statusTexts.end(),
                                   FindImage() + u"|P:0:0 matches (0%)");
    EXPECT_NE(started, findFrame.statusTexts.end());
    EXPECT_EQ(findFrame.statusTexts.back(),
              FindImage() + u"|P:100: " + FormatGroupedNumber(int64_t(matches.size())) + u" matches");
    // From the start text up to the one before last, each text must be a progress text, and none
    // may carry the "C:E|" prefix that marks a cancelled or failed find.
    for (auto it = started; it != findFrame.statusTexts.end() - 1; ++it) {
        EXPECT_NE(it->find(u"|P:"), std::u16string::npos) << Orvik::toUtf8(*it);
        EXPECT_EQ(it->find(u"C:E|"), std::u16string::npos);
    }
    ASSERT_FALSE(findFrame.findRecords.empty());
    size_t finished = 0;
    for (const FindResultNotification& r : findFrame.findRecords) {
        EXPECT_EQ(r.viewGuid, view->GetViewGuid());
        // A find started by text has no request id, so the field keeps its default value; only a
        // query supplies one.
        EXPECT_EQ(r.queryId, CallbackEvent::Guid{});
        EXPECT_EQ(r.base.header.hwndFrom, view->GetHwnd());
        finished += r.finished;
    }
    EXPECT_EQ(finished, 1u);
    // The move to the first match sends its own -2199 record, which may come after the finished
    // one.
    EXPECT_TRUE(findFrame.findRecords.back().finished || findFrame.findRecords.back().base.header.code == -2199);

    // A later progress event of the same find does not move the view again.
    view->SetCurrentLine(10, true, false, false);
    CallbackEvent progress;
    progress.kind = eCallbackEvent_AsyncActionProgress;
    progress.action = eAsyncActionType_Find;
    progress.percent = 50;
    // Far from the real 81 matches, so the text proves that the number comes from the event, and
    // the size shows the digit grouping.
    progress.value = 1234567;
    view->OnEvent(progress);
    // Makes the view handle its pending events; the focus line and the status text are checked
    // only after that.
    view->OnLineFileEvents();
    EXPECT_EQ(view->GetFocusLine(), 10);
    EXPECT_EQ(view->GetStatusText(), FindImage() + u"|P:50:1.234.567 matches (50%).");

    CallbackEvent cancelled;
    cancelled.kind = eCallbackEvent_AsyncActionFinished;
    cancelled.action = eAsyncActionType_Find;
    cancelled.canceled = true;
    cancelled.value = 3;
    view->OnEvent(cancelled);
    view->OnLineFileEvents();
    // A cancelled find still shows 100 percent and the count from the event; only the prefix tells
    // it from a completed one.
    EXPECT_EQ(view->GetStatusText(), u"C:E|" + FindImage() + u"|P:100: 3 matches");
}

// Next and previous wrap at both ends; without matches both return false and notify nothing.
TEST_F(ViewFindTest, NextAndPreviousWrap) {
    ASSERT_TRUE(Find(u"ERROR", eFindExpression_Text, true));
    // Used unsorted: front, back and the neighbours below rely on the match indexes following the
    // line order.
    const std::vector<int64_t> m = ViewMatches();
    ASSERT_GE(m.size(), 3u);
    // A starting line, a direction and the line the view must land on.
    struct Step {
        int64_t from;
        bool next;
        int64_t to;
    };
    // With matches at 5, 42, 79 up to 2965, the search is strict in both directions: from 2965 or
    // 2966 next gives 5, from 5 or 0 previous gives 2965, and from 43 previous gives 42.
    const Step steps[] = {
        {m.back(), true, m.front()},      {m.back() + 1, true, m.front()}, {m.front(), false, m.back()},
        {0, false, m.back()},             {m[0], true, m[1]},              {m[2], false, m[1]},
        {m[1] + 1, false, m[1]},
    };
    for (const Step& s : steps) {
        view->SetCurrentLine(s.from, true, false, false);
        findFrame.findRecords.clear();
        EXPECT_TRUE(s.next ? view->GoToNextMatch() : view->GoToPreviousMatch());
        EXPECT_EQ(view->GetFocusLine(), s.to) << s.from << (s.next ? " next" : " previous");
        ASSERT_EQ(findFrame.findRecords.size(), 1u);
        EXPECT_EQ(findFrame.findRecords[0].base.header.code, -2199);
        // The record's value is an index into the match list, not a line number, so it is
        // translated before the comparison.
        EXPECT_EQ(view->GetFindMatchLine(findFrame.findRecords[0].value), s.to);
    }

    ASSERT_TRUE(Find(u"no such text", eFindExpression_Text, true));
    EXPECT_EQ(view->GetFindMatchCount(), 0);
    findFrame.findRecords.clear();
    view->SetCurrentLine(5, true, false, false);
    EXPECT_FALSE(view->GoToNextMatch());
    EXPECT_FALSE(view->GoToPreviousMatch());
    EXPECT_EQ(view->GetFocusLine(), 5);
    EXPECT_TRUE(findFrame.findRecords.empty());
}

// The caller's event is set also when the find cannot start, and a pattern that does not compile
// is reported and changes nothing.
TEST_F(ViewFindTest, AwaitedEventIsSetWhenNothingStarts) {
    // A completed find first, so there is something that the failing attempts below must leave in
    // place.
    ASSERT_TRUE(Find(u"WARN", eFindExpression_Text, true));
    const int64_t before = view->GetFindMatchCount();
    ASSERT_GT(before, 0);

    ::EventEx noText(true, false);
    FindParameters empty;
    // Two expressions whose texts are both empty: a list that is not empty still starts nothing.
    empty.expressions.resize(2);
    EXPECT_FALSE(view->StartFind(empty, &noText, false));
    // No messages are pumped in between, so the event must be set by the time StartFind returns.
    EXPECT_TRUE(noText.wait(0));

    ::EventEx badPattern(true, false);
    // The unclosed parenthesis makes the pattern invalid.
    view->FindText(u"code (E", eFindExpression_Regex, true, false, false, &badPattern, false);
    EXPECT_TRUE(badPattern.wait(0));
    // rfind with position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(view->GetStatusText().rfind(u"C:E|", 0), 0u) << Orvik::toUtf8(view->GetStatusText());
    // The parameters are still those of the earlier find, so the bad pattern did not replace them.
    EXPECT_EQ(view->GetViewFindParameters().expressions.front().text, u"WARN");

    // An empty text changes nothing, not even the status text.
    const std::u16string status = view->GetStatusText();
    view->FindText(u"", eFindExpression_Text, true, false, false, nullptr, false);
    EXPECT_EQ(view->GetStatusText(), status);
}

// A multi-find of empty texts starts nothing; one text among empty ones takes all of them.
TEST_F(ViewFindTest, MultiFindTakesTheWholeList) {
    view->MultiFind({u"", u""}, eFindExpression_Text, eFindValue_Text, true, false, nullptr, false);
    EXPECT_TRUE(view->GetViewFindParameters().expressions.empty());
    EXPECT_FALSE(view->CanRepeatFind());

    ::EventEx done(true, false);
    view->MultiFind({u"", u"TRACE", u"WARN"}, eFindExpression_Text, eFindValue_Text, true, false, &done, false);
    ASSERT_TRUE(PumpUntil([&] { return done.wait(0); }));
    // The empty texts stay in the stored list; it is not reduced to the two that can match.
    EXPECT_EQ(view->GetViewFindParameters().expressions.size(), 3u);
    EXPECT_FALSE(view->CanRepeatFind());  // its first text is empty
    // A line counts when either text is in it. The empty entry must add nothing, or every line
    // would match.
    const std::vector<int64_t> expected = Naive([](const std::string& l) {
        return l.find("TRACE") != std::string::npos || l.find("WARN") != std::string::npos;
    });
    std::vector<int64_t> got = ViewMatches();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

// A query's Uid of 32 hex digits becomes its request id (other lengths none), and a query
// collects up to 1,000,000 matches whatever MaxFindmarks says.
TEST_F(ViewFindTest, QueryFindTakesItsIdAndLimit) {
    // The first id mixes upper and lower case. In the second, the pair "x0" yields 0x00, so a
    // character that is not a hex digit does not void the id. The third is too short and gives the
    // default id.
    const struct {
        const char16_t* uid;
        CallbackEvent::Guid id;
    } ids[] = {
        {u"00112233445566778899AaBbCcDdEeFf",
         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
        {u"x0112233445566778899aabbccddeeff",
         {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
        {u"0011", {}},
    };
    for (const auto& c : ids) EXPECT_EQ(CLargeFileView::QueryIdFromUid(c.uid), c.id) << Orvik::toUtf8(c.uid);

    // Well below the 81 error lines, so a limit taken from this setting would show in the request.
    Config().setMaxFindmarks(10);
    CIQuerySetting query(GetConfigFactory()->CreateConfigObject(::QuerySetting::kTypeId), false);
    query.get()->SetUid(ids[0].uid);
    query.setPatternType(1);
    CISearchExpression inactive(query.get()->AddNewSearchExpression(), false);
    inactive.setExpression(u"WARN");
    // An inactive expression must be left out of the request; the next one is active without being
    // set so.
    inactive.setActive(false);
    CISearchExpression active(query.get()->AddNewSearchExpression(), false);
    active.setExpression(u"ERROR");
    findFrame.findRecords.clear();
    ASSERT_TRUE(view->RunQueryFind(query));
    // Read from the engine's own parameters, which shows what the view passed on and not just what
    // it was given.
    const FindParameters& request = view->GetLineFile()->GetFindParameters();
    EXPECT_EQ(request.maxMatches, 1000000);
    EXPECT_EQ(request.requestId, ids[0].id);
    ASSERT_EQ(request.expressions.size(), 1u);
    EXPECT_EQ(request.expressions[0].text, u"ERROR");
    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(findFrame.findRecords.begin(), findFrame.findRecords.end(),
                           [](const FindResultNotification& r) { return r.finished; });
    }));
    // Only the finishing -2200 records are checked for the id; -2199 records from moves are passed
    // over.
    for (const FindResultNotification& r : findFrame.findRecords)
        if (r.base.header.code == -2200 && r.finished) EXPECT_EQ(r.queryId, ids[0].id);
}

// The view's commands: next and previous match, repeat, and clear.
TEST_F(ViewFindTest, CommandsOfTheTable) {
    ASSERT_TRUE(Find(u"ERROR", eFindExpression_Text, true));
    const std::vector<int64_t> m = ViewMatches();
    view->SetCurrentLine(m[1], true, false, false);
    // By their effect, 32800 goes to the next match, 32801 to the previous, 32860 clears the
    // matches and 32935 repeats the find.
    EXPECT_TRUE(RunViewCommand(*view, 32800));
    EXPECT_EQ(view->GetFocusLine(), m[2]);
    EXPECT_TRUE(RunViewCommand(*view, 32801));
    EXPECT_EQ(view->GetFocusLine(), m[1]);
    EXPECT_TRUE(RunViewCommand(*view, 32860));
    EXPECT_EQ(view->GetFindMatchCount(), 0);
    EXPECT_TRUE(RunViewCommand(*view, 32935));
    // The repeat brings back the same number of matches, so clearing drops the results but keeps
    // the parameters. It runs asynchronously, hence the pumping.
    ASSERT_TRUE(PumpUntil([&] { return view->GetFindMatchCount() == int64_t(m.size()); }));
}

// "CLargeFileView::Progress" from outside senders, and the count's reports: progress texts with
// their images, the count's output lines and the pane it raises.
TEST_F(ViewFindTest, ProgressMessagesAndCountReports) {
    const auto image = [](int32_t icon) {
        return Orvik::fromUtf8(std::to_string(AppearanceManager::GetInstance().GetImageIndex(uint32_t(icon))));
    };
    ASSERT_TRUE(Find(u"ERROR", eFindExpression_Text, true));
    // Unlike the callback events, these messages carry no count, so the find and count texts show
    // the view's current number of matches.
    const std::u16string matches = FormatGroupedNumber(view->GetFindMatchCount());
    struct Case {
        int32_t kind;
        int32_t percent;
        std::u16string status;
    };
    // Kind 1 reports a find, 3 a filter and 4 a count; the filter's text has only the percentage.
    const Case cases[] = {
        {1, 40, u"I:" + image(CLargeFileView::kIconFind) + u"|P:40:" + matches + u" matches (40%))"},
        {3, 70, u"I:" + image(CLargeFileView::kIconFilter) + u"|P:70:70%"},
        {4, 20, u"I:" + image(CLargeFileView::kIconCount) + u"|P:20:" + matches + u" matches (20%))"},
    };
    for (const Case& c : cases) {
        plat::SendMessage(view->GetHwnd(), ProgressMessageId(), plat::WParam(c.kind), plat::LParam(c.percent));
        EXPECT_EQ(view->GetStatusText(), c.status) << c.kind;
    }

    CallbackEvent started;
    started.kind = eCallbackEvent_AsyncActionStarted;
    started.action = eAsyncActionType_Count;
    started.text = u"Counting...";
    // Copied from the start event, so both have the same action; kind, value and text are then
    // replaced.
    CallbackEvent finished = started;
    finished.kind = eCallbackEvent_AsyncActionFinished;
    finished.value = 1234567;
    finished.text = u"Counting finished";
    findFrame.notifications.clear();
    view->OnEvent(started);
    // Both events are handed over before the view handles either, and each must still print its
    // line, in order.
    view->OnEvent(finished);
    view->OnLineFileEvents();
    EXPECT_EQ(outputLines, (std::vector<std::u16string>{u"0 Counting...", u"0 Counting finished"}));
    // The output pane is raised once, at the start.
    EXPECT_EQ(std::count(findFrame.notifications.begin(), findFrame.notifications.end(), -2192), 1);
    EXPECT_EQ(view->GetStatusText(), u"I:" + image(CLargeFileView::kIconCount) + u"|P:100:1.234.567 matches");
    // The same event, now cancelled: the output line changes from kind 0 to 3, and the status gets
    // the prefix and -1 in place of 100, while the count stays.
    finished.canceled = true;
    view->OnEvent(finished);
    view->OnLineFileEvents();
    EXPECT_EQ(outputLines.back(), u"3 Counting finished");
    EXPECT_EQ(view->GetStatusText(), u"C:E|I:" + image(CLargeFileView::kIconCount) + u"|P:-1:1.234.567 matches");
}

// A find started while a filter runs asks first; No starts nothing but releases the caller.
TEST_F(ViewFindTest, DeclinedFilterQuestionReleasesTheCaller) {
    // Large enough that the filter is likely still running when the find is started.
    const std::string big = WriteLines("big.log", 600000, LogLine);
    // OpenView destroys the view opened by SetUp before it makes the new one, so the frame must
    // let go of it first.
    findFrame.view = nullptr;
    OpenView(big, NewEntry(big));
    findFrame.view = view.get();
    ASSERT_TRUE(PumpUntilIndexed());
    view->StartFilter({view->MakeFilterEntry(u"ERROR", 0, true)}, false, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits in real time without delivering messages, for at most ten seconds, until the filter is
    // seen running.
    while (!view->IsFilterRunning() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(view->IsFilterRunning());
    messageBoxAnswer = plat::IDNO;
    ::EventEx done(true, false);
    view->FindText(u"WARN", eFindExpression_Text, true, false, false, &done, false);
    // No question means the filter finished first. That depends on the machine's speed, so the
    // test is skipped and not failed.
    if (messageBoxes.empty()) {
        GTEST_SKIP() << "the filter ended before the question";
    }
    EXPECT_EQ(messageBoxes.back(), u"Stop filter?: A filter is running -- stop the filter?");
    EXPECT_TRUE(done.wait(0));
    // This view has not run a find before, so an empty list shows that the declined one left
    // nothing behind.
    EXPECT_TRUE(view->GetViewFindParameters().expressions.empty());
    // The answer No left the filter alone, so it is stopped here before the view is torn down.
    view->StopFilter();
}

}  // namespace
}  // namespace vuna::test

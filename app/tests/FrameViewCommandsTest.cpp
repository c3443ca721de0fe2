/*
 * Runs RunFrameViewCommand with command ids against a target that logs each operation asked of it,
 * and compares the log and the returned optional with what a table expects. Conditions such as
 * focus, modifier keys, an active filter or an open session are plain fields of the target, set
 * before the command runs, so the target also decides which branch is taken. Further tests check
 * that the view's own command table binds each id to the right member function, and that
 * ViewCommandWorkBuilt agrees about the ids that do nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/frame/ViewCommandTarget.h"
#include "orvik/TextConvert.h"
#include "views/CLargeFileView.h"
#include "views/ViewCommands.h"

namespace vuna::test {
namespace {

// Converted to UTF-8 so that paths and captions can become part of the narrow strings in the log.
std::string Text(const std::u16string& text) { return Orvik::toUtf8(text); }

// A view and a frame that only record what the commands ask of them; the answers are set by the
// case.
class RecordingTarget final : public ViewCommandTarget {
public:
    // One entry for each operation, in the order asked, with its arguments in the text; queries
    // such as HasView leave no entry, so a case need not list them.
    std::vector<std::string> calls;
    // The defaults describe the ordinary situation: a focused view, no modifier key, a search that
    // finds something. A case changes only the fields it is about.
    bool hasView = true, focused = true, shift = false, control = false;
    bool lastFind = false, matches = true, quickHighlight = false;
    bool activeFilter = false, filtered = false, lockSync = false, hex = false, paneFocused = false;
    // An empty savedCopy or savedSelection is how a cancelled save answers; otherwise the string
    // is the path that was written.
    std::u16string savedCopy, savedSelection, currentPath = u"/logs/app.log";
    // Both start empty: without a sessionPath there is nothing to edit, and an empty editedSession
    // means the editor handed nothing back to open.
    std::u16string sessionPath, editedSession;
    std::set<std::u16string> shownPaths;
    // Three names, so the encoding ids 32910 to 32912 meet indexes 0 to 2, while 32913 is the
    // first one past the end.
    std::vector<std::u16string> codePages = {u"windows-1252", u"utf-8", u"iso-8859-2"};

    bool HasView() override { return hasView; }
    bool ViewHasFocus() override { return focused; }
    // Shift and Control are answered from fields, so a case can hold a key without any keyboard
    // state.
    bool ShiftHeld() override { return shift; }
    bool ControlHeld() override { return control; }
    // Call returns void, hence the comma: log first, then answer. True reports the command as
    // handled by the view's table, and the log shows only its id.
    bool RunViewTableCommand(int32_t id) override { return Call("table " + std::to_string(id)), true; }
    // Decides between the two outcomes of 32935: repeat the last find, or open the find dialog
    // when there is none.
    bool HasLastFind() override { return lastFind; }
    void RepeatLastFind() override { Call("RepeatLastFind"); }
    // Logged even when the answer is false, so a failed search followed by its fallback reads
    // "GotoNextMatch; FindQuickHighlight".
    bool GotoNextMatch() override { return Call("GotoNextMatch"), matches; }
    bool GotoPreviousMatch() override { return Call("GotoPreviousMatch"), matches; }
    // Next and previous match fall back on this highlight only after their own search has failed;
    // if it is missing too, the command ends after the search.
    bool HasQuickHighlight() override { return quickHighlight; }
    void FindQuickHighlight() override { Call("FindQuickHighlight"); }
    void StopFind() override { Call("StopFind"); }
    void SendClipboardCopy(bool append) override { Call(append ? "ClipboardCopy append" : "ClipboardCopy"); }
    void Save() override { Call("Save"); }
    bool SaveAs() override {
        Call("SaveAs");
        // The path changes before the call returns, as with a real rename. The tab caption must
        // therefore be taken from CurrentPath afterwards; read beforehand, it would be app.log
        // instead of renamed.log.
        currentPath = u"/saved/renamed.log";
        return true;
    }
    std::u16string SaveCopyAs() override { return Call("SaveCopyAs"), savedCopy; }
    std::u16string SaveSelectionAs() override { return Call("SaveSelectionAs"), savedSelection; }
    void KeepSelectionOnly() override { Call("KeepSelectionOnly"); }
    void DeleteSelection() override { Call("DeleteSelection"); }
    void ToggleDeleteOnClose() override { Call("ToggleDeleteOnClose"); }
    // Together with ShowsFilteredFile this steers 32934. An active filter on unfiltered content is
    // applied; an active filter whose result is already shown goes back to the origin. Filtered
    // content without an active filter also goes back when Shift is held, and with neither the
    // filter dialog opens.
    bool HasActiveContentFilter() override { return activeFilter; }
    bool ShowsFilteredFile() override { return filtered; }
    void BackToOrigin() override { Call("BackToOrigin"); }
    void ApplyContentFilter() override { Call("ApplyContentFilter"); }
    void OpenContentFilterDialog() override { Call("OpenContentFilterDialog"); }
    // Logs only when an output pane has the focus. Otherwise it returns false without a trace, and
    // 32892 goes on to the view's table as "table 32892".
    bool ClearFocusedOutputPane() override { return paneFocused && (Call("ClearOutputPane"), true); }
    void Reload(bool full) override { Call(full ? "Reload full" : "Reload"); }
    void SetDeltaTimeBase() override { Call("SetDeltaTimeBase"); }
    void ClearDeltaTimeBase() override { Call("ClearDeltaTimeBase"); }
    void ToggleStopWatchMode() override { Call("ToggleStopWatchMode"); }
    void FindDeltaTimes() override { Call("FindDeltaTimes"); }
    bool ToggleLockSync() override {
        Call("ToggleLockSync");
        // Answers with the new state. Starting from false, the toggle gives true and a position
        // sync follows; starting from true it gives false and none is sent.
        return lockSync = !lockSync;
    }
    void UpdateLocalToolbar() override { Call("UpdateLocalToolbar"); }
    void SendPositionSync() override { Call("SendPositionSync"); }
    bool IsHexMode() override { return hex; }
    // Logs the request but leaves hex as it is. Choosing an encoding logs "SetHexMode off" even
    // though hex is false by default, so that command switches hex mode off without asking first.
    void SetHexMode(bool on) override { Call(on ? "SetHexMode on" : "SetHexMode off"); }
    std::vector<std::u16string> CodePageNames() override { return codePages; }
    void SetEncoding(const std::u16string& codePage) override { Call("SetEncoding " + Text(codePage)); }
    void OpenNextSplitFile(bool next) override { Call(next ? "OpenNext 1" : "OpenNext 0"); }
    std::u16string CurrentPath() override { return currentPath; }
    // A fixed line that must come out unchanged in the editor call: "OpenInEditor /logs/app.log
    // 41".
    int64_t CurrentLine() override { return 41; }
    std::u16string SessionPath() override { return sessionPath; }
    void OpenFindDialog(int32_t mode) override { Call("OpenFindDialog " + std::to_string(mode)); }
    // The kind does not follow the order of the ids: the cases expect 0 for line, 1 for offset and
    // 2 for time.
    void OpenGotoDialog(int32_t kind) override { Call("OpenGotoDialog " + std::to_string(kind)); }
    void CloneView() override { Call("CloneView"); }
    void OpenWindowList() override { Call("OpenWindowList"); }
    void SplitFile() override { Call("SplitFile"); }
    void FollowTailAll() override { Call("FollowTailAll"); }
    // An exact comparison, case included, so Part.log does not count as part.log.
    bool AnyViewShows(const std::u16string& path) override { return shownPaths.count(path) > 0; }
    void OpenFile(const std::u16string& path) override { Call("OpenFile " + Text(path)); }
    void RenameTab(const std::u16string& caption) override { Call("RenameTab " + Text(caption)); }
    void AddRecentFile(const std::u16string& path) override { Call("AddRecentFile " + Text(path)); }
    void ShowInFileManager(const std::u16string& path) override { Call("ShowInFileManager " + Text(path)); }
    void CopyToClipboard(const std::u16string& text) override { Call("CopyToClipboard " + Text(text)); }
    void OpenInEditor(const std::u16string& path, int64_t line) override {
        Call("OpenInEditor " + Text(path) + " " + std::to_string(line));
    }
    std::u16string EditSessionFile(const std::u16string& path) override {
        return Call("EditSessionFile " + Text(path)), editedSession;
    }
    void OpenSession(const std::u16string& path) override { Call("OpenSession " + Text(path)); }

private:
    void Call(std::string name) { calls.push_back(std::move(name)); }
};

using Setup = std::function<void(RecordingTarget&, const TempFolder&)>;

// One row of the table below. The defaults let a row end after its calls when it needs no special
// state and expects the result 0.
struct CommandCase {
    const char* what;
    uint32_t id;
    // An '@' stands for the path of the case's temporary folder, which is not known until the case
    // runs.
    std::vector<std::string> calls;
    Setup setup = {};
    // It is 1 in just those rows whose last call is SendPositionSync, and 0 elsewhere.
    int64_t result = 0;
};

// Makes one string of the log, so a mismatch prints both whole sequences. Separators go between
// entries only: two calls give "a; b", and an empty log gives "", which is what a command that
// does nothing must produce.
std::string Joined(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : "; ") + call;
    return text;
}

// Every row of the frame's view command table, with the variants of the numbered steps.
TEST(FrameViewCommandsTest, EachCommandReachesItsOperation) {
    // Rows with no calls still expect the result 0, which means the command was taken and did
    // nothing; that differs from no result at all. Near the end, two rows fix how a path is
    // copied: a local one is tidied, "/var//log/app.log/" becoming "/var/log/app.log", while a URL
    // keeps its doubled and trailing slashes.
    const std::vector<CommandCase> cases = {
        {"find", 32799, {"OpenFindDialog 1"}},
        {"find in files", 33055, {"OpenFindDialog 2"}},
        {"find in files without a view",
         33055,
         {"OpenFindDialog 2"},
         [](auto& t, auto&) { t.hasView = false; }},
        {"repeat last find", 32935, {"RepeatLastFind"}, [](auto& t, auto&) { t.lastFind = true; }},
        {"repeat without a last find", 32935, {"OpenFindDialog 1"}},
        {"next match", 32800, {"GotoNextMatch"}},
        {"previous match", 32801, {"GotoPreviousMatch"}},
        {"next match falls back on the quick highlight",
         32800,
         {"GotoNextMatch", "FindQuickHighlight"},
         [](auto& t, auto&) { t.matches = false, t.quickHighlight = true; }},
        {"previous match falls back on the quick highlight",
         32801,
         {"GotoPreviousMatch", "FindQuickHighlight"},
         [](auto& t, auto&) { t.matches = false, t.quickHighlight = true; }},
        {"next match with neither", 32800, {"GotoNextMatch"}, [](auto& t, auto&) { t.matches = false; }},
        {"find the quick highlight",
         32987,
         {"FindQuickHighlight"},
         [](auto& t, auto&) { t.quickHighlight = true; }},
        {"stop find", 32876, {"StopFind"}},
        {"copy", 57634, {"ClipboardCopy"}},
        {"copy and add", 32857, {"ClipboardCopy append"}},
        {"save", 57603, {"Save"}},
        {"save as renames the tab",
         57604,
         {"SaveAs", "RenameTab renamed.log", "AddRecentFile /saved/renamed.log"}},
        {"keep selection only", 32826, {"KeepSelectionOnly"}},
        {"remove selection", 57632, {"DeleteSelection"}},
        {"delete file on close", 33033, {"ToggleDeleteOnClose"}},
        {"clear the view", 32892, {"table 32892"}},
        {"clear the focused output pane",
         32892,
         {"ClearOutputPane"},
         [](auto& t, auto&) { t.paneFocused = true; }},
        {"follow tail of all views", 32958, {"FollowTailAll"}},
        {"reload", 32975, {"Reload"}},
        {"reload with Shift", 32975, {"Reload full"}, [](auto& t, auto&) { t.shift = true; }},
        {"reload with Control", 32975, {"Reload full"}, [](auto& t, auto&) { t.control = true; }},
        {"set delta base", 32954, {"SetDeltaTimeBase"}},
        {"clear delta base", 32957, {"ClearDeltaTimeBase"}},
        {"stop watch", 33080, {"ToggleStopWatchMode"}},
        {"find delta times", 32968, {"FindDeltaTimes"}},
        {"select matches and context", 32879, {"table 32879"}},
        {"append more files", 32888, {"table 32888"}},
        {"duplicate view", 32950, {"CloneView"}},
        {"window list", 32891, {"OpenWindowList"}},
        {"hex dump on", 33037, {"SetHexMode on"}},
        {"hex dump off", 33037, {"SetHexMode off"}, [](auto& t, auto&) { t.hex = true; }},
        {"next split file", 33258, {"OpenNext 1"}},
        {"previous split file", 33259, {"OpenNext 0"}},
        {"open in editor", 33082, {"OpenInEditor /logs/app.log 41"}},
        // Synchronisation.
        {"synchronize", 32883, {"SendPositionSync"}, {}, 1},
        {"synchronize without a focused view", 32883, {}, [](auto& t, auto&) { t.focused = false; }},
        {"synchronize with Shift locks",
         32883,
         {"ToggleLockSync", "SendPositionSync"},
         [](auto& t, auto&) { t.shift = true; },
         1},
        {"synchronize with Shift unlocks",
         32883,
         {"ToggleLockSync"},
         [](auto& t, auto&) { t.shift = true, t.lockSync = true; }},
        {"synchronize always on", 32885, {"ToggleLockSync", "UpdateLocalToolbar", "SendPositionSync"}, {}, 1},
        {"synchronize always off",
         32885,
         {"ToggleLockSync", "UpdateLocalToolbar"},
         [](auto& t, auto&) { t.lockSync = true; }},
        // The recently used filter.
        {"filter on again", 32934, {"ApplyContentFilter"}, [](auto& t, auto&) { t.activeFilter = true; }},
        {"filter off", 32934, {"BackToOrigin"}, [](auto& t, auto&) { t.activeFilter = t.filtered = true; }},
        {"filtered content without its filter, Shift",
         32934,
         {"BackToOrigin"},
         [](auto& t, auto&) { t.filtered = t.shift = true; }},
        {"no filter: the dialog", 32934, {"OpenContentFilterDialog"}},
        // Encodings: the menu's index into the code pages; entries beyond them do nothing.
        {"first encoding", 32910, {"SetHexMode off", "SetEncoding windows-1252"}},
        {"third encoding", 32912, {"SetHexMode off", "SetEncoding iso-8859-2"}},
        {"encoding beyond the code pages", 32913, {}},
        {"last encoding beyond the code pages", 32919, {}},
        // Saving copies and selections: what was written opens as a view unless one shows it.
        {"save copy opens the copy",
         57611,
         {"SaveCopyAs", "OpenFile @/copy.log"},
         [](auto& t, auto& temp) {
             // The file has to exist, because a written path is opened only if something is there;
             // the row with missing.log shows the other outcome.
             WriteFile(temp / "copy.log", "x\n");
             t.savedCopy = Orvik::fromUtf8(temp / "copy.log");
         }},
        {"save copy cancelled", 57611, {"SaveCopyAs"}},
        {"save selection opens the file",
         32882,
         {"SaveSelectionAs", "OpenFile @/part.log"},
         [](auto& t, auto& temp) {
             WriteFile(temp / "part.log", "x\n");
             t.savedSelection = Orvik::fromUtf8(temp / "part.log");
             // Differs from the saved file only in the case of one letter, so it must not pass for
             // a view that already shows it, and the file is still opened.
             t.shownPaths.insert(Orvik::fromUtf8(temp / "Part.log"));
         }},
        {"save selection to a shown file",
         32882,
         {"SaveSelectionAs"},
         [](auto& t, auto& temp) {
             WriteFile(temp / "part.log", "x\n");
             t.savedSelection = Orvik::fromUtf8(temp / "part.log");
             // Here the very path that was saved is already shown, so no second view is opened.
             t.shownPaths.insert(t.savedSelection);
         }},
        {"save selection to a file that is not there",
         32882,
         {"SaveSelectionAs"},
         [](auto& t, auto& temp) { t.savedSelection = Orvik::fromUtf8(temp / "missing.log"); }},
        // The file's place and path.
        {"open the location of a file",
         32868,
         {"ShowInFileManager @/app.log"},
         [](auto& t, auto& temp) {
             // An existing file is handed over itself. In the next row neither the file nor the
             // folders gone and gone/deeper exist, so the nearest folder still there, the
             // temporary one, is expected instead.
             WriteFile(temp / "app.log", "x\n");
             t.currentPath = Orvik::fromUtf8(temp / "app.log");
         }},
        {"open the location of a deleted file",
         32868,
         {"ShowInFileManager @"},
         [](auto& t, auto& temp) { t.currentPath = Orvik::fromUtf8(temp / "gone/deeper/app.log"); }},
        {"open the location of a URL",
         32868,
         {},
         [](auto& t, auto&) { t.currentPath = u"sftp://host/var/log/app.log"; }},
        {"file path to the clipboard",
         32869,
         {"CopyToClipboard /var/log/app.log"},
         [](auto& t, auto&) { t.currentPath = u"/var//log/app.log/"; }},
        {"remote path to the clipboard",
         32869,
         {"CopyToClipboard sftp://Host//var/log/"},
         [](auto& t, auto&) { t.currentPath = u"sftp://Host//var/log/"; }},
        // The view's own table and what stands for nothing.
        {"toggle bookmark", 32811, {"table 32811"}},
        {"select all", 32842, {"table 32842"}},
        {"restore previous", 32845, {"table 32845"}},
        {"cut", 57635, {}},
        {"an unassigned key", 32896, {}},
        {"another unassigned key", 32897, {}},
        {"goto line", 32797, {"OpenGotoDialog 0"}},
        {"goto time", 32952, {"OpenGotoDialog 2"}},
        {"goto offset", 32852, {"OpenGotoDialog 1"}},
        {"split file", 33079, {"SplitFile"}},
        {"edit current session without one", 33147, {}},
        {"edit current session, cancelled",
         33147,
         {"EditSessionFile /s/a.vnsf"},
         [](auto& t, auto&) { t.sessionPath = u"/s/a.vnsf"; }},
        {"edit current session, then open what it hands back",
         33147,
         {"EditSessionFile /s/a.vnsf", "OpenSession /s/b.vnsf"},
         [](auto& t, auto&) {
             // Two different paths, so the log tells the session given to the editor from the one
             // opened afterwards. The row before leaves editedSession empty and expects no
             // OpenSession.
             t.sessionPath = u"/s/a.vnsf";
             t.editedSession = u"/s/b.vnsf";
         }},
        {"without a view", 57603, {}, [](auto& t, auto&) { t.hasView = false; }},
    };
    for (const CommandCase& c : cases) {
        // Folder and target are new for each row, so no file, flag or logged call carries over and
        // the rows can stand in any order.
        TempFolder temp;
        RecordingTarget target;
        // Rows without a setup hold an empty std::function, and calling that would throw.
        if (c.setup) c.setup(target, temp);
        const std::optional<int64_t> result = RunFrameViewCommand(target, c.id);
        std::vector<std::string> expected = c.calls;
        // Replaces the first '@' of each call, which is enough as no row has two in one call. With
        // the folder /tmp/x, "OpenFile @/copy.log" becomes "OpenFile /tmp/x/copy.log". This works
        // on a copy because the table is const.
        for (std::string& call : expected)
            if (const size_t at = call.find('@'); at != std::string::npos) call.replace(at, 1, temp.Path());
        EXPECT_EQ(Joined(target.calls), Joined(expected)) << c.what << " (" << c.id << ")";
        // Compared as an optional, so a command that was not handled fails here even where the row
        // expects 0.
        EXPECT_EQ(result, std::optional<int64_t>(c.result)) << c.what;
    }
}

// No result means the frame did not take the command, so its caller can offer it elsewhere.
// Synchronize without a focused view is different: it also logs nothing, but returns 0.
TEST(FrameViewCommandsTest, SelectAllWithoutAFocusedViewGoesOnToLaterEntries) {
    RecordingTarget target;
    target.focused = false;
    EXPECT_EQ(RunFrameViewCommand(target, 32842), std::nullopt);
    EXPECT_TRUE(target.calls.empty());
}

// The commands the frame leaves to the view's own table run the operation the menu names.
TEST(FrameViewCommandsTest, TheViewsTableRunsTheOperationOfEachCommand) {
    struct Row {
        int32_t id;
        // Pointer to the member function that the view's table must hold for this id.
        void (CLargeFileView::*run)();
    };
    const Row rows[] = {
        {32959, &CLargeFileView::CountQuickSelection},
        {32811, &CLargeFileView::ToggleBookmark},
        {32812, &CLargeFileView::GoToNextBookmark},
        {32814, &CLargeFileView::GoToPreviousBookmark},
        {32815, &CLargeFileView::ClearBookmarks},
        {32860, &CLargeFileView::ClearFindResults},
        {32877, &CLargeFileView::FindMatchesToBookmarks},
        {32878, &CLargeFileView::SelectMatchingLines},
        {33008, &CLargeFileView::AddBookmarksToSnippetsCommand},
        {32983, &CLargeFileView::AddFindMatchesToSnippetsCommand},
        {32982, &CLargeFileView::AddSelectionToSnippetsCommand},
        {33109, &CLargeFileView::AddToGlobalSnippetsCommand},
        {32985, &CLargeFileView::ClearSnippetsCommand},
        {32837, &CLargeFileView::SelectCurrentLine},
        {32838, &CLargeFileView::ClearSelectionCommand},
        {32839, &CLargeFileView::InvertSelection},
        {32840, &CLargeFileView::GoToSelectionStart},
        {32841, &CLargeFileView::GoToSelectionEnd},
        {32842, &CLargeFileView::SelectAll},
        {32845, &CLargeFileView::RestorePreviousSelection},
        {33042, &CLargeFileView::EliminateNullBytes},
        {32932, &CLargeFileView::StopFilter},
        {32942, &CLargeFileView::QuickFilterKeep},
        {32943, &CLargeFileView::QuickFilterRemove},
        {32874, &CLargeFileView::BackToOriginalFile},
        {32892, &CLargeFileView::Clear},
        {32894, &CLargeFileView::Resume},
        {32939, &CLargeFileView::ToggleFollowTail},
        {32855, &CLargeFileView::ToggleTriggers},
        {32879, &CLargeFileView::SelectMatchesWithContext},
        {32888, &CLargeFileView::AppendMoreFiles},
    };
    for (const Row& row : rows) {
        // Held in a local so that begin, end and the iterator found all belong to the same range.
        const auto commands = ViewCommands();
        const auto it = std::find_if(commands.begin(), commands.end(),
                                     [&](const ViewCommand& command) { return command.id == row.id; });
        // Must stop the test on a missing id, because the iterator is dereferenced right after.
        ASSERT_NE(it, commands.end()) << row.id;
        // Compares the pointers without calling them, so no CLargeFileView is needed.
        EXPECT_TRUE(it->run == row.run) << row.id;
        RecordingTarget target;
        // The second half of the check: the frame must pass the id on to the view's table. The
        // default target has a focused view and no focused output pane, so 32892 goes there too.
        // Only the log is looked at, not the result.
        RunFrameViewCommand(target, uint32_t(row.id));
        EXPECT_EQ(Joined(target.calls), "table " + std::to_string(row.id));
    }
}

// Exactly the commands whose work (or whose operation's dialog) is not built yet lack work.
TEST(FrameViewCommandsTest, OnlyCommandsWithoutTheirWorkAreReportedSo) {
    // The same three ids appear in the large table as cut and the two unassigned keys, where they
    // are expected to log nothing. An id that gains an operation has to leave this set and get its
    // calls there.
    const std::set<uint32_t> without = {57635, 32896, 32897};
    // The expected answer comes from the set: 57635 is in it and must give false, 32797 is not and
    // must give true. Ids outside this list are not checked here.
    for (uint32_t id :
         {32797u, 32952u, 32852u, 33079u, 33147u, 57635u, 32896u, 32897u, 32968u, 32879u, 32888u, 57603u,
          57604u, 57611u, 32882u, 32826u, 57632u, 32950u, 32975u, 32883u, 32885u, 32957u, 32934u, 33082u,
          32868u, 32869u, 32987u, 32910u, 32919u, 33258u, 33259u, 32800u, 32845u, 32958u})
        EXPECT_EQ(ViewCommandWorkBuilt(id), without.count(id) == 0) << id;
    // What stands for nothing is not the view's either.
    for (const ViewCommand& command : ViewCommands())
        EXPECT_FALSE(command.id == 57635 || command.id == 32896 || command.id == 32897) << command.id;
}

}  // namespace
}  // namespace vuna::test

/*
 * Turns a script of commands separated by semicolons into checked steps, and prints the help from
 * the same command table. ParseScript splits the text, finds the table row whose name the words
 * begin with, and lets ParseArguments check the remaining words by the row's argument kind. A step
 * carries the operation, the raw words and the numbers already converted, so whoever runs it
 * depends on the order in which numbers were added. Parsing stops at the first bad command with a
 * message in error. ParseInteger and ParseTimeWord do the conversions and know nothing of scripts.
 */
#include "ScriptCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "DialogAnswers.h"
#include "KeyName.h"

namespace vuna::viewwindow {

namespace {

// What the words after a command's name must be.
enum class Arguments {
    None,
    Line,          // one line number, counting from 1
    Count,         // one number of 0 or more
    Signed,        // one number, any sign
    KeyChord,      // one key name
    Message,       // a registered name, wParam, lParam
    BoxAnswer,     // msgbox=YES|NO|OK|CANCEL
    Path,          // one path
    Size,          // WIDTHxHEIGHT
    Switch,        // on or off
    Text,          // one or more words, the rest of the command
    OptionalPath,  // a path or nothing
    CountPath,     // a number of 0 or more, then an optional path
    TimeText,      // a time, then optional words
    LineFlags,     // one line number counting from 1, then a number of 0 or more
    Cell,          // a line number counting from 1, a character of 0 or more, optional shift|ctrl|alt
    Offset,        // two numbers, any sign
    Wheel,         // a number of steps, any sign, optional ctrl
    PathName,      // a path and a name
    SplitKind,     // nothing, selection or this
    ToolbarClick,  // a command id, then optional arrow|ctrl|shift|double
    SnippetAdd,    // add selection|matches|bookmarks [shift], line N (from 1) or clear
    DragTo,        // a line (from 1), a character (-1 the mark), a tab (from 1) or target ID, optional shift
};

// One row serves parsing and help alike. The name may hold several words; the arguments text is
// printed in the help and quoted in several error messages, but kind alone decides what is
// accepted.
struct CommandInfo {
    const char* name;
    const char* arguments;
    const char* help;
    ScriptOp op;
    Arguments kind;
};

// ParseScript takes the first row whose whole name matches the leading words, so a name that is
// the beginning of another, such as a plain "wait", would have to stand after the longer ones. A
// new row also needs an argument kind that ParseArguments handles.
constexpr CommandInfo kCommands[] = {
    {"wait indexed", "", "wait until every line position of the file is known", ScriptOp::WaitIndexed,
     Arguments::None},
    {"wait ms", "N", "keep the window running for N milliseconds", ScriptOp::WaitMs, Arguments::Count},
    {"goto", "LINE", "make LINE (counting from 1) the current line and bring it into view", ScriptOp::Goto,
     Arguments::Line},
    {"top", "LINE", "make LINE (counting from 1) the first visible line", ScriptOp::Top, Arguments::Line},
    {"key", "NAME", "press and release a key, such as Down, PageDown, Ctrl+End, Shift+F3", ScriptOp::Key,
     Arguments::KeyChord},
    {"scroll", "N", "move the first visible line by N lines (negative: up)", ScriptOp::Scroll,
     Arguments::Signed},
    {"hscroll", "PIXELS", "scroll the columns PIXELS to the left (as far as they go at most)",
     ScriptOp::HScroll, Arguments::Count},
    {"print-line", "LINE", "print the cells of LINE as the view prepares them, tab-separated",
     ScriptOp::PrintLine, Arguments::Line},
    {"post", "NAME WPARAM LPARAM", "post the registered message NAME to the view window", ScriptOp::Post,
     Arguments::Message},
    {"answer", "DIALOG=VALUE",
     "the answer of the next DIALOG: msgbox=YES|NO|OK|CANCEL, delta-range=MIN,MAX (microseconds, -1 open), "
     "context=BEFORE,AFTER, content-filter=NAME, highlight=NAME, aliases=NAME (stored entries of --config), "
     "or DIALOG=cancel",
     ScriptOp::Answer, Arguments::BoxAnswer},
    {"screenshot", "OUT.png", "save what the window shows as a PNG file", ScriptOp::Screenshot,
     Arguments::Path},
    {"tab", "N", "show the file of tab N (counting from 1)", ScriptOp::Tab, Arguments::Line},
    {"side-by-side", "", "show the first two files next to each other", ScriptOp::SideBySide,
     Arguments::None},
    {"splitter", "PIXELS", "put the splitter bar of the file shown PIXELS below the tool-bar row",
     ScriptOp::Splitter, Arguments::Count},
    {"file-info", "", "print the file information of the file shown", ScriptOp::FileInfo, Arguments::None},
    {"size", "WxH", "give the window that size", ScriptOp::Size, Arguments::Size},
    {"socket", "HOST:PORT", "open a socket source listening on HOST:PORT under a new tab and show it",
     ScriptOp::Socket, Arguments::Path},
    {"highlight", "NAME", "colour the view with the highlight filter NAME of --config", ScriptOp::Highlight,
     Arguments::Text},
    {"quick", "TEXT", "quick-highlight every occurrence of TEXT", ScriptOp::Quick, Arguments::Text},
    {"select", "LINE", "select LINE (counting from 1) alone", ScriptOp::Select, Arguments::Line},
    {"deltas", "on|off", "show or hide the column of time differences", ScriptOp::Deltas, Arguments::Switch},
    {"hex", "on|off", "show the file as hexadecimal rows of 32 bytes, or as lines again", ScriptOp::Hex,
     Arguments::Switch},
    {"ip", "on|off", "colour IP addresses, or stop colouring them", ScriptOp::IpColours, Arguments::Switch},
    {"lock-sync", "on|off", "let the view's moves move the other views, or stop it", ScriptOp::LockSync,
     Arguments::Switch},
    {"goto-time", "TIME [TEXT]",
     "go to the first line at or after TIME (hh:mm:ss.fff or YYYY-MM-DDThh:mm:ss.fff), with TEXT the one of "
     "that time matching it; prints goto-time true|false",
     ScriptOp::GotoTime, Arguments::TimeText},
    {"sync", "", "move the other views to the current line of the view", ScriptOp::Sync, Arguments::None},
    {"time-pattern", "TEXT|off", "preview the time-stamp pattern TEXT on the visible lines, or stop",
     ScriptOp::TimePattern, Arguments::Text},
    {"time-offset", "", "print the view's time-offset text", ScriptOp::TimeOffset, Arguments::None},
    {"delta-time", "LINE", "print the time of LINE less that of the nearest earlier timed line",
     ScriptOp::DeltaTime, Arguments::Line},
    {"timezone", "TZ", "use the time zone TZ (as the TZ variable names it) and apply the time settings again",
     ScriptOp::TimeZone, Arguments::Path},
    {"find", "TEXT [regex|wild|simple] [case] [words]",
     "start finding TEXT in the file shown (plain text ignoring case unless told)", ScriptOp::Find,
     Arguments::Text},
    {"multi-find", "A|B|C", "find several texts at once (plain text, case-sensitive)", ScriptOp::MultiFind,
     Arguments::Text},
    {"count", "", "count the quick-highlight text beside the find's texts", ScriptOp::Count, Arguments::None},
    {"next", "", "go to the next find match (F3)", ScriptOp::Next, Arguments::None},
    {"prev", "", "go to the previous find match (Shift+F3)", ScriptOp::Prev, Arguments::None},
    {"filter", "TEXT", "show only the lines holding TEXT (quick filter)", ScriptOp::Filter, Arguments::Text},
    {"filter-remove", "TEXT", "drop the lines holding TEXT as well (quick filter remove)",
     ScriptOp::FilterRemove, Arguments::Text},
    {"stop-filter", "", "stop a running filter", ScriptOp::StopFilter, Arguments::None},
    {"back", "", "go back to the original file", ScriptOp::Back, Arguments::None},
    {"wait find", "", "wait until the find has finished", ScriptOp::WaitAction, Arguments::None},
    {"wait filter", "", "wait until the filter has finished and its lines are known", ScriptOp::WaitAction,
     Arguments::None},
    {"wait count", "", "wait until the count has finished", ScriptOp::WaitAction, Arguments::None},
    {"wait current", "N", "wait until line N (counted from 1) is the current line", ScriptOp::WaitCurrent,
     Arguments::Count},
    {"wait lines", "N", "wait until the file shown holds N lines or more", ScriptOp::WaitLines,
     Arguments::Count},
    {"wait text-drag", "", "wait until the pressed button drags a selection over the text",
     ScriptOp::WaitAction, Arguments::None},
    {"wait drop-targets", "", "wait until the held button shows the drop-target selector",
     ScriptOp::WaitAction, Arguments::None},
    {"matches", "",
     "list the matches found so far in the find-match pane, print their count and the find's report",
     ScriptOp::Matches, Arguments::None},
    {"find-pane", "on|off", "show the find-match pane below the log view, or hide it as the program does",
     ScriptOp::FindPane, Arguments::Switch},
    {"cmd", "ID", "run the command ID of the view's command table (the menu View)", ScriptOp::Command,
     Arguments::Count},
    {"follow", "", "follow the tail of the file", ScriptOp::Follow, Arguments::None},
    {"stop-follow", "", "stop following the tail", ScriptOp::StopFollow, Arguments::None},
    {"select-line", "LINE FLAGS",
     "send \"CLargeFileView::SelectLine\" for LINE (counting from 1) with FLAGS (1 context, 2 stop "
     "following)",
     ScriptOp::SelectLine, Arguments::LineFlags},
    {"minimize", "", "minimise the window: trigger notices go to the tray only then", ScriptOp::Minimize,
     Arguments::None},
    {"restore", "", "show the minimised window again", ScriptOp::Restore, Arguments::None},
    {"report-lag", "SECONDS",
     "keep the window running for SECONDS, then print the largest and the 99th percentile lag from a "
     "line's write time (\"T=MICROSECONDS\" at its start, since 1970) to its row's painting, the "
     "user-interface thread's CPU time and the line count once the count stays",
     ScriptOp::ReportLag, Arguments::Count},
    {"click", "LINE COL [shift|ctrl|alt]",
     "press and release the left button on character COL (from 0) of LINE's text, or on LINE's "
     "mark when COL is -1",
     ScriptOp::Click, Arguments::Cell},
    {"double-click", "LINE COL", "double-click character COL of LINE's text", ScriptOp::DoubleClick,
     Arguments::Cell},
    {"press", "LINE COL [shift|ctrl|alt]", "press the left button there and keep it down", ScriptOp::Press,
     Arguments::Cell},
    {"move", "DX DY", "move the pointer by DX, DY pixels", ScriptOp::Move, Arguments::Offset},
    {"hold", "MS", "keep the button where it is for MS milliseconds", ScriptOp::Hold, Arguments::Count},
    {"release", "", "release the left button where the pointer is", ScriptOp::Release, Arguments::None},
    {"wheel", "N [ctrl]", "turn the wheel N steps (negative: towards the user)", ScriptOp::Wheel,
     Arguments::Wheel},
    {"right-click", "LINE", "press and release the right button on LINE", ScriptOp::RightClick,
     Arguments::Line},
    {"clipboard", "", "print the clipboard text", ScriptOp::Clipboard, Arguments::None},
    {"query", "FILE.cfg NAME", "run the query NAME of the configuration FILE.cfg as a find of the view",
     ScriptOp::Query, Arguments::PathName},
    {"graph", "[FILE.cfg] NAME",
     "evaluate the built-in query NAME, or the query NAME of FILE.cfg, over the file shown as a statistics "
     "view does and print its chart data",
     ScriptOp::Graph, Arguments::Text},
    {"split-threads", "[selection|this]",
     "split the file by thread (every thread, those of the selected lines, or the current line's) and "
     "print the parts",
     ScriptOp::SplitThreads, Arguments::SplitKind},
    {"find-deltas", "", "find the lines whose delta time lies in the range the delta-range dialog gives",
     ScriptOp::FindDeltas, Arguments::None},
    {"gaps start", "",
     "post a message to the window every 2 ms from a thread of its own and measure the gaps between "
     "the answers",
     ScriptOp::GapsStart, Arguments::None},
    {"find-dialog", "",
     "open the program's find dialog on the file shown with the quick-highlight text; the script goes "
     "on once keys or clicks have closed it (OK finds, Count matches counts)",
     ScriptOp::FindDialog, Arguments::None},
    {"clock", "",
     "print the wall clock in seconds since 1970, to set beside the time of a key typed from outside",
     ScriptOp::Clock, Arguments::None},
    {"gaps report", "", "stop posting, print the largest and the 99th percentile gap and the load average",
     ScriptOp::GapsReport, Arguments::None},
    {"drop-targets", "", "print the open drop-target selector: its target ids and the hovered one",
     ScriptOp::DropTargets, Arguments::None},
    {"screen-shot", "OUT.png", "save the screen where the window is, popups over it included",
     ScriptOp::ScreenShot, Arguments::Path},
    {"menu-shot", "OUT.png", "show the next context menu on the screen and save it with the window",
     ScriptOp::MenuShot, Arguments::Path},
    // the system-log and performance-log views
    {"details", "", "print the text of the details pane of a system-log view", ScriptOp::Details,
     Arguments::None},
    {"print-type", "LINE", "print the type cell of LINE (counting from 1): its text and background",
     ScriptOp::PrintType, Arguments::Line},
    {"process-settings", "", "open the process settings of a performance-log view (answer process=MS)",
     ScriptOp::ProcessSettings, Arguments::None},
    {"update-counters", "", "let a performance-log view compare its counters with its process settings",
     ScriptOp::UpdateCounters, Arguments::None},
    // saving from the view
    {"save", "", "write the changed content over the file (without asking); prints save true|false",
     ScriptOp::Save, Arguments::None},
    {"save-as", "[PATH]", "copy the content to PATH (none: the save dialog) and go on with it",
     ScriptOp::SaveAs, Arguments::OptionalPath},
    {"save-copy", "[PATH]", "copy the content to PATH (none: the save dialog); prints the path written",
     ScriptOp::SaveCopy, Arguments::OptionalPath},
    {"save-selection", "[PATH]", "write the selected lines to PATH (none: the save dialog)",
     ScriptOp::SaveSelection, Arguments::OptionalPath},
    {"keep-selection", "", "show only the selected lines", ScriptOp::KeepSelection, Arguments::None},
    {"delete-selection", "", "show the content without the selected lines", ScriptOp::DeleteSelection,
     Arguments::None},
    {"replace-nul", "", "rewrite the file with its NUL characters as blanks", ScriptOp::ReplaceNul,
     Arguments::None},
    {"modify", "FILE",
     "apply the line modifications of FILE: a line \"FIRST LAST\" (from 1; LAST = FIRST - 1 inserts) "
     "replaces those lines by the lines after it that start with \"> \"",
     ScriptOp::Modify, Arguments::Path},
    {"close", "",
     "ask the view about its changed content as closing does; prints close true|false and "
     "ends the program when the close goes ahead",
     ScriptOp::CloseView, Arguments::None},
    {"slow-copy", "MS [SHOT.png]",
     "pause MS milliseconds after each chunk of a copy; with SHOT.png the screen is saved a second into "
     "the next copy",
     ScriptOp::SlowCopy, Arguments::CountPath},
    // the view's tool bar, appended files and split parts
    {"toolbar", "CMD [arrow|ctrl|shift|double]",
     "click the tool-bar item of command CMD (on its arrow part, with Ctrl or Shift held, or twice)",
     ScriptOp::Toolbar, Arguments::ToolbarClick},
    {"choose", "INDEX",
     "choose entry INDEX (from 0) of the open tool-bar list; without one, the answer of the next popup menu",
     ScriptOp::Choose, Arguments::Signed},
    {"print-toolbar", "", "print each tool-bar item: command id, text, pressed and enabled state, tooltip",
     ScriptOp::PrintToolbar, Arguments::None},
    {"append", "FILE...", "append the files behind the view's file as the append dialog answered with them",
     ScriptOp::Append, Arguments::Text},
    {"next-part", "", "open the next part of a split file (prints next-part true|false)", ScriptOp::NextPart,
     Arguments::None},
    {"prev-part", "", "open the previous part of a split file (prints prev-part true|false)",
     ScriptOp::PrevPart, Arguments::None},
    // snippets and drops
    {"snippets", "add selection|matches|bookmarks [shift] | line LINE | clear | copy|copy-global OUT",
     "collect the selected lines, the find-match lines, the bookmarked lines or LINE (from 1) into the "
     "view's snippet view (opened beside it when missing; shift empties it first), or clear the "
     "snippets; prints snippets PATH BYTES. copy and copy-global copy the file of the snippet view or "
     "of the global snippet view to OUT",
     ScriptOp::Snippets, Arguments::SnippetAdd},
    {"global-snippet", "",
     "append the selected lines (none: the current line) to the global snippets; prints global-snippet "
     "PATH BYTES",
     ScriptOp::GlobalSnippet, Arguments::None},
    {"drag", "LINE COL TAB|target ID [shift]",
     "press on character COL (from 0; -1 the mark) of LINE, hold until the drop-target selector shows, "
     "then drop on the view of tab TAB or on the selector's target ID (0 second view, 2 snippet view), "
     "shift held at the drop",
     ScriptOp::Drag, Arguments::DragTo},
    {"quit", "", "close the view and end the program", ScriptOp::Quit, Arguments::None},
};

// Splits at runs of blanks, tabs and line ends and returns no empty words. There is no quoting, so
// a path containing a blank becomes two words and fails where one path is expected.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        // After trailing blanks both loops stop at the end of the text, and without this test an
        // empty word would be added.
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

size_t WordCount(const char* name) { return SplitWords(name).size(); }

// Checks step.words against the row's kind and adds the converted values to step.numbers. The
// words stay as they are, so keys, paths and options are read from them later. A false result
// comes with a message naming the whole command.
bool ParseArguments(const CommandInfo& info, ScriptStep& step, std::string& error) {
    const std::vector<std::string>& w = step.words;
    // Demands exactly n words. Several cases below call it only after ruling out the longer form,
    // or with a count already known to be wrong, just to get its message.
    const auto want = [&](size_t n) {
        if (w.size() == n) return true;
        error = "script command \"" + step.text + "\": " + info.name + " takes " +
                (n == 0 ? std::string("no argument") : std::string(info.arguments));
        return false;
    };
    // The lower limit also picks the wording: above 0 asks for a line number, 0 for a number of 0
    // or more, and below 0 simply for a number. Each success appends one value, so in the &&
    // chains below the order of the calls fixes the index of every number.
    const auto number = [&](const std::string& word, int64_t min) {
        int64_t value = 0;
        if (!ParseInteger(word, value) || value < min) {
            error = "script command \"" + step.text + "\": \"" + word + "\" is not " +
                    (min > 0    ? "a line number (1 or more)"
                     : min == 0 ? "a number of 0 or more"
                                : "a number");
            return false;
        }
        step.numbers.push_back(value);
        return true;
    };
    switch (info.kind) {
        case Arguments::None:
            return want(0);
        case Arguments::Line:
            return want(1) && number(w[0], 1);
        // numbers becomes the line followed by the flags; the flags are not checked against known
        // bits here.
        case Arguments::LineFlags:
            return want(2) && number(w[0], 1) && number(w[1], 0);
        case Arguments::Count:
            return want(1) && number(w[0], 0);
        case Arguments::Signed:
            // INT64_MIN as the lower limit lets any number through that ParseInteger can
            // represent.
            return want(1) && number(w[0], INT64_MIN);
        // The chord is parsed only to report a bad key before the script starts; the result is
        // dropped, and the name stays in words.
        case Arguments::KeyChord: {
            KeyChord chord;
            if (!want(1)) return false;
            if (!ParseKeyName(w[0], chord)) {
                error = "script command \"" + step.text + "\": unknown key \"" + w[0] + "\"";
                return false;
            }
            return true;
        }
        // The message name is not checked. Its two parameters may be negative or hexadecimal, as
        // in "0x10" for 16, and land in numbers[0] and numbers[1].
        case Arguments::Message:
            return want(3) && number(w[1], INT64_MIN) && number(w[2], INT64_MIN);
        // In spite of the kind's name, this admits whatever ParseDialogAnswer accepts,
        // "process=500" or "context=2,3" included. As with keys, the parsed answer is dropped and
        // the word kept.
        case Arguments::BoxAnswer: {
            if (!want(1)) return false;
            DialogAnswer answer;
            std::string why;
            if (!ParseDialogAnswer(w[0], answer, why)) {
                error = "script command \"" + step.text + "\": " + why;
                return false;
            }
            return true;
        }
        case Arguments::Path:
            return want(1);
        case Arguments::Size: {
            if (!want(1)) return false;
            // "1024x768" splits at the first 'x' into 1024 and 768. A width therefore cannot be
            // hexadecimal: in "0x400x300" the split leaves a width of 0, which is below the
            // minimum.
            const size_t x = w[0].find('x');
            int64_t width = 0, height = 0;
            if (x == std::string::npos || !ParseInteger(w[0].substr(0, x), width) ||
                !ParseInteger(w[0].substr(x + 1), height) || width < 200 || height < 120 || width > 8000 ||
                height > 8000) {
                error = "script command \"" + step.text +
                        "\": the size is WIDTHxHEIGHT from 200x120 to 8000x8000";
                return false;
            }
            step.numbers = {width, height};
            return true;
        }
        case Arguments::Switch:
            if (!want(1)) return false;
            if (w[0] != "on" && w[0] != "off") {
                error = "script command \"" + step.text + "\": " + info.name + " takes on or off";
                return false;
            }
            step.numbers.push_back(w[0] == "on" ? 1 : 0);
            return true;
        // Only the first word is checked and converted to microseconds. Words after it are the
        // optional text to match and stay in words unchanged.
        case Arguments::TimeText: {
            int64_t time = 0;
            if (w.empty() || !ParseTimeWord(w[0], time)) {
                error = "script command \"" + step.text + "\": " + info.name + " takes " + info.arguments +
                        ", TIME as hh:mm:ss.fff or YYYY-MM-DDThh:mm:ss.fff";
                return false;
            }
            step.numbers.push_back(time);
            return true;
        }
        // A third word must be one of the three modifiers. With any count other than three,
        // want(2) decides and writes the message. The column may be -1, which stands for the
        // line's mark.
        case Arguments::Cell:
            if (w.size() == 3 && w[2] != "shift" && w[2] != "ctrl" && w[2] != "alt") {
                error = "script command \"" + step.text + "\": the key is shift, ctrl or alt";
                return false;
            }
            return (w.size() == 3 || want(2)) && number(w[0], 1) && number(w[1], -1);
        case Arguments::Offset:
            return want(2) && number(w[0], INT64_MIN) && number(w[1], INT64_MIN);
        // Same pattern as the cell: the optional second word is checked first, and want(1) covers
        // the other counts. The sign of the number gives the direction.
        case Arguments::Wheel:
            if (w.size() == 2 && w[1] != "ctrl") {
                error = "script command \"" + step.text + "\": wheel takes N [ctrl]";
                return false;
            }
            return (w.size() == 2 || want(1)) && number(w[0], INT64_MIN);
        case Arguments::PathName:
            return want(2);
        case Arguments::SplitKind:
            if (w.size() > 1 || (w.size() == 1 && w[0] != "selection" && w[0] != "this")) {
                error =
                    "script command \"" + step.text + "\": split-threads takes nothing, selection or this";
                return false;
            }
            return true;
        // The id comes first and may be followed by any number of the four options in any order.
        // They are checked before the id, so a bad option is reported ahead of a bad id.
        case Arguments::ToolbarClick:
            if (w.empty()) {
                // Reached only without words, so this is false and serves to write the message.
                return want(1);
            }
            for (size_t i = 1; i < w.size(); ++i) {
                if (w[i] != "arrow" && w[i] != "ctrl" && w[i] != "shift" && w[i] != "double") {
                    error =
                        "script command \"" + step.text + "\": toolbar takes CMD [arrow|ctrl|shift|double]";
                    return false;
                }
            }
            return number(w[0], 1);
        case Arguments::SnippetAdd: {
            const bool shift = w.size() == 3 && w[2] == "shift";
            if (w.size() >= 2 && w[0] == "add" && (w.size() == 2 || shift) &&
                (w[1] == "selection" || w[1] == "matches" || w[1] == "bookmarks")) {
                return true;
            }
            if (w.size() == 2 && w[0] == "line") return number(w[1], 1);
            if (w.size() == 1 && w[0] == "clear") return true;
            if (w.size() == 2 && (w[0] == "copy" || w[0] == "copy-global")) return true;
            error = "script command \"" + step.text + "\": snippets takes " + info.arguments;
            return false;
        }
        case Arguments::DragTo: {
            // numbers: line, character, tab or target id, 1 for a target, 1 for shift
            std::vector<std::string> rest = w;
            // Shift is taken off the end first, so that the tab or target id is the last word in
            // both remaining shapes.
            const bool shift = !rest.empty() && rest.back() == "shift";
            if (shift) rest.pop_back();
            // "12 -1 target 2 shift" gives the numbers 12, -1, 2, 1, 1, and "12 4 3" gives 12, 4,
            // 3, 0, 0. Target ids may start at 0, whereas tabs count from 1.
            const bool target = rest.size() == 4 && rest[2] == "target";
            if ((rest.size() != 3 && !target) || !number(rest[0], 1) || !number(rest[1], -1) ||
                !number(rest.back(), target ? 0 : 1)) {
                // A failed number has already written a more exact message, which must not be
                // replaced. This test relies on error being empty when the parse begins.
                if (error.empty())
                    error = "script command \"" + step.text + "\": drag takes " + info.arguments;
                return false;
            }
            step.numbers.push_back(target ? 1 : 0);
            step.numbers.push_back(shift ? 1 : 0);
            return true;
        }
        // None or one word passes; with more, want(1) fails and supplies the message.
        case Arguments::OptionalPath:
            return w.size() <= 1 || want(1);
        // The first word is the number. A second one is taken as the path without a check, and any
        // other count goes to want(1).
        case Arguments::CountPath:
            return (w.size() == 2 || want(1)) && number(w[0], 0);
        // Accepts any words as long as there is one. The original spacing is gone by now, so a
        // text with two blanks in a row cannot be restored from words.
        case Arguments::Text:
            if (w.empty()) {
                error = "script command \"" + step.text + "\": " + info.name + " takes " + info.arguments;
                return false;
            }
            return true;
    }
    // Each kind returns inside the switch. An enumerator added without a case would end here,
    // rejecting its commands without writing a message.
    return false;
}

}  // namespace

// Reads a whole word as a decimal or 0x-prefixed hexadecimal number with an optional minus, so
// "-0x10" is -16. On failure value keeps what it held before.
bool ParseInteger(std::string_view text, int64_t& value) {
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // The length test leaves a bare "0x" in base 10, where it fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    uint64_t magnitude = 0;
    // Reading into an unsigned type refuses a second sign, so "--5" fails, and so does "+5". The
    // end pointer has to reach the end of the word, which rejects "12ab".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // The negative range reaches one further: 9223372036854775808 is accepted only after a minus.
    if (magnitude > (negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX))) return false;
    // Negated while still unsigned, because negating INT64_MIN as a signed value would overflow.
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
}

namespace {

// Days from 1601-01-01 to the date of the proleptic Gregorian calendar.
int64_t DaysSince1601(int64_t year, int64_t month, int64_t day) {
    // Counts the year from March, so January and February belong to the year before and a leap day
    // falls at the very end, where it shifts no other month.
    year -= month <= 2;
    // The calendar repeats every 400 years. Subtracting 399 makes the division round down for
    // negative years too, which keeps the year within the era between 0 and 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    // March becomes month 0 and February month 11; the fraction yields the days before each month:
    // 0 for March, 155 / 5 = 31 for April, 1532 / 5 = 306 for January.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    // Adds a day for each fourth year and takes one back for each hundredth. For 1601-01-01 the
    // era is 4, the year in it 0 and this value 306, so the result is 584388 + 306 - 719468 +
    // 134774 = 0.
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1601-01-01 is day -134774 counted from 1970-01-01.
    return era * 146097 + doe - 719468 + 134774;
}

// Requires exactly count characters, all decimal digits, so signs and blanks fail where
// ParseInteger would allow a minus. The callers ask for six digits at most, far from overflow.
// After a failure value may hold a partial number.
bool Digits(std::string_view text, size_t count, int64_t& value) {
    if (text.size() != count) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

// With a date the result counts microseconds from 1601-01-01, without one from midnight:
// "00:00:01.5" gives 1500000, and "1601-01-02T00:00:00" gives 86400000000. The result alone does
// not tell the two forms apart. microseconds is written only on success.
bool ParseTimeWord(std::string_view text, int64_t& microseconds) {
    int64_t days = 0;
    const size_t t = text.find('T');
    if (t != std::string_view::npos) {
        int64_t year = 0, month = 0, day = 0;
        const std::string_view date = text.substr(0, t);
        // The length is tested first, so the fixed positions that follow exist. The lower limit on
        // the year keeps the day count from going negative.
        if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !Digits(date.substr(0, 4), 4, year) ||
            !Digits(date.substr(5, 2), 2, month) || !Digits(date.substr(8, 2), 2, day) || year < 1601 ||
            month < 1 || month > 12 || day < 1 || day > 31) {
            return false;
        }
        days = DaysSince1601(year, month, day);
        text.remove_prefix(t + 1);
    }
    int64_t hour = 0, minute = 0, second = 0;
    // Eight characters are the shortest valid time, and testing that first covers the indexing
    // after it. Hours need two digits, so "9:00:00" fails.
    if (text.size() < 8 || text[2] != ':' || text[5] != ':' || !Digits(text.substr(0, 2), 2, hour) ||
        !Digits(text.substr(3, 2), 2, minute) || !Digits(text.substr(6, 2), 2, second) || hour > 23 ||
        minute > 59 || second > 59) {
        return false;
    }
    int64_t fraction = 0;
    if (text.size() > 8) {
        // At least nine characters are left here, so substr(9) stays in range. It is empty for
        // "12:00:00.", which is refused just like more than six digits.
        const std::string_view digits = text.substr(9);
        if (text[8] != '.' || digits.empty() || digits.size() > 6 || !Digits(digits, digits.size(), fraction))
            return false;
        // Fills the fraction up to six digits, so ".5" becomes 500000 and ".123" becomes 123000
        // microseconds.
        for (size_t i = digits.size(); i < 6; ++i) fraction *= 10;
    }
    microseconds = ((days * 24 + hour) * 60 + minute) * 60000000 + second * 1000000 + fraction;
    return true;
}

// On failure steps still holds the commands parsed before the bad one, so the return value has to
// be checked before any of them is run.
bool ParseScript(std::string_view script, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    size_t start = 0;
    // Start may equal the size after a trailing semicolon; that last piece is empty and gets
    // skipped. Without a further semicolon start is set to size + 1, which ends the loop.
    while (start <= script.size()) {
        // The split comes before any look at the words, so an argument cannot contain a semicolon.
        const size_t semicolon = script.find(';', start);
        const std::string_view text = script.substr(
            start, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - start);
        start = semicolon == std::string_view::npos ? script.size() + 1 : semicolon + 1;
        std::vector<std::string> words = SplitWords(text);
        // Empty commands are allowed, so ";;" or a semicolon at the end of a line does no harm.
        if (words.empty()) continue;
        ScriptStep step;
        // Rebuilds the command with single blanks between the words, which is the form the error
        // messages quote.
        for (const std::string& word : words) step.text += (step.text.empty() ? "" : " ") + word;
        const CommandInfo* match = nullptr;
        for (const CommandInfo& info : kCommands) {
            const std::vector<std::string> name = SplitWords(info.name);
            // Compares whole words and minds case. "wait ms 500" matches the row "wait ms" on its
            // first two words; the size test keeps std::equal from reading past a shorter command
            // such as "wait".
            if (words.size() >= name.size() && std::equal(name.begin(), name.end(), words.begin())) {
                match = &info;
                break;
            }
        }
        if (!match) {
            error = "unknown script command \"" + step.text + "\" (view_window --help lists them)";
            return false;
        }
        step.op = match->op;
        // Drops as many words as the name has, so "wait ms 500" leaves just "500" for the argument
        // check.
        step.words.assign(words.begin() + std::ptrdiff_t(WordCount(match->name)), words.end());
        if (!ParseArguments(*match, step, error)) return false;
        steps.push_back(std::move(step));
    }
    return true;
}

void PrintScriptCommands(std::FILE* out) {
    for (const CommandInfo& info : kCommands) {
        // The blank is added only when the command takes arguments. A head longer than 34
        // characters is printed in full and pushes its help text to the right.
        std::string head = std::string(info.name) + (*info.arguments ? " " : "") + info.arguments;
        std::fprintf(out, "  %-34s %s\n", head.c_str(), info.help);
    }
}

}  // namespace vuna::viewwindow

#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vuna::viewwindow {

enum class ScriptOp {
    WaitIndexed,
    WaitMs,
    Goto,
    Top,
    Key,
    Scroll,
    HScroll,
    PrintLine,
    Post,
    Answer,
    Screenshot,
    Tab,
    SideBySide,
    Splitter,
    FileInfo,
    Size,
    Socket,
    Highlight,
    Quick,
    Select,
    Deltas,
    Hex,
    IpColours,
    LockSync,
    GotoTime,
    Sync,
    TimePattern,
    TimeOffset,
    DeltaTime,
    TimeZone,
    Find,
    Matches,
    FindPane,
    MultiFind,
    Count,
    Next,
    Prev,
    Filter,
    FilterRemove,
    StopFilter,
    Back,
    WaitAction,
    WaitLines,
    WaitCurrent,
    Command,
    Follow,
    StopFollow,
    SelectLine,
    Minimize,
    Restore,
    ReportLag,
    Click,
    DoubleClick,
    Press,
    Move,
    Hold,
    Release,
    Wheel,
    RightClick,
    Clipboard,
    // Queries, thread splits and delta times.
    Query,
    Graph,
    SplitThreads,
    FindDeltas,
    // How well the window keeps answering.
    GapsStart,
    GapsReport,
    // The program's own find dialog and the wall clock beside the keys typed from outside.
    FindDialog,
    Clock,
    // The drop-target selector and pictures of the screen.
    DropTargets,
    ScreenShot,
    MenuShot,
    // the system-log and performance-log views
    Details,
    PrintType,
    ProcessSettings,
    UpdateCounters,
    // saving from the view
    Save,
    SaveAs,
    SaveCopy,
    SaveSelection,
    KeepSelection,
    DeleteSelection,
    ReplaceNul,
    Modify,
    CloseView,
    SlowCopy,
    // the view's tool bar, appended files and split parts
    Toolbar,
    Choose,
    PrintToolbar,
    Append,
    NextPart,
    PrevPart,
    // snippets and drops
    Snippets,
    GlobalSnippet,
    Drag,
    // the drop of a drag, run by the runner once the held press has started it
    DragDrop,
    Quit,
};

// One parsed command of a script: its operation, the words after the command's name and the
// numbers they stand for where the command takes numbers.
struct ScriptStep {
    ScriptOp op = ScriptOp::Quit;
    std::string text;
    std::vector<std::string> words;
    std::vector<int64_t> numbers;
};

// "CMD; CMD; ..." into steps; false with a message naming the command that is wrong (unknown
// name, missing or malformed argument). Empty commands between semicolons are skipped.
bool ParseScript(std::string_view script, std::vector<ScriptStep>& steps, std::string& error);

// The command table as the usage lists it: one command a line with its arguments and help.
void PrintScriptCommands(std::FILE* out);

// A decimal or 0x-hexadecimal integer, with an optional leading minus.
bool ParseInteger(std::string_view text, int64_t& value);

// A time in the line engine's microseconds: "hh:mm:ss[.fraction]" a time of day,
// "YYYY-MM-DDThh:mm:ss[.fraction]" a date and time (counted from 1601-01-01).
bool ParseTimeWord(std::string_view text, int64_t& microseconds);

}  // namespace vuna::viewwindow

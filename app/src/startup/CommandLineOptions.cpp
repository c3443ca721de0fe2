/*
 * Turns a command line into option fields, a list of files and a list of macros. Arguments come in
 * through SplitCommandLine, which cuts up one text, or through SetArguments, which takes them
 * ready cut; ParseCommandLineFlags must run after one of them. It and FileArgumentPositions share
 * the same Walk, so both agree on which arguments are files and which are values of switches.
 */
#include "app/CommandLineOptions.h"

#include <climits>
#include <functional>

#include "app/ProcessState.h"

namespace vuna {
namespace {

// Folds only the ASCII letters, independent of the locale; other characters must be equal.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z') x = char16_t(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z') y = char16_t(y - u'a' + u'A');
        if (x != y) return false;
    }
    return true;
}

// Leading blanks, a sign and digits, as a C runtime reads a decimal number; anything else is 0.
int32_t DecimalValue(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    // The index moves past either sign, but only a minus sets the flag.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Ends the loop long before int64_t could overflow. The bound is one above INT32_MAX so
        // that "-2147483648" is read exactly; "9999999999" stops here and is limited to INT32_MAX
        // below.
        if (value > int64_t(INT32_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return text;
}

// What a switch does, apart from its spelling: "/r" and "/recursive" share one kind.
enum class Switch {
    TraceOut,
    RemoveFolder,
    Show,
    ScriptLogging,
    Recursive,
    NoReopen,
    Restart,
    TraceLevel,
    Macro,
    Ignored,
    Screenshot
};

struct SwitchName {
    std::u16string_view name;
    Switch kind;
    // When true, the next argument belongs to the switch and is not read as a file.
    bool takesValue;
};

constexpr SwitchName kSwitches[] = {
    {u"/TRACEOUT", Switch::TraceOut, true},
    {u"/RMDIR", Switch::RemoveFolder, true},
    {u"/SHOW", Switch::Show, true},
    {u"/SCRIPTLOGGING", Switch::ScriptLogging, false},
    {u"/recursive", Switch::Recursive, false},
    {u"/r", Switch::Recursive, false},
    {u"/noreopen", Switch::NoReopen, false},
    {u"/n", Switch::NoReopen, false},
    {u"/RESTART", Switch::Restart, true},
    {u"/TRACELEVEL", Switch::TraceLevel, true},
    {u"/Macro", Switch::Macro, true},
    {u"/m", Switch::Macro, true},
    {u"/Automation", Switch::Ignored, false},
    {u"-Embedding", Switch::Ignored, false},
};

// Returns null for anything that is not a switch, which Walk then takes as a file. Names in
// kSwitches must match exactly, case included, so "/SHOW" is a switch and "/show" a file; the
// screenshot switch matches in any case.
const SwitchName* FindSwitch(std::u16string_view argument) {
    static constexpr SwitchName kScreenshot{u"/Screenshot", Switch::Screenshot, false};
    if (EqualsIgnoringCase(argument, kScreenshot.name)) return &kScreenshot;
    for (const SwitchName& s : kSwitches)
        if (s.name == argument) return &s;
    return nullptr;
}

// Walks the arguments as the parser reads them: a switch with its value (none when it stands
// last), or a file at its position.
void Walk(const std::vector<std::u16string>& arguments,
          const std::function<void(const SwitchName&, std::u16string_view)>& onSwitch,
          const std::function<void(size_t)>& onFile) {
    // For "/SHOW", "3", "a.log" onSwitch gets the value "3" and onFile gets position 2.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const SwitchName* s = FindSwitch(arguments[i]);
        if (!s) {
            onFile(i);
            continue;
        }
        if (!s->takesValue) {
            onSwitch(*s, {});
            continue;
        }
        // A switch that lacks its value at the end is dropped; neither callback hears of it.
        if (i + 1 >= arguments.size()) break;
        // The value is taken unseen, even if it looks like a switch: "/SHOW", "/r" passes "/r" as
        // the value.
        onSwitch(*s, arguments[++i]);
    }
}

}  // namespace

// Quotes are removed and only protect blanks, so a "b c" d gives three arguments: a, b c and d. A
// tab does not separate. Runs of blanks and an empty pair of quotes add no argument.
bool CommandLineOptions::SplitCommandLine(std::u16string_view text) {
    arguments.clear();
    rawText = std::u16string(text);
    bool quoted = false;
    std::u16string current;
    for (const char16_t c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u' ' && !quoted) {
            if (!current.empty()) arguments.push_back(std::move(current));
            // The string may have been moved from, and clear gives it a known state again.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) arguments.push_back(std::move(current));
    // With an open quote the arguments are still kept, the last one running to the end of the
    // text; only the result tells the caller.
    quotesBalanced = !quoted;
    return quotesBalanced;
}

// The joined rawText gets no quotes, so splitting it again could cut an argument that contains
// blanks.
void CommandLineOptions::SetArguments(std::vector<std::u16string> args) {
    rawText.clear();
    for (const std::u16string& a : args) {
        if (!rawText.empty()) rawText += u' ';
        rawText += a;
    }
    quotesBalanced = true;
    // Moved last, because rawText is built from args above.
    arguments = std::move(args);
}

// Starts from the present field values. Of a repeated switch with a single value the last one
// wins, while macros and files are appended, so a second call would add them twice.
bool CommandLineOptions::ParseCommandLineFlags() {
    Walk(
        arguments,
        [this](const SwitchName& s, std::u16string_view value) {
            switch (s.kind) {
                case Switch::TraceOut:
                    traceOutputPath = std::u16string(value);
                    break;
                case Switch::RemoveFolder:
                    folderToRemove = std::u16string(value);
                    break;
                case Switch::Show:
                    showValue = DecimalValue(value);
                    break;
                case Switch::ScriptLogging:
                    scriptLogging = true;
                    break;
                case Switch::Recursive:
                    recursive = true;
                    break;
                case Switch::NoReopen:
                    reopen = false;
                    break;
                case Switch::Restart:
                    // Text that is not a number reads as 0 and turns the restart off.
                    restart = DecimalValue(value) != 0;
                    break;
                case Switch::TraceLevel:
                    // An unknown word leaves the level as it was.
                    if (value == u"debug")
                        traceLevel = 3;
                    else if (value == u"error")
                        traceLevel = 1;
                    else if (value == u"warning")
                        traceLevel = 2;
                    break;
                case Switch::Macro:
                    // One value may name several macros: "a, ,b" adds a and b. The loop ends after
                    // the part that no comma follows.
                    for (size_t start = 0;;) {
                        const size_t comma = value.find(u',', start);
                        const std::u16string_view name = Trimmed(value.substr(
                            start, comma == std::u16string_view::npos ? value.npos : comma - start));
                        // An empty part names no macro.
                        if (!name.empty()) macros.emplace_back(name);
                        if (comma == std::u16string_view::npos) break;
                        start = comma + 1;
                    }
                    break;
                case Switch::Ignored:
                    break;
                case Switch::Screenshot:
                    // Sets a state of the whole process and not a field of these options.
                    ProcessState::SetScreenshotMode(true);
                    break;
            }
        },
        [this](size_t at) { files.push_back(arguments[at]); });
    return true;
}

// Gives indexes and not texts, so that a caller can replace the file names in place.
std::vector<size_t> FileArgumentPositions(const std::vector<std::u16string>& arguments) {
    std::vector<size_t> positions;
    Walk(
        arguments, [](const SwitchName&, std::u16string_view) {},
        [&](size_t at) { positions.push_back(at); });
    return positions;
}

}  // namespace vuna

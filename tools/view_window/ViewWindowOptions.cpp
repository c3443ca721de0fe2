/*
 * Turns the command line into a ViewWindowOptions and prints the usage text. ParseOptions walks
 * the arguments once from left to right, checks numbers and sizes with the two helpers and hands
 * the script text to ParseScript. The first problem ends the walk with false and a message in
 * error; options already stored stay set, so the result is usable only after true. Rules that
 * involve several options are checked after the walk, which makes the order of the arguments
 * irrelevant to them.
 */
#include "ViewWindowOptions.h"

#include <string_view>

namespace vuna::viewwindow {

namespace {

// Both limits are inclusive. A number out of range has already been written to out when false is
// returned, so callers use it only after true.
bool Number(std::string_view option, const char* value, int64_t min, int64_t max, int64_t& out,
            std::string& error) {
    if (!ParseInteger(value, out) || out < min || out > max) {
        error = std::string(option) + " wants a number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", not \"" + value + "\"";
        return false;
    }
    return true;
}

// Splits at the first lower-case x: "1000x700" gives 1000 and 700, while "1000X700" is refused.
// Width and height are written only when both parts pass, so a bad value leaves the defaults
// alone.
bool Size(const char* value, int32_t& width, int32_t& height, std::string& error) {
    const std::string_view text(value);
    const size_t x = text.find('x');
    int64_t w = 0, h = 0;
    // The test for a missing x has to come first: npos + 1 wraps to 0, both substr calls would
    // return the whole text, and "800" would pass as 800x800.
    if (x == std::string_view::npos || !ParseInteger(text.substr(0, x), w) ||
        !ParseInteger(text.substr(x + 1), h) || w < 200 || h < 120 || w > 8000 || h > 8000) {
        error = std::string("--size wants WIDTHxHEIGHT from 200x120 to 8000x8000, not \"") + value + "\"";
        return false;
    }
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, ViewWindowOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help ends the parsing at once and skips the checks at the end, so it needs no file.
        // Arguments before it have already been checked and can still fail.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--print-status") {
            options.printStatus = true;
            continue;
        }
        // Only a double dash marks an option here; something like "-x" is taken as a file name.
        if (arg.starts_with("--")) {
            // The table decides whether an option exists, the chain below what it does. A new
            // option needs both: with a table entry alone its value would be swallowed without
            // effect.
            static constexpr std::string_view kWithValue[] = {"--type",   "--encoding",    "--config",
                                                              "--size",   "--debug-level", "--save-config",
                                                              "--script", "--path"};
            bool known = false;
            for (const std::string_view name : kWithValue) known = known || arg == name;
            if (!known) {
                error = "unknown option " + std::string(arg);
                return false;
            }
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // The value is taken as it stands, even if it starts with dashes: "--path --help" sets
            // the path to "--help" and shows no help.
            const char* value = argv[++i];
            int64_t n = 0;
            if (arg == "--type") {
                // The source types the view is built for.
                if (!Number(arg, value, 0, 6, n, error)) return false;
                // Number has refused anything outside 0 to 6; this catches the gaps inside the
                // range. So 7 fails above, and 5 fails here with the list of types.
                if (n != 0 && n != 3 && n != 4 && n != 6) {
                    error = "--type " + std::string(value) +
                            ": only the types 0 (file), 3 (system log), 4 (snippets) and 6 (performance log) "
                            "are shown";
                    return false;
                }
                options.type = int32_t(n);
            } else if (arg == "--encoding") {
                options.encoding = value;
            } else if (arg == "--config") {
                options.configFile = value;
            } else if (arg == "--size") {
                if (!Size(value, options.width, options.height, error)) return false;
            } else if (arg == "--debug-level") {
                if (!Number(arg, value, 0, 3, n, error)) return false;
                options.debugLevel = int32_t(n);
            } else if (arg == "--save-config") {
                options.saveConfig = value;
            } else if (arg == "--path") {
                options.path = value;
            } else if (arg == "--script") {
                // Set by the option's presence, not by its content, so a script without commands
                // is still told apart from no script.
                options.hasScript = true;
                if (!ParseScript(value, options.script, error)) return false;
            }
            continue;
        }
        // Names are compared as typed, without resolving paths: "a.log" and "./a.log" count as two
        // files.
        for (const std::string& given : options.files) {
            if (given == arg) {
                error = "given twice: \"" + given + "\"";
                return false;
            }
        }
        options.files.emplace_back(arg);
    }
    // A system log is named by its selection, not by a file.
    if (options.type == 3 || !options.path.empty()) {
        // Either half of the pair leads here, so three mistakes share one message: type 3 without
        // a selection, a selection with another type, and a file name beside the selection.
        if (options.type != 3 || options.path.empty() || !options.files.empty()) {
            error = "--type 3 takes --path SELECTION and no file";
            return false;
        }
        // Stored as the only entry of files, the selection passes the check for an empty list
        // below and reaches later code by the same route as a file name.
        options.files.push_back(options.path);
    }
    if (options.files.empty()) {
        error = "no file given";
        return false;
    }
    return true;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: view_window FILE [FILE ...] [options]\n"
        "Shows each FILE in a per-file window under a tab of its own, with a status line at the bottom.\n"
        "options:\n"
        "  --type N             source type of the view: 0 file (default), 3 system log, 4 snippets,\n"
        "                       6 performance log (FILE receives the samples of the entry's counters)\n"
        "  --path SELECTION     with --type 3: System, Application, journal matches FIELD=value ...,\n"
        "                       or fake:RECORDS.tsv (lines of type, id, time, source, message)\n"
        "  --encoding NAME      the character encoding of the file (such as UTF8, ISO-8859-1)\n"
        "  --config FILE        load this configuration instead of the defaults\n"
        "  --size WxH           size of the window (default 1000x700)\n"
        "  --debug-level N      debug log to standard error at level N (0 to 3)\n"
        "  --print-status       print every status text the view gives to standard output\n"
        "  --save-config FILE   write the configuration with the view's recent-file entry at exit\n"
        "  --script \"CMD; ...\"  run the commands, then end; without a script the window stays open\n"
        "script commands (lines count from 1):\n");
    // The command list comes from the script side, between the two halves of the text, so it
    // directly follows the "script commands" heading that ends the first half.
    PrintScriptCommands(out);
    std::fprintf(
        out,
        "Every message box is printed with its caption and text; answers given at the start of a script\n"
        "go to the boxes of the opening, and in a script a box without an answer gets No, Cancel or OK.\n"
        "Messages of the view to the main frame and frame notifications are written to standard error.\n");
}

}  // namespace vuna::viewwindow

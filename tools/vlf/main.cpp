// vlf: opens files through the line engine and prints what it computes.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Commands.h"
#include "engine/WorkTuningTable.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "engine/SharedFileHandle.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

namespace {

// One row per command: its name, its function and its lines of the usage text. A row without
// a name only adds text.
struct Command {
    // Compared with the first word of the command line as a whole, so neither an abbreviation nor
    // another letter case finds the row.
    const char* name;
    // Gets the words after the command name. The list is const while takeOption and takeFlag
    // remove words from theirs, so a command that uses them has to work on a copy. The returned
    // number becomes the exit code of the process, unless writing the output fails.
    int (*run)(const Args&);
    // Printed exactly as it stands, so each text brings its own indentation and its final line
    // end; a row without the line end would run into the next one.
    const char* help;
};

// The order of the rows is the order of the usage text, and main runs the first row whose name
// matches. The row without a name has to stay in front of count, because its text introduces the
// line commands that follow it. A new command needs a row here and a function declared with the
// same signature.
const Command kCommands[] = {
    {"read", cmdRead,
     "  read FILE OFFSET LEN [OFFSET LEN ...] [--section S] [--buffer OFFSET CAPACITY]\n"
     "       [--counters] [--mirror]   bytes of the section to stdout, counters to stderr;\n"
     "                                 files on network file systems are mirrored, --mirror\n"
     "                                 mirrors any file\n"},
    {"check", cmdCheck,
     "  check FILE [--hold]            change states; stdin lines: check (or empty), hold,\n"
     "                                 release, quit\n"},
    {"codepages", cmdCodePages, "  codepages [--dir DIR]          the code-page display list\n"},
    {"decode", cmdDecode, "  decode [--dir DIR] [--codepage NAME] HEXBYTES   UTF-16 units and text\n"},
    {"encode", cmdEncode, "  encode [--dir DIR] [--codepage NAME] TEXT       bytes in the code page\n"},
    {"tuning", cmdTuning, "  tuning [--cpus N]              the work tuning rows\n"},
    {"match", cmdMatch,
     "  match PATTERN text|regex|wild|simple FILE [--nocase] [--lines | --threads N]\n"
     "       [--encoding utf8|ansi|utf16]\n"
     "                                 the number of matching lines (or the lines)\n"},
    {"pattern", cmdPattern,
     "  pattern --text|--regex|--wild|--simple PATTERN TEXT [--nocase]\n"
     "                                 each match as begin, end and text; a compile error\n"
     "                                 as its message (a bare class such as d4 means [d4])\n"},
    {"chunks", cmdChunks,
     "  chunks FILE [--block B] [--budget K] [--start P] [--section S] [--ring N] [--threads T]\n"
     "       [--own-pool] [--utf16] [--join OUT] [--slow MS] [--cancel-after N]\n"
     "                                 sequence, position, length and wrapped flag of each chunk;\n"
     "                                 --join writes the chunk texts with their line ends\n"},
    {nullptr, nullptr,
     "line commands take [--page P] (default 262144) and [--fixed] (32-byte records); line\n"
     "numbers are 0-based, positions byte offsets; with no numbers given they read them from\n"
     "stdin, one a line:\n"},
    {"count", cmdCount,
     "  count FILE [--estimate]        line count; --estimate also the count after opening and\n"
     "                                 the blocks analysed then\n"},
    {"lines", cmdLines,
     "  lines FILE FIRST LAST [--tab N] [--exact]  lines FIRST..LAST as UTF-8; negative numbers\n"
     "                                 count from the end (-1 the last line); lines at the start\n"
     "                                 and the end come from the table as opened, others (or all,\n"
     "                                 with --exact) after indexing the file\n"},
    {"info", cmdInfo,
     "  info FILE [--patterns P]...    encoding and content flags, and the quick head check\n"
     "                                 (the index of the first pattern P found in the head)\n"},
    {"pos2line", cmdPos2Line, "  pos2line FILE [POS ...]        the line holding each position\n"},
    {"line2pos", cmdLine2Pos, "  line2pos FILE [LINE ...]       the start of each line\n"},
    {"index", cmdIndex,
     "  index FILE [--events] [--cache DIR]  line count through the background pass; the\n"
     "                                 events, and the line-information cache in DIR\n"},
    {"follow", cmdFollow,
     "  follow FILE [--seconds N] [--interval MS]  follows the file, printing each change\n"},
    {"split", cmdSplit,
     "  split FILE [--pattern P] [--omit-markers] [--ids 17,4] [--threads N] [--block-size B]\n"
     "                                 one file per thread id of the marker lines (default\n"
     "                                 pattern ^\\[(\\d+)\\]$) in the temporary folder: each\n"
     "                                 path and its line count; failed outputs to stderr\n"},
    {"timestamps", cmdTimestamps,
     "  timestamps FILE --pattern P    each line with its time stamp (microseconds, -1 none)\n"},
    {"deltas", cmdDeltas,
     "  deltas FILE --pattern P [--min US] [--max US] [--limit N] [--collect] [--block B]\n"
     "                                 the delta-time search's matches (or with --collect every\n"
     "                                 delta) and the events; --block cuts the file in B bytes\n"},
    {"filter", cmdFilter,
     "  filter FILE [--regex|--wild] [--ignore-case] [--exclude] [--threads N] [--follow SECONDS]\n"
     "       [--page P] [--limit RUNS] [--copy OUT] [--map] EXPR...\n"
     "                                 filters into the filtered-output file: its path, line\n"
     "                                 count and run table (--map: the source line of each\n"
     "                                 filtered line); --copy keeps the output\n"},
    {"extract", cmdExtract,
     "  extract FILE LINE EXPR         capture group 1 of the first match of EXPR in the line;\n"
     "                                 an expression that does not compile or has no group is\n"
     "                                 told on stderr (exit code 1)\n"},
    {"select", cmdSelect,
     "  select FILE [A-B | --deselect A-B | --invert | --restore | --focus N]...\n"
     "                                 applies the selections in order; prints the selected and\n"
     "                                 previous ranges, then the copied lines\n"},
    {"find", cmdFind,
     "  find FILE [--regex|--wild|--simple|--bytes] [--ignore-case] [--words] [--count] [--start POS]\n"
     "       [--max N] [--skip N] [--threads N] [--value text|dec|hex|float] [--one-line]\n"
     "       [--codepage NAME [--dir DIR]] EXPR...\n"
     "                                 the events of the find and its matches: line, position,\n"
     "                                 column and value\n"},
    {"findinfiles", cmdFindInFiles,
     "  findinfiles (--files LISTFILE | --folder DIR --mask M[;M...] [-r]) [--count] [--check]\n"
     "       [--stop] [--regex] [--case] [--words] [--lines] [--queued] [--buffer KIB] [--max N]\n"
     "       EXPR [EXPR...]\n"
     "                                 searches the listed files (\"-\": stdin) or the folder on the\n"
     "                                 thread pool: queued files, each result with its count (and\n"
     "                                 lines), then the totals\n"},
    {"findfiles", cmdFindFiles,
     "  findfiles --folders \"A;B\" [--mask M] [--type 1|2|3] [--min-size TEXT] [--max-size TEXT]\n"
     "       [--newer MINUTES|age:N] [--older MINUTES|age:N] [--exclude \"X;Y\"] [--content TEXT]\n"
     "       [--twice]                 a find-files search with its timer ticks: each found entry in\n"
     "                                 the order the result list takes it, then the status line and\n"
     "                                 the start button's caption\n"},
    {"propose", cmdPropose,
     "  propose FILE                   a time-stamp pattern from the first lines, or that\n"
     "                                 there is none, and how many lines before the last\n"
     "                                 scanned one it parses\n"},
    {"splitfile", cmdSplitFile,
     "  splitfile FILE --parts N | --size BYTES [--dir DIR]\n"
     "                                 parts cut at line starts, next to FILE or in DIR: each\n"
     "                                 path and its line count\n"},
    {"modify", cmdModify,
     "  modify FILE FIRST LAST [TEXT...]  replaces lines FIRST..LAST by one line per TEXT\n"
     "                                 (LAST = FIRST - 1 inserts before FIRST)\n"},
    {"merge", cmdMerge,
     "  merge --out F [--concat] [--pattern P]... [--encoding CP] [--prefix N=TEXT]...\n"
     "        [--follow --start-at-end --idle MS] [--dir DIR] IN...\n"
     "                                 merges the inputs by their time stamps (the first pattern\n"
     "                                 that fits each) or concatenates them; input N (from 1) gets\n"
     "                                 TEXT before each line; a followed merge ends on SIGINT\n"},
};

// Goes to stderr, so that a script reading the results from stdout never takes the help for data.
void usage() {
    std::fputs(
        "usage: vlf <command> [arguments]\n"
        "  (VLF_LOG=FILE writes the engine's debug log, at its most detailed level, to FILE)\n",
        stderr);
    // fputs does not interpret its text, so a percent sign in a help line needs no doubling.
    for (const Command& c : kCommands) std::fputs(c.help, stderr);
}

}  // namespace

// Removes the first occurrence of the option together with the word after it, so that what remains
// in args at the end are the plain arguments. With FILE --page 64, asking for --page sets value to
// 64 and leaves FILE. Without a match, value keeps what it held, which lets a caller put the
// default there beforehand. For an option that may be repeated, call it until it returns false.
bool takeOption(Args& args, const std::string& name, std::string& value) {
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list. It also
    // means that an option standing last, without a value, is not matched and stays in args.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != name) continue;
        // The next word is taken whatever it looks like, even when it begins with dashes itself.
        // It has to be copied before the erase below removes it.
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return false;
}

// Removes one occurrence; a flag given twice leaves the second one in args. It looks at each word
// alone and cannot tell an option's value from a flag, so options whose value might equal a flag
// name have to be taken first.
bool takeFlag(Args& args, const std::string& name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        args.erase(args.begin() + static_cast<long>(i));
        return true;
    }
    return false;
}

// Accepts a decimal number, with a sign if wanted, that fills the text to its end. For 12x stoll
// reads two characters of three, so the result is false although value already holds 12; a caller
// must not use value after false.
bool parseNumber(const std::string& text, long long& value) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        // The fixed base 10 makes 010 ten rather than eight, and stops 0x10 after its zero, so
        // that it is refused by the length test below.
        value = std::stoll(text, &used, 10);
    } catch (...) {
        // stoll throws both for a text without digits and for a number that does not fit long
        // long; in these cases value is unchanged.
        return false;
    }
    return used == text.size();
}

// Finds out whether the file can be opened by acquiring the handle once: 0 if it can, otherwise
// the handle's error code.
int sourceError(vuna::SharedFileHandle& handle) {
    if (handle.Acquire() == -1) return handle.GetOpenError();
    // Gives back the use that the successful Acquire took, so that the handle's uses are balanced
    // when the caller goes on with it.
    handle.ReleaseUse();
    return 0;
}

// Tries the path with a handle of its own that is gone on return. The answer holds for this
// moment; a later open of the same path can still fail.
int sourceError(const std::string& path) {
    vuna::SharedFileHandle handle(path);
    return sourceError(handle);
}

// Returns true when the command has to give up, so a caller can test it and leave in one line.
// Error 0 prints nothing and gives false.
bool sourceFailed(const char* command, const std::string& path, int error) {
    if (error == 0) return false;
    std::fprintf(stderr, "vlf %s: cannot read %s: %s\n", command, path.c_str(),
                 vuna::SharedFileHandle::ErrorText(error).c_str());
    return true;
}

// The error code is looked at when opened is false, not otherwise. An open that returned false but
// left the code at 0 counts as opened here and prints nothing, because sourceFailed reports
// nothing for 0.
bool sourceOpened(const char* command, vuna::VirtualLineFile& file, bool opened) {
    return opened || !sourceFailed(command, file.GetPath(), file.GetOpenError());
}

// Writes by length instead of as a C string, so a zero character inside the text does not cut it
// short. No line end is added; that is left to the caller.
void printUtf16(const std::u16string& text) {
    const std::string bytes = Orvik::toUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

int main(int argc, char** argv) {
    // Guards the use of argv[1] and argv + 2 below. Wrong usage ends with code 2, here and for an
    // unknown command.
    if (argc < 2) {
        usage();
        return 2;
    }
    // As in every program that opens line files: the work split by processor count.
    vuna::InitWorkTuningTable();
    // An empty VLF_LOG counts as not set. This comes before the temporary folder check and the
    // command, so that messages from both can reach the log.
    if (const char* log = std::getenv("VLF_LOG"); log != nullptr && *log != '\0') {
        auto& messenger = Orvik::DebugMessenger::getInstance();
        messenger.setLevel(Orvik::eLevelDebug);
        messenger.openDumpFile(Orvik::fromUtf8(log).c_str(), false);
    }
    const std::string command = argv[1];
    // With no words after the command both pointers are equal and the list is empty.
    const Args args(argv + 2, argv + argc);
    // As the program does at its start: what ended processes left in the temporary folder goes.
    FileSystem::checkTempFolder();
    for (const Command& c : kCommands) {
        // The null test has to come first: comparing a std::string with a null pointer is
        // undefined.
        if (c.name == nullptr || command != c.name) continue;
        const int code = c.run(args);
        // Output cut short by a full disk or a closed reader is no success.
        errno = 0;
        // Both tests are needed. The flush reports a failure of what was still buffered, while
        // ferror remembers a write that failed earlier, during the command. In that second case
        // errno can still be 0 from the reset above, and the message then goes without a reason.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "vlf %s: cannot write the output%s%s\n", c.name, errno != 0 ? ": " : "",
                         errno != 0 ? std::strerror(errno) : "");
            // A failure code of the command itself is kept, so 2 stays 2; a 0 turns into 1.
            return code != 0 ? code : 1;
        }
        return code;
    }
    // Reached when no named row matched.
    usage();
    return 2;
}

// Selection subcommand: line selections applied in order, the ranges and the copied text.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "engine/VirtualLineFile.h"

using namespace vuna;

namespace {

// "A" or "A-B" as a pair of line numbers.
bool parseLines(const std::string& text, long long& first, long long& last) {
    // The search starts at 1 so that a leading minus stays part of the first number. 3-7 splits
    // into 3 and 7, while -5 goes to parseNumber whole and is refused as negative.
    const std::size_t dash = text.find('-', 1);
    // The comma expression copies first into last only after the number was parsed, so 7 gives the
    // range 7 to 7.
    if (dash == std::string::npos) return parseNumber(text, first) && (last = first, first >= 0);
    // The order of the two numbers is not checked here: 9-3 is accepted and passed on as first 9,
    // last 3.
    return parseNumber(text.substr(0, dash), first) && parseNumber(text.substr(dash + 1), last) &&
           first >= 0 && last >= 0;
}

void printRanges(const char* name, const LineRangeSet& set) {
    std::printf("%s:", name);
    for (const LineRange& r : set.Ranges())
        std::printf(" %lld-%lld", static_cast<long long>(r.start.line), static_cast<long long>(r.end.line));
    std::printf("\n");
}

}  // namespace

int cmdSelect(const Args& argsIn) {
    Args args = argsIn;
    if (args.empty()) {
        std::fprintf(stderr, "vlf select: a file expected\n");
        return 2;
    }
    VirtualLineFile file(driverSettings(), args[0]);
    if (!sourceOpened("select", file, file.Open(nullptr, withoutChangeChecks(false)))) return 1;
    file.BuildLineInfo();
    file.CommitBlockUpdates();
    // The arguments act strictly from left to right on the same selection, so their order changes
    // the result. A bad one ends the command with 2 before any range or text is printed.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& op = args[i];
        if (op == "--invert") {
            file.InvertSelection();
            continue;
        }
        if (op == "--restore") {
            file.RestorePreviousSelection();
            continue;
        }
        if (op == "--focus" || op == "--deselect") {
            long long first = 0;
            long long last = 0;
            if (i + 1 >= args.size() || !parseLines(args[i + 1], first, last)) {
                std::fprintf(stderr, "vlf select: %s needs lines\n", op.c_str());
                return 2;
            }
            // Steps over the lines argument just used; otherwise the next round would select those
            // lines.
            ++i;
            if (op == "--focus") {
                // The focus is a single line, so only the first number of a range counts.
                file.SetFocusLine(first);
            } else {
                // Deselecting takes two steps: the range is set as a temporary selection, and the
                // commit then applies it.
                file.SetTemporarySelection(first, last, false, false);
                file.CommitTemporarySelection();
            }
            continue;
        }
        long long first = 0;
        long long last = 0;
        if (!parseLines(op, first, last)) {
            std::fprintf(stderr, "vlf select: bad lines '%s'\n", op.c_str());
            return 2;
        }
        file.SelectLines(first, last);
    }
    printRanges("selection", file.Selection());
    printRanges("previous", file.PreviousSelection());
    std::u16string text;
    // A copy that hit its limit still prints the text it has and returns 0; only the message on
    // stderr tells.
    const bool whole = file.CopySelection(text, false);
    printUtf16(text);
    std::printf("\n");
    if (!whole) std::fprintf(stderr, "vlf select: the copy stopped at its limit\n");
    return 0;
}

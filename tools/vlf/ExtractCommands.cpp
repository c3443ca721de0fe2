// The extract command: capture group 1 of an expression over one line of a file.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

// Makes the requested line the focus line and applies the expression to it, exiting with 2 for bad
// arguments and 1 for an unreadable file or a failed extraction.
int cmdExtract(const Args& args) {
    long long line = 0;
    if (args.size() != 3 || !parseNumber(args[1], line) || line < 0) {
        std::fprintf(stderr, "vlf extract: FILE LINE EXPR expected\n");
        return 2;
    }
    VirtualLineFile file(driverSettings(), args[0]);
    if (!sourceOpened("extract", file, file.Open(nullptr, withoutChangeChecks(false)))) return 1;
    // The extraction takes no line number, so this must come first.
    file.SetFocusLine(line);
    std::u16string reason;
    const std::u16string value = file.ExtractFromCurrentLine(Orvik::fromUtf8(args[2]), &reason);
    // Failure shows in the reason, not in an empty value.
    if (!reason.empty()) {
        std::fprintf(stderr, "vlf extract: %s\n", Orvik::toUtf8(reason).c_str());
        return 1;
    }
    printUtf16(value);
    std::printf("\n");
    return 0;
}

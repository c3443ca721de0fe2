// File splitting and modification subcommands.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "engine/VirtualLineFile.h"
#include "orvik/LastError.h"
#include "orvik/TextConvert.h"

using namespace vuna;

// Two commands that write through a line file: one cuts a file into parts, the other replaces a
// range of lines with the given texts. Both check their arguments before they open the source,
// exiting with 2 for a bad command line and 1 for a failure after that. The split lists what it
// finds on disk, not what was planned, and opens each part again to count its lines.
int cmdSplitFile(const Args& argsIn) {
    Args args = argsIn;
    std::string value;
    long long parts = 0, size = 0;
    if (takeOption(args, "--parts", value) && (!parseNumber(value, parts) || parts < 1)) {
        std::fprintf(stderr, "vlf splitfile: bad part count '%s'\n", value.c_str());
        return 2;
    }
    if (takeOption(args, "--size", value) && (!parseNumber(value, size) || size < 1)) {
        std::fprintf(stderr, "vlf splitfile: bad part size '%s'\n", value.c_str());
        return 2;
    }
    std::string folder;
    takeOption(args, "--dir", folder);
    // Given values are at least 1, so 0 means absent; the comparison refuses both options together
    // as well as neither.
    if (args.size() != 1 || (parts == 0) == (size == 0)) {
        std::fprintf(stderr, "vlf splitfile: one file and --parts N or --size BYTES expected\n");
        return 2;
    }
    VirtualLineFile file(driverSettings(), args[0]);
    if (!sourceOpened("splitfile", file, file.Open(nullptr, withoutChangeChecks(false)))) return 1;
    std::vector<SplitPart> plan;
    const bool ok = file.SplitFile(Orvik::fromUtf8(folder), parts, size, plan);
    // The plan is tested before ok, since a split that failed partway can still have parts to
    // list.
    if (plan.empty()) {
        std::fprintf(stderr, "vlf splitfile: nothing to split\n");
        return 1;
    }
    for (const SplitPart& part : plan) {
        const std::string path = Orvik::toUtf8(part.name);
        // A part that failed was removed: it is no result.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fprintf(stderr, "vlf splitfile: %s was not written\n", path.c_str());
            continue;
        }
        VirtualLineFile written(driverSettings(), path);
        written.Open(nullptr, withoutChangeChecks(false));
        // The part is analysed and the result committed before its line count is read.
        written.BuildLineInfo();
        written.CommitBlockUpdates();
        std::printf("%s %llu\n", path.c_str(), static_cast<unsigned long long>(written.GetLineCount()));
    }
    if (!ok) std::fprintf(stderr, "vlf splitfile: not every part was written\n");
    return ok ? 0 : 1;
}

int cmdModify(const Args& args) {
    long long first = 0, last = 0;
    // LAST may be one less than FIRST, so FIRST 0 with LAST -1 is valid and gives an end of 0.
    if (args.size() < 3 || !parseNumber(args[1], first) || !parseNumber(args[2], last) || first < 0 ||
        last < first - 1) {
        std::fprintf(stderr, "vlf modify: FILE FIRST LAST [TEXT...] expected (LAST = FIRST - 1 inserts)\n");
        return 2;
    }
    LineModification modification;
    modification.startLine = static_cast<std::uint64_t>(first);
    // The end is exclusive: 5 to 7 becomes 5 to 8, three lines, while 5 and 4 become 5 to 5, an
    // empty range that only inserts.
    modification.endLine = static_cast<std::uint64_t>(last + 1);
    // Without any text the list stays empty, so the range gets no replacement lines.
    for (std::size_t i = 3; i < args.size(); ++i) modification.lines.push_back(Orvik::fromUtf8(args[i]));
    VirtualLineFile file(driverSettings(), args[0]);
    if (!sourceOpened("modify", file, file.Open(nullptr, withoutChangeChecks(false)))) return 1;
    // Line numbers of blocks not yet analysed are estimates.
    file.BuildLineInfo();
    file.CommitBlockUpdates();
    if (!file.ApplyModifications({modification}, false)) {
        std::fprintf(stderr, "vlf modify: %s\n", Orvik::toUtf8(getLastError().text).c_str());
        return 1;
    }
    return 0;
}

// Thread split subcommand: one output file per thread id of the marker lines.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Commands.h"
#include "engine/ThreadSplitSettings.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Line feeds, and one more for an unterminated last line; UTF-16 counts 16-bit units.
long long countLines(const std::string& path, bool wide) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t unit = wide ? 2 : 1;
    long long lines = 0;
    bool open = false;
    // A UTF-16 byte order mark is skipped so that the units start at the text. The bound needs a
    // whole unit, so an odd last byte of a wide file is ignored and bytes[i + 1] stays in range.
    for (std::size_t i = wide && bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE' ? 2 : 0;
         i + unit <= bytes.size(); i += unit) {
        // In wide text the low byte comes first and the high byte must be 0: the bytes 0A 00 are a
        // line feed, 0A 01 are another character.
        const bool lineFeed = bytes[i] == '\n' && (!wide || bytes[i + 1] == '\0');
        if (lineFeed) ++lines;
        open = !lineFeed;
    }
    // The text a, line feed, b has one line feed and an open last line, so 2. With a final line
    // feed it is still 2, and an empty file gives 0.
    return lines + (open ? 1 : 0);
}

}  // namespace

// Every option is taken out before the arguments are counted, so what is left must be exactly the
// file. Numbers out of range end the command with 2 before the file is opened.
int cmdSplit(const Args& argsIn) {
    Args args = argsIn;
    ThreadSplitSettings settings;
    std::string value;
    if (takeOption(args, "--pattern", value)) settings.pattern = Orvik::fromUtf8(value);
    settings.omitMarkerLines = takeFlag(args, "--omit-markers");
    if (takeOption(args, "--ids", value)) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = value.find(',', start);
            // For the last id comma is npos, and the huge length makes substr take everything up
            // to the end. Empty parts are kept: 7,,9 gives 7, an empty id and 9.
            settings.ids.push_back(Orvik::fromUtf8(value.substr(start, comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    long long number = 0;
    if (takeOption(args, "--threads", value)) {
        if (!parseNumber(value, number) || number < 1 || number > 256) {
            std::fprintf(stderr, "vlf split: bad thread count '%s'\n", value.c_str());
            return 2;
        }
        settings.workerThreads = static_cast<std::int32_t>(number);
    }
    if (takeOption(args, "--block-size", value)) {
        if (!parseNumber(value, number) || number < 16 || number > (1LL << 30)) {
            std::fprintf(stderr, "vlf split: bad block size '%s'\n", value.c_str());
            return 2;
        }
        settings.blockSize = static_cast<std::uint64_t>(number);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "vlf split: one file expected\n");
        return 2;
    }
    VirtualLineFile file(driverSettings(), args[0]);
    if (!sourceOpened("split", file, file.Open(nullptr, withoutChangeChecks(false)))) return 1;
    const std::vector<std::u16string> paths = file.SplitThreads(settings, nullptr, nullptr);
    // The output files are read back from disk for their line counts, so this must come after the
    // split. The input's width decides how they are counted.
    for (const std::u16string& path : paths) {
        const std::string utf8 = Orvik::toUtf8(path);
        std::printf("%s %lld\n", utf8.c_str(), countLines(utf8, file.IsWide()));
    }
    const std::vector<std::u16string> failures = file.GetThreadSplitFailures();
    for (const std::u16string& failure : failures)
        std::fprintf(stderr, "vlf split: %s\n", Orvik::toUtf8(failure).c_str());
    // A failure does not hide the files that were written: they are listed above, then the
    // failures go to stderr and the exit code becomes 1.
    return failures.empty() ? 0 : 1;
}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vuna {

// The parsed command line: the frame holds one for its own start, a hand-over gets a fresh one.
struct CommandLineOptions {
    int32_t traceLevel = 3;
    std::u16string traceOutputPath;
    std::u16string folderToRemove;
    bool recursive = false;
    bool reopen = true;
    bool scriptLogging = false;
    bool restart = false;
    int32_t showValue = -1;
    std::vector<std::u16string> macros;
    std::vector<std::u16string> files;
    std::u16string rawText;
    bool quotesBalanced = false;
    std::vector<std::u16string> arguments;

    // For a text that arrives as one string: keeps it as raw text and replaces the arguments.
    // Quotes toggle and are dropped, blanks outside quotes separate, empty arguments are never
    // added. Returns whether the quotes were balanced.
    bool SplitCommandLine(std::u16string_view text);
    // The program's own start gets its arguments already split.
    void SetArguments(std::vector<std::u16string> arguments);
    // Fills the fields from the arguments; "/Screenshot" sets the process-wide screenshot flag.
    bool ParseCommandLineFlags();
};

// The positions of the arguments that ParseCommandLineFlags takes as files.
std::vector<size_t> FileArgumentPositions(const std::vector<std::u16string>& arguments);

}  // namespace vuna

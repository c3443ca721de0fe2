#include <cstdio>
#include <cstdlib>

#include "ProbeCommands.h"
#include "orvik/FileSystem.h"
#include "orvik/FileTools.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::fromUtf8;

const char* bomName(eBomType type) {
    static const char* const names[] = {"eNoBom",    "eUtf8",     "eUtf16_le",
                                        "eUtf16_be", "eUtf32_le", "eUtf32_be"};
    return type >= eNoBom && type <= eUtf32_be ? names[type] : "?";
}

void result(bool ok) { std::printf("%s\n", ok ? "true" : "false"); }

// bomtype FILE: the byte-order mark of the file and its length.
int bomtype(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    const eBomType type = FileTools::bomType(fromUtf8(args[0]));
    std::printf("%s %llu\n", bomName(type), static_cast<unsigned long long>(FileTools::bomSize(type)));
    return 0;
}

// compare A B [LENGTH]: whether the contents behind the marks (or the first LENGTH bytes) agree.
int compare(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 3) return 2;
    const bool equal = args.size() == 2
                           ? FileTools::compareFiles(fromUtf8(args[0]), fromUtf8(args[1]))
                           : FileTools::compareFiles(fromUtf8(args[0]), fromUtf8(args[1]),
                                                     std::strtoull(args[2].c_str(), nullptr, 10));
    result(equal);
    return 0;
}

// merge TARGET [marks] SOURCE...: concatenates the sources, with "marks" leaving their marks out.
int merge(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    std::size_t first = 1;
    const bool marks = args[1] == "marks";
    if (marks) ++first;
    std::vector<std::u16string> sources;
    for (std::size_t i = first; i < args.size(); ++i) sources.push_back(fromUtf8(args[i]));
    result(FileTools::mergeFiles(fromUtf8(args[0]), sources, marks, nullptr, nullptr));
    return 0;
}

// load FILE: the byte count of the whole file as loaded.
int load(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    std::printf("%zu\n", FileTools::loadFile(fromUtf8(args[0])).size());
    return 0;
}

// encoding FILE: switches a UTF-8 file to UTF-16 or back, then prints the new mark.
int encoding(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    FileTools::changeEncoding(fromUtf8(args[0]));
    std::printf("%s\n", bomName(FileTools::bomType(fromUtf8(args[0]))));
    return 0;
}

// append TARGET SOURCE: brings TARGET up to SOURCE, then prints TARGET's size.
int append(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    FileTools::appendDifference(fromUtf8(args[0]), fromUtf8(args[1]));
    std::printf("%llu\n", static_cast<unsigned long long>(FileSystem::getFileSize(fromUtf8(args[0]))));
    return 0;
}

// replace TARGET SOURCE [remove]: copies SOURCE over TARGET if they differ.
int replace(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 3) return 2;
    result(FileSystem::replaceIfNotEqual(fromUtf8(args[0]), fromUtf8(args[1]),
                                         args.size() == 3 && args[2] == "remove"));
    return 0;
}

const ProbeRegistrar reg{
    {"bomtype", "FILE: byte-order mark of FILE and its length", bomtype},
    {"compare", "A B [LENGTH]: contents equal behind the marks (or in the first LENGTH bytes)", compare},
    {"merge", "TARGET [marks] SOURCE...: concatenate the sources into TARGET", merge},
    {"load", "FILE: byte count of FILE as loaded", load},
    {"encoding", "FILE: switch FILE between UTF-8 and UTF-16, print its new mark", encoding},
    {"append", "TARGET SOURCE: append what SOURCE has in addition, print TARGET's size", append},
    {"replace", "TARGET SOURCE [remove]: copy SOURCE over TARGET if different", replace},
};

}  // namespace

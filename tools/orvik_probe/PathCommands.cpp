#include <cstdio>
#include <cstdlib>

#include "ProbeCommands.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/SplitString.h"
#include "orvik/TextConvert.h"

namespace {

using Orvik::fromUtf8;
using Orvik::toUtf8;

void line(std::u16string_view text) { std::printf("%s\n", toUtf8(text).c_str()); }

// path TEXT [expand]: the text as assignment cleans it up (with "expand": variables and "..").
int path(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return 2;
    line(FilePathString(fromUtf8(args[0]), args.size() == 2 && args[1] == "expand"));
    return 0;
}

// changedir PATH ARG...: the path moved by each argument in turn, then the result of the last move.
int changedir(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    FilePathString p(fromUtf8(args[0]));
    bool ok = true;
    for (std::size_t i = 1; i < args.size(); ++i) ok = p.changeDir(fromUtf8(args[i]));
    line(p);
    std::printf("%s\n", ok ? "true" : "false");
    return 0;
}

// relative PATH BASE: PATH relative to BASE.
int relative(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    FilePathString p(fromUtf8(args[0]));
    p.makeRelative(fromUtf8(args[1]));
    line(p);
    return 0;
}

// goback PATH: the path without its last element, and whether that was possible.
int goback(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    FilePathString p(fromUtf8(args[0]));
    const bool ok = p.goBack();
    line(p);
    std::printf("%s\n", ok ? "true" : "false");
    return 0;
}

// names PATH: the elements after the root, one a line.
int names(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    for (const std::u16string& n : FilePathString::getNames(fromUtf8(args[0]))) line(n);
    return 0;
}

// fileparts PATH: name, title, extension and folder of a path.
int fileparts(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    const std::u16string p = fromUtf8(args[0]);
    std::printf("name: %s\ntitle: %s\nextension: %s\ndirectory: %s\n",
                toUtf8(FileSystem::getFileName(p)).c_str(), toUtf8(FileSystem::getFileTitle(p)).c_str(),
                toUtf8(FileSystem::getFileExtension(p)).c_str(),
                toUtf8(FileSystem::getFileDirectory(p)).c_str());
    return 0;
}

// split TEXT SEP [MAX [drop]]: the parts in brackets, one a line.
int split(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 4) return 2;
    const int max = args.size() > 2 ? std::atoi(args[2].c_str()) : 10000;
    const bool drop = args.size() > 3 && args[3] == "drop";
    for (const std::u16string& part : splitString(fromUtf8(args[0]), fromUtf8(args[1]), max, drop))
        std::printf("[%s]\n", toUtf8(part).c_str());
    return 0;
}

// tempname [PREFIX EXT DIGITS]: reserves and prints the next numbered temporary file name.
int tempname(const std::vector<std::string>& args) {
    if (!args.empty() && args.size() != 3) return 2;
    const std::u16string prefix = args.empty() ? u"probe_" : fromUtf8(args[0]);
    const std::u16string ext = args.empty() ? u".tmp" : fromUtf8(args[1]);
    const int digits = args.empty() ? 3 : std::atoi(args[2].c_str());
    const std::u16string name = FileSystem::getTempFileName(prefix, ext, digits, false);
    if (name.empty()) {
        std::fprintf(stderr, "no free name\n");
        return 1;
    }
    line(name);
    return 0;
}

// fileid FILE: the identity of the file's version (time and size).
int fileid(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    const std::u16string id = FileSystem::getFileId(fromUtf8(args[0]));
    if (id.empty()) {
        std::fprintf(stderr, "cannot read %s\n", args[0].c_str());
        return 1;
    }
    line(id);
    return 0;
}

// guid: a new GUID text.
int guid(const std::vector<std::string>& args) {
    if (!args.empty()) return 2;
    line(FileSystem::guidString());
    return 0;
}

const ProbeRegistrar reg{
    {"path", "TEXT [expand]: TEXT as a cleaned-up path", path},
    {"changedir", "PATH ARG...: PATH moved by each ARG, and the last result", changedir},
    {"relative", "PATH BASE: PATH relative to BASE", relative},
    {"goback", "PATH: PATH without its last element", goback},
    {"names", "PATH: the elements of PATH after the root", names},
    {"fileparts", "PATH: name, title, extension and folder", fileparts},
    {"split", "TEXT SEP [MAX [drop]]: TEXT split at SEP", split},
    {"tempname", "[PREFIX EXT DIGITS]: reserve the next numbered temporary name", tempname},
    {"fileid", "FILE: identity of FILE's time and size", fileid},
    {"guid", ": a new GUID", guid},
};

}  // namespace

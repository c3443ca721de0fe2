#include <cstdio>
#include <fstream>
#include <iterator>

#include "ProbeCommands.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace {

// utf16 TEXT: the UTF-16 code units of a UTF-8 argument.
int utf16(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    for (char16_t u : Orvik::fromUtf8(args[0])) std::printf("%04X ", static_cast<unsigned>(u));
    std::printf("\n");
    return 0;
}

// format FMT ARGS...: the wide formatter with numeric-looking arguments as numbers.
int format(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    std::vector<long long> ints;
    std::vector<Orvik::FormatArg> list;
    ints.reserve(args.size());
    for (std::size_t i = 1; i < args.size(); ++i) {
        char* end = nullptr;
        const long long v = std::strtoll(args[i].c_str(), &end, 0);
        if (!args[i].empty() && *end == 0) {
            ints.push_back(v);
            list.emplace_back(ints.back());
        } else {
            list.emplace_back(args[i]);
        }
    }
    std::u16string out;
    Orvik::formatTo(out, Orvik::fromUtf8(args[0]), Orvik::FormatArgs(list));
    std::printf("%s\n", Orvik::toUtf8(out).c_str());
    return 0;
}

// inspect FILE: what the library reads of a file so far: size and line count.
int inspect(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", args[0].c_str());
        return 1;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t lines = 0;
    for (char c : data) lines += c == '\n';
    if (!data.empty() && data.back() != '\n') ++lines;
    std::printf("%s",
                Orvik::format("file: %s\nbytes: %zu\nlines: %zu\n", args[0], data.size(), lines).c_str());
    return 0;
}

const ProbeRegistrar reg{
    {"utf16", "TEXT: the UTF-16 code units of TEXT", utf16},
    {"format", "FMT ARGS...: format ARGS with the wide formatter", format},
    {"inspect", "FILE: size and line count of FILE", inspect},
};

}  // namespace

/*
 * Lists the code pages, turns hex bytes into text and text into hex bytes through a chosen page,
 * and prints the work tuning table. The code page commands load the mapping files first, since the
 * names and the lookup depend on them. Helpers take their own options out of a copy of the
 * arguments, and decode and encode treat what remains as their data, so the options must be taken
 * before the data is read. The tuning command needs no pages and works on a table shared by the
 * whole process.
 */
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <thread>

#include "Commands.h"
#include "engine/CodePages.h"
#include "engine/WorkTuningTable.h"
#include "orvik/ThreadPool.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Mapping files live in <bin>/../share/vuna/codepages unless --dir says otherwise.
std::string codePageFolder(Args& args) {
    std::string dir;
    if (takeOption(args, "--dir", dir)) return dir;
    char exe[PATH_MAX];
    // readlink writes no terminating zero, so the path is built from the returned length and not
    // as a C string.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "share/vuna/codepages";
    std::string path(exe, static_cast<std::size_t>(n));
    // Cuts off the program name: /opt/v/bin/vlf becomes /opt/v/bin, and the folder is then
    // /opt/v/bin/../share/vuna/codepages.
    path.resize(path.find_last_of('/'));
    return path + "/../share/vuna/codepages";
}

bool selectPage(Args& args, CodePageDecoder& decoder) {
    std::string name;
    // With no option, or with UTF8, the decoder stays as it was constructed and that counts as
    // success.
    if (!takeOption(args, "--codepage", name) || name == "UTF8") return true;
    FindCodePage(decoder, Orvik::fromUtf8(name));
    // A decoder without a table after the lookup means the name is unknown.
    if (decoder.Table() == nullptr) {
        std::fprintf(stderr, "vlf: no code page named '%s'\n", name.c_str());
        return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Takes --dir out of args as a side effect, so callers must run it before they use the remaining
// arguments.
void loadPages(Args& args) { LoadCodePages(codePageFolder(args) + "/*.txt", kDefaultNullCharacter); }

int cmdCodePages(const Args& argsIn) {
    Args args = argsIn;
    loadPages(args);
    const auto names = GetCodePageNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::printf("%zu\t", i);
        printUtf16(names[i]);
        std::fputs("\n", stdout);
    }
    return 0;
}

int cmdDecode(const Args& argsIn) {
    Args args = argsIn;
    loadPages(args);
    CodePageDecoder decoder;
    if (!selectPage(args, decoder)) return 1;
    std::string hex;
    // The arguments are joined before parsing, so a byte may even be split between two of them: 4
    // and 1 give 41.
    for (const auto& a : args) hex += a;
    std::string bytes;
    int high = -1;
    for (const char c : hex) {
        if (c == ' ' || c == ',') continue;
        const int d = hexDigit(c);
        if (d < 0) {
            std::fprintf(stderr, "vlf decode: '%c' is not a hex digit\n", c);
            return 2;
        }
        // high holds the first digit of a pair and -1 means none is waiting; 0 is a valid digit,
        // hence the sign test. For 41 it keeps 4, then stores 4 * 16 + 1 = 65.
        if (high < 0) {
            high = d;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0) {
        std::fputs("vlf decode: odd number of hex digits\n", stderr);
        return 2;
    }
    const std::u16string text = decodeCodePage(decoder, bytes.data(), bytes.size());
    // Prints 16-bit units, not characters, so a surrogate pair shows as two numbers.
    for (std::size_t i = 0; i < text.size(); ++i)
        std::printf("%s%04X", i ? " " : "", static_cast<unsigned>(text[i]));
    std::fputs("\t", stdout);
    printUtf16(text);
    std::fputs("\n", stdout);
    return 0;
}

int cmdEncode(const Args& argsIn) {
    Args args = argsIn;
    loadPages(args);
    CodePageDecoder decoder;
    if (!selectPage(args, decoder)) return 1;
    if (args.size() != 1) {
        std::fputs("usage: vlf encode [--dir DIR] [--codepage NAME] TEXT\n", stderr);
        return 2;
    }
    const std::string bytes = decoder.Encode(Orvik::fromUtf8(args[0]), '?');
    // The step through unsigned char keeps bytes from 80 up at two digits; a signed char E9 would
    // be widened to FFFFFFE9.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::printf("%s%02X", i ? " " : "", static_cast<unsigned>(static_cast<unsigned char>(bytes[i])));
    std::fputs("\n", stdout);
    return 0;
}

int cmdTuning(const Args& argsIn) {
    Args args = argsIn;
    std::string value;
    // The count the start-up fill used.
    long long cpus = static_cast<long long>(Orvik::ThreadPool::getCpuCount());
    // Without the option cpus keeps the real count set above. Zero is accepted, a negative number
    // is not.
    if (takeOption(args, "--cpus", value) && (!parseNumber(value, cpus) || cpus < 0)) {
        std::fprintf(stderr, "vlf tuning: bad processor count '%s'\n", value.c_str());
        return 2;
    }
    WorkTuningTable& table = WorkTuningTable::Instance();
    // The table is filled again for the given count before it is read, so the output can show
    // another machine size.
    table.Init(static_cast<std::uint64_t>(cpus));
    std::printf("processors %lld\n", cpus);
    for (std::int32_t category = 0; category <= 5; ++category) {
        const WorkTuning t = table.Get(category);
        std::printf("category %d: blocks %d, size %d, threads %d, divider %d\n", category, t.blocks, t.size,
                    t.threads, t.divider);
    }
    return 0;
}

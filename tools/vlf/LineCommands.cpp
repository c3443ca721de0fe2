// Line subcommands: open a file as a line file and print its lines, counts and positions.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "engine/BlockEntry.h"
#include "engine/CodePages.h"
#include "engine/LineDisplayText.h"
#include "engine/QuickInfo.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

constexpr std::uint32_t kDefaultPage = 262144;

struct Opened {
    std::unique_ptr<VirtualLineFile> file;
    Args rest;
};

// Takes the common options (--page P, --fixed, --estimate) and opens the file; with exact the
// line information of every block is built before the command looks at it. False (the exit code
// in code) on bad options or a source that cannot be read.
bool openLineFile(const char* command, const Args& argsIn, Opened& out, bool exact, int& code,
                  bool* estimateOnly = nullptr) {
    code = 2;
    out.rest = argsIn;
    std::string value;
    long long page = kDefaultPage;
    if (takeOption(out.rest, "--page", value) &&
        (!parseNumber(value, page) || page < 16 || page > (1LL << 30))) {
        std::fprintf(stderr, "vlf %s: bad page size '%s'\n", command, value.c_str());
        return false;
    }
    const bool fixed = takeFlag(out.rest, "--fixed");
    const bool estimate = takeFlag(out.rest, "--estimate");
    if (estimateOnly != nullptr) *estimateOnly = estimate;
    if (out.rest.empty()) {
        std::fprintf(stderr, "vlf %s: no file\n", command);
        return false;
    }
    out.file =
        std::make_unique<VirtualLineFile>(driverSettings(static_cast<std::uint32_t>(page)), out.rest[0]);
    out.rest.erase(out.rest.begin());
    if (!sourceOpened(command, *out.file, out.file->Open(nullptr, withoutChangeChecks(false)))) {
        code = 1;
        return false;
    }
    if (exact && !estimate) {
        out.file->BuildLineInfo();
        out.file->CommitBlockUpdates();
    }
    if (fixed) out.file->SetFixedRecordMode(true);
    return true;
}

// Numbers from the arguments, else one a line from stdin.
template <class F>
int forEachNumber(const char* command, const Args& args, F f) {
    std::string out;
    auto emit = [&](long long v) {
        out += std::to_string(f(v));
        out += '\n';
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    };
    if (!args.empty()) {
        for (const auto& a : args) {
            long long v = 0;
            if (!parseNumber(a, v)) {
                std::fprintf(stderr, "vlf %s: bad number '%s'\n", command, a.c_str());
                return 2;
            }
            emit(v);
        }
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
            long long v = 0;
            if (!parseNumber(line, v)) {
                std::fprintf(stderr, "vlf %s: bad number '%s'\n", command, line.c_str());
                return 2;
            }
            emit(v);
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

int cmdCount(const Args& args) {
    Opened o;
    bool estimate = false;
    int code = 0;
    if (!openLineFile("count", args, o, false, code, &estimate)) return code;
    if (estimate) {
        std::printf("estimate: %llu\n", static_cast<unsigned long long>(o.file->GetLineCount()));
        const auto table = o.file->CopyBlockTable();
        std::printf("blocks: %zu\nanalysed:", table.size());
        for (std::size_t i = 0; i < table.size(); ++i)
            if (!table[i].IsEstimate()) std::printf(" %zu", i);
        std::printf("\n");
        o.file->BuildLineInfo();
        o.file->CommitBlockUpdates();
        std::printf("exact: %llu\n", static_cast<unsigned long long>(o.file->GetLineCount()));
        return 0;
    }
    if (!o.file->GetFixedRecordMode()) {
        o.file->BuildLineInfo();
        o.file->CommitBlockUpdates();
    }
    std::printf("%llu\n", static_cast<unsigned long long>(o.file->GetLineCount()));
    return 0;
}

namespace {

// Whether lines first..last (negative: counted from the end, -1 the last) can be read from the
// table as it is after opening: the blocks analysed so far lie at the start and the end, and a
// line whose text lies wholly in them is found without indexing what comes between.
bool knownWithoutIndex(VirtualLineFile& file, long long first, long long last) {
    if (file.GetFixedRecordMode()) return true;
    const std::vector<BlockEntry> table = file.CopyBlockTable();
    long long head = 0;  // line feeds in the analysed blocks at the start
    std::size_t i = 0;
    for (; i < table.size() && !table[i].IsEstimate(); ++i) head += table[i].lineEnds;
    if (i == table.size()) return true;
    long long tail = 0;  // the same at the end
    for (std::size_t j = table.size(); j > i && !table[j - 1].IsEstimate(); --j)
        tail += table[j - 1].lineEnds;
    if (first >= 0 && last >= 0) return last < head;
    // From the end: the lines after the first line feed of the analysed tail.
    return first < 0 && last < 0 && -first < tail;
}

}  // namespace

int cmdLines(const Args& args) {
    Opened o;
    int code = 0;
    bool estimate = false;
    if (!openLineFile("lines", args, o, false, code, &estimate)) return code;
    std::string value;
    long long tab = 0;
    if (takeOption(o.rest, "--tab", value) && !parseNumber(value, tab)) {
        std::fprintf(stderr, "vlf lines: bad tab width '%s'\n", value.c_str());
        return 2;
    }
    const bool exact = takeFlag(o.rest, "--exact");
    long long first = 0;
    long long last = 0;
    if (o.rest.size() != 2 || !parseNumber(o.rest[0], first) || !parseNumber(o.rest[1], last) ||
        (first >= 0 && last >= 0 && first > last) || (first < 0 && last < 0 && first > last) ||
        (first < 0 && last >= 0)) {
        std::fputs("usage: vlf lines FILE FIRST LAST [--page P] [--fixed] [--tab N] [--exact | --estimate]\n",
                   stderr);
        return 2;
    }
    VirtualLineFile& f = *o.file;
    if (!estimate && (exact || !knownWithoutIndex(f, first, last))) {
        f.BuildLineInfo();
        f.CommitBlockUpdates();
    }
    const auto count = static_cast<long long>(f.GetLineCount());
    const long long from = first < 0 ? count + first : first;
    const long long to = last < 0 ? count + last : last;
    std::u16string text;
    std::string out;
    for (long long n = from; n <= to; ++n) {
        const LineRecord* r = n < 0 ? nullptr : f.GetLine(n);
        if (r == nullptr) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fprintf(stderr, "vlf lines: no line %lld\n", n - from + first);
            return 1;
        }
        GetLineDisplayText(*r, text, static_cast<int>(tab));
        Orvik::appendUtf8(out, text);
        out += '\n';
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int cmdInfo(const Args& args) {
    Opened o;
    int code = 0;
    // A source that cannot be read still shows its empty state, then fails.
    const bool opened = openLineFile("info", args, o, true, code);
    if (!opened && (code != 1 || !o.file)) return code;
    VirtualLineFile& f = *o.file;
    std::vector<std::u16string> patterns;
    std::string pattern;
    while (takeOption(o.rest, "--patterns", pattern)) patterns.push_back(Orvik::fromUtf8(pattern));
    const QuickInfo q(f.GetPath(), patterns);
    std::printf("encoding: %d\n", f.GetEncoding());
    std::printf("encoding name: %s\n", Orvik::toUtf8(GetCodePageDisplayName(f.GetEncoding())).c_str());
    std::printf("bom: %u\nwide: %d\nutf8 mark: %d\nbinary: %d\nlf only: %d\nnul: %d\n", f.GetBomLength(),
                f.IsWide(), f.HasUtf8Mark(), f.IsBinary(), f.IsLfOnly(), f.ContainsNul());
    std::printf("lines: %llu\nlongest: %u\n", static_cast<unsigned long long>(f.GetLineCount()),
                f.GetLongestLine());
    std::printf(
        "quick read: %d\nquick content offset: %d\nquick utf8 mark: %d\nquick wide: %d\nquick pattern: %d\n",
        q.read, q.contentOffset, q.utf8Mark, q.wide, q.patternIndex);
    return opened ? 0 : 1;
}

int cmdPos2Line(const Args& args) {
    Opened o;
    int code = 0;
    if (!openLineFile("pos2line", args, o, true, code)) return code;
    return forEachNumber("pos2line", o.rest, [&](long long p) { return o.file->PositionToLine(p); });
}

int cmdLine2Pos(const Args& args) {
    Opened o;
    int code = 0;
    if (!openLineFile("line2pos", args, o, true, code)) return code;
    return forEachNumber("line2pos", o.rest, [&](long long n) { return o.file->LineToPosition(n); });
}

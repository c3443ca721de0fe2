// The filter command: filters a file into its filtered-output file and prints the run table.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Commands.h"
#include "testsupport/RecordingView.h"
#include "engine/FilterEntry.h"
#include "engine/ValueExtractionPattern.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Copies the output; a copy that fails leaves no part of it behind.
bool copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    const auto status = std::filesystem::status(to, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(to, ignored);
    }
    return !ec;
}

}  // namespace

int cmdFilter(const Args& argsIn) {
    Args args = argsIn;
    const bool regex = takeFlag(args, "--regex");
    const bool wild = takeFlag(args, "--wild");
    const bool ignoreCase = takeFlag(args, "--ignore-case");
    const bool exclude = takeFlag(args, "--exclude");
    const bool map = takeFlag(args, "--map");
    long long threads = 0, follow = 0, page = 262144, limit = -1;
    std::string value, copy;
    bool ok = !(regex && wild);
    if (takeOption(args, "--threads", value))
        ok = ok && parseNumber(value, threads) && threads >= 0 && threads <= 256;
    if (takeOption(args, "--follow", value))
        ok = ok && parseNumber(value, follow) && follow >= 0 && follow <= 3600;
    if (takeOption(args, "--page", value))
        ok = ok && parseNumber(value, page) && page >= 16 && page <= (1LL << 30);
    if (takeOption(args, "--limit", value)) ok = ok && parseNumber(value, limit) && limit >= 0;
    takeOption(args, "--copy", copy);
    if (!ok || args.size() < 2) {
        std::fprintf(
            stderr,
            "vlf filter: FILE [--regex|--wild] [--ignore-case] [--exclude] [--threads N] [--follow SECONDS]\n"
            "            [--page P] [--limit RUNS] [--copy OUT] [--map] EXPR...\n");
        return 2;
    }
    const std::int32_t mode = regex ? eMatchMode_Regex : wild ? eMatchMode_WildCards : eMatchMode_Text;
    std::vector<FilterEntry> entries;
    for (std::size_t i = 1; i < args.size(); ++i) {
        entries.emplace_back(Orvik::fromUtf8(args[i]), args[i], mode, !ignoreCase);
        if (!entries.back().expression.IsValid()) {
            std::fprintf(stderr, "vlf filter: bad expression '%s': %s\n", args[i].c_str(),
                         entries.back().expression.GetError().c_str());
            return 2;
        }
    }

    RecordingView view;
    VirtualLineFile file(driverSettings(static_cast<std::uint32_t>(page), 250, false), args[0]);
    file.SetFilterThreads(static_cast<int>(threads));
    if (limit >= 0) file.SetFilterRunLimit(static_cast<std::uint64_t>(limit));
    if (!sourceOpened("filter", file, file.Open(&view, OpenOptions{}))) return 1;
    file.StartFilter(entries, exclude, -1);
    CallbackEvent finished;
    if (!view.WaitFinished(eAsyncActionType_Filter, std::chrono::steady_clock::now() + std::chrono::hours(1),
                           finished)) {
        std::fprintf(stderr, "vlf filter: no end of the filter\n");
        return 1;
    }
    if (follow > 0) std::this_thread::sleep_for(std::chrono::seconds(follow));
    // A still moment for the table and the file: the runtime filter ends first.
    file.StopDriverThread(false, false);
    const std::string path = file.GetFilteredOutputPath();
    std::printf("output: %s\n", path.c_str());
    std::printf("finished: %s\n", Orvik::toUtf8(finished.text).c_str());
    std::printf("canceled: %d\n", finished.canceled ? 1 : 0);
    std::printf("cut: %lld\n", static_cast<long long>(finished.cutLines));
    std::printf("lines: %u\n", file.GetFilteredLineCount());
    const std::vector<FilterRun> runs = file.GetFilterRuns();
    std::printf("runs: %zu\n", runs.size());
    // Without a copy or a map the output is done with once the runs are copied: removing a large
    // file takes about as long as printing its runs, so it goes while they print.
    std::thread discard;
    if (copy.empty() && !map) discard = std::thread([&file] { file.StopDriverThread(true, false); });
    // A run per filtered line is common: printf per run would take longer than the filter.
    std::vector<char> text(1 << 16);
    char* const last = text.data() + text.size() - 64;  // room for one run
    char* at = text.data();
    for (const FilterRun& r : runs) {
        std::memcpy(at, "run", 3);
        at += 3;
        for (const std::uint32_t v : {r.firstSource, r.firstFiltered, r.count}) {
            *at++ = ' ';
            at = std::to_chars(at, last + 64, v).ptr;
        }
        *at++ = '\n';
        if (at >= last) {
            std::fwrite(text.data(), 1, static_cast<std::size_t>(at - text.data()), stdout);
            at = text.data();
        }
    }
    std::fwrite(text.data(), 1, static_cast<std::size_t>(at - text.data()), stdout);
    if (discard.joinable()) discard.join();
    if (map) {
        for (std::int64_t f = 0; f < file.GetFilteredLineCount(); ++f) {
            bool exact = false;
            const std::int64_t s = file.FilteredLineToFileLine(f, &exact);
            std::printf("map %lld %lld%s\n", static_cast<long long>(f), static_cast<long long>(s),
                        exact ? "" : " ~");
        }
    }
    if (finished.error != 0) {
        // The finish text names the step that failed: the source, the output's creation or a write.
        const std::string text = Orvik::toUtf8(finished.text);
        if (text.find("(cannot write the output: ") != std::string::npos)
            std::fprintf(stderr, "vlf filter: cannot write the filtered output: %s\n",
                         std::strerror(finished.error));
        else
            std::fprintf(stderr, "vlf filter: %s\n", text.c_str());
        file.Close();
        return 1;
    }
    if (!copy.empty() && !path.empty() && !copyFile(path, copy)) {
        std::fprintf(stderr, "vlf filter: cannot copy the output to '%s'\n", copy.c_str());
        return 1;
    }
    file.Close();
    return 0;
}

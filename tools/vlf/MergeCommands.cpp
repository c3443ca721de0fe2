// merge: files merged by time stamp or concatenated into one output.
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "Commands.h"
#include "engine/CodePages.h"
#include "engine/MergeJob.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// At file scope because a signal handler gets no pointer to the job. RunMerge sees it through
// job.stop, and cmdMerge reads it again to judge the result.
std::atomic<std::uint8_t> g_stop{0};

// Does no more than set the flag, as little else is allowed inside a signal handler.
extern "C" void onSignal(int) { g_stop.store(1); }

// A name of the code-page list, or "cpNNNN" for the list entry that names that number.
bool resolveEncoding(const std::string& given, std::u16string& name) {
    // An exact name wins over the "cp" form, and name is written only on success.
    const std::u16string wanted = Orvik::fromUtf8(given);
    const auto names = GetCodePageNames();
    for (const auto& n : names)
        if (n == wanted) {
            name = n;
            return true;
        }
    // "cp1252" gives the digits "1252" and matches an entry that contains "-1252)" or is named
    // "cp1252". The hyphen and the bracket keep "cp252" from matching that entry. The length test
    // makes sure something follows the prefix.
    if (given.size() > 2 && (given.compare(0, 2, "cp") == 0 || given.compare(0, 2, "CP") == 0)) {
        const std::u16string digits = wanted.substr(2);
        for (const auto& n : names)
            if (n.find(u"-" + digits + u")") != std::u16string::npos || n == u"cp" + digits) {
                name = n;
                return true;
            }
    }
    return false;
}

}  // namespace

int cmdMerge(const Args& argsIn) {
    Args args = argsIn;
    MergeJob job;
    std::string value;
    if (!takeOption(args, "--out", value)) {
        std::fprintf(stderr, "vlf merge: --out FILE is missing\n");
        return 2;
    }
    job.outputPath = Orvik::fromUtf8(value);
    job.mode = takeFlag(args, "--concat") ? 1 : 0;
    job.follow = takeFlag(args, "--follow");
    job.startAtEnd = takeFlag(args, "--start-at-end");
    while (takeOption(args, "--pattern", value)) job.patterns.push_back(Orvik::fromUtf8(value));
    // Keyed by input number, as the inputs are known only once all options are taken out of args.
    std::map<long long, std::u16string> prefixes;
    while (takeOption(args, "--prefix", value)) {
        // Only the first '=' splits: "2=a=b" gives the second input the prefix "a=b". A number
        // given twice keeps the last text.
        const auto eq = value.find('=');
        long long n = 0;
        if (eq == std::string::npos || !parseNumber(value.substr(0, eq), n) || n < 1) {
            std::fprintf(stderr, "vlf merge: bad prefix '%s' (N=TEXT, N counts the inputs from 1)\n",
                         value.c_str());
            return 2;
        }
        prefixes[n] = Orvik::fromUtf8(value.substr(eq + 1));
    }
    if (takeOption(args, "--idle", value)) {
        long long ms = 0;
        // The upper bound is 24 hours in milliseconds, which fits the 32-bit field.
        if (!parseNumber(value, ms) || ms < 0 || ms > 86400000) {
            std::fprintf(stderr, "vlf merge: bad idle time '%s'\n", value.c_str());
            return 2;
        }
        job.idleTimeout = static_cast<std::int32_t>(ms);
    }
    const bool hasEncoding = takeOption(args, "--encoding", value);
    // The mapping files are read only for an encoding that needs them.
    if (hasEncoding) {
        loadPages(args);
    } else {
        // Takes --dir and its value out of args, or they would be merged as input files.
        std::string unused;
        takeOption(args, "--dir", unused);
    }
    // Comes after loadPages, and value still holds the encoding name, as nothing is taken into it
    // in between.
    if (hasEncoding && !resolveEncoding(value, job.encodingName)) {
        std::fprintf(stderr, "vlf merge: unknown encoding '%s' (see vlf codepages)\n", value.c_str());
        return 2;
    }
    if (args.empty()) {
        std::fprintf(stderr, "vlf merge: no input files\n");
        return 2;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        MergeJob::Input in;
        in.name = Orvik::fromUtf8(args[i]);
        struct stat st {};
        // An input that stat can't find keeps the default size and still goes into the job.
        if (::stat(args[i].c_str(), &st) == 0) in.size = static_cast<std::uint64_t>(st.st_size);
        const auto p = prefixes.find(static_cast<long long>(i + 1));
        if (p != prefixes.end()) in.prefix = p->second;
        job.inputs.push_back(std::move(in));
    }

    // A following merge ends with SIGINT or SIGTERM, its output written.
    g_stop.store(0);
    // The flag is cleared before the handlers are set, so a signal that arrives from here on is
    // not wiped out.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    job.stop = &g_stop;
    // Shared by RunMerge and the reporter thread; it stays valid for both because the thread is
    // joined before this function returns.
    std::atomic<std::uint16_t> progress{0};
    job.progress = &progress;
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;  // guarded by lock
    std::thread reporter([&] {
        // No percentage equals -1, so the first value is shown even if it is 0; after that only
        // changes are printed.
        int shown = -1;
        std::unique_lock<std::mutex> hold(lock);
        while (!done) {
            const int p = progress.load();
            if (p != shown) std::fprintf(stderr, "progress %d%%\n", shown = p);
            // Gives up the lock while waiting, which lets the main thread set done. An early
            // wake-up only repeats the loop.
            wake.wait_for(hold, std::chrono::milliseconds(200));
        }
    });
    const bool ok = RunMerge(job);
    {
        // Set under the lock, so the reporter either sees it before it waits or is woken by the
        // notify; it need not sit out its 200 ms.
        std::lock_guard<std::mutex> hold(lock);
        done = true;
    }
    wake.notify_one();
    // Must come before every return below, as destroying a thread that is still joinable ends the
    // program.
    reporter.join();
    // A following merge that was stopped by a signal counts as a success even if RunMerge returned
    // false. Without --follow, a false result is an error, signal or not.
    if (!ok && !(job.follow && g_stop.load())) {
        std::fprintf(stderr, "vlf merge: %s\n", Orvik::toUtf8(job.error).c_str());
        return 1;
    }
    std::fprintf(stderr, "merged %zu inputs into %s\n", job.inputs.size(),
                 Orvik::toUtf8(job.outputPath).c_str());
    return 0;
}

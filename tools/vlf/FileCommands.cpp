/*
 * Two commands that work on a file's bytes and state, not on its lines. The read command checks
 * its ranges before it opens the file, then copies them raw to stdout and reports short reads,
 * counters and mirror details on stderr, so that the data stays unmixed. The check command keeps
 * one handle for a whole session driven by lines on stdin, and counts the uses it acquired so that
 * it can release them at the end.
 */
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <vector>

#include "Commands.h"
#include "engine/FileMirrorRegistry.h"
#include "engine/NetworkPath.h"
#include "engine/SectionFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

int cmdRead(const Args& argsIn) {
    Args args = argsIn;
    std::string value;
    long long section = 0;
    if (takeOption(args, "--section", value) && !parseNumber(value, section)) {
        std::fprintf(stderr, "vlf read: bad section start '%s'\n", value.c_str());
        return 2;
    }
    long long bufferOffset = -1;
    long long bufferCapacity = 0;
    // This option has two values, so it is searched for here, and all three words are erased to
    // leave only the file and its ranges.
    for (std::size_t i = 0; i + 2 < args.size(); ++i) {
        if (args[i] != "--buffer") continue;
        if (!parseNumber(args[i + 1], bufferOffset) || !parseNumber(args[i + 2], bufferCapacity)) {
            std::fputs("vlf read: --buffer takes OFFSET CAPACITY\n", stderr);
            return 2;
        }
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 3);
        break;
    }
    const bool counters = takeFlag(args, "--counters");
    const bool mirror = takeFlag(args, "--mirror");
    // One file plus pairs is an odd count: FILE 0 10 has 3 words and passes, FILE 0 10 50 has 4
    // and is refused.
    if (args.size() < 3 || args.size() % 2 == 0) {
        std::fputs("usage: vlf read FILE OFFSET LEN [OFFSET LEN ...] [--section S]\n", stderr);
        return 2;
    }
    std::vector<std::pair<long long, long long>> reads;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        long long offset = 0;
        long long length = 0;
        if (!parseNumber(args[i], offset) || !parseNumber(args[i + 1], length) || offset < 0 || length < 0) {
            std::fprintf(stderr, "vlf read: bad range '%s %s'\n", args[i].c_str(), args[i + 1].c_str());
            return 2;
        }
        reads.emplace_back(offset, length);
    }

    // Mirroring is on, as in the program: a network file system turns it on, --mirror forces it.
    SetForceNetworkPaths(mirror);
    std::atomic<bool> mirrorFlag{true};
    std::string tempPath;
    {
        // The file must be gone before the mirror's path is tested below, which shows whether the
        // release deleted it.
        SectionFile file(args[0], section, &mirrorFlag);
        if (sourceFailed("read", args[0], sourceError(file.GetHandle()))) return 1;
        ReadBuffer* window = nullptr;
        if (bufferOffset >= 0) {
            window = file.CreateReadBuffer(bufferCapacity, true);
            if (window != nullptr) FillReadBuffer(window, bufferOffset, false);
            // Leaves the filling of the window out of the counters, which then cover the requested
            // reads alone.
            file.ResetCounters();
        }
        // In pieces: a length is what was asked for, not what the file holds.
        constexpr long long kPiece = 1 << 20;
        std::vector<char> bytes;
        for (const auto& [offset, length] : reads) {
            bytes.resize(static_cast<std::size_t>(std::min(length, kPiece)));
            long long done = 0;
            while (done < length && !std::ferror(stdout)) {
                // A length of 2500000 is read as 1048576, 1048576 and 402848 bytes.
                const long long piece = std::min(length - done, kPiece);
                const std::int64_t n = file.Read(bytes.data(), piece, offset + done, true);
                if (n > 0) std::fwrite(bytes.data(), 1, static_cast<std::size_t>(n), stdout);
                done += std::max<std::int64_t>(n, 0);
                // A short or failed piece ends the range; without this, a read that returns 0
                // would repeat forever.
                if (n < piece) break;
            }
            if (done < length && !std::ferror(stdout))
                std::fprintf(stderr, "short read: %lld of %lld bytes at %lld\n", done, length, offset);
        }
        std::fflush(stdout);
        if (counters) {
            const auto c = file.GetCounters();
            std::fprintf(stderr, "disk reads: %lld, disk bytes: %lld, copied bytes: %lld\n",
                         static_cast<long long>(c.diskReads), static_cast<long long>(c.diskBytes),
                         static_cast<long long>(c.copiedBytes));
        }
        if (auto m = file.GetHandle().GetMirror()) {
            tempPath = m->TempPath();
            std::fputs("mirror ranges:", stderr);
            // The second number is the exclusive end: start 4096 with length 8192 prints
            // {4096,12288}.
            for (const auto& r : m->GetRanges())
                std::fprintf(stderr, " {%lld,%lld}", static_cast<long long>(r.start),
                             static_cast<long long>(r.start + r.length));
            std::fputs("\n", stderr);
        }
        if (window != nullptr) file.ReleaseReadBuffer(window);
    }
    if (!tempPath.empty()) {
        struct stat st {};
        std::fprintf(stderr, "mirror file after release: %s\n",
                     ::stat(tempPath.c_str(), &st) == 0 ? "kept" : "deleted");
    }
    return 0;
}

int cmdCheck(const Args& argsIn) {
    Args args = argsIn;
    const bool hold = takeFlag(args, "--hold");
    if (args.size() != 1) {
        std::fputs("usage: vlf check FILE [--hold]\n", stderr);
        return 2;
    }
    SharedFileHandle handle(args[0]);
    // Counts successful acquires only, so that each is matched by one release on every way out.
    int held = 0;
    if (hold && handle.Acquire() != -1) ++held;
    printUtf16(FileStateName(handle.FirstCheck()));
    std::fputs("\n", stdout);
    // Output to a pipe is buffered, so a caller waiting for the answer would not see it without
    // the flush.
    std::fflush(stdout);
    if (sourceFailed("check", args[0], sourceError(handle))) {
        while (held-- > 0) handle.ReleaseUse();
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit") break;
        if (line == "hold") {
            if (handle.Acquire() != -1) ++held;
            continue;
        }
        if (line == "release") {
            // A release with nothing held is ignored, which keeps the count from going negative.
            if (held > 0) {
                handle.ReleaseUse();
                --held;
            }
            continue;
        }
        // Any other line, even an empty one, asks for a new check; the end of the input works like
        // quit.
        printUtf16(FileStateName(handle.CheckChange(true)));
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
    while (held-- > 0) handle.ReleaseUse();
    return 0;
}

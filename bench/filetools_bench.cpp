// The whole-file tools against the system's own: mergeFiles against cat, compareFiles against
// cmp, loadFile against a plain open/fstat/read. Every pair works on the same generated files,
// read from the page cache after the first round.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "orvik/FileTools.h"
#include "orvik/TextConvert.h"

// Generates one set of log files in a temporary folder and times merging, comparing and loading
// them in process and through cat, cmp or plain system calls. Each benchmark fetches the shared
// set from files() ahead of its timed loop, so whichever runs first generates the data outside its
// measurement. The external programs go through run(), which spawns them and waits. The pairs stay
// comparable because both sides use the same paths, report the same byte count per iteration and
// are measured in wall time.
extern char** environ;

namespace {

constexpr std::int64_t kPartSize = 64 << 20;
constexpr int kParts = 4;

struct BenchFiles {
    std::string folder;
    std::vector<std::string> parts;  // kParts files of kPartSize
    std::string whole, wholeCopy;    // kParts * kPartSize each, equal content
    std::string target;
};

// Repeats a 101-byte line until the block reaches 1 MiB, which gives 10,382 lines or 1,048,582
// bytes, then writes that block until size is reached. The seed shifts the alphabet, so files with
// different seeds differ from their first byte, while equal seed and size give equal content.
void writeFile(const std::string& path, std::int64_t size, int seed) {
    std::string line;
    for (int i = 0; i < 100; ++i) line.push_back(static_cast<char>('a' + (i + seed) % 26));
    line.push_back('\n');
    std::string block;
    while (block.size() < (1 << 20)) block += line;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The block is not a divisor of the size, so the last write is cut: 64 MiB takes 63 whole
    // blocks and then 1,048,198 bytes, which ends the file in the middle of a line.
    for (std::int64_t done = 0; done < size; done += static_cast<std::int64_t>(block.size())) {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(size - done, static_cast<std::int64_t>(block.size())));
        if (::write(fd, block.data(), n) < 0) break;
    }
    ::close(fd);
}

// The static is initialised once, by the first call. It writes 256 MiB of parts and two files of
// 256 MiB, and the merged target adds another 256 MiB, so /tmp needs about 1 GiB free.
const BenchFiles& files() {
    static const BenchFiles f = [] {
        BenchFiles b;
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vuna-filetools-bench-XXXXXX";
        b.folder = ::mkdtemp(pattern);
        for (int i = 0; i < kParts; ++i) {
            b.parts.push_back(b.folder + "/part" + std::to_string(i) + ".log");
            writeFile(b.parts.back(), kPartSize, i);
        }
        b.whole = b.folder + "/whole.log";
        b.wholeCopy = b.folder + "/copy.log";
        // Both files use seed 0 and must stay identical: a difference would let a comparison stop
        // early and would be reported as an error.
        writeFile(b.whole, kPartSize * kParts, 0);
        writeFile(b.wholeCopy, kPartSize * kParts, 0);
        b.target = b.folder + "/merged.log";
        std::atexit([] { std::filesystem::remove_all(files().folder); });
        return b;
    }();
    return f;
}

// Runs a program with an argument vector, stdout into outPath (or /dev/null); its exit status.
int run(const std::vector<std::string>& argv, const std::string& outPath = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as descriptor 1 before the program starts, so this process keeps its own
    // stdout. O_TRUNC empties what an earlier iteration left.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the spawn; the list must end with a
    // null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Stays -1 if the spawn fails. Otherwise it holds the raw status word of waitpid, in which an
    // exit code of 1 is 256 on Linux, so callers should only test it against 0.
    int status = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

void BM_MergeFiles(benchmark::State& state) {
    const BenchFiles& f = files();
    std::vector<std::u16string> sources;
    for (const std::string& p : f.parts) sources.push_back(Orvik::fromUtf8(p));
    const std::u16string target = Orvik::fromUtf8(f.target);
    for (auto _ : state)
        if (!FileTools::mergeFiles(target, sources, false, nullptr, nullptr))
            state.SkipWithError("merge failed");
    state.SetBytesProcessed(state.iterations() * kPartSize * kParts);
}
BENCHMARK(BM_MergeFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cat(benchmark::State& state) {
    const BenchFiles& f = files();
    std::vector<std::string> argv{"cat"};
    argv.insert(argv.end(), f.parts.begin(), f.parts.end());
    for (auto _ : state)
        if (run(argv, f.target) != 0) state.SkipWithError("cat failed");
    state.SetBytesProcessed(state.iterations() * kPartSize * kParts);
}
// The copying happens in a child process, whose CPU time is not counted for this one; only real
// time shows the cost.
BENCHMARK(BM_Cat)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompareFiles(benchmark::State& state) {
    const BenchFiles& f = files();
    const std::u16string a = Orvik::fromUtf8(f.whole), b = Orvik::fromUtf8(f.wholeCopy);
    for (auto _ : state)
        if (!FileTools::compareFiles(a, b)) state.SkipWithError("files differ");
    // Doubled because two files are compared: 512 MiB per iteration.
    state.SetBytesProcessed(state.iterations() * kPartSize * kParts * 2);
}
BENCHMARK(BM_CompareFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Same comparison with the length passed in, here the full 268,435,456 bytes of either file, so
// the rate can be set beside the call without it.
void BM_CompareFilesByLength(benchmark::State& state) {
    const BenchFiles& f = files();
    const std::u16string a = Orvik::fromUtf8(f.whole), b = Orvik::fromUtf8(f.wholeCopy);
    for (auto _ : state)
        if (!FileTools::compareFiles(a, b, kPartSize * kParts)) state.SkipWithError("files differ");
    state.SetBytesProcessed(state.iterations() * kPartSize * kParts * 2);
}
BENCHMARK(BM_CompareFilesByLength)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cmp(benchmark::State& state) {
    const BenchFiles& f = files();
    // The -s option keeps cmp silent and leaves the answer in its exit code, which is 0 only for
    // equal files.
    for (auto _ : state)
        if (run({"cmp", "-s", f.whole, f.wholeCopy}) != 0) state.SkipWithError("cmp failed");
    state.SetBytesProcessed(state.iterations() * kPartSize * kParts * 2);
}
BENCHMARK(BM_Cmp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFile(benchmark::State& state) {
    const std::u16string path = Orvik::fromUtf8(files().whole);
    for (auto _ : state) {
        // The vector is created and freed inside the loop, so allocation counts here just as it
        // does in BM_PlainRead.
        std::vector<std::uint8_t> bytes = FileTools::loadFile(path);
        benchmark::DoNotOptimize(bytes.data());
        if (bytes.size() != static_cast<std::size_t>(kPartSize * kParts)) state.SkipWithError("short load");
    }
    state.SetBytesProcessed(state.iterations() * kPartSize * kParts);
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainRead(benchmark::State& state) {
    const std::string& path = files().whole;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct stat st {};
        fstat(fd, &st);
        // Sizing the vector also zeroes it, so every byte is written once before read fills it;
        // that is part of the measured time.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        // read may return fewer bytes than asked for, so the loop goes on from done until the
        // buffer is full.
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * kPartSize * kParts);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// What reading a file in the page cache costs the index pass, read against mapped: THREADS
// threads take 8 MiB ranges of FILE in turn and count their line feeds with the engine's counter,
// the bytes either read (pread into a buffer of each thread's own, the kernel copying them) or
// mapped (mmap of the range, optionally populated up front). The ways run in turn, RUNS times;
// each prints its median, its best and the load average.
//   engine_page_copy_bench FILE [THREADS] [RUNS]
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/BlockLineCounter.h"

namespace {

constexpr std::int64_t kRange = 8 << 20;

enum class Way { Read, Map, MapPopulate };

const char* Name(Way way) {
    switch (way) {
        case Way::Read:
            return "pread into a buffer";
        case Way::Map:
            return "mmap";
        case Way::MapPopulate:
            return "mmap, MAP_POPULATE";
    }
    return "";
}

// The line feeds of the file and the seconds it took.
std::pair<std::uint64_t, double> Pass(int fd, std::int64_t size, int threads, Way way) {
    std::atomic<std::int64_t> next{0};
    std::atomic<std::uint64_t> total{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            std::vector<std::uint8_t> buffer(way == Way::Read ? std::size_t(kRange) : 0);
            std::uint64_t lines = 0;
            for (;;) {
                const std::int64_t at = next.fetch_add(kRange);
                if (at >= size) break;
                const std::size_t length = std::size_t(std::min(kRange, size - at));
                if (way == Way::Read) {
                    std::size_t done = 0;
                    while (done < length) {
                        const ssize_t got =
                            ::pread(fd, buffer.data() + done, length - done, at + std::int64_t(done));
                        if (got <= 0) std::abort();
                        done += std::size_t(got);
                    }
                    lines += vuna::BlockLineCounter::Count8(buffer.data(), length).lineFeeds;
                } else {
                    void* map = ::mmap(nullptr, length, PROT_READ,
                                       MAP_PRIVATE | (way == Way::MapPopulate ? MAP_POPULATE : 0), fd, at);
                    if (map == MAP_FAILED) std::abort();
                    lines += vuna::BlockLineCounter::Count8(static_cast<const std::uint8_t*>(map), length)
                                 .lineFeeds;
                    ::munmap(map, length);
                }
            }
            total += lines;
        });
    }
    for (std::thread& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {total.load(), seconds};
}

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [THREADS] [RUNS]\n", argv[0]);
        return 2;
    }
    const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const Way ways[] = {Way::Read, Way::Map, Way::MapPopulate};
    std::vector<std::vector<double>> seconds(std::size(ways));
    std::vector<double> loads(std::size(ways));
    std::uint64_t lines = 0;
    for (int run = 0; run < runs; ++run) {
        for (std::size_t w = 0; w < std::size(ways); ++w) {
            const auto [count, s] = Pass(fd, st.st_size, threads, ways[w]);
            if (lines != 0 && count != lines) {
                std::fprintf(stderr, "%s counted %llu line feeds, not %llu\n", Name(ways[w]),
                             (unsigned long long)count, (unsigned long long)lines);
                return 1;
            }
            lines = count;
            seconds[w].push_back(s);
            loads[w] = LoadAverage();
        }
    }
    std::printf("%lld bytes, %llu line feeds, %d threads, counter %s, median of %d\n", (long long)st.st_size,
                (unsigned long long)lines, threads, vuna::BlockLineCounter::Implementation(), runs);
    std::printf("| %-22s | %8s | %8s | %6s | %5s |\n", "way", "median s", "best s", "GB/s", "load");
    for (std::size_t w = 0; w < std::size(ways); ++w) {
        std::vector<double> t = seconds[w];
        std::sort(t.begin(), t.end());
        const double median = t[t.size() / 2];
        std::printf("| %-22s | %8.3f | %8.3f | %6.1f | %5.2f |\n", Name(ways[w]), median, t.front(),
                    double(st.st_size) / median / 1e9, loads[w]);
    }
    ::close(fd);
    return 0;
}

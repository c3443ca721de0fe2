// The log view against the size of its file, on the offscreen platform: the first screen
// (construction to the painted surface) of generated logs of 10 MB and 1 GB (10 GB with
// VUNA_BENCH_10GB=1) and of a file holding one 64 MiB line; the cost of moving down by one page
// at the start and at random places; and, while scrolling over the 64 MiB line, how long a message
// posted from another thread waits for its answer. Prints medians with the ratios of the largest
// file to the smallest, and the load average before and after.
//
// The files are made once under $VUNA_BENCH_DIR (default $TMPDIR/vuna-view-bench) and kept for
// later runs; remove the folder to get rid of them.

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/controls/MessageBox.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/CLargeFileView.h"
#include "ViewBenchSupport.h"

namespace {

using viewbench::Clock;
using viewbench::LoadAverage;
using viewbench::Median;
using viewbench::Ms;

// Log lines of 60 to 200 bytes with time stamps, levels and words, until the size is reached.
void WriteLog(const std::filesystem::path& path, uint64_t bytes) {
    static const char* const kLevels[] = {"INFO ", "DEBUG", "WARN ", "ERROR"};
    static const char* const kWords[] = {"request", "served", "cache",  "miss",    "user",
                                         "session", "opened", "closed", "timeout", "retry",
                                         "queue",   "worker", "bytes",  "from"};
    std::ofstream out(path, std::ios::binary);
    std::mt19937 random(17);
    std::string buffer;
    buffer.reserve(1 << 20);
    uint64_t written = 0;
    uint64_t n = 0;
    char stamp[64];
    while (written < bytes) {
        const uint64_t ms = n * 7;
        std::snprintf(stamp, sizeof stamp, "2026-12-31 %02u:%02u:%02u.%03u %s [%02u] ",
                      unsigned(ms / 3600000 % 24), unsigned(ms / 60000 % 60), unsigned(ms / 1000 % 60),
                      unsigned(ms % 1000), kLevels[random() % 4], unsigned(random() % 16));
        std::string line = stamp;
        const size_t words = 4 + random() % 24;
        for (size_t w = 0; w < words; ++w) {
            line += kWords[random() % 14];
            line += ' ';
        }
        line += "id=" + std::to_string(n) + "\n";
        buffer += line;
        written += line.size();
        ++n;
        if (buffer.size() >= (1u << 20)) {
            out.write(buffer.data(), std::streamsize(buffer.size()));
            buffer.clear();
        }
    }
    out.write(buffer.data(), std::streamsize(buffer.size()));
}

// 20 short lines, one line of 64 MiB, 2000 short lines.
void WriteLongLine(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 20; ++i) out << "before the long line " << i << "\n";
    std::string chunk(1 << 20, 'x');
    for (size_t i = 0; i < chunk.size(); i += 64) chunk[i] = char('a' + (i / 64) % 26);
    for (int i = 0; i < 64; ++i) out.write(chunk.data(), std::streamsize(chunk.size()));
    out << "\n";
    for (int i = 0; i < 2000; ++i) out << "after the long line " << i << "\n";
}

struct BenchFile {
    std::string name;
    std::filesystem::path path;
};

// A log of at least bytes, or with longLine the file of the long line; an earlier run's file of
// the size is taken as it is.
std::filesystem::path MakeFile(const std::filesystem::path& dir, const std::string& name, uint64_t bytes,
                               bool longLine = false) {
    const std::filesystem::path path = dir / name;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) >= bytes) {
        return path;
    }
    std::fprintf(stderr, "making %s ...\n", path.c_str());
    if (longLine) {
        WriteLongLine(path);
    } else {
        WriteLog(path, bytes);
    }
    return path;
}

// The per-file window's place: a top-level host and a plain child in which the view lives.
struct Host {
    plat::Window frame;
    plat::Window fileWindow;
    Host() {
        frame.Create({}, {0, 0, 1000, 700}, u"bench", plat::WS_POPUP | plat::WS_VISIBLE);
        fileWindow.Create(frame.GetHwnd(), {0, 0, 1000, 700}, u"", plat::WS_CHILD | plat::WS_VISIBLE);
    }
};

CIRecentFileSetting NewEntry(const std::u16string& path) {
    CIRecentFileSetting entry(GetConfigFactory()->CreateConfigObject(::RecentFileSetting::kTypeId), false);
    entry.setFilePath(path.c_str());
    entry.setCurrentPath(path.c_str());
    return entry;
}

// Construction, window, content and the first paint: what a user waits for.
std::unique_ptr<vuna::CLargeFileView> Open(Host& host, const std::filesystem::path& path, double* ms) {
    const std::u16string wide = Orvik::fromUtf8(path.string());
    const CIRecentFileSetting entry = NewEntry(wide);
    const auto start = Clock::now();
    auto view = std::make_unique<vuna::CLargeFileView>(wide, entry, 0);
    view->Create(host.fileWindow.GetHwnd(), {0, 0, 1000, 700});
    view->InitializeContent();
    plat::UpdateWindow(view->GetHwnd());
    if (ms) *ms = Ms(Clock::now() - start);
    return view;
}

void Close(std::unique_ptr<vuna::CLargeFileView>& view) {
    view->StopFilter();
    view->OnLineFileEvents();
    view->OnFinalMessage();
    plat::DestroyWindow(view->GetHwnd());
    view.reset();
    plat::MessageQueue::ProcessPending();
}

bool WaitIndexed(vuna::CLargeFileView& view, int seconds) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (!view.AreLinePositionsValid() && Clock::now() < until) {
        plat::MessageQueue::ProcessPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    plat::MessageQueue::ProcessPending();
    return view.AreLinePositionsValid();
}

// One page further from top (not timed: the setup), then painted; the page move is timed.
double PageDown(vuna::CLargeFileView& view, int64_t top) {
    view.SetTopLine(top, -1);
    plat::UpdateWindow(view.GetHwnd());
    const int32_t page = view.GetLayout().panes[0].visibleLines;
    const auto start = Clock::now();
    view.SetTopLine(top + page, -1);
    plat::UpdateWindow(view.GetHwnd());
    return Ms(Clock::now() - start);
}

// Receives the posts of the latency probe: wParam is the post's steady-clock time in ns.
class Receiver : public plat::Window {
public:
    std::vector<double> waits;
    plat::MsgId msg = plat::RegisterWindowMessage(u"ViewBench::Probe");
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId m, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (m == msg) {
            const int64_t now =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
            waits.push_back(double(now - int64_t(wParam)) / 1e6);
            result = 0;
            return true;
        }
        return Window::ProcessWindowMessage(hwnd, m, wParam, lParam, result, mapId);
    }
};

struct Row {
    std::string name;
    double mb = 0;
    int64_t lines = 0;
    double firstScreen = 0, firstScreenMax = 0;
    // Lines read for the first screen: the measure covers a painted page, not an empty window.
    uint64_t firstScreenLines = 0;
    double pageStart = 0, pageRandom = 0, pageRandomMax = 0;
};

}  // namespace

int main(int argc, char** argv) {
    viewbench::Environment environment(argc, argv);
    const std::filesystem::path& dir = environment.dir;
    std::vector<BenchFile> files = {
        {"10 MB", MakeFile(dir, "log-10MB.log", 10ull << 20)},
        {"1 GB", MakeFile(dir, "log-1GB.log", 1ull << 30)},
    };
    if (getenv("VUNA_BENCH_10GB")) files.push_back({"10 GB", MakeFile(dir, "log-10GB.log", 10ull << 30)});
    files.push_back({"64 MiB line", MakeFile(dir, "long-line.log", (64ull << 20) + 1, true)});

    std::printf("load average before: %s\n", LoadAverage().c_str());
    std::vector<Row> rows;
    std::mt19937_64 random(5);
    double latencyMax = 0, latencyMedian = 0, longStep = 0;
    size_t latencyCount = 0;
    for (const BenchFile& file : files) {
        Host host;
        Row row;
        row.name = file.name;
        row.mb = double(std::filesystem::file_size(file.path)) / 1048576.0;
        // The first screen, ten times; each open starts a new view over a file in the page cache.
        std::vector<double> opens;
        for (int i = 0; i < 11; ++i) {
            double ms = 0;
            auto view = Open(host, file.path, &ms);
            if (i > 0) opens.push_back(ms);  // the first run only brings the file's start into memory
            row.firstScreenLines = view->PreparedLineCount();
            Close(view);
        }
        row.firstScreen = Median(opens);
        row.firstScreenMax = *std::max_element(opens.begin(), opens.end());

        auto view = Open(host, file.path, nullptr);
        if (!WaitIndexed(*view, 300))
            std::fprintf(stderr, "%s: not indexed after 300 s\n", file.name.c_str());
        row.lines = view->GetLineCount();
        const int32_t page = view->GetLayout().panes[0].visibleLines;
        std::vector<double> start, places;
        for (int i = 0; i < 50; ++i) start.push_back(PageDown(*view, 0));
        const int64_t last = std::max<int64_t>(row.lines - 2 * page, 1);
        for (int i = 0; i < 200; ++i) places.push_back(PageDown(*view, int64_t(random() % uint64_t(last))));
        row.pageStart = Median(start);
        row.pageRandom = Median(places);
        row.pageRandomMax = *std::max_element(places.begin(), places.end());

        if (file.name == "64 MiB line") {
            // Line by line over the long line and back while another thread posts every 5 ms.
            Receiver receiver;
            receiver.Create({}, {0, 0, 10, 10}, u"probe", plat::WS_POPUP);
            std::atomic<bool> stop{false};
            std::thread poster([&] {
                while (!stop.load()) {
                    const int64_t now =
                        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                            .count();
                    plat::PostMessage(receiver.GetHwnd(), receiver.msg, plat::WParam(now), 0);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
            std::vector<double> steps;
            for (int round = 0; round < 10; ++round) {
                for (int64_t top = 0; top < 80; ++top) {
                    const auto t = Clock::now();
                    view->SetTopLine(round % 2 ? 80 - top : top, -1);
                    plat::UpdateWindow(view->GetHwnd());
                    steps.push_back(Ms(Clock::now() - t));
                    plat::MessageQueue::ProcessPending();
                }
            }
            stop = true;
            poster.join();
            plat::MessageQueue::ProcessPending();
            latencyCount = receiver.waits.size();
            latencyMax =
                receiver.waits.empty() ? 0 : *std::max_element(receiver.waits.begin(), receiver.waits.end());
            latencyMedian = Median(receiver.waits);
            longStep = Median(steps);
            plat::DestroyWindow(receiver.GetHwnd());
        }
        Close(view);
        rows.push_back(row);
        std::printf(
            "%-12s %9.1f MB %11lld lines  first screen %7.2f ms (max %7.2f, %llu rows)  page down: start "
            "%6.3f ms, random %6.3f ms (max %6.3f)   load %s\n",
            row.name.c_str(), row.mb, (long long)row.lines, row.firstScreen, row.firstScreenMax,
            (unsigned long long)row.firstScreenLines, row.pageStart, row.pageRandom, row.pageRandomMax,
            LoadAverage().c_str());
        std::fflush(stdout);
    }
    const auto ratio = [&](double Row::*field) {
        double lo = 1e30, hi = 0;
        for (const Row& r : rows) {
            lo = std::min(lo, r.*field);
            hi = std::max(hi, r.*field);
        }
        return lo > 0 ? hi / lo : 0;
    };
    // The log files only: the long-line file is no size step.
    const auto sizeRatio = [&](double Row::*field) {
        const Row* small = &rows.front();
        const Row* large = small;
        for (const Row& r : rows) {
            if (r.name != "64 MiB line" && r.mb > large->mb) large = &r;
        }
        return small->*field > 0 ? large->*field / small->*field : 0;
    };
    std::printf("first screen: largest / smallest log %.2f, slowest / fastest of all %.2f\n",
                sizeRatio(&Row::firstScreen), ratio(&Row::firstScreen));
    std::printf("page down at random places: largest / smallest log %.2f, slowest / fastest of all %.2f\n",
                sizeRatio(&Row::pageRandom), ratio(&Row::pageRandom));
    std::printf(
        "scrolling over the 64 MiB line: step %.3f ms; %zu posted messages answered after median %.3f ms, "
        "max %.3f ms\n",
        longStep, latencyCount, latencyMedian, latencyMax);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    plat::SetMessageBoxHook({});
    config::SetAppConfigRoot(nullptr);
    vuna::AppearanceManager::Shutdown();
    plat::ShutdownWindows();
    return 0;
}

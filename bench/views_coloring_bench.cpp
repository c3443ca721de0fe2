// The colours of the log view on the offscreen platform: a full screen of 60 rows of
// 200-character lines painted with 50 active highlight rules (25 plain texts, 25 regular
// expressions, MultiHighlight on) and IP highlighting, against the same screen with neither; then
// a screen whose rows are each a 64 MiB line under the same colours, scrolled while another thread
// posts a message every 5 ms, with how long the posts wait for their answer. Prints medians with
// the load average beside them.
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

constexpr int kRows = 60;
// The number of rules of each kind: MakeFilter builds twice as many, and ShortLine draws its word
// and code numbers from it. The printed results say "50 rules" as fixed text, so a change here
// needs one there.
constexpr int kRules = 25;
// The view's height for 60 rows of the default font at 96 DPI.
constexpr int kScreenHeight = 866;

// One line of exactly 200 characters: a time stamp, a level, and words among which the rules'
// texts, user names and addresses occur.
std::string ShortLine(std::mt19937& random, uint64_t n) {
    static const char* const kLevels[] = {"INFO ", "DEBUG", "WARN ", "ERROR"};
    char head[96];
    // n counts as milliseconds after 10:00, so n = 61234 is stamped 10:01:01.234. Minutes wrap
    // after an hour's worth of lines.
    std::snprintf(head, sizeof head, "2026-12-31 10:%02u:%02u.%03u %s from 10.%u.%u.%u ",
                  unsigned(n / 60000 % 60), unsigned(n / 1000 % 60), unsigned(n % 1000),
                  kLevels[random() % 4], unsigned(random() % 4), unsigned(random() % 8),
                  unsigned(random() % 250));
    std::string line = head;
    while (line.size() < 200) {
        switch (random() % 4) {
            case 0:
                // Numbers run from 0 to 49 while the plain rule texts end at word24, so the text
                // also holds words that equal no rule's text.
                line += "word" + std::to_string(random() % (2 * kRules)) + " ";
                break;
            case 1:
                line += "user" + std::to_string(random() % 1000) + " ";
                break;
            case 2:
                line +=
                    "code" + std::to_string(random() % kRules) + "=" + std::to_string(random() % 99) + " ";
                break;
            default:
                line += "took " + std::to_string(random() % 500) + " ms ";
                break;
        }
    }
    line.resize(200);
    return line + "\n";
}

void WriteShortLines(const std::filesystem::path& path, int64_t lines) {
    // Binary mode keeps the line feed at one byte, and the fixed seed below repeats the same
    // random sequence whenever the file has to be made again.
    std::ofstream out(path, std::ios::binary);
    std::mt19937 random(23);
    for (int64_t i = 0; i < lines; ++i) out << ShortLine(random, uint64_t(i));
}

// lines lines of 64 MiB each; every line is the short lines' text over and over.
void WriteLongLines(const std::filesystem::path& path, int lines) {
    std::ofstream out(path, std::ios::binary);
    std::mt19937 random(29);
    std::string chunk;
    // Builds 1 MiB of text once and writes it 64 times per line, so memory use stays small however
    // many rows are asked for.
    while (chunk.size() < (1u << 20)) {
        std::string s = ShortLine(random, chunk.size());
        // ShortLine ends its text with a line feed; turned into a space, it no longer breaks the
        // 64 MiB line into short ones.
        s.back() = ' ';
        chunk += s;
    }
    // The last piece overshoots 1 MiB; without the cut the row would not be exactly 64 MiB.
    chunk.resize(1u << 20);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < 64; ++i) out.write(chunk.data(), std::streamsize(chunk.size()));
        out << "\n";
    }
}

std::filesystem::path MakeFile(const std::filesystem::path& dir, const std::string& name, uint64_t bytes,
                               void (*write)(const std::filesystem::path&)) {
    const std::filesystem::path path = dir / name;
    std::error_code ec;
    // A file of at least the expected size is taken as it is, without a look at its content. A
    // shorter one, such as one left by an interrupted run, is written anew. Changing what the
    // writers produce without changing the size or name therefore has no effect until the old file
    // is deleted.
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) >= bytes) return path;
    std::fprintf(stderr, "making %s ...\n", path.c_str());
    write(path);
    return path;
}

// A frame and its per-file child, tall enough for 60 rows.
struct Host {
    plat::Window frame;
    plat::Window fileWindow;
    Host() {
        frame.Create({}, {0, 0, 1800, 1300}, u"bench", plat::WS_POPUP | plat::WS_VISIBLE);
        // The frame has to exist first, since its handle is the parent of this window.
        fileWindow.Create(frame.GetHwnd(), {0, 0, 1800, 1300}, u"", plat::WS_CHILD | plat::WS_VISIBLE);
    }
};

CIRecentFileSetting NewEntry(const std::u16string& path) {
    CIRecentFileSetting entry(GetConfigFactory()->CreateConfigObject(::RecentFileSetting::kTypeId), false);
    entry.setFilePath(path.c_str());
    entry.setCurrentPath(path.c_str());
    return entry;
}

// Creates the view inside the host's child window, loads its content and paints once, so that this
// first paint falls outside the measurements. Indexing may still be going on at return; callers
// use WaitIndexed before they rely on the line count.
std::unique_ptr<vuna::CLargeFileView> Open(Host& host, const std::filesystem::path& path, int height) {
    const std::u16string wide = Orvik::fromUtf8(path.string());
    auto view = std::make_unique<vuna::CLargeFileView>(wide, NewEntry(wide), 0);
    view->Create(host.fileWindow.GetHwnd(), {0, 0, 1800, height});
    view->InitializeContent();
    plat::UpdateWindow(view->GetHwnd());
    return view;
}

// Winds the view down while its window and object both still exist: the handle for DestroyWindow
// is read from the view, so the reset comes after it. Messages still queued are processed last.
// The caller's pointer is null afterwards.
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
    // Polls every 2 ms and processes messages in between, since this thread is also the one that
    // serves the windows. The result comes from a last test of the view, not from the clock, so an
    // index completed right at the deadline still counts.
    while (!view.AreLinePositionsValid() && Clock::now() < until) {
        plat::MessageQueue::ProcessPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    plat::MessageQueue::ProcessPending();
    return view.AreLinePositionsValid();
}

// 25 plain texts and 25 regular expressions, all active, inline, MultiHighlight on.
CIStoredHighlightFilter MakeFilter(CIAppConfig& root) {
    CIStoredHighlightFilter filter = root.getGallery().createHighlightFilter();
    filter.setName(u"bench");
    filter.setMultiHighlight(true);
    // The first 25 rules are plain texts, the rest regular expressions: i = 3 gives word3 with
    // type 0, i = 28 gives code3=\d+|user3\d* with type 1. Every tenth rule, five in all, also
    // colours the full line.
    for (int i = 0; i < 2 * kRules; ++i) {
        CIHighlightSetting rule = filter.createHighlightSetting();
        rule.setActive(true);
        rule.setFullLine(i % 10 == 0);
        rule.setInlineHighlight(true);
        // Fifteen greys in turn, from 0x101010 at i = 0 to 0xF0F0F0 at i = 14. The factor stops at
        // 15 because 16 would carry from one colour byte into the next.
        rule.setBackground(int32_t(0x101010u * uint32_t(i % 15 + 1)));
        rule.setForeground(0x000001);
        CIFindSetting match = rule.getMatch();
        const std::string text = i < kRules ? "word" + std::to_string(i)
                                            : "code" + std::to_string(i - kRules) + "=\\d+|user" +
                                                  std::to_string(i - kRules) + "\\d*";
        match.setExpression(Orvik::fromUtf8(text).c_str());
        match.setType(i < kRules ? 0 : 1);
    }
    return filter;
}

// A null filter means the bare screen: IP highlighting goes off and an empty filter replaces the
// rules. The closing UpdateWindow paints the change here, so that its cost does not land in the
// first timed paint.
void SetColours(CIAppConfig& root, vuna::CLargeFileView& view, const CIStoredHighlightFilter* filter) {
    root.getAppearance().setIpHighlighting(filter != nullptr);
    view.SetHighlightFilter(filter ? *filter : CIStoredHighlightFilter());
    view.UpdateViewSettings(4);
    plat::UpdateWindow(view.GetHwnd());
}

// Each screen starts at another place of the file, so no row is prepared before it is painted.
std::vector<double> PaintScreens(vuna::CLargeFileView& view, int64_t lines, int count, uint64_t seed) {
    // The same seed gives the same sequence of top lines, which lets the caller time both colour
    // settings on identical screens.
    std::mt19937_64 random(seed);
    std::vector<double> times;
    const int32_t page = view.GetLayout().panes[0].visibleLines;
    // At least 1, because it is used as a divisor and a file shorter than a page would give zero
    // or less. With 100,000 lines and a page of 60 it is 99,940, so tops run from 0 to 99,939.
    const int64_t last = std::max<int64_t>(lines - page, 1);
    for (int i = 0; i < count; ++i) {
        const int64_t top = int64_t(random() % uint64_t(last));
        const auto start = Clock::now();
        view.SetTopLine(top, -1);
        // Invalidates everything, so that a full screen is painted whatever the move of the top
        // line left valid; UpdateWindow then paints before the clock is read.
        view.InvalidateAll();
        plat::UpdateWindow(view.GetHwnd());
        times.push_back(Ms(Clock::now() - start));
    }
    return times;
}

// Receives the posts of the latency probe: wParam is the post's steady-clock time in ns.
class Receiver : public plat::Window {
public:
    std::vector<double> waits;
    plat::MsgId msg = plat::RegisterWindowMessage(u"ColoringBench::Probe");
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId m, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        // Takes the probe's message and records its wait in milliseconds: a post made 3,500,000 ns
        // ago adds 3.5. Sender and receiver must read the same steady clock for the difference to
        // mean anything. Other messages go on to the base class.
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

}  // namespace

int main(int argc, char** argv) {
    viewbench::Environment environment(argc, argv);
    // A reference into environment, which therefore has to outlive all uses of the folder.
    const std::filesystem::path& dir = environment.dir;
    CIAppConfig& root = environment.Root();
    // Rows of 64 MiB: VUNA_BENCH_LONG_ROWS of them (default 8, a 512 MiB file).
    const int longRows =
        getenv("VUNA_BENCH_LONG_ROWS") ? std::max(1, atoi(getenv("VUNA_BENCH_LONG_ROWS"))) : 8;
    // MakeFile takes a plain function pointer, and only a lambda without captures converts to one.
    // A static can be used inside such a lambda without being captured; the local longRows could
    // not be passed in that way.
    static int s_longRows = longRows;
    const auto shortPath = MakeFile(dir, "lines-200.log", 100000ull * 201,
                                    [](const std::filesystem::path& p) { WriteShortLines(p, 100000); });
    // The row count is part of the name, so runs with different counts keep separate files. Each
    // row is 64 MiB plus its line feed: 8 rows make 536,870,920 bytes.
    const auto longPath = MakeFile(dir, "long-rows-" + std::to_string(longRows) + ".log",
                                   uint64_t(longRows) * ((64ull << 20) + 1),
                                   [](const std::filesystem::path& p) { WriteLongLines(p, s_longRows); });
    const CIStoredHighlightFilter filter = MakeFilter(root);

    std::printf("load average before: %s\n", LoadAverage().c_str());
    {
        // Declared before the view, so the parent windows are destroyed after it; Close has
        // already taken the view down by then.
        Host host;
        auto view = Open(host, shortPath, kScreenHeight);
        // A timeout is only reported; the measurement goes on with the lines known so far, so
        // figures after this message may not cover the whole file.
        if (!WaitIndexed(*view, 120)) std::fprintf(stderr, "the 200-character file was not indexed\n");
        const int64_t lines = view->GetLineCount();
        const int32_t page = view->GetLayout().panes[0].visibleLines;
        std::vector<double> plain, coloured;
        // Alternating rounds, so that a change of the machine's load falls on both sides.
        for (int round = 0; round < 6; ++round) {
            // Both sides of a round use the round number as seed and so paint the same 40 screens.
            // Six rounds give 240 paints for each side.
            SetColours(root, *view, nullptr);
            const auto a = PaintScreens(*view, lines, 40, uint64_t(round));
            plain.insert(plain.end(), a.begin(), a.end());
            SetColours(root, *view, &filter);
            const auto b = PaintScreens(*view, lines, 40, uint64_t(round));
            coloured.insert(coloured.end(), b.begin(), b.end());
        }
        const double p = Median(plain), c = Median(coloured);
        std::printf(
            "screen of %d rows x 200 characters: no rules %.3f ms (max %.3f), 50 rules + IP %.3f ms "
            "(max %.3f), ratio %.2f   load %s\n",
            page, p, *std::max_element(plain.begin(), plain.end()), c,
            *std::max_element(coloured.begin(), coloured.end()), p > 0 ? c / p : 0, LoadAverage().c_str());
        // Shows this result before the long-row part starts, even when the output goes to a pipe
        // or a file and is buffered.
        std::fflush(stdout);
        Close(view);
    }
    {
        Host host;
        auto view = Open(host, longPath, kScreenHeight);
        if (!WaitIndexed(*view, 600)) std::fprintf(stderr, "the long-row file was not indexed\n");
        const int64_t lines = view->GetLineCount();
        const int32_t page = view->GetLayout().panes[0].visibleLines;
        // Without colours first: what the rows cost before a rule runs.
        for (const CIStoredHighlightFilter* colours :
             {static_cast<const CIStoredHighlightFilter*>(nullptr), &filter}) {
            SetColours(root, *view, colours);
            // A new receiver for each pass, so the waits with rules are not mixed with those
            // without.
            Receiver receiver;
            receiver.Create({}, {0, 0, 10, 10}, u"probe", plat::WS_POPUP);
            std::atomic<bool> stop{false};
            std::thread poster([&] {
                // Runs on its own thread and posts about every 5 ms regardless of how busy the
                // painting thread is, so a long paint shows up as a long wait. It uses receiver
                // and stop by reference, so it must be joined before either goes out of scope.
                while (!stop.load()) {
                    const int64_t now =
                        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                            .count();
                    plat::PostMessage(receiver.GetHwnd(), receiver.msg, plat::WParam(now), 0);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
            std::vector<double> steps;
            for (int round = 0; round < 20; ++round) {
                const auto t = Clock::now();
                view->SetTopLine(round % std::max<int64_t>(lines, 1), -1);
                view->InvalidateAll();
                plat::UpdateWindow(view->GetHwnd());
                steps.push_back(Ms(Clock::now() - t));
                // Answers the probes gathered during the step, after the step's time has been
                // taken, so that this work is not counted as painting.
                plat::MessageQueue::ProcessPending();
            }
            // Order matters here: once the poster has been joined nothing more can be posted, so
            // the pass below handles the last probes while the receiver's window still exists, and
            // waits no longer changes when it is read.
            stop = true;
            poster.join();
            plat::MessageQueue::ProcessPending();
            // With no probe answered, max_element would return the end iterator, which must not be
            // dereferenced.
            const double waitMax =
                receiver.waits.empty() ? 0 : *std::max_element(receiver.waits.begin(), receiver.waits.end());
            std::printf(
                "screen of %lld rows of 64 MiB (%d rows fit), %s: paint %.3f ms (max %.3f); "
                "%zu posted messages answered after median %.3f ms, max %.3f ms   load %s\n",
                (long long)lines, page, colours ? "50 rules + IP" : "no rules", Median(steps),
                *std::max_element(steps.begin(), steps.end()), receiver.waits.size(), Median(receiver.waits),
                waitMax, LoadAverage().c_str());
            std::fflush(stdout);
            plat::DestroyWindow(receiver.GetHwnd());
        }
        Close(view);
    }
    std::printf("load average after: %s\n", LoadAverage().c_str());
    // By now both blocks have closed their views and dropped their host windows, so the shared
    // configuration, appearance and window layer are taken down with no view of this program left
    // to use them.
    plat::SetMessageBoxHook({});
    config::SetAppConfigRoot(nullptr);
    vuna::AppearanceManager::Shutdown();
    plat::ShutdownWindows();
    return 0;
}

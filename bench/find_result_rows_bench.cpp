// The find result pane at depth: a screen of rows at row 5,000,000 of a find with 10,000,000
// matches in which only every 10,000th matched line has a time stamp, so that the delta of most
// rows walks back to the nearest earlier timed match. Prints the median time per screen (row
// records built anew, match-time cache empty) and the load average before and after.
// VUNA_BENCH_MATCHES sets the number of matches (every line matches); the file is made once
// under $VUNA_BENCH_DIR (default $TMPDIR/vuna-view-bench) and kept.

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ViewBenchSupport.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "engine/VirtualLineFile.h"
#include "find/CFindResultView.h"
#include "orvik/TextConvert.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/CLargeFileView.h"
#include "views/ToolbarClientWindow.h"

namespace {

using viewbench::Clock;
using viewbench::Ms;

// Builds a log in which every line matches, opens it in a real file view, runs a find over it and
// times the result pane's cell queries for one screen in the middle of the matches. The steps
// depend on each other: the view must have its line positions before the find starts, and the find
// must end and be committed before the pane is attached and scrolled. Waiting is done by polling
// while the message queue is kept moving. Only the cell queries are timed, not the painting.
constexpr int64_t kTimedEvery = 10000;

// The line count is part of the name, so runs with different counts keep separate files. An
// existing file is taken as it is: after a change to the lines written here, old files must be
// deleted or the name changed.
std::filesystem::path MakeFile(const std::filesystem::path& dir, int64_t lines) {
    const std::filesystem::path path = dir / ("find-rows-" + std::to_string(lines) + ".log");
    if (std::filesystem::exists(path)) return path;
    std::fprintf(stderr, "making %s ...\n", path.c_str());
    std::ofstream out(path, std::ios::binary);
    std::string buffer;
    for (int64_t i = 0; i < lines; ++i) {
        if (i % kTimedEvery == 0) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.000 ", int(i / 3600000 % 24),
                          int(i / 60000 % 60), int(i / 1000 % 60));
            buffer += stamp;
        }
        buffer += "match ";
        buffer += std::to_string(i);
        buffer += '\n';
        // Written out in pieces of about 1 MiB, which keeps memory flat however many lines are
        // asked for.
        if (buffer.size() > (1u << 20)) {
            out << buffer;
            buffer.clear();
        }
    }
    out << buffer;
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    viewbench::Environment env(argc, argv);
    env.Root().clearDateTimePattern();
    // Has to fit the stamps MakeFile writes, otherwise the lines would carry no recognisable time
    // and the walk back to a timed match would not be measured.
    env.Root().addDateTimePattern(u"hh:mm:ss.lll", true);
    const char* countText = std::getenv("VUNA_BENCH_MATCHES");
    const int64_t matches = countText ? std::atoll(countText) : 10'000'000;
    const std::filesystem::path path = MakeFile(env.dir, matches);
    const std::string load = viewbench::LoadAverage();

    plat::Window frame;
    frame.Create({}, {0, 0, 1000, 900}, u"bench", plat::WS_POPUP | plat::WS_VISIBLE);
    plat::Window fileWindow;
    fileWindow.Create(frame.GetHwnd(), {0, 0, 1000, 500}, u"", plat::WS_CHILD | plat::WS_VISIBLE);
    const std::u16string wide = Orvik::fromUtf8(path.string());
    CIRecentFileSetting entry(GetConfigFactory()->CreateConfigObject(::RecentFileSetting::kTypeId), false);
    entry.setFilePath(wide.c_str());
    entry.setCurrentPath(wide.c_str());
    auto view = std::make_unique<vuna::CLargeFileView>(wide, entry, 0);
    view->Create(fileWindow.GetHwnd(), {0, 0, 1000, 500});
    view->InitializeContent();
    // One deadline for both waits below: time spent on indexing is no longer available to the
    // find.
    const auto until = Clock::now() + std::chrono::minutes(10);
    while (!view->AreLinePositionsValid() && Clock::now() < until) {
        plat::MessageQueue::ProcessPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    vuna::VirtualLineFile& file = *view->GetLineFile();
    vuna::FindParameters request;
    vuna::FindExpression expression;
    expression.text = u"match";
    expression.matchCase = true;
    request.expressions.push_back(expression);
    // One more than the number of lines, each of which holds the word once, so the limit is not
    // what ends the find.
    request.maxMatches = matches + 1;
    if (file.PrepareFind(request) != 0) return 1;
    // One commit at the end: every commit copies the whole match list.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (file.IsFindRunning() && Clock::now() < until) {
        plat::MessageQueue::ProcessPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    file.CommitFindResults();
    std::printf("matches: %lld\n", static_cast<long long>(file.GetFindMatchCount()));

    vuna::ToolbarClientWindow<vuna::CFindResultView> pane;
    pane.Create(frame.GetHwnd(), {0, 500, 1000, 900}, u"Find", plat::WS_CHILD | plat::WS_VISIBLE);
    vuna::CFindResultView& list = pane.Client();
    list.SetFile(view.get());
    plat::MessageQueue::ProcessPending();
    // With the default count this is 5,000,000, a multiple of kTimedEvery, and match 5,000,000
    // counted from 0 is therefore a stamped line; the stamped one before it lies 10,000 matches
    // back.
    const int64_t top = file.GetFindMatchCount() / 2;
    list.SetTopLine(top, -1);
    // Taken from the pane's layout, so it follows the window height given above; at least one row
    // is measured.
    const int32_t rows = std::max(list.Layout().panes.at(0).visibleLines, 1);
    std::vector<double> times;
    for (int run = 0; run < 21; ++run) {
        // Without this, later runs would find the match times left by the first and measure the
        // cache. Both resets come before the clock starts, so only the refilling is timed.
        list.CurrentUserData()->m_matchTimes.clear();
        list.ResetRowCount();
        const auto start = Clock::now();
        for (int64_t row = top; row < top + rows; ++row) {
            for (int32_t column = 0; column < int32_t(list.Layout().columns.size()); ++column) {
                // A new object for every cell, so nothing carries over from the previous query.
                vuna::TreeListCellInfo cell;
                list.GetCellInfo(row, column, list.Layout().columns[size_t(column)].id, cell);
            }
        }
        times.push_back(Ms(Clock::now() - start));
    }
    std::printf("screen of %d rows at row %lld: median %.3f ms (load %s -> %s)\n", rows,
                static_cast<long long>(top), viewbench::Median(times), load.c_str(),
                viewbench::LoadAverage().c_str());
    // The pane was given a plain pointer to the view, so it is detached first, while the view is
    // still whole. The find is stopped before the window is destroyed, and the view object itself
    // lives until main returns.
    list.SetFile(nullptr);
    view->StopFind();
    view->OnLineFileEvents();
    view->OnFinalMessage();
    plat::DestroyWindow(view->GetHwnd());
    return 0;
}

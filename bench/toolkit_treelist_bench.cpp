// One-line scroll plus paint of a tree-list against its line count, a wheel notch (three lines)
// through the window's message, and a full repaint of the same window, on the offscreen platform.
// Counters: rows rendered and cell calls per step, and the peak resident size after the run.
// Then the block selection: clearing a selection of one huge block against a small one, and
// painting a screen of rows among many blocks against few.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace {

class BenchList : public vuna::CTreeListView<BenchList> {
public:
    int64_t cellCalls = 0;
    bool GetCellInfo(int64_t line, int32_t column, int32_t, vuna::TreeListCellInfo& cell) {
        ++cellCalls;
        m_text = u"line ";
        for (int64_t v = line + column; v > 0; v /= 10) m_text += char16_t(u'0' + v % 10);
        cell.text = m_text.c_str();
        return true;
    }
    int64_t RowsRendered() const { return cellCalls / 3; }
    const vuna::TreeListLayout& L() const { return Layout(); }

private:
    std::u16string m_text;
};

std::unique_ptr<BenchList> MakeList(int64_t lines) {
    auto list = std::make_unique<BenchList>();
    list->Create({}, {0, 0, 600, 410}, u"bench", plat::WS_POPUP | plat::WS_VISIBLE);
    for (int32_t i = 0; i < 3; ++i) list->AddColumn(u"Column", 180, i, 0, -1, -1, 0);
    list->SetLineCount(lines);
    plat::UpdateWindow(list->GetHwnd());
    plat::MessageQueue::ProcessPending();
    return list;
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ScrollOneLine(benchmark::State& state) {
    const int64_t lines = state.range(0);
    auto list = MakeList(lines);
    const int32_t visible = list->L().panes[0].visibleLines;
    int64_t top = 0;
    int64_t steps = 0;
    list->cellCalls = 0;
    for (auto _ : state) {
        // Down to the end and back: every step is one line.
        top = top + 1 > lines - visible ? 0 : top + 1;
        list->SetTopLine(top, 0);
        plat::UpdateWindow(list->GetHwnd());
        ++steps;
    }
    state.counters["rows_per_step"] = double(list->RowsRendered()) / double(steps);
    state.counters["cells_per_step"] = double(list->cellCalls) / double(steps);
    state.counters["peak_rss_kb"] = double(PeakRssKb());
}

void BM_WheelNotch(benchmark::State& state) {
    const int64_t lines = state.range(0);
    auto list = MakeList(lines);
    const vuna::TreeListPane& pane = list->L().panes[0];
    const plat::Point centre{(pane.rect.left + pane.rect.right) / 2, (pane.rect.top + pane.rect.bottom) / 2};
    plat::SetCursorPos(plat::ClientToScreen(list->GetHwnd(), centre));
    int32_t delta = -120;
    int64_t notches = 0;
    list->cellCalls = 0;
    for (auto _ : state) {
        // Down to the end and back; the handler paints before it returns.
        if (pane.topLine + 3 > lines - pane.visibleLines) {
            delta = 120;
        } else if (pane.topLine < 3) {
            delta = -120;
        }
        plat::SendMessage(list->GetHwnd(), plat::WM_MOUSEWHEEL,
                          plat::WParam(uint32_t(uint16_t(int16_t(delta))) << 16), 0);
        ++notches;
    }
    state.counters["rows_per_notch"] = double(list->RowsRendered()) / double(notches);
    state.counters["cells_per_notch"] = double(list->cellCalls) / double(notches);
}

void BM_FullRepaint(benchmark::State& state) {
    auto list = MakeList(state.range(0));
    int64_t steps = 0;
    list->cellCalls = 0;
    for (auto _ : state) {
        list->Refresh(false);
        plat::UpdateWindow(list->GetHwnd());
        ++steps;
    }
    state.counters["rows_per_step"] = double(list->RowsRendered()) / double(steps);
    state.counters["cells_per_step"] = double(list->cellCalls) / double(steps);
}

BENCHMARK(BM_ScrollOneLine)->Arg(1000)->Arg(1000000)->Arg(100000000);
BENCHMARK(BM_WheelNotch)->Arg(1000000)->Arg(100000000);
BENCHMARK(BM_FullRepaint)->Arg(1000)->Arg(100000000);

// A list with the block selection, painting each cell selected or not.
class SelectionBenchList : public vuna::CTreeListView<SelectionBenchList>,
                           public vuna::FocusAndSelectionHandler<SelectionBenchList> {
public:
    int64_t cellCalls = 0;
    bool GetCellInfo(int64_t line, int32_t, int32_t, vuna::TreeListCellInfo& cell) {
        ++cellCalls;
        cell.text = u"selected or not";
        cell.selected = IsLineSelected(line) ? 1 : 0;
        return true;
    }
    int64_t RowsRendered() const { return cellCalls / 3; }
    const vuna::TreeListLayout& L() const { return Layout(); }
    // Blocks as a long run of clicks would leave them, without the clicks.
    void SetBlocks(int64_t count, int64_t length, int64_t step) {
        Clear();
        for (int64_t i = 0; i < count; ++i) {
            const vuna::SelectionBlock b{i * step, i * step + length - 1};
            vuna::InsertArrayEntries(*this, &b, m_count, 1);
        }
    }
};

std::unique_ptr<SelectionBenchList> MakeSelectionList(int64_t lines) {
    auto list = std::make_unique<SelectionBenchList>();
    list->Create({}, {0, 0, 600, 410}, u"bench", plat::WS_POPUP | plat::WS_VISIBLE);
    for (int32_t i = 0; i < 3; ++i) list->AddColumn(u"Column", 180, i, 0, -1, -1, 0);
    list->SetLineCount(lines);
    plat::UpdateWindow(list->GetHwnd());
    plat::MessageQueue::ProcessPending();
    return list;
}

// ClearSelection for a selection of range(0) lines from the top of a list of 10,000,000 lines:
// 10 lines, or one block over the whole list. The paint it causes is counted, not timed: the
// screen shows more selected rows of the big block.
void BM_ClearSelection(benchmark::State& state) {
    const int64_t selected = state.range(0);
    auto list = MakeSelectionList(10000000);
    int64_t steps = 0;
    list->cellCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list->SetBlocks(1, selected, 0);
        state.ResumeTiming();
        list->ClearSelection(true);
        state.PauseTiming();
        plat::UpdateWindow(list->GetHwnd());
        state.ResumeTiming();
        ++steps;
    }
    state.counters["rows_per_clear"] = double(list->RowsRendered()) / double(steps);
    state.counters["visible_rows"] = double(list->L().panes[0].visibleLinesPartial);
}

// A full repaint of the top screen among range(0) one-line blocks, one every other line: the
// screen looks the same for any count, only the search for each row's block grows.
void BM_PaintAmongBlocks(benchmark::State& state) {
    auto list = MakeSelectionList(10000000);
    list->SetBlocks(state.range(0), 1, 2);
    int64_t steps = 0;
    list->cellCalls = 0;
    for (auto _ : state) {
        list->Refresh(false);
        plat::UpdateWindow(list->GetHwnd());
        ++steps;
    }
    state.counters["rows_per_step"] = double(list->RowsRendered()) / double(steps);
}

// The untimed paint dominates each iteration: a fixed count keeps the run short.
BENCHMARK(BM_ClearSelection)->Arg(10)->Arg(10000000)->Iterations(3000);
BENCHMARK(BM_PaintAmongBlocks)->Arg(100)->Arg(100000);

}  // namespace

int main(int argc, char** argv) {
    // The layer scales by the screen's DPI itself; Qt must not scale a second time.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    if (!getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    vuna::AppearanceManager::GetInstance().Initialize(nullptr, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

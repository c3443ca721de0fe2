#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "engine/DataProvider.h"
#include "engine/TimePassInput.h"
#include "orvik/DebugMessenger.h"
#include "orvik/ThreadPool.h"

namespace vuna {

// The driver loop both time-stamp passes share: cuts the section into chunks, queues one
// package per chunk on the pool and reports after the first chunk, then at most once a second
// when the progress grew by more than 2 percent, or every 5 seconds; reports once more when every
// package has run. A raised cancel flag stops the queueing and sets stop, which the packages
// test between two stamps; full() stops the queueing too.
template <class CharT, class MakePackage, class Full, class Report>
void RunTimePass(const TimePassInput<CharT>& input, Orvik::ThreadPool& pool, std::atomic<bool>& stop,
                 MakePackage&& makePackage, Full&& full, Report&& report) {
    using Clock = std::chrono::steady_clock;
    auto canceled = [&] { return input.cancel != nullptr && input.cancel->load() != 0; };
    if (input.size <= 0) {
        report(std::uint16_t{100}, true);
        return;
    }
    std::atomic<bool> providerCancel{false};
    std::uint16_t lastPercent = 0;
    {
        DataProvider<CharT> provider(input.path, input.bomLength, input.ownerFlag, true, 0,
                                     input.sectionStart, input.plan.blockSize, input.plan.chunkSize,
                                     input.plan.splitDepth, input.plan.blockCount, false, &providerCancel);
        Clock::time_point lastReport = Clock::now() - std::chrono::milliseconds(2500);
        std::int32_t lastPermille = 0;
        bool first = true;
        while (!provider.IsExhausted()) {
            if (canceled()) {
                stop = true;
                providerCancel = true;
                break;
            }
            if (full()) break;
            Chunk<CharT>* chunk = provider.NextChunk();
            if (chunk == nullptr) continue;
            const std::int64_t reached =
                chunk->position + chunk->length * static_cast<std::int64_t>(sizeof(CharT));
            const auto percent =
                static_cast<std::uint16_t>(std::clamp<std::int64_t>(reached * 100 / input.size, 0, 100));
            lastPercent = percent;
            pool.addPackage(makePackage(provider, chunk));
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastReport).count();
            const std::int32_t permille = percent * 10;
            if (first || (elapsed >= 1000 && permille > lastPermille + 20) || elapsed > 5000) {
                first = false;
                lastReport = Clock::now();
                lastPermille = permille;
                report(percent, false);
            }
        }
        pool.waitForFinished();
    }
    const bool wasCanceled = canceled();
    if (wasCanceled) stop = true;
    report(wasCanceled ? lastPercent : std::uint16_t{100}, true);
}

// "Find with %d threads / size = %d, blocks = %d, divider = %d" above debug level 2.
inline void TraceTimePassTuning(const WorkTuning& t) {
    auto& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2)
        log.writeMessage(u"Find with %d threads / size = %d, blocks = %d, divider = %d", t.threads, t.size,
                         t.blocks, t.divider);
}

}  // namespace vuna

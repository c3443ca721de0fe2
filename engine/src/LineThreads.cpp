#include "engine/LineThreads.h"

#include <atomic>

namespace vuna {
namespace {

std::atomic<std::uint32_t> g_lineThreads{2};

}  // namespace

std::uint32_t GetLineThreads() { return g_lineThreads.load(); }

void SetLineThreads(std::uint32_t threads) { g_lineThreads.store(threads == 0 ? 1 : threads); }

}  // namespace vuna

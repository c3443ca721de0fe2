#include "views/PumpingWait.h"

#include <utility>

namespace vuna {
namespace {

int32_t g_depth = 0;
std::function<void()> g_returned;

}  // namespace

PumpingWait::PumpingWait() { ++g_depth; }

PumpingWait::~PumpingWait() {
    if (--g_depth == 0 && g_returned) std::exchange(g_returned, {})();
}

void PumpingWait::WhenReturned(std::function<void()> handler) {
    if (g_depth == 0) {
        if (handler) handler();
        return;
    }
    g_returned = std::move(handler);
}

int32_t PumpingWait::Depth() { return g_depth; }

}  // namespace vuna

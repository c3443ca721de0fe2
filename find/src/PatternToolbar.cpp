/*
 * A one-row toolbar with borders on each side but the top.
 */
#include "find/PatternToolbar.h"

namespace vuna {

PatternToolbar::PatternToolbar() : UserToolbar(kBorderLeft | kBorderBottom | kBorderRight, kLayoutRow) {}

PatternToolbar::~PatternToolbar() = default;

}  // namespace vuna

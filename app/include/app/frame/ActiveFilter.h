#pragma once

namespace vuna {

class CLargeFileView;

// The view's content filter would keep or drop lines: one of its entries is active and has an
// expression to look for. A stored filter whose entries are all off or empty filters nothing.
bool HasActiveFilter(const CLargeFileView& view);

}  // namespace vuna

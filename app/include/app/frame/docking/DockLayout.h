#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vuna {

// The stored form of a dock tree, read from or written to its layout text: a split node has two
// children, a leaf the indices of its tabs' windows and the active one.
struct DockLayoutNode {
    // The first child's share of a split.
    double ratio = 0.5;
    std::unique_ptr<DockLayoutNode> first;
    std::unique_ptr<DockLayoutNode> second;
    std::vector<int32_t> tabs;
    int32_t active = 0;
    bool vertical = false;

    bool IsSplit() const { return first && second; }
    // Adds every tab index of the tree to indices; false for a split node that has tabs as well
    // and for an index met twice.
    bool CollectIndices(std::set<int32_t>& indices) const;
};

// "(first)V:0.500000(second)" for a split (H: for one above the other), "[0:1:2-1]" for a leaf
// with three tabs of which the second is active, "[3]" for a single tab, "[]" for none. The ratio
// is written the same in every locale.
std::u16string FormatDockLayout(const DockLayoutNode& node);

// Reads a layout text for count windows; false (the node then holds no valid tree) for a
// malformed text, an index that is negative or not below count, or a ratio that is not a number
// in 0..1. Never throws.
bool ParseDockLayout(std::u16string_view text, DockLayoutNode& node, int32_t count);

}  // namespace vuna

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvik/ConfigObject.h"

namespace config {

// A node of the tree that compares two configurations: one node per compared object, the
// nodes of its children and collection entries below it. The builders of the comparison fill
// in the fields; this only makes nodes and keeps the tree together.
struct ItemCompare {
    std::u16string key;        // key text of the objects (from the left one, else the right one)
    std::u16string className;  // configuration class name
    std::int32_t level = 0;    // depth; 0 for a node without parent
    bool selected = false;
    std::int32_t result = 1;        // Compare of the two objects; 1 while only one side is known
    ConfigObject* left = nullptr;   // borrowed, not counted
    ConfigObject* right = nullptr;  // borrowed, not counted
    std::uint64_t extra = 0;
    std::int32_t itemNumber = -1;  // the group or property the node stands for
    std::uint32_t typeId = 0;
    ItemCompare* parent = nullptr;                       // back pointer, not an owner
    std::vector<std::shared_ptr<ItemCompare>> children;  // in the order added

    // Appends a new node below parent and returns it; the parent keeps it alive. Without a
    // parent the node is a new root (level 0) that only the returned pointer holds.
    static std::shared_ptr<ItemCompare> AddChild(ItemCompare* parent, std::int32_t itemNumber);
};

}  // namespace config

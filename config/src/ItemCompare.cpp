/*
 * Builds a tree of nodes, each child one level below its parent; without a parent the node stays
 * unlinked.
 */
#include "config/ItemCompare.h"

namespace config {

std::shared_ptr<ItemCompare> ItemCompare::AddChild(ItemCompare* parent, std::int32_t itemNumber) {
    auto node = std::make_shared<ItemCompare>();
    node->itemNumber = itemNumber;
    if (parent) {
        node->parent = parent;
        node->level = parent->level + 1;
        parent->children.push_back(node);
    }
    return node;
}

}  // namespace config

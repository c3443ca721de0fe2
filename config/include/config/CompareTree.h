#pragma once

#include <cstdint>
#include <span>

#include "config/ConfigWrappers.h"
#include "config/ItemCompare.h"

// Comparing two configurations as a tree of ItemCompare nodes, and copying the selected
// differences from the left side into the right one. One table row per configuration class says
// what its node gets (key, children); one generic comparer walks the rows.
namespace config {

enum class ComparePattern : std::uint8_t {
    Child,  // one child object, compared below its own node
    Group,  // a slot listed as an empty group, not descended into
    Keyed,  // a collection whose entries are paired by their Name
};

struct CompareChildRow {
    ComparePattern pattern;
    std::int32_t group;          // the item number of the child or group node
    const char16_t* className;   // written to the child or group node
    const char* element;         // the parent's property (its XML element)
    std::uint32_t comparedWith;  // class of the child or of the entries; 0 for Group
};

struct CompareClassRow {
    const char* className;
    std::uint32_t typeId;
    bool keyed;  // the node's key is the object's Name
    std::span<const CompareChildRow> children;
};

// Where a left-only entry of a group goes: the collection of the node two levels up.
struct CompareCreateRow {
    std::int32_t itemNumber;
    std::uint32_t ownerType;
    const char* element;  // the owner's collection
    std::uint32_t entryType;
};

std::span<const CompareClassRow> compareClassRows();
const CompareClassRow* findCompareClass(std::uint32_t typeId);
std::span<const CompareCreateRow> compareCreateRows();

// Fills node for the class typeId from the two objects (either may be null) and adds the nodes
// of its children. Both sides stay borrowed: they must outlive the tree.
void FillCompareNode(std::uint32_t typeId, ConfigObject* left, ConfigObject* right, ItemCompare& node);

// Builds the whole tree of two AppConfig objects into root, which the caller made.
void BuildCompareTree(const CIAppConfig& left, const CIAppConfig& right, ItemCompare& root);

// Copies the selected nodes of the tree from the left configuration into the right one: a
// selected paired node's right object takes the left one's values (its subtree is then skipped,
// since its right pointers may name replaced objects); a selected left-only entry is appended to
// the collection of its grandparent's right object. Nothing is removed; the tree is unchanged.
void ApplyCompareTree(ItemCompare& node);

}  // namespace config

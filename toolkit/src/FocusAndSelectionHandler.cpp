#include "toolkit/FocusAndSelectionHandler.h"

#include <algorithm>
#include <cstring>

#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

// The first block that starts after line.
uint64_t FirstStartingAfter(const SelectionBlocks& blocks, int64_t line) {
    const SelectionBlock* begin = blocks.m_items;
    const SelectionBlock* end = begin + blocks.m_count;
    return uint64_t(
        std::upper_bound(begin, end, line, [](int64_t l, const SelectionBlock& b) { return l < b.first; }) -
        begin);
}

// The first block that ends at or after line; the lasts ascend as the firsts do.
uint64_t FirstEndingFrom(const SelectionBlocks& blocks, int64_t line) {
    const SelectionBlock* begin = blocks.m_items;
    const SelectionBlock* end = begin + blocks.m_count;
    return uint64_t(
        std::lower_bound(begin, end, line, [](const SelectionBlock& b, int64_t l) { return b.last < l; }) -
        begin);
}

}  // namespace

plat::MsgId FileListUpdateMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"FileList::UpdateList");
    return id;
}

uint64_t FindSelectionBlock(const SelectionBlocks& blocks, int64_t line) {
    const uint64_t after = FirstStartingAfter(blocks, line);
    if (after > 0 && line <= blocks.m_items[after - 1].last) {
        return after - 1;
    }
    return blocks.m_count;
}

bool InsertSelectionBlock(SelectionBlocks& blocks, SelectionBlock block) {
    return InsertArrayEntries(blocks, &block, FirstStartingAfter(blocks, block.first), 1) != nullptr;
}

void MergeSelectionBlocks(SelectionBlocks& blocks) {
    uint64_t kept = 0;
    for (uint64_t i = 0; i < blocks.m_count; ++i) {
        const SelectionBlock b = blocks.m_items[i];
        if (b.first == -1) {
            continue;
        }
        SelectionBlock* previous = kept > 0 ? &blocks.m_items[kept - 1] : nullptr;
        if (previous && b.first - 1 <= previous->last) {
            previous->first = std::min(previous->first, b.first);
            previous->last = std::max(previous->last, b.last);
        } else {
            blocks.m_items[kept++] = b;
        }
    }
    // Entries past the count stay zero, as the array hands them out.
    if (blocks.m_items && kept < blocks.m_count) {
        std::memset(static_cast<void*>(blocks.m_items + kept), 0,
                    size_t((blocks.m_count - kept) * sizeof(SelectionBlock)));
    }
    blocks.m_count = kept;
}

void RemoveSelectionRange(SelectionBlocks& blocks, SelectionBlock range) {
    if (range.first > range.last) {
        return;
    }
    for (uint64_t i = FirstEndingFrom(blocks, range.first); i < blocks.m_count; ++i) {
        SelectionBlock& b = blocks.m_items[i];
        if (b.first == -1) {
            continue;
        }
        if (b.first > range.last) {
            break;
        }
        if (b.first < range.first && b.last > range.last) {
            // The tail goes in first: when the array cannot grow the block stays whole rather than
            // losing the lines after the range.
            const SelectionBlock tail{range.last + 1, b.last};
            if (InsertArrayEntries(blocks, &tail, i + 1, 1)) {
                blocks.m_items[i].last = range.first - 1;
            }
            break;
        }
        if (b.first >= range.first && b.last <= range.last) {
            b = {-1, -1};
        } else if (b.first < range.first) {
            b.last = range.first - 1;
        } else {
            b.first = range.last + 1;
        }
    }
}

std::vector<int64_t> SelectionBlockLines(const SelectionBlocks& blocks) {
    std::vector<int64_t> lines;
    for (uint64_t i = 0; i < blocks.m_count; ++i) {
        const SelectionBlock& b = blocks.m_items[i];
        for (int64_t line = b.first; line >= 0 && line <= b.last; ++line) {
            lines.push_back(line);
        }
    }
    return lines;
}

void InvalidateShownSelection(TreeListControlCore& control, const SelectionBlocks& blocks,
                              SelectionBlock range) {
    const TreeListLayout& layout = control.Layout();
    for (size_t p = 0; p < layout.panes.size(); ++p) {
        const int64_t top = layout.panes[p].topLine;
        const int64_t bottom = top + layout.panes[p].visibleLinesPartial - 1;
        const int64_t from = std::max(range.first, top);
        const int64_t to = std::min(range.last, bottom);
        if (from > to) {
            continue;
        }
        for (uint64_t i = FirstEndingFrom(blocks, from); i < blocks.m_count; ++i) {
            const SelectionBlock b = blocks.m_items[i];
            if (b.first > to) {
                break;
            }
            for (int64_t line = std::max(b.first, from); line <= std::min(b.last, to); ++line) {
                control.InvalidateLine(line, -1);
            }
        }
    }
}

}  // namespace vuna

namespace vuna {

SelectionMoves ComputeSelectionMoves(const std::vector<int64_t>& ascending, int64_t count, bool down) {
    SelectionMoves result;
    std::vector<int64_t> lines = ascending;
    if (down) std::reverse(lines.begin(), lines.end());
    int64_t bound = down ? count - 1 : 0;
    for (const int64_t line : lines) {
        if (down ? line < bound : line > bound) {
            const int64_t to = down ? line + 1 : line - 1;
            result.moves.emplace_back(line, to);
            result.selected.push_back(to);
        } else {
            result.selected.push_back(line);
            bound += down ? -1 : 1;
        }
    }
    return result;
}

}  // namespace vuna

/*
 * Turns a tree of splits and tab lists into a short text and back. FormatDockLayout writes a split
 * as two parenthesised halves around its direction and ratio and a leaf as bracketed indexes:
 * ([0:1-1])V:0.500000([2]) is a split whose first leaf holds windows 0 and 1, the second of them
 * active. ParseDockLayout narrows the text to ASCII and lets ParseNode rebuild the tree, refusing
 * indexes outside the given count. A refused text can leave the node partly filled. CollectIndices
 * is a separate check that no index occurs twice.
 */
#include "app/frame/docking/DockLayout.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vuna {
namespace {

// Copies character by character, which is enough for the ASCII numbers passed here.
std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Layout texts are plain ASCII; anything else makes the text unreadable.
std::optional<std::string> Narrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c > 0x7F) return std::nullopt;
        out.push_back(char(c));
    }
    return out;
}

// The whole text must be one number: an empty text, trailing characters or an overflow give
// nullopt. A minus sign is read, so the callers test for negative values themselves.
std::optional<int32_t> ReadIndex(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The top-level parenthesised groups and the texts between them; nullopt when the parentheses
// do not balance.
std::optional<std::vector<std::string_view>> SplitOutermost(std::string_view text) {
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            // Just the outermost parentheses cut the text, and inner ones stay in their part for
            // the next ParseNode call. (A)V:0.5(B) gives A, V:0.5 and B.
            if (depth++ == 0) {
                if (i > start) parts.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        } else if (text[i] == ')') {
            if (depth == 0) return std::nullopt;
            if (--depth == 0) {
                parts.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    if (depth != 0) return std::nullopt;
    if (start < text.size()) parts.push_back(text.substr(start));
    return parts;
}

// Fills node from the text and calls itself for the two halves of a split. It stops at the first
// part it cannot read and leaves what it has filled so far.
bool ParseNode(std::string_view text, DockLayoutNode& node, int32_t count, int nesting) {
    // A stored text is never this deep; a damaged one must not exhaust the stack.
    if (nesting > 64) return false;
    if (text.find('(') != std::string_view::npos) {
        const auto parts = SplitOutermost(text);
        if (!parts) return false;
        if (parts->size() != 3) return true;
        const std::string_view middle = (*parts)[1];
        if (middle.size() < 2 || (middle[0] != 'V' && middle[0] != 'H') || middle[1] != ':') return false;
        double ratio = 0;
        const char* begin = middle.data() + 2;
        const char* end = middle.data() + middle.size();
        const auto [stop, error] = std::from_chars(begin, end, ratio, std::chars_format::fixed);
        // The number must reach to the end of the middle part and lie from 0 to 1. from_chars also
        // reads inf and nan, hence the isfinite test.
        if (error != std::errc() || stop != end || !std::isfinite(ratio) || ratio < 0 || ratio > 1)
            return false;
        node.ratio = ratio;
        node.vertical = middle[0] == 'V';
        node.first = std::make_unique<DockLayoutNode>();
        node.second = std::make_unique<DockLayoutNode>();
        return ParseNode((*parts)[0], *node.first, count, nesting + 1) &&
               ParseNode((*parts)[2], *node.second, count, nesting + 1);
    }
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
    const std::string_view inner = text.substr(1, text.size() - 2);
    // The dash parts the list from the active tab: 3:5:7-1 gives the tabs 3, 5 and 7 with active
    // 1, a place in the list and not a window index.
    if (const size_t dash = inner.find('-'); dash != std::string_view::npos) {
        const std::string_view list = inner.substr(0, dash);
        const std::string_view active = inner.substr(dash + 1);
        if (active.find('-') != std::string_view::npos) return false;
        size_t start = 0;
        while (true) {
            const size_t colon = list.find(':', start);
            // Without a further colon the length passed is npos, which takes the rest of the list.
            const auto index =
                ReadIndex(list.substr(start, colon == std::string_view::npos ? colon : colon - start));
            if (!index || *index < 0 || *index >= count) return false;
            node.tabs.push_back(*index);
            if (colon == std::string_view::npos) break;
            start = colon + 1;
        }
        const auto activeIndex = ReadIndex(active);
        if (!activeIndex || *activeIndex < 0) return false;
        node.active = *activeIndex;
        return true;
    }
    // "[]" is what an empty leaf writes; it reads back as window 0.
    const auto index = inner.empty() ? std::optional<int32_t>(0) : ReadIndex(inner);
    if (!index || *index < 0 || *index >= count) return false;
    node.tabs.push_back(*index);
    return true;
}

}  // namespace

// Adds the indexes of the subtree to the set. False means that an index was already there or that
// a split node also has tabs; the set may then hold part of the tree.
bool DockLayoutNode::CollectIndices(std::set<int32_t>& indices) const {
    if ((first || second) && !tabs.empty()) return false;
    for (const int32_t index : tabs) {
        if (!indices.insert(index).second) return false;
    }
    if (first && !first->CollectIndices(indices)) return false;
    return !second || second->CollectIndices(indices);
}

// A split must have both children, since both are dereferenced. Six decimals are kept, so a ratio
// of 1 / 3 is stored as 0.333333 and does not come back exactly.
std::u16string FormatDockLayout(const DockLayoutNode& node) {
    if (node.IsSplit()) {
        char ratio[64];
        const auto result =
            std::to_chars(ratio, ratio + sizeof ratio, node.ratio, std::chars_format::fixed, 6);
        // Built by appending: GCC 12 warns falsely of overlapping copies in "lit" + string&&.
        std::u16string text = u"(";
        text += FormatDockLayout(*node.first);
        text += u")";
        text += node.vertical ? u"V:" : u"H:";
        text += Widen(std::string_view(ratio, size_t(result.ptr - ratio)));
        text += u"(";
        text += FormatDockLayout(*node.second);
        text += u")";
        return text;
    }
    std::u16string text = u"[";
    for (size_t i = 0; i < node.tabs.size(); ++i) {
        if (i > 0) text += u':';
        text += Widen(std::to_string(node.tabs[i]));
    }
    // A strip with no active tab stores the first, which reads back.
    if (node.tabs.size() > 1) {
        text += u"-";
        text += Widen(std::to_string(std::max(node.active, 0)));
    }
    return text + u"]";
}

bool ParseDockLayout(std::u16string_view text, DockLayoutNode& node, int32_t count) {
    // A node that was used before is emptied first, because ParseNode appends to its tabs.
    node = DockLayoutNode{};
    const auto narrow = Narrow(text);
    if (!narrow) return false;
    return ParseNode(*narrow, node, count, 0);
}

}  // namespace vuna

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <random>
#include <set>
#include <string>

#include "app/frame/docking/DockLayout.h"

namespace vuna::test {
namespace {

// A readable picture of a parsed tree, to compare with what a case expects.
std::string Describe(const DockLayoutNode& node) {
    if (node.first || node.second) {
        return std::string(node.vertical ? "V" : "H") + std::to_string(int(node.ratio * 1000)) + "{" +
               (node.first ? Describe(*node.first) : "?") + "," +
               (node.second ? Describe(*node.second) : "?") + "}";
    }
    std::string text = "[";
    for (size_t i = 0; i < node.tabs.size(); ++i) text += (i ? " " : "") + std::to_string(node.tabs[i]);
    return text + "|" + std::to_string(node.active) + "]";
}

struct LayoutCase {
    const char16_t* text;
    int32_t count;
    bool reads;
    // Only for texts that read: the tree, and whether the indices pass as a layout.
    const char* tree;
    bool valid;
};

TEST(DockLayoutTest, StoredTextsReadAsTheirTreesAndDamagedOnesFailWithoutThrowing) {
    const LayoutCase cases[] = {
        {u"[0:1:2-1]", 5, true, "[0 1 2|1]", true},
        {u"([0])V:0.500000([1])", 5, true, "V500{[0|0],[1|0]}", true},
        {u"([0])H:0.250000(([1])V:0.750000([2:3-1]))", 5, true, "H250{[0|0],V750{[1|0],[2 3|1]}}", true},
        {u"[3]", 5, true, "[3|0]", true},
        // What an empty leaf writes reads back as window 0.
        {u"[]", 5, true, "[0|0]", true},
        {u"[5]", 5, false, "", false},
        {u"[0:1:2-1]", 2, false, "", false},
        {u"[0:0-0]", 5, true, "[0 0|0]", false},
        {u"([0])V:0.500000([0])", 5, true, "V500{[0|0],[0|0]}", false},
        {u"[-1]", 5, false, "", false},
        {u"[-3]", 5, false, "", false},
        {u"[0:-1-0]", 5, false, "", false},
        {u"[0:1-]", 5, false, "", false},
        {u"[0:1-1-1]", 5, false, "", false},
        {u"[a]", 5, false, "", false},
        {u"[1", 5, false, "", false},
        // Not three parts: a node without children, which names no window.
        {u"(a)b", 5, true, "[|0]", true},
        {u"([0])V:nan([1])", 5, false, "", false},
        {u"([0])V:inf([1])", 5, false, "", false},
        {u"([0])V:1.500000([1])", 5, false, "", false},
        {u"([0])V:-0.100000([1])", 5, false, "", false},
        {u"([0])V:0,500000([1])", 5, false, "", false},
        {u"([0])X:0.500000([1])", 5, false, "", false},
        {u"(([0])V:0.500000([1])", 5, false, "", false},
        {u"([0]))V:0.500000(([1])", 5, false, "", false},
        {u"([0])V:0.500000([9])", 5, false, "", false},
        {u"[0:1-1]\u00e4", 5, false, "", false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string(std::u16string_view(c.text).begin(), std::u16string_view(c.text).end()));
        DockLayoutNode node;
        bool reads = false;
        EXPECT_NO_THROW(reads = ParseDockLayout(c.text, node, c.count));
        EXPECT_EQ(reads, c.reads);
        if (!c.reads || !reads) continue;
        EXPECT_EQ(Describe(node), c.tree);
        std::set<int32_t> indices;
        EXPECT_EQ(node.CollectIndices(indices), c.valid);
    }
}

TEST(DockLayoutTest, LeavesAreWrittenWithTheActiveTabOnlyWhenThereAreSeveral) {
    DockLayoutNode leaf;
    EXPECT_EQ(FormatDockLayout(leaf), u"[]");
    leaf.tabs = {3};
    EXPECT_EQ(FormatDockLayout(leaf), u"[3]");
    leaf.tabs = {0, 1, 2};
    leaf.active = 1;
    EXPECT_EQ(FormatDockLayout(leaf), u"[0:1:2-1]");
    // A strip without an active tab stores one that reads back.
    leaf.active = -1;
    EXPECT_EQ(FormatDockLayout(leaf), u"[0:1:2-0]");
}

// A random tree whose leaves name the given windows, each once.
std::unique_ptr<DockLayoutNode> RandomTree(std::mt19937& random, std::vector<int32_t> windows, int depth) {
    auto node = std::make_unique<DockLayoutNode>();
    if (depth < 5 && windows.size() > 1 && random() % 3 != 0) {
        node->vertical = random() % 2 == 0;
        node->ratio = double(random() % 1000001) / 1e6;
        const ptrdiff_t cut = 1 + ptrdiff_t(random() % (windows.size() - 1));
        node->first = RandomTree(random, {windows.begin(), windows.begin() + cut}, depth + 1);
        node->second = RandomTree(random, {windows.begin() + cut, windows.end()}, depth + 1);
        return node;
    }
    node->tabs = windows;
    node->active = node->tabs.size() > 1 ? int32_t(random() % node->tabs.size()) : 0;
    return node;
}

bool SameTree(const DockLayoutNode& a, const DockLayoutNode& b) {
    if (a.IsSplit() != b.IsSplit()) return false;
    if (a.IsSplit())
        return a.vertical == b.vertical && std::abs(a.ratio - b.ratio) < 1e-9 &&
               SameTree(*a.first, *b.first) && SameTree(*a.second, *b.second);
    // An empty leaf reads back as window 0; the generator makes none.
    return a.tabs == b.tabs && (a.tabs.size() < 2 || a.active == b.active);
}

// A decimal comma wherever the C++ library formats numbers.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(DockLayoutTest, RandomTreesRoundTripTheSameInAGermanLocale) {
    std::mt19937 random(20261231);
    std::vector<std::u16string> written;
    std::vector<std::unique_ptr<DockLayoutNode>> trees;
    for (int i = 0; i < 200; ++i) {
        std::vector<int32_t> windows(1 + random() % 12);
        for (size_t w = 0; w < windows.size(); ++w) windows[w] = int32_t(w);
        std::shuffle(windows.begin(), windows.end(), random);
        const int32_t count = int32_t(windows.size());
        trees.push_back(RandomTree(random, windows, 0));
        windows.clear();
        written.push_back(FormatDockLayout(*trees.back()));
        SCOPED_TRACE(std::string(written.back().begin(), written.back().end()));
        DockLayoutNode read;
        ASSERT_TRUE(ParseDockLayout(written.back(), read, count));
        EXPECT_TRUE(SameTree(*trees.back(), read));
        EXPECT_EQ(FormatDockLayout(read), written.back());
        std::set<int32_t> indices;
        EXPECT_TRUE(read.CollectIndices(indices));
    }

    // The process as a German user starts it: decimal commas in C and C++ formatting.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE");
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    for (size_t i = 0; i < trees.size(); ++i) {
        EXPECT_EQ(FormatDockLayout(*trees[i]), written[i]);
        DockLayoutNode read;
        EXPECT_TRUE(ParseDockLayout(written[i], read, 64));
    }
    std::locale::global(previous);
    std::setlocale(LC_ALL, before.c_str());
    // Without a German C locale installed the decimal comma of the C++ locale is what is checked.
    RecordProperty("german_c_locale", german ? "yes" : "no");
}

}  // namespace
}  // namespace vuna::test

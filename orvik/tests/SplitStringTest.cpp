/*
 * Checks splitString against a table of inputs, separators, split limits and expected parts. The
 * UTF-16 results go through u8 so that they can be compared and printed as UTF-8.
 */
#include "orvik/SplitString.h"

#include <gtest/gtest.h>

#include "orvik/TextConvert.h"

namespace {

std::vector<std::string> u8(const std::vector<std::u16string>& v) {
    std::vector<std::string> out;
    for (const auto& s : v) out.push_back(Orvik::toUtf8(s));
    return out;
}

TEST(SplitString, Table) {
    using V = std::vector<std::string>;
    const struct {
        const char16_t* text;
        // An empty separator matches without moving forward: two splits of "abc" give two empty
        // parts and then the whole text.
        const char16_t* separator;
        // Counts splits, not parts: with 1, "a;b;c" gives "a" and the unsplit rest "b;c". A
        // separator at the end adds no empty part, one at the start does.
        int maxSplits;
        bool dropEmpty;
        V parts;
    } cases[] = {
        {u"a;b;c", u";", 100, false, {"a", "b", "c"}},
        {u"a;;b", u";", 100, false, {"a", "", "b"}},
        {u"a;;b", u";", 100, true, {"a", "b"}},
        {u"a;b;", u";", 100, false, {"a", "b"}},
        {u";a", u";", 100, false, {"", "a"}},
        {u";a", u";", 100, true, {"a"}},
        {u"a;b;c", u";", 1, false, {"a", "b;c"}},
        {u"a;b;c", u";", 0, false, {"a;b;c"}},
        {u"", u";", 100, false, {""}},
        {u"", u";", 100, true, {}},
        {u"a::b::", u"::", 100, false, {"a", "b"}},
        {u"abc", u"", 2, false, {"", "", "abc"}},
        {u"abc", u"", 2, true, {"abc"}},
        {u";;", u";", 100, true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(splitString(c.text, c.separator, c.maxSplits, c.dropEmpty)), c.parts)
            << Orvik::toUtf8(c.text) << " max " << c.maxSplits << (c.dropEmpty ? " drop" : "");
}

}  // namespace

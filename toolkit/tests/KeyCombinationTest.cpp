/*
 * Checks FormatKeyCombination against a table: the result is the held modifiers, in the order
 * Ctrl, Alt, Shift, followed by the name of the key. The digit 1 of the top row and that of the
 * number pad both give NUM_1, so the text alone cannot tell them apart.
 */
#include <gtest/gtest.h>

#include "platform/core/Keys.h"
#include "toolkit/KeyCombination.h"

namespace vuna::test {
namespace {

TEST(KeyCombinationTest, NamesFollowTheModifierOrderAndTheKeyTable) {
    struct Case {
        // These stand in argument order, which differs from the order in the text: all three set
        // with 'Z' reads Ctrl-Alt-Shift-Z.
        bool alt, ctrl, shift;
        uint32_t key;
        const char16_t* name;
    };
    const Case cases[] = {
        {false, true, true, plat::VK_F1 + 4, u"Ctrl-Shift-F5"},
        {true, false, false, '7', u"Alt-NUM_7"},
        {false, false, false, plat::VK_NUMPAD0 + 3, u"NUM_3"},
        {false, false, false, 'A', u"A"},
        {false, false, false, plat::VK_F24, u"F24"},
        // A key without a name still carries its modifiers.
        {false, true, false, plat::VK_DELETE, u"Ctrl-"},
        {true, true, true, 'Z', u"Ctrl-Alt-Shift-Z"},
        {false, true, false, '1', u"Ctrl-NUM_1"},
        {false, true, false, plat::VK_NUMPAD0 + 1, u"Ctrl-NUM_1"},
        {false, false, false, plat::VK_DELETE, u""},
        {false, false, false, '@', u""},
        {false, false, false, plat::VK_F24 + 1, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatKeyCombination(c.alt, c.ctrl, c.shift, c.key), c.name) << c.key;
    }
}

}  // namespace
}  // namespace vuna::test

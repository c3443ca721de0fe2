/*
 * Checks the key binding tables, one from key to command and one from command to key, and their
 * way to and from the stored Command collection. The tables belong to the process and not to a
 * fixture, so the tests clear them before and after. The plain tests call the binding functions
 * directly. The frame tests store bindings first, then start or destroy the main frame and compare
 * what the tables or the configuration hold.
 */
#include <gtest/gtest.h>

#include "MainFrameSupport.h"
#include "app/KeyBindings.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigInterfaces.h"

namespace vuna::test {
namespace {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Copying into a vector makes the comparison cover the map's order as well as its content.
Pairs Table(const KeyBindingMap& map) { return {map.begin(), map.end()}; }

// The stored Command collection as (command, key) pairs in order.
Pairs Stored(const CIAppConfig& config) {
    Pairs pairs;
    ::AppConfig* root = config.get();
    // A configuration without a root yields an empty list.
    for (uint64_t i = 0; root && i < root->GetCommandCount(); ++i) {
        const CICommand command(root->GetCommandAt(i), false);
        pairs.emplace_back(command.getCommandName(), command.getKey());
    }
    return pairs;
}

void Store(const CIAppConfig& config, const Pairs& pairs) {
    ::AppConfig* root = config.get();
    // Clearing first makes the given pairs the whole collection. They are stored as they are,
    // duplicates and empty keys included, which lets a test set up states that BindKey would not
    // leave behind.
    root->ClearCommand();
    for (const auto& [name, key] : pairs) {
        CICommand command(root->AddNewCommand(), false);
        command.setCommandName(name.c_str());
        command.setKey(key.c_str());
    }
}

class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearKeyBindings(); }
    void TearDown() override { ClearKeyBindings(); }
};

TEST_F(KeyBindingsTest, BindingStaysOneToOne) {
    struct Step {
        const char16_t* command;
        const char16_t* key;
        Pairs keyToCommand;  // after the step
    };
    // The steps build on each other, and each row gives the entire table after its step, not just
    // the change.
    const Step steps[] = {
        {u"Macros.A", u"Ctrl-F5", {{u"Ctrl-F5", u"Macros.A"}}},
        {u"Macros.B", u"Ctrl-NUM_1", {{u"Ctrl-F5", u"Macros.A"}, {u"Ctrl-NUM_1", u"Macros.B"}}},
        // The key moves: A loses it.
        {u"Macros.C", u"Ctrl-F5", {{u"Ctrl-F5", u"Macros.C"}, {u"Ctrl-NUM_1", u"Macros.B"}}},
        // The command moves: its old key goes.
        {u"Macros.B", u"Alt-X", {{u"Alt-X", u"Macros.B"}, {u"Ctrl-F5", u"Macros.C"}}},
        // An empty key only removes.
        {u"Macros.C", u"", {{u"Alt-X", u"Macros.B"}}},
        // An empty command only removes the key's binding.
        {u"", u"Alt-X", {}},
    };
    for (const Step& step : steps) {
        BindKey(step.command, step.key);
        EXPECT_EQ(Table(KeyToCommandTable()), step.keyToCommand) << Orvik::toUtf8(step.command);
        // The other table must hold the same pairs swapped and ordered by command. After the third
        // step, Ctrl-F5 to C and Ctrl-NUM_1 to B become B to Ctrl-NUM_1, then C to Ctrl-F5.
        Pairs reverse;
        for (const auto& [key, command] : step.keyToCommand) reverse.emplace_back(command, key);
        std::sort(reverse.begin(), reverse.end());
        EXPECT_EQ(Table(CommandToKeyTable()), reverse) << Orvik::toUtf8(step.command);
    }
    EXPECT_EQ(KeyForCommand(u"Macros.A"), u"");
}

TEST_F(KeyBindingsTest, LookupUsesTheKeyNameOfTheCombination) {
    BindKey(u"Macros.One", u"Ctrl-NUM_1");
    BindKey(u"Macros.Arrow", u"Ctrl-");
    BindKey(u"Macros.F", u"Ctrl-Alt-Shift-F5");
    // The flags are Alt, Ctrl and Shift in that order, although names put Ctrl first. The digit
    // row and the number pad share the name NUM_1, so one binding answers both.
    EXPECT_EQ(FindKeyBinding(false, true, false, '1'), u"Macros.One");
    EXPECT_EQ(FindKeyBinding(false, true, false, plat::VK_NUMPAD0 + 1), u"Macros.One");
    EXPECT_EQ(FindKeyBinding(false, true, false, plat::VK_LEFT), u"Macros.Arrow");
    EXPECT_EQ(FindKeyBinding(true, true, true, plat::VK_F5), u"Macros.F");
    EXPECT_EQ(FindKeyBinding(false, false, false, '1'), u"");
    EXPECT_EQ(KeyForCommand(u"Macros.F"), u"Ctrl-Alt-Shift-F5");
}

TEST_F(KeyBindingsTest, KeysAreOrderedByCodeUnits) {
    // 'a' (0x61) after 'Z' (0x5A), and U+00E9 after both, whatever the locale says.
    BindKey(u"x", u"a");
    BindKey(u"y", u"\u00e9");
    BindKey(u"z", u"Z");
    // Neither the order of binding (a, é, Z) nor that of the commands (x, y, z) gives this
    // sequence, so it can only come from the keys.
    const Pairs expected = {{u"Z", u"z"}, {u"a", u"x"}, {u"\u00e9", u"y"}};
    EXPECT_EQ(Table(KeyToCommandTable()), expected);
}

class KeyBindingsFrameTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        ClearKeyBindings();
    }
    void TearDown() override {
        // The base goes first, so whatever taking down the frame does to the tables is cleared as
        // well.
        MainFrameFixture::TearDown();
        ClearKeyBindings();
    }
};

TEST_F(KeyBindingsFrameTest, StoredBindingsAreLoadedAtStartAndWrittenBackAtExit) {
    CIAppConfig config = config::GetAppConfigRoot();
    // A duplicate key in the stored form: the later one wins; an empty key binds nothing.
    Store(config,
          {{u"Macros.Old", u"F9"}, {u"Macros.Tail", u"F9"}, {u"Macros.None", u""}, {u"Foo", u"Ctrl-K"}});
    Start();
    EXPECT_EQ(FindKeyBinding(false, false, false, plat::VK_F9), u"Macros.Tail");
    EXPECT_EQ(KeyForCommand(u"Macros.None"), u"");
    EXPECT_EQ(KeyForCommand(u"Macros.Old"), u"");
    BindKey(u"Macros.New", u"Alt-NUM_2");
    // Destroying the window is what writes the tables back to the configuration.
    plat::DestroyWindow(m_frame->GetHwnd());
    // The collection is rewritten in key order, so Alt comes before Ctrl and F9. The overridden
    // Macros.Old and the keyless Macros.None are gone.
    const Pairs expected = {{u"Macros.New", u"Alt-NUM_2"}, {u"Foo", u"Ctrl-K"}, {u"Macros.Tail", u"F9"}};
    EXPECT_EQ(Stored(config), expected);

    // And back: what was stored binds again.
    ClearKeyBindings();
    LoadKeyBindings(config);
    EXPECT_EQ(FindKeyBinding(true, false, false, plat::VK_NUMPAD0 + 2), u"Macros.New");
}

TEST_F(KeyBindingsFrameTest, StartThatNeverLoadedTheBindingsLeavesTheStoredOnesAlone) {
    CIAppConfig config = config::GetAppConfigRoot();
    const Pairs stored = {{u"Macros.A", u"F9"}, {u"Macros.B", u"Ctrl-F9"}};
    Store(config, stored);
    // The window goes before its deferred start-up ran.
    ASSERT_TRUE(m_frame->CreateFrame());
    // The tables are still empty here; writing them back regardless would wipe the user's stored
    // bindings.
    plat::DestroyWindow(m_frame->GetHwnd());
    EXPECT_FALSE(m_frame->KeyBindingsLoaded());
    EXPECT_EQ(Stored(config), stored);
    // Kept for last, because draining before the window is destroyed would give the deferred
    // start-up its chance to run.
    plat::test::Drain();
}

}  // namespace
}  // namespace vuna::test

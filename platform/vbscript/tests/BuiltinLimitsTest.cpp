/*
 * Runs single assignments through a fresh engine and compares the low word of the last reported
 * code with the expected error number, so no case sees variables or errors from another.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vbscript/ScriptEngine.h"

namespace plat::vbs {
namespace {

using namespace plat::aut;

class NumberSite : public ScriptSite {
public:
    void onScriptError(int32_t, int32_t, std::u16string_view, std::u16string_view, std::u16string_view,
                       int32_t scode) override {
        last = scode;
    }
    int32_t last = 0;
};

// The error number of one statement; 0 when it succeeds.
int32_t ErrorOf(const std::u16string& statement) {
    NumberSite site;
    ScriptEngine engine;
    engine.setSite(site);
    engine.setState(ScriptState::Started);
    engine.parseScriptText(u"r = " + statement + u"\r\n", 1, 0);
    // The low 16 bits hold the language's own number: 0x800A0005 gives 5.
    return site.last == 0 ? 0 : site.last & 0xFFFF;
}

// Texts beyond 2^30 characters are refused before any memory is taken for them.
TEST(VbsBuiltinLimits, OversizedTextsAreError5) {
    // Each Replace on 2^20 spaces would give 2^20 * 2^11 = 2^31 characters, twice the limit,
    // though both inputs are small. The last case makes 1024 * 1024 = 2^20 and passes.
    const struct {
        const char16_t* statement;
        int32_t number;
    } cases[] = {
        {u"Space(2 ^ 30 + 1)", 5},
        {u"String(2 ^ 30 + 1, \"x\")", 5},
        {u"String(-1, \"x\")", 5},
        {u"Replace(Space(2 ^ 20), \" \", Space(2 ^ 11), 1, 2 ^ 20)", 5},
        {u"Replace(Space(2 ^ 20), \" \", Space(2 ^ 11))", 5},
        {u"Len(Replace(Space(1024), \" \", Space(1024), 1, 1024))", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.statement), c.number) << std::string(c.statement, c.statement + 20);
}

}  // namespace
}  // namespace plat::vbs

#include <gtest/gtest.h>

#include <string>

#include "engine/ExpressionCheck.h"
#include "engine/Regex.h"

namespace vuna {
namespace {

// The check compiles as the search does: what the engine accepts (an empty class, \u escapes)
// passes, and every refusal comes with a message.
TEST(ExpressionCheckTest, AgreesWithTheEngineAndExplainsRefusals) {
    struct Case {
        std::u16string expression;
        bool valid;
    };
    const Case cases[] = {
        {u"", true},         {u"(", false}, {u"()", true},      {u"*.log", false},
        {u".*\\.log", true}, {u"[]", true}, {u"\\u0041", true}, {u"a{2,1}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression.begin(), c.expression.end()));
        std::u16string error;
        EXPECT_EQ(IsValidRegex(c.expression, error), c.valid);
        EXPECT_EQ(IsValidRegex(c.expression), c.valid);
        EXPECT_EQ(Regex16(c.expression, false).IsValid(), c.valid);
        EXPECT_EQ(error.empty(), c.valid);
    }
}

}  // namespace
}  // namespace vuna

/*
 * Feeds the parser accepted and refused texts without running any of them. Parse signals a refusal
 * by throwing ScriptError, so the tests catch it and compare its number, position, source and
 * description. The last test drives nesting and chain length far up, to show that a refusal comes
 * instead of an exhausted stack.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vbscript/Errors.h"
#include "platform/vbscript/Parser.h"

namespace plat::vbs {
namespace {

struct ValidCase {
    const char* name;
    std::u16string_view text;
};

// Line ends vary on purpose: CR LF, a lone LF and a lone CR all have to end a statement.
const ValidCase kValid[] = {
    {"dims", u"Dim a, b(3), c(), d(1, 2)\r\nPrivate p\r\nPublic q(2)\r\nConst K = 1, L = \"x\"\r\n"},
    {"redim", u"Dim a()\nReDim a(5)\nReDim Preserve a(7)\nErase a\n"},
    {"block if", u"If a Then\n b = 1\nElseIf c Then\n b = 2\nElse\n b = 3\nEnd If\n"},
    {"single-line if with else", u"If a Then b = 1 Else b = 2\nIf a Then b = 1 : c = 2 Else d = 3 : e = 4\n"},
    {"select with is and to",
     u"Select Case x\nCase 1, 2\nCase 3 To 5, 9\nCase Is > 10\nCase Else\nEnd Select\n"},
    {"for step", u"For i = 10 To 1 Step -2\n  Exit For\nNext i\n"},
    {"for each", u"For Each v In arr\nNext\n"},
    {"do forms",
     u"Do While a\nLoop\nDo Until a\n Exit Do\nLoop\nDo\nLoop While a\nDo\nLoop Until a\nDo : Loop\n"},
    {"while wend", u"While a\n a = a - 1\nWend\n"},
    {"procedures",
     u"Sub S(ByVal a, ByRef b, c())\n Exit Sub\nEnd Sub\nFunction F()\n F = 1\n Exit Function\nEnd Function\n"
     u"Private Sub P\nEnd Sub\nPublic Function Q\nEnd Function\n"},
    {"calls", u"S 1, 2\nCall S(1, 2)\nS (1)\nCall S\nx = F(1) + F()\n"},
    {"with and set", u"With Err\n .Number = 1\n .Clear\nEnd With\nSet o = Nothing\n"},
    {"errors", u"On Error Resume Next\nOn Error GoTo 0\nErr.Raise 5, \"src\", \"text\"\n"},
    {"continuation", u"x = 1 + _\n    2 _\n  + 3\n"},
    {"comments", u"' a comment\nRem another\nx = 1 ' trailing\nx = 2 : Rem after a separator\n"},
    {"line ends", u"x = 1\r\ny = 2\rz = 3\n"},
    {"literals", u"x = &HFF + &O7 + 1.5e-3 + .5 + #1/2/2003# + #13:30:00# + \"a\"\"b\"\n"},
    {"option explicit", u"Option Explicit\nDim a\n"},
    {"operators",
     u"x = a ^ b - c * d / e \\ f Mod g + h & i\ny = a = b Or a <> b And a < b Xor a > b Eqv a <= b Imp Not "
     u"a >= b\n"
     u"z = o Is Nothing\n"},
};

TEST(VbsParser, ValidTextsParse) {
    for (const ValidCase& c : kValid) {
        SCOPED_TRACE(c.name);
        try {
            Parse(c.text, 1);
        } catch (const ScriptError& e) {
            // The catch lets the loop go on, so one run lists every text that is wrongly refused.
            ADD_FAILURE() << "error " << e.number << " at " << e.line << ":" << e.column;
        }
    }
}

// Line and column count from 0 here, and the line is relative to the text itself.
struct InvalidCase {
    std::u16string_view text;
    int32_t number;
    int32_t line;
    int32_t column;
};

const InvalidCase kInvalid[] = {
    {u"x = ", 1023, 0, 4},
    {u"x = (1 + 2", 1006, 0, 10},
    {u"If a\n", 1017, 0, 4},
    {u"If a Then\nx = 1\n", 1014, 2, 0},
    {u"If a Then\nEnd Sub\n", 1012, 1, 4},
    {u"For i = 1\nNext\n", 1013, 0, 9},
    {u"For i 1 To 2\nNext\n", 1011, 0, 6},
    {u"For i = 1 To 2\nx = 1\n", 1020, 2, 0},
    {u"Do\nx = 1\n", 1019, 2, 0},
    {u"While a\n", 1018, 1, 0},
    {u"Dim 5\n", 1010, 0, 4},
    {u"Dim If\n", 1010, 0, 4},
    {u"Sub S\n", 1014, 1, 0},
    {u"Sub S\nEnd Function\n", 1016, 1, 4},
    {u"Select x\n", 1021, 0, 7},
    {u"Select Case x\nCase 1\nEnd If\n", 1022, 2, 4},
    {u"x = 1 2\n", 1025, 0, 6},
    {u"Then\n", 1024, 0, 0},
    {u"Next\n", 1024, 0, 0},
    {u"x = \"open\n", 1033, 0, 4},
    {u"x = 1 ? 2\n", 1032, 0, 6},
    {u"Exit For\n", 1039, 0, 5},
    {u"S(1, 2)\n", 1044, 0, 7},
    {u"Dim a\nDim a\n", 1041, 1, 4},
    {u"Sub S\nEnd Sub\nSub s\nEnd Sub\n", 1041, 2, 0},
    {u"Sub S(a, a)\nEnd Sub\n", 1041, 0, 0},
    {u"x = 1\nOption Explicit\n", 1002, 1, 0},
    {u"On Error GoTo 5\n", 1002, 0, 14},
    {u"x = #13/45/2000#\n", 1032, 0, 4},
    {u"x = 1 _ 2\n", 1032, 0, 6},
};

TEST(VbsParser, InvalidTextsGiveNumberLineAndColumn) {
    for (const InvalidCase& c : kInvalid) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        try {
            Parse(c.text, 1);
            // Reached only when Parse returns without throwing.
            ADD_FAILURE() << "parsed";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.column, c.column);
            EXPECT_EQ(e.source, kCompileSource);
            EXPECT_FALSE(e.description.empty());
        }
    }
}

TEST(VbsParser, NestingBeyondTheLimitIsASyntaxError) {
    auto nested = [](int depth) {
        std::u16string text = u"x = ";
        for (int k = 0; k < depth; ++k) text += u"(";
        text += u"1";
        for (int k = 0; k < depth; ++k) text += u")";
        return text + u"\n";
    };
    // 150 levels must pass and 250 must fail, so the limit may move between those two without
    // breaking the test.
    EXPECT_NO_THROW(Parse(nested(150), 1));
    // Far beyond: the parser must not follow the text down its own stack.
    for (int depth : {250, 100000}) {
        try {
            Parse(nested(depth), 1);
            ADD_FAILURE() << depth;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.number, 1002);
        }
    }
    // These blocks are never closed, which alone would give 1014, as in the table above. Getting
    // 1002 shows that the depth limit struck before the end of the text.
    std::u16string blocks;
    for (int k = 0; k < 300; ++k) blocks += u"If a Then\n";
    try {
        Parse(blocks, 1);
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.number, 1002);
    }
    // 200,000 prefix operators without a single parenthesis: a limit that counted only parentheses
    // would miss them.
    std::u16string unary = u"x = ";
    for (int k = 0; k < 100000; ++k) unary += u"- Not ";
    EXPECT_THROW(Parse(unary + u"1\n", 1), ScriptError);
    // A long flat chain is no nesting, but its tree would be as deep as it is long.
    std::u16string chain = u"x = 1";
    for (int k = 0; k < 100000; ++k) chain += u" + 1";
    // Any ScriptError will do here; the number is left open.
    EXPECT_THROW(Parse(chain + u"\n", 1), ScriptError);
}

}  // namespace
}  // namespace plat::vbs

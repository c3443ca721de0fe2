/*
 * Covers the engine as its host sees it: texts are added one after another, procedures are called
 * through the script dispatch, and errors come back through the site. One engine serves a whole
 * test, so globals and procedures of earlier texts stay visible to later ones until close. Each
 * text brings its own start line, and reported lines and procedure lines are counted from it. A
 * reported error also makes the parse or invoke return SCRIPT_E_REPORTED, so tests check both the
 * return value and the site's list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vbscript/ScriptEngine.h"

namespace plat::vbs {
namespace {

using namespace plat::aut;

struct Reported {
    int32_t line;
    int32_t column;
    std::u16string sourceLine;
    std::u16string description;
    std::u16string source;
    int32_t scode;
};

class RecordingSite : public ScriptSite {
public:
    void onScriptError(int32_t line, int32_t column, std::u16string_view sourceLine,
                       std::u16string_view description, std::u16string_view source, int32_t scode) override {
        // The views are copied into strings, because the text behind them need not outlive the
        // callback.
        errors.push_back({line, column, std::u16string(sourceLine), std::u16string(description),
                          std::u16string(source), scode});
    }
    std::vector<Reported> errors;
};

class VbsEngine : public ::testing::Test {
protected:
    // The site is set before the engine starts, so no error can go by unrecorded.
    VbsEngine() {
        engine.setSite(site);
        engine.setState(ScriptState::Started);
    }
    std::vector<std::u16string> names() const {
        std::vector<std::u16string> out;
        for (const ProcedureInfo& p : engine.globalProcedures()) out.push_back(p.name);
        return out;
    }
    // The status of invoke is not checked, so a failing call shows up only through the result or
    // the site's errors.
    Variant call(std::u16string_view name, std::vector<Variant> args = {}) {
        DispId id = 0;
        EXPECT_EQ(engine.scriptDispatch()->getIDsOfNames(name, id), S_OK);
        Variant result;
        engine.scriptDispatch()->invoke(id, kMethod, args, &result);
        return result;
    }

    RecordingSite site;
    ScriptEngine engine;
};

TEST_F(VbsEngine, ErrorsAreNumberedByTheirOwnTextsStartLine) {
    const std::u16string first = u"Sub A\r\nEnd Sub\r\nx = 1\r\ny = 1 / 0\r\n";
    const std::u16string second = u"Sub B\r\nEnd Sub\r\n\r\n  z = 1 \\ 0\r\n";
    EXPECT_EQ(engine.parseScriptText(first, 1, 0), SCRIPT_E_REPORTED);
    EXPECT_EQ(engine.parseScriptText(second, 11, 0), SCRIPT_E_REPORTED);
    ASSERT_EQ(site.errors.size(), 2u);
    EXPECT_EQ(site.errors[0].line, 4);
    EXPECT_EQ(site.errors[0].sourceLine, u"y = 1 / 0");
    EXPECT_EQ(site.errors[0].description, u"Division by zero");
    EXPECT_EQ(site.errors[0].source, u"VBScript runtime error");
    // The low word 0x000B is 11, the language's number for division by zero.
    EXPECT_EQ(uint32_t(site.errors[0].scode), 0x800A000Bu);
    // This text starts at 11: Sub B is on 11, End Sub on 12, the blank line is 13 and the division
    // 14. Column 2 skips the two spaces, which the source line keeps.
    EXPECT_EQ(site.errors[1].line, 14);
    EXPECT_EQ(site.errors[1].column, 2);
    EXPECT_EQ(site.errors[1].sourceLine, u"  z = 1 \\ 0");
    // The failing global code of either text keeps the procedures of both.
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(engine.globalProcedures()[1].line, 11);
}

TEST_F(VbsEngine, ACompileErrorAddsNothingOfItsText) {
    ASSERT_EQ(engine.parseScriptText(u"Function Keep\r\nKeep = 1\r\nEnd Function\r\n", 1, 0), S_OK);
    EXPECT_EQ(engine.parseScriptText(u"Sub Lost\r\nEnd Sub\r\nv = 1\r\nIf v Then\r\n", 5, 0),
              SCRIPT_E_REPORTED);
    ASSERT_EQ(site.errors.size(), 1u);
    EXPECT_EQ(site.errors[0].source, u"VBScript compilation error");
    EXPECT_EQ(site.errors[0].line, 9);
    // Sub Lost was complete before the error, yet it is not added: a text's procedures come in
    // together or not at all.
    EXPECT_EQ(names(), std::vector<std::u16string>{u"Keep"});
    // Its global code did not run either.
    ASSERT_EQ(engine.parseScriptText(u"Function V\r\nV = IsSet(v)\r\nEnd Function\r\n"
                                     u"Function IsSet(x)\r\nIsSet = (x = 1)\r\nEnd Function\r\n",
                                     20, 0),
              S_OK);
    EXPECT_FALSE(call(u"V").BoolValue());
}

TEST_F(VbsEngine, ALaterDefinitionReplacesTheEarlierAcrossTexts) {
    ASSERT_EQ(engine.parseScriptText(
                  u"Function Which\r\nWhich = 1\r\nEnd Function\r\nSub Other\r\nEnd Sub\r\n", 1, 0),
              S_OK);
    DispId before = 0;
    ASSERT_EQ(engine.scriptDispatch()->getIDsOfNames(u"which", before), S_OK);
    ASSERT_EQ(engine.parseScriptText(u"\r\nFunction WHICH(a)\r\nWHICH = a * 2\r\nEnd Function\r\n", 30, 0),
              S_OK);
    // The new definition takes the place of the old one and brings its own spelling, so WHICH
    // stays ahead of Other.
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"WHICH", u"Other"}));
    EXPECT_EQ(engine.globalProcedures()[0].line, 31);
    EXPECT_EQ(engine.globalProcedures()[0].paramCount, 1);
    DispId after = 0;
    ASSERT_EQ(engine.scriptDispatch()->getIDsOfNames(u"Which", after), S_OK);
    // A dispid that a host looked up earlier stays valid and now reaches the new body.
    EXPECT_EQ(after, before);
    EXPECT_EQ(call(u"Which", {Variant::I4(21)}).IntValue(), 42);
}

TEST_F(VbsEngine, TextsShareGlobalsUntilClose) {
    ASSERT_EQ(engine.parseScriptText(u"Dim shared\r\nshared = 5\r\n", 1, 0), S_OK);
    ASSERT_EQ(engine.parseScriptText(u"Function Current\r\nCurrent = shared + 1\r\nEnd Function\r\n", 3, 0),
              S_OK);
    EXPECT_EQ(call(u"Current").IntValue(), 6);
    // The dispatch, its names looked up before a text was added, still finds the text's procedures.
    ASSERT_EQ(engine.parseScriptText(u"Function Later\r\nLater = shared * 3\r\nEnd Function\r\n", 6, 0),
              S_OK);
    EXPECT_EQ(call(u"Later").IntValue(), 15);
    // Closing is final for this engine: the procedures are gone, and a further text is refused
    // with a state error.
    engine.close();
    EXPECT_TRUE(engine.globalProcedures().empty());
    EXPECT_EQ(engine.parseScriptText(u"x = 1\r\n", 1, 0), E_UNEXPECTED_STATE);
}

TEST_F(VbsEngine, DispatchCallsByDispidInDefinitionOrder) {
    ASSERT_EQ(
        engine.parseScriptText(
            u"Sub First\r\nEnd Sub\r\nFunction Second(a, b)\r\nSecond = a & b\r\nEnd Function\r\n", 1, 0),
        S_OK);
    DispatchObject* globals = engine.scriptDispatch();
    // Dispids start at 1 and follow definition order, so members[1] has dispid 2.
    ASSERT_EQ(globals->Table().members.size(), 2u);
    EXPECT_EQ(globals->Table().members[0].name, u"First");
    EXPECT_EQ(globals->Table().members[1].dispid, 2);
    Variant result;
    // Arguments are passed in written order, first parameter first: a & 1 gives a1.
    ASSERT_EQ(globals->invoke(2, kMethod, {Variant::Bstr(u"a"), Variant::I4(1)}, &result), S_OK);
    EXPECT_EQ(result.Text(), u"a1");
    // Three arguments for two parameters are refused as a bad count, not cut down to fit.
    EXPECT_EQ(globals->invoke(2, kMethod, {Variant::I4(1), Variant::I4(2), Variant::I4(3)}, &result),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(globals->invoke(9, kMethod, {}, &result), DISP_E_MEMBERNOTFOUND);
    DispId id = 0;
    EXPECT_EQ(globals->getIDsOfNames(u"Third", id), DISP_E_UNKNOWNNAME);
}

TEST_F(VbsEngine, AScriptletIsASubThatNothingFires) {
    ASSERT_EQ(engine.addScriptlet(u"fired = 1", u"Button", u"Click", 1), S_OK);
    ASSERT_EQ(engine.globalProcedures().size(), 1u);
    // The procedure name is the item name and the event name joined by an underscore.
    EXPECT_EQ(engine.globalProcedures()[0].name, u"Button_Click");
    EXPECT_EQ(engine.globalProcedures()[0].paramCount, 0);
}

TEST_F(VbsEngine, TheInterruptEndsALoopThatResumesOnErrors) {
    int asked = 0;
    // The check answers true from the 1001st question on, and true means stop.
    engine.setInterruptCheck([&] { return ++asked > 1000; });
    const std::u16string text = u"On Error Resume Next\r\nDo\r\n  x = 1 / 0\r\nLoop\r\nafter = 1\r\n";
    EXPECT_EQ(engine.parseScriptText(text, 1, 0), SCRIPT_E_REPORTED);
    // The divisions by zero are swallowed by Resume Next, so the stop is the only report. It
    // cannot be resumed, or the loop would never end.
    ASSERT_EQ(site.errors.size(), 1u);
    EXPECT_EQ(site.errors[0].description, kStopText);
    EXPECT_EQ(site.errors[0].scode, kStopCode);
    EXPECT_EQ(site.errors[0].line, 2);
    // Procedure entry asks too: a recursion without loops stops as well.
    asked = 900;
    site.errors.clear();
    // With the counter at 900, the 101st further question stops the script, which keeps the
    // recursion shallow. Defining R does not call it.
    ASSERT_EQ(engine.parseScriptText(u"Sub R(n)\r\nOn Error Resume Next\r\nR n + 1\r\nEnd Sub\r\n", 10, 0),
              S_OK);
    Variant result;
    DispId id = 0;
    ASSERT_EQ(engine.scriptDispatch()->getIDsOfNames(u"R", id), S_OK);
    EXPECT_EQ(engine.scriptDispatch()->invoke(id, kMethod, {Variant::I4(0)}, &result), SCRIPT_E_REPORTED);
    // Every level of the recursion has Resume Next, yet the stop passes through all of them and is
    // reported once, not once per level.
    ASSERT_EQ(site.errors.size(), 1u);
    EXPECT_EQ(site.errors[0].description, kStopText);
}

}  // namespace
}  // namespace plat::vbs

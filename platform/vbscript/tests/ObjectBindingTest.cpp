/*
 * Checks how scripts reach host objects: named items, left-out arguments, property puts, errors
 * and arrays. Two Probe objects are handed out by ItemSite under the names First and Second, and
 * each logs the member and kind of every call that reaches it. Tests run script text, often
 * through eval, and then compare the returned text, the call log and the errors that the site
 * collected. The log matters because it shows which object and which accessor the engine chose,
 * which a result alone would hide.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/automation/ErrorRecord.h"
#include "platform/automation/SafeArray.h"
#include "platform/vbscript/ScriptEngine.h"

namespace plat::vbs {
namespace {

using namespace plat::aut;

// A class that records how it was called.
constexpr ParamInfo kThree[] = {{u"a", ParamType::Long},
                                {u"b", ParamType::Long, ParamDefault::Of(int32_t(7))},
                                {u"c", ParamType::Variant, ParamDefault::LeftOut()}};
constexpr ParamInfo kOne[] = {{u"", ParamType::Variant}};
constexpr ParamInfo kObject[] = {{u"", ParamType::Dispatch}};
// Get, put and putref of one property share a dispid and differ only in kind. Child has no putref
// entry while Ref has one, which lets a test tell the two routes of Set apart.
constexpr MemberInfo kProbeMembers[] = {
    {1, u"Three", kMethod, kThree, ParamType::Variant},
    {2, u"Value", kGet, {}, ParamType::Variant},
    {2, u"Value", kPut, kOne},
    {3, u"Child", kGet, {}, ParamType::Dispatch},
    {3, u"Child", kPut, kObject},
    {4, u"Ref", kGet, {}, ParamType::Dispatch},
    {4, u"Ref", kPut, kObject},
    {4, u"Ref", kPutRef, kObject},
    {5, u"Broken", kMethod, {}},
    {6, u"Shared", kGet, {}, ParamType::Bstr},
};
constexpr MemberTable kProbeTable{u"IProbe", Guid{0x1, 0x2, 0x3, {}}, kProbeMembers};

std::u16string Number(int64_t v) {
    const std::string narrow = std::to_string(v);
    return std::u16string(narrow.begin(), narrow.end());
}

class Probe : public DispatchObject {
public:
    static constexpr char kClassTag = 0;
    explicit Probe(std::u16string name) : DispatchObject(kProbeTable, &kClassTag), m_name(std::move(name)) {}

    std::vector<std::u16string> calls;
    Variant value;
    Ref<DispatchObject> child;

protected:
    HRESULT invokeMember(const MemberInfo& member, std::vector<Variant>& args, Variant& result) override {
        // The kind is used directly as an index, so the names sit at 1, 2, 4 and 8 and the gaps
        // are empty. A kind above 8 would read past the array.
        const char16_t* kinds[] = {u"", u"method", u"get", u"", u"put", u"", u"", u"", u"putref"};
        // Logged before the switch, so a call that then fails is recorded too.
        calls.push_back(std::u16string(member.name) + u" " + kinds[member.kind]);
        switch (member.dispid) {
            case 1: {
                std::u16string text = Number(args[0].IntValue());
                text += u"," + Number(args[1].IntValue());
                text += args[2].IsMissing() ? u",missing" : u",given";
                result = Variant::Bstr(text);
                return S_OK;
            }
            case 2:
                if (member.kind == kGet)
                    result = value;
                else
                    value = args[0];
                return S_OK;
            case 3:
            // Child and Ref share one stored reference; only the log tells which of them was used.
            case 4:
                if (member.kind == kGet)
                    result = Variant::Dispatch(child.get());
                else
                    child = Ref<DispatchObject>(args[0].Object());
                return S_OK;
            case 5:
                // The record has to be set before the failure is returned, because the script's
                // Err takes its description and source from it.
                ErrorRecord::Set({u"It broke", u"ProbeSource", u"IProbe", E_FAIL});
                return E_FAIL;
            case 6:
                result = Variant::Bstr(m_name);
                return S_OK;
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    std::u16string m_name;
};

class ItemSite : public ScriptSite {
public:
    DispatchObject* lookupItem(std::u16string_view name) override {
        // An exact, case-sensitive match; a name that is not in the map gives null. The map keeps
        // its reference, and the caller gets a plain pointer.
        auto it = items.find(std::u16string(name));
        return it == items.end() ? nullptr : it->second.get();
    }
    void onScriptError(int32_t line, int32_t column, std::u16string_view, std::u16string_view description,
                       std::u16string_view source, int32_t scode) override {
        errors.push_back({line, column, std::u16string(description), std::u16string(source), scode});
    }
    struct Error {
        int32_t line, column;
        std::u16string description, source;
        int32_t scode;
    };
    std::map<std::u16string, Ref<Probe>> items;
    std::vector<Error> errors;
};

class VbsObjects : public ::testing::Test {
protected:
    // The map is filled before the names are added, so a lookup succeeds whenever the engine makes
    // it. First is added before Second, and that order decides who answers an unqualified member
    // name.
    VbsObjects() {
        first = Ref<Probe>(new Probe(u"first"));
        second = Ref<Probe>(new Probe(u"second"));
        site.items[u"First"] = first;
        site.items[u"Second"] = second;
        engine.setSite(site);
        engine.addNamedItem(u"First", kItemIsVisible | kItemGlobalMembers);
        engine.addNamedItem(u"Second", kItemIsVisible | kItemGlobalMembers);
        engine.setState(ScriptState::Started);
    }
    // The value of the expression, as text.
    std::u16string eval(const std::u16string& expression, const std::u16string& before = u"") {
        // The expression becomes the return value of a function that each call defines anew. The
        // before text runs inside the same function, so its On Error Resume Next also covers the
        // expression.
        const std::u16string text =
            u"Function Probe__\r\n" + before + u"\r\nProbe__ = " + expression + u"\r\nEnd Function\r\n";
        EXPECT_EQ(engine.parseScriptText(text, 1, 0), S_OK);
        DispId id = 0;
        EXPECT_EQ(engine.scriptDispatch()->getIDsOfNames(u"Probe__", id), S_OK);
        Variant result;
        // The two markers in angle brackets turn a failed call or a failed conversion into a
        // readable mismatch in the caller's comparison.
        if (engine.scriptDispatch()->invoke(id, kMethod, {}, &result) != S_OK) return u"<error>";
        Variant text16;
        if (changeType(result, VT_BSTR, text16) != S_OK) return u"<not text>";
        return text16.Text();
    }

    Ref<Probe> first;
    Ref<Probe> second;
    // Declared before the engine, so the engine is destroyed first, while the site it points to
    // still exists.
    ItemSite site;
    ScriptEngine engine;
};

TEST_F(VbsObjects, LeftOutArgumentsTakeTheTablesDefaults) {
    // The defaults come from kThree: b falls back to 7, while c arrives as a missing argument. A
    // trailing comma counts as left out, so Three(4, , ) gives 4,7,missing.
    const struct {
        std::u16string call;
        std::u16string expected;
    } cases[] = {
        {u"First.Three(1, , 3)", u"1,7,given"},
        {u"First.Three(1)", u"1,7,missing"},
        {u"First.Three(1, 2)", u"1,2,missing"},
        {u"Three(4, , )", u"4,7,missing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.call), c.expected) << std::string(c.call.begin(), c.call.end());
    // Statement forms: with and without parentheses, with Call.
    ASSERT_EQ(engine.parseScriptText(u"First.Three 1, , 3\r\nCall First.Three(2)\r\nThree 3\r\n", 1, 0),
              S_OK);
    // Four evaluations and three statements make seven calls. The unqualified ones are among them,
    // so they went to First.
    EXPECT_EQ(first->calls, (std::vector<std::u16string>(7, u"Three method")));
}

TEST_F(VbsObjects, GlobalNamesResolveVariablesProceduresThenItemsInOrder) {
    EXPECT_EQ(eval(u"Shared"), u"first");
    EXPECT_EQ(eval(u"Second.Shared & First.Shared"), u"secondfirst");
    // A procedure, then a global variable, hides the members.
    ASSERT_EQ(engine.parseScriptText(u"Function Shared\r\nShared = \"procedure\"\r\nEnd Function\r\n", 1, 0),
              S_OK);
    EXPECT_EQ(eval(u"Shared"), u"procedure");
    ASSERT_EQ(engine.parseScriptText(u"Dim Value\r\nValue = \"variable\"\r\n", 1, 0), S_OK);
    EXPECT_EQ(eval(u"Value"), u"variable");
    // Only the first two evaluations reached the object: one unqualified, one through
    // First.Shared. Once the procedure and the variable exist, neither name gets to it.
    EXPECT_EQ(first->calls, (std::vector<std::u16string>{u"Shared get", u"Shared get"}));
}

TEST_F(VbsObjects, SetReachesPutRefOrPutAndThePutWithoutSetTakesObjects) {
    // Ref has a putref and gets it; Child has only a put, so Set falls back to that. The third
    // statement makes First hold a reference to itself, and the last one, an unqualified Child,
    // releases it.
    ASSERT_EQ(engine.parseScriptText(
                  u"Set First.Ref = Second\r\nSet First.Child = Second\r\nFirst.Child = First\r\n"
                  u"Set Child = Nothing\r\n",
                  1, 0),
              S_OK);
    EXPECT_EQ(first->calls,
              (std::vector<std::u16string>{u"Ref putref", u"Child put", u"Child put", u"Child put"}));
    EXPECT_FALSE(first->child);
    // TypeName gives Probe for the table name IProbe.
    EXPECT_EQ(eval(u"TypeName(First) & (First.Child Is Nothing)", u"Set First.Child = Second"),
              u"ProbeFalse");
    EXPECT_EQ(eval(u"(First.Child Is Second) & (x Is First)", u"Set x = First.Child"), u"TrueFalse");
}

TEST_F(VbsObjects, AutomationErrorsArriveAsTheirHresultWithTheRecord) {
    // -2147467259 is E_FAIL, 0x80004005, as a signed number: the HRESULT reaches Err.Number
    // unchanged.
    EXPECT_EQ(
        eval(u"Err.Number & \"|\" & Err.Description & \"|\" & Err.Source", u"On Error Resume Next\r\nBroken"),
        u"-2147467259|It broke|ProbeSource");
    ASSERT_EQ(engine.parseScriptText(u"x = 1\r\n  First.Broken\r\n", 10, 0), SCRIPT_E_REPORTED);
    ASSERT_EQ(site.errors.size(), 1u);
    EXPECT_EQ(site.errors[0].line, 11);
    EXPECT_EQ(site.errors[0].column, 2);
    EXPECT_EQ(site.errors[0].description, u"It broke");
    EXPECT_EQ(site.errors[0].source, u"ProbeSource");
    EXPECT_EQ(site.errors[0].scode, E_FAIL);
    // The language's own numbers for what the dispatch refuses.
    EXPECT_EQ(eval(u"s",
                   u"On Error Resume Next\r\nFirst.Nope\r\ns = Err.Number : Err.Clear\r\n"
                   u"First.Three 1, 2, 3, 4\r\ns = s & \" \" & Err.Number : Err.Clear\r\n"
                   u"First.Three\r\ns = s & \" \" & Err.Number : Err.Clear\r\n"
                   u"x = 3 : x.Three 1\r\ns = s & \" \" & Err.Number : Err.Clear\r\n"
                   u"First.Three \"text\"\r\ns = s & \" \" & Err.Number"),
              u"438 450 450 424 13");
}

TEST_F(VbsObjects, ArraysGoInAsVariantArraysAndComeBackIndexable) {
    // Value takes no parameters, so the 1 indexes the array that the get returns. Array counts
    // from 0: element 1 is b and UBound is 2.
    EXPECT_EQ(eval(u"First.Value(1) & UBound(First.Value) & TypeName(First.Value)",
                   u"First.Value = Array(1, \"b\", 3)"),
              u"b2Variant()");
    EXPECT_EQ(first->value.Type(), VT_ARRAY | VT_VARIANT);
    // Two subscripts index the returned array, and the element's own member is then read, so the
    // object reference has survived the trip through the property.
    EXPECT_EQ(eval(u"First.Value(1, 0).Shared", u"Dim a(1, 1)\r\nSet a(1, 0) = Second\r\nFirst.Value = a"),
              u"second");
    EXPECT_EQ(first->value.ArrayValue()->Dimensions(), 2u);
}

TEST_F(VbsObjects, WithWorksOnObjects) {
    // Addition binds tighter than &, so 5 + 1 gives 6, which is joined to 2,7,missing.
    EXPECT_EQ(eval(u"s", u"With First\r\n.Value = 5\r\ns = .Value + 1 & .Three(2)\r\nEnd With"),
              u"62,7,missing");
}

}  // namespace
}  // namespace plat::vbs

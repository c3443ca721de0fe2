/*
 * Drives a script host through creating engines, adding code and named objects, and collecting
 * errors, with its message and input boxes recorded instead of shown. Each test gets a fresh host,
 * but the class registry and the error list are shared by the whole process, so the fixture clears
 * the list and adds and removes its broken class around each test. Script procedures are called
 * through the dispatch object that GetScript returns, and script errors are read back from the
 * shared list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/ComTables.h"
#include "automation/ScriptErrorList.h"
#include "automation/ScriptHost.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/controls/MessageBox.h"
#include "platform/vbscript/EngineClass.h"

namespace vuna {
namespace {

using namespace plat::aut;

struct Box {
    std::u16string text;
    std::u16string caption;
    uint32_t type;
};

// Answers without waiting: a message box returns 1 and an input box "typed". Both kinds land in
// the same list in the order they were asked for; an input box is recorded with type 0.
class RecordingUi : public ScriptHostUi {
public:
    int32_t MessageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) override {
        boxes.push_back({std::u16string(text), std::u16string(caption), type});
        return 1;
    }
    std::u16string InputBox(std::u16string_view prompt, std::u16string_view title,
                            std::u16string_view) override {
        boxes.push_back({std::u16string(prompt), std::u16string(title), 0});
        return u"typed";
    }
    std::vector<Box> boxes;
};

constexpr Guid kClsidBroken{0x0BAD0BAD, 0x1, 0x2, {0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA}};

class ScriptHostFixture : public ::testing::Test {
protected:
    ScriptHostFixture() {
        RegisterAutomationClasses();
        // A class that is registered but cannot be made, which separates a failing factory from an
        // unknown name: both give E_FAIL, but only this one shows a box.
        ClassRegistry::Instance().Register(u"Broken.Engine", kClsidBroken, true,
                                           [](Ref<DispatchObject>&) { return E_OUTOFMEMORY; });
        ScriptErrorList::Instance().Clear();
        host = CScriptHost::Create(&ui);
    }
    ~ScriptHostFixture() override {
        if (host) host->ReleaseObjects();
        ClassRegistry::Instance().Unregister(kClsidBroken);
        ScriptErrorList::Instance().Clear();
    }
    // Resolves the name first and then calls the member as a method; a name that cannot be
    // resolved ends the call with that error and leaves the result as it was.
    HRESULT Invoke(DispatchObject& object, std::u16string_view name, std::vector<Variant> args,
                   Variant* result = nullptr) {
        DispId id = 0;
        const HRESULT hr = object.getIDsOfNames(name, id);
        if (Failed(hr)) return hr;
        return object.invoke(id, kMethod, args, result);
    }

    // Declared before the host, which is given its address: members are destroyed in reverse
    // order, so the host's reference goes first.
    RecordingUi ui;
    Ref<CScriptHost> host;
};

TEST_F(ScriptHostFixture, CreateEngineFailsQuietlyForAnUnknownProgIdAndWithOneBoxForABrokenClass) {
    EXPECT_EQ(host->CreateEngine(u"NoSuch.Engine"), E_FAIL);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(host->HasEngine());
    EXPECT_EQ(host->CreateEngine(u"Broken.Engine"), E_FAIL);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kEngineFailedText);
    EXPECT_EQ(ui.boxes[0].caption, u"Create of script engine failed");
    EXPECT_EQ(ui.boxes[0].type & plat::MB_ICONMASK, plat::MB_ICONWARNING);
    EXPECT_FALSE(host->HasEngine());
    EXPECT_TRUE(host->NamedItems().empty());
}

TEST_F(ScriptHostFixture, ASecondEngineReplacesTheFirstAndScriptHostStaysOnce) {
    ASSERT_EQ(host->CreateEngine(u"VBScript"), S_OK);
    ASSERT_EQ(host->AddScriptCode(u"Dim kept\r\nkept = 1\r\n", 1), S_OK);
    plat::vbs::ScriptEngine* before = host->Engine();
    ASSERT_EQ(host->CreateEngine(u"vbscript.1"), S_OK);
    EXPECT_NE(host->Engine(), before);
    ASSERT_EQ(host->NamedItems().size(), 1u);
    EXPECT_EQ(host->NamedItems().begin()->first, u"ScriptHost");
    EXPECT_EQ(host->NamedItems().begin()->second, host.get());
    // The new engine starts empty, and the host's members are global names in it.
    ASSERT_EQ(host->AddScriptCode(u"Display \"kept=\" & kept\r\n", 1), S_OK);
    // A variable that survived the change of engines would make this "kept=1"; the empty value
    // adds nothing.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, u"kept=");
    EXPECT_EQ(ui.boxes[0].caption, u"ScriptHost");
    EXPECT_EQ(ui.boxes[0].type, plat::MB_OK);
}

TEST_F(ScriptHostFixture, AddScriptItemRefusesANullObjectOrNoEngineAndKeepsTheFirstObject) {
    const Ref<CScriptHost> other = CScriptHost::Create(&ui);
    // A valid object, yet refused, because there is no engine to add it to.
    EXPECT_EQ(host->AddScriptItem(u"Other", other.get()), E_FAIL);
    EXPECT_TRUE(host->NamedItems().empty());
    ASSERT_EQ(host->CreateEngine(u"VBScript"), S_OK);
    EXPECT_EQ(host->AddScriptItem(u"Other", nullptr), E_FAIL);
    EXPECT_EQ(host->NamedItems().size(), 1u);
    ASSERT_EQ(host->AddScriptItem(u"Other", other.get()), S_OK);
    // A second object under a taken name reports success but does not replace the first. Lookup is
    // by exact case, hence null for "other".
    ASSERT_EQ(host->AddScriptItem(u"Other", host.get()), S_OK);
    EXPECT_EQ(host->FindNamedItem(u"Other"), other.get());
    EXPECT_EQ(host->FindNamedItem(u"other"), nullptr);
    EXPECT_EQ(host->Engine()->state(), plat::vbs::ScriptState::Connected);
}

TEST_F(ScriptHostFixture, GetItemInfoAnswersByExactNameAndOnlyWhatIsAsked) {
    ASSERT_EQ(host->CreateEngine(u"VBScript"), S_OK);
    DispatchObject* object = nullptr;
    // An address that is not a member table, used only for comparison: finding it unchanged proves
    // that the type slot was not written when just the object was asked for.
    const MemberTable* typeInfo = reinterpret_cast<const MemberTable*>(&ui);  // left alone
    EXPECT_EQ(host->GetItemInfo(u"Nobody", kScriptInfoUnknown, &object, nullptr), TYPE_E_ELEMENTNOTFOUND);
    ASSERT_EQ(host->GetItemInfo(u"ScriptHost", kScriptInfoUnknown, &object, &typeInfo), S_OK);
    EXPECT_EQ(object, host.get());
    EXPECT_EQ(typeInfo, reinterpret_cast<const MemberTable*>(&ui));
    // The object comes back with a reference that belongs to the caller.
    object->Release();
    EXPECT_EQ(host->GetItemInfo(u"ScriptHost", kScriptInfoTypeInfo, nullptr, nullptr), E_INVALIDARG);
    ASSERT_EQ(host->GetItemInfo(u"ScriptHost", kScriptInfoTypeInfo, nullptr, &typeInfo), S_OK);
    EXPECT_EQ(typeInfo, &ScriptHostTable());
    uint32_t lcid = 0;
    EXPECT_EQ(host->GetLCID(lcid), S_OK);
    EXPECT_EQ(lcid, 9u);
    std::u16string version;
    EXPECT_EQ(host->GetDocVersionString(version), E_NOTIMPL);
    EXPECT_EQ(host->InterfaceSupportsErrorInfo(ApplicationTable().iid), S_OK);
    EXPECT_EQ(host->InterfaceSupportsErrorInfo(ScriptHostTable().iid), S_FALSE);
}

TEST_F(ScriptHostFixture, ScriptErrorsGoToTheListWithTheirPositionAndTexts) {
    ASSERT_EQ(host->CreateEngine(u"VBScript"), S_OK);
    // The second argument is the number of the first line, so the failing second line is 20 + 1 =
    // 21. Two blanks stand before the statement, which gives column 2, counted from zero.
    EXPECT_EQ(host->AddScriptCode(u"x = 1\r\n  y = 1 / 0\r\n", 20), E_FAIL);
    EXPECT_EQ(host->AddScriptCode(u"If x Then\r\n", 30), E_FAIL);
    // An engine error without a description gets the system's text of its code.
    ASSERT_EQ(host->AddScriptCode(u"Sub Raises\r\n  Err.Raise 1000\r\nEnd Sub\r\n", 40), S_OK);
    Ref<DispatchObject> script;
    ASSERT_EQ(host->GetScript(script), S_OK);
    // The error is already in the list when the call returns, and the result code says so; its
    // line is 40 + 1 = 41.
    EXPECT_EQ(Invoke(*script, u"Raises", {}), plat::vbs::SCRIPT_E_REPORTED);
    const std::vector<ScriptError>& errors = ScriptErrorList::Instance().Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].Line, 21);
    EXPECT_EQ(errors[0].Column, 2);
    EXPECT_EQ(errors[0].SourceText, u"  y = 1 / 0");
    EXPECT_EQ(errors[0].Description, u"Division by zero");
    EXPECT_EQ(errors[0].Source, u"VBScript runtime error");
    // The host knows only the running line number: no line within a file is set, and the entry
    // stays unresolved.
    EXPECT_EQ(errors[0].FileLine, -1);
    EXPECT_FALSE(errors[0].Resolved);
    EXPECT_EQ(errors[1].Source, u"VBScript compilation error");
    EXPECT_EQ(errors[2].Line, 41);
    EXPECT_EQ(errors[2].Description, u"Unknown runtime error");
}

TEST_F(ScriptHostFixture, CreateObjectMakesOnlyTheProgramsOwnCreatableClasses) {
    Ref<DispatchObject> object;
    EXPECT_EQ(host->CreateObject(u"Vuna.ScriptHost", object), S_OK);
    ASSERT_TRUE(object);
    EXPECT_NE(object.get(), host.get());
    EXPECT_TRUE(DispatchCast<CScriptHost>(object.get()));
    // The object from the call above is still held on the first pass, so a failed creation must
    // clear the out parameter as well as report E_FAIL.
    for (const char16_t* progId : {u"Vuna.View", u"Vuna.MarshalTest", u"VBScript", u"Scripting.Dictionary"}) {
        EXPECT_EQ(host->CreateObject(progId, object), E_FAIL);
        EXPECT_FALSE(object);
    }
    EXPECT_EQ(CScriptHost::CreateInstance(host.get(), object), CLASS_E_NOAGGREGATION);
    // Through the dispatch the out parameter is Nothing.
    Variant result;
    EXPECT_EQ(Invoke(*host, u"CreateObject", {Variant::Bstr(u"Nope")}, &result), E_FAIL);
    EXPECT_EQ(result.Type(), VT_DISPATCH);
    EXPECT_EQ(result.Object(), nullptr);
}

TEST_F(ScriptHostFixture, AScriptThatReleasesItsOwnEngineFinishesFirst) {
    ASSERT_EQ(host->CreateEngine(u"VBScript"), S_OK);
    // The return value is set after ReleaseObjects, so receiving it shows that the call ran to its
    // end although the release was asked for in its middle.
    ASSERT_EQ(host->AddScriptCode(
                  u"Function Drop\r\n  ReleaseObjects\r\n  Drop = \"still running\"\r\nEnd Function\r\n", 1),
              S_OK);
    Ref<DispatchObject> script;
    ASSERT_EQ(host->GetScript(script), S_OK);
    Variant result;
    ASSERT_EQ(Invoke(*script, u"Drop", {}, &result), S_OK);
    EXPECT_EQ(result.Text(), u"still running");
    EXPECT_FALSE(host->HasEngine());
    // The dispatch of the closed engine answers, but runs nothing.
    EXPECT_NE(Invoke(*script, u"Drop", {}, &result), S_OK);
    EXPECT_EQ(host->AddScriptCode(u"x = 1\r\n", 1), E_FAIL);
    // The same from global code fed by the host itself.
    ASSERT_EQ(host->CreateEngine(u"VBScript"), S_OK);
    EXPECT_EQ(host->AddScriptCode(u"ReleaseObjects\r\nDisplay \"after\"\r\n", 1), S_OK);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, u"after");
    EXPECT_FALSE(host->HasEngine());
}

TEST_F(ScriptHostFixture, ScriptBoxesGoThroughTheHostsUi) {
    ASSERT_EQ(host->CreateEngine(u"VBScript"), S_OK);
    ASSERT_EQ(host->AddScriptCode(u"r = MsgBox(\"Sure?\", vbYesNo + vbQuestion, \"Ask\")\r\n"
                                  u"Display r & InputBox(\"Name\", \"Who\")\r\n",
                                  1),
              S_OK);
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].caption, u"Ask");
    EXPECT_EQ(ui.boxes[0].type, plat::MB_YESNO | plat::MB_ICONQUESTION);
    EXPECT_EQ(ui.boxes[1].text, u"Name");
    // The recorder's answer 1 from MsgBox is joined to "typed" from InputBox. Both boxes precede
    // this one because Display's argument is worked out before the call.
    EXPECT_EQ(ui.boxes[2].text, u"1typed");
}

}  // namespace
}  // namespace vuna

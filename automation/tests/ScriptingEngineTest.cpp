/*
 * Runs the scripting engine on macro files in a temporary folder and checks what it loads, runs,
 * reports and refuses. A recording host answers the boxes and lets a test act while a macro is
 * waiting inside one. A macro's Application.Run goes through a small Application object back into
 * the same engine, which is how a macro can call itself. Flags, error list and configuration root
 * outlive a single test, so the fixture resets them, and Load must come before a test uses the
 * engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MacroTestSupport.h"
#include "automation/AutomationException.h"
#include "automation/ComFrame.h"
#include "automation/ComTables.h"
#include "automation/MacroFlags.h"
#include "automation/ScriptHost.h"
#include "automation/ScriptingEngine.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/RunningObjects.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"

namespace vuna {
namespace {

using namespace macrotest;
using namespace plat::aut;
namespace fs = std::filesystem;

// What the engine and the scripts show and start, recorded; the answers to the engine's boxes
// and what a script's MsgBox does are the test's.
class RecordingHost : public ScriptingEngineHost, public ScriptHostUi {
public:
    ScriptHostUi* ScriptUi() override { return this; }
    void ShowStatusText(const std::u16string& text) override { statusTexts.push_back(text); }
    void NotifyReloadExtensions(int32_t phase) override { reloadPhases.push_back(phase); }
    void UseFeature(uint32_t bit) override { features |= bit; }
    int32_t MessageBox(const std::u16string& text, const std::u16string& caption, uint32_t type) override {
        errorBoxes.push_back({text, caption});
        boxTypes.push_back(type);
        return errorBoxAnswer;
    }
    bool StartProcess(const std::vector<std::u16string>& arguments) override {
        started.push_back(arguments);
        return true;
    }
    int32_t ErrorImage() override { return 10256; }
    int32_t LoadedImage() override { return 10373; }
    std::u16string CommonMacroCodeFile() override { return commonCodeFile; }

    int32_t MessageBox(std::u16string_view text, std::u16string_view, uint32_t) override {
        scriptBoxes.emplace_back(text);
        // Called while the script is still inside its MsgBox, which lets a test raise a flag or
        // ask for a reload in the middle of a run.
        if (onScriptBox) onScriptBox();
        return 1;
    }
    std::u16string InputBox(std::u16string_view, std::u16string_view,
                            std::u16string_view defaultText) override {
        return std::u16string(defaultText);
    }

    std::vector<std::u16string> statusTexts;
    std::vector<int32_t> reloadPhases;
    uint32_t features = 0;
    std::vector<std::pair<std::u16string, std::u16string>> errorBoxes;
    std::vector<uint32_t> boxTypes;
    // No is the default, so an error box does not go on to start an editor unless a test asks for
    // it.
    int32_t errorBoxAnswer = plat::IDNO;
    std::vector<std::vector<std::u16string>> started;
    std::vector<std::u16string> scriptBoxes;
    std::function<void()> onScriptBox;
    std::u16string commonCodeFile;
};

// The scripts' Application with the one member these tests need: Run, over the engine, with the
// engine's refusal handed back as a COM error as the program's own Application does.
constexpr ParamInfo kRunParams[] = {{u"Name", ParamType::Bstr}};
constexpr MemberInfo kFakeMembers[] = {{1, u"Run", kMethod, kRunParams, ParamType::Void}};
const MemberTable kFakeTable{u"IApplication", {}, kFakeMembers};

class FakeApplication : public DispatchObject {
public:
    static constexpr char kClassTag = 0;
    // Static because the class factory makes the object without arguments. Load sets it before the
    // macros are loaded, and the fixture clears it once the engine is gone.
    static inline ScriptingEngine* engine = nullptr;
    static inline std::vector<std::set<std::u16string>> runningSeen;
    FakeApplication() : DispatchObject(kFakeTable, &kClassTag) {}

protected:
    HRESULT invokeMember(const MemberInfo&, std::vector<Variant>& args, Variant&) override {
        runningSeen.push_back(ScriptingEngine::RunningMacros());
        try {
            engine->RunMacro(std::u16string(args[0].Text()));
        } catch (vna::AutomationException* thrown) {
            // The exception is thrown as a pointer, and the unique_ptr frees it on return. Its
            // message and source travel on in the COM error, so the calling script sees a runtime
            // error instead of a C++ exception.
            const std::unique_ptr<vna::AutomationException> error = vna::TakeException(thrown);
            return ReportComError(u"IApplication", E_FAIL, error->Message(), error->Source());
        }
        return S_OK;
    }
};

class EngineFixture : public ::testing::Test {
protected:
    // The order matters: the test's Application is registered after RegisterAutomationClasses, so
    // that it takes the place of the program's entry for the same class id. The configuration
    // object's first reference is given up once the root holds it, which leaves m_root a borrowed
    // pointer.
    EngineFixture() {
        m_root = dynamic_cast<AppConfig*>(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId));
        config::SetAppConfigRoot(m_root);
        m_root->Release();
        RegisterAutomationClasses();
        ClassRegistry::Instance().Register(u"Vuna.Application", kClsidApplication, true,
                                           [](Ref<DispatchObject>& out) {
                                               out = Ref<DispatchObject>(new FakeApplication);
                                               return S_OK;
                                           });
        ScriptErrorList::Instance().Clear();
        MacroFlags::Stop().store(false);
        MacroFlags::MessageBoxesDisabled().store(false);
        FakeApplication::runningSeen.clear();
        StubCalls::Get() = {};
    }
    ~EngineFixture() override {
        // The engine goes first, while the configuration and the class registry are still in
        // place. Registering the program's classes again then undoes the replaced Application.
        engine.reset();
        FakeApplication::engine = nullptr;
        StubCalls::Get() = {};
        RegisterAutomationClasses();
        ScriptErrorList::Instance().Clear();
        MacroFlags::Stop().store(false);
        MacroFlags::MessageBoxesDisabled().store(false);
        config::SetAppConfigRoot(nullptr);
    }
    CIAppConfig Config() const { return config::GetAppConfigRoot(); }
    // The macro folder "macros" and, when given, the additional folder "more".
    bool Load(bool withAdditional = false, std::u16string libraryFolder = {}) {
        engine = std::make_unique<ScriptingEngine>(&host, std::move(libraryFolder));
        FakeApplication::engine = engine.get();
        folders.Folder("macros");
        if (withAdditional) folders.Folder("more");
        return engine->LoadMacros(folders.Wide("macros/*.vbs"), {},
                                  withAdditional ? folders.Wide("more/*.vbs") : u"");
    }
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (const MacroRecord& r : engine->GetMacros()) names.push_back(r.name);
        return names;
    }
    const MacroRecord* Find(const std::u16string& name) const {
        // The returned pointer leads into this shared copy, so the next call of Find makes it
        // invalid: finish with one record before looking up another.
        static std::vector<MacroRecord> copy;
        copy = engine->GetMacros();
        for (const MacroRecord& r : copy)
            if (r.name == name) return &r;
        return nullptr;
    }
    // Lines joined with CR LF, each ended by one.
    static std::string Lines(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) text += std::string(line) + "\r\n";
        return text;
    }

    AppConfig* m_root = nullptr;
    TempFolder folders;
    RecordingHost host;
    std::unique_ptr<ScriptingEngine> engine;
};

// The samples file is recognised whatever its case, but only in the macro folder: samples.vbs in
// the additional folder is loaded even with samples switched off. With the setting on, a forced
// reload brings all three procedures.
TEST_F(EngineFixture, WithoutSamplesOnlyTheMacroFoldersSamplesFileIsLeftOut) {
    Config().setLoadSamples(false);
    folders.Write("macros/SAMPLES.vbs", "Sub FromMacroFolder\r\nEnd Sub\r\n");
    folders.Write("macros/own.vbs", "Sub Own\r\nEnd Sub\r\n");
    folders.Write("more/samples.vbs", "Sub FromAdditionalFolder\r\nEnd Sub\r\n");
    ASSERT_TRUE(Load(true));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Own", u"FromAdditionalFolder"}));

    Config().setLoadSamples(true);
    ASSERT_TRUE(engine->ReloadMacros(true));
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(EngineFixture, FilesAreNumberedAsOneTextAndAnErrorIsShownInItsOwnFileAndLine) {
    // Ten lines that each end in a line break, plus the break the loader adds to every file, make
    // eleven lines, so the second file starts at 12. The error on its third line has the running
    // number 14, and 14 - 12 + 1 = 3 is what the box and the editor get.
    std::string first;
    for (int i = 1; i <= 10; ++i) first += "' line " + std::to_string(i) + "\r\n";
    folders.Write("macros/a.vbs", first);
    folders.Write("macros/b.vbs",
                  Lines({"Sub Broken", "  x = 1", "  Err.Raise 5, \"b\", \"it broke\"", "End Sub", "'"}));
    ASSERT_TRUE(Load());
    ASSERT_EQ(engine->ScriptFiles().size(), 2u);
    EXPECT_EQ(engine->ScriptFiles()[0].StartLine, 1);
    EXPECT_EQ(engine->ScriptFiles()[1].StartLine, 12);
    const MacroRecord* broken = Find(u"Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->line, 1);
    EXPECT_EQ(broken->files, (std::vector<std::u16string>{folders.Wide("macros/b.vbs")}));

    host.errorBoxAnswer = plat::IDYES;
    Config().setEditorPath(u"/bin/true");
    // True although the macro fails: a script error goes to the box and not into the result.
    EXPECT_TRUE(engine->RunMacro(u"Broken"));
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_EQ(host.errorBoxes[0].first, u"The script execution stopped with an error:\nit broke\n" +
                                            folders.Wide("macros/b.vbs") +
                                            u", line 3\nSay yes to edit the file.");
    EXPECT_EQ(host.errorBoxes[0].second, u"Script exited with error!");
    EXPECT_EQ(host.boxTypes[0], uint32_t(plat::MB_YESNO | plat::MB_ICONWARNING));
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.started[0],
              (std::vector<std::u16string>{u"/bin/true", folders.Wide("macros/b.vbs"), u"-n3"}));
    EXPECT_NE(host.features & kFeatureVbsMacro, 0u);
}

TEST_F(EngineFixture, TheEditorOfTheStoredDefaultOrOneThatIsNoProgramHandsTheFileToTheDesktop) {
    ASSERT_TRUE(Load());
    for (const char16_t* editor : {u"Notepad.exe", u"/no/such/editor", u""}) {
        host.started.clear();
        Config().setEditorPath(editor);
        engine->OpenInEditor(u"/tmp/x.vbs", 4);
        EXPECT_EQ(host.started, (std::vector<std::vector<std::u16string>>{{u"xdg-open", u"/tmp/x.vbs"}}))
            << Orvik::toUtf8(editor);
    }
}

TEST_F(EngineFixture, TheCatalogueTakesParameterlessProceduresWithTheirLastDefinition) {
    folders.Write("macros/a.vbs",
                  Lines({"Sub Plain", "End Sub", "Function Answer", "  Answer = 42", "End Function",
                         "Sub WithArgument(x)", "End Sub", "Sub MyTest", "End Sub", "Sub Test", "End Sub"}));
    folders.Write("macros/b.vbs", Lines({"'", "Sub Plain", "End Sub"}));
    ASSERT_TRUE(Load());
    std::vector<std::u16string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Answer", u"MyTest", u"Plain", u"Test"}));
    const MacroRecord* plain = Find(u"Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->files, (std::vector<std::u16string>{folders.Wide("macros/b.vbs")}));
    EXPECT_EQ(plain->line, 2);
    const MacroRecord* test = Find(u"Test");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->line, 10);
}

TEST_F(EngineFixture, EveryByteOrderGivesTheSameText) {
    const std::u16string text = u"Sub Caf\u00e9\r\nEnd Sub";
    std::string le = "\xFF\xFE", be = "\xFE\xFF", bare;
    // Splits each character into two bytes, low first for one order and high first for the other:
    // U+00E9 becomes E9 00 or 00 E9. The marks set in front above tell the loader which order it
    // has.
    for (char16_t c : text) {
        le += char(c & 0xFF), le += char(c >> 8);
        be += char(c >> 8), be += char(c & 0xFF);
        bare += char(c & 0xFF), bare += char(c >> 8);
    }
    folders.Write("macros/1le.vbs", le);
    folders.Write("macros/2be.vbs", be);
    folders.Write("macros/3utf8.vbs", "\xEF\xBB\xBF" + Orvik::toUtf8(text));
    folders.Write("macros/4plain.vbs", Orvik::toUtf8(text));
    folders.Write("macros/5bare.vbs", "\0" + bare.substr(1));
    folders.Write("macros/6empty.vbs", "");
    ASSERT_TRUE(Load());
    const std::vector<ScriptFile>& files = engine->ScriptFiles();
    ASSERT_EQ(files.size(), 6u);
    // The text has no final line break, so the one expected here is the loader's. It keeps the
    // last line of one file apart from the first line of the next in the joined numbering.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(files[i].Text, text + u"\r\n") << i;
    EXPECT_EQ(files[5].Text, u"\r\n");
    EXPECT_EQ(files[5].LineCount, 1);
}

TEST_F(EngineFixture, AnUnchangedFolderIsNotReloadedAndAChangedOneIsWithTheStatusText) {
    folders.Write("macros/a.vbs", "Sub One\r\nEnd Sub\r\n");
    ASSERT_TRUE(Load());
    CScriptHost* before = engine->Host();
    host.statusTexts.clear();
    EXPECT_FALSE(engine->ReloadMacros(false));
    EXPECT_EQ(engine->Host(), before);
    EXPECT_TRUE(host.statusTexts.empty());

    // The unfinished declaration of Three makes the reload end with an error. The status text then
    // carries ErrorImage, 10256, where a reload without errors carries LoadedImage, 10373. The
    // result true means that a reload took place, not that every file compiled.
    folders.Write("macros/b.vbs", "Sub Two\r\nEnd Sub\r\nSub Three(\r\n");
    EXPECT_TRUE(engine->ReloadMacros(false));
    EXPECT_NE(engine->Host(), before);
    EXPECT_EQ(host.statusTexts, (std::vector<std::u16string>{u"I:10256|Macros[1] reloaded"}));
    EXPECT_TRUE(engine->HasErrors());
    fs::remove(folders.Path() / "macros/b.vbs");
    EXPECT_TRUE(engine->ReloadMacros(false));
    EXPECT_EQ(host.statusTexts.back(), u"I:10373|Macros[1] reloaded");
}

TEST_F(EngineFixture, TheApplicationIsARunningObjectWhileTheEngineHoldsIt) {
    ASSERT_TRUE(Load());
    ASSERT_NE(engine->ApplicationObject(), nullptr);
    EXPECT_EQ(RunningObjects::Instance().Get(kClsidApplication).get(), engine->ApplicationObject());
    engine->Shutdown();
    EXPECT_EQ(RunningObjects::Instance().Get(kClsidApplication).get(), nullptr);
}

TEST_F(EngineFixture, NamesAreExactAndEveryRunIsRememberedInFrontOfAtMostThirty) {
    folders.Write("macros/a.vbs", "Sub Test\r\n  MsgBox \"ran\"\r\nEnd Sub\r\n");
    ASSERT_TRUE(Load());
    // Differs from the macro's name only in case, so no script code runs. The call still returns
    // true, and the name is remembered as the last selected one.
    EXPECT_TRUE(engine->RunMacro(u"test"));
    EXPECT_TRUE(host.scriptBoxes.empty());
    EXPECT_EQ(ScriptingEngine::LastSelectedMacro(), u"test");
    EXPECT_TRUE(engine->RunMacro(u"Test"));
    EXPECT_EQ(host.scriptBoxes, (std::vector<std::u16string>{u"ran"}));

    // These names match no macro and are remembered all the same. Of the 34, a list of 30 keeps
    // M33 down to M4; running M3 then puts it in front, pushes M4 out and leaves M33 second.
    for (int i = 0; i < 34; ++i) engine->RunMacro(u"M" + Orvik::fromUtf8(std::to_string(i)));
    engine->RunMacro(u"M3");
    const std::vector<std::u16string> recent = ScriptingEngine::RecentMacros();
    ASSERT_EQ(recent.size(), kRecentMacroLimit);
    EXPECT_EQ(recent[0], u"M3");
    EXPECT_EQ(recent[1], u"M33");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), u"M3"), 1);
}

// The outer call enters the name, the script calls Application.Run, and the inner call throws
// before the script body starts a second time. The Application object turns that into a COM error,
// which fails the script's line and lands in the error list. The name is gone only after the outer
// call ends.
TEST_F(EngineFixture, AMacroThatRunsItselfFailsThatCallWhileItsNameStaysRunning) {
    folders.Write("macros/a.vbs", Lines({"Sub Self", "  Application.Run \"Self\"", "End Sub"}));
    ASSERT_TRUE(Load());
    MacroFlags::MessageBoxesDisabled().store(true);
    EXPECT_TRUE(engine->RunMacro(u"Self"));
    ASSERT_EQ(FakeApplication::runningSeen.size(), 1u);
    EXPECT_TRUE(FakeApplication::runningSeen[0].contains(u"Self"));
    EXPECT_FALSE(ScriptingEngine::RunningMacros().contains(u"Self"));
    EXPECT_EQ(engine->TakeFirstErrorMessage(true),
              u"Script Self is already running - recursive calls are not allowed");
    EXPECT_FALSE(engine->HasErrors());
    // With the boxes disabled the failure is only traced.
    EXPECT_TRUE(host.errorBoxes.empty());
    EXPECT_FALSE(engine->IsMacroRunning());
}

TEST_F(EngineFixture, TheRecursionErrorIsThrownWithItsSourceAndTouchesNothingElse) {
    ASSERT_TRUE(Load());
    // An error and a raised stop flag are planted beforehand. An ordinary run clears the flag, so
    // finding both intact shows that the recursion check comes before that preparation.
    ScriptErrorList::Instance().Append({});
    MacroFlags::Stop().store(true);
    ScriptingEngine::RunningMacros().insert(u"Busy");
    try {
        engine->RunMacro(u"Busy");
        ADD_FAILURE() << "no error";
    } catch (vna::AutomationException* thrown) {
        const auto error = vna::TakeException(thrown);
        EXPECT_EQ(error->Message(), u"Script Busy is already running - recursive calls are not allowed");
        EXPECT_EQ(error->Source(), u"automation\\ScriptingEngine");
        EXPECT_EQ(error->Code(), vna::kAutomationErrorCode);
    }
    ScriptingEngine::RunningMacros().erase(u"Busy");
    EXPECT_TRUE(MacroFlags::Stop().load());
    EXPECT_EQ(ScriptErrorList::Instance().Count(), 1);
}

TEST_F(EngineFixture, AReloadWhileAScriptShowsABoxIsRefused) {
    folders.Write("macros/a.vbs", "Sub Ask\r\n  MsgBox \"?\"\r\nEnd Sub\r\n");
    ASSERT_TRUE(Load());
    std::vector<bool> answers;
    // The callback runs inside RunMacro, with the script still waiting for its box, and a reload
    // would replace the host that is executing it. Even a forced reload therefore returns false;
    // the same request succeeds once the macro has ended.
    host.onScriptBox = [&] { answers.push_back(engine->ReloadMacros(true)); };
    engine->RunMacro(u"Ask");
    EXPECT_EQ(answers, std::vector<bool>{false});
    host.onScriptBox = {};
    EXPECT_TRUE(engine->ReloadMacros(true));
}

TEST_F(EngineFixture, TheStopFlagEndsAnEndlessLoopWithoutABox) {
    folders.Write("macros/a.vbs", Lines({"Sub Spin", "  MsgBox \"spinning\"", "  Do : Loop", "End Sub"}));
    ASSERT_TRUE(Load());
    // The flag goes up while the box is open, so the run has already started and the interpreter
    // has to notice the flag inside the loop. A stopped macro returns true and shows no error box.
    host.onScriptBox = [] { MacroFlags::Stop().store(true); };
    EXPECT_TRUE(engine->RunMacro(u"Spin"));
    EXPECT_EQ(host.scriptBoxes.size(), 1u);
    EXPECT_TRUE(host.errorBoxes.empty());
    // The next run clears the flag again.
    host.onScriptBox = {};
    // No reload is requested: RunMacro picks up the changed file by itself, as the new text of the
    // box shows.
    folders.Write("macros/a.vbs", "Sub Spin\r\n  MsgBox \"again\"\r\nEnd Sub\r\n'\r\n");
    engine->RunMacro(u"Spin");
    EXPECT_FALSE(MacroFlags::Stop().load());
    EXPECT_EQ(host.scriptBoxes.back(), u"again");
}

TEST_F(EngineFixture, ErrorMessagesAreTakenOldestFirstAndTheClearEmptiesTheWholeList) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(engine->TakeFirstErrorMessage(true), u"");
    EXPECT_FALSE(engine->HasErrors());
    ScriptError first, second;
    first.Description = u"first";
    second.Description = u"second";
    ScriptErrorList::Instance().Append(first);
    ScriptErrorList::Instance().Append(second);
    // With false the list is left as it is, so the same message comes again. With true the oldest
    // message is returned and everything goes, including "second", which is not handed out.
    EXPECT_EQ(engine->TakeFirstErrorMessage(false), u"first");
    EXPECT_TRUE(engine->HasErrors());
    EXPECT_EQ(engine->TakeFirstErrorMessage(true), u"first");
    EXPECT_FALSE(engine->HasErrors());
}

// Names are compared by code unit, so B (0x42) precedes a (0x61). Among equal names the record
// with more files comes first, and only with equal counts does the first file decide. Two equal
// records must give false, because a sort needs a strict order.
TEST(MacroRecordOrder, ByNameThenMoreFilesThenTheFirstFile) {
    auto record = [](std::u16string name, std::vector<std::u16string> files) {
        MacroRecord r;
        r.name = std::move(name);
        r.files = std::move(files);
        return r;
    };
    const struct {
        MacroRecord a, b;
        bool less;
    } cases[] = {
        {record(u"Ab", {}), record(u"Abc", {}), true},
        {record(u"Abc", {}), record(u"Ab", {}), false},
        {record(u"B", {}), record(u"a", {}), true},  // code units: upper case first
        {record(u"M", {u"f.vbs"}), record(u"M", {}), true},
        {record(u"M", {}), record(u"M", {u"f.vbs"}), false},
        {record(u"M", {u"a.vbs"}), record(u"M", {u"b.vbs"}), true},
        {record(u"M", {u"b.vbs"}), record(u"M", {u"a.vbs"}), false},
        {record(u"M", {u"a.vbs", u"z"}), record(u"M", {u"a.vbs", u"b"}), false},
        {record(u"M", {}), record(u"M", {}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MacroRecordLess(c.a, c.b), c.less)
            << Orvik::toUtf8(c.a.name) << " " << Orvik::toUtf8(c.b.name);
}

class EngineDotNetFixture : public EngineFixture {
protected:
    // Runs after the base constructor, which resets the stub calls; a connector set any earlier
    // would be lost. The stub libraries get a folder of their own, which the tests hand to Load.
    EngineDotNetFixture() {
        StubCalls::Get().connector = &connector;
        const fs::path lib = libraries.Folder("lib");
        CopyStub(lib, "libvncsappc.so");
        CopyStub(lib, "libvncsload.so");
        libraryFolder = Orvik::fromUtf8(lib.string());
    }
    TempFolder libraries;
    std::u16string libraryFolder;
    FakeConnector connector;
};

TEST_F(EngineDotNetFixture, TheEntriesAreSortedByKindFoundInTheirSourcesAndTheirErrorsResolved) {
    const fs::path code = folders.Write("macros/tools/Tools.cs",
                                        "using System;\nnamespace M {\n  public class Format\n"
                                        "  {}\n  class Fetch : Macro {}\n}\n");
    const std::u16string codePath = Orvik::fromUtf8(code.string());
    // The folder maps to its entries and its compile errors. An entry's second argument is its
    // kind: 1 ends up among the macros, 2 among the formatters, 4 in the kind-four names, and 3 in
    // none of the lists checked here. In the error, 7 is the column and 5 the line.
    connector.answers[folders.Wide("macros")] = {
        {DotNetEntry(u"Fetch", 1, u"Fetch", {codePath}), DotNetEntry(u"Format", 2, u"Format", {codePath}),
         DotNetEntry(u"Extend", 4, u"Extend"), DotNetEntry(u"Odd", 3, u"Odd")},
        {{u"CS0103: no such name", codePath, 7, 5}}};
    folders.Write("macros/a.vbs", "Sub Vbs\r\nEnd Sub\r\n");
    ASSERT_TRUE(Load(false, libraryFolder));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Vbs", u"Fetch"}));
    const MacroRecord* fetch = Find(u"Fetch");
    ASSERT_NE(fetch, nullptr);
    EXPECT_EQ(fetch->line, 5);
    EXPECT_EQ(fetch->files, std::vector<std::u16string>{codePath});
    EXPECT_EQ(fetch->className, u"Fetch");
    ASSERT_EQ(engine->GetFormatters().size(), 1u);
    EXPECT_EQ(engine->GetFormatters()[0].line, 3);
    EXPECT_EQ(engine->GetKindFourNames(), std::vector<std::u16string>{u"Extend"});
    EXPECT_EQ(engine->FrameworkInfo(), u"Fake framework");
    EXPECT_EQ(engine->GetDotNetSourceFiles(), std::vector<std::u16string>{codePath});
    EXPECT_EQ(host.reloadPhases, (std::vector<int32_t>{0, 1}));

    const std::vector<ScriptError> errors = engine->GetErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].File, codePath);
    EXPECT_EQ(errors[0].FileLine, 5);
    EXPECT_EQ(errors[0].Column, 7);
    EXPECT_TRUE(errors[0].Resolved);
    ASSERT_NE(engine->MacroConnector(), nullptr);
}

TEST_F(EngineDotNetFixture, ADotNetMacroRunsThroughTheBridgeRegisteredAnew) {
    connector.answers[folders.Wide("macros")] = {{DotNetEntry(u"Fetch", 1, u"Fetch")}, {}};
    ASSERT_TRUE(Load(false, libraryFolder));
    // Counted after loading, so that only what the run itself registers is compared: exactly one
    // more.
    const size_t registrations = StubCalls::Get().registrations.size();
    EXPECT_TRUE(engine->RunMacro(u"Fetch"));
    EXPECT_EQ(connector.executed, std::vector<std::u16string>{u"Fetch"});
    EXPECT_EQ(StubCalls::Get().registrations.size(), registrations + 1);
    EXPECT_NE(host.features & kFeatureDotNetMacro, 0u);
    EXPECT_EQ(ScriptingEngine::RecentMacros().front(), u"Fetch");
}

TEST_F(EngineDotNetFixture, OnlyFormattersLetTheFormatterRunReachTheBridge) {
    connector.answers[folders.Wide("macros")] = {{DotNetEntry(u"Fetch", 1, u"Fetch")}, {}};
    ASSERT_TRUE(Load(false, libraryFolder));
    // Fetch is of kind 1, so with no formatter loaded the result is empty and the popup count
    // stays 0: the connector is not asked.
    EXPECT_TRUE(engine->RunFormatters(u"F", u"text", 10).empty());
    EXPECT_EQ(connector.popups, 0);
    connector.answers[folders.Wide("macros")] = {{DotNetEntry(u"F", 2, u"F")}, {}};
    // Forced, because only the connector's answer has changed and no file in the folder has.
    ASSERT_TRUE(engine->ReloadMacros(true));
    EXPECT_EQ(engine->RunFormatters(u"F", u"text", 10).size(), 2u);
}

TEST_F(EngineDotNetFixture, TheCommonListHoldsOnlyWhatLiesInTheCommonFolder) {
    host.commonCodeFile = folders.Wide("macros/common/code.cs");
    // Shared gets a path in the folder of the common code file, and that puts it on the common
    // list; its kind is the same as Own's.
    MacroInfo shared = DotNetEntry(u"Shared", 1, u"Shared");
    shared.assemblyPath = folders.Wide("macros/common/code.cs");
    connector.answers[folders.Wide("macros")] = {{DotNetEntry(u"Own", 1, u"Own"), shared}, {}};
    folders.Write("macros/a.vbs", "Sub Zed\r\nEnd Sub\r\nSub Alpha\r\nEnd Sub\r\n");
    ASSERT_TRUE(Load(false, libraryFolder));
    EXPECT_EQ(engine->GetMacroNameList(false),
              (std::vector<std::u16string>{u"Alpha", u"Own", u"Shared", u"Zed"}));
    EXPECT_EQ(engine->GetMacroNameList(true), std::vector<std::u16string>{u"Shared"});
    // Changed without a reload: the list follows the host's current answer, so Shared drops out at
    // once.
    host.commonCodeFile = folders.Wide("elsewhere/code.cs");
    EXPECT_TRUE(engine->GetMacroNameList(true).empty());
}

}  // namespace
}  // namespace vuna

// The connector over the real vncsdb: macro folders written at test time are compiled with mcs,
// their entries named, errors placed, macros and formatters run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "CallRecorder.h"
#include "ConnectorHost.h"
#include "FakeApplication.h"
#include "TraceCapture.h"
#include "orvik/TextConvert.h"

namespace vncsload::testing {
namespace {

using vncsappc::fakes::recorder;

// Each macro serves one check. First sets no name or description, so the defaults apply. Second
// writes a file whose path comes from VNCSLOAD_OUT, which makes its run visible from C++.
// Thrower's message is looked for in the application's output. FromThread uses the automation from
// a pool task; Wait wraps the failure in an AggregateException, so the type name of the inner
// exception is what it writes.
constexpr char kMacros[] = R"(using Vuna;
namespace Fixture {
public class First : VunaMacro { public override void Execute() {} }
public class Second : VunaMacro {
    public override string Name { get { return "Second macro"; } }
    public override string Description { get { return "the second"; } }
    public override void Execute() { System.IO.File.WriteAllText(System.Environment.GetEnvironmentVariable("VNCSLOAD_OUT"), "written"); }
}
public class Thrower : VunaMacro { public override void Execute() { throw new System.ArgumentException("macro broke"); } }
public class FromThread : VunaMacro {
    public override void Execute() {
        var task = System.Threading.Tasks.Task.Run(() => new Application().WriteMessage("from a task", 0));
        try { task.Wait(); } catch (System.AggregateException e) {
            System.IO.File.WriteAllText(System.Environment.GetEnvironmentVariable("VNCSLOAD_OUT"), e.InnerException.GetType().Name);
        }
    }
}
}
)";

// Every hundredth call forces a collection before the result is built. The second line sets no
// Colors, and its character lies outside the 16-bit range, so it crosses as a surrogate pair. The
// raw literal keeps the escape as typed, and the C# compiler decodes it.
constexpr char kFormatter[] = R"(using Vuna;
namespace Fixture {
public class Upper : VunaFormatter {
    static int s_calls;
    public override LineFormatInfo[] Format(string input, int width) {
        if (++s_calls % 100 == 0) System.GC.Collect();
        return new[] {
            new LineFormatInfo { Content = input.ToUpperInvariant(), Colors = new[] { new ColorInfo { BackColor = 0x112233, ForeColor = 0x445566, Offset = 1, Length = width } } },
            new LineFormatInfo { Content = "\U0001F600" },
        };
    }
}
}
)";

// Overrides nothing but the file pattern, so the entry's name has to come from the class and its
// description stays empty.
constexpr char kExtender[] = R"(namespace Fixture {
public class LogExtender : Vuna.ViewExtender { public override string FilePattern { get { return "*.LOG"; } } }
}
)";

// Each test writes its sources into a fresh folder, but the connector belongs to the whole
// process; SetUp therefore clears what an earlier test compiled.
class MacroCompileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_connector = ConnectorHost::open();
        ASSERT_NE(m_connector, nullptr);
        m_folder.write("macros/Macros.cs", kMacros);
        // The formatter and the extender get folders of their own below macros, so one compile
        // covers nested folders and yields more than one assembly.
        m_folder.write("macros/format/Upper.cs", kFormatter);
        m_folder.write("macros/ext/Extender.cs", kExtender);
        m_connector->clear();
    }
    std::u16string macros() const { return Orvik::fromUtf8((m_folder.path() / "macros").string()); }
    std::vector<MacroInfo> compile(bool debugInfo = true, bool loadSamples = false) {
        // The text made by macros() is a temporary that lives until this call returns, which is as
        // long as the pointer to it is needed.
        return m_connector->compileMacros(macros().c_str(), debugInfo, loadSamples, u"4.5");
    }
    // The result points into entries, so the vector must outlive it and must not be a temporary.
    // Null means that no entry has this name.
    static const MacroInfo* find(const std::vector<MacroInfo>& entries, const std::u16string& name) {
        const auto at =
            std::find_if(entries.begin(), entries.end(), [&](const MacroInfo& e) { return e.name == name; });
        return at == entries.end() ? nullptr : &*at;
    }

    CsConnector* m_connector = nullptr;
    TempFolder m_folder;
};

TEST_F(MacroCompileTest, FolderGivesOneEntryPerClassByTheNamingRules) {
    const std::vector<MacroInfo> entries = compile();
    // Four macros, one formatter and one extender make six. On a failure the number of compile
    // errors tells a broken fixture from a wrong entry count.
    ASSERT_EQ(entries.size(), 6U) << m_connector->getErrors().size() << " compile errors";
    const MacroInfo* first = find(entries, u"First");
    const MacroInfo* second = find(entries, u"Second macro");
    const MacroInfo* upper = find(entries, u"Upper");
    const MacroInfo* extender = find(entries, u"LogExtender");
    ASSERT_TRUE(first && second && upper && extender);
    // Here macros have type 1, formatters 2 and extenders 4. Macros carry the namespace in
    // typeName (Fixture.First), while formatters and extenders carry the bare class name (Upper)
    // and have the namespace only in fullTypeName.
    EXPECT_EQ(first->type, 1);
    EXPECT_EQ(first->typeName, u"Fixture.First");
    EXPECT_EQ(first->fullTypeName, u"Fixture.First");
    EXPECT_EQ(second->description, u"the second");
    EXPECT_EQ(upper->type, 2);
    EXPECT_EQ(upper->typeName, u"Upper");
    EXPECT_EQ(upper->fullTypeName, u"Fixture.Upper");
    EXPECT_EQ(extender->type, 4);
    EXPECT_EQ(extender->typeName, u"LogExtender");
    EXPECT_TRUE(extender->description.empty());
    ASSERT_EQ(upper->sourceFiles.size(), 1U);
    EXPECT_EQ(upper->sourceFiles[0], macros() + u"/format/Upper.cs");
    // The assemblies go to the temporary folder, never beside the sources.
    EXPECT_EQ(upper->assemblyPath.find(macros()), std::u16string::npos);
    EXPECT_NE(upper->assemblyPath.find(u"vunamacros_"), std::u16string::npos);
    // Sources in different folders end up in different assemblies.
    EXPECT_NE(first->assemblyPath, upper->assemblyPath);
    EXPECT_TRUE(m_connector->getErrors().empty());
    EXPECT_FALSE(m_connector->getFrameworkInfo().empty());
    EXPECT_TRUE(m_connector->update().empty());
}

TEST_F(MacroCompileTest, CompileErrorsCarryFileLineAndColumn) {
    m_folder.write("broken/Bad.cs",
                   "using Vuna;\npublic class Bad : VunaMacro {\n  public override void Execute() { int x = "
                   "\"text\"; }\n}\n");
    // C# beyond 7.2 is an error, not a crash.
    m_folder.write("newer/Newer.cs",
                   "public class Newer { int F(object o) { switch (o) { case int i when i > 0: return 1; } "
                   "return 0; } }\n");
    // Both folders lie beside macros, not inside it, so each compile below sees just its own bad
    // file.
    const std::u16string root = Orvik::fromUtf8(m_folder.path().string());
    EXPECT_TRUE(m_connector->compileMacros((root + u"/broken").c_str(), true, false, u"").empty());
    const auto errors = m_connector->getErrors();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].sourceFile, root + u"/broken/Bad.cs");
    EXPECT_EQ(errors[0].line, 3);
    // Columns count from 1: two spaces, then the declaration up to its brace at 34, the variable
    // at 40, the equals sign at 42 and the opening quote at 44.
    EXPECT_EQ(errors[0].column, 44);  // the literal
    // Looks for one word only, so the test does not hang on the compiler's full wording.
    EXPECT_NE(utf8(errors[0].message).find("string"), std::string::npos) << utf8(errors[0].message);

    EXPECT_TRUE(m_connector->compileMacros((root + u"/newer").c_str(), false, false, u"").empty());
    EXPECT_GE(m_connector->getErrors().size(), 2U);
    // A folder that cannot be read is an error entry too.
    m_connector->clear();
    // The list was cleared just before, so the single error counted next belongs to the missing
    // folder.
    EXPECT_TRUE(m_connector->compileMacros((root + u"/missing").c_str(), false, false, u"").empty());
    EXPECT_EQ(m_connector->getErrors().size(), 1U);
}

TEST_F(MacroCompileTest, TraceAtLevelThreeOnly) {
    vncsappc::fakes::TraceCapture capture(2);
    compile();
    EXPECT_TRUE(capture.take().empty());
    capture.setLevel(3);
    const auto entries = compile();
    // The trace is one line for the folder and then one per entry in the order of the returned
    // list, seven lines for these sources.
    std::vector<std::string> expected{"Compiling " + utf8(macros())};
    for (const MacroInfo& entry : entries) expected.push_back("Compiling -- found " + utf8(entry.name));
    const std::vector<std::string> lines = capture.take();
    std::vector<std::string> traced;
    for (const std::string& line : lines) {
        // rfind with position 0 matches only at the start of the line; lines about other things
        // are skipped.
        if (line.rfind("Compiling", 0) == 0) traced.push_back(line);
    }
    EXPECT_EQ(traced, expected);
}

TEST_F(MacroCompileTest, SamplesExactlyWhenAsked) {
    // All four combinations, because the two flags are neighbours of the same type: if they were
    // mixed up, debug information without samples would bring in HelloMacro.
    for (const bool debugInfo : {false, true}) {
        for (const bool samples : {false, true}) {
            m_connector->clear();
            const auto entries = compile(debugInfo, samples);
            EXPECT_EQ(find(entries, u"HelloMacro") != nullptr, samples) << debugInfo << samples;
            EXPECT_EQ(find(entries, u"First") != nullptr, true);
        }
    }
}

TEST_F(MacroCompileTest, MacrosRunAndTheirExceptionsReachTheOutput) {
    vncsappc::fakes::FakeApplication application;
    // Thrower reports through the application, so the fake must be registered before any macro
    // runs.
    ASSERT_TRUE(ConnectorHost::registerApplication(&application));
    compile();
    const std::string out = (m_folder.path() / "out.txt").string();
    setenv("VNCSLOAD_OUT", out.c_str(), 1);
    recorder().reset();
    EXPECT_TRUE(m_connector->executeMacro(u"Second macro", false).message.empty());
    std::ifstream written(out);
    std::string text;
    std::getline(written, text);
    EXPECT_EQ(text, "written");

    // The exception does not come back in the result, whose message is empty as after a good run.
    // It goes to the application as one message that starts with the macro's name.
    EXPECT_TRUE(m_connector->executeMacro(u"Thrower", false).message.empty());
    const std::vector<std::string> calls = recorder().take();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_NE(calls[0].find("Application::WriteMessage(\"Thrower: macro broke\", 3"), std::string::npos)
        << calls[0];
    // An unknown macro is no error for the caller. Its calls were not taken yet, so the empty
    // recorder at the end of the test covers this line too.
    EXPECT_TRUE(m_connector->executeMacro(u"nobody", false).message.empty());

    // The automation objects belong to the thread that runs the macros: a task is refused before
    // anything reaches the bridge.
    EXPECT_TRUE(m_connector->executeMacro(u"FromThread", false).message.empty());
    // A new stream on the same path: WriteAllText replaced the earlier content, so the first line
    // now comes from FromThread.
    std::ifstream refused(out);
    std::getline(refused, text);
    EXPECT_EQ(text, "InvalidOperationException");
    EXPECT_TRUE(recorder().take().empty());
}

TEST_F(MacroCompileTest, FormatterLinesAndColoursSurviveCollections) {
    compile();
    // With a collection on every hundredth call this loop goes through a thousand of them, which
    // gives an object that is not kept alive during conversion many chances to vanish.
    for (int i = 0; i < 100000; ++i) {
        const auto lines = m_connector->runFormatter(u"Upper", u"abc\U0001F601%", 7);
        // Only every ten-thousandth result is compared, ten in all; the other calls are there for
        // the load.
        if (i % 10000) continue;
        ASSERT_EQ(lines.size(), 2U);
        // Only the letters change case. The surrogate pair and the percent sign have to come back
        // untouched.
        EXPECT_EQ(lines[0].content, u"ABC\U0001F601%");
        ASSERT_EQ(lines[0].colors.size(), 1U);
        EXPECT_EQ(lines[0].colors[0].backColor, 0x112233U);
        EXPECT_EQ(lines[0].colors[0].foreColor, 0x445566U);
        EXPECT_EQ(lines[0].colors[0].offset, 1);
        // The width argument, 7, returned as the length: this shows that the number reached
        // Format.
        EXPECT_EQ(lines[0].colors[0].length, 7);
        EXPECT_EQ(lines[1].content, u"\U0001F600");
        EXPECT_TRUE(lines[1].colors.empty());
    }
    EXPECT_TRUE(m_connector->runFormatter(u"nobody", u"x", 1).empty());
}

}  // namespace
}  // namespace vncsload::testing

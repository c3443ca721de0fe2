/*
 * Runs the .NET macro bridge against stub libraries copied into a temporary folder, so no .NET
 * runtime is involved. The stubs note each registration and connector request in the global
 * StubCalls, and the fake connector they hand out gives prepared answers and counts what it is
 * asked. A test chooses which stubs exist, loads the bridge and then compiles folders, checks for
 * changed sources or forwards calls. The last test goes through the scripting engine instead, to
 * show when a line reaches the bridge at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MacroTestSupport.h"
#include "automation/DotNetMacroBridge.h"
#include "automation/FormatLineWithMacro.h"
#include "automation/MacroFlags.h"
#include "automation/ScriptingEngine.h"

namespace vuna {
namespace {

using namespace macrotest;
namespace fs = std::filesystem;

// StubCalls is one object for the whole process, so the fixture resets it on both sides of a test.
// The temporary folders and the connector belong to the single test.
class BridgeFixture : public ::testing::Test {
protected:
    BridgeFixture() {
        // The reset has to come before the pointer is set, since it would wipe the connector
        // again.
        StubCalls::Get() = {};
        StubCalls::Get().connector = &connector;
    }
    // The body of a destructor runs before the members are destroyed, so the stubs lose their
    // pointer while the connector still exists.
    ~BridgeFixture() override { StubCalls::Get() = {}; }
    // The library folder with the named stubs in it.
    std::u16string Libraries(std::initializer_list<const char*> names) {
        // A library is made "missing" by leaving its name out of the list.
        const fs::path folder = libraries.Folder("lib");
        for (const char* name : names) CopyStub(folder, name);
        return Orvik::fromUtf8(folder.string());
    }
    // Made-up addresses that are compared but not read through here. The offset of 8 below keeps
    // the two kinds apart: for 1 they are 0x1000 and 0x1008, for 2 they are 0x2000 and 0x2008.
    static auto* Application(int n) { return reinterpret_cast<vna::Application*>(uintptr_t(0x1000 * n)); }
    static auto* Creator(int n) { return reinterpret_cast<vna::Creator*>(uintptr_t(0x1000 * n + 8)); }

    TempFolder libraries;
    TempFolder macros;
    FakeConnector connector;
};

TEST_F(BridgeFixture, LoadBindsEachLibraryOnceAndRegisterHandsTheNewestObjectsOver) {
    DotNetMacroBridge bridge(Libraries({"libvncsappc.so", "libvncsload.so"}));
    EXPECT_TRUE(bridge.Load(Application(1), Creator(1)));
    // The second load succeeds without registering or asking for the connector again. It only
    // replaces the objects that the next Register passes on.
    EXPECT_TRUE(bridge.Load(Application(2), Creator(2)));
    StubCalls& calls = StubCalls::Get();
    ASSERT_EQ(calls.registrations.size(), 1u);
    EXPECT_EQ(calls.connectorRequests, 1);
    EXPECT_EQ(bridge.Connector(), &connector);
    EXPECT_EQ(calls.registrations[0].application, Application(1));
    // The flags go over as the bytes the program itself reads.
    EXPECT_EQ(calls.registrations[0].stop, reinterpret_cast<uint8_t*>(&MacroFlags::Stop()));
    EXPECT_EQ(calls.registrations[0].logging, reinterpret_cast<uint8_t*>(&MacroFlags::Logging()));
    EXPECT_EQ(calls.registrations[0].inCall, reinterpret_cast<uint8_t*>(&MacroFlags::CallInProgress()));

    bridge.Register();
    ASSERT_EQ(calls.registrations.size(), 2u);
    EXPECT_EQ(calls.registrations[1].application, Application(2));
    EXPECT_EQ(calls.registrations[1].creator, Creator(2));
    EXPECT_TRUE(bridge.HostText().ends_with(u" : x64"));
}

TEST_F(BridgeFixture, WithoutTheLoaderLoadFailsAfterRegisteringAndEveryForwarderGivesItsDefault) {
    DotNetMacroBridge bridge(Libraries({"libvncsappc.so"}));
    // The application library alone is enough for the registration, but without the loader library
    // there is no connector, and Load reports failure.
    EXPECT_FALSE(bridge.Load(Application(1), Creator(1)));
    EXPECT_EQ(StubCalls::Get().registrations.size(), 1u);
    EXPECT_EQ(bridge.Connector(), nullptr);

    const std::vector<std::u16string> folders{macros.Wide("a"), macros.Wide("b")};
    // Even without a connector the folders are remembered, as the next check shows.
    EXPECT_TRUE(bridge.Compile(folders, true, true).empty());
    EXPECT_EQ(bridge.MacroFolders(), folders);
    EXPECT_TRUE(bridge.CompileErrors().empty());

    ErrorStruct error;
    std::u16string extender;
    EXPECT_EQ(bridge.GetFrameworkInfo(), u"");
    EXPECT_TRUE(bridge.RunFormatter(u"F", u"line", 80).empty());
    // True is the default answer for closing. The connector's own answer in the formatter test is
    // false, which proves that the call is really forwarded there.
    EXPECT_TRUE(bridge.OnClose(7, error));
    EXPECT_EQ(bridge.DisplayLine(7, error, u"x", 0), nullptr);
    EXPECT_FALSE(bridge.HasHandler(7, 2));
    EXPECT_EQ(bridge.ConnectView(7, u"a.log", extender), 0u);
    bridge.ExecuteMacro(u"M", false);
    EXPECT_TRUE(connector.executed.empty());
}

// Only a regular file at the absolute path counts; nothing comes from the search path.
TEST_F(BridgeFixture, AFolderInPlaceOfALibraryOrNoLibraryFolderLoadsNothing) {
    const fs::path folder = libraries.Folder("lib");
    // A folder that carries the library's name: a check for mere existence would take it for the
    // library.
    fs::create_directory(folder / "libvncsappc.so");
    CopyStub(folder, "libvncsload.so");
    DotNetMacroBridge bridge(Orvik::fromUtf8(folder.string()));
    EXPECT_FALSE(bridge.Load(Application(1), Creator(1)));
    EXPECT_FALSE(bridge.AppModuleLoaded());
    EXPECT_TRUE(bridge.LoaderModuleLoaded());
    EXPECT_TRUE(StubCalls::Get().registrations.empty());

    // Built without a library folder, so neither module has a path to be loaded from.
    DotNetMacroBridge nowhere;
    EXPECT_FALSE(nowhere.Load(Application(1), Creator(1)));
    EXPECT_FALSE(nowhere.AppModuleLoaded() || nowhere.LoaderModuleLoaded());
}

TEST_F(BridgeFixture, CompileAppendsTheFoldersInOrderAndScansSubfoldersAtAnyDepth) {
    macros.Write("a/one/First.cs", "class First {}");
    macros.Write("a/one/deeper/Deep.cs", "class Deep {}");
    macros.Write("a/one/notes.txt", "not a source");
    macros.Write("b/two/Second.cs", "class Second {}");
    // Answers are keyed by the macro folder and hold the macros first, then the compile errors.
    // Both lists have to come back in the order in which the folders were passed.
    connector.answers[macros.Wide("a")] = {
        {DotNetEntry(u"First", 1, u"First"), DotNetEntry(u"Deep", 2, u"Deep")},
        {{u"first error", u"First.cs", 3, 4}}};
    connector.answers[macros.Wide("b")] = {{DotNetEntry(u"Second", 1, u"Second")},
                                           {{u"second error", u"Second.cs", 1, 2}}};
    DotNetMacroBridge bridge(Libraries({"libvncsappc.so", "libvncsload.so"}));
    ASSERT_TRUE(bridge.Load(Application(1), Creator(1)));

    const std::vector<MacroInfo> found = bridge.Compile({macros.Wide("a"), macros.Wide("b")}, true, false);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, u"First");
    EXPECT_EQ(found[1].name, u"Deep");
    EXPECT_EQ(found[2].name, u"Second");
    ASSERT_EQ(bridge.CompileErrors().size(), 2u);
    EXPECT_EQ(bridge.CompileErrors()[0].message, u"first error");
    EXPECT_EQ(bridge.CompileErrors()[1].message, u"second error");
    EXPECT_EQ(connector.clears, 1);
    EXPECT_EQ(connector.lastVersion, bridge.HostText());
    // The set holds the subfolders at every depth, but not the macro folders "a" and "b"
    // themselves.
    EXPECT_EQ(bridge.FolderSet(), (std::set<std::u16string>{macros.Wide("a/one"), macros.Wide("a/one/deeper"),
                                                            macros.Wide("b/two")}));
    // notes.txt lies beside First.cs and is missing here: the text file is not taken for a source.
    EXPECT_EQ(bridge.SourceFiles(),
              (std::set<std::u16string>{macros.Wide("a/one/First.cs"), macros.Wide("a/one/deeper/Deep.cs"),
                                        macros.Wide("b/two/Second.cs")}));
}

TEST_F(BridgeFixture, ANewSubfolderOrAChangedReferencesFileIsAChangeOfTheSources) {
    // The folder holds no source at all, so the changes below can only be noticed through the
    // folder list and the references file.
    macros.Write("m/lib/References.txt", "System.Xml\n");
    DotNetMacroBridge bridge(Libraries({"libvncsappc.so", "libvncsload.so"}));
    ASSERT_TRUE(bridge.Load(Application(1), Creator(1)));
    bridge.Compile({macros.Wide("m")}, true, true);
    EXPECT_FALSE(bridge.HaveSourcesChanged());

    // An empty folder is enough to count as a change.
    macros.Folder("m/lib/added");
    EXPECT_TRUE(bridge.HaveSourcesChanged());
    bridge.Compile({macros.Wide("m")}, true, true);
    EXPECT_FALSE(bridge.HaveSourcesChanged());

    macros.Write("m/lib/References.txt", "System.Xml\nSystem.Data\n");
    // Asking also takes over the new state: the first call reports the change, and the second
    // finds nothing new although no compile ran between them. A caller must not drop the first
    // answer.
    EXPECT_TRUE(bridge.HaveSourcesChanged());
    EXPECT_FALSE(bridge.HaveSourcesChanged());
}

TEST_F(BridgeFixture, ALinkBackToAParentFolderEndsTheScan) {
    macros.Write("m/sub/Code.cs", "class Code {}");
    // Following this link would lead from m/sub/loop back to m and on without end. The second link
    // reaches m/sub under another name.
    fs::create_directory_symlink(macros.Path() / "m", macros.Path() / "m/sub/loop");
    fs::create_directory_symlink(macros.Path() / "m/sub", macros.Path() / "m/again");
    DotNetMacroBridge bridge(Libraries({"libvncsappc.so", "libvncsload.so"}));
    ASSERT_TRUE(bridge.Load(Application(1), Creator(1)));
    bridge.Compile({macros.Wide("m")}, true, true);
    // "again" and "sub" are one folder: whichever the listing gives first stands for it.
    EXPECT_EQ(bridge.FolderSet().size(), 1u);
    // Code.cs can be reached through both names but is counted once.
    EXPECT_EQ(bridge.SourceFiles().size(), 1u);
    EXPECT_FALSE(bridge.HaveSourcesChanged());
}

TEST_F(BridgeFixture, AFormatterRunTellsThePopupFirstAndGivesTheConnectorsPiecesUnchanged) {
    DotNetMacroBridge bridge(Libraries({"libvncsappc.so", "libvncsload.so"}));
    ASSERT_TRUE(bridge.Load(Application(1), Creator(1)));
    // The fake connector builds its first piece from the formatter's name and the line, so "Fmt:a
    // line" shows that both arguments arrived.
    const std::vector<vna::cs::LineFormatInfo> pieces = bridge.RunFormatter(u"Fmt", u"a line", 40);
    EXPECT_EQ(connector.popups, 1);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].content, u"Fmt:a line");
    ASSERT_EQ(pieces[1].colors.size(), 1u);
    EXPECT_EQ(pieces[1].colors[0].length, 3);
    ErrorStruct error;
    EXPECT_FALSE(bridge.OnClose(1, error));
    EXPECT_TRUE(bridge.HasHandler(1, 2));
    EXPECT_EQ(bridge.GetFrameworkInfo(), u"Fake framework");
}

TEST_F(BridgeFixture, ALineIsFormattedByTheBridgeOnlyOnceItHasItsMacros) {
    // Three stages with the same call: no current engine, an engine whose bridge is not loaded,
    // and a loaded bridge. Only the last one gives pieces, the first two an empty list.
    EXPECT_TRUE(FormatLineWithMacro(u"Fmt", u"a line", 40).empty());
    ScriptingEngine engine(nullptr, Libraries({"libvncsappc.so", "libvncsload.so"}));
    ScriptingEngine::SetCurrent(&engine);
    EXPECT_TRUE(FormatLineWithMacro(u"Fmt", u"a line", 40).empty());
    // Null objects are accepted: whether Load succeeds depends on the libraries, not on what is
    // registered.
    ASSERT_TRUE(engine.Bridge().Load(nullptr, nullptr));
    const std::vector<vna::cs::LineFormatInfo> pieces = FormatLineWithMacro(u"Fmt", u"a line", 40);
    // The engine is a local variable. It is withdrawn before the checks below, because a failing
    // ASSERT leaves the test at once and would leave the static pointer behind.
    ScriptingEngine::SetCurrent(nullptr);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].content, u"Fmt:a line");
    EXPECT_EQ(pieces[1].content, u"second");
}

}  // namespace
}  // namespace vuna

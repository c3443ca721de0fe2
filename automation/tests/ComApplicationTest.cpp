/*
 * Drives the application's COM class as a script would, by name lookup and invoke, down to a fake
 * host whose counters and lists show what arrived. SetUp opens a trace file, registers the classes
 * and makes the fake host current; Create then builds the object from its ProgID and must come
 * before the helpers that call it. A failed call leaves an error record, which is turned into text
 * for comparison. Log, macro flags, current host and module lock count are shared by the process,
 * so the fixture puts them back or checks them after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ApplicationFakeHost.h"
#include "automation/ApplicationImpl.h"
#include "automation/ComApplication.h"
#include "automation/ComSettings.h"
#include "automation/ComTables.h"
#include "automation/ComValueClasses.h"
#include "automation/ComView.h"
#include "automation/MacroFlags.h"
#include "automation/ViewImpl.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorRecord.h"

namespace vuna {
namespace {

using plat::aut::DispatchObject;
using plat::aut::ErrorRecord;
using plat::aut::HRESULT;
using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::Ref;
using plat::aut::S_OK;
using plat::aut::Variant;
using vna::fakes::FakeHost;

// Late binding as a script does it: the name looked up, then the call with the arguments given.
HRESULT Call(DispatchObject& object, std::u16string_view name, uint8_t kind, std::vector<Variant> args,
             Variant* result = nullptr) {
    plat::aut::DispId id = 0;
    // A name that isn't found ends the call here with the lookup's own code, so invoke never sees
    // an id that was not resolved.
    const HRESULT hr = object.getIDsOfNames(name, id);
    if (plat::aut::Failed(hr)) return hr;
    return object.invoke(id, kind, args, result);
}

// The Application class over the real application object on a fake frame; the debug log is
// captured in a file of its own.
class ComApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        m_trace =
            std::filesystem::temp_directory_path() / ("vuna-comapp-" + std::to_string(getpid()) + ".log");
        // The messenger is one object for the whole process, so its level is saved here for
        // TearDown to put back.
        m_levelBefore = m_log.getLevel();
        m_log.setLevel(Orvik::eMessageLevel(3));
        m_log.openDumpFile(m_trace.u16string().c_str(), false);
        ErrorRecord::Clear();
        RegisterAutomationClasses();
        // The factory fails without a current host, so this must be done before a test calls
        // Create.
        vna::ApplicationHost::SetCurrent(&m_host);
    }
    void TearDown() override {
        // The object goes first, while its host is still current and before the lock count is
        // compared. Variants local to the test body are already gone by then, so a count that
        // differs from m_locks means a reference was left over.
        m_app.reset();
        vna::ApplicationHost::SetCurrent(nullptr);
        m_log.closeDumpFile();
        m_log.setLevel(m_levelBefore);
        std::filesystem::remove(m_trace);
        // Both flags are static and would carry over into the next test: a stop left set could end
        // its waits early, and logging left on would add traces.
        MacroFlags::Stop() = false;
        MacroFlags::Logging() = false;
        ErrorRecord::Clear();
        EXPECT_EQ(DispatchObject::ModuleLockCount(), m_locks);
    }

    // What the log holds so far, as UTF-8.
    std::string Traced() {
        // The file is closed for reading and then reopened with true, where SetUp passes false, so
        // that tracing can go on after the read.
        m_log.closeDumpFile();
        std::ifstream in(m_trace, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        m_log.openDumpFile(m_trace.u16string().c_str(), true);
        std::string text;
        // Dropping zero bytes turns two-byte ASCII text into plain bytes, for example 41 00 into
        // 41, so that ordinary string searches find it.
        for (char c : bytes.str())
            if (c != 0) text += c;
        return text;
    }

    // The COM error of a failed call: "description [source]".
    std::string Failure(std::u16string_view name, uint8_t kind, std::vector<Variant> args) {
        // Works on m_app, so Create must have run. Success comes back as the text "succeeded",
        // which lets a test compare both outcomes in the same way, and a failure without a record
        // has its own text too.
        Variant result;
        const HRESULT hr = Call(*m_app, name, kind, std::move(args), &result);
        if (hr == S_OK) return "succeeded";
        // The record is taken straight after the call, before another call could replace it.
        const auto record = ErrorRecord::Take();
        if (!record) return "no error record";
        EXPECT_EQ(record->interfaceName, u"IApplication");
        return Orvik::toUtf8(record->description) + " [" + Orvik::toUtf8(record->source) + "]";
    }

    // A failed call is reported but does not stop the test; the caller then gets whatever the
    // variant holds.
    Variant Result(std::u16string_view name, uint8_t kind, std::vector<Variant> args = {}) {
        Variant result;
        EXPECT_EQ(Call(*m_app, name, kind, std::move(args), &result), S_OK) << Orvik::toUtf8(name);
        return result;
    }

    // Creates a real file, because Open checks by default that the path exists. The process id in
    // the name keeps parallel runs apart, and the path stays in m_files until RemoveFiles is
    // called.
    std::u16string TempFile(const std::string& name) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vuna-comapp-" + std::to_string(getpid()) + "-" + name);
        std::ofstream(path) << "one\n";
        m_files.push_back(path);
        return Orvik::fromUtf8(path.string());
    }
    void RemoveFiles() {
        for (const auto& f : m_files) std::filesystem::remove(f);
    }

    // Read when the fixture is constructed, before SetUp creates or registers anything, as the
    // baseline for the check in TearDown.
    int32_t m_locks = DispatchObject::ModuleLockCount();
    Orvik::DebugMessenger& m_log = Orvik::DebugMessenger::getInstance();
    Orvik::eMessageLevel m_levelBefore{};
    std::filesystem::path m_trace;
    std::vector<std::filesystem::path> m_files;
    FakeHost m_host;
    // Declared after m_host and therefore destroyed before it, so the object never outlives the
    // host it works on.
    Ref<DispatchObject> m_app;
    void Create() {
        plat::aut::Guid clsid;
        ASSERT_EQ(plat::aut::ClassRegistry::Instance().CLSIDFromProgID(u"Vuna.Application", clsid), S_OK);
        ASSERT_EQ(plat::aut::ClassRegistry::Instance().CreateInstance(clsid, m_app), S_OK);
        ASSERT_TRUE(m_app);
    }
};

TEST_F(ComApplicationTest, TheFactoryRefusesAnOuterObjectAndWorksOnlyOverAFrame) {
    Ref<DispatchObject> out;
    const auto outer = WrapComObject<CComGraphData>(new vna::GraphData());
    // Aggregation is refused whenever an outer object is given, even though a host is current at
    // this point; the output reference stays empty.
    EXPECT_EQ(CComApplication::CreateInstance(outer.get(), out), plat::aut::CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(out);
    // With no host the class is still found by its ProgID, but creating it fails with E_FAIL. The
    // host is set again before Create, and the class id found here also serves for the second
    // object below.
    vna::ApplicationHost::SetCurrent(nullptr);
    plat::aut::Guid clsid;
    ASSERT_EQ(plat::aut::ClassRegistry::Instance().CLSIDFromProgID(u"Vuna.Application.1", clsid), S_OK);
    EXPECT_EQ(plat::aut::ClassRegistry::Instance().CreateInstance(clsid, out), plat::aut::E_FAIL);
    EXPECT_FALSE(out);
    vna::ApplicationHost::SetCurrent(&m_host);
    Create();

    // Each object has its own paint lock over the one frame.
    Ref<DispatchObject> second;
    ASSERT_EQ(plat::aut::ClassRegistry::Instance().CreateInstance(clsid, second), S_OK);
    ASSERT_NE(second.get(), m_app.get());
    // The put of 1 reads back as -1, the automation value for true. The second object still reads
    // 0 while the host counts a single block, so the state belongs to the object and not to the
    // host.
    EXPECT_EQ(Call(*m_app, u"DisablePaint", kPut, {Variant::I4(1)}), S_OK);
    EXPECT_EQ(Result(u"DisablePaint", kGet), Variant::I4(-1));
    Variant other;
    EXPECT_EQ(Call(*second, u"DisablePaint", kGet, {}, &other), S_OK);
    EXPECT_EQ(other, Variant::I4(0));
    EXPECT_EQ(m_host.blocks, 1);
    // The last reference ends the object's paint lock with it.
    m_app.reset();
    EXPECT_EQ(m_host.releases, 1);
}

TEST_F(ComApplicationTest, OpenWithThePathAloneUsesTheDefaults) {
    Create();
    // A view over an empty window handle is enough here, as the test looks only at its class.
    m_host.makeView = [](vna::ApplicationHost::ViewHandle) -> vna::View* {
        return new vna::ViewImpl(plat::Hwnd());
    };
    const std::u16string file = TempFile("a.log");
    // MustExist defaults to 1.
    EXPECT_EQ(Failure(u"Open", kMethod, {Variant::Bstr(u"/nonexistent-vuna/x.log")}),
              "No such file: \"/nonexistent-vuna/x.log\" [AutApplication]");
    // DontWait defaults to 0: the open waits until the lines are valid, here until the stop flag.
    m_host.linesValid = false;
    // The lines never become valid in this test, so the wait can end only through the stop flag,
    // after two pumps of the fake. Waiting is thus proved by the pump count of 2.
    m_host.stopAfterPumps = 2;
    const Variant view = Result(u"Open", kMethod, {Variant::Bstr(file)});
    // The stop flag outlives the call that it ended and must be cleared before the next opens.
    MacroFlags::Stop() = false;
    EXPECT_EQ(m_host.pumps, 2);
    ASSERT_EQ(view.Type(), plat::aut::VT_DISPATCH);
    EXPECT_TRUE(plat::aut::DispatchCast<CComView>(view.Object()));
    EXPECT_EQ(m_host.opened, std::vector<std::u16string>{file});
    // WantsSecondView defaults to 0: the open path is found, not opened again.
    Result(u"Open", kMethod, {Variant::Bstr(file)});
    EXPECT_EQ(m_host.opened.size(), 1u);
    // A flag is any value but 0.
    Result(u"Open", kMethod, {Variant::Bstr(file), Variant::I4(2), Variant::I4(-1), Variant::I4(7)});
    EXPECT_EQ(m_host.opened.size(), 2u);
    RemoveFiles();
}

TEST_F(ComApplicationTest, ObjectResultsAreNewObjectsOrTheCreateFailedError) {
    Create();
    // Index 0 has a path but makeView is not set yet, so creating the view fails; index 5 lies
    // beyond the single path and is refused as an index. The two errors carry different sources.
    m_host.paths = {u"/logs/a.log"};
    EXPECT_EQ(Failure(u"GetView", kMethod, {Variant::I4(0)}),
              "Unknown error - View instance create failed [VunaApplication]");
    EXPECT_EQ(Failure(u"GetView", kMethod, {Variant::I4(5)}),
              "Invalid index for view access! [AutApplication]");
    m_host.makeView = [](vna::ApplicationHost::ViewHandle) -> vna::View* {
        return new vna::ViewImpl(plat::Hwnd());
    };
    const Variant first = Result(u"GetViewByPath", kMethod, {Variant::Bstr(u"/logs/a.log")});
    // Path and index name the same entry, so the differing pointers below show that the wrapper is
    // new, not that another view was meant.
    const Variant second = Result(u"GetView", kMethod, {Variant::I4(0)});
    ASSERT_TRUE(first.Object() && second.Object());
    EXPECT_NE(first.Object(), second.Object()) << "every call hands out a new object";

    const struct {
        std::u16string_view name;
        uint8_t kind;
        std::u16string_view interfaceName;
    } objects[] = {{u"Settings", kGet, u"ISettings"},
                   {u"CreateFileWriter", kMethod, u"IFileWriter"},
                   {u"CreateGraphData", kMethod, u"IGraphData"},
                   {u"CreateMarshalTest", kMethod, u"IMarshalTest"}};
    // All four results have the type VT_DISPATCH, so the interface name in the object's table is
    // what tells them apart.
    for (const auto& o : objects) {
        const Variant object = Result(o.name, o.kind);
        ASSERT_EQ(object.Type(), plat::aut::VT_DISPATCH) << Orvik::toUtf8(o.name);
        EXPECT_EQ(object.Object()->Table().interfaceName, o.interfaceName);
    }
    // The settings object reaches the process-wide values.
    const Variant settings = Result(u"Settings", kGet);
    Variant blockSize;
    EXPECT_EQ(Call(*settings.Object(), u"FindBlockSize", kGet, {}, &blockSize), S_OK);
    // Only the type is checked, since the value is shared by the process and not set by this test.
    EXPECT_EQ(blockSize.Type(), plat::aut::VT_I4);
}

TEST_F(ComApplicationTest, ObjectArgumentsAreCheckedByClass) {
    Create();
    m_host.paths = {u"/logs/a.log"};
    m_host.makeView = [](vna::ApplicationHost::ViewHandle) -> vna::View* {
        return new vna::ViewImpl(plat::Hwnd());
    };
    const Variant view = Result(u"GetView", kMethod, {Variant::I4(0)});
    const Variant graph = Result(u"CreateGraphData", kMethod);
    const std::string cast = "Unknown error - unexpected type not usable for cast [VunaApplication]";
    // A plain number and a null object fail in the same way, at the cast. A real object of the
    // wrong class, such as the view below, gets past that and is refused with a message naming the
    // class expected.
    EXPECT_EQ(Failure(u"ShowGraph", kMethod, {Variant::I4(0), Variant::I4(3)}), cast);
    EXPECT_EQ(Failure(u"ShowGraph", kMethod, {Variant::I4(0), Variant::Dispatch(nullptr)}), cast);
    EXPECT_EQ(Failure(u"ShowGraph", kMethod, {Variant::I4(0), view}),
              "Invalid object (not a GraphData) [VunaApplication]");
    EXPECT_EQ(Failure(u"ShowGraph", kMethod, {Variant::I4(1), graph}), "succeeded");
    ASSERT_EQ(m_host.graphs.size(), 1u) << "a GraphData object reaches the operation";
    // The first argument, 1, arrives at the host as the first half of the recorded pair.
    EXPECT_EQ(m_host.graphs[0].first, 1u);
    EXPECT_EQ(Failure(u"ActiveView", kPut, {graph}), "Invalid object (not a View) [VunaApplication]");
    EXPECT_EQ(Failure(u"ActiveView", kPut, {Variant::Dispatch(nullptr)}), cast);
}

TEST_F(ComApplicationTest, FlagsResultsAndArrays) {
    Create();
    // Flags come back as -1 for true and 0 for false, so a comparison with 1 would fail.
    EXPECT_EQ(Result(u"IsMatch", kMethod, {Variant::Bstr(u"abc"), Variant::Bstr(u"b")}), Variant::I4(-1));
    EXPECT_EQ(Result(u"IsMatch", kMethod, {Variant::Bstr(u"abc"), Variant::Bstr(u"x")}), Variant::I4(0));
    // Without a second expression the value runs from the end of the match to the end of the text:
    // after "id=" in "id=42;" that leaves "42;", semicolon included.
    EXPECT_EQ(Result(u"ExtractValue", kMethod, {Variant::Bstr(u"id=42;"), Variant::Bstr(u"id=")}),
              Variant::Bstr(u"42;"))
        << "SecondExpression defaults to empty";
    EXPECT_EQ(Call(*m_app, u"ReturnValue", kPut, {Variant::I4(7)}), S_OK);
    EXPECT_EQ(m_host.returnValue, 7);
    // The lower-case name shows that the lookup ignores case, as scripts expect.
    EXPECT_EQ(Result(u"returnvalue", kGet), Variant::I4(7));
    EXPECT_EQ(Result(u"Version", kGet), Variant::Bstr(u"1.02.0003"));
    EXPECT_EQ(Result(u"PaneCount", kGet), Variant::I4(3));
    // No search ran: both lists are null arrays.
    for (std::u16string_view name : {u"FindInFilesFiles", u"FindInFileMatchInfos"}) {
        const Variant list = Result(name, kGet);
        EXPECT_EQ(list.ArrayValue(), nullptr) << Orvik::toUtf8(name);
    }
    // After a search: one FindInFileMatchInfo object per match.
    m_host.findMatches = {{u"/data/a.log", 3}, {u"/data/b.log", 17}};
    const Variant infos = Result(u"FindInFileMatchInfos", kGet);
    ASSERT_TRUE(infos.ArrayValue());
    ASSERT_EQ(infos.ArrayValue()->ElementCount(), 2u);
    // Element 1 stands for the second match, so its Line must be 17; this checks that the order of
    // the matches is kept.
    const Variant second = infos.ArrayValue()->Elements()[1];
    ASSERT_EQ(second.Type(), plat::aut::VT_DISPATCH);
    Variant line;
    EXPECT_EQ(Call(*second.Object(), u"Line", kGet, {}, &line), S_OK);
    EXPECT_EQ(line.IntValue(), 17);
    EXPECT_EQ(Result(u"FindInFileMatches", kGet), Variant::I4(2));
    // Run's result is not handed out.
    const Variant ran = Result(u"Run", kMethod, {Variant::Bstr(u"Fine")});
    EXPECT_EQ(ran.Type(), plat::aut::VT_EMPTY);
    EXPECT_EQ(Failure(u"Run", kMethod, {Variant::Bstr(u"Broken")}), "Type mismatch [AutApplication]");
}

TEST_F(ComApplicationTest, TracesNameTheMemberAndTheLoggingFlagIsReadAfterTheCall) {
    Create();
    // The flag is looked at after the put has changed it. This put of 0 leaves it off and writes
    // nothing; the put of 5 turns it on and is itself traced, as TRUE; the last put of 0 turns it
    // off and is not traced.
    EXPECT_EQ(Call(*m_app, u"AutomationLogging", kPut, {Variant::I4(0)}), S_OK);
    EXPECT_EQ(Call(*m_app, u"AutomationLogging", kPut, {Variant::I4(5)}), S_OK);
    Result(u"AutomationLogging", kGet);
    Result(u"ViewCount", kGet);
    Result(u"IsOpen", kMethod, {Variant::Bstr(u"/nowhere")});
    Result(u"ArrangeWindows", kMethod, {Variant::I4(0)});
    // A call that fails is traced as well, with the exception's message in place of a result.
    Failure(u"ArrangeWindows", kMethod, {Variant::I4(8)});
    Result(u"QueryUserInput", kMethod, {Variant::Bstr(u"t"), Variant::Bstr(u"d")});
    EXPECT_EQ(Call(*m_app, u"AutomationLogging", kPut, {Variant::I4(0)}), S_OK);
    const std::string log = Traced();
    const char* const expected[] = {
        "PUT Application::AutomationLogging = TRUE",
        "GET Application::AutomationLogging = TRUE",
        "GET Application::ViewCount = 0",
        "AUT <- Application::IsOpen() : FALSE",
        "AUT <- Application::ArrangeWindows()",
        "AUT <- Application::ArrangeWindows() : Exception: Unsupported alignment value!",
        "AUT <- Application::queryUserInput() : typed",
    };
    // Each search starts one character past the previous hit, so the traces must appear in this
    // order. That matters for the two ArrangeWindows lines: the first text is also the beginning
    // of the second, and one line in the log cannot satisfy both. A missing line leaves the
    // position as it was, so the later ones are still checked.
    size_t at = 0;
    for (const char* line : expected) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\nin:\n" << log;
        if (found != std::string::npos) at = found + 1;
    }
    EXPECT_EQ(log.find("AutomationLogging = FALSE"), std::string::npos) << "a put of 0 writes no trace";
}

}  // namespace
}  // namespace vuna

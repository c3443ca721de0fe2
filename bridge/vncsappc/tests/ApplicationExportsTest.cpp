#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "ApplicationFakeHost.h"
#include "BridgeFixture.h"
#include "automation/ApplicationImpl.h"
#include "orvik/TextConvert.h"
#include "vncsappc/Records.h"

using namespace vncsappc::testing;
using vncsappc::CSStream;

namespace {

// A non-null address in a line as "<address>": the lines show record objects by where they are.
std::string maskAddresses(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 0;
        while (i + n < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + n])) &&
               !std::islower(static_cast<unsigned char>(line[i + n])))
            ++n;
        if (n == 16 && line.compare(i, 16, std::string(16, '0')) != 0) {
            out += "<address>";
        } else {
            out.append(line, i, n == 0 ? 1 : n);
        }
        i += n == 0 ? 1 : n;
    }
    return out;
}

// An application whose find-in-files results hold two matches of one file.
class TwoMatchApplication : public vncsappc::fakes::FakeApplication {
public:
    std::vector<vna::FindInFileMatchInfo*> getFindInFileMatchInfos() override {
        FakeApplication::getFindInFileMatchInfos();
        return {new vna::FindInFileMatchInfo{u"/logs/a.log", 0},
                new vna::FindInFileMatchInfo{u"/logs/a.log", 5}};
    }
};

void strings(CSStream& s, std::initializer_list<const char16_t*> texts) {
    for (const char16_t* text : texts) s.appendString(text);
}

}  // namespace

class ApplicationExportsTest : public BridgeTest {
protected:
    vncsappc::fakes::FakeFileWriter m_writer;
};

// One row per kind of export: the lines at level 3 with the trace flag, addresses masked.
TEST_F(ApplicationExportsTest, TraceLinesOfEachKind) {
    struct TraceCase {
        const char* name;
        bool writer;
        std::function<void(CSStream&)> build;
        std::vector<std::string> lines;
        std::function<void()> tell = nullptr;
    };
    const TraceCase cases[] = {
        {"Application_Open",
         false,
         [](CSStream& s) {
             strings(s, {u"/logs/a.log"}), s.appendBool(true), s.appendBool(false), s.appendBool(true);
         },
         {"DURAD -> Application::Open(FilePath = \"/logs/a.log\", WantsSecondView = true, MustExist = false, "
          "DontWait = true)",
          "DURAD <- Application::Open()"}},
        {"Application_CreateTestFile",
         false,
         [](CSStream& s) {
             s.appendInt(2), s.appendInt(-1);
             for (bool b : {true, false, false, true, true}) s.appendBool(b);
         },
         {"DURAD -> Application::CreateTestFile(Lines = 2, Size = -1, LineNumbers = true, TimeStamps = "
          "false, "
          "Values = false, Unicode = true, BomHeader = true)",
          "DURAD <- Application::CreateTestFile() : \"/tmp/t.txt\""},
         [] { recorder().answer("CreateTestFile", std::u16string(u"/tmp/t.txt")); }},
        {"Application_ArrangeWindows",
         false,
         [](CSStream& s) { s.appendInt(7); },
         {"DURAD -> Application::ArrangeWindows(Mode = TopAndTabbed)",
          "DURAD <- Application::ArrangeWindows()"}},
        {"Application_ArrangeWindows",
         false,
         [](CSStream& s) { s.appendInt(8); },
         {"DURAD -> Application::ArrangeWindows(Mode = <unknown value>)",
          "DURAD <- ArrangeWindows() : Exception : Unsupported alignment value!"},
         [] { recorder().raise("ArrangeWindows", u"Unsupported alignment value!"); }},
        {"Application_FindInFiles",
         false,
         [](CSStream& s) {
             strings(s, {u"err", u"/logs/*.log"}), s.appendInt(7);
             for (int i = 0; i < 5; ++i) s.appendBool(i % 2);
         },
         {"DURAD -> Application::FindInFiles(expression = \"err\", fileMask = \"/logs/*.log\", searchType = "
          "<unknown "
          "value>, countOnly = false, matchWords = true, matchCase = false, recursive = true, wait = false)",
          "DURAD <- Application::FindInFiles()"}},
        {"Application_StartLogging",
         false,
         [](CSStream& s) { strings(s, {u"C:\\log.txt"}), s.appendInt(3); },
         {"DURAD -> Application::StartLogging(FilePath = \"C:\\log.txt\", Level = Info)",
          "DURAD <- Application::StartLogging()"}},
        {"Application_WriteLastMessage",
         false,
         [](CSStream& s) { strings(s, {u"done"}), s.appendInt(2); },
         {"DURAD -> Application::WriteLastMessage(Message = \"done\", Type = Warning)",
          "DURAD <- Application::WriteLastMessage()"}},
        {"Application_ConcatFiles",
         false,
         [](CSStream& s) {
             strings(s, {u"/t"}), s.appendStringArray({u"/a", u"/b"});
         },
         {"DURAD -> Application::ConcatFiles(TargetFile = \"/t\", InputFiles[2] =  arr )",
          "DURAD <- Application::ConcatFiles()"}},
        {"Application_ScheduleRun",
         false,
         [](CSStream& s) { strings(s, {u"m"}), s.appendUInt(4000000000u); },
         {"DURAD -> Application::ScheduleRun(Name = \"m\", Timeout = 4000000000)",
          "DURAD <- Application::ScheduleRun()"}},
        {"Application_getViewCount",
         false,
         nullptr,
         {"DURAD -> Application::getViewCount", "DURAD <- Application::getViewCount() :  : 2"},
         [] { recorder().answer("getViewCount", int32_t{2}); }},
        {"Application_getDisablePaint",
         false,
         nullptr,
         {"DURAD -> Application::getDisablePaint", "DURAD <- Application::getDisablePaint() :  : true"},
         [] { recorder().answer("getDisablePaint", true); }},
        {"Application_getVersion",
         false,
         nullptr,
         {"DURAD -> Application::getVersion", "DURAD <- Application::getVersion() :  : \"1.02.3243\""},
         [] { recorder().answer("getVersion", std::u16string(u"1.02.3243")); }},
        {"Application_getTicks",
         false,
         nullptr,
         {"DURAD -> Application::getTicks", "DURAD <- Application::getTicks() :  : -1"},
         [] { recorder().answer("getTicks", uint32_t{0xFFFFFFFFu}); }},
        {"Application_getFindInFilesFiles",
         false,
         nullptr,
         {"DURAD -> Application::getFindInFilesFiles",
          "DURAD <- Application::getFindInFilesFiles() :  : [3]"},
         [] {
             recorder().answer("getFindInFilesFiles", std::vector<std::u16string>{u"a", u"b", u"c"});
         }},
        {"Application_getFindInFileMatchInfos",
         false,
         nullptr,
         {"DURAD -> Application::getFindInFileMatchInfos",
          "DURAD <- Application::getFindInFileMatchInfos() :  : [0]"}},
        {"Application_setDisablePaint",
         false,
         [](CSStream& s) { s.appendBool(true); },
         {"DURAD -> setDisablePaint()"}},
        {"Application_WriteMessage",
         false,
         [](CSStream& s) {
             strings(s, {u"50%"}), s.appendInt(1), s.appendBool(true), strings(s, {u"v1"}), s.appendLong(4);
         },
         {"DURAD -> Application::WriteMessage(Message = \"50/\", Type = Success, SourceInfo = <address>)",
          "DURAD <- Application::WriteMessage()"}},
        {"Application_WriteMessage",
         false,
         [](CSStream& s) { strings(s, {u"x"}), s.appendInt(0), s.appendBool(false); },
         {"DURAD -> Application::WriteMessage(Message = \"x\", Type = Standard, SourceInfo = "
          "0000000000000000)",
          "DURAD <- Application::WriteMessage()"}},
        {"Application_ShowGraph",
         false,
         [](CSStream& s) {
             s.appendInt(1), vncsappc::Wire<vna::GraphData>::write((s.appendBool(true), s), vna::GraphData{});
         },
         {"DURAD -> Application::ShowGraph(outputIndex = 1, graphicData = <address>)",
          "DURAD <- Application::ShowGraph()"}},
        {"Application_queryUserInput",
         false,
         [](CSStream& s) {
             strings(s, {u"Title", u"preset"});
         },
         {"DURAD -> Application::queryUserInput(Title = \"Title\", DefaultValue = \"preset\")",
          "DURAD <- Application::queryUserInput() : \"\""}},
        {"FileWriter_StartWriting",
         true,
         [](CSStream& s) { s.appendUInt(5), s.appendUInt(250); },
         {"DURAD -> FileWriter::StartWriting(Lines = 5, Interval = 250)",
          "DURAD <- FileWriter::StartWriting()"}},
        {"FileWriter_getPath",
         true,
         nullptr,
         {"DURAD -> FileWriter::getPath", "DURAD <- FileWriter::getPath() :  : \"/tmp/file.txt\""},
         [] { recorder().answer("getPath", std::u16string(u"/tmp/file.txt")); }},
        {"FileWriter_Close",
         true,
         [](CSStream& s) { s.appendBool(true); },
         {"DURAD -> FileWriter::Close(erase = true)", "DURAD <- FileWriter::Close()"}},
    };
    m_trace = 1;
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().reset();
        if (c.tell) c.tell();
        call(c.name, c.writer ? static_cast<void*>(&m_writer) : &m_application, c.build);
        std::vector<std::string> lines;
        for (const std::string& line : traced()) lines.push_back(maskAddresses(line));
        EXPECT_EQ(lines, c.lines);
        // The views that results handed out are the test's.
        vncsappc::fakes::deleteLiveObjects({&m_application, &m_test, &m_writer});
    }

    // A handle getter shows the opening text alone; the new object is the caller's.
    CSStream* result = raw("Application_getActiveView", &m_application);
    EXPECT_EQ(traced(), (std::vector<std::string>{"DURAD -> Application::getActiveView",
                                                  "DURAD <- Application::getActiveView() : "}));
    result->readByte();
    library().symbol<void(void*)>("Release_View")(
        reinterpret_cast<void*>(static_cast<uintptr_t>(result->readULong())));
    library().symbol<void(CSStream*)>("releaseStream")(result);
}

// The password is in no line, neither as the argument nor inside an address; the operations get
// the addresses unchanged.
TEST_F(ApplicationExportsTest, PasswordsNeverReachTheTrace) {
    m_trace = 1;
    const char16_t* url = u"sftp://bob:pw123@host:22/var/log/x.log";
    std::vector<std::string> lines;
    auto keepLines = [&] {
        for (const std::string& line : traced()) lines.push_back(line);
    };
    for (const char* name : {"Application_Open", "Application_IsOpen", "Application_GetViewByPath"}) {
        const Parsed result = call(name, &m_application, [&](CSStream& s) {
            s.appendString(url);
            if (std::string(name) == "Application_Open")
                s.appendBool(false), s.appendBool(false), s.appendBool(false);
        });
        if (result.bytes.size() == 9) {
            uint64_t handle = 0;
            std::memcpy(&handle, result.bytes.data() + 1, 8);
            library().symbol<void(void*)>("Release_View")(
                reinterpret_cast<void*>(static_cast<uintptr_t>(handle)));
        }
        keepLines();
    }
    const Parsed opened = call("Application_OpenUrl", &m_application, [&](CSStream& s) {
        strings(s, {url, u"bob", u"pw123"}), s.appendBool(true), s.appendInt(60);
    });
    uint64_t handle = 0;
    std::memcpy(&handle, opened.bytes.data() + 1, 8);
    library().symbol<void(void*)>("Release_View")(reinterpret_cast<void*>(static_cast<uintptr_t>(handle)));
    keepLines();
    ASSERT_EQ(lines.size(), 8u);
    for (const std::string& line : lines) EXPECT_EQ(line.find("pw123"), std::string::npos) << line;
    EXPECT_EQ(lines[6],
              "DURAD -> Application::OpenUrl(FilePath = \"sftp://bob:*****@host:22/var/log/x.log\", User = "
              "\"bob\", "
              "Password = , AutoUpdate = true, UpdateInterval = 60)");
    const std::vector<std::string> made = calls();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(
        made[3],
        "Application::OpenUrl(\"sftp://bob:pw123@host:22/var/log/x.log\", \"bob\", \"pw123\", true, 60)");

    // Addresses without a password, and paths, stay as they are.
    EXPECT_EQ(vncsappc::maskUrlPassword(u"http://host/a:b@c"), u"http://host/a:b@c");
    EXPECT_EQ(vncsappc::maskUrlPassword(u"ftp://user@host/x"), u"ftp://user@host/x");
    EXPECT_EQ(vncsappc::maskUrlPassword(u"/home/me/a:b@c.log"), u"/home/me/a:b@c.log");
    EXPECT_EQ(vncsappc::maskUrlPassword(u"http://u:p@q@host"), u"http://u:*****@host");
}

TEST_F(ApplicationExportsTest, ResultsToTheByte) {
    // The record of a new graph.
    EXPECT_EQ(call("Application_CreateGraphData", &m_application).bytes,
              bytes({0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));

    // Two matches: the count and two (String, Long) records; the entries are freed (LeakSanitizer).
    TwoMatchApplication twoMatches;
    CSStream expected;
    expected.appendBool(true);
    expected.appendInt(2);
    expected.appendString(u"/logs/a.log");
    expected.appendLong(0);
    expected.appendString(u"/logs/a.log");
    expected.appendLong(5);
    EXPECT_EQ(call("Application_getFindInFileMatchInfos", &twoMatches).bytes,
              std::vector<uint8_t>(expected.buffer(), expected.buffer() + expected.length()));

    // A cancelled query: status 1 and an empty String.
    EXPECT_EQ(call("Application_queryUserInput", &m_application,
                   [](CSStream& s) {
                       strings(s, {u"t", u"d"});
                   })
                  .bytes,
              bytes({1, 0, 0}));
    calls();

    // A message without source info ends with the presence byte right after its type.
    bool released = false;
    auto* input = new TrackedStream(&released);
    strings(*input, {u"m"});
    input->appendInt(1);
    input->appendBool(false);
    EXPECT_EQ(input->length(), 4u + 4 + 1);
    EXPECT_EQ(parse(raw("Application_WriteMessage", &m_application, input)).bytes, bytes({1}));
    EXPECT_TRUE(released);
    EXPECT_EQ(calls(), std::vector<std::string>{"Application::WriteMessage(\"m\", 1, null)"});

    // A full graph reaches the operation value for value.
    vna::GraphData graph;
    graph.Title = u"load";
    graph.Type = 3;
    graph.ShowValues = true;
    graph.HorizontalXAxis = false;
    graph.XAxis =
        std::make_unique<vna::Axis>(vna::Axis{u"time", false, true, -1.5, 2.5, false, {u"a", u"b"}});
    graph.YAxis = std::make_unique<vna::Axis>(vna::Axis{u"n", true, false, 0, 100, true, {}});
    graph.XYGraphData = {vna::XYRow{{{1, 2}, {3, 4}}, 0x0000FF, u"first", 0.5},
                         vna::XYRow{{{5, 6}}, -1, u"second", 2}};
    graph.SingleBarData = std::make_unique<vna::SingleBarRow>();
    graph.SingleBarData->Values = {{7.5, u"bar", 0x00FF00}};
    graph.MultiBarData = {vna::MultiBarRow{{0.25, 0.75}, 1, u"m1"}, vna::MultiBarRow{{}, 2, u"m2"}};
    EXPECT_EQ(call("Application_ShowGraph", &m_application,
                   [&](CSStream& s) {
                       s.appendInt(0);
                       s.appendBool(true);
                       vncsappc::Wire<vna::GraphData>::write(s, graph);
                   })
                  .bytes,
              bytes({1}));
    EXPECT_EQ(calls(), std::vector<std::string>{"Application::ShowGraph(0, " +
                                                vncsappc::fakes::describe(graph) + ")"});
    EXPECT_EQ(
        vncsappc::fakes::describe(graph),
        "{\"load\", 3, true, false, {\"time\", false, true, -1.5, 2.5, false, [\"a\", \"b\"]}, "
        "{\"n\", true, false, 0, 100, true, []}, [{[{1, 2}, {3, 4}], 255, \"first\", 0.5}, {[{5, 6}], -1, "
        "\"second\", 2}], {[{7.5, \"bar\", 65280}]}, [{[0.25, 0.75], 1, \"m1\"}, {[], 2, \"m2\"}]}");
}

// The bridge's own refusals, and the failures of the operations passing through untouched, even
// where a text looks unfinished.
TEST_F(ApplicationExportsTest, RefusalsAndFailuresComeBackWithMessageAndSource) {
    m_trace = 1;
    Parsed result =
        call("Application_setActiveView", &m_application, [](CSStream& s) { s.appendBool(false); });
    EXPECT_EQ(result.bytes, failureBytes(u"No view given", u"Application::ActiveView"));
    result = call("Application_ShowGraph", &m_application,
                  [](CSStream& s) { s.appendInt(0), s.appendBool(false); });
    EXPECT_EQ(result.bytes, failureBytes(u"No graph data given", u"Application::ShowGraph"));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(traced(),
              (std::vector<std::string>{
                  "DURAD -> setActiveView()", "DURAD <- setActiveView() : Exception : No view given",
                  "DURAD -> Application::ShowGraph(outputIndex = 0, graphicData = 0000000000000000)",
                  "DURAD <- ShowGraph() : Exception : No graph data given"}));
    m_trace = 0;

    struct FailureCase {
        const char* name;
        const char* member;
        std::function<void(CSStream&)> build;
        const char16_t* message;
    };
    const FailureCase cases[] = {
        {"Application_ArrangeWindows", "ArrangeWindows", [](CSStream& s) { s.appendInt(8); },
         u"Unsupported alignment value!"},
        {"Application_GetView", "GetView", [](CSStream& s) { s.appendInt(-1); },
         u"Invalid index for view access!"},
        {"Application_GetViewByPath", "GetViewByPath", [](CSStream& s) { s.appendString(u"/x"); },
         u"File is not opened!"},
        {"Application_Open", "Open",
         [](CSStream& s) {
             s.appendString(u"/x/50%.log"), s.appendBool(false), s.appendBool(true), s.appendBool(false);
         },
         u"No such file: \"/x/50%.log\""},
        {"Application_OpenUrl", "OpenUrl",
         [](CSStream& s) {
             strings(s, {u"ftp://h/x", u"", u""}), s.appendBool(false), s.appendInt(0);
         },
         u"Open of remote file failed"},
        {"Application_getActiveView", "getActiveView", nullptr, u"No view is active!"},
        {"Application_CompareFiles", "CompareFiles",
         [](CSStream& s) {
             strings(s, {u"/a", u"/b"});
         },
         u"File \"/b\" can not be found!"},
        {"Application_SelectQuery", "SelectQuery", [](CSStream& s) { s.appendInt(3), s.appendString(u"q"); },
         u"Invalid index \"3\" for graphic output (only 2 views are available"},
        {"Application_Run", "Run", [](CSStream& s) { s.appendString(u"m"); },
         u"Script m is already running - recursive calls are not allowed"},
        {"Application_Sleep", "Sleep", [](CSStream& s) { s.appendInt(10); }, u"Macro execution is stopped!"},
        {"FileWriter_getPath", "getPath", nullptr, u"%s %d %%"},
    };
    vncsappc::fakes::FakeFileWriter writer;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().reset();
        recorder().raise(c.member, c.message);
        const bool ofWriter = std::string(c.name).rfind("FileWriter", 0) == 0;
        result = call(c.name, ofWriter ? static_cast<void*>(&writer) : &m_application, c.build);
        EXPECT_EQ(result.bytes, failureBytes(c.message, u"fake"));
        EXPECT_EQ(calls().size(), 1u);
    }
}

// The exports over the real application object on a fake frame: the streams carry what it does.
class RealApplicationExportsTest : public BridgeTest {
protected:
    vna::fakes::FakeHost m_host;
    vna::ApplicationImpl m_real{m_host};
};

TEST_F(RealApplicationExportsTest, CreateTestFileWritesTheFileItNames) {
    const Parsed result = call("Application_CreateTestFile", &m_real, [](CSStream& s) {
        s.appendInt(3), s.appendInt(0);
        for (bool b : {true, false, false, false, false}) s.appendBool(b);
    });
    ASSERT_FALSE(result.null);
    CSStream copy;
    copy.append(result.bytes.data(), result.bytes.size());
    ASSERT_EQ(copy.readByte(), 1) << std::string(result.message.begin(), result.message.end());
    const std::string path = Orvik::toUtf8(copy.readWideString());
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(content, "000000000 \r\n000000001 \r\n000000002 \r\n");
}

TEST_F(RealApplicationExportsTest, CompareFilesWithAMissingFileFailsWithTheApplicationsText) {
    const std::filesystem::path present =
        std::filesystem::temp_directory_path() / ("vncsappc-present-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(present) << "x";
    const std::u16string first = Orvik::fromUtf8(present.string());
    const Parsed result = call("Application_CompareFiles", &m_real, [&](CSStream& s) {
        s.appendString(first), s.appendString(u"/nonexistent-vncsappc/b.txt");
    });
    std::filesystem::remove(present);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(Orvik::toUtf8(result.message), "File \"/nonexistent-vncsappc/b.txt\" can not be found!");
    EXPECT_EQ(Orvik::toUtf8(result.source), "automation\\AutApplication");
}

// View extenders over the real vncsdb and libvncsappc with the fakes as vuna's objects: the
// handlers drive the fake view through the exports, and the events answer as the connector's
// table of defaults says.
#include <gtest/gtest.h>

#include <memory>

#include "CallRecorder.h"
#include "ConnectorHost.h"
#include "FakeApplication.h"
#include "FakeView.h"
#include "orvik/TextConvert.h"

namespace vncsload::testing {
namespace {

using vncsappc::fakes::recorder;

// Line 1 is "using System;": the throw in Thrower stands on line 23.
constexpr char kExtenders[] = R"(using System;
using Vuna;
namespace Fixture {
public class RoundTrip : ViewExtender {
    public override string FilePattern { get { return "*.LOG"; } }
    public override void Connect(ViewEventDispatcher d) {
        d.DisplayLine += (content, line) => {
            _View.CurrentLine = line + 100;
            return new LineFormatInfo { Content = _View.Name + "|" + _View.Lines + "|" + content,
                                        Colors = new[] { new ColorInfo { Offset = 2, Length = 3 } } };
        };
        d.OnClose += () => false;
    }
}
public class Named : ViewExtender {
    public Named() { Name = "Given name"; }
    public override string FilePattern { get { return "named.*"; } }
}
public class Thrower : ViewExtender {
    public Thrower() { Name = ""; }
    public override string FilePattern { get { return "throw.*"; } }
    public override void Connect(ViewEventDispatcher d) {
        d.OnClose += () => { throw new InvalidOperationException("not now"); };
        d.DisplayLine += (content, line) => null;
    }
}
public class Closer : ViewExtender {
    public override string FilePattern { get { return "close.*"; } }
    public override void Connect(ViewEventDispatcher d) {
        d.DisplayLine += (content, line) => { _View.Close(); return new LineFormatInfo { Content = content }; };
        d.OnClose += () => { _View.Close(); return false; };
    }
}
public class Collector : ViewExtender {
    static int s_calls;
    public override string FilePattern { get { return "gc.*"; } }
    public override void Connect(ViewEventDispatcher d) {
        d.DisplayLine += (content, line) => {
            if (++s_calls % 100 == 0) GC.Collect();
            return new LineFormatInfo { Content = content + _View.Name };
        };
    }
}
public class Failing : ViewExtender {
    public override string FilePattern { get { return "fail.*"; } }
    public override void Connect(ViewEventDispatcher d) {
        d.DisplayLine += (content, line) => {
            try { return new LineFormatInfo { Content = _View.Name }; }
            catch (AutomationException e) { return new LineFormatInfo { Content = e.GetType().Name + "|" + e.Message + "|" + e.Source }; }
        };
    }
}
public class NullContent : ViewExtender {
    public override string FilePattern { get { return "nullcontent.*"; } }
    public override void Connect(ViewEventDispatcher d) {
        d.DisplayLine += (content, line) => new LineFormatInfo { Content = null };
        d.DisplayPopup += (content, line, width) => new[] { new LineFormatInfo { Content = "kept" }, new LineFormatInfo { Content = null } };
    }
}
public class Counter : ViewExtender {
    static int s_connections;
    public override string FilePattern { get { return "twice.*"; } }
    public override void Connect(ViewEventDispatcher d) {
        int connection = ++s_connections;
        d.DisplayLine += (content, line) => new LineFormatInfo { Content = "connection " + connection };
    }
}
}
)";

class ViewExtenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_connector = ConnectorHost::open();
        ASSERT_NE(m_connector, nullptr);
        ASSERT_TRUE(ConnectorHost::registerApplication(&m_application));
        m_folder.write("macros/ext/Extenders.cs", kExtenders);
        m_connector->clear();
        const std::u16string path = Orvik::fromUtf8((m_folder.path() / "macros").string());
        ASSERT_EQ(m_connector->compileMacros(path.c_str(), true, false, u"").size(), 8U);
        recorder().reset();
    }
    void TearDown() override {
        recorder().onCall = nullptr;
        recorder().reset();
    }
    uint64_t handle() const { return reinterpret_cast<uintptr_t>(&m_view); }
    std::u16string connect(const char16_t* file, uint64_t expected) {
        std::u16string name = u"-";
        EXPECT_EQ(m_connector->connectView(handle(), file, name), expected) << utf8(file);
        return name;
    }
    std::unique_ptr<vna::cs::LineFormatInfo> line(const char16_t* content, int64_t at, ErrorStruct& err) {
        return std::unique_ptr<vna::cs::LineFormatInfo>(m_connector->DisplayLine(handle(), err, content, at));
    }

    CsConnector* m_connector = nullptr;
    vncsappc::fakes::FakeApplication m_application;
    vncsappc::fakes::FakeView m_view;
    TempFolder m_folder;
};

TEST_F(ViewExtenderTest, HandlerReadsAndSetsTheViewThroughTheExports) {
    EXPECT_EQ(connect(u"server.log", handle()), u"RoundTrip");
    EXPECT_TRUE(m_connector->hasDisplayLineHandler(handle()));
    EXPECT_TRUE(m_connector->hasOnCloseHandler(handle()));
    EXPECT_FALSE(m_connector->hasOnOpenHandler(handle()));
    EXPECT_FALSE(m_connector->hasDisplayPopupHandler(handle()));
    recorder().answer("getName", std::u16string(u"a\U0001F600%s.log"));
    recorder().answer("getLines", int64_t{1234567890123});
    ErrorStruct err;
    const auto shown = line(u"text %d \U0001F601", 7, err);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(err.success);
    EXPECT_EQ(shown->content, u"a\U0001F600%s.log|1234567890123|text %d \U0001F601");
    ASSERT_EQ(shown->colors.size(), 1U);
    EXPECT_EQ(shown->colors[0].offset, 2);
    EXPECT_EQ(shown->colors[0].length, 3);
    EXPECT_EQ(recorder().take(),
              (std::vector<std::string>{"View::setCurrentLine(107)", "View::getName()", "View::getLines()"}));
    EXPECT_FALSE(m_connector->OnClose(handle(), err));
    EXPECT_TRUE(err.success);
    m_connector->disconnectView(handle());
}

TEST_F(ViewExtenderTest, ConnectionEdgeCases) {
    // No extender: 0, the name as it was, a fresh dispatcher that answers no.
    EXPECT_EQ(connect(u"notes.txt", 0), u"-");
    EXPECT_FALSE(m_connector->hasDisplayLineHandler(handle()));
    ErrorStruct err;
    const auto empty = line(u"x", 0, err);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->content.empty());
    // The extender's name, or its type's where that is empty.
    EXPECT_EQ(connect(u"named.txt", handle()), u"Given name");
    EXPECT_EQ(connect(u"throw.txt", handle()), u"Thrower");

    // A second connection disposes the first dispatcher: events reach the new handlers only.
    connect(u"twice.txt", handle());
    connect(u"twice.txt", handle());
    const auto second = line(u"x", 0, err);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(utf8(second->content).substr(0, 11), "connection ");
    const auto first = std::stoi(utf8(second->content).substr(11));
    connect(u"twice.txt", handle());
    EXPECT_EQ(utf8(line(u"x", 0, err)->content), "connection " + std::to_string(first + 1));

    // After disconnecting, every query says no and every event gives its default, err untouched.
    m_connector->disconnectView(handle());
    err = ErrorStruct{u"m", u"s", u"t", true};
    for (auto query : {&CsConnector::hasOnOpenHandler, &CsConnector::hasDisplayPopupHandler,
                       &CsConnector::hasDisplayLineHandler, &CsConnector::hasOnCloseHandler,
                       &CsConnector::hasOnExpressionTriggerHandler, &CsConnector::hasOnFileChangeHandler,
                       &CsConnector::hasOnFileReloadHandler}) {
        EXPECT_FALSE((m_connector->*query)(handle()));
    }
    EXPECT_TRUE(m_connector->OnClose(handle(), err));
    EXPECT_EQ(line(u"x", 0, err), nullptr);
    EXPECT_TRUE(m_connector->DisplayPopup(handle(), err, u"x", 0, 10).empty());
    EXPECT_TRUE(m_connector->firePopup(handle(), u"x", 0, 10).empty());
    m_connector->OnOpen(handle(), err, u"a");
    m_connector->OnExpressionTrigger(handle(), err, 1);
    m_connector->OnFileChange(handle(), err);
    m_connector->OnFileReload(handle(), err);
    EXPECT_EQ(err.message, u"m");
    EXPECT_EQ(err.stackTrace, u"t");
    EXPECT_TRUE(err.success);
    // An unknown handle is ignored.
    m_connector->disconnectView(handle() + 1);
}

TEST_F(ViewExtenderTest, HandlerExceptionsArriveAsData) {
    connect(u"throw.txt", handle());
    ErrorStruct err;
    // A handler that returns nothing still gives a record.
    const auto nothing = line(u"x", 0, err);
    ASSERT_NE(nothing, nullptr);
    EXPECT_TRUE(nothing->content.empty());
    EXPECT_TRUE(nothing->colors.empty());
    EXPECT_TRUE(err.success);

    EXPECT_TRUE(m_connector->OnClose(handle(), err));
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.message, u"not now");
    EXPECT_FALSE(err.source.empty());
    // Compiled with debug information: the trace names the file and the line of the throw.
    EXPECT_NE(utf8(err.stackTrace).find("Extenders.cs:23"), std::string::npos) << utf8(err.stackTrace);
    m_connector->disconnectView(handle());
}

TEST_F(ViewExtenderTest, AResultThatCannotBeConvertedGivesTheDefault) {
    // The record already made is released (the leak check sees it otherwise).
    connect(u"nullcontent.txt", handle());
    ErrorStruct err;
    EXPECT_EQ(line(u"x", 0, err), nullptr);
    EXPECT_FALSE(err.success);
    ErrorStruct popupErr;
    EXPECT_TRUE(m_connector->DisplayPopup(handle(), popupErr, u"x", 0, 10).empty());
    EXPECT_FALSE(popupErr.success);
    m_connector->disconnectView(handle());
}

TEST_F(ViewExtenderTest, AFailedExportIsAnAutomationException) {
    connect(u"fail.txt", handle());
    recorder().raise("getName", u"No such view -- might be closed");
    ErrorStruct err;
    const auto shown = line(u"x", 0, err);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(utf8(shown->content), "AutomationException|No such view -- might be closed|fake");
    m_connector->disconnectView(handle());
}

TEST_F(ViewExtenderTest, AViewClosedInsideItsOwnEventIsDisconnectedAfterIt) {
    // As vuna does: closing the view disconnects it, here while the handler still runs.
    recorder().onCall = [this](const std::string& member) {
        if (member == "Close") m_connector->disconnectView(handle());
    };
    connect(u"close.txt", handle());
    ErrorStruct err;
    const auto shown = line(u"kept", 3, err);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->content, u"kept");
    EXPECT_TRUE(err.success);
    EXPECT_FALSE(m_connector->hasDisplayLineHandler(handle()));

    connect(u"close.txt", handle());
    EXPECT_FALSE(m_connector->OnClose(handle(), err));
    EXPECT_TRUE(err.success);
    EXPECT_TRUE(m_connector->OnClose(handle(), err));
}

TEST_F(ViewExtenderTest, ManyLinesWithCollections) {
    connect(u"gc.txt", handle());
    recorder().answer("getName", std::u16string(u"\U0001F600"));
    for (int i = 0; i < 100000; ++i) {
        ErrorStruct err;
        const auto shown = line(u"line", i, err);
        if (i % 10000) continue;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->content, u"line\U0001F600");
        recorder().take();
    }
    m_connector->disconnectView(handle());
}

}  // namespace
}  // namespace vncsload::testing

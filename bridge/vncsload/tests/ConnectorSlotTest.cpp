// The connector over a stand-in vncsdb that records every managed call: each slot of the
// interface reaches its own managed operation with its arguments in order, and the conversions
// give the defaults of missing values.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>

#include "ConnectorHost.h"

namespace vncsload::testing {
namespace {

// The tests share one connector and one log of managed calls. The fake vncsdb answers
// getFrameworkInfo with that log, the entries joined by semicolons in call order, and each reading
// empties it. A test therefore compares exactly what happened since its last look.
class ConnectorSlotTest : public ::testing::Test {
protected:
    // Done once for the suite, not per test: each TempFolder has a new path, and
    // ConnectorHost::open refuses a second path in the same process.
    static void SetUpTestSuite() {
        s_folder = new TempFolder;
        s_connector = ConnectorHost::open(ConnectorHost::copyLibrary(s_folder->path(), FAKE_VNCSDB));
    }
    static void TearDownTestSuite() {
        // The library stays loaded; only the copy goes.
        delete s_folder;
        s_folder = nullptr;
    }
    // The null check comes first because calls() dereferences the connector; a fatal failure here
    // also keeps the test body from running.
    void SetUp() override {
        ASSERT_NE(s_connector, nullptr);
        calls();  // forget what an earlier test left
    }
    // The managed calls since the last look.
    static std::string calls() { return utf8(s_connector->getFrameworkInfo()); }

    static inline TempFolder* s_folder = nullptr;
    static inline CsConnector* s_connector = nullptr;
};

TEST_F(ConnectorSlotTest, ExportsGiveOneConnectorAndTest) {
    void* library = ConnectorHost::handle();
    auto get = reinterpret_cast<GetCsConnectorFunction>(dlsym(library, "GetCsConnector"));
    auto test = reinterpret_cast<TestFunction>(dlsym(library, "Test"));
    ASSERT_NE(get, nullptr);
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(get(), s_connector);
    EXPECT_EQ(get(), get());
    // Only the connector may add to the log, so the empty log at the end also shows that this call
    // reaches no managed operation.
    test(7);
    // A fresh connector has no views.
    EXPECT_FALSE(s_connector->hasOnOpenHandler(1));
    EXPECT_EQ(calls(), "");
}

// The order of the rows matters. View 5 exists only between the connectView and disconnectView
// rows, and the per-view slots need it: for a view that is not connected, hasOnOpenHandler answers
// false and logs nothing.
TEST_F(ConnectorSlotTest, EachSlotReachesItsManagedOperation) {
    CsConnector& c = *s_connector;
    ErrorStruct err;
    std::u16string extender;
    // Each row pairs a slot with the whole log it must leave. The arguments are chosen to show
    // mix-ups: 12 and 40, or -3 and 9, would appear swapped, and 1234567890123 does not fit in 32
    // bits, so a narrowed parameter would change it. DisplayLine passes ownership of its result to
    // the caller, hence the delete. The update row expects an empty log, as that slot reaches no
    // managed code.
    const struct {
        const char* slot;
        std::function<void()> call;
        const char* managed;
    } cases[] = {
        {"compileMacros text", [&] { c.compileMacros(std::u16string(u"macro")); },
         "CompileFromMemory(macro)"},
        {"compileMacros folder", [&] { c.compileMacros(u"macro", true, false, u"v9"); },
         "Init(macro,False,True,v9)"},
        {"clear", [&] { c.clear(); }, "Clear"},
        {"connectView", [&] { c.connectView(5, u"a.log", extender); },
         "getExtender(a.log);View(5);Application();Connect"},
        {"executeMacro", [&] { c.executeMacro(u"m", true); }, "ExecuteMacro(m,True)"},
        {"runFormatter", [&] { c.runFormatter(u"f", u"in", 80); }, "runFormatter(f,in,80)"},
        {"getErrors", [&] { c.getErrors(); }, "getErrors"},
        {"firePopup", [&] { c.firePopup(5, u"p", 12, 40); }, "TriggerDisplayPopup(p,12,40)"},
        {"OnOpen", [&] { c.OnOpen(5, err, u"b.log"); }, "TriggerOnOpen(b.log)"},
        {"hasOnOpenHandler", [&] { c.hasOnOpenHandler(5); }, "hasOnOpenHandler"},
        {"DisplayPopup", [&] { c.DisplayPopup(5, err, u"q", -3, 9); }, "TriggerDisplayPopup(q,-3,9)"},
        {"hasDisplayPopupHandler", [&] { c.hasDisplayPopupHandler(5); }, "hasDisplayPopupHandler"},
        {"DisplayLine", [&] { delete c.DisplayLine(5, err, u"r", 4); }, "TriggerDisplayLine(r,4)"},
        {"hasDisplayLineHandler", [&] { c.hasDisplayLineHandler(5); }, "hasDisplayLineHandler"},
        {"OnClose", [&] { c.OnClose(5, err); }, "TriggerOnClose"},
        {"hasOnCloseHandler", [&] { c.hasOnCloseHandler(5); }, "hasOnCloseHandler"},
        {"OnExpressionTrigger", [&] { c.OnExpressionTrigger(5, err, 1234567890123); },
         "TriggerOnExpressionTrigger(1234567890123)"},
        {"hasOnExpressionTriggerHandler", [&] { c.hasOnExpressionTriggerHandler(5); },
         "hasOnExpressionTriggerHandler"},
        {"OnFileChange", [&] { c.OnFileChange(5, err); }, "TriggerOnFileChange"},
        {"hasOnFileChangeHandler", [&] { c.hasOnFileChangeHandler(5); }, "hasOnFileChangeHandler"},
        {"OnFileReload", [&] { c.OnFileReload(5, err); }, "TriggerOnFileReload"},
        {"hasOnFileReloadHandler", [&] { c.hasOnFileReloadHandler(5); }, "hasOnFileReloadHandler"},
        {"update", [&] { EXPECT_TRUE(c.update().empty()); }, ""},
        {"disconnectView", [&] { c.disconnectView(5); }, "Dispose"},
    };
    // Reading the log after each call empties it for the next row, so an extra managed call is
    // blamed on the slot that made it.
    for (const auto& one : cases) {
        one.call();
        EXPECT_EQ(calls(), one.managed) << one.slot;
    }
    // One ErrorStruct goes through all the event rows and is looked at once, after the last of
    // them.
    EXPECT_TRUE(err.success);
    // Filled in by the connectView row through its reference parameter.
    EXPECT_EQ(extender, u"Ext");
}

TEST_F(ConnectorSlotTest, MakeMacrosNamesEachKind) {
    // Each word of the text asks the fake for one entry of that kind, so five words give five
    // entries in the same order.
    const std::vector<MacroInfo> entries =
        s_connector->compileMacros(std::u16string(u"macro formatter extender macroformatter null"));
    ASSERT_EQ(entries.size(), 5U);
    // One row per word above. The extender has no name or description of its own, so it comes back
    // with its short type name and an empty text, and the null entry has zero and empty fields.
    const struct {
        int32_t type;
        const char16_t* name;
        const char16_t* typeName;
        const char16_t* description;
    } expected[] = {
        {1, u"MacroName", u"Space.Short", u"MacroText"},
        {1, u"FormatterName", u"Short", u"FormatterText"},
        {1, u"Short", u"Short", u""},
        // Both parts: the formatter's step runs last.
        {1, u"FormatterName", u"Short", u"FormatterText"},
        {0, u"", u"", u""},
    };
    // These three fields are the same for every kind: making an entry leaves value, line and text
    // at zero and empty.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].type, expected[i].type);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].typeName, expected[i].typeName);
        EXPECT_EQ(entries[i].description, expected[i].description);
        EXPECT_EQ(entries[i].value, 0);
        EXPECT_EQ(entries[i].line, 0);
        EXPECT_TRUE(entries[i].text.empty());
    }
    EXPECT_EQ(entries[0].fullTypeName, u"Space.Short");
    EXPECT_EQ(entries[0].assemblyPath, u"/a.dll");
    EXPECT_EQ(entries[0].sourceFiles, (std::vector<std::u16string>{u"x.cs", u"y.cs"}));
    EXPECT_TRUE(entries[4].sourceFiles.empty());
}

TEST_F(ConnectorSlotTest, CompileConversionFailuresGiveEmptyLists) {
    // A missing text in the second entry drops the first too; a missing list is an empty one.
    EXPECT_TRUE(s_connector->compileMacros(std::u16string(u"macro macronulltext")).empty());
    // With both flags false Init logs False,False, while true and false in the slot table log
    // False,True. Together they show that the two flags change places on the way to Init and are
    // not inverted.
    EXPECT_TRUE(s_connector->compileMacros(u"macro macronulltext", false, false, u"").empty());
    EXPECT_TRUE(s_connector->compileMacros(std::u16string(u"nulllist")).empty());
    // The text form stops at the first zero.
    s_connector->compileMacros(std::u16string(u"macro\0formatter", 15));
    // All four calls are in the log, so the managed side ran each time and the empty lists come
    // from converting its results. The explicit length 15 (5 + 1 + 9) puts the zero and the second
    // word into the string; without it the constructor itself would have stopped at the zero.
    EXPECT_EQ(calls(),
              "CompileFromMemory(macro macronulltext);Init(macro macronulltext,False,False,);"
              "CompileFromMemory(nulllist);CompileFromMemory(macro)");
}

// The input text picks the shape of the fake's answer: ordinary text comes back as the content of
// one line, while the words starting with null each leave out one part of the result.
TEST_F(ConnectorSlotTest, FormatterResultsConvertWithDefaults) {
    CsConnector& c = *s_connector;
    const auto plain = c.runFormatter(u"f", u"text", 1);
    ASSERT_EQ(plain.size(), 1U);
    EXPECT_EQ(plain[0].content, u"text");
    ASSERT_EQ(plain[0].colors.size(), 1U);
    // Four different numbers, so that two fields read in the wrong order cannot pass.
    EXPECT_EQ(plain[0].colors[0].backColor, 1U);
    EXPECT_EQ(plain[0].colors[0].foreColor, 2U);
    EXPECT_EQ(plain[0].colors[0].offset, 3);
    EXPECT_EQ(plain[0].colors[0].length, 4);

    EXPECT_TRUE(c.runFormatter(u"f", u"nulllist", 1).empty());
    // A null line keeps its place as an empty line, so the line count still matches the managed
    // array.
    const auto nullLine = c.runFormatter(u"f", u"nullline", 1);
    ASSERT_EQ(nullLine.size(), 1U);
    EXPECT_TRUE(nullLine[0].content.empty());
    EXPECT_TRUE(nullLine[0].colors.empty());
    const auto nullColors = c.runFormatter(u"f", u"nullcolors", 1);
    ASSERT_EQ(nullColors.size(), 1U);
    EXPECT_TRUE(nullColors[0].colors.empty());
    const auto nullColor = c.runFormatter(u"f", u"nullcolor", 1);
    ASSERT_EQ(nullColor.size(), 1U);
    ASSERT_EQ(nullColor[0].colors.size(), 1U);
    // A missing colour also keeps its place, but its defaults are not all zero: the foreground is
    // 0xFFFFFF and the length is -1.
    EXPECT_EQ(nullColor[0].colors[0].backColor, 0U);
    EXPECT_EQ(nullColor[0].colors[0].foreColor, 0xFFFFFFU);
    EXPECT_EQ(nullColor[0].colors[0].offset, 0);
    EXPECT_EQ(nullColor[0].colors[0].length, -1);
    // A missing content cannot be converted: the call fails as a whole, not as an empty text.
    EXPECT_TRUE(c.runFormatter(u"f", u"nullcontent", 1).empty());
}

TEST_F(ConnectorSlotTest, ManagedExceptionsStayInsideTheConnector) {
    // The managed throw must end inside the connector: the caller sees an ordinary result with an
    // empty message, not a C++ exception.
    EXPECT_TRUE(s_connector->executeMacro(u"throw", false).message.empty());
    const auto errors = s_connector->getErrors();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].message, u"m");
    EXPECT_EQ(errors[0].sourceFile, u"f.cs");
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[0].column, 7);
}

}  // namespace
}  // namespace vncsload::testing

// The managed wrappers of vncsdb from C#: a formatter compiled at test time round-trips every
// scalar store of the fake marshalling test object and reports one line per case; another drives
// the settings, file-writer and view families.
#include <gtest/gtest.h>

#include "CallRecorder.h"
#include "ConnectorHost.h"
#include "FakeApplication.h"
#include "orvik/TextConvert.h"

namespace vncsload::testing {
namespace {

using vncsappc::fakes::recorder;

constexpr char kRoundTrip[] = R"(using System;
using System.Collections.Generic;
using Vuna;
public class RoundTrip : VunaFormatter {
    static List<LineFormatInfo> s_lines;
    static void Check(string name, bool same) { s_lines.Add(new LineFormatInfo { Content = name + (same ? " ok" : " differs") }); }
    static bool Bits(double a, double b) { return BitConverter.DoubleToInt64Bits(a) == BitConverter.DoubleToInt64Bits(b); }
    public override LineFormatInfo[] Format(string input, int width) {
        s_lines = new List<LineFormatInfo>();
        using (MarshalTest t = new Application().CreateMarshalTest()) {
            foreach (int v in new[] { int.MinValue, -1, 0, int.MaxValue }) { t.IntValue = v; Check("Int " + v, t.IntValue == v); }
            foreach (uint v in new[] { 0u, 0x80000000u, uint.MaxValue }) { t.UIntValue = v; Check("UInt " + v, t.UIntValue == v); }
            foreach (long v in new[] { long.MinValue, -1L, long.MaxValue }) { t.Int64Value = v; Check("Int64 " + v, t.Int64Value == v); }
            foreach (double v in new[] { -1e300, 0.1, -0.0, double.NaN }) { t.DoubleValue = v; Check("Double " + v, Bits(t.DoubleValue, v)); }
            foreach (bool v in new[] { true, false }) { t.BoolValue = v; Check("Bool " + v, t.BoolValue == v); }
            foreach (string v in new[] { "", "%s \U0001F600", "lone \uD800 surrogate", input }) {
                t.StringValue = v; Check("String " + v.Length, t.StringValue == v);
            }
            try { int ignored = t.IntValue; Check("failure", false); }
            catch (AutomationException e) { Check("failure " + e.Message + " from " + e.Source, true); }
        }
        return s_lines.ToArray();
    }
}
public class Families : VunaFormatter {
    public override LineFormatInfo[] Format(string input, int width) {
        var app = new Application();
        using (Settings settings = app.Settings) { settings.Push(); settings.AddTimePattern(input); }
        using (FileWriter writer = app.CreateFileWriter()) {
            writer.CreateFile("/tmp/written.log", true);
            writer.WriteLine(input, false);
            writer.Paused = true;
        }
        View view = app.GetView(2);
        return new[] { new LineFormatInfo { Content = view == null ? "no view" : "view " + view.Name } };
    }
}
)";

TEST(ManagedWrapperTest, StoresRoundTripAndEachFamilyAnswersFromCSharp) {
    CsConnector* connector = ConnectorHost::open();
    ASSERT_NE(connector, nullptr);
    vncsappc::fakes::FakeApplication application;
    ASSERT_TRUE(ConnectorHost::registerApplication(&application));
    TempFolder folder;
    folder.write("macros/wrap/RoundTrip.cs", kRoundTrip);
    const std::u16string path = Orvik::fromUtf8((folder.path() / "macros").string());
    ASSERT_EQ(connector->compileMacros(path.c_str(), false, false, u"").size(), 2U);
    recorder().reset();
    // Read only after the last store: the refused read is the last of the cases.
    int reads = 0;
    recorder().onCall = [&reads](const std::string& member) {
        if (member == "getIntValue" && ++reads == 5) recorder().raise("getIntValue", u"refused");
    };
    const auto lines = connector->runFormatter(u"RoundTrip", u"from vuna \U0001F601", 0);
    recorder().onCall = nullptr;
    ASSERT_EQ(lines.size(), 21U);
    for (const auto& line : lines)
        EXPECT_NE(utf8(line.content).find(" ok"), std::string::npos) << utf8(line.content);
    EXPECT_EQ(utf8(lines.back().content), "failure refused from fake ok");
    recorder().reset();

    // Settings, file writer and view families, each object released when disposed.
    recorder().answer("getName", std::u16string(u"second.log"));
    const auto families = connector->runFormatter(u"Families", u"%d \U0001F600", 0);
    ASSERT_EQ(families.size(), 1U);
    EXPECT_EQ(utf8(families[0].content), "view second.log");
    const std::vector<std::string> calls = recorder().take();
    const std::vector<std::string> expected{"Application::getSettings()",
                                            "Settings::Push()",
                                            "Settings::AddTimePattern(\"%d \U0001F600\")",
                                            "Application::CreateFileWriter()",
                                            "FileWriter::CreateFile(\"/tmp/written.log\", true)",
                                            "FileWriter::WriteLine(\"%d \U0001F600\", false)",
                                            "FileWriter::setPaused(true)",
                                            "Application::GetView(2)",
                                            "View::getName()"};
    EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace vncsload::testing

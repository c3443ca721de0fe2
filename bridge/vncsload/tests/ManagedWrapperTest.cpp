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

// RoundTrip uses its returned lines as a report: Check adds one line per case, ending in ok or
// differs. Doubles are compared by their bits, since NaN is not equal to itself and -0.0 equals
// 0.0, so the plain operator would fail the first and miss a lost sign in the second. Its last
// read is expected to throw, and the C++ test arranges that. Families makes calls in a fixed order
// that the test compares with the recorder, and reports the name of the view it was given.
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

// Trip writes an array through the property and reads it both ways, writes it reversed through the
// function and reads it both ways again, then sets an empty array and null, which must both read
// back as empty: four lines per type. SequenceEqual uses Equals, for which NaN equals NaN, so no
// bit comparison is needed here. Records leaves some fields unset and passes some nulls on
// purpose, so that defaults and missing objects cross as well, and returns what it read as lines.
constexpr char kArraysAndRecords[] = R"(using System;
using System.Collections.Generic;
using System.Linq;
using Vuna;
public class Arrays : VunaFormatter {
    static List<LineFormatInfo> s_lines;
    static void Check(string name, bool same) { s_lines.Add(new LineFormatInfo { Content = name + (same ? " ok" : " differs") }); }
    // The property and the two functions share one store: each way in is read back both ways.
    static void Trip<T>(string name, T[] values, Action<T[]> set, Func<T[]> get, Action<T[]> input, Func<T[]> ret) {
        set(values);
        Check(name + " property", get().SequenceEqual(values) && ret().SequenceEqual(values));
        T[] reversed = values.Reverse().ToArray();
        input(reversed);
        Check(name + " functions", ret().SequenceEqual(reversed) && get().SequenceEqual(reversed));
        set(new T[0]);
        Check(name + " empty", get().Length == 0);
        set(null);
        Check(name + " null", ret().Length == 0);
    }
    public override LineFormatInfo[] Format(string input, int width) {
        s_lines = new List<LineFormatInfo>();
        using (MarshalTest t = new Application().CreateMarshalTest()) {
            Trip("String", new[] { "", input, "lone \uD800 surrogate" }, v => t.StringValueArray = v, () => t.StringValueArray, t.StringArrayInputFunction, t.StringArrayRetFunction);
            Trip("Int", new[] { int.MinValue, -1, 0, int.MaxValue }, v => t.IntValueArray = v, () => t.IntValueArray, t.IntArrayInputFunction, t.IntArrayRetFunction);
            Trip("Int64", new[] { long.MinValue, 1L << 40, long.MaxValue }, v => t.Int64ValueArray = v, () => t.Int64ValueArray, t.Int64ArrayInputFunction, t.Int64ArrayRetFunction);
            Trip("Double", new[] { -1e300, 0.1, double.NaN, double.PositiveInfinity }, v => t.DoubleValueArray = v, () => t.DoubleValueArray, t.DoubleArrayInputFunction, t.DoubleArrayRetFunction);
            Trip("Bool", new[] { true, false, false, true }, v => t.BoolValueArray = v, () => t.BoolValueArray, t.BoolArrayInputFunction, t.BoolArrayRetFunction);
            Trip("UInt", new[] { 0u, 0x80000000u, uint.MaxValue }, v => t.UIntValueArray = v, () => t.UIntValueArray, t.UIntArrayInputFunction, t.UIntArrayRetFunction);
            t.StringInputFunction(input);
            t.IntValue = -7; t.Int64Value = -8; t.DoubleValue = 0.5; t.BoolValue = true; t.UIntValue = 9;
            Check("Scalars", t.StringRetFunction() == input && t.IntRetFunction() == -7 && t.Int64RetFunction() == -8
                  && t.DoubleRetFunction() == 0.5 && t.BoolRetFunction() && t.UIntRetFunction() == 9);
            Check("Enum", t.EnumRetFunction() == 2);
        }
        return s_lines.ToArray();
    }
}
public class Records : VunaFormatter {
    public override LineFormatInfo[] Format(string input, int width) {
        var lines = new List<LineFormatInfo>();
        var app = new Application();
        View view = app.GetView(2);
        FindMatchInfo m = view.GetFindMatchInfo(7);
        lines.Add(new LineFormatInfo { Content = "match " + m.Match.Length + " " + m.TimeStamp + " " + m.Line + " " + m.PatternIndex });
        view.FilterContentEx(new[] { new FilterSetting { Expression = "ERROR", Type = 1, MatchCase = true }, new FilterSetting { Expression = input } }, true, false);
        OutputValue value = view.CreateValue();
        lines.Add(new LineFormatInfo { Content = "value line " + value.Line });
        value.Name = "n"; value.Value = input; value.Type = 2; value.ShowIcon = true; value.Align = 1; value.Line = 42;
        view.AddValue(value);
        try { view.AddValue(null); lines.Add(new LineFormatInfo { Content = "null value taken" }); }
        catch (AutomationException e) { lines.Add(new LineFormatInfo { Content = "refused: " + e.Message }); }
        lines.Add(new LineFormatInfo { Content = "counts " + view.GetStringCountValues().Length });
        view.Modify(new[] { new Modification { StartLine = 1, EndLine = 2, Lines = new[] { "a", input } }, new Modification() }, true);
        view.Move(1, null, 0, -1);
        view.Move(2, view, 1, 3);
        GraphData g = app.CreateGraphData();
        lines.Add(new LineFormatInfo { Content = "graph " + g.Type + " " + (g.XAxis == null) + " " + g.XYGraphData.Length });
        g.Title = "t"; g.Type = 3; g.ShowValues = true;
        g.XAxis = new Axis { Label = "x", Min = -1, Max = 2.5, AutoMin = false, RowLabels = new[] { "r1" } };
        g.XYGraphData = new[] { new XYRow { Values = new[] { new XYValue(1.5, -2) }, Color = 7, Name = "row", Factor = 0.5 } };
        g.SingleBarData = new SingleBarRow { Values = new[] { new SingleBarValue { Value = 3, Label = "b" } } };
        g.MultiBarData = new[] { new MultiBarRow { Values = new[] { 1.0, 2.0 }, Color = 5, Name = "m" } };
        app.ShowGraph(4, g);
        app.WriteMessage("about a line", 2, new SourceInfo { ViewID = "v1", Line = 9 });
        app.WriteMessage("about nothing", 0, null);
        lines.Add(new LineFormatInfo { Content = "file matches " + app.FindInFileMatchInfos.Length });
        return lines.ToArray();
    }
}
)";

TEST(ManagedWrapperTest, StoresRoundTripAndEachFamilyAnswersFromCSharp) {
    CsConnector* connector = ConnectorHost::open();
    ASSERT_NE(connector, nullptr);
    // The fake lives on this test's stack, so managed code may use it only until the test ends;
    // the other test registers its own before it runs anything.
    vncsappc::fakes::FakeApplication application;
    ASSERT_TRUE(ConnectorHost::registerApplication(&application));
    TempFolder folder;
    folder.write("macros/wrap/RoundTrip.cs", kRoundTrip);
    const std::u16string path = Orvik::fromUtf8((folder.path() / "macros").string());
    // Two entries, because the one source file holds two formatter classes.
    ASSERT_EQ(connector->compileMacros(path.c_str(), false, false, u"").size(), 2U);
    recorder().reset();
    // Read only after the last store: the refused read is the last of the cases.
    int reads = 0;
    // The fake raises an error on the fifth read of IntValue. The four values in the int loop use
    // up four reads, so the fifth is the extra one in the try block; adding a value to that loop
    // means raising this number.
    recorder().onCall = [&reads](const std::string& member) {
        if (member == "getIntValue" && ++reads == 5) recorder().raise("getIntValue", u"refused");
    };
    // The text is the last of the four string cases, so characters from C++ go through C# and the
    // bridge into the fake's store and back.
    const auto lines = connector->runFormatter(u"RoundTrip", u"from vuna \U0001F601", 0);
    // The callback refers to the local counter, so it is taken off before that variable goes out
    // of scope.
    recorder().onCall = nullptr;
    // Twenty stores (4 int, 3 uint, 3 long, 4 double, 2 bool, 4 string) and the failure line. The
    // exact count shows that Format ran to its end, which the loop over the lines could not.
    ASSERT_EQ(lines.size(), 21U);
    for (const auto& line : lines)
        EXPECT_NE(utf8(line.content).find(" ok"), std::string::npos) << utf8(line.content);
    // The raised text arrives as the exception's message, and the fake's own name as its source.
    EXPECT_EQ(utf8(lines.back().content), "failure refused from fake ok");
    recorder().reset();

    // Settings, file writer and view families, each object released when disposed.
    recorder().answer("getName", std::u16string(u"second.log"));
    // The answer set for getName has to appear in the returned line, which shows a value passing
    // from the fake through the managed view and out again as formatter content.
    const auto families = connector->runFormatter(u"Families", u"%d \U0001F600", 0);
    ASSERT_EQ(families.size(), 1U);
    EXPECT_EQ(utf8(families[0].content), "view second.log");
    const std::vector<std::string> calls = recorder().take();
    // Calls must match in order and number. Setting the Paused property shows as setPaused, and
    // the percent sign in the text arrives as typed. Leaving the using blocks adds no entry of its
    // own to this list.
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

// Arrays and records cross in both directions in the exports' field order: what C# writes is what
// the object is called with, and what the object answers is what C# reads.
TEST(ManagedWrapperTest, ArraysAndRecordsCrossBothWays) {
    CsConnector* connector = ConnectorHost::open();
    ASSERT_NE(connector, nullptr);
    vncsappc::fakes::FakeApplication application;
    ASSERT_TRUE(ConnectorHost::registerApplication(&application));
    TempFolder folder;
    folder.write("macros/records/Records.cs", kArraysAndRecords);
    const std::u16string path = Orvik::fromUtf8((folder.path() / "macros").string());
    // Arrays and Records come from the same file, hence two entries.
    ASSERT_EQ(connector->compileMacros(path.c_str(), false, false, u"").size(), 2U);
    // Drops what was recorded so far. The array part is judged by its report lines alone, and its
    // calls are dropped in the same way before the records run.
    recorder().reset();
    const auto arrays = connector->runFormatter(u"Arrays", u"from vuna \U0001F601", 0);
    // Six element types with four lines each make 24, and the Scalars and Enum lines bring it to
    // 26.
    ASSERT_EQ(arrays.size(), 26U);
    for (const auto& line : arrays)
        EXPECT_NE(utf8(line.content).find(" ok"), std::string::npos) << utf8(line.content);
    recorder().reset();

    // The text has a letter outside ASCII, so each place where it turns up below also checks the
    // conversion to UTF-8.
    const auto records = connector->runFormatter(u"Records", u"w\u00e4r", 0);
    std::vector<std::string> shown;
    for (const auto& line : records) shown.push_back(utf8(line.content));
    // These are the values of fresh objects, since the fake was given no answers: a match without
    // a pattern has index -1, a new value has line -1, and a new graph has type 1, no x axis and
    // no rows. The refusal is the exception for the null value, caught in C#.
    EXPECT_EQ(shown, (std::vector<std::string>{"match 0 -1 0 -1", "value line -1", "refused: No value given",
                                               "counts 0", "graph 1 True 0", "file matches 0"}));
    std::vector<std::string> calls;
    // Lookups of the view are left out, so the positions used below count only the calls made with
    // records and arrays.
    for (const std::string& call : recorder().take())
        if (call.rfind("Application::GetView", 0) != 0) calls.push_back(call);
    ASSERT_EQ(calls.size(), 13U);
    // The first seven calls have a fixed text. The second filter sets only its expression, so type
    // and case flag arrive as 0 and false; the empty modification arrives as two zeros and an
    // empty list. AddValue appears once although C# calls it twice, because the null value is
    // refused before it reaches the view.
    const std::vector<std::string> expected{
        "View::GetFindMatchInfo(7)",
        "View::FilterContentEx([{\"ERROR\", 1, true}, {\"w\u00e4r\", 0, false}], true, false)",
        "View::CreateValue()",
        "View::AddValue({\"n\", \"w\u00e4r\", 2, true, 1, 42})",
        "View::GetStringCountValues()",
        "View::Modify([{1, 2, [\"a\", \"w\u00e4r\"]}, {0, 0, []}], true)",
        "View::Move(1, null, 0, -1)",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(calls[i], expected[i]) << i;
    // A view that is passed as an argument is printed as its address, which differs from run to
    // run, so only the text before and after it is compared.
    EXPECT_EQ(calls[7].rfind("View::Move(2, 0x", 0), 0U) << calls[7];
    EXPECT_NE(calls[7].find(", 1, 3)"), std::string::npos) << calls[7];
    // Creating the graph is recorded, but setting its fields is not: the data stays on the managed
    // side until ShowGraph sends it as a whole.
    EXPECT_EQ(calls[8], "Application::CreateGraphData()");
    // The nested braces follow the field order of each record. Fields that C# left alone show
    // their defaults: the second axis is null, and the bar value ends in -1. The false inside the
    // axis is the AutoMin that C# switched off, next to the limits -1 and 2.5.
    EXPECT_EQ(calls[9],
              "Application::ShowGraph(4, {\"t\", 3, true, true, {\"x\", true, false, -1, 2.5, true, "
              "[\"r1\"]}, null, "
              "[{[{1.5, -2}], 7, \"row\", 0.5}], {[{3, \"b\", -1}]}, [{[1, 2], 5, \"m\"}]})");
    // The source record crosses as the view's ID and the line; the next call passes null for it,
    // which must arrive as null and not as an empty record.
    EXPECT_EQ(calls[10], "Application::WriteMessage(\"about a line\", 2, {\"v1\", 9})");
    EXPECT_EQ(calls[11], "Application::WriteMessage(\"about nothing\", 0, null)");
    // Reading the property is the last thing Format does, so it closes the list; with no answer
    // set, it gave the count of 0 in the last line above.
    EXPECT_EQ(calls[12], "Application::getFindInFileMatchInfos()");
}

}  // namespace
}  // namespace vncsload::testing

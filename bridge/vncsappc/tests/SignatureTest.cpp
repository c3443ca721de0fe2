// Every export checked from its signature alone: the table below is written from the layouts of
// the exports, not from the library's code.
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <sstream>

#include "orvik/TextConvert.h"

#include "BridgeFixture.h"
#include "vncsappc/Records.h"

using namespace vncsappc::testing;
using vncsappc::CSStream;
using vncsappc::fakes::Value;

namespace {

// Argument and result types: b Bool, i Int, u UInt, l Long, d Double, s String; a trailing "a"
// makes an array of it. ui: a UInt on the wire that the interface takes as an Int. Optional
// parts behind a presence byte: ohV a view handle, og a graph record, osi a source-info record.
// iu: an Int on the wire that the interface takes as a UInt. Record arrays: fsa filter records, ma
// modifications; oov an optional output value. Results only: hV, hS, hF, hM a new view, settings,
// file-writer or test object; g the record of a new graph; fa find-in-files match records; ov an
// output value, fmi a find-match record, dva decorated values.
struct Signature {
    const char* name;     // the export
    const char* args;     // in stream order, blank-separated
    const char* results;  // after the status byte
    char variant;         // O operation, G getter, S setter (null on success)
};

const Signature kSignatures[] = {
    // marshalling test
    {"MarshalTest_StringRetFunction", "", "s", 'O'},
    {"MarshalTest_StringInputFunction", "s", "", 'O'},
    {"MarshalTest_StringArrayRetFunction", "", "sa", 'O'},
    {"MarshalTest_StringArrayInputFunction", "sa", "", 'O'},
    {"MarshalTest_IntRetFunction", "", "i", 'O'},
    {"MarshalTest_IntArrayRetFunction", "", "ia", 'O'},
    {"MarshalTest_IntArrayInputFunction", "ia", "", 'O'},
    {"MarshalTest_UIntRetFunction", "", "u", 'O'},
    {"MarshalTest_UIntArrayRetFunction", "", "ua", 'O'},
    {"MarshalTest_UIntArrayInputFunction", "ua", "", 'O'},
    {"MarshalTest_Int64RetFunction", "", "l", 'O'},
    {"MarshalTest_Int64ArrayRetFunction", "", "la", 'O'},
    {"MarshalTest_Int64ArrayInputFunction", "la", "", 'O'},
    {"MarshalTest_DoubleRetFunction", "", "d", 'O'},
    {"MarshalTest_DoubleArrayRetFunction", "", "da", 'O'},
    {"MarshalTest_DoubleArrayInputFunction", "da", "", 'O'},
    {"MarshalTest_BoolRetFunction", "", "b", 'O'},
    {"MarshalTest_BoolArrayRetFunction", "", "ba", 'O'},
    {"MarshalTest_BoolArrayInputFunction", "ba", "", 'O'},
    {"MarshalTest_EnumRetFunction", "", "i", 'O'},
    {"MarshalTest_getIntValue", "", "i", 'G'},
    {"MarshalTest_setIntValue", "i", "", 'S'},
    {"MarshalTest_getIntValueArray", "", "ia", 'G'},
    {"MarshalTest_setIntValueArray", "ia", "", 'S'},
    {"MarshalTest_getBoolValue", "", "b", 'G'},
    {"MarshalTest_setBoolValue", "b", "", 'S'},
    {"MarshalTest_getBoolValueArray", "", "ba", 'G'},
    {"MarshalTest_setBoolValueArray", "ba", "", 'S'},
    {"MarshalTest_getInt64Value", "", "l", 'G'},
    {"MarshalTest_setInt64Value", "l", "", 'S'},
    {"MarshalTest_getInt64ValueArray", "", "la", 'G'},
    {"MarshalTest_setInt64ValueArray", "la", "", 'S'},
    {"MarshalTest_getStringValue", "", "s", 'G'},
    {"MarshalTest_setStringValue", "s", "", 'S'},
    {"MarshalTest_getStringValueArray", "", "sa", 'G'},
    {"MarshalTest_setStringValueArray", "sa", "", 'S'},
    {"MarshalTest_getDoubleValue", "", "d", 'G'},
    {"MarshalTest_setDoubleValue", "d", "", 'S'},
    {"MarshalTest_getDoubleValueArray", "", "da", 'G'},
    {"MarshalTest_setDoubleValueArray", "da", "", 'S'},
    {"MarshalTest_getUIntValue", "", "u", 'G'},
    {"MarshalTest_setUIntValue", "u", "", 'S'},
    {"MarshalTest_getUIntValueArray", "", "ua", 'G'},
    {"MarshalTest_setUIntValueArray", "ua", "", 'S'},
    // application: windows and views
    {"Application_ArrangeWindows", "i", "", 'O'},
    {"Application_CloseAll", "", "", 'O'},
    {"Application_GetView", "i", "hV", 'O'},
    {"Application_GetViewByPath", "s", "hV", 'O'},
    {"Application_IsOpen", "s", "b", 'O'},
    {"Application_Maximize", "", "", 'O'},
    {"Application_Minimize", "", "", 'O'},
    {"Application_Open", "s b b b", "hV", 'O'},
    {"Application_OpenClipboard", "s", "hV", 'O'},
    {"Application_OpenUrl", "s s s b i", "hV", 'O'},
    {"Application_Quit", "", "", 'O'},
    {"Application_RotateViews", "b", "", 'O'},
    {"Application_Show", "", "", 'O'},
    {"Application_UpdateWindow", "", "", 'O'},
    {"Application_getActiveView", "", "hV", 'G'},
    {"Application_getDisableMessageBoxes", "", "b", 'G'},
    {"Application_getDisablePaint", "", "b", 'G'},
    {"Application_getPaneCount", "", "i", 'G'},
    {"Application_getViewCount", "", "i", 'G'},
    {"Application_setActiveView", "ohV", "", 'S'},
    {"Application_setDisableMessageBoxes", "b", "", 'S'},
    {"Application_setDisablePaint", "b", "", 'S'},
    // application: files
    {"Application_ChangeEncoding", "s", "", 'O'},
    {"Application_ClearRecentSettings", "s", "", 'O'},
    {"Application_CompareFiles", "s s", "b", 'O'},
    {"Application_ConcatFiles", "s sa", "", 'O'},
    {"Application_MergeFiles", "s sa b b", "", 'O'},
    {"Application_SplitFile", "s i", "", 'O'},
    {"Application_MakePath", "s", "s", 'O'},
    {"Application_ModifyFileName", "s s s s", "s", 'O'},
    {"Application_SaveImage", "s", "s", 'O'},
    {"Application_CreateTestFile", "i i b b b b b", "s", 'O'},
    {"Application_CreateTimingTestFile", "i i b b", "s", 'O'},
    // application: find in files, matching, queries, graphs
    {"Application_FindInFiles", "s s i b b b b b", "", 'O'},
    {"Application_SelectFindInFilesMatch", "i", "", 'O'},
    {"Application_getFindInFileMatches", "", "i", 'G'},
    {"Application_getFindInFilesFiles", "", "sa", 'G'},
    {"Application_getFindInFileMatchInfos", "", "fa", 'G'},
    {"Application_IsMatch", "s s", "b", 'O'},
    {"Application_ExtractValue", "s s s", "s", 'O'},
    {"Application_SelectQuery", "i s", "b", 'O'},
    {"Application_CreateGraphData", "", "g", 'O'},
    {"Application_ShowGraph", "i og", "", 'O'},
    // application: messages and logging
    {"Application_WriteMessage", "s i osi", "", 'O'},
    {"Application_WriteLastMessage", "s i", "", 'O'},
    {"Application_ClearMacroOutput", "", "", 'O'},
    {"Application_getMacroOutput", "", "s", 'G'},
    {"Application_WriteLogMessage", "s", "", 'O'},
    {"Application_StartLogging", "s i", "", 'O'},
    {"Application_RestartLogging", "", "", 'O'},
    {"Application_getAutomationLogging", "", "b", 'G'},
    {"Application_setAutomationLogging", "b", "", 'S'},
    // application: programs, timing, properties, new objects
    {"Application_Run", "s", "", 'O'},
    {"Application_ScheduleRun", "s ui", "", 'O'},
    {"Application_Sleep", "i", "", 'O'},
    {"Application_StartProcess", "s s s b", "", 'O'},
    {"Application_queryUserInput", "s s", "s", 'O'},
    {"Application_getClipboard", "", "s", 'G'},
    {"Application_setClipboard", "s", "", 'S'},
    {"Application_getReturnValue", "", "i", 'G'},
    {"Application_setReturnValue", "i", "", 'S'},
    {"Application_getDateString", "", "s", 'G'},
    {"Application_getTimeString", "", "s", 'G'},
    {"Application_getTimeDateString", "", "s", 'G'},
    {"Application_getTicks", "", "i", 'G'},
    {"Application_getVersion", "", "s", 'G'},
    {"Application_getSixtyFour", "", "b", 'G'},
    {"Application_getSettings", "", "hS", 'G'},
    {"Application_CreateFileWriter", "", "hF", 'O'},
    {"Application_CreateMarshalTest", "", "hM", 'O'},
    // file writer
    {"FileWriter_CreateFile", "s b", "s", 'O'},
    {"FileWriter_WriteLines", "i", "", 'O'},
    {"FileWriter_Reset", "", "", 'O'},
    {"FileWriter_Close", "b", "", 'O'},
    {"FileWriter_StartWriting", "ui ui", "", 'O'},
    {"FileWriter_Stop", "", "", 'O'},
    {"FileWriter_WriteLine", "s b", "", 'O'},
    {"FileWriter_Write", "s b", "", 'O'},
    {"FileWriter_setPaused", "b", "", 'S'},
    {"FileWriter_getPaused", "", "b", 'G'},
    {"FileWriter_getPath", "", "s", 'G'},
    // settings: engine settings, the stack, the colours
    {"Settings_ResetColors", "", "", 'O'},
    {"Settings_AddTimePattern", "s", "", 'O'},
    {"Settings_Push", "", "", 'O'},
    {"Settings_Pop", "", "", 'O'},
    {"Settings_getFindBlockSize", "", "u", 'G'},
    {"Settings_setFindBlockSize", "u", "", 'S'},
    {"Settings_getFindBlockCount", "", "u", 'G'},
    {"Settings_setFindBlockCount", "u", "", 'S'},
    {"Settings_getFindBlockDivider", "", "u", 'G'},
    {"Settings_setFindBlockDivider", "u", "", 'S'},
    {"Settings_getMaxFindMatchCount", "", "u", 'G'},
    {"Settings_setMaxFindMatchCount", "ui", "", 'S'},
    {"Settings_getBufferSize", "", "u", 'G'},
    {"Settings_setBufferSize", "ui", "", 'S'},
    {"Settings_getUpdateInterval", "", "u", 'G'},
    {"Settings_setUpdateInterval", "ui", "", 'S'},
    {"Settings_getStandardBackgroundColor", "", "u", 'G'},
    {"Settings_setStandardBackgroundColor", "u", "", 'S'},
    {"Settings_getStandardForegroundColor", "", "u", 'G'},
    {"Settings_setStandardForegroundColor", "u", "", 'S'},
    {"Settings_getExactLineForegroundColor", "", "u", 'G'},
    {"Settings_setExactLineForegroundColor", "u", "", 'S'},
    {"Settings_getExactLineBackgroundColor", "", "u", 'G'},
    {"Settings_setExactLineBackgroundColor", "u", "", 'S'},
    {"Settings_getFindMatchForegroundColor", "", "u", 'G'},
    {"Settings_setFindMatchForegroundColor", "u", "", 'S'},
    {"Settings_getFindMatchBackgroundColor", "", "u", 'G'},
    {"Settings_setFindMatchBackgroundColor", "u", "", 'S'},
    {"Settings_getCurrentLineForegroundColor", "", "u", 'G'},
    {"Settings_setCurrentLineForegroundColor", "u", "", 'S'},
    {"Settings_getCurrentLineBackgroundColor", "", "u", 'G'},
    {"Settings_setCurrentLineBackgroundColor", "u", "", 'S'},
    {"Settings_getEstimatedLineForegroundColor", "", "u", 'G'},
    {"Settings_setEstimatedLineForegroundColor", "u", "", 'S'},
    {"Settings_getEstimatedLineBackgroundColor", "", "u", 'G'},
    {"Settings_setEstimatedLineBackgroundColor", "u", "", 'S'},
    {"Settings_getDeltaTimeForegroundColor", "", "u", 'G'},
    {"Settings_setDeltaTimeForegroundColor", "u", "", 'S'},
    {"Settings_getDeltaTimeBackgroundColor", "", "u", 'G'},
    {"Settings_setDeltaTimeBackgroundColor", "u", "", 'S'},
    {"Settings_getOutputGoodForegroundColor", "", "u", 'G'},
    {"Settings_setOutputGoodForegroundColor", "u", "", 'S'},
    {"Settings_getOutputGoodBackgroundColor", "", "u", 'G'},
    {"Settings_setOutputGoodBackgroundColor", "u", "", 'S'},
    {"Settings_getOutputWarningForegroundColor", "", "u", 'G'},
    {"Settings_setOutputWarningForegroundColor", "u", "", 'S'},
    {"Settings_getOutputWarningBackgroundColor", "", "u", 'G'},
    {"Settings_setOutputWarningBackgroundColor", "u", "", 'S'},
    {"Settings_getOutputErrorForegroundColor", "", "u", 'G'},
    {"Settings_setOutputErrorForegroundColor", "u", "", 'S'},
    {"Settings_getOutputErrorBackgroundColor", "", "u", 'G'},
    {"Settings_setOutputErrorBackgroundColor", "u", "", 'S'},
    {"Settings_getSelectionForegroundColor", "", "u", 'G'},
    {"Settings_setSelectionForegroundColor", "u", "", 'S'},
    {"Settings_getSelectionBackgroundColor", "", "u", 'G'},
    {"Settings_setSelectionBackgroundColor", "u", "", 'S'},
    {"Settings_getFindMarkupColor", "", "u", 'G'},
    {"Settings_setFindMarkupColor", "u", "", 'S'},
    {"Settings_getBookmarkMarkupColor", "", "u", 'G'},
    {"Settings_setBookmarkMarkupColor", "u", "", 'S'},
    {"Settings_getOutputStandardForegroundColor", "", "u", 'G'},
    {"Settings_setOutputStandardForegroundColor", "u", "", 'S'},
    {"Settings_getOutputStandardBackgroundColor", "", "u", 'G'},
    {"Settings_setOutputStandardBackgroundColor", "u", "", 'S'},
    {"Settings_getHighlightForegroundColor", "", "u", 'G'},
    {"Settings_setHighlightForegroundColor", "u", "", 'S'},
    {"Settings_getHighlightBackgroundColor", "", "u", 'G'},
    {"Settings_setHighlightBackgroundColor", "u", "", 'S'},
    {"Settings_getStoreLineInfos", "", "b", 'G'},
    {"Settings_setStoreLineInfos", "b", "", 'S'},
    {"Settings_getThreadSplitBufferSize", "", "u", 'G'},
    {"Settings_setThreadSplitBufferSize", "ui", "", 'S'},
    {"Settings_getLineThreads", "", "u", 'G'},
    {"Settings_setLineThreads", "u", "", 'S'},
    {"Settings_getDumpOutputToStdout", "", "b", 'G'},
    {"Settings_setDumpOutputToStdout", "b", "", 'S'},
    {"Settings_getTailOpen", "", "b", 'G'},
    {"Settings_setTailOpen", "b", "", 'S'},
    {"Settings_getReloadFilters", "", "b", 'G'},
    {"Settings_setReloadFilters", "b", "", 'S'},
    {"Settings_getDetectPatterns", "", "b", 'G'},
    {"Settings_setDetectPatterns", "b", "", 'S'},
    // view: snippets, lifecycle, filters and find, values and time, operations
    {"View_AddBookmarksToSnippets", "", "", 'O'},
    {"View_AddFindMatchesToSnippets", "", "", 'O'},
    {"View_AddLineToSnippets", "l", "", 'O'},
    {"View_AddLinesToSnippets", "la", "", 'O'},
    {"View_AddSelectionToSnippets", "", "", 'O'},
    {"View_ClearSelection", "", "", 'O'},
    {"View_ClearSnippets", "", "", 'O'},
    {"View_CopySelection", "b", "b", 'O'},
    {"View_DeleteSelection", "", "", 'O'},
    {"View_FindMatchesToBookmarks", "", "", 'O'},
    {"View_GetLineContent", "l", "s", 'O'},
    {"View_GetSelectedLine", "i", "l", 'O'},
    {"View_InvertSelection", "", "", 'O'},
    {"View_AppendFile", "s", "", 'O'},
    {"View_BackToOrigin", "", "", 'O'},
    {"View_Clear", "", "", 'O'},
    {"View_Close", "", "", 'O'},
    {"View_CloseAllButThis", "", "", 'O'},
    {"View_CloseAndDelete", "", "", 'O'},
    {"View_Duplicate", "", "hV", 'O'},
    {"View_Edit", "", "", 'O'},
    {"View_AddFilter", "s b i", "", 'O'},
    {"View_ApplyFilter", "b b", "", 'O'},
    {"View_ClearFilters", "", "", 'O'},
    {"View_ClearFindResults", "", "", 'O'},
    {"View_FilterContent", "s b b", "", 'O'},
    {"View_FilterContentEx", "fsa b b", "", 'O'},
    {"View_Find", "s b i i b", "u", 'O'},
    {"View_GetFindMatch", "u", "l", 'O'},
    {"View_GetFindMatchInfo", "u", "fmi", 'O'},
    {"View_GetMatchCount", "u", "u", 'O'},
    {"View_CreateValue", "", "ov", 'O'},
    {"View_AddValue", "oov", "", 'O'},
    {"View_ClearValue", "s", "", 'O'},
    {"View_ClearAllValues", "", "", 'O'},
    {"View_GetTime", "l", "l", 'O'},
    {"View_GetDeltaTime", "l", "l", 'O'},
    {"View_DetectTimePattern", "", "s", 'O'},
    {"View_GetDoubleValues", "i", "da", 'O'},
    {"View_GetTimeStampValues", "i", "da", 'O'},
    {"View_GetStringCountValues", "", "dva", 'O'},
    {"View_KeepSelectionOnly", "", "", 'O'},
    {"View_Modify", "ma b", "", 'O'},
    {"View_Move", "i ohV i i", "", 'O'},
    {"View_MultiFind", "sa b i i b", "i", 'O'},
    {"View_Open", "s", "", 'O'},
    {"View_RemoveAllValues", "", "", 'O'},
    {"View_RemoveValue", "s", "", 'O'},
    {"View_Resume", "", "", 'O'},
    {"View_Save", "", "", 'O'},
    {"View_SaveAs", "s", "", 'O'},
    {"View_SaveCopyAs", "s b", "hV", 'O'},
    {"View_SaveSelectionAs", "s b", "hV", 'O'},
    {"View_Select", "l b b", "", 'O'},
    {"View_SelectAll", "", "", 'O'},
    {"View_SelectFindMatches", "iu iu", "", 'O'},
    {"View_SendPositionSync", "", "", 'O'},
    {"View_SplitFile", "b iu", "sa", 'O'},
    {"View_SplitThreads", "b", "", 'O'},
    {"View_StartFind", "s b i i", "", 'O'},
    {"View_StopFilter", "", "", 'O'},
    {"View_StopFind", "", "", 'O'},
    {"View_SyncBlock", "", "", 'O'},
    {"View_ToggleBookmark", "", "", 'O'},
    {"View_WaitForValidLines", "", "", 'O'},
    // view: properties
    {"View_getCurrentLine", "", "l", 'G'},
    {"View_getCurrentLineContent", "", "s", 'G'},
    {"View_getCurrentLineOffset", "", "i", 'G'},
    {"View_getDeleteOnClose", "", "b", 'G'},
    {"View_getFilter", "", "s", 'G'},
    {"View_getFilterRunning", "", "b", 'G'},
    {"View_getFindMatches", "", "u", 'G'},
    {"View_getFindRunning", "", "b", 'G'},
    {"View_getHighlighting", "", "s", 'G'},
    {"View_getID", "", "s", 'G'},
    {"View_getIndexRunning", "", "b", 'G'},
    {"View_getLastSearchTime", "", "d", 'G'},
    {"View_getLinePositionsValid", "", "b", 'G'},
    {"View_getLines", "", "l", 'G'},
    {"View_getMonotoneTimestamps", "", "b", 'G'},
    {"View_getName", "", "s", 'G'},
    {"View_getPaneIndex", "", "i", 'G'},
    {"View_getPath", "", "s", 'G'},
    {"View_getPatternMatchCounts", "", "ua", 'G'},
    {"View_getQuickHighlightString", "", "s", 'G'},
    {"View_getScrollOffset", "", "l", 'G'},
    {"View_getSelectedLines", "", "i", 'G'},
    {"View_getSize", "", "l", 'G'},
    {"View_getSnippetView", "", "hV", 'G'},
    {"View_getSyncLock", "", "b", 'G'},
    {"View_getTabIndex", "", "i", 'G'},
    {"View_getTitle", "", "s", 'G'},
    {"View_getVisibleLines", "", "i", 'G'},
    {"View_setCurrentLine", "l", "", 'S'},
    {"View_setDeleteOnClose", "b", "", 'S'},
    {"View_setFilter", "s", "", 'S'},
    {"View_setHighlighting", "s", "", 'S'},
    {"View_setQuickHighlightString", "s", "", 'S'},
    {"View_setScrollOffset", "l", "", 'S'},
    {"View_setSyncLock", "b", "", 'S'},
};

std::vector<std::string> codes(const char* list) {
    std::istringstream in(list);
    std::vector<std::string> out;
    for (std::string code; in >> code;) out.push_back(code);
    return out;
}

using Rng = std::mt19937_64;

std::u16string randomText(Rng& rng) {
    std::u16string text(rng() % 12, u'a');
    for (char16_t& c : text) c = static_cast<char16_t>(1 + rng() % 0xFFFF);  // no zero inside
    return text;
}

template <class T>
T randomScalar(Rng& rng) {
    if constexpr (std::is_same_v<T, bool>) {
        return rng() % 2 == 1;
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        return static_cast<uint8_t>(rng() % 2);  // a Bool array element within the contract
    } else if constexpr (std::is_same_v<T, double>) {
        const uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return std::isnan(v) ? 0.5 : v;
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        return randomText(rng);
    } else {
        return static_cast<T>(rng());
    }
}

template <class T>
Value randomValue(Rng& rng, bool array) {
    if constexpr (std::is_same_v<T, bool>) {
        return randomScalar<T>(rng);
    } else {
        if (!array) return randomScalar<T>(rng);
        std::vector<T> values(rng() % 6);
        for (auto& v : values) v = randomScalar<T>(rng);
        return values;
    }
}

Value randomOf(const std::string& code, Rng& rng) {
    const bool array = code.size() == 2 && code[1] == 'a';
    switch (code[0]) {
        case 'b':
            return array ? randomValue<uint8_t>(rng, true) : randomValue<bool>(rng, false);
        case 'i':
            return randomValue<int32_t>(rng, array);
        case 'u':
            return randomValue<uint32_t>(rng, array);
        case 'l':
            return randomValue<int64_t>(rng, array);
        case 'd':
            return randomValue<double>(rng, array);
        default:
            return randomValue<std::u16string>(rng, array);
    }
}

void writeValue(CSStream& s, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (!std::is_same_v<V, std::monostate>) vncsappc::Wire<V>::write(s, v);
        },
        value);
}

vna::Axis randomAxis(Rng& rng) {
    vna::Axis axis;
    axis.Label = randomText(rng);
    axis.AutoMax = rng() % 2;
    axis.AutoMin = rng() % 2;
    axis.Min = randomScalar<double>(rng);
    axis.Max = randomScalar<double>(rng);
    axis.ShowScalings = rng() % 2;
    axis.RowLabels.resize(rng() % 3);
    for (auto& label : axis.RowLabels) label = randomText(rng);
    return axis;
}

vna::GraphData randomGraph(Rng& rng) {
    vna::GraphData graph;
    graph.Title = randomText(rng);
    graph.Type = static_cast<int32_t>(rng() % 6);
    graph.ShowValues = rng() % 2;
    graph.HorizontalXAxis = rng() % 2;
    if (rng() % 2) graph.XAxis = std::make_unique<vna::Axis>(randomAxis(rng));
    if (rng() % 2) graph.YAxis = std::make_unique<vna::Axis>(randomAxis(rng));
    graph.XYGraphData.resize(rng() % 3);
    for (auto& row : graph.XYGraphData) {
        row.Values.resize(rng() % 4);
        for (auto& point : row.Values) point = {randomScalar<double>(rng), randomScalar<double>(rng)};
        row.Color = randomScalar<int32_t>(rng);
        row.Name = randomText(rng);
        row.Factor = randomScalar<double>(rng);
    }
    if (rng() % 2) {
        graph.SingleBarData = std::make_unique<vna::SingleBarRow>();
        graph.SingleBarData->Values.resize(rng() % 3);
        for (auto& bar : graph.SingleBarData->Values)
            bar = {randomScalar<double>(rng), randomText(rng), randomScalar<int32_t>(rng)};
    }
    graph.MultiBarData.resize(rng() % 3);
    for (auto& row : graph.MultiBarData) {
        row.Values.resize(rng() % 4);
        for (auto& v : row.Values) v = randomScalar<double>(rng);
        row.Color = randomScalar<int32_t>(rng);
        row.Name = randomText(rng);
    }
    return graph;
}

// Writes a random argument of the code and gives what the fake is to record of it. Optional
// parts are present unless absentAllowed lets the coin decide.
std::string writeArgument(CSStream& s, const std::string& code, Rng& rng, void* view, bool absentAllowed) {
    using vncsappc::fakes::describe;
    const bool present = !absentAllowed || rng() % 2;
    if (code == "ui") {
        const uint32_t v = randomScalar<uint32_t>(rng);
        s.appendUInt(v);
        return describe(static_cast<int32_t>(v));
    }
    if (code == "iu") {
        const int32_t v = randomScalar<int32_t>(rng);
        s.appendInt(v);
        return describe(static_cast<uint32_t>(v));
    }
    if (code == "fsa") {
        std::vector<vna::FilterSetting> filters(rng() % 4);
        for (auto& f : filters) f = {randomText(rng), randomScalar<int32_t>(rng), rng() % 2 == 1};
        vncsappc::Wire<std::vector<vna::FilterSetting>>::write(s, filters);
        return describe(filters);
    }
    if (code == "ma") {
        std::vector<vna::Modification> changes(rng() % 4);
        for (auto& c : changes) {
            c.StartLine = randomScalar<int64_t>(rng);
            c.EndLine = randomScalar<int64_t>(rng);
            c.Lines.resize(rng() % 3);
            for (auto& line : c.Lines) line = randomText(rng);
        }
        vncsappc::Wire<std::vector<vna::Modification>>::write(s, changes);
        return describe(changes);
    }
    if (code == "oov") {
        std::unique_ptr<vna::OutputValue> value;
        if (present) {
            value = std::make_unique<vna::OutputValue>(
                vna::OutputValue{randomText(rng), randomText(rng), randomScalar<int32_t>(rng), rng() % 2 == 1,
                                 randomScalar<int32_t>(rng), randomScalar<int64_t>(rng)});
        }
        vncsappc::Wire<std::unique_ptr<vna::OutputValue>>::write(s, value);
        return describe(value);
    }
    if (code == "ohV") {
        s.appendBool(present);
        if (!present) return "null";
        s.appendUIntPtr(reinterpret_cast<uintptr_t>(view));
        return describe(static_cast<const void*>(view));
    }
    if (code == "og") {
        std::unique_ptr<vna::GraphData> graph;
        if (present) graph = std::make_unique<vna::GraphData>(randomGraph(rng));
        vncsappc::Wire<std::unique_ptr<vna::GraphData>>::write(s, graph);
        return describe(graph);
    }
    if (code == "osi") {
        std::unique_ptr<vna::SourceInfo> source;
        if (present)
            source = std::make_unique<vna::SourceInfo>(
                vna::SourceInfo{randomText(rng), randomScalar<int64_t>(rng)});
        vncsappc::Wire<std::unique_ptr<vna::SourceInfo>>::write(s, source);
        return describe(source);
    }
    const Value v = randomOf(code, rng);
    writeValue(s, v);
    return describe(v);
}

// What a result of the code must be: a told answer for plain values, the fake's default for
// records, any new object for handles.
struct ExpectedResult {
    bool told = false;
    Value answer;
    std::vector<uint8_t> bytes;  // after the status byte, when known
};

ExpectedResult expectResult(const std::string& code, Rng& rng) {
    ExpectedResult expected;
    CSStream s;
    if (code == "g") {
        vncsappc::Wire<vna::GraphData>::write(s, vna::GraphData{});
    } else if (code == "fa" || code == "dva") {
        s.appendInt(0);
    } else if (code == "ov") {
        vncsappc::Wire<vna::OutputValue>::write(s, vna::OutputValue{});
    } else if (code == "fmi") {
        vna::FindMatchInfo beyond;
        beyond.TimeStamp = -1;
        beyond.PatternIndex = -1;
        vncsappc::Wire<vna::FindMatchInfo>::write(s, beyond);
    } else if (code[0] == 'h') {
        return expected;
    } else {
        expected.told = true;
        expected.answer = randomOf(code, rng);
        writeValue(s, expected.answer);
    }
    expected.bytes.assign(s.buffer(), s.buffer() + s.length());
    return expected;
}

const char* releaseOf(char kind) {
    switch (kind) {
        case 'V':
            return "Release_View";
        case 'S':
            return "Release_Settings";
        case 'F':
            return "Release_FileWriter";
        default:
            return "Release_MarshalTest";
    }
}

// Reads one result of the code, as the .NET side would; handles are released with their kind's
// export.
void readResult(CSStream& s, const std::string& code, const vncsappc::fakes::BridgeLibrary& library) {
    using namespace vncsappc;
    if (code[0] == 'h') {
        void* handle = reinterpret_cast<void*>(static_cast<uintptr_t>(s.readULong()));
        if (!s.failed()) library.symbol<void(void*)>(releaseOf(code[1]))(handle);
        return;
    }
    if (code == "g") {
        Wire<vna::GraphData>::read(s);
        return;
    }
    if (code == "fa") {
        Wire<std::vector<vna::FindInFileMatchInfo>>::read(s);
        return;
    }
    if (code == "dva") {
        Wire<std::vector<vna::DecoratedValue>>::read(s);
        return;
    }
    if (code == "ov") {
        Wire<vna::OutputValue>::read(s);
        return;
    }
    if (code == "fmi") {
        Wire<vna::FindMatchInfo>::read(s);
        return;
    }
    const bool array = code.size() == 2;
    switch (code[0]) {
        case 'b':
            array ? (void)Wire<std::vector<uint8_t>>::read(s) : (void)s.readByte();
            break;
        case 'i':
            array ? (void)Wire<std::vector<int32_t>>::read(s) : (void)s.readInt();
            break;
        case 'u':
            array ? (void)Wire<std::vector<uint32_t>>::read(s) : (void)s.readUInt();
            break;
        case 'l':
            array ? (void)Wire<std::vector<int64_t>>::read(s) : (void)s.readLong();
            break;
        case 'd':
            array ? (void)Wire<std::vector<double>>::read(s) : (void)s.readDouble();
            break;
        default:
            array ? (void)Wire<std::vector<std::u16string>>::read(s) : (void)s.readWideString();
    }
}

std::string memberOf(const Signature& row) {
    const std::string name = row.name;
    return name.substr(name.find('_') + 1);
}

std::string classOf(const Signature& row) {
    const std::string name = row.name;
    return name.substr(0, name.find('_'));
}

// An input stream that tells what had been read of it when the export released it.
class ObservedStream : public CSStream {
public:
    explicit ObservedStream(int64_t* unread) : m_unread(unread) {}
    ~ObservedStream() override { *m_unread = static_cast<int64_t>(length() - readPosition()); }

private:
    int64_t* m_unread;
};

}  // namespace

class SignatureTest : public BridgeTest {
protected:
    void* objectOf(const Signature& row) {
        const std::string owner = classOf(row);
        if (owner == "Application") return &m_application;
        if (owner == "FileWriter") return &m_writer;
        if (owner == "View") return &m_view;
        if (owner == "Settings") return &m_settings;
        return &m_test;
    }

    // The result as the .NET side reads it: false when it does not end exactly at its length.
    ::testing::AssertionResult parsesToItsEnd(const std::vector<uint8_t>& bytes, const Signature& row) {
        CSStream s;
        s.append(bytes.data(), bytes.size());
        const uint8_t status = s.readByte();
        if (status == 1) {
            for (const std::string& code : codes(row.results)) readResult(s, code, library());
        } else if (status == 0) {
            s.readWideString();
            s.readWideString();
        } else {
            return ::testing::AssertionFailure() << "status " << int(status);
        }
        if (s.failed() || s.remaining() != 0)
            return ::testing::AssertionFailure() << s.remaining() << " bytes left, failed " << s.failed();
        return ::testing::AssertionSuccess();
    }

    vncsappc::fakes::FakeFileWriter m_writer;
    vncsappc::fakes::FakeView m_view;
    vncsappc::fakes::FakeSettings m_settings;
};

TEST_F(SignatureTest, EveryExportReadsItsArgumentsWritesItsResultsAndRefusesEveryPrefix) {
    Rng rng(20270101);
    for (const Signature& row : kSignatures) {
        SCOPED_TRACE(row.name);
        for (int round = 0; round < 5; ++round) {
            recorder().reset();
            CSStream whole;
            std::string expectedCall = classOf(row) + "::" + memberOf(row) + "(";
            bool first = true;
            for (const std::string& code : codes(row.args)) {
                expectedCall += (first ? "" : ", ") + writeArgument(whole, code, rng, &m_view, false);
                first = false;
            }
            expectedCall += ")";
            const std::vector<std::string> results = codes(row.results);
            ExpectedResult expected;
            if (!results.empty()) expected = expectResult(results[0], rng);
            if (expected.told) recorder().answer(memberOf(row), expected.answer);

            int64_t unread = -1;
            CSStream* input = nullptr;
            if (*row.args) {
                input = new ObservedStream(&unread);
                input->append(whole.buffer(), whole.length());
            }
            const Parsed result = parse(raw(row.name, objectOf(row), input));
            if (input) {
                EXPECT_EQ(unread, 0) << "the whole stream is consumed, no more";
            }
            EXPECT_EQ(calls(), std::vector<std::string>{expectedCall});
            if (row.variant == 'S') {
                EXPECT_TRUE(result.null);
            } else {
                ASSERT_FALSE(result.null);
                ASSERT_GE(result.bytes.size(), 1u);
                EXPECT_EQ(result.bytes[0], 1);
                if (results.empty() || !expected.bytes.empty() || expected.told) {
                    EXPECT_EQ(std::vector<uint8_t>(result.bytes.begin() + 1, result.bytes.end()),
                              expected.bytes);
                } else {
                    EXPECT_EQ(result.bytes.size(), 9u) << "a handle";
                }
                EXPECT_TRUE(parsesToItsEnd(result.bytes, row));
            }

            for (uint64_t cut = 0; cut < whole.length(); ++cut) {
                SCOPED_TRACE("prefix of " + std::to_string(cut) + " bytes");
                bool released = false;
                auto* prefix = new TrackedStream(&released);
                prefix->append(whole.buffer(), cut);
                const Parsed refused = parse(raw(row.name, objectOf(row), prefix));
                EXPECT_EQ(refused.status, 0);
                EXPECT_EQ(refused.message, u"Invalid argument stream");
                EXPECT_TRUE(released);
                EXPECT_TRUE(calls().empty());
            }
        }
    }
}

// Streams of every shape thrown at every export: each result parses and nothing leaks or reads
// out of bounds (the sanitizer build watches).
TEST_F(SignatureTest, MutatedStreamsStayWithinTheirBytes) {
    Rng rng(86);
    const std::size_t rows = std::size(kSignatures);
    for (int i = 0; i < 100000; ++i) {
        const Signature& row = kSignatures[rng() % rows];
        CSStream whole;
        for (const std::string& code : codes(row.args)) writeArgument(whole, code, rng, &m_view, true);
        std::vector<uint8_t> data(whole.buffer(), whole.buffer() + whole.length());
        switch (rng() % 5) {
            case 0:  // flipped bytes
                for (int n = 0; n < 3 && !data.empty(); ++n)
                    data[rng() % data.size()] ^= static_cast<uint8_t>(rng());
                break;
            case 1:  // cut short
                data.resize(data.empty() ? 0 : rng() % data.size());
                break;
            case 2:  // trailing bytes
                for (int n = rng() % 9; n > 0; --n) data.push_back(static_cast<uint8_t>(rng()));
                break;
            case 3: {  // a huge or negative count where a value stood
                if (data.size() >= 4) {
                    const int32_t count = rng() % 2 ? -static_cast<int32_t>(rng() % 1000) : 0x7FFFFFF0;
                    std::memcpy(data.data() + rng() % (data.size() - 3), &count, 4);
                }
                break;
            }
            default:  // random bytes
                data.resize(rng() % 40);
                for (auto& b : data) b = static_cast<uint8_t>(rng());
        }
        m_stop = rng() % 20 == 0;
        m_trace = rng() % 50 == 0;
        bool released = false;
        TrackedStream* input = nullptr;
        if (*row.args) {
            input = new TrackedStream(&released);
            input->append(data.data(), data.size());
        }
        CSStream* out = raw(row.name, objectOf(row), input);
        if (input) {
            ASSERT_TRUE(released) << row.name;
        }
        if (!out) {
            ASSERT_EQ(row.variant, 'S') << row.name;
        } else {
            const Parsed result = parse(out);
            ASSERT_TRUE(parsesToItsEnd(result.bytes, row)) << row.name;
        }
        recorder().calls.clear();
    }
    traced();
}

// While macros are stopped only the unguarded exports act, and they leave the in-call flag as it
// is; every other export is refused with the source of its variant and calls nothing.
TEST_F(SignatureTest, StopRefusesAllButTheUnguardedExports) {
    const std::set<std::string> unguarded = {"Application_Quit",
                                             "Application_Show",
                                             "Application_WriteMessage",
                                             "Application_getReturnValue",
                                             "Application_setReturnValue",
                                             "FileWriter_Close",
                                             "Settings_Push",
                                             "Settings_Pop"};
    Rng rng(73);
    m_stop = 1;
    m_trace = 1;
    for (const Signature& row : kSignatures) {
        SCOPED_TRACE(row.name);
        for (const uint8_t before : {uint8_t{0}, uint8_t{1}}) {
            m_inCall = before;
            std::vector<uint8_t> seen;
            recorder().onCall = [&](const std::string&) { seen.push_back(m_inCall); };
            bool released = false;
            CSStream* input = nullptr;
            if (*row.args) {
                input = new TrackedStream(&released);
                for (const std::string& code : codes(row.args))
                    writeArgument(*input, code, rng, &m_view, false);
            }
            const Parsed result = parse(raw(row.name, objectOf(row), input));
            EXPECT_EQ(released, input != nullptr) << "the argument stream is freed";
            const std::vector<std::string> made = calls();
            if (unguarded.count(row.name)) {
                EXPECT_EQ(made.size(), 1u);
                EXPECT_EQ(seen, std::vector<uint8_t>{before}) << "the in-call flag is left alone";
                EXPECT_TRUE(row.variant == 'S' ? result.null : result.status == 1);
            } else {
                std::string source = classOf(row) + "::" + memberOf(row);
                if (row.variant != 'O') source = classOf(row) + "::" + memberOf(row).substr(3);
                EXPECT_TRUE(made.empty());
                EXPECT_EQ(result.message, u"Macro execution is stopped");
                EXPECT_EQ(Orvik::toUtf8(result.source), source);
                // A refused getter writes its call line only; the others add their exception line.
                const std::vector<std::string> lines = traced();
                ASSERT_EQ(lines.size(), row.variant == 'G' ? 1u : 2u);
                EXPECT_EQ(lines[0].rfind("DURAD -> ", 0), 0u);
                if (row.variant != 'G') {
                    EXPECT_NE(lines[1].find("() : Exception : Macro execution is stopped"),
                              std::string::npos);
                }
            }
            traced();
            EXPECT_EQ(m_inCall, before);
        }
    }
}

// Once its view is closed, a view object fails every operation but the three that do not consult
// the view; its handle is still released.
TEST_F(SignatureTest, AClosedViewFailsAllButTheThreeThatDoNotConsultIt) {
    const std::set<std::string> withoutView = {"View_AddFilter", "View_ClearFilters", "View_CreateValue"};
    Rng rng(74);
    m_view.closed = true;
    for (const Signature& row : kSignatures) {
        if (classOf(row) != "View") continue;
        SCOPED_TRACE(row.name);
        CSStream* input = nullptr;
        if (*row.args) {
            input = new CSStream;
            for (const std::string& code : codes(row.args)) writeArgument(*input, code, rng, &m_view, false);
        }
        const Parsed result = parse(raw(row.name, &m_view, input));
        if (withoutView.count(row.name)) {
            EXPECT_EQ(result.status, 1);
        } else {
            EXPECT_EQ(result.bytes, failureBytes(u"No such view -- might be closed", vna::kSourceView));
        }
        calls();
    }
    auto* closed = new vncsappc::fakes::FakeView;
    closed->closed = true;
    library().symbol<void(vna::View*)>("Release_View")(closed);  // LeakSanitizer sees it otherwise
}

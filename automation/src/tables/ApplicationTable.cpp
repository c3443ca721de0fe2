#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr ParamInfo kSleepParams[] = {{u"MilliSeconds", ParamType::Long}};
constexpr ParamInfo kOpenParams[] = {{u"FilePath", ParamType::Bstr},
                                     {u"WantsSecondView", ParamType::Long, ParamDefault::Of(0)},
                                     {u"MustExist", ParamType::Long, ParamDefault::Of(1)},
                                     {u"DontWait", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kCreateTestFileParams[] = {{u"Lines", ParamType::Long},
                                               {u"Size", ParamType::Long, ParamDefault::Of(0)},
                                               {u"LineNumbers", ParamType::Long, ParamDefault::Of(1)},
                                               {u"TimeStamps", ParamType::Long, ParamDefault::Of(1)},
                                               {u"Values", ParamType::Long, ParamDefault::Of(0)},
                                               {u"Unicode", ParamType::Long, ParamDefault::Of(0)},
                                               {u"BomHeader", ParamType::Long, ParamDefault::Of(1)}};
constexpr ParamInfo kWriteMessageParams[] = {{u"Message", ParamType::Bstr},
                                             {u"Type", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kStartLoggingParams[] = {{u"FilePath", ParamType::Bstr},
                                             {u"Level", ParamType::Long, ParamDefault::Of(3)}};
constexpr ParamInfo kIsMatchParams[] = {{u"Value", ParamType::Bstr}, {u"Expression", ParamType::Bstr}};
constexpr ParamInfo kExtractValueParams[] = {{u"Value", ParamType::Bstr},
                                             {u"FirstExpression", ParamType::Bstr},
                                             {u"SecondExpression", ParamType::Bstr, ParamDefault::Of(u"")}};
constexpr ParamInfo kGetViewParams[] = {{u"Index", ParamType::Long}};
constexpr ParamInfo kArrangeWindowsParams[] = {{u"Mode", ParamType::Long}};
constexpr ParamInfo kIsOpenParams[] = {{u"Path", ParamType::Bstr}};
constexpr ParamInfo kGetViewByPathParams[] = {{u"Path", ParamType::Bstr}};
constexpr ParamInfo kWriteLogMessageParams[] = {{u"Message", ParamType::Bstr}};
constexpr ParamInfo kFindInFilesParams[] = {{u"Expression", ParamType::Bstr},
                                            {u"fileMask", ParamType::Bstr},
                                            {u"searchType", ParamType::Long, ParamDefault::Of(0)},
                                            {u"countOnly", ParamType::Long, ParamDefault::Of(0)},
                                            {u"matchWords", ParamType::Long, ParamDefault::Of(0)},
                                            {u"matchCase", ParamType::Long, ParamDefault::Of(1)},
                                            {u"recursive", ParamType::Long, ParamDefault::Of(1)},
                                            {u"wait", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kWriteLastMessageParams[] = {{u"Message", ParamType::Bstr},
                                                 {u"Type", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kRunParams[] = {{u"Name", ParamType::Bstr}};
constexpr ParamInfo kMakePathParams[] = {{u"Path", ParamType::Bstr}};
constexpr ParamInfo kSelectFindInFilesMatchParams[] = {{u"Index", ParamType::Long}};
constexpr ParamInfo kSplitFileParams[] = {{u"FileName", ParamType::Bstr}, {u"count", ParamType::Long}};
constexpr ParamInfo kModifyFileNameParams[] = {{u"FileName", ParamType::Bstr},
                                               {u"Prefix", ParamType::Bstr},
                                               {u"Postfix", ParamType::Bstr, ParamDefault::Of(u"")},
                                               {u"Extension", ParamType::Bstr, ParamDefault::Of(u"")}};
constexpr ParamInfo kMergeFilesParams[] = {{u"TargetFile", ParamType::Bstr},
                                           {u"InputFiles", ParamType::VariantArray},
                                           {u"continuousMerge", ParamType::Long, ParamDefault::Of(0)},
                                           {u"onlyNewData", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kCompareFilesParams[] = {{u"FirstFile", ParamType::Bstr},
                                             {u"SecondFile", ParamType::Bstr}};
constexpr ParamInfo kCreateTimingTestFileParams[] = {{u"Period", ParamType::Long},
                                                     {u"Delta", ParamType::Long},
                                                     {u"AddDate", ParamType::Long},
                                                     {u"Unicode", ParamType::Long}};
constexpr ParamInfo kChangeEncodingParams[] = {{u"FilePath", ParamType::Bstr}};
constexpr ParamInfo kShowGraphParams[] = {{u"outputIndex", ParamType::Long},
                                          {u"graphicData", ParamType::Variant}};
constexpr ParamInfo kOpenUrlParams[] = {{u"FilePath", ParamType::Bstr},
                                        {u"User", ParamType::Bstr, ParamDefault::Of(u"")},
                                        {u"Password", ParamType::Bstr, ParamDefault::Of(u"")},
                                        {u"AutoUpdate", ParamType::Long, ParamDefault::Of(1)},
                                        {u"UpdateInterval", ParamType::Long, ParamDefault::Of(1000)}};
constexpr ParamInfo kSelectQueryParams[] = {{u"ViewIndex", ParamType::Long}, {u"Query", ParamType::Bstr}};
constexpr ParamInfo kRotateViewsParams[] = {{u"left", ParamType::Long, ParamDefault::Of(1)}};
constexpr ParamInfo kClearRecentSettingsParams[] = {{u"FileName", ParamType::Bstr}};
constexpr ParamInfo kOpenClipboardParams[] = {{u"FilePath", ParamType::Bstr, ParamDefault::Of(u"")}};
constexpr ParamInfo kScheduleRunParams[] = {{u"Name", ParamType::Bstr}, {u"Timeout", ParamType::Long}};
constexpr ParamInfo kStartProcessParams[] = {{u"Path", ParamType::Bstr},
                                             {u"Parameters", ParamType::Bstr, ParamDefault::Of(u"")},
                                             {u"CurrentDir", ParamType::Bstr, ParamDefault::Of(u"")},
                                             {u"Hidden", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kSaveImageParams[] = {{u"FileName", ParamType::Bstr}};
constexpr ParamInfo kQueryUserInputParams[] = {{u"Title", ParamType::Bstr},
                                               {u"DefaultValue", ParamType::Bstr}};
constexpr ParamInfo kConcatFilesParams[] = {{u"TargetFile", ParamType::Bstr},
                                            {u"InputFiles", ParamType::VariantArray}};

constexpr MemberInfo kMembers[] = {
    {1, u"UpdateWindow", kMethod, {}, ParamType::Void},
    {2, u"Sleep", kMethod, kSleepParams, ParamType::Void},
    {3, u"Quit", kMethod, {}, ParamType::Void},
    {4, u"Open", kMethod, kOpenParams, ParamType::Dispatch},
    {5, u"ActiveView", kGet, {}, ParamType::Dispatch},
    {5, u"ActiveView", kPut, kPutDispatch, ParamType::Void, {}, u"property ActiveView"},
    {6, u"CreateTestFile", kMethod, kCreateTestFileParams, ParamType::Bstr},
    {7, u"WriteMessage", kMethod, kWriteMessageParams, ParamType::Void},
    {8, u"StartLogging", kMethod, kStartLoggingParams, ParamType::Void},
    {9, u"CloseAll", kMethod, {}, ParamType::Void},
    {10, u"TimeString", kGet, {}, ParamType::Bstr},
    {11, u"TimeDateString", kGet, {}, ParamType::Bstr},
    {12, u"DateString", kGet, {}, ParamType::Bstr},
    {13, u"DisablePaint", kGet, {}, ParamType::Long},
    {13, u"DisablePaint", kPut, kPutLong, ParamType::Void, {}, u"property DisablePaint"},
    {14, u"Minimize", kMethod, {}, ParamType::Void},
    {15, u"Maximize", kMethod, {}, ParamType::Void},
    {16, u"Show", kMethod, {}, ParamType::Void},
    {17, u"Settings", kGet, {}, ParamType::Dispatch},
    {18, u"Clipboard", kGet, {}, ParamType::Bstr},
    {18, u"Clipboard", kPut, kPutBstr, ParamType::Void, {}, u"property Clipboard"},
    {19, u"IsMatch", kMethod, kIsMatchParams, ParamType::Long},
    {20, u"ExtractValue", kMethod, kExtractValueParams, ParamType::Bstr},
    {21, u"returnValue", kGet, {}, ParamType::Long, u"ReturnValue"},
    {21, u"returnValue", kPut, kPutLong, ParamType::Void, u"ReturnValue", u"property ReturnValue"},
    {22, u"GetView", kMethod, kGetViewParams, ParamType::Dispatch},
    {23, u"ViewCount", kGet, {}, ParamType::Long},
    {24, u"ArrangeWindows", kMethod, kArrangeWindowsParams, ParamType::Void},
    {25, u"IsOpen", kMethod, kIsOpenParams, ParamType::Long},
    {26, u"GetViewByPath", kMethod, kGetViewByPathParams, ParamType::Dispatch},
    {27, u"SixtyFour", kGet, {}, ParamType::Long},
    {28, u"WriteLogMessage", kMethod, kWriteLogMessageParams, ParamType::Void},
    {29, u"ClearMacroOutput", kMethod, {}, ParamType::Void},
    {30, u"FindInFiles", kMethod, kFindInFilesParams, ParamType::Void},
    {31, u"CreateFileWriter", kMethod, {}, ParamType::Dispatch},
    {32, u"Ticks", kGet, {}, ParamType::Long},
    {33, u"WriteLastMessage", kMethod, kWriteLastMessageParams, ParamType::Void},
    {34, u"Run", kMethod, kRunParams, ParamType::Void},
    {35, u"AutomationLogging", kGet, {}, ParamType::Long},
    {35, u"AutomationLogging", kPut, kPutLong, ParamType::Void, {}, u"property AutomationLogging"},
    {36, u"Version", kGet, {}, ParamType::Bstr},
    {37, u"MacroOutput", kGet, {}, ParamType::Bstr},
    {38, u"MakePath", kMethod, kMakePathParams, ParamType::Bstr},
    {39, u"DisableMessageBoxes", kGet, {}, ParamType::Long},
    {39, u"DisableMessageBoxes", kPut, kPutLong, ParamType::Void, {}, u"property DisableMessageBoxes"},
    {40, u"FindInFileMatches", kGet, {}, ParamType::Long},
    {41, u"SelectFindInFilesMatch", kMethod, kSelectFindInFilesMatchParams, ParamType::Void},
    {42, u"SplitFile", kMethod, kSplitFileParams, ParamType::Void},
    {43, u"ModifyFileName", kMethod, kModifyFileNameParams, ParamType::Bstr},
    {44, u"MergeFiles", kMethod, kMergeFilesParams, ParamType::Void},
    {45, u"CompareFiles", kMethod, kCompareFilesParams, ParamType::Long},
    {46, u"CreateTimingTestFile", kMethod, kCreateTimingTestFileParams, ParamType::Bstr},
    {47, u"CreateGraphData", kMethod, {}, ParamType::Dispatch},
    {48, u"ChangeEncoding", kMethod, kChangeEncodingParams, ParamType::Void},
    {49, u"ShowGraph", kMethod, kShowGraphParams, ParamType::Void},
    {50, u"CreateMarshalTest", kMethod, {}, ParamType::Dispatch},
    {51, u"OpenUrl", kMethod, kOpenUrlParams, ParamType::Dispatch},
    {52, u"SelectQuery", kMethod, kSelectQueryParams, ParamType::Long},
    {53, u"RotateViews", kMethod, kRotateViewsParams, ParamType::Void},
    {54, u"ClearRecentSettings", kMethod, kClearRecentSettingsParams, ParamType::Void},
    {55, u"RestartLogging", kMethod, {}, ParamType::Void},
    {56, u"PaneCount", kGet, {}, ParamType::Long},
    {57, u"OpenClipboard", kMethod, kOpenClipboardParams, ParamType::Dispatch},
    {58, u"ScheduleRun", kMethod, kScheduleRunParams, ParamType::Void},
    {59, u"StartProcess", kMethod, kStartProcessParams, ParamType::Void},
    {60, u"SaveImage", kMethod, kSaveImageParams, ParamType::Bstr},
    {61, u"FindInFilesFiles", kGet, {}, ParamType::VariantArray},
    {62, u"QueryUserInput", kMethod, kQueryUserInputParams, ParamType::Bstr},
    {63, u"FindInFileMatchInfos", kGet, {}, ParamType::VariantArray},
    {64, u"ConcatFiles", kMethod, kConcatFilesParams, ParamType::Void},
};
// 45 methods, 19 gets and 6 puts over DISPIDs 1-64.
static_assert(std::size(kMembers) == 70 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kMethod) == 45 &&
              plat::aut::CountOfKind(kMembers, kGet) == 19 && plat::aut::CountOfKind(kMembers, kPut) == 6);
static_assert(kMembers[0].dispid == 1 && kMembers[69].dispid == 64);

constexpr plat::aut::MemberTable kTable{
    u"IApplication",
    {0xF0EB89AC, 0x9C1A, 0x4977, {0xA0, 0x65, 0x3E, 0xA1, 0x5E, 0xEA, 0x95, 0x09}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& ApplicationTable() { return kTable; }

}  // namespace vuna

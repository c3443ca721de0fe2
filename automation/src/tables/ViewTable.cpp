/*
 * Describes the COM interface IView as constant data: each method, get and put with its DISPID,
 * name, parameters and return type. The parameter lists come first, because the member entries
 * refer to them, and the member entries feed the one table that ViewTable returns by reference.
 * Nothing here runs a view operation; the entries state how a call must look. Compile-time checks
 * on size, id order, counts per kind and the end ids stop the build when an entry is added or
 * dropped without its numbers being brought up to date.
 */
#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

// Expression has no default and comes first; the four options after it each have one, so Find with
// an expression alone stands for matchCase 1, searchType 0, collectType 1 and
// suppressPositionChange 0.
constexpr ParamInfo kFindParams[] = {{u"Expression", ParamType::Bstr},
                                     {u"matchCase", ParamType::Long, ParamDefault::Of(1)},
                                     {u"searchType", ParamType::Long, ParamDefault::Of(0)},
                                     {u"collectType", ParamType::Long, ParamDefault::Of(1)},
                                     {u"suppressPositionChange", ParamType::Long, ParamDefault::Of(0)}};
// Same leading parameters and defaults as Find, but without suppressPositionChange. StartFind also
// returns nothing where Find returns a Long, so the two lists can't be merged.
constexpr ParamInfo kStartFindParams[] = {{u"Expression", ParamType::Bstr},
                                          {u"matchCase", ParamType::Long, ParamDefault::Of(1)},
                                          {u"searchType", ParamType::Long, ParamDefault::Of(0)},
                                          {u"collectType", ParamType::Long, ParamDefault::Of(1)}};
// Both counts default to 0, so the method can be called with no arguments at all.
constexpr ParamInfo kSelectFindMatchesParams[] = {{u"LinesBefore", ParamType::Long, ParamDefault::Of(0)},
                                                  {u"LinesAfter", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kSaveAsParams[] = {{u"FileName", ParamType::Bstr}};
// The overwrite option defaults to 0, so replacing an existing file has to be asked for. The
// method returns an object, unlike SaveAs, which takes a file name alone and returns nothing.
constexpr ParamInfo kSaveSelectionAsParams[] = {{u"FileName", ParamType::Bstr},
                                                {u"OverwriteExisting", ParamType::Long, ParamDefault::Of(0)}};
// The defaults for matchCase and searchType equal those of Find. Keep them equal, or the same
// expression would mean one thing in a search and another in a filter.
constexpr ParamInfo kAddFilterParams[] = {{u"Expression", ParamType::Bstr},
                                          {u"matchCase", ParamType::Long, ParamDefault::Of(1)},
                                          {u"searchType", ParamType::Long, ParamDefault::Of(0)}};
// RemoveMatches has no default, so the caller states the direction of the filter each time, while
// wait defaults to 1.
constexpr ParamInfo kApplyFilterParams[] = {{u"RemoveMatches", ParamType::Long},
                                            {u"wait", ParamType::Long, ParamDefault::Of(1)}};
constexpr ParamInfo kGetSelectedLineParams[] = {{u"Index", ParamType::Long}};
constexpr ParamInfo kGetLineContentParams[] = {{u"Line", ParamType::Long}};
constexpr ParamInfo kGetDeltaTimeParams[] = {{u"Index", ParamType::Long}};
// With both options at their default of 0, a call names just the line; extend and add are separate
// values, so a caller can pass add alone only by also giving extend or by naming it.
constexpr ParamInfo kSelectParams[] = {{u"Line", ParamType::Long},
                                       {u"extend", ParamType::Long, ParamDefault::Of(0)},
                                       {u"add", ParamType::Long, ParamDefault::Of(0)}};
// The single option defaults to 1, so a call without arguments opens the files.
constexpr ParamInfo kSplitThreadsParams[] = {{u"OpenFiles", ParamType::Long, ParamDefault::Of(1)}};
constexpr ParamInfo kGetFindMatchParams[] = {{u"Index", ParamType::Long}};
constexpr ParamInfo kAppendFileParams[] = {{u"FilePath", ParamType::Bstr}};
// Mirrors the list of Find position by position, with the same four defaults; the first parameter
// alone differs, an array of expressions instead of one string. A changed default belongs in both
// lists.
constexpr ParamInfo kMultiFindParams[] = {{u"expressions", ParamType::VariantArray},
                                          {u"matchCase", ParamType::Long, ParamDefault::Of(1)},
                                          {u"searchType", ParamType::Long, ParamDefault::Of(0)},
                                          {u"collectType", ParamType::Long, ParamDefault::Of(1)},
                                          {u"suppressPositionChange", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kGetFindMatchInfoParams[] = {{u"Index", ParamType::Long}};
// The pattern index defaults to 0, as it does for GetTimeStampValues, so a caller with one pattern
// can leave it out.
constexpr ParamInfo kGetDoubleValuesParams[] = {{u"patternIndex", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kGetTimeStampValuesParams[] = {{u"patternIndex", ParamType::Long, ParamDefault::Of(0)}};
// The value is a Variant here, while ClearValue and RemoveValue take a string under the same
// parameter name, so what was added can't simply be handed back to them.
constexpr ParamInfo kAddValueParams[] = {{u"Value", ParamType::Variant}};
constexpr ParamInfo kClearValueParams[] = {{u"Value", ParamType::Bstr}};
// Expression and Remove are both without a default, since a default is given to the trailing wait
// alone. FilterContentEx follows the same pattern with an array in place of the expression.
constexpr ParamInfo kFilterContentParams[] = {{u"Expression", ParamType::Bstr},
                                              {u"Remove", ParamType::Long},
                                              {u"wait", ParamType::Long, ParamDefault::Of(1)}};
constexpr ParamInfo kGetTimeParams[] = {{u"Index", ParamType::Long}};
constexpr ParamInfo kGetMatchCountParams[] = {{u"Index", ParamType::Long}};
constexpr ParamInfo kRemoveValueParams[] = {{u"Value", ParamType::Bstr}};
// None of the four has a default, so a move names its pane, view, dock mode and tab position in
// full. The target view is a Variant, the other three are Long.
constexpr ParamInfo kMoveParams[] = {{u"targetPane", ParamType::Long},
                                     {u"targetView", ParamType::Variant},
                                     {u"dockMode", ParamType::Long},
                                     {u"targetTabIndex", ParamType::Long}};
constexpr ParamInfo kAddLineToSnippetsParams[] = {{u"Line", ParamType::Long}};
// The parameter is called Line as in AddLineToSnippets but is an array here; the type, not the
// name, tells the two methods apart.
constexpr ParamInfo kAddLinesToSnippetsParams[] = {{u"Line", ParamType::VariantArray}};
constexpr ParamInfo kCopySelectionParams[] = {{u"add", ParamType::Long, ParamDefault::Of(0)}};
// The copy is opened unless the caller passes 0, and the method's return type is an object, as for
// SaveSelectionAs.
constexpr ParamInfo kSaveCopyAsParams[] = {{u"FileName", ParamType::Bstr},
                                           {u"Open", ParamType::Long, ParamDefault::Of(1)}};
// The changes come as one array, so a single call can carry several of them; wait defaults to 1 as
// it does in the filter methods.
constexpr ParamInfo kModifyParams[] = {{u"changes", ParamType::VariantArray},
                                       {u"wait", ParamType::Long, ParamDefault::Of(1)}};
constexpr ParamInfo kFilterContentExParams[] = {{u"Filters", ParamType::VariantArray},
                                                {u"Remove", ParamType::Long},
                                                {u"wait", ParamType::Long, ParamDefault::Of(1)}};
// Neither value has a default, so a caller has to pass both, in this order. The method returns an
// array.
constexpr ParamInfo kSplitFileParams[] = {{u"UseTempDir", ParamType::Long}, {u"count", ParamType::Long}};
constexpr ParamInfo kOpenParams[] = {{u"FilePath", ParamType::Bstr}};

// The entries are sorted by DISPID, and a writable property takes two neighbouring entries with
// the same id, the get before the put: 17 is CurrentLine twice. Clients may have bound to these
// ids, so a new member goes at the end with the next free id rather than in between. Yes-or-no
// members such as DeleteOnClose and SyncLock are declared Long, so integers cross the interface. A
// get without a put, such as Lines, is read-only.
constexpr MemberInfo kMembers[] = {
    {1, u"Find", kMethod, kFindParams, ParamType::Long},
    {2, u"Close", kMethod, {}, ParamType::Void},
    {3, u"StopFind", kMethod, {}, ParamType::Void},
    {4, u"StartFind", kMethod, kStartFindParams, ParamType::Void},
    {5, u"FindMatchesToBookmarks", kMethod, {}, ParamType::Void},
    {6, u"SelectFindMatches", kMethod, kSelectFindMatchesParams, ParamType::Void},
    {7, u"SaveAs", kMethod, kSaveAsParams, ParamType::Void},
    {8, u"KeepSelectionOnly", kMethod, {}, ParamType::Void},
    {9, u"Save", kMethod, {}, ParamType::Void},
    {10, u"SaveSelectionAs", kMethod, kSaveSelectionAsParams, ParamType::Dispatch},
    {11, u"Resume", kMethod, {}, ParamType::Void},
    {12, u"Clear", kMethod, {}, ParamType::Void},
    {13, u"Duplicate", kMethod, {}, ParamType::Dispatch},
    {14, u"AddFilter", kMethod, kAddFilterParams, ParamType::Void},
    {15, u"ApplyFilter", kMethod, kApplyFilterParams, ParamType::Void},
    {16, u"ClearFilters", kMethod, {}, ParamType::Void},
    {17, u"CurrentLine", kGet, {}, ParamType::Long},
    {17, u"CurrentLine", kPut, kPutLong, ParamType::Void, {}, u"property CurrentLine"},
    {18, u"Lines", kGet, {}, ParamType::Long},
    {19, u"Path", kGet, {}, ParamType::Bstr},
    {20, u"CloseAndDelete", kMethod, {}, ParamType::Void},
    {21, u"ClearSnippets", kMethod, {}, ParamType::Void},
    {22, u"GetSelectedLine", kMethod, kGetSelectedLineParams, ParamType::Long},
    {23, u"SelectedLines", kGet, {}, ParamType::Long},
    {24, u"GetLineContent", kMethod, kGetLineContentParams, ParamType::Bstr},
    {25, u"GetDeltaTime", kMethod, kGetDeltaTimeParams, ParamType::Long},
    {26, u"Select", kMethod, kSelectParams, ParamType::Void},
    {27, u"AddFindMatchesToSnippets", kMethod, {}, ParamType::Void},
    {28, u"AddSelectionToSnippets", kMethod, {}, ParamType::Void},
    {29, u"ClearSelection", kMethod, {}, ParamType::Void},
    {30, u"BackToOrigin", kMethod, {}, ParamType::Void},
    {31, u"DeleteOnClose", kGet, {}, ParamType::Long},
    {31, u"DeleteOnClose", kPut, kPutLong, ParamType::Void, {}, u"property DeleteOnClose"},
    {32, u"ToggleBookmark", kMethod, {}, ParamType::Void},
    {33, u"AddBookmarksToSnippets", kMethod, {}, ParamType::Void},
    {34, u"SnippetView", kGet, {}, ParamType::Dispatch},
    {35, u"SelectAll", kMethod, {}, ParamType::Void},
    {36, u"InvertSelection", kMethod, {}, ParamType::Void},
    {37, u"ClearFindResults", kMethod, {}, ParamType::Void},
    {38, u"SplitThreads", kMethod, kSplitThreadsParams, ParamType::Void},
    {39, u"GetFindMatch", kMethod, kGetFindMatchParams, ParamType::Long},
    {40, u"FindMatches", kGet, {}, ParamType::Long},
    {41, u"Size", kGet, {}, ParamType::Long},
    {42, u"LinePositionsValid", kGet, {}, ParamType::Long},
    {43, u"AppendFile", kMethod, kAppendFileParams, ParamType::Void},
    {44, u"Name", kGet, {}, ParamType::Bstr},
    {45, u"Title", kGet, {}, ParamType::Bstr},
    {46, u"CloseAllButThis", kMethod, {}, ParamType::Void},
    {47, u"DeleteSelection", kMethod, {}, ParamType::Void},
    {48, u"LastSearchTime", kGet, {}, ParamType::Double},
    {49, u"GetStringCountValues", kMethod, {}, ParamType::VariantArray},
    {50, u"MultiFind", kMethod, kMultiFindParams, ParamType::Long},
    {51, u"SendPositionSync", kMethod, {}, ParamType::Void},
    {52, u"CurrentLineContent", kGet, {}, ParamType::Bstr},
    {53, u"GetFindMatchInfo", kMethod, kGetFindMatchInfoParams, ParamType::Dispatch},
    {54, u"PatternMatchCounts", kGet, {}, ParamType::VariantArray},
    {55, u"GetDoubleValues", kMethod, kGetDoubleValuesParams, ParamType::VariantArray},
    {56, u"GetTimeStampValues", kMethod, kGetTimeStampValuesParams, ParamType::VariantArray},
    {57, u"WaitForValidLines", kMethod, {}, ParamType::Void},
    {58, u"SyncBlock", kMethod, {}, ParamType::Void},
    {59, u"CreateValue", kMethod, {}, ParamType::Dispatch},
    {60, u"AddValue", kMethod, kAddValueParams, ParamType::Void},
    {61, u"ClearValue", kMethod, kClearValueParams, ParamType::Void},
    {62, u"ClearAllValues", kMethod, {}, ParamType::Void},
    {63, u"Filter", kGet, {}, ParamType::Bstr},
    {63, u"Filter", kPut, kPutBstr, ParamType::Void, {}, u"property Filter"},
    {64, u"Highlighting", kGet, {}, ParamType::Bstr},
    {64, u"Highlighting", kPut, kPutBstr, ParamType::Void, {}, u"property Highlighting"},
    {65, u"FilterContent", kMethod, kFilterContentParams, ParamType::Void},
    {66, u"GetTime", kMethod, kGetTimeParams, ParamType::Long},
    {67, u"IndexRunning", kGet, {}, ParamType::Long},
    {68, u"FindRunning", kGet, {}, ParamType::Long},
    {69, u"FilterRunning", kGet, {}, ParamType::Long},
    {70, u"StopFilter", kMethod, {}, ParamType::Void},
    {71, u"GetMatchCount", kMethod, kGetMatchCountParams, ParamType::Long},
    {72, u"RemoveAllValues", kMethod, {}, ParamType::Void},
    {73, u"RemoveValue", kMethod, kRemoveValueParams, ParamType::Void},
    {74, u"ScrollOffset", kGet, {}, ParamType::Long},
    {74, u"ScrollOffset", kPut, kPutLong, ParamType::Void, {}, u"property ScrollOffset"},
    {75, u"Move", kMethod, kMoveParams, ParamType::Void},
    {76, u"PaneIndex", kGet, {}, ParamType::Long},
    {77, u"TabIndex", kGet, {}, ParamType::Long},
    {78, u"AddLineToSnippets", kMethod, kAddLineToSnippetsParams, ParamType::Void},
    {79, u"AddLinesToSnippets", kMethod, kAddLinesToSnippetsParams, ParamType::Void},
    {80, u"CopySelection", kMethod, kCopySelectionParams, ParamType::Long},
    {81, u"SaveCopyAs", kMethod, kSaveCopyAsParams, ParamType::Dispatch},
    {82, u"Edit", kMethod, {}, ParamType::Void},
    {83, u"Modify", kMethod, kModifyParams, ParamType::Void},
    {84, u"SyncLock", kGet, {}, ParamType::Long},
    {84, u"SyncLock", kPut, kPutLong, ParamType::Void, {}, u"property SyncLock"},
    {85, u"VisibleLines", kGet, {}, ParamType::Long},
    {86, u"FilterContentEx", kMethod, kFilterContentExParams, ParamType::Void},
    {87, u"DetectTimePattern", kMethod, {}, ParamType::Bstr},
    {88, u"CurrentLineOffset", kGet, {}, ParamType::Long},
    {89, u"QuickHighlightString", kGet, {}, ParamType::Bstr},
    {89, u"QuickHighlightString", kPut, kPutBstr, ParamType::Void, {}, u"property QuickHighlightString"},
    {90, u"ID", kGet, {}, ParamType::Bstr},
    {91, u"MonotoneTimestamps", kGet, {}, ParamType::Long},
    {92, u"SplitFile", kMethod, kSplitFileParams, ParamType::VariantArray},
    {93, u"Open", kMethod, kOpenParams, ParamType::Void},
};
// 65 methods, 28 gets and 7 puts over DISPIDs 1-93.
static_assert(std::size(kMembers) == 100 && plat::aut::DispIdsInOrder(kMembers));
// The counts add up to the size, 65 + 28 + 7 = 100. The 7 puts share the ids of their gets, which
// leaves 65 + 28 = 93 distinct ids, as many as the range from 1 to 93 holds, so there is no gap.
static_assert(plat::aut::CountOfKind(kMembers, kMethod) == 65 &&
              plat::aut::CountOfKind(kMembers, kGet) == 28 && plat::aut::CountOfKind(kMembers, kPut) == 7);
// Pins both ends of the range. One more method with id 94 would raise the size to 101, the method
// count to 66 and the last index to 100.
static_assert(kMembers[0].dispid == 1 && kMembers[99].dispid == 93);

constexpr plat::aut::MemberTable kTable{
    u"IView", {0x3AD2E8C2, 0xEBC0, 0x4CBC, {0x8C, 0xB2, 0xAF, 0x37, 0x5E, 0x82, 0x95, 0x55}}, kMembers};

}  // namespace

// The reference stays valid for the whole run of the program, and the table is a compile-time
// constant, so it can be asked for even while other static objects are being built.
const plat::aut::MemberTable& ViewTable() { return kTable; }

}  // namespace vuna

#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr ParamInfo kPattern[] = {{u"Pattern", ParamType::Bstr}};

constexpr MemberInfo kMembers[] = {
    {1, u"FindBlockSize", kGet, {}, ParamType::Long},
    {1, u"FindBlockSize", kPut, kPutLong, ParamType::Void, {}, u"property FindBlockSize"},
    {2, u"FindBlockCount", kGet, {}, ParamType::Long},
    {2, u"FindBlockCount", kPut, kPutLong, ParamType::Void, {}, u"property FindBlockCount"},
    {3, u"FindBlockDivider", kGet, {}, ParamType::Long},
    {3, u"FindBlockDivider", kPut, kPutLong, ParamType::Void, {}, u"property FindBlockDivider"},
    {4, u"MaxFindMatchCount", kGet, {}, ParamType::Long},
    {4, u"MaxFindMatchCount", kPut, kPutLong, ParamType::Void, {}, u"property MaxFindMatchCount"},
    {5, u"BufferSize", kGet, {}, ParamType::Long},
    {5, u"BufferSize", kPut, kPutLong, ParamType::Void, {}, u"property BufferSize"},
    {6, u"UpdateInterval", kGet, {}, ParamType::Long},
    {6, u"UpdateInterval", kPut, kPutLong, ParamType::Void, {}, u"property UpdateInterval"},
    {7, u"StandardBackgroundColor", kGet, {}, ParamType::Long},
    {7, u"StandardBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property StandardBackgroundColor"},
    {8, u"StandardForegroundColor", kGet, {}, ParamType::Long},
    {8, u"StandardForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property StandardForegroundColor"},
    {9, u"ExactLineForegroundColor", kGet, {}, ParamType::Long},
    {9, u"ExactLineForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property ExactLineForegroundColor"},
    {10, u"ExactLineBackgroundColor", kGet, {}, ParamType::Long},
    {10, u"ExactLineBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property ExactLineBackgroundColor"},
    {11, u"FindMatchForegroundColor", kGet, {}, ParamType::Long},
    {11, u"FindMatchForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property FindMatchForegroundColor"},
    {12, u"FindMatchBackgroundColor", kGet, {}, ParamType::Long},
    {12, u"FindMatchBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property FindMatchBackgroundColor"},
    {13, u"CurrentLineForegroundColor", kGet, {}, ParamType::Long},
    {13, u"CurrentLineForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property CurrentLineForegroundColor"},
    {14, u"CurrentLineBackgroundColor", kGet, {}, ParamType::Long},
    {14, u"CurrentLineBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property CurrentLineBackgroundColor"},
    {15, u"OutputStandardForegroundColor", kGet, {}, ParamType::Long},
    {15, u"OutputStandardForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property OutputStandardForegroundColor"},
    {16, u"OutputStandardBackgroundColor", kGet, {}, ParamType::Long},
    {16, u"OutputStandardBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property OutputStandardBackgroundColor"},
    {17, u"EstimatedLineForegroundColor", kGet, {}, ParamType::Long},
    {17, u"EstimatedLineForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property EstimatedLineForegroundColor"},
    {18, u"EstimatedLineBackgroundColor", kGet, {}, ParamType::Long},
    {18, u"EstimatedLineBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property EstimatedLineBackgroundColor"},
    {19, u"DeltaTimeForegroundColor", kGet, {}, ParamType::Long},
    {19, u"DeltaTimeForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property DeltaTimeForegroundColor"},
    {20, u"DeltaTimeBackgroundColor", kGet, {}, ParamType::Long},
    {20, u"DeltaTimeBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property DeltaTimeBackgroundColor"},
    {21, u"OutputGoodForegroundColor", kGet, {}, ParamType::Long},
    {21, u"OutputGoodForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property OutputGoodForegroundColor"},
    {22, u"OutputGoodBackgroundColor", kGet, {}, ParamType::Long},
    {22, u"OutputGoodBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property OutputGoodBackgroundColor"},
    {23, u"OutputWarningForegroundColor", kGet, {}, ParamType::Long},
    {23, u"OutputWarningForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property OutputWarningForegroundColor"},
    {24, u"OutputWarningBackgroundColor", kGet, {}, ParamType::Long},
    {24, u"OutputWarningBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property OutputWarningBackgroundColor"},
    {25, u"OutputErrorForegroundColor", kGet, {}, ParamType::Long},
    {25, u"OutputErrorForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property OutputErrorForegroundColor"},
    {26, u"OutputErrorBackgroundColor", kGet, {}, ParamType::Long},
    {26, u"OutputErrorBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property OutputErrorBackgroundColor"},
    {27, u"SelectionForegroundColor", kGet, {}, ParamType::Long},
    {27, u"SelectionForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property SelectionForegroundColor"},
    {28, u"SelectionBackgroundColor", kGet, {}, ParamType::Long},
    {28, u"SelectionBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property SelectionBackgroundColor"},
    {29, u"FindMarkupColor", kGet, {}, ParamType::Long},
    {29, u"FindMarkupColor", kPut, kPutLong, ParamType::Void, {}, u"property FindMarkupColor"},
    {30, u"BookmarkMarkupColor", kGet, {}, ParamType::Long},
    {30, u"BookmarkMarkupColor", kPut, kPutLong, ParamType::Void, {}, u"property BookmarkMarkupColor"},
    {31, u"HighlightForegroundColor", kGet, {}, ParamType::Long},
    {31, u"HighlightForegroundColor", kPut, kPutLong, ParamType::Void, {}, u"property HighlightForegroundColor"},
    {32, u"HighlightBackgroundColor", kGet, {}, ParamType::Long},
    {32, u"HighlightBackgroundColor", kPut, kPutLong, ParamType::Void, {}, u"property HighlightBackgroundColor"},
    {33, u"ResetColors", kMethod},
    {34, u"StoreLineInfos", kGet, {}, ParamType::Long},
    {34, u"StoreLineInfos", kPut, kPutLong, ParamType::Void, {}, u"property StoreLineInfos"},
    {35, u"ThreadSplitBufferSize", kGet, {}, ParamType::Long},
    {35, u"ThreadSplitBufferSize", kPut, kPutLong, ParamType::Void, {}, u"property ThreadSplitBufferSize"},
    {36, u"DetectPatterns", kGet, {}, ParamType::Long},
    {36, u"DetectPatterns", kPut, kPutLong, ParamType::Void, {}, u"property DetectPatterns"},
    {37, u"AddTimePattern", kMethod, kPattern},
    {38, u"LineThreads", kGet, {}, ParamType::Long},
    {38, u"LineThreads", kPut, kPutLong, ParamType::Void, {}, u"property LineThreads"},
    {39, u"DumpOutputToStdout", kGet, {}, ParamType::Long},
    {39, u"DumpOutputToStdout", kPut, kPutLong, ParamType::Void, {}, u"property DumpOutputToStdout"},
    {40, u"Push", kMethod},
    {41, u"Pop", kMethod},
    {42, u"TailOpen", kGet, {}, ParamType::Long},
    {42, u"TailOpen", kPut, kPutLong, ParamType::Void, {}, u"property TailOpen"},
    {43, u"ReloadFilters", kGet, {}, ParamType::Long},
    {43, u"ReloadFilters", kPut, kPutLong, ParamType::Void, {}, u"property ReloadFilters"},
};
// 4 methods, 39 gets and 39 puts over DISPIDs 1-43.
static_assert(std::size(kMembers) == 82 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kMethod) == 4 && plat::aut::CountOfKind(kMembers, kGet) == 39 &&
              plat::aut::CountOfKind(kMembers, kPut) == 39);
static_assert(kMembers[0].dispid == 1 && kMembers[81].dispid == 43);

constexpr plat::aut::MemberTable kTable{
    u"ISettings", {0xB62908F1, 0x2B76, 0x48CA, {0xB0, 0xF0, 0x64, 0x17, 0xE6, 0x04, 0x0E, 0xC8}}, kMembers};

}  // namespace

const plat::aut::MemberTable& SettingsTable() { return kTable; }

}  // namespace vuna

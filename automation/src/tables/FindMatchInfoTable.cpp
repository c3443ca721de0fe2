#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {1, u"DoubleValue", kGet, {}, ParamType::Double},
    {1, u"DoubleValue", kPut, kPutDouble, ParamType::Void, {}, u"property DoubleValue"},
    {2, u"TimeStamp", kGet, {}, ParamType::Long},
    {2, u"TimeStamp", kPut, kPutLong, ParamType::Void, {}, u"property TimeStamp"},
    {3, u"Line", kGet, {}, ParamType::Long},
    {3, u"Line", kPut, kPutLong, ParamType::Void, {}, u"property Line"},
    {4, u"Offset", kGet, {}, ParamType::Long},
    {4, u"Offset", kPut, kPutLong, ParamType::Void, {}, u"property Offset"},
    {5, u"IntValue", kGet, {}, ParamType::Long},
    {5, u"IntValue", kPut, kPutLong, ParamType::Void, {}, u"property IntValue"},
    {6, u"patternIndex", kGet, {}, ParamType::Long, u"PatternIndex"},
    {6, u"patternIndex", kPut, kPutLong, ParamType::Void, u"PatternIndex", u"property PatternIndex"},
    {11, u"Match", kGet, {}, ParamType::Bstr},
    {11, u"Match", kPut, kPutBstr, ParamType::Void, {}, u"property Match"},
};
// 7 gets and 7 puts over the DISPIDs 1, 2, 3, 4, 5, 6, 11.
static_assert(std::size(kMembers) == 14 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 7 && plat::aut::CountOfKind(kMembers, kPut) == 7);
static_assert(kMembers[0].dispid == 1 && kMembers[13].dispid == 11);

constexpr plat::aut::MemberTable kTable{
    u"IFindMatchInfo",
    {0x7E5A0003, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x03}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& FindMatchInfoTable() { return kTable; }

}  // namespace vuna

#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {1, u"ForeColor", kGet, {}, ParamType::Long},
    {1, u"ForeColor", kPut, kPutLong, ParamType::Void, {}, u"property ForeColor"},
    {2, u"Offset", kGet, {}, ParamType::Long},
    {2, u"Offset", kPut, kPutLong, ParamType::Void, {}, u"property Offset"},
    {3, u"Length", kGet, {}, ParamType::Long},
    {3, u"Length", kPut, kPutLong, ParamType::Void, {}, u"property Length"},
    {11, u"BackColor", kGet, {}, ParamType::Long},
    {11, u"BackColor", kPut, kPutLong, ParamType::Void, {}, u"property BackColor"},
};
// 4 gets and 4 puts over the DISPIDs 1, 2, 3, 11.
static_assert(std::size(kMembers) == 8 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 4 && plat::aut::CountOfKind(kMembers, kPut) == 4);
static_assert(kMembers[0].dispid == 1 && kMembers[7].dispid == 11);

constexpr plat::aut::MemberTable kTable{
    u"IColorInfo", {0x7E5A0005, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x05}}, kMembers};

}  // namespace

const plat::aut::MemberTable& ColorInfoTable() { return kTable; }

}  // namespace vuna

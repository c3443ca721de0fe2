#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {2, u"Expression", kGet, {}, ParamType::Bstr},
    {2, u"Expression", kPut, kPutBstr, ParamType::Void, {}, u"property Expression"},
    {3, u"Type", kGet, {}, ParamType::Long},
    {3, u"Type", kPut, kPutLong, ParamType::Void, {}, u"property Type"},
    {4, u"matchCase", kGet, {}, ParamType::Long, u"MatchCase"},
    {4, u"matchCase", kPut, kPutLong, ParamType::Void, u"MatchCase", u"property MatchCase"},
};
// 3 gets and 3 puts over the DISPIDs 2, 3, 4.
static_assert(std::size(kMembers) == 6 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 3 && plat::aut::CountOfKind(kMembers, kPut) == 3);
static_assert(kMembers[0].dispid == 2 && kMembers[5].dispid == 4);

constexpr plat::aut::MemberTable kTable{
    u"IFilterSetting",
    {0x7E5A000E, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x0E}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& FilterSettingTable() { return kTable; }

}  // namespace vuna

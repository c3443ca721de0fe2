/*
 * Describes the COM interface ISourceInfo as constant data, two read-write properties entered as
 * get and put pairs, for SourceInfoTable to hand out by reference.
 */
#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {3, u"Line", kGet, {}, ParamType::Long},
    {3, u"Line", kPut, kPutLong, ParamType::Void, {}, u"property Line"},
    {11, u"ViewID", kGet, {}, ParamType::Bstr},
    {11, u"ViewID", kPut, kPutBstr, ParamType::Void, {}, u"property ViewID"},
};
// 2 gets and 2 puts over the DISPIDs 3, 11.
static_assert(std::size(kMembers) == 4 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 2 && plat::aut::CountOfKind(kMembers, kPut) == 2);
// The ids jump from 3 to 11, which the order check accepts: they may leave gaps but must not fall.
static_assert(kMembers[0].dispid == 3 && kMembers[3].dispid == 11);

constexpr plat::aut::MemberTable kTable{
    u"ISourceInfo", {0x7E5A0010, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x10}}, kMembers};

}  // namespace

const plat::aut::MemberTable& SourceInfoTable() { return kTable; }

}  // namespace vuna

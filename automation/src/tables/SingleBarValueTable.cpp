/*
 * Describes the COM interface ISingleBarValue as constant data, with a get and a put for each of
 * its three properties, and hands it out by reference through SingleBarValueTable.
 */
#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {1, u"Value", kGet, {}, ParamType::Double},
    {1, u"Value", kPut, kPutDouble, ParamType::Void, {}, u"property Value"},
    {2, u"Label", kGet, {}, ParamType::Bstr},
    {2, u"Label", kPut, kPutBstr, ParamType::Void, {}, u"property Label"},
    {3, u"Color", kGet, {}, ParamType::Long},
    {3, u"Color", kPut, kPutLong, ParamType::Void, {}, u"property Color"},
};
// 3 gets and 3 puts over the DISPIDs 1, 2, 3.
static_assert(std::size(kMembers) == 6 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 3 && plat::aut::CountOfKind(kMembers, kPut) == 3);
// Three properties with two entries each fill indices 0 to 5; a fourth property would need both
// counts, the size and this last index changed.
static_assert(kMembers[0].dispid == 1 && kMembers[5].dispid == 3);

constexpr plat::aut::MemberTable kTable{
    u"ISingleBarValue",
    {0x7E5A000C, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x0C}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& SingleBarValueTable() { return kTable; }

}  // namespace vuna

/*
 * Describes the COM interface ISingleBarRow as constant data: one read-write property, entered as
 * a get and a put that share DISPID 4, which SingleBarRowTable hands out by reference.
 */
#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {4, u"Values", kGet, {}, ParamType::VariantArray},
    {4, u"Values", kPut, kPutVariantArray, ParamType::Void, {}, u"property Values"},
};
// 1 gets and 1 puts over the DISPIDs 4.
static_assert(std::size(kMembers) == 2 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 1 && plat::aut::CountOfKind(kMembers, kPut) == 1);
// Both entries carry the same DISPID, so the order check has to accept equal neighbours.
static_assert(kMembers[0].dispid == 4 && kMembers[1].dispid == 4);

constexpr plat::aut::MemberTable kTable{
    u"ISingleBarRow",
    {0x7E5A0009, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x09}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& SingleBarRowTable() { return kTable; }

}  // namespace vuna

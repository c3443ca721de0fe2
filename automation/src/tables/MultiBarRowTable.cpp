#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {1, u"Color", kGet, {}, ParamType::Long},
    {1, u"Color", kPut, kPutLong, ParamType::Void, {}, u"property Color"},
    {2, u"Name", kGet, {}, ParamType::Bstr},
    {2, u"Name", kPut, kPutBstr, ParamType::Void, {}, u"property Name"},
    {4, u"Values", kGet, {}, ParamType::VariantArray},
    {4, u"Values", kPut, kPutVariantArray, ParamType::Void, {}, u"property Values"},
};
// 3 gets and 3 puts over the DISPIDs 1, 2, 4.
static_assert(std::size(kMembers) == 6 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 3 && plat::aut::CountOfKind(kMembers, kPut) == 3);
static_assert(kMembers[0].dispid == 1 && kMembers[5].dispid == 4);

constexpr plat::aut::MemberTable kTable{
    u"IMultiBarRow",
    {0x7E5A000B, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x0B}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& MultiBarRowTable() { return kTable; }

}  // namespace vuna

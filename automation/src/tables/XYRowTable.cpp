/*
 * Describes the COM interface IXYRow as constant data, four read-write properties entered as get
 * and put pairs, and hands it out by reference through XYRowTable.
 */
#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

// A put takes its value through the one-entry list of the type its get returns, so Factor pairs
// Double with kPutDouble; change both entries together.
constexpr MemberInfo kMembers[] = {
    {1, u"Values", kGet, {}, ParamType::VariantArray},
    {1, u"Values", kPut, kPutVariantArray, ParamType::Void, {}, u"property Values"},
    {2, u"Color", kGet, {}, ParamType::Long},
    {2, u"Color", kPut, kPutLong, ParamType::Void, {}, u"property Color"},
    {3, u"Name", kGet, {}, ParamType::Bstr},
    {3, u"Name", kPut, kPutBstr, ParamType::Void, {}, u"property Name"},
    {4, u"Factor", kGet, {}, ParamType::Double},
    {4, u"Factor", kPut, kPutDouble, ParamType::Void, {}, u"property Factor"},
};
// 4 gets and 4 puts over the DISPIDs 1, 2, 3, 4.
static_assert(std::size(kMembers) == 8 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 4 && plat::aut::CountOfKind(kMembers, kPut) == 4);
// Index 7 is the put of the fourth property.
static_assert(kMembers[0].dispid == 1 && kMembers[7].dispid == 4);

constexpr plat::aut::MemberTable kTable{
    u"IXYRow", {0x7E5A0007, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x07}}, kMembers};

}  // namespace

const plat::aut::MemberTable& XYRowTable() { return kTable; }

}  // namespace vuna

#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {1, u"YAxis", kGet, {}, ParamType::Dispatch},
    {1, u"YAxis", kPut, kPutDispatch, ParamType::Void, {}, u"property YAxis"},
    {2, u"Title", kGet, {}, ParamType::Bstr},
    {2, u"Title", kPut, kPutBstr, ParamType::Void, {}, u"property Title"},
    {3, u"Type", kGet, {}, ParamType::Long},
    {3, u"Type", kPut, kPutLong, ParamType::Void, {}, u"property Type"},
    {4, u"MultiBarData", kGet, {}, ParamType::VariantArray},
    {4, u"MultiBarData", kPut, kPutVariantArray, ParamType::Void, {}, u"property MultiBarData"},
    {5, u"XAxis", kGet, {}, ParamType::Dispatch},
    {5, u"XAxis", kPut, kPutDispatch, ParamType::Void, {}, u"property XAxis"},
    {6, u"XYGraphData", kGet, {}, ParamType::VariantArray},
    {6, u"XYGraphData", kPut, kPutVariantArray, ParamType::Void, {}, u"property XYGraphData"},
    {12, u"ShowValues", kGet, {}, ParamType::Long},
    {12, u"ShowValues", kPut, kPutLong, ParamType::Void, {}, u"property ShowValues"},
    {13, u"HorizontalXAxis", kGet, {}, ParamType::Long},
    {13, u"HorizontalXAxis", kPut, kPutLong, ParamType::Void, {}, u"property HorizontalXAxis"},
    {16, u"SingleBarData", kGet, {}, ParamType::Dispatch},
    {16, u"SingleBarData", kPut, kPutDispatch, ParamType::Void, {}, u"property SingleBarData"},
};
// 9 gets and 9 puts over the DISPIDs 1, 2, 3, 4, 5, 6, 12, 13, 16.
static_assert(std::size(kMembers) == 18 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 9 && plat::aut::CountOfKind(kMembers, kPut) == 9);
static_assert(kMembers[0].dispid == 1 && kMembers[17].dispid == 16);

constexpr plat::aut::MemberTable kTable{
    u"IGraphData", {0x7E5A0001, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x01}}, kMembers};

}  // namespace

const plat::aut::MemberTable& GraphDataTable() { return kTable; }

}  // namespace vuna

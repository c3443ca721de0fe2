#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {1, u"Label", kGet, {}, ParamType::Bstr},
    {1, u"Label", kPut, kPutBstr, ParamType::Void, {}, u"property Label"},
    {2, u"AutoMax", kGet, {}, ParamType::Long},
    {2, u"AutoMax", kPut, kPutLong, ParamType::Void, {}, u"property AutoMax"},
    {3, u"AutoMin", kGet, {}, ParamType::Long},
    {3, u"AutoMin", kPut, kPutLong, ParamType::Void, {}, u"property AutoMin"},
    {4, u"Min", kGet, {}, ParamType::Double},
    {4, u"Min", kPut, kPutDouble, ParamType::Void, {}, u"property Min"},
    {5, u"Max", kGet, {}, ParamType::Double},
    {5, u"Max", kPut, kPutDouble, ParamType::Void, {}, u"property Max"},
    {6, u"ShowScalings", kGet, {}, ParamType::Long},
    {6, u"ShowScalings", kPut, kPutLong, ParamType::Void, {}, u"property ShowScalings"},
    {7, u"RowLabels", kGet, {}, ParamType::VariantArray},
    {7, u"RowLabels", kPut, kPutVariantArray, ParamType::Void, {}, u"property RowLabels"},
};
// 7 gets and 7 puts over the DISPIDs 1, 2, 3, 4, 5, 6, 7.
static_assert(std::size(kMembers) == 14 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 7 && plat::aut::CountOfKind(kMembers, kPut) == 7);
static_assert(kMembers[0].dispid == 1 && kMembers[13].dispid == 7);

constexpr plat::aut::MemberTable kTable{
    u"IAxis", {0x7E5A000A, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x0A}}, kMembers};

}  // namespace

const plat::aut::MemberTable& AxisTable() { return kTable; }

}  // namespace vuna

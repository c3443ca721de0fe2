#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {1, u"Type", kGet, {}, ParamType::Long},
    {1, u"Type", kPut, kPutLong, ParamType::Void, {}, u"property Type"},
    {2, u"ShowIcon", kGet, {}, ParamType::Long},
    {2, u"ShowIcon", kPut, kPutLong, ParamType::Void, {}, u"property ShowIcon"},
    {3, u"Align", kGet, {}, ParamType::Long},
    {3, u"Align", kPut, kPutLong, ParamType::Void, {}, u"property Align"},
    {4, u"Line", kGet, {}, ParamType::Long},
    {4, u"Line", kPut, kPutLong, ParamType::Void, {}, u"property Line"},
    {20, u"Name", kGet, {}, ParamType::Bstr},
    {20, u"Name", kPut, kPutBstr, ParamType::Void, {}, u"property Name"},
    {21, u"Value", kGet, {}, ParamType::Bstr},
    {21, u"Value", kPut, kPutBstr, ParamType::Void, {}, u"property Value"},
};
// 6 gets and 6 puts over the DISPIDs 1, 2, 3, 4, 20, 21.
static_assert(std::size(kMembers) == 12 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 6 && plat::aut::CountOfKind(kMembers, kPut) == 6);
static_assert(kMembers[0].dispid == 1 && kMembers[11].dispid == 21);

constexpr plat::aut::MemberTable kTable{
    u"IOutputValue",
    {0x7E5A0004, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x04}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& OutputValueTable() { return kTable; }

}  // namespace vuna

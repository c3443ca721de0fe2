#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {6, u"Colors", kGet, {}, ParamType::VariantArray},
    {6, u"Colors", kPut, kPutVariantArray, ParamType::Void, {}, u"property Colors"},
    {11, u"Content", kGet, {}, ParamType::Bstr},
    {11, u"Content", kPut, kPutBstr, ParamType::Void, {}, u"property Content"},
};
// 2 gets and 2 puts over the DISPIDs 6, 11.
static_assert(std::size(kMembers) == 4 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 2 && plat::aut::CountOfKind(kMembers, kPut) == 2);
static_assert(kMembers[0].dispid == 6 && kMembers[3].dispid == 11);

constexpr plat::aut::MemberTable kTable{
    u"ILineFormatInfo",
    {0x7E5A0006, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x06}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& LineFormatInfoTable() { return kTable; }

}  // namespace vuna

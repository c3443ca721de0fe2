#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {11, u"StringValue", kGet, {}, ParamType::Bstr},
    {11, u"StringValue", kPut, kPutBstr, ParamType::Void, {}, u"property StringValue"},
    {12, u"count", kGet, {}, ParamType::Long, u"Count"},
    {12, u"count", kPut, kPutLong, ParamType::Void, u"Count", u"property Count"},
};
// 2 gets and 2 puts over the DISPIDs 11, 12.
static_assert(std::size(kMembers) == 4 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 2 && plat::aut::CountOfKind(kMembers, kPut) == 2);
static_assert(kMembers[0].dispid == 11 && kMembers[3].dispid == 12);

constexpr plat::aut::MemberTable kTable{
    u"IDecoratedValue",
    {0x7E5A0002, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x02}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& DecoratedValueTable() { return kTable; }

}  // namespace vuna

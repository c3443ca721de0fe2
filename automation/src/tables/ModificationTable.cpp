#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {1, u"StartLine", kGet, {}, ParamType::Long},
    {1, u"StartLine", kPut, kPutLong, ParamType::Void, {}, u"property StartLine"},
    {2, u"EndLine", kGet, {}, ParamType::Long},
    {2, u"EndLine", kPut, kPutLong, ParamType::Void, {}, u"property EndLine"},
    {3, u"Lines", kGet, {}, ParamType::VariantArray},
    {3, u"Lines", kPut, kPutVariantArray, ParamType::Void, {}, u"property Lines"},
};
// 3 gets and 3 puts over the DISPIDs 1, 2, 3.
static_assert(std::size(kMembers) == 6 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 3 && plat::aut::CountOfKind(kMembers, kPut) == 3);
static_assert(kMembers[0].dispid == 1 && kMembers[5].dispid == 3);

constexpr plat::aut::MemberTable kTable{
    u"IModification",
    {0x7E5A000D, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x0D}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& ModificationTable() { return kTable; }

}  // namespace vuna

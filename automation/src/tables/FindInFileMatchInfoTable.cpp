#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr MemberInfo kMembers[] = {
    {1, u"File", kGet, {}, ParamType::Bstr},
    {1, u"File", kPut, kPutBstr, ParamType::Void, {}, u"property File"},
    {2, u"Line", kGet, {}, ParamType::Long},
    {2, u"Line", kPut, kPutLong, ParamType::Void, {}, u"property Line"},
};
// 2 gets and 2 puts over the DISPIDs 1, 2.
static_assert(std::size(kMembers) == 4 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kGet) == 2 && plat::aut::CountOfKind(kMembers, kPut) == 2);
static_assert(kMembers[0].dispid == 1 && kMembers[3].dispid == 2);

constexpr plat::aut::MemberTable kTable{
    u"IFindInFileMatchInfo",
    {0x7E5A000F, 0x6C3B, 0x4F10, {0x9A, 0x51, 0x2E, 0x77, 0x10, 0xC4, 0x00, 0x0F}},
    kMembers};

}  // namespace

const plat::aut::MemberTable& FindInFileMatchInfoTable() { return kTable; }

}  // namespace vuna

#include "automation/ComTables.h"

#include <iterator>

namespace vuna {

namespace {

using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::MemberInfo;
using plat::aut::ParamDefault;
using plat::aut::ParamInfo;
using plat::aut::ParamType;

constexpr ParamInfo kCreateFile[] = {{u"Path", ParamType::Bstr, ParamDefault::Of(u"")},
                                     {u"Unicode", ParamType::Long, ParamDefault::Of(0)}};
constexpr ParamInfo kWriteLines[] = {{u"count", ParamType::Long}};
constexpr ParamInfo kClose[] = {{u"erase", ParamType::Long, ParamDefault::Of(1)}};
constexpr ParamInfo kStartWriting[] = {{u"Lines", ParamType::Long}, {u"Interval", ParamType::Long}};
constexpr ParamInfo kPutLong[] = {{u"", ParamType::Long}};
constexpr ParamInfo kWriteText[] = {{u"Content", ParamType::Bstr},
                                    {u"FlushBuffer", ParamType::Long, ParamDefault::Of(1)}};

constexpr MemberInfo kMembers[] = {
    {1, u"CreateFile", kMethod, kCreateFile, ParamType::Bstr},
    {2, u"WriteLines", kMethod, kWriteLines},
    {3, u"Reset", kMethod},
    {4, u"Close", kMethod, kClose},
    {5, u"StartWriting", kMethod, kStartWriting},
    {6, u"Stop", kMethod},
    {7, u"Paused", kGet, {}, ParamType::Long},
    {7, u"Paused", kPut, kPutLong, ParamType::Void, {}, u"property Paused"},
    {8, u"WriteLine", kMethod, kWriteText},
    {9, u"Write", kMethod, kWriteText},
    {10, u"Path", kGet, {}, ParamType::Bstr},
};
// 8 methods, 2 gets, 1 put over DISPIDs 1-10.
static_assert(std::size(kMembers) == 11 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kMethod) == 8 && plat::aut::CountOfKind(kMembers, kGet) == 2 &&
              plat::aut::CountOfKind(kMembers, kPut) == 1 && kMembers[10].dispid == 10);

constexpr plat::aut::MemberTable kTable{
    u"IFileWriter", {0x5AF31220, 0xEB0E, 0x42F3, {0xAE, 0xBE, 0xD6, 0xD8, 0x15, 0x89, 0x42, 0x9C}}, kMembers};

}  // namespace

const plat::aut::MemberTable& FileWriterTable() { return kTable; }

}  // namespace vuna

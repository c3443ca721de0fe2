#include "automation/ComTables.h"

#include <iterator>

#include "TablesCommon.h"

namespace vuna {

namespace {

using namespace table_parts;

constexpr ParamInfo kCreateEngineParams[] = {{u"pstrProgID", ParamType::Bstr}};
constexpr ParamInfo kCreateObjectParams[] = {{u"strProgID", ParamType::Bstr}};
constexpr ParamInfo kAddScriptItemParams[] = {{u"pstrNamedItem", ParamType::Bstr},
                                              {u"lpUnknown", ParamType::Unknown}};
constexpr ParamInfo kAddScriptCodeParams[] = {{u"pstrScriptCode", ParamType::Bstr},
                                              {u"startLineNumber", ParamType::Long}};
constexpr ParamInfo kAddScriptletParams[] = {{u"pstrDefaultName", ParamType::Bstr},
                                             {u"pstrCode", ParamType::Bstr},
                                             {u"pstrItemName", ParamType::Bstr},
                                             {u"pstrEventName", ParamType::Bstr}};
constexpr ParamInfo kDisplayParams[] = {{u"strText", ParamType::Bstr}};

// Their help strings are not known here and stay empty.
constexpr MemberInfo kMembers[] = {
    {1, u"CreateEngine", kMethod, kCreateEngineParams, ParamType::Void},
    {2, u"CreateObject", kMethod, kCreateObjectParams, ParamType::Dispatch},
    {3, u"AddScriptItem", kMethod, kAddScriptItemParams, ParamType::Void},
    {4, u"AddScriptCode", kMethod, kAddScriptCodeParams, ParamType::Void},
    {5, u"AddScriptlet", kMethod, kAddScriptletParams, ParamType::Void},
    {6, u"Display", kMethod, kDisplayParams, ParamType::Void},
    {7, u"GetScript", kMethod, {}, ParamType::Unknown},
    {8, u"ReleaseObjects", kMethod, {}, ParamType::Void},
};
// 8 methods over DISPIDs 1-8.
static_assert(std::size(kMembers) == 8 && plat::aut::DispIdsInOrder(kMembers));
static_assert(plat::aut::CountOfKind(kMembers, kMethod) == 8 && kMembers[7].dispid == 8);

constexpr plat::aut::MemberTable kTable{
    u"IScriptHost", {0x80DBC221, 0xD12E, 0x4E3D, {0xA4, 0x02, 0x3D, 0xC2, 0x36, 0xC9, 0xB7, 0x24}}, kMembers};

}  // namespace

const plat::aut::MemberTable& ScriptHostTable() { return kTable; }

}  // namespace vuna

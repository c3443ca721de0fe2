/*
 * Gives the table files short names for the platform's member and parameter types, and shared
 * one-entry parameter lists that a property's put entry names for its value.
 */
#pragma once

#include "platform/automation/MemberTable.h"

namespace vuna::table_parts {

using plat::aut::kGet;
using plat::aut::kMethod;
using plat::aut::kPut;
using plat::aut::MemberInfo;
using plat::aut::ParamDefault;
using plat::aut::ParamInfo;
using plat::aut::ParamType;

// The one unnamed parameter of a put, by type.
inline constexpr ParamInfo kPutBstr[] = {{u"", ParamType::Bstr}};
inline constexpr ParamInfo kPutDouble[] = {{u"", ParamType::Double}};
inline constexpr ParamInfo kPutLong[] = {{u"", ParamType::Long}};
inline constexpr ParamInfo kPutVariantArray[] = {{u"", ParamType::VariantArray}};
inline constexpr ParamInfo kPutDispatch[] = {{u"", ParamType::Dispatch}};

}  // namespace vuna::table_parts

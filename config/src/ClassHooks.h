#pragma once

#include "config/ConfigInterfaces.h"
#include "config/ConfigSchema.h"

// The classes whose operations depart from the generic engine in a way that the rows cannot say.
namespace config {

template <class C>
inline constexpr const ClassHooks* kClassHooks = nullptr;

// Children in table order: their fingerprints and comparisons interleave child objects and
// collections as the rows list them.
inline constexpr ClassHooks kTableOrderHooks{.tableOrder = true};
template <>
inline constexpr const ClassHooks* kClassHooks<::RecentSettings> = &kTableOrderHooks;
template <>
inline constexpr const ClassHooks* kClassHooks<::AppConfig> = &kTableOrderHooks;

}  // namespace config

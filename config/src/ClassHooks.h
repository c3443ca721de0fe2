#pragma once

#include "config/ConfigInterfaces.h"
#include "config/ConfigSchema.h"

// The classes whose operations depart from the generic engine in a way that the rows cannot say.
namespace config {

template <class C>
inline constexpr const ClassHooks* kClassHooks = nullptr;

// Children in table order: its fingerprint and comparison interleave child objects and
// collections as the rows list them.
inline constexpr ClassHooks kTableOrderHooks{.tableOrder = true};
template <>
inline constexpr const ClassHooks* kClassHooks<::RecentSettings> = &kTableOrderHooks;

// Its fingerprint interleaves child objects and collections as the rows list them; Compare keeps
// the generic order.
inline constexpr ClassHooks kFingerprintTableOrderHooks{.fingerprintTableOrder = true};
template <>
inline constexpr const ClassHooks* kClassHooks<::AppConfig> = &kFingerprintTableOrderHooks;

}  // namespace config

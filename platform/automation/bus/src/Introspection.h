#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/MemberTable.h"

namespace plat::aut::bus {

// "vuna.Automation1.MarshalTest" for the table of IMarshalTest.
std::string TypedInterfaceName(const MemberTable& table);

// The introspection data of an object with that member table: the standard interfaces, the
// dispatch interface and the typed one, whose methods and properties come from the table.
std::string IntrospectObject(const MemberTable& table);
// Of the server's own path, with its children.
std::string IntrospectRoot(const std::vector<std::string>& children);

}  // namespace plat::aut::bus

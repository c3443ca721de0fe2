#pragma once

#include <string>

#include "platform/automation/Hresult.h"

namespace plat::aut::bus {

// The error names of the automation server. Every error reply carries the body
// (s description, s source, i hresult, s interface); the description is its message too.
inline constexpr char kErrorFailed[] = "vuna.Automation1.Error.Failed";
inline constexpr char kErrorUnknownMember[] = "vuna.Automation1.Error.UnknownMember";
inline constexpr char kErrorBadParamCount[] = "vuna.Automation1.Error.BadParamCount";
inline constexpr char kErrorTypeMismatch[] = "vuna.Automation1.Error.TypeMismatch";
inline constexpr char kErrorTooManyObjects[] = "vuna.Automation1.Error.TooManyObjects";
inline constexpr char kErrorNoMemory[] = "org.freedesktop.DBus.Error.NoMemory";
inline constexpr char kErrorUnknownObject[] = "org.freedesktop.DBus.Error.UnknownObject";
inline constexpr char kErrorUnknownInterface[] = "org.freedesktop.DBus.Error.UnknownInterface";
inline constexpr char kErrorUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
inline constexpr char kErrorUnknownProperty[] = "org.freedesktop.DBus.Error.UnknownProperty";
inline constexpr char kErrorInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr char kErrorNotSupported[] = "org.freedesktop.DBus.Error.NotSupported";
inline constexpr char kErrorPropertyReadOnly[] = "org.freedesktop.DBus.Error.PropertyReadOnly";

// The error name a result code travels under.
const char* ErrorNameOf(HRESULT code);
// The system's text of a code, for errors that come without a record of their own.
std::u16string DescriptionOf(HRESULT code);

}  // namespace plat::aut::bus

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/automation/DispatchObject.h"
#include "platform/automation/MemberTable.h"
#include "platform/automation/Variant.h"

struct sd_bus_message;

namespace plat::aut::bus {

// What a call fails with. An empty name travels as ErrorNameOf(code), an empty description as
// DescriptionOf(code).
struct CallError {
    HRESULT code = E_FAIL;
    std::string name;
    std::u16string description;
    std::u16string source;
    std::u16string interfaceName;
};

// The exported objects as one call sees them.
class ObjectMap {
public:
    virtual ~ObjectMap() = default;
    // "/" is Nothing: a null object and true.
    virtual bool Resolve(std::string_view path, Ref<DispatchObject>& out, CallError& error) = 0;
    // Nothing gives "/".
    virtual bool Export(DispatchObject* object, std::string& path, CallError& error) = 0;
};

// The signature a member table's type travels as; "" for Void.
const char* SignatureOf(ParamType type);
// The number of complete types in a signature.
size_t CountCompleteTypes(std::string_view signature);

// The next complete value of the message as a variant: numbers, flags, texts, object paths,
// variants and arrays of them. Anything else is DISP_E_TYPEMISMATCH.
bool ReadValue(sd_bus_message* m, ObjectMap& objects, Variant& out, CallError& error);
// The next value as a parameter of that type; its D-Bus type must be the one the type travels as.
bool ReadTyped(sd_bus_message* m, ParamType type, ObjectMap& objects, Variant& out, CallError& error);

// A value inside a variant. Empty and Null travel as an empty "av".
bool AppendVariant(sd_bus_message* m, const Variant& value, ObjectMap& objects, CallError& error);
// A value as its declared type.
bool AppendTyped(sd_bus_message* m, ParamType type, const Variant& value, ObjectMap& objects,
                 CallError& error);

// A failure of sd-bus itself (a negative errno) as a call error.
CallError BusFailure(int r);

}  // namespace plat::aut::bus

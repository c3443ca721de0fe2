/*
 * Converts values in both directions between sd-bus messages and Variants. Reading peeks at the
 * next wire type and recurses through arrays and variants, with a depth limit, turning object
 * paths into objects through the ObjectMap. Writing first derives a signature from the Variant,
 * opens a container with it, then appends contents that must match that signature exactly. The
 * message itself carries the read or write position, so the order of calls is the order of the
 * data. Failure is a false return with the reason in CallError, and the message may then be left
 * inside an open container.
 */
#include "WireValues.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "orvik/TextConvert.h"
#include "platform/automation/SafeArray.h"

namespace plat::aut::bus {

namespace {

// Deeper nesting than a script can build is refused rather than followed.
constexpr int kMaxDepth = 16;

// Returns false so that a caller can fill in the error and leave in one statement. The whole
// struct is reset first, so no description from an earlier failure survives beside the new code.
bool Mismatch(CallError& error) {
    error = {};
    error.code = DISP_E_TYPEMISMATCH;
    return false;
}

// sd-bus reports failure as a negative errno, so zero and positive results both pass. Callers for
// whom zero has its own meaning, such as end of data after a peek, must test it before or after
// calling this.
bool Check(int r, CallError& error) {
    if (r >= 0) return true;
    error = BusFailure(r);
    return false;
}

// The element type of an array read from the wire: as, ai and ax keep theirs.
VarType ElementTypeOf(std::string_view contents) {
    // The comparison is with the whole element signature, so "ad" or "aas" does not match and
    // becomes an array of Variants.
    if (contents == "s") return VT_BSTR;
    if (contents == "i") return VT_I4;
    if (contents == "x") return VT_I8;
    return VT_VARIANT;
}

// T must be exactly the C type sd-bus stores for the given type code, since the call writes
// through an untyped pointer. A mismatched size would overwrite neighbouring memory or leave part
// of the value unset.
template <class T>
bool ReadBasic(sd_bus_message* m, char type, T& value, CallError& error) {
    return Check(sd_bus_message_read_basic(m, type, &value), error);
}

// Reads one complete value at the current position. The depth is the number of containers this
// recursion has already entered, and is checked before entering another.
bool ReadValueAt(sd_bus_message* m, ObjectMap& objects, Variant& out, CallError& error, int depth) {
    char type = 0;
    const char* contents = nullptr;
    const int r = sd_bus_message_peek_type(m, &type, &contents);
    if (r <= 0) {
        // Zero from the peek means nothing is left to read at this level, which is reported here
        // as a type mismatch. ReadTyped tests for it earlier and gives a parameter count error
        // instead.
        if (r == 0) return Mismatch(error);
        return Check(r, error);
    }
    switch (type) {
        case SD_BUS_TYPE_BYTE: {
            uint8_t v = 0;
            if (!ReadBasic(m, type, v, error)) return false;
            // A byte is widened to a signed 16-bit value, which holds 0 to 255 unchanged. Written
            // back, it goes out as "n", not as a byte.
            out = Variant::I2(int16_t(v));
            return true;
        }
        case SD_BUS_TYPE_INT16: {
            int16_t v = 0;
            if (!ReadBasic(m, type, v, error)) return false;
            out = Variant::I2(v);
            return true;
        }
        case SD_BUS_TYPE_UINT16: {
            uint16_t v = 0;
            if (!ReadBasic(m, type, v, error)) return false;
            out = Variant::UI2(v);
            return true;
        }
        case SD_BUS_TYPE_INT32: {
            int32_t v = 0;
            if (!ReadBasic(m, type, v, error)) return false;
            out = Variant::I4(v);
            return true;
        }
        case SD_BUS_TYPE_UINT32: {
            uint32_t v = 0;
            if (!ReadBasic(m, type, v, error)) return false;
            out = Variant::UI4(v);
            return true;
        }
        case SD_BUS_TYPE_INT64: {
            int64_t v = 0;
            if (!ReadBasic(m, type, v, error)) return false;
            out = Variant::I8(v);
            return true;
        }
        case SD_BUS_TYPE_UINT64: {
            uint64_t v = 0;
            if (!ReadBasic(m, type, v, error)) return false;
            // The result is a signed 64-bit value, so anything above 9223372036854775807 is
            // refused rather than wrapped to a negative number.
            if (v > uint64_t(std::numeric_limits<int64_t>::max())) {
                error = {};
                error.code = DISP_E_OVERFLOW;
                return false;
            }
            out = Variant::I8(int64_t(v));
            return true;
        }
        case SD_BUS_TYPE_DOUBLE: {
            double v = 0;
            if (!ReadBasic(m, type, v, error)) return false;
            out = Variant::R8(v);
            return true;
        }
        case SD_BUS_TYPE_BOOLEAN: {
            // sd-bus stores a boolean as a full int, so a C++ bool here would be too small.
            int v = 0;
            if (!ReadBasic(m, type, v, error)) return false;
            out = Variant::Bool(v != 0);
            return true;
        }
        case SD_BUS_TYPE_STRING: {
            // The pointer refers to memory owned by the message, so the text is converted at once
            // and the pointer is not kept.
            const char* v = nullptr;
            if (!ReadBasic(m, type, v, error)) return false;
            out = Variant::Bstr(Orvik::fromUtf8(v ? v : ""));
            return true;
        }
        case SD_BUS_TYPE_OBJECT_PATH: {
            const char* v = nullptr;
            if (!ReadBasic(m, type, v, error)) return false;
            Ref<DispatchObject> object;
            if (!objects.Resolve(v ? v : "/", object, error)) return false;
            out = Variant::Dispatch(object.get());
            return true;
        }
        case SD_BUS_TYPE_VARIANT: {
            // The wrapper leaves no trace in the result: a variant holding a variant holding 5
            // yields just 5. It still costs a level, so a chain of wrappers cannot recurse without
            // end.
            if (depth >= kMaxDepth) return Mismatch(error);
            if (!Check(sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, contents), error)) return false;
            if (!ReadValueAt(m, objects, out, error, depth + 1)) return false;
            return Check(sd_bus_message_exit_container(m), error);
        }
        case SD_BUS_TYPE_ARRAY: {
            // Dictionaries are refused before the array is entered: for "a{sv}" the contents are
            // "{sv}", which begins with the dict entry bracket.
            if (depth >= kMaxDepth || !contents || contents[0] == SD_BUS_TYPE_DICT_ENTRY_BEGIN)
                return Mismatch(error);
            // Copied because contents belongs to the message and may be replaced by the peeks made
            // while reading the elements, yet the element type is needed after the loop.
            const std::string elementSignature = contents;
            if (!Check(sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, contents), error)) return false;
            std::vector<Variant> elements;
            for (;;) {
                // The false argument asks about the end of the current array, not of the whole
                // message. A positive result ends the loop, and zero means another element
                // follows.
                const int end = sd_bus_message_at_end(m, false);
                if (!Check(end, error)) return false;
                if (end > 0) break;
                Variant element;
                if (!ReadValueAt(m, objects, element, error, depth + 1)) return false;
                elements.push_back(std::move(element));
            }
            if (!Check(sd_bus_message_exit_container(m), error)) return false;
            // The type comes from the signature and not from the elements, so an empty "as" still
            // gives a string array.
            const VarType elementType = ElementTypeOf(elementSignature);
            if (elementType == VT_VARIANT) {
                out = Variant::Array(SafeArray::FromVariants(std::move(elements)));
                return true;
            }
            // Lower bound 0 and the element count: three strings give {0, 3} and are stored at
            // indices 0, 1 and 2.
            auto array = SafeArray::Create(elementType, {{0, uint32_t(elements.size())}});
            for (size_t i = 0; i < elements.size(); ++i) {
                const HRESULT hr = array->PutElement({int32_t(i)}, elements[i]);
                if (Failed(hr)) {
                    error = {};
                    error.code = hr;
                    return false;
                }
            }
            out = Variant::Array(std::move(array));
            return true;
        }
        // Structs and the other wire types without a case above end here.
        default:
            return Mismatch(error);
    }
}

// The signature of a value inside a variant.
std::string VariantSignature(const Variant& value) {
    // Masking off VT_ARRAY leaves the element type. AppendBare takes its container contents from
    // this same string, so a new typed array needs a change in both places.
    if (value.IsArray()) {
        switch (value.Type() & ~VT_ARRAY) {
            case VT_BSTR:
                return "as";
            case VT_I4:
                return "ai";
            case VT_I8:
                return "ax";
            default:
                return "av";
        }
    }
    switch (value.Type()) {
        case VT_I2:
            return "n";
        case VT_I4:
        case VT_ERROR:
            return "i";
        case VT_UI2:
            return "q";
        case VT_UI4:
            return "u";
        case VT_I8:
            return "x";
        // All three travel as a double, so a date or single-precision value reads back as VT_R8.
        case VT_R4:
        case VT_R8:
        case VT_DATE:
            return "d";
        case VT_BOOL:
            return "b";
        case VT_BSTR:
            return "s";
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return "o";
        // Must agree with the default branch of AppendBare, which writes an empty array. Such a
        // value therefore reads back as an empty array of Variants.
        default:
            return "av";
    }
}

// The object travels as the path that Export gives for it, the counterpart of Resolve on reading.
// sd-bus copies the string into the message, so the local path may go out of scope.
bool AppendObject(sd_bus_message* m, DispatchObject* object, ObjectMap& objects, CallError& error) {
    std::string path;
    if (!objects.Export(object, path, error)) return false;
    return Check(sd_bus_message_append_basic(m, SD_BUS_TYPE_OBJECT_PATH, path.c_str()), error);
}

bool AppendText(sd_bus_message* m, std::u16string_view text, CallError& error) {
    // Lone surrogates become U+FFFD here: the wire takes well-formed UTF-8 only.
    const std::string utf8 = Orvik::toUtf8(text);
    return Check(sd_bus_message_append_basic(m, SD_BUS_TYPE_STRING, utf8.c_str()), error);
}

// The bare value of a variant (its signature from VariantSignature).
bool AppendBare(sd_bus_message* m, const Variant& value, ObjectMap& objects, CallError& error) {
    if (value.IsArray()) {
        const std::string signature = VariantSignature(value);
        // Skips the leading "a", so "as" gives "s". It points into the local signature, which must
        // outlive its use in the loop.
        const char* contents = signature.c_str() + 1;
        if (!Check(sd_bus_message_open_container(m, SD_BUS_TYPE_ARRAY, contents), error)) return false;
        // With no array behind the value, the container is closed with no elements, which is a
        // valid empty array.
        if (const SafeArray* array = value.ArrayValue()) {
            for (const Variant& element : array->Elements()) {
                bool ok = false;
                // Elements of "av" each need a variant wrapper with their own signature, so this
                // recurses through AppendVariant. Typed elements are appended bare.
                if (contents[0] == 'v') {
                    ok = AppendVariant(m, element, objects, error);
                } else {
                    // A typed array holds its type only; the coercion is a no-op kept for safety.
                    const VarType want = contents[0] == 's' ? VT_BSTR : contents[0] == 'i' ? VT_I4 : VT_I8;
                    Variant coerced;
                    if (Failed(changeType(element, want, coerced))) return Mismatch(error);
                    ok = AppendBare(m, coerced, objects, error);
                }
                if (!ok) return false;
            }
        }
        return Check(sd_bus_message_close_container(m), error);
    }
    switch (value.Type()) {
        case VT_I2: {
            // sd-bus reads through the pointer according to the type code, so the value is first
            // narrowed into a local of exactly the wire width. The cases below do the same.
            const int16_t v = int16_t(value.IntValue());
            return Check(sd_bus_message_append_basic(m, SD_BUS_TYPE_INT16, &v), error);
        }
        case VT_I4:
        case VT_ERROR: {
            const int32_t v = int32_t(value.IntValue());
            return Check(sd_bus_message_append_basic(m, SD_BUS_TYPE_INT32, &v), error);
        }
        case VT_UI2: {
            const uint16_t v = uint16_t(value.IntValue());
            return Check(sd_bus_message_append_basic(m, SD_BUS_TYPE_UINT16, &v), error);
        }
        case VT_UI4: {
            const uint32_t v = uint32_t(value.IntValue());
            return Check(sd_bus_message_append_basic(m, SD_BUS_TYPE_UINT32, &v), error);
        }
        case VT_I8: {
            const int64_t v = value.IntValue();
            return Check(sd_bus_message_append_basic(m, SD_BUS_TYPE_INT64, &v), error);
        }
        case VT_R4:
        case VT_R8:
        case VT_DATE: {
            const double v = value.RealValue();
            return Check(sd_bus_message_append_basic(m, SD_BUS_TYPE_DOUBLE, &v), error);
        }
        case VT_BOOL: {
            const int v = value.BoolValue() ? 1 : 0;
            return Check(sd_bus_message_append_basic(m, SD_BUS_TYPE_BOOLEAN, &v), error);
        }
        case VT_BSTR:
            return AppendText(m, value.Text(), error);
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return AppendObject(m, value.Object(), objects, error);
        default:
            // Empty and Null: an array of nothing.
            if (!Check(sd_bus_message_open_container(m, SD_BUS_TYPE_ARRAY, "v"), error)) return false;
            return Check(sd_bus_message_close_container(m), error);
    }
}

}  // namespace

// Expects a negative errno, which is negated again for strerror. Running out of memory gives only
// a code, since building the description would itself need memory.
CallError BusFailure(int r) {
    CallError error;
    error.code = r == -ENOMEM ? E_OUTOFMEMORY : E_FAIL;
    if (r != -ENOMEM)
        error.description = u"The message could not be read or built: " + Orvik::fromUtf8(std::strerror(-r));
    return error;
}

// The empty string for the remaining types is a marker that ReadTyped tests for and refuses.
const char* SignatureOf(ParamType type) {
    switch (type) {
        case ParamType::Long:
            return "i";
        case ParamType::Double:
            return "d";
        case ParamType::Bstr:
            return "s";
        case ParamType::Variant:
            return "v";
        case ParamType::Dispatch:
        case ParamType::Unknown:
            return "o";
        case ParamType::VariantArray:
            return "av";
        default:
            return "";
    }
}

// Counts top-level values in a signature: in "a{sv}ias", the dictionary array, the integer and the
// string array make 3. Both bracket kinds share one depth counter, and the signature is not
// validated, so a lone trailing "a" counts as one. An empty signature gives 0.
size_t CountCompleteTypes(std::string_view signature) {
    size_t count = 0;
    size_t i = 0;
    while (i < signature.size()) {
        // Array prefixes belong to the element that follows them.
        while (i < signature.size() && signature[i] == 'a') ++i;
        if (i < signature.size() && (signature[i] == '(' || signature[i] == '{')) {
            int depth = 0;
            do {
                if (signature[i] == '(' || signature[i] == '{') ++depth;
                if (signature[i] == ')' || signature[i] == '}') --depth;
                ++i;
            } while (i < signature.size() && depth > 0);
        } else {
            ++i;
        }
        ++count;
    }
    return count;
}

bool ReadValue(sd_bus_message* m, ObjectMap& objects, Variant& out, CallError& error) {
    return ReadValueAt(m, objects, out, error, 0);
}

// Reads one argument only if its wire signature equals the declared one. Nothing is coerced: a
// 16-bit integer sent for a Long is a mismatch.
bool ReadTyped(sd_bus_message* m, ParamType type, ObjectMap& objects, Variant& out, CallError& error) {
    char wireType = 0;
    const char* contents = nullptr;
    const int r = sd_bus_message_peek_type(m, &wireType, &contents);
    if (r < 0) return Check(r, error);
    if (r == 0) {
        error = {};
        error.code = DISP_E_BADPARAMCOUNT;
        return false;
    }
    const std::string want = SignatureOf(type);
    std::string have(1, wireType);
    // The peek returns an array as "a" and its contents apart, so they are joined to compare with,
    // say, "av". For a variant the contents are its inner signature and are left out, since any
    // inner type is acceptable at this point.
    if (wireType == SD_BUS_TYPE_ARRAY && contents) have += contents;
    if (want.empty() || have != want) return Mismatch(error);
    // The outer variant is entered here, so the depth count starts at 0 inside it.
    if (type == ParamType::Variant) {
        if (!Check(sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, contents), error)) return false;
        if (!ReadValue(m, objects, out, error)) return false;
        return Check(sd_bus_message_exit_container(m), error);
    }
    return ReadValue(m, objects, out, error);
}

// The signature given on opening commits the container to that content, so AppendBare must write
// precisely what VariantSignature named.
bool AppendVariant(sd_bus_message* m, const Variant& value, ObjectMap& objects, CallError& error) {
    const std::string signature = VariantSignature(value);
    if (!Check(sd_bus_message_open_container(m, SD_BUS_TYPE_VARIANT, signature.c_str()), error)) return false;
    if (!AppendBare(m, value, objects, error)) return false;
    return Check(sd_bus_message_close_container(m), error);
}

bool AppendTyped(sd_bus_message* m, ParamType type, const Variant& value, ObjectMap& objects,
                 CallError& error) {
    switch (type) {
        case ParamType::Void:
            return true;
        case ParamType::Variant:
            return AppendVariant(m, value, objects, error);
        case ParamType::VariantArray: {
            if (!Check(sd_bus_message_open_container(m, SD_BUS_TYPE_ARRAY, "v"), error)) return false;
            // A value that is not an array goes out as an empty "av". A typed array is accepted
            // too, with its elements wrapped one by one, because the declared signature is "av"
            // whatever the array holds.
            if (const SafeArray* array = value.IsArray() ? value.ArrayValue() : nullptr) {
                for (const Variant& element : array->Elements()) {
                    if (!AppendVariant(m, element, objects, error)) return false;
                }
            }
            return Check(sd_bus_message_close_container(m), error);
        }
        case ParamType::Dispatch:
        case ParamType::Unknown:
            return AppendObject(m, value.Object(), objects, error);
        default: {
            // The member's result is its declared type; a frame that left it otherwise is coerced.
            const VarType want = type == ParamType::Long     ? VT_I4
                                 : type == ParamType::Double ? VT_R8
                                                             : VT_BSTR;
            Variant coerced;
            // After coercion the type is one AppendBare writes with the declared signature: a
            // Double member holding a VT_I4 becomes VT_R8 and goes out as "d". Whatever made the
            // conversion fail, the caller sees a type mismatch.
            if (Failed(changeType(value, want, coerced))) {
                error = {};
                error.code = DISP_E_TYPEMISMATCH;
                return false;
            }
            return AppendBare(m, coerced, objects, error);
        }
    }
}

}  // namespace plat::aut::bus

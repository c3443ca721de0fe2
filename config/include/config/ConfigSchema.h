#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The declarative description of the configuration classes. Every class is one row block of
// ConfigClasses.def; the same rows generate the interfaces, the implementation classes and the
// descriptors below, which drive one generic engine (ConfigObjectImpl) for writing, reading,
// Reset, Assign, Compare, Fingerprint and the emptiness test.
namespace config {

enum class PropKind : std::uint8_t {
    Flag,  // bool
    Int,   // 32-bit signed
    UInt,  // 32-bit unsigned
    Int64,
    UInt64,
    Real,   // double
    Color,  // 0x00BBGGRR in an int; compared unsigned
    Enum,   // int with value words
    Text,
    Scrambled,  // text holding the scrambled form
    TextList,
    IntList,
    UIntList,
    Child,     // one owned child object, created with its parent
    Children,  // ordered collection of child objects
};

enum class XmlForm : std::uint8_t {
    Element,    // a child element of the object's element
    Attribute,  // an attribute of the object's own start tag (also read as an element)
    Never,      // kept in memory only
};

// Property flags.
enum : std::uint16_t {
    kAlways = 1,         // written every time, no default of its own, kept by Reset
    kUnsignedText = 2,   // an Int written with "%u" and read as unsigned
    kDecimal = 4,        // a Color written as "%u" instead of "0x%X"
    kResetKeeps = 8,     // left alone by Reset although it has a default
    kByName = 16,        // Children: the collection has FindXByName
    kFreshId = 32,       // Text: a new identifier at construction and Reset; written when not empty
    kProtected = 64,     // a Text that is a key: written only in protected form (SecretStore.h)
    kMarked = 128,       // a Real whose setter sets a mark; written only when marked and not default
    kUnlessEmpty = 256,  // a Text written whenever it is not empty, its default included; an
                         // emptied one is left out and so reads back as the default
};

struct EnumWord {
    std::int32_t value;
    const char* word;      // written, and read
    const char* alsoRead;  // a further word that reads as this value, or null
};

struct EnumWords {
    std::span<const EnumWord> words;
    bool wordsOnly = false;  // the decimal number of a value does not read as the value
};

struct PropDesc {
    const char* name = nullptr;  // accessor name
    const char* xml = nullptr;   // element or attribute name
    const char16_t* xml16 = nullptr;
    PropKind kind = PropKind::Flag;
    XmlForm form = XmlForm::Element;
    std::uint16_t flags = 0;
    std::int64_t initInt = 0;
    double initReal = 0;
    const char16_t* initText = u"";
    const EnumWords* words = nullptr;
    std::uint32_t childType = 0;
    // The setter limits an integer to [clampMin, clampMax] when clampMin <= clampMax.
    std::int64_t clampMin = 0;
    std::int64_t clampMax = -1;
    // A number list's older one-entry element, still read (each appends one entry), never written.
    const char* legacyXml = nullptr;

    constexpr bool always() const { return (flags & kAlways) != 0; }
    constexpr bool clamped() const { return clampMin <= clampMax; }
};

class ConfigObjectImpl;

// Class-specific departures from the generic rules.
struct ClassHooks {
    void (*afterConstruct)(ConfigObjectImpl&) = nullptr;
    void (*afterReset)(ConfigObjectImpl&) = nullptr;
    // Compare and Fingerprint walk the rows in table order instead of values, then child
    // objects, then collections.
    bool tableOrder = false;
};

struct ClassDesc {
    const char* name;
    std::uint32_t typeId;
    std::span<const PropDesc> props;
    ConfigObjectImpl* (*create)();
    const ClassHooks* hooks;
};

// consteval lookup of a property's position in its class's table.
template <std::size_t N>
consteval int propIndex(const PropDesc (&props)[N], const char* name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (props[i].name && std::string_view(props[i].name) == name) return static_cast<int>(i);
    }
    throw "unknown property";
}

}  // namespace config

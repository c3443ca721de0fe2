#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/automation/Guid.h"

namespace plat::aut {

using DispId = int32_t;

// Member kinds as the dispatch flags number them; a caller may combine Method and Get.
enum MemberKind : uint8_t {
    kMethod = 1,
    kGet = 2,
    kPut = 4,
    kPutRef = 8,
};

enum class ParamType : uint8_t {
    Void,  // results only
    Long,
    Double,
    Bstr,
    Variant,
    Dispatch,
    Unknown,
    VariantArray,  // SAFEARRAY(VARIANT)
};

// The default a left-out argument takes. Missing: an optional VARIANT that arrives as "left out".
struct ParamDefault {
    enum Kind : uint8_t { None, Long, Double, Bstr, Missing };
    Kind kind = None;
    int32_t longValue = 0;
    double doubleValue = 0.0;
    std::u16string_view text{};

    static constexpr ParamDefault Of(int32_t v) { return {Long, v, 0.0, {}}; }
    static constexpr ParamDefault Of(double v) { return {Double, 0, v, {}}; }
    static constexpr ParamDefault Of(std::u16string_view v) { return {Bstr, 0, 0.0, v}; }
    static constexpr ParamDefault LeftOut() { return {Missing, 0, 0.0, {}}; }
};

struct ParamInfo {
    std::u16string_view name;
    ParamType type = ParamType::Variant;
    ParamDefault defaultValue{};
};

struct MemberInfo {
    DispId dispid = 0;
    std::u16string_view name;
    uint8_t kind = kMethod;  // one MemberKind; a property has one entry per accessor
    std::span<const ParamInfo> params{};
    ParamType result = ParamType::Void;
    std::u16string_view traceName{};
    std::u16string_view help{};
};

// What the type library says of one interface.
struct MemberTable {
    std::u16string_view interfaceName;
    Guid iid;
    std::span<const MemberInfo> members;
};

// True when the members' DISPIDs never fall (accessors of one property share theirs).
constexpr bool DispIdsInOrder(std::span<const MemberInfo> members) {
    for (size_t i = 1; i < members.size(); ++i) {
        if (members[i].dispid < members[i - 1].dispid) return false;
    }
    return true;
}

// How many members of the kind the table declares.
constexpr size_t CountOfKind(std::span<const MemberInfo> members, uint8_t kind) {
    size_t n = 0;
    for (const MemberInfo& m : members) n += m.kind == kind ? 1 : 0;
    return n;
}

}  // namespace plat::aut

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "orvik/OrvikApi.h"

// printf-style formatting without C varargs. Arguments carry their type, so a mismatched
// conversion prints the value instead of reading garbage, and output is never truncated.
//
// Conversions: d i u x X o c s p e E f F g G a A %, with flags "-+ #0", width, precision and
// "*" for either. Length modifiers (hh h l ll L j z t q I I32 I64) are accepted; an integer is
// printed at the width of its modifier, else at the width of the argument's own type (so %x of
// int -1 is ffffffff and %llx is 16 digits).
// In a wide format, %s and %ls take a text of either kind, %S and %hs name a narrow text, and %c
// is a wide character; in a narrow format %s is narrow and %S/%ls wide. Texts of the other width
// are converted (UTF-8 <-> UTF-16). Number texts always use the C locale.
// A conversion without an argument is copied to the output as written; a null text prints
// "(null)".
namespace Orvik {

class FormatArg {
public:
    enum class Kind : std::uint8_t { Signed, Unsigned, Double, Char, Char16, Text8, Text16, Pointer };

    template <class T>
    FormatArg(const T& value) {  // NOLINT: implicit by design
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            setSigned(value ? 1 : 0, sizeof(int));
        } else if constexpr (std::is_same_v<U, char>) {
            m_kind = Kind::Char;
            m_u = static_cast<unsigned char>(value);
            m_bytes = 1;
        } else if constexpr (std::is_same_v<U, char16_t>) {
            m_kind = Kind::Char16;
            m_u = value;
            m_bytes = 2;
        } else if constexpr (std::is_same_v<U, char32_t>) {
            setUnsigned(value, 4);
        } else if constexpr (std::is_enum_v<U>) {
            using B = std::underlying_type_t<U>;
            if constexpr (std::is_signed_v<B>)
                setSigned(static_cast<std::int64_t>(value), sizeof(B));
            else
                setUnsigned(static_cast<std::uint64_t>(value), sizeof(B));
        } else if constexpr (std::is_integral_v<U>) {
            if constexpr (std::is_signed_v<U>)
                setSigned(value, sizeof(U));
            else
                setUnsigned(value, sizeof(U));
        } else if constexpr (std::is_floating_point_v<U>) {
            m_kind = Kind::Double;
            m_d = static_cast<double>(value);
            m_bytes = 8;
        } else if constexpr (std::is_convertible_v<const T&, std::u16string_view> &&
                             !std::is_pointer_v<std::decay_t<T>>) {
            setText16(std::u16string_view(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view> &&
                             !std::is_pointer_v<std::decay_t<T>>) {
            setText8(std::string_view(value));
        } else if constexpr (std::is_pointer_v<std::decay_t<T>>) {
            using P = std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>;
            const P* const ptr = value;
            if constexpr (std::is_same_v<P, char>) {
                m_kind = Kind::Text8;
                m_p8 = ptr;
                m_null = ptr == nullptr;
                m_len = m_null ? 0 : std::char_traits<char>::length(ptr);
            } else if constexpr (std::is_same_v<P, char16_t>) {
                m_kind = Kind::Text16;
                m_p16 = ptr;
                m_null = ptr == nullptr;
                m_len = m_null ? 0 : std::char_traits<char16_t>::length(ptr);
            } else {
                m_kind = Kind::Pointer;
                m_u = reinterpret_cast<std::uintptr_t>(ptr);
                m_bytes = sizeof(void*);
            }
        } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
            m_kind = Kind::Pointer;
            m_u = 0;
            m_bytes = sizeof(void*);
        } else {
            static_assert(sizeof(T) == 0, "type cannot be formatted");
        }
    }

    Kind kind() const { return m_kind; }
    unsigned bytes() const { return m_bytes; }
    std::int64_t asSigned() const { return m_i; }
    std::uint64_t asUnsigned() const { return m_u; }
    double asDouble() const { return m_d; }
    bool isNull() const { return m_null; }
    std::string_view text8() const { return {m_p8, m_len}; }
    std::u16string_view text16() const { return {m_p16, m_len}; }

private:
    void setSigned(std::int64_t v, std::size_t bytes) {
        m_kind = Kind::Signed;
        m_i = v;
        m_bytes = static_cast<unsigned>(bytes);
    }
    void setUnsigned(std::uint64_t v, std::size_t bytes) {
        m_kind = Kind::Unsigned;
        m_u = v;
        m_bytes = static_cast<unsigned>(bytes);
    }
    void setText8(std::string_view s) {
        m_kind = Kind::Text8;
        m_p8 = s.data();
        m_len = s.size();
    }
    void setText16(std::u16string_view s) {
        m_kind = Kind::Text16;
        m_p16 = s.data();
        m_len = s.size();
    }

    Kind m_kind = Kind::Signed;
    bool m_null = false;
    unsigned m_bytes = 0;
    union {
        std::int64_t m_i;
        std::uint64_t m_u;
        double m_d;
        const char* m_p8;
        const char16_t* m_p16;
    };
    std::size_t m_len = 0;
};

using FormatArgs = std::span<const FormatArg>;

// Appends the formatted text to out.
ORVIK_API void formatTo(std::u16string& out, std::u16string_view format, FormatArgs args);
ORVIK_API void formatTo(std::string& out, std::string_view format, FormatArgs args);

template <class... A>
std::u16string format(std::u16string_view fmt, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    std::u16string out;
    formatTo(out, fmt, FormatArgs(list));
    return out;
}

template <class... A>
std::string format(std::string_view fmt, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    std::string out;
    formatTo(out, fmt, FormatArgs(list));
    return out;
}

}  // namespace Orvik

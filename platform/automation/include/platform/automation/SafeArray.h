#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/automation/Variant.h"

namespace plat::aut {

// An automation array of one or two dimensions, each with its own lower bound. The element type
// is VT_VARIANT, VT_BSTR, VT_I4 or VT_I8; a typed array coerces what is put into it.
class SafeArray {
public:
    struct Bound {
        int32_t lower = 0;
        uint32_t count = 0;
    };

    // Nothing for another element type or dimension count.
    static std::unique_ptr<SafeArray> Create(VarType elementType, std::initializer_list<Bound> bounds);
    static std::unique_ptr<SafeArray> Create(VarType elementType, std::vector<Bound> bounds);
    // One dimension from 0, holding the given values as they are (element type VT_VARIANT).
    static std::unique_ptr<SafeArray> FromVariants(std::vector<Variant> values);

    VarType ElementType() const { return m_elementType; }
    uint32_t Dimensions() const { return uint32_t(m_bounds.size()); }
    // dimension counts from 0; nothing outside.
    int32_t LowerBound(uint32_t dimension) const;
    int32_t UpperBound(uint32_t dimension) const;  // lower + count - 1
    size_t ElementCount() const { return m_elements.size(); }

    // indices: one per dimension; DISP_E_BADINDEX outside the bounds or with another count.
    HRESULT GetElement(const std::vector<int32_t>& indices, Variant& out) const;
    // A typed array stores the value coerced to its type (DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW
    // leave the element as it was).
    HRESULT PutElement(const std::vector<int32_t>& indices, const Variant& value);

    // The elements in storage order (the first dimension runs fastest).
    const std::vector<Variant>& Elements() const { return m_elements; }

    std::unique_ptr<SafeArray> Clone() const { return std::make_unique<SafeArray>(*this); }
    friend bool operator==(const SafeArray& a, const SafeArray& b);

    SafeArray(VarType elementType, std::vector<Bound> bounds);

private:
    bool Offset(const std::vector<int32_t>& indices, size_t& offset) const;

    VarType m_elementType;
    std::vector<Bound> m_bounds;
    std::vector<Variant> m_elements;
};

}  // namespace plat::aut

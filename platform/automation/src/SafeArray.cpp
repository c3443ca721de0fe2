/*
 * Stores an array as one flat run of variants, with a lower bound and a count per dimension.
 * Create accepts one or two dimensions and four element types. GetElement and PutElement both rely
 * on Offset to turn indices into a position or refuse them, and PutElement converts values with
 * changeType so that typed arrays keep their element type.
 */
#include "platform/automation/SafeArray.h"

namespace plat::aut {

namespace {

bool IsElementType(VarType vt) { return vt == VT_VARIANT || vt == VT_BSTR || vt == VT_I4 || vt == VT_I8; }

// Typed elements start as the zero or empty text of their type, so a read before the first write
// already gives the declared type; a VT_VARIANT element starts empty.
Variant InitialElement(VarType vt) {
    switch (vt) {
        case VT_BSTR:
            return Variant::Bstr(u"");
        case VT_I4:
            return Variant::I4(0);
        case VT_I8:
            return Variant::I8(0);
        default:
            return Variant();
    }
}

}  // namespace

SafeArray::SafeArray(VarType elementType, std::vector<Bound> bounds)
    : m_elementType(elementType), m_bounds(std::move(bounds)) {
    // Starts at 1 so that the counts multiply up: 3 by 2 gives 6 elements. Without dimensions the
    // count is 0, and a single zero count also empties the array.
    size_t count = m_bounds.empty() ? 0 : 1;
    for (const Bound& b : m_bounds) count *= b.count;
    m_elements.assign(count, InitialElement(elementType));
}

std::unique_ptr<SafeArray> SafeArray::Create(VarType elementType, std::initializer_list<Bound> bounds) {
    return Create(elementType, std::vector<Bound>(bounds));
}

std::unique_ptr<SafeArray> SafeArray::Create(VarType elementType, std::vector<Bound> bounds) {
    if (!IsElementType(elementType) || bounds.empty() || bounds.size() > 2) return nullptr;
    return std::make_unique<SafeArray>(elementType, std::move(bounds));
}

std::unique_ptr<SafeArray> SafeArray::FromVariants(std::vector<Variant> values) {
    auto array = std::make_unique<SafeArray>(VT_VARIANT, std::vector<Bound>{{0, 0}});
    array->m_bounds[0].count = uint32_t(values.size());
    array->m_elements = std::move(values);
    return array;
}

int32_t SafeArray::LowerBound(uint32_t dimension) const {
    return dimension < m_bounds.size() ? m_bounds[dimension].lower : 0;
}

int32_t SafeArray::UpperBound(uint32_t dimension) const {
    if (dimension >= m_bounds.size()) return -1;
    // Worked out in 64 bits, as lower plus count can pass the int32 range before the 1 is taken
    // off. An empty dimension gives one below its lower bound, so -1 for lower bound 0.
    return int32_t(int64_t(m_bounds[dimension].lower) + int64_t(m_bounds[dimension].count) - 1);
}

// The first index varies fastest. With lower bound 1 and count 3, then lower bound 0 and count 2,
// the indices (2, 1) give 1 * 1 + 1 * 3 = 4. Use offset only on true: a bad later index leaves a
// partial sum in it.
bool SafeArray::Offset(const std::vector<int32_t>& indices, size_t& offset) const {
    if (indices.size() != m_bounds.size()) return false;
    offset = 0;
    size_t stride = 1;
    for (size_t d = 0; d < m_bounds.size(); ++d) {
        const int64_t rel = int64_t(indices[d]) - m_bounds[d].lower;
        if (rel < 0 || rel >= int64_t(m_bounds[d].count)) return false;
        offset += size_t(rel) * stride;
        stride *= m_bounds[d].count;
    }
    return true;
}

HRESULT SafeArray::GetElement(const std::vector<int32_t>& indices, Variant& out) const {
    size_t offset = 0;
    if (!Offset(indices, offset)) return DISP_E_BADINDEX;
    out = m_elements[offset];
    return S_OK;
}

HRESULT SafeArray::PutElement(const std::vector<int32_t>& indices, const Variant& value) {
    size_t offset = 0;
    if (!Offset(indices, offset)) return DISP_E_BADINDEX;
    if (m_elementType == VT_VARIANT) {
        m_elements[offset] = value;
        return S_OK;
    }
    // Converted aside, so a failed conversion leaves the old element in place.
    Variant coerced;
    const HRESULT hr = changeType(value, m_elementType, coerced);
    if (Succeeded(hr)) m_elements[offset] = std::move(coerced);
    return hr;
}

// Lower bounds count too: the same elements based at 0 and at 1 are unequal.
bool operator==(const SafeArray& a, const SafeArray& b) {
    if (a.m_elementType != b.m_elementType || a.m_bounds.size() != b.m_bounds.size()) return false;
    for (size_t d = 0; d < a.m_bounds.size(); ++d) {
        if (a.m_bounds[d].lower != b.m_bounds[d].lower || a.m_bounds[d].count != b.m_bounds[d].count)
            return false;
    }
    return a.m_elements == b.m_elements;
}

}  // namespace plat::aut

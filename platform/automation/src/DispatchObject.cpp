/*
 * Carries out late-bound calls against an object's member table. A caller turns a name into a
 * DISPID with getIDsOfNames and passes it to invoke, which finds the accessor, fills and coerces
 * the arguments and hands them to the class's invokeMember. An object starts with a count of zero,
 * so the first Ref or AddRef makes it owned, and the Release that returns to zero deletes it.
 */
#include "platform/automation/DispatchObject.h"

#include <cassert>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/automation/SafeArray.h"

namespace plat::aut {

std::atomic<int32_t> DispatchObject::s_moduleLocks{0};

namespace {

std::u16string FoldCase(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    }
    return folded;
}

// One name map per member table, built at the first look-up of its class.
const std::unordered_map<std::u16string, DispId>& NamesOf(const MemberTable& table) {
    static std::mutex mutex;
    // Keyed by the table's address. Map nodes stay put and a filled entry is not changed again, so
    // the returned reference holds after the lock is released.
    static std::map<const MemberTable*, std::unordered_map<std::u16string, DispId>> cache;
    std::lock_guard lock(mutex);
    auto [it, inserted] = cache.try_emplace(&table);
    if (inserted) {
        // try_emplace keeps the first DISPID seen for a name; further accessors of the same
        // property add nothing.
        for (const MemberInfo& m : table.members) it->second.try_emplace(FoldCase(m.name), m.dispid);
    }
    return it->second;
}

Variant DefaultOf(const ParamInfo& param) {
    switch (param.defaultValue.kind) {
        case ParamDefault::Long:
            return Variant::I4(param.defaultValue.longValue);
        case ParamDefault::Double:
            return Variant::R8(param.defaultValue.doubleValue);
        case ParamDefault::Bstr:
            return Variant::Bstr(param.defaultValue.text);
        // Missing lands here; invoke has already refused a left-out argument whose default is
        // None.
        default:
            return Variant::Missing();
    }
}

// Numbers and texts go through changeType, so the text "12" reaches a Long parameter as VT_I4 12;
// objects and arrays are only checked for their type and copied.
HRESULT Coerce(const ParamInfo& param, const Variant& arg, Variant& out) {
    switch (param.type) {
        case ParamType::Long:
            return changeType(arg, VT_I4, out);
        case ParamType::Double:
            return changeType(arg, VT_R8, out);
        case ParamType::Bstr:
            return changeType(arg, VT_BSTR, out);
        case ParamType::Dispatch:
        case ParamType::Unknown:
            // Nothing (an empty object) is an object parameter too.
            if (arg.Type() != VT_DISPATCH && arg.Type() != VT_UNKNOWN && !arg.IsEmpty())
                return DISP_E_TYPEMISMATCH;
            out = arg;
            return S_OK;
        case ParamType::VariantArray:
            if (!arg.IsArray()) return DISP_E_TYPEMISMATCH;
            out = arg;
            return S_OK;
        default:
            out = arg;
            return S_OK;
    }
}

}  // namespace

DispatchObject::DispatchObject(const MemberTable& table, const void* classTag)
    : m_table(table), m_classTag(classTag) {
    s_moduleLocks.fetch_add(1);
}

DispatchObject::~DispatchObject() {
    // fetch_sub gives the count before the subtraction, so the last living object sees 1.
    [[maybe_unused]] const int32_t before = s_moduleLocks.fetch_sub(1);
    assert(before > 0 && "module lock given back more often than taken");
}

uint32_t DispatchObject::Release() {
    assert(m_count > 0);
    // Kept in a local because m_count is gone once the object is deleted.
    const uint32_t left = --m_count;
    if (left == 0) delete this;
    return left;
}

HRESULT DispatchObject::QueryInterface(const Guid& iid, DispatchObject** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_table.iid) {
        // The same pointer serves each accepted identifier; the caller owes a Release for it.
        AddRef();
        *out = this;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT DispatchObject::GetTypeInfo(uint32_t index, const MemberTable** out) const {
    if (!out) return E_POINTER;
    if (index != 0) return DISP_E_BADINDEX;
    *out = &m_table;
    return S_OK;
}

HRESULT DispatchObject::getIDsOfNames(std::u16string_view name, DispId& id) const {
    const std::u16string folded = FoldCase(name);
    const auto& names = NamesOf(m_table);
    const auto it = names.find(folded);
    // The cache is a hint: a table that grows (a script's procedures) or a new table at a freed
    // one's address must still answer from its own members.
    if (it != names.end()) {
        for (const MemberInfo& m : m_table.members) {
            // Both DISPID and name must match, so a stale cache entry falls through to the full
            // scan below.
            if (m.dispid == it->second && FoldCase(m.name) == folded) {
                id = it->second;
                return S_OK;
            }
        }
    }
    for (const MemberInfo& m : m_table.members) {
        if (FoldCase(m.name) == folded) {
            id = m.dispid;
            return S_OK;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

const MemberInfo* DispatchObject::FindMember(DispId dispid, uint8_t kind) const {
    // A put names its accessor alone; a call may ask for a method or a get at once.
    for (uint8_t want : {kPutRef, kPut, kMethod, kGet}) {
        // For kMethod and kGet combined (3) both puts are skipped, a method entry wins, and a get
        // is tried only when there is no method.
        if ((kind & want) == 0) continue;
        for (const MemberInfo& m : m_table.members) {
            if (m.dispid == dispid && m.kind == want) return &m;
        }
    }
    return nullptr;
}

HRESULT DispatchObject::invoke(DispId dispid, uint8_t kind, const std::vector<Variant>& args,
                               Variant* result) {
    const MemberInfo* member = FindMember(dispid, kind);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    if (args.size() > member->params.size()) return DISP_E_BADPARAMCOUNT;
    std::vector<Variant> coerced(member->params.size());
    for (size_t i = 0; i < member->params.size(); ++i) {
        const ParamInfo& param = member->params[i];
        // With three parameters and one argument, indexes 1 and 2 count as left out; so does an
        // argument passed as Missing.
        const bool leftOut = i >= args.size() || args[i].IsMissing();
        if (leftOut) {
            if (param.defaultValue.kind == ParamDefault::None) return DISP_E_PARAMNOTOPTIONAL;
            coerced[i] = DefaultOf(param);
            continue;
        }
        const HRESULT hr = Coerce(param, args[i], coerced[i]);
        if (Failed(hr)) return hr;
    }
    Variant local;
    Variant& out = result ? *result : local;
    // Cleared only after the arguments are coerced, so a call refused above leaves the caller's
    // result as it was.
    out = Variant();
    // The call may release the caller's last reference to this object.
    Ref<DispatchObject> keepAlive(this);
    return invokeMember(*member, coerced, out);
}

}  // namespace plat::aut

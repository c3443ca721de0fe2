#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/automation/MemberTable.h"
#include "platform/automation/Ref.h"
#include "platform/automation/Variant.h"

namespace plat::aut {

// A late-bound object: its member table stands for the type library. Counted on the
// user-interface thread; every living object holds one lock on the module.
class DispatchObject {
public:
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    uint32_t AddRef() { return ++m_count; }
    // Deletes the object with the last reference.
    uint32_t Release();

    // IUnknown, IDispatch and the table's interface, each with a reference added; E_POINTER
    // without out, E_NOINTERFACE (and a null out) for anything else.
    HRESULT QueryInterface(const Guid& iid, DispatchObject** out);

    const MemberTable& Table() const { return m_table; }
    // The type information is the member table: one of it.
    uint32_t GetTypeInfoCount() const { return 1; }
    // Index 0 only (DISP_E_BADINDEX otherwise); E_POINTER without out.
    HRESULT GetTypeInfo(uint32_t index, const MemberTable** out) const;
    // S_OK for the object's own interface, S_FALSE for any other; a class may answer otherwise.
    virtual HRESULT InterfaceSupportsErrorInfo(const Guid& iid) const {
        return iid == m_table.iid ? S_OK : S_FALSE;
    }
    // The class's own tag: the cast steps test it before they take the object for their class.
    const void* ClassTag() const { return m_classTag; }

    // The name in any letter case; DISP_E_UNKNOWNNAME for one the table does not have.
    HRESULT getIDsOfNames(std::u16string_view name, DispId& id) const;
    // args in declaration order (the first argument first). Checks the count, fills left-out and
    // trailing arguments with their defaults, coerces each to its declared type, picks the member
    // by kind, then calls invokeMember. result may be null.
    HRESULT invoke(DispId dispid, uint8_t kind, const std::vector<Variant>& args, Variant* result);

    // Living objects of the process (any thread).
    static int32_t ModuleLockCount() { return s_moduleLocks.load(); }

protected:
    DispatchObject(const MemberTable& table, const void* classTag);
    virtual ~DispatchObject();

    // args are exactly the member's parameters, coerced; result is never null.
    virtual HRESULT invokeMember(const MemberInfo& member, std::vector<Variant>& args, Variant& result) = 0;

private:
    const MemberInfo* FindMember(DispId dispid, uint8_t kind) const;

    const MemberTable& m_table;
    const void* m_classTag;
    uint32_t m_count = 0;
    static std::atomic<int32_t> s_moduleLocks;
};

// The object as class T when its tag is T's (T::kClassTag), else null.
template <class T>
T* DispatchCast(DispatchObject* object) {
    return object && object->ClassTag() == &T::kClassTag ? static_cast<T*>(object) : nullptr;
}

}  // namespace plat::aut

#pragma once

#include <vector>

#include "automation/ComFrame.h"

namespace vuna::detail {

// One member's work: the held object, the coerced arguments, the result to fill.
template <class Held>
using MemberWork = TraceValue (*)(Held& held, std::vector<plat::aut::Variant>& args,
                                  plat::aut::Variant& result);

template <class Held>
struct MemberEntry {
    plat::aut::DispId dispid;
    uint8_t kind;
    MemberWork<Held> work;
};

inline MemberForm FormOf(uint8_t kind) {
    if (kind == plat::aut::kGet) return MemberForm::Get;
    if (kind == plat::aut::kPut || kind == plat::aut::kPutRef) return MemberForm::Put;
    return MemberForm::Method;
}

// Runs the entry of the member inside the frame; DISP_E_MEMBERNOTFOUND without one. run(entry)
// does the entry's work and gives its trace value.
template <class Entry, size_t N, class Run>
plat::aut::HRESULT DispatchMember(const Entry (&entries)[N], std::u16string_view className,
                                  const plat::aut::MemberTable& table,
                                  std::u16string_view accessorErrorInterface,
                                  const plat::aut::MemberInfo& member, Run&& run) {
    for (const Entry& entry : entries) {
        if (entry.dispid != member.dispid || entry.kind != member.kind) continue;
        const MemberForm form = FormOf(member.kind);
        const ComMember who{className, table.interfaceName,
                            member.traceName.empty() ? member.name : member.traceName, form,
                            form == MemberForm::Method ? std::u16string_view() : accessorErrorInterface};
        return RunComMember(who, [&] { return run(entry); });
    }
    return plat::aut::DISP_E_MEMBERNOTFOUND;
}

}  // namespace vuna::detail

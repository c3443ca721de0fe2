#pragma once

#include "automation/Application.h"
#include "automation/ComFrame.h"

namespace vuna {

// The Application class: each member one call of its application object, with the conversions
// of the type library (flags, -1 for true, new objects for every object result).
class CComApplication : public ComObject<vna::Application> {
public:
    static constexpr char kClassTag = 0;
    static constexpr std::u16string_view kClassName = u"Application";

    // Takes held.
    explicit CComApplication(vna::Application* held);

    // The class factory: a new object over a new application object on the registered frame.
    // An outer object is refused (CLASS_E_NOAGGREGATION); without a frame the call fails (E_FAIL).
    static plat::aut::HRESULT CreateInstance(plat::aut::DispatchObject* outer,
                                             plat::aut::Ref<plat::aut::DispatchObject>& out);

protected:
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member,
                                    std::vector<plat::aut::Variant>& args,
                                    plat::aut::Variant& result) override;
};

}  // namespace vuna

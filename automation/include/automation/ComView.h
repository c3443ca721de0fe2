#pragma once

#include "automation/ComFrame.h"
#include "automation/View.h"

namespace vuna {

// The View class: each member one call of its view object, with the COM conversions (flags,
// lines widened with their sign, the low 32 bits of numbers, typed arrays, objects in VARIANTs).
class CComView : public ComObject<vna::View> {
public:
    static constexpr char kClassTag = 0;
    static constexpr std::u16string_view kClassName = u"View";

    explicit CComView(vna::View* held);

protected:
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member,
                                    std::vector<plat::aut::Variant>& args,
                                    plat::aut::Variant& result) override;
};

}  // namespace vuna

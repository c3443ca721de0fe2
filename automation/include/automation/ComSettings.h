#pragma once

#include "automation/ComFrame.h"
#include "automation/Settings.h"

namespace vuna {

// The Settings class: each member one call of its settings object. Errors of methods name
// ISettings, those of the accessors IApplication.
class CComSettings : public ComObject<vna::Settings> {
public:
    static constexpr char kClassTag = 0;
    static constexpr std::u16string_view kClassName = u"Settings";

    explicit CComSettings(vna::Settings* held);

protected:
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member,
                                    std::vector<plat::aut::Variant>& args,
                                    plat::aut::Variant& result) override;
};

}  // namespace vuna

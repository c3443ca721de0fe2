#pragma once

#include "automation/ComFrame.h"
#include "automation/MarshalTest.h"

namespace vuna {

// The MarshalTest class: every member inside the frame, around one call of its object.
class CComMarshalTest : public ComObject<vna::MarshalTest> {
public:
    static constexpr char kClassTag = 0;
    static constexpr std::u16string_view kClassName = u"MarshalTest";

    explicit CComMarshalTest(vna::MarshalTest* held);

protected:
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member,
                                    std::vector<plat::aut::Variant>& args,
                                    plat::aut::Variant& result) override;
};

}  // namespace vuna

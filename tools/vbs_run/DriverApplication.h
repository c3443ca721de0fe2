#pragma once

#include <cstdint>
#include <functional>

#include "platform/automation/DispatchObject.h"

namespace vbsrun {

// The driver's own "Application": what test scripts need of the program, no more.
//   WriteMessage(Message, Type = 0)  prints "message <text>"
//   CreateMarshalTest, CreateGraphData, CreateFileWriter  new objects of the real classes
//   CreateFilterSetting  a new filter record, which a script cannot make otherwise
//   Sleep(ms)  waits in slices, ending early with the stop error when told to stop
class DriverApplication : public plat::aut::DispatchObject {
public:
    static constexpr char kClassTag = 0;
    explicit DriverApplication(std::function<bool()> stopCheck);

protected:
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member,
                                    std::vector<plat::aut::Variant>& args,
                                    plat::aut::Variant& result) override;

private:
    std::function<bool()> m_stopCheck;
};

}  // namespace vbsrun

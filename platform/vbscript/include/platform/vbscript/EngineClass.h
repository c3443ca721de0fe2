#pragma once

#include <memory>

#include "platform/automation/DispatchObject.h"
#include "platform/automation/Guid.h"
#include "platform/automation/Ref.h"
#include "platform/vbscript/ScriptEngine.h"

namespace plat::vbs {

inline constexpr plat::aut::Guid kClsidVBScript{
    0xB54F3741, 0x5B07, 0x11CF, {0xA4, 0xB0, 0x00, 0xAA, 0x00, 0x4A, 0x55, 0xE8}};

// The engine as a class of the registry, created by the ProgID "VBScript": the object a script
// host asks for and then drives through the engine it holds. It has no members of its own.
class EngineObject : public plat::aut::DispatchObject {
public:
    static constexpr char kClassTag = 0;

    static plat::aut::Ref<EngineObject> Create();
    const std::shared_ptr<ScriptEngine>& Engine() const { return m_engine; }

protected:
    EngineObject();
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member,
                                    std::vector<plat::aut::Variant>& args,
                                    plat::aut::Variant& result) override;

private:
    std::shared_ptr<ScriptEngine> m_engine;
};

// Enters "VBScript" (and "VBScript.1") into the process's class registry.
void RegisterEngineClass();

}  // namespace plat::vbs

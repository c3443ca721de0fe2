/*
 * Makes the script engine creatable through the class registry: RegisterEngineClass hands over a
 * factory, and each object the factory makes gets a ScriptEngine of its own.
 */
#include "platform/vbscript/EngineClass.h"

#include "platform/automation/ClassRegistry.h"

namespace plat::vbs {

using namespace plat::aut;

namespace {

constexpr MemberTable kEngineTable{
    u"IActiveScript", {0xBB1A2AE1, 0xA4F9, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}}, {}};

}  // namespace

EngineObject::EngineObject()
    : DispatchObject(kEngineTable, &kClassTag), m_engine(std::make_shared<ScriptEngine>()) {}

Ref<EngineObject> EngineObject::Create() { return Ref<EngineObject>(new EngineObject()); }

// kEngineTable lists no members, so there is nothing to dispatch to.
HRESULT EngineObject::invokeMember(const MemberInfo&, std::vector<Variant>&, Variant&) {
    return DISP_E_MEMBERNOTFOUND;
}

void RegisterEngineClass() {
    ClassRegistry::Instance().Register(u"VBScript", kClsidVBScript, true, [](Ref<DispatchObject>& out) {
        out = EngineObject::Create();
        return S_OK;
    });
}

}  // namespace plat::vbs

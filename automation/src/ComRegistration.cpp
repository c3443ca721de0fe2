#include "automation/ComApplication.h"
#include "automation/ComTables.h"
#include "automation/ScriptHost.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/vbscript/EngineClass.h"

namespace vuna {

void RegisterAutomationClasses() {
    struct Entry {
        const char16_t* progId;
        const plat::aut::Guid& clsid;
        bool creatable;
    };
    // The two creatable classes get their factories after the table.
    const Entry entries[] = {
        {u"Vuna.Application", kClsidApplication, true},  {u"Vuna.View", kClsidView, false},
        {u"Vuna.Settings", kClsidSettings, false},       {u"Vuna.FileWriter", kClsidFileWriter, false},
        {u"Vuna.MarshalTest", kClsidMarshalTest, false}, {u"Vuna.ScriptHost", kClsidScriptHost, true},
    };
    plat::aut::ClassRegistry& registry = plat::aut::ClassRegistry::Instance();
    for (const Entry& e : entries) registry.Register(e.progId, e.clsid, e.creatable);
    registry.Register(u"Vuna.Application", kClsidApplication, true,
                      [](plat::aut::Ref<plat::aut::DispatchObject>& out) {
                          return CComApplication::CreateInstance(nullptr, out);
                      });
    registry.Register(u"Vuna.ScriptHost", kClsidScriptHost, true,
                      [](plat::aut::Ref<plat::aut::DispatchObject>& out) {
                          return CScriptHost::CreateInstance(nullptr, out);
                      });
    // The engine the host creates by its ProgID.
    plat::vbs::RegisterEngineClass();
}

}  // namespace vuna

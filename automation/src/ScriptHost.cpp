/*
 * Hosts a script engine behind a dispatch object and passes the engine's questions and errors on
 * to the program. CreateEngine comes first: it builds the engine, makes this object its site and
 * registers this object under a name, while the calls that add items, code or scriptlets fail
 * until it has succeeded. Scripts reach the host through invokeMember; the engine comes back
 * through GetItemInfo for named objects, onScriptError for errors and the two box methods for user
 * interaction. CloseEngine ends the cycle, and a new CreateEngine may follow.
 */
#include "automation/ScriptHost.h"

#include "automation/ComTables.h"
#include "automation/ScriptErrorList.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Hresult.h"
#include "platform/controls/MessageBox.h"
#include "platform/vbscript/EngineClass.h"

namespace vuna {

using namespace plat::aut;

namespace {

class LayerUi : public ScriptHostUi {
public:
    int32_t MessageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) override {
        return plat::MessageBox(plat::Hwnd(), text, caption, type);
    }
    std::u16string InputBox(std::u16string_view, std::u16string_view,
                            std::u16string_view defaultText) override {
        return std::u16string(defaultText);
    }
};

}  // namespace

// A function-local static is built on first use and lives until the process ends, so hosts can
// keep the plain pointer.
ScriptHostUi& DefaultScriptHostUi() {
    static LayerUi ui;
    return ui;
}

// A null ui is replaced here, because the other methods call through m_ui without testing it.
CScriptHost::CScriptHost(ScriptHostUi* ui)
    : DispatchObject(ScriptHostTable(), &kClassTag), m_ui(ui ? ui : &DefaultScriptHostUi()) {}

CScriptHost::~CScriptHost() { CloseEngine(); }

Ref<CScriptHost> CScriptHost::Create(ScriptHostUi* ui) { return Ref<CScriptHost>(new CScriptHost(ui)); }

HRESULT CScriptHost::CreateInstance(DispatchObject* outer, Ref<DispatchObject>& out) {
    if (outer) return CLASS_E_NOAGGREGATION;
    out = Create();
    return S_OK;
}

// close() has to run before the references go, since it needs a living engine. With no engine this
// does nothing, so the destructor, ReleaseObjects and CreateEngine can call it in any state.
// Entries in m_items are left alone.
void CScriptHost::CloseEngine() {
    if (m_engine) m_engine->close();
    m_engine.reset();
    m_engineObject.reset();
}

// Any earlier engine is closed first, even if the new one then fails. An unknown progId fails
// silently; the message box appears only when the class is known but its object can't be created.
// An object that is not an EngineObject also ends in E_FAIL.
HRESULT CScriptHost::CreateEngine(std::u16string_view progId) {
    CloseEngine();
    ClassRegistry& registry = ClassRegistry::Instance();
    Guid clsid{};
    if (Failed(registry.CLSIDFromProgID(progId, clsid))) return E_FAIL;
    Ref<DispatchObject> created;
    bool ok = Succeeded(registry.CreateInstance(clsid, created)) && created;
    if (!ok) m_ui->MessageBox(kEngineFailedText, kEngineFailedCaption, plat::MB_OK | plat::MB_ICONWARNING);
    plat::vbs::EngineObject* engineObject =
        ok ? DispatchCast<plat::vbs::EngineObject>(created.get()) : nullptr;
    ok = engineObject != nullptr;
    if (ok) {
        m_engineObject = created;
        m_engine = engineObject->Engine();
        m_engine->setSite(*this);
    }
    // The entry must exist before the engine hears the name, so that GetItemInfo can already
    // answer for it. On failure it is taken out again and the half-started engine is closed.
    m_items.try_emplace(kScriptHostItem, this);
    if (ok && Succeeded(m_engine->addNamedItem(kScriptHostItem, kScriptItemFlags)) &&
        Succeeded(m_engine->setState(plat::vbs::ScriptState::Started)))
        return S_OK;
    m_items.erase(kScriptHostItem);
    CloseEngine();
    return E_FAIL;
}

// The result is cleared first, so a refused class, an unknown id and a failed creation all give
// E_FAIL with a null object.
HRESULT CScriptHost::CreateObject(std::u16string_view progId, Ref<DispatchObject>& out) {
    out.reset();
    // As a local server would: only the program's own classes.
    ClassRegistry& registry = ClassRegistry::Instance();
    Guid clsid{};
    Ref<DispatchObject> object;
    if (ClassRegistry::IsOwnProgId(progId) && Succeeded(registry.CLSIDFromProgID(progId, clsid)) &&
        Succeeded(registry.CreateInstance(clsid, object)))
        out = std::move(object);
    return out ? S_OK : E_FAIL;
}

// A name already in the map keeps its first object, as try_emplace does not overwrite. The
// inserted flag limits the rollback to an entry made by this call, so a failed repeat does not
// remove the older one.
HRESULT CScriptHost::AddScriptItem(std::u16string_view name, DispatchObject* object) {
    if (!m_engine || !object) return E_FAIL;
    const std::u16string key(name);
    const bool inserted = m_items.try_emplace(key, object).second;
    if (Succeeded(m_engine->addNamedItem(name, kScriptItemFlags)) &&
        Succeeded(m_engine->setState(plat::vbs::ScriptState::Connected)))
        return S_OK;
    if (inserted) m_items.erase(key);
    return E_FAIL;
}

// startLine is the number given to the first line of the text. ScriptingEngine passes running
// numbers here, so that a line reported later identifies one file among many.
HRESULT CScriptHost::AddScriptCode(std::u16string_view code, int32_t startLine) {
    if (!m_engine) return E_FAIL;
    // The engine may be dropped by the script itself (ReleaseObjects): keep it for the call.
    const std::shared_ptr<plat::vbs::ScriptEngine> engine = m_engine;
    return Succeeded(engine->parseScriptText(code, startLine, kScriptTextFlags)) ? S_OK : E_FAIL;
}

HRESULT CScriptHost::AddScriptlet(std::u16string_view defaultName, std::u16string_view code,
                                  std::u16string_view itemName, std::u16string_view eventName) {
    (void)defaultName;
    if (!m_engine) return E_FAIL;
    const std::shared_ptr<plat::vbs::ScriptEngine> engine = m_engine;
    return Succeeded(engine->addScriptlet(code, itemName, eventName, 0)) ? S_OK : E_FAIL;
}

HRESULT CScriptHost::Display(std::u16string_view text) {
    m_ui->MessageBox(text, kDisplayCaption, plat::MB_OK);
    return S_OK;
}

HRESULT CScriptHost::GetScript(Ref<DispatchObject>& out) {
    out.reset();
    if (!m_engine) return E_FAIL;
    out = Ref<DispatchObject>(m_engine->scriptDispatch());
    return S_OK;
}

HRESULT CScriptHost::ReleaseObjects() {
    CloseEngine();
    return S_OK;
}

// S_FALSE is itself a success code, so a caller has to compare with S_OK to tell the answers
// apart.
HRESULT CScriptHost::InterfaceSupportsErrorInfo(const Guid& iid) const {
    return iid == ApplicationTable().iid ? S_OK : S_FALSE;
}

HRESULT CScriptHost::GetLCID(uint32_t& lcid) const {
    lcid = 9;
    return S_OK;
}

// The mask says which outputs are wanted. Each wanted pointer is checked and nulled before the
// lookup, so an unknown name returns TYPE_E_ELEMENTNOTFOUND with null outputs.
HRESULT CScriptHost::GetItemInfo(std::u16string_view name, uint32_t mask, DispatchObject** object,
                                 const MemberTable** typeInfo) {
    if (mask & kScriptInfoTypeInfo) {
        if (!typeInfo) return E_INVALIDARG;
        *typeInfo = nullptr;
    }
    if (mask & kScriptInfoUnknown) {
        if (!object) return E_INVALIDARG;
        *object = nullptr;
    }
    DispatchObject* item = FindNamedItem(name);
    if (!item) return TYPE_E_ELEMENTNOTFOUND;
    if (mask & kScriptInfoTypeInfo) {
        // The class information is the object's member table.
        if (Failed(item->GetTypeInfo(0, typeInfo))) return E_FAIL;
    }
    // The reference is added last, after every step that can fail; otherwise a failed type request
    // would leak it. The caller has to release it.
    if (mask & kScriptInfoUnknown) {
        item->AddRef();
        *object = item;
    }
    return S_OK;
}

HRESULT CScriptHost::GetDocVersionString(std::u16string&) const { return E_NOTIMPL; }

// Returns the pointer without adding a reference, or null for an unknown name; GetItemInfo adds
// the one its caller receives.
DispatchObject* CScriptHost::FindNamedItem(std::u16string_view name) const {
    const auto it = m_items.find(std::u16string(name));
    return it == m_items.end() ? nullptr : it->second;
}

// Errors go to the process-wide list, not to this object. The engine's own description wins; the
// text for scode fills in only when that is empty and scode is non-zero. File and Resolved are not
// set here, because the host does not know which file a line belongs to.
void CScriptHost::onScriptError(int32_t line, int32_t column, std::u16string_view sourceLine,
                                std::u16string_view description, std::u16string_view source, int32_t scode) {
    ScriptError error;
    error.Line = line;
    error.Column = column;
    error.SourceText = sourceLine;
    error.Description = description;
    if (error.Description.empty() && scode != 0) error.Description = HresultText(scode);
    error.Source = source;
    ScriptErrorList::Instance().Append(std::move(error));
}

int32_t CScriptHost::messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) {
    return m_ui->MessageBox(text, caption, type);
}

std::u16string CScriptHost::inputBox(std::u16string_view prompt, std::u16string_view title,
                                     std::u16string_view defaultText) {
    return m_ui->InputBox(prompt, title, defaultText);
}

// The dispatch ids must agree with the host's member table. Arguments are read by position without
// a count check, so args must already be filled: id 5 reads four values, id 1 reads one.
HRESULT CScriptHost::invokeMember(const MemberInfo& member, std::vector<Variant>& args, Variant& result) {
    Ref<DispatchObject> object;
    HRESULT hr = S_OK;
    switch (member.dispid) {
        case 1:
            return CreateEngine(args[0].Text());
        case 2:
            hr = CreateObject(args[0].Text(), object);
            // The result is set on failure too; object is null then, and hr carries the outcome.
            result = Variant::Dispatch(object.get());
            return hr;
        case 3:
            return AddScriptItem(args[0].Text(), args[1].Object());
        case 4:
            return AddScriptCode(args[0].Text(), int32_t(args[1].IntValue()));
        case 5:
            return AddScriptlet(args[0].Text(), args[1].Text(), args[2].Text(), args[3].Text());
        case 6:
            return Display(args[0].Text());
        case 7:
            hr = GetScript(object);
            result = Variant::Dispatch(object.get());
            return hr;
        case 8:
            return ReleaseObjects();
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace vuna

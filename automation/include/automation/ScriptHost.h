#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/DispatchObject.h"
#include "platform/automation/Ref.h"
#include "platform/vbscript/ScriptEngine.h"

namespace vuna {

inline constexpr char16_t kScriptHostItem[] = u"ScriptHost";
inline constexpr char16_t kEngineFailedText[] =
    u"Create of script engine failed (check registration of VBScript.dll)\r\nScripting will not be "
    u"available!";
inline constexpr char16_t kEngineFailedCaption[] = u"Create of script engine failed";
inline constexpr char16_t kDisplayCaption[] = u"ScriptHost";

// The flags of the named items and of the script text the host adds.
inline constexpr uint32_t kScriptItemFlags = 14;    // visible, source, global members
inline constexpr uint32_t kScriptTextFlags = 0x42;  // visible, persistent

// What GetItemInfo is asked for.
inline constexpr uint32_t kScriptInfoUnknown = 1;
inline constexpr uint32_t kScriptInfoTypeInfo = 2;

// Where the host's message boxes and the scripts' boxes go; tests put their own.
class ScriptHostUi {
public:
    virtual ~ScriptHostUi() = default;
    virtual int32_t MessageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) = 0;
    virtual std::u16string InputBox(std::u16string_view prompt, std::u16string_view title,
                                    std::u16string_view defaultText) = 0;
};
// The layer's message box without owner window. The layer has no input dialog yet: InputBox
// answers with its default text.
ScriptHostUi& DefaultScriptHostUi();

// The program's script host: creates an engine by ProgID, is its site, hands it the named
// objects and the script text, and records the errors it reports in ScriptErrorList.
class CScriptHost : public plat::aut::DispatchObject, private plat::vbs::ScriptSite {
public:
    static constexpr char kClassTag = 0;
    static constexpr std::u16string_view kClassName = u"ScriptHost";

    static plat::aut::Ref<CScriptHost> Create(ScriptHostUi* ui = nullptr);
    // The registry's factory: an outer object is refused with CLASS_E_NOAGGREGATION.
    static plat::aut::HRESULT CreateInstance(plat::aut::DispatchObject* outer,
                                             plat::aut::Ref<plat::aut::DispatchObject>& out);

    // IScriptHost; failures are E_FAIL.
    plat::aut::HRESULT CreateEngine(std::u16string_view progId);
    plat::aut::HRESULT CreateObject(std::u16string_view progId,
                                    plat::aut::Ref<plat::aut::DispatchObject>& out);
    plat::aut::HRESULT AddScriptItem(std::u16string_view name, plat::aut::DispatchObject* object);
    plat::aut::HRESULT AddScriptCode(std::u16string_view code, int32_t startLine);
    plat::aut::HRESULT AddScriptlet(std::u16string_view defaultName, std::u16string_view code,
                                    std::u16string_view itemName, std::u16string_view eventName);
    plat::aut::HRESULT Display(std::u16string_view text);
    plat::aut::HRESULT GetScript(plat::aut::Ref<plat::aut::DispatchObject>& out);
    plat::aut::HRESULT ReleaseObjects();

    // Only the application's interface leaves error information; the host's own methods never do.
    plat::aut::HRESULT InterfaceSupportsErrorInfo(const plat::aut::Guid& iid) const override;

    // The site.
    plat::aut::HRESULT GetLCID(uint32_t& lcid) const;
    // mask: kScriptInfoUnknown and kScriptInfoTypeInfo; object gets a new reference.
    plat::aut::HRESULT GetItemInfo(std::u16string_view name, uint32_t mask,
                                   plat::aut::DispatchObject** object,
                                   const plat::aut::MemberTable** typeInfo);
    plat::aut::HRESULT GetDocVersionString(std::u16string& version) const;
    // Borrowed: the entry of exactly that name, or null.
    plat::aut::DispatchObject* FindNamedItem(std::u16string_view name) const;

    bool HasEngine() const { return m_engine != nullptr; }
    const std::map<std::u16string, plat::aut::DispatchObject*>& NamedItems() const { return m_items; }
    plat::vbs::ScriptEngine* Engine() const { return m_engine.get(); }
    void SetUi(ScriptHostUi* ui) { m_ui = ui ? ui : &DefaultScriptHostUi(); }

protected:
    explicit CScriptHost(ScriptHostUi* ui);
    ~CScriptHost() override;
    plat::aut::HRESULT invokeMember(const plat::aut::MemberInfo& member,
                                    std::vector<plat::aut::Variant>& args,
                                    plat::aut::Variant& result) override;

private:
    void CloseEngine();
    // ScriptSite
    plat::aut::DispatchObject* lookupItem(std::u16string_view name) override { return FindNamedItem(name); }
    void onScriptError(int32_t line, int32_t column, std::u16string_view sourceLine,
                       std::u16string_view description, std::u16string_view source, int32_t scode) override;
    int32_t messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) override;
    std::u16string inputBox(std::u16string_view prompt, std::u16string_view title,
                            std::u16string_view defaultText) override;
    uint32_t lcid() const override { return 9; }

    ScriptHostUi* m_ui;
    // The parse interface and the engine are one object here; a running engine that is
    // dropped lives until its outermost call returns.
    std::shared_ptr<plat::vbs::ScriptEngine> m_engine;
    plat::aut::Ref<plat::aut::DispatchObject> m_engineObject;
    std::map<std::u16string, plat::aut::DispatchObject*> m_items;  // no references held
};

}  // namespace vuna

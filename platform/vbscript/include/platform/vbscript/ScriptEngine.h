#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/DispatchObject.h"
#include "platform/automation/Hresult.h"
#include "platform/automation/Ref.h"
#include "platform/automation/Variant.h"

namespace plat::vbs {

class Evaluator;
struct ScriptError;

// An error the engine has already told its site of.
constexpr plat::aut::HRESULT SCRIPT_E_REPORTED = plat::aut::MakeHresult(0x80020101);
constexpr plat::aut::HRESULT E_UNEXPECTED_STATE = plat::aut::MakeHresult(0x8000FFFF);

// The stop refusal's text and code: a script told to stop ends with them.
inline constexpr char16_t kStopText[] = u"Macro execution is stopped!";
constexpr plat::aut::HRESULT kStopCode = plat::aut::E_FAIL;

// What the host gives the engine.
class ScriptSite {
public:
    virtual ~ScriptSite() = default;
    // The object of a named item; null when the host has none.
    virtual plat::aut::DispatchObject* lookupItem(std::u16string_view name) {
        (void)name;
        return nullptr;
    }
    // line: the text's start line plus the zero-based line within it; column zero-based.
    virtual void onScriptError(int32_t line, int32_t column, std::u16string_view sourceLine,
                               std::u16string_view description, std::u16string_view source,
                               int32_t scode) = 0;
    // MsgBox and InputBox of the scripts: a site without a user interface answers OK and the
    // default text.
    virtual int32_t messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) {
        (void)text, (void)caption, (void)type;
        return 1;
    }
    virtual std::u16string inputBox(std::u16string_view prompt, std::u16string_view title,
                                    std::u16string_view defaultText) {
        (void)prompt, (void)title;
        return std::u16string(defaultText);
    }
    virtual uint32_t lcid() const { return 9; }
};

enum NamedItemFlag : uint32_t { kItemIsVisible = 2, kItemIsSource = 4, kItemGlobalMembers = 8 };
enum class ScriptState : uint8_t { Uninitialized, Started, Connected, Closed };

struct ProcedureInfo {
    std::u16string name;  // as declared
    int32_t paramCount = 0;
    bool isFunction = false;
    int32_t line = 0;  // in the engine's numbering
};

// The engine the script host drives: texts share one global namespace until close(). A host
// that holds it in a shared_ptr may drop it during a call into it: the call keeps it alive.
class ScriptEngine : public std::enable_shared_from_this<ScriptEngine> {
public:
    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    void setSite(ScriptSite& site) { m_site = &site; }
    plat::aut::HRESULT addNamedItem(std::u16string_view name, uint32_t flags);
    plat::aut::HRESULT setState(ScriptState state);
    ScriptState state() const { return m_state; }
    // Compiles the text, then runs its global code. A compile error adds nothing of the text;
    // a run-time error keeps its procedures. SCRIPT_E_REPORTED after an error told to the site.
    plat::aut::HRESULT parseScriptText(std::u16string_view text, int32_t startLine, uint32_t flags);
    // Compiles Sub <item>_<event> with the code as its body; nothing fires it.
    plat::aut::HRESULT addScriptlet(std::u16string_view code, std::u16string_view itemName,
                                    std::u16string_view eventName, int32_t startLine);
    std::vector<ProcedureInfo> globalProcedures() const;
    // Members: the global procedures, in definition order (DISPID 1, 2 …).
    plat::aut::DispatchObject* scriptDispatch();
    // Asked at every loop back-edge and procedure entry; true ends the script.
    void setInterruptCheck(std::function<bool()> check);
    // Closing while a script runs (a script that closes its own engine) waits until the
    // outermost call into the engine returns.
    plat::aut::HRESULT close();
    bool running() const;

    // The dispatch's call: runs the procedure, reporting its errors to the site.
    plat::aut::HRESULT callProcedure(std::u16string_view name, const std::vector<plat::aut::Variant>& args,
                                     plat::aut::Variant& result);

private:
    class Dispatch;
    class Host;
    class Entry;
    void finishClose();
    void report(const ScriptError& error, std::u16string_view text, int32_t startLine);
    void reportStop();
    void syncDispatch();

    ScriptSite* m_site = nullptr;
    ScriptState m_state = ScriptState::Uninitialized;
    std::unique_ptr<Evaluator> m_evaluator;
    std::function<bool()> m_interrupt;
    std::vector<std::pair<std::u16string, uint32_t>> m_items;
    plat::aut::Ref<Dispatch> m_dispatch;
    std::unique_ptr<Host> m_host;
    int32_t m_depth = 0;
    bool m_closePending = false;
};

}  // namespace plat::vbs

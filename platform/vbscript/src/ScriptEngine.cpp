/*
 * Runs script text and calls script procedures through an Evaluator, and turns script errors and
 * stops into reports to the site and an HRESULT. The engine also shows its procedures to the
 * outside as a dispatch object, which is brought up to date after each run. Parsing and calling
 * hold an Entry, which counts nested calls; a close asked for while one is active waits until the
 * outermost ends, because closing replaces the evaluator. Closed is final.
 */
#include "platform/vbscript/ScriptEngine.h"

#include "platform/vbscript/Errors.h"
#include "platform/vbscript/Evaluator.h"
#include "platform/vbscript/Lexer.h"
#include "platform/vbscript/Parser.h"

namespace plat::vbs {

using namespace plat::aut;

namespace {

std::u16string_view LineOf(std::u16string_view text, int32_t line) {
    size_t start = 0;
    for (int32_t k = 0; k < line && start < text.size(); ++k) {
        const size_t eol = text.find_first_of(u"\r\n", start);
        if (eol == std::u16string_view::npos) return {};
        start = eol + (text.substr(eol, 2) == u"\r\n" ? 2 : 1);
    }
    if (start >= text.size()) return {};
    const size_t eol = text.find_first_of(u"\r\n", start);
    return text.substr(start, eol == std::u16string_view::npos ? std::u16string_view::npos : eol - start);
}

// The table lives in its own base, so that it exists before DispatchObject takes a reference to it.
struct DispatchTable {
    MemberTable table{u"IScriptGlobals", Guid{}, {}};
    // Growing a deque at its end leaves the existing elements where they are, so names and
    // parameter lists keep their place as procedures are added.
    std::deque<std::u16string> names;
    std::deque<std::vector<ParamInfo>> params;
    std::vector<MemberInfo> members;
};

}  // namespace

// Others may hold a reference to this object for longer than the engine lives, so it keeps a plain
// pointer that detach clears; a call after that returns E_UNEXPECTED_STATE.
class ScriptEngine::Dispatch : private DispatchTable, public DispatchObject {
public:
    explicit Dispatch(ScriptEngine* engine) : DispatchObject(table, &kClassTag), m_engine(engine) {}
    static constexpr int kClassTag = 0;

    // A new name gets the next DISPID; a redefined one keeps its own.
    void sync(const std::vector<std::shared_ptr<Procedure>>& procedures) {
        // Members are matched to procedures by position, not by name, so the list must keep its
        // order and grow only at the end. The third procedure gets DISPID 3 and keeps it.
        for (size_t k = 0; k < procedures.size(); ++k) {
            const Procedure& p = *procedures[k];
            std::vector<ParamInfo> list(p.params.size(), ParamInfo{u"", ParamType::Variant, {}});
            if (k < members.size()) {
                params[k] = std::move(list);
                names[k] = p.name;
                members[k].params = params[k];
                members[k].name = names[k];
                continue;
            }
            names.push_back(p.name);
            params.push_back(std::move(list));
            members.push_back(
                MemberInfo{DispId(k + 1), names.back(), kMethod, params.back(), ParamType::Variant, {}, {}});
        }
        // Every name's storage may have moved with the vector.
        for (size_t k = 0; k < members.size(); ++k) {
            members[k].name = names[k];
            members[k].params = params[k];
        }
        table.members = members;
    }
    void detach() { m_engine = nullptr; }

protected:
    HRESULT invokeMember(const MemberInfo& member, std::vector<Variant>& args, Variant& result) override {
        if (!m_engine) return E_UNEXPECTED_STATE;
        // Calls from outside take the same way in as the host's own, so the depth count, the
        // closed check and error reporting apply to them too.
        return m_engine->callProcedure(member.name, args, result);
    }

private:
    ScriptEngine* m_engine;
};

// The named items the engine was told of, looked up at the site by the name as it was added.
class ScriptEngine::Host : public EvaluatorHost {
public:
    explicit Host(ScriptEngine& engine) : m_engine(engine) {}

    DispatchObject* namedItem(const std::u16string& folded) override {
        if (!m_engine.m_site) return nullptr;
        for (const auto& [name, flags] : m_engine.m_items) {
            // Names compare in folded form, but the site is asked with the spelling it gave when
            // adding the item.
            if (FoldName(name) == folded) return m_engine.m_site->lookupItem(name);
        }
        return nullptr;
    }
    std::vector<DispatchObject*> globalMemberItems() override {
        std::vector<DispatchObject*> out;
        if (!m_engine.m_site) return out;
        // The objects come out in the order the items were added; an item the site can't supply is
        // left out.
        for (const auto& [name, flags] : m_engine.m_items) {
            if ((flags & kItemGlobalMembers) == 0) continue;
            if (DispatchObject* object = m_engine.m_site->lookupItem(name)) out.push_back(object);
        }
        return out;
    }
    int32_t messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) override {
        // Without a site the message box answers 1 and the input box returns its default text, so
        // a script can go on without a user interface.
        return m_engine.m_site ? m_engine.m_site->messageBox(text, caption, type) : 1;
    }
    std::u16string inputBox(std::u16string_view prompt, std::u16string_view title,
                            std::u16string_view defaultText) override {
        return m_engine.m_site ? m_engine.m_site->inputBox(prompt, title, defaultText)
                               : std::u16string(defaultText);
    }

private:
    ScriptEngine& m_engine;
};

// One call into the engine: keeps a shared engine alive and runs a close asked for meanwhile
// when the outermost call ends.
class ScriptEngine::Entry {
public:
    // The lock yields an empty pointer, not an exception, when no shared_ptr owns the engine, so
    // an engine held in another way works too.
    explicit Entry(ScriptEngine& engine) : m_engine(engine), m_keep(engine.weak_from_this().lock()) {
        ++m_engine.m_depth;
    }
    ~Entry() {
        // The body of a destructor runs before its members are destroyed, so m_keep still holds a
        // shared engine while finishClose works on it.
        if (--m_engine.m_depth == 0 && m_engine.m_closePending) m_engine.finishClose();
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    ScriptEngine& m_engine;
    std::shared_ptr<ScriptEngine> m_keep;
};

ScriptEngine::ScriptEngine()
    : m_evaluator(std::make_unique<Evaluator>()), m_host(std::make_unique<Host>(*this)) {
    m_evaluator->setHost(m_host.get());
}

// Detaches the dispatch object, so that a reference still held elsewhere can't reach the destroyed
// engine.
ScriptEngine::~ScriptEngine() { finishClose(); }

HRESULT ScriptEngine::addNamedItem(std::u16string_view name, uint32_t flags) {
    if (name.empty()) return E_INVALIDARG;
    if (m_state == ScriptState::Closed) return E_UNEXPECTED_STATE;
    // A name told again keeps its place in the order of the global members.
    for (auto& [known, knownFlags] : m_items) {
        if (FoldName(known) == FoldName(name)) {
            // Flags only gain bits: a name added with 1 and again with 2 ends up with 3.
            knownFlags |= flags;
            return S_OK;
        }
    }
    m_items.emplace_back(std::u16string(name), flags);
    return S_OK;
}

bool ScriptEngine::running() const { return m_depth > 0; }

HRESULT ScriptEngine::setState(ScriptState state) {
    // A pending close counts as closed already, so no state change can slip in before it is
    // carried out.
    if (m_state == ScriptState::Closed || m_closePending) return E_UNEXPECTED_STATE;
    if (state == ScriptState::Closed) return close();
    m_state = state;
    return S_OK;
}

void ScriptEngine::setInterruptCheck(std::function<bool()> check) {
    // A copy is kept because finishClose makes a new evaluator, which has to be given the check
    // again.
    m_interrupt = check;
    m_evaluator->setInterruptCheck(std::move(check));
}

void ScriptEngine::report(const ScriptError& error, std::u16string_view text, int32_t startLine) {
    if (!m_site) return;
    const int32_t line = error.line < 0 ? 0 : error.line;
    m_site->onScriptError(startLine + line, error.column < 0 ? 0 : error.column, LineOf(text, line),
                          error.description, error.source, ScodeOf(error.number));
}

void ScriptEngine::reportStop() {
    if (!m_site) return;
    // A stop is caught without a ScriptError to read, so its position comes from the place the
    // evaluator recorded.
    const ErrorPlace& place = m_evaluator->place();
    const int32_t startLine = place.source ? place.source->startLine : 0;
    const std::u16string_view text =
        place.source ? std::u16string_view(place.source->text) : std::u16string_view();
    m_site->onScriptError(startLine + place.line, place.column, LineOf(text, place.line), kStopText, u"",
                          kStopCode);
}

HRESULT ScriptEngine::parseScriptText(std::u16string_view text, int32_t startLine, uint32_t flags) {
    (void)flags;
    if (m_state == ScriptState::Closed || m_closePending) return E_UNEXPECTED_STATE;
    const Entry entry(*this);
    std::unique_ptr<Program> program;
    try {
        program = Parse(text, startLine);
    } catch (const ScriptError& error) {
        // Nothing has run at this point, so the place comes from the error itself and the dispatch
        // object needs no update.
        report(error, text, startLine);
        return SCRIPT_E_REPORTED;
    }
    try {
        m_evaluator->run(*program);
        syncDispatch();
    } catch (const ScriptError& error) {
        // Synced on the failing paths as well, so that procedures the evaluator already holds can
        // be called through the dispatch object.
        syncDispatch();
        const ErrorPlace& place = m_evaluator->place();
        // The failing line may belong to a procedure from an earlier text, so the recorded source
        // is preferred to the one being run.
        report(error, place.source ? std::u16string_view(place.source->text) : text,
               place.source ? place.source->startLine : startLine);
        return SCRIPT_E_REPORTED;
    } catch (const ScriptStop&) {
        syncDispatch();
        reportStop();
        return SCRIPT_E_REPORTED;
    }
    return S_OK;
}

HRESULT ScriptEngine::addScriptlet(std::u16string_view code, std::u16string_view itemName,
                                   std::u16string_view eventName, int32_t startLine) {
    std::u16string text = u"Sub ";
    text.append(itemName).append(u"_").append(eventName).append(u"\r\n");
    text.append(code).append(u"\r\nEnd Sub\r\n");
    // The added Sub line takes up one line, hence the minus one: with startLine 20 the wrapper
    // counts as 19 and the first line of the code is reported as 20.
    return parseScriptText(text, startLine - 1, 0);
}

std::vector<ProcedureInfo> ScriptEngine::globalProcedures() const {
    std::vector<ProcedureInfo> out;
    for (const auto& p : m_evaluator->procedures()) {
        out.push_back({p->name, int32_t(p->params.size()), p->isFunction, p->source->startLine + p->line});
    }
    return out;
}

void ScriptEngine::syncDispatch() {
    if (m_dispatch) m_dispatch->sync(m_evaluator->procedures());
}

// Made on first request and then reused, so later runs update the same object. The engine keeps
// its own reference; the caller gets a plain pointer.
DispatchObject* ScriptEngine::scriptDispatch() {
    if (!m_dispatch) {
        m_dispatch = Ref<Dispatch>(new Dispatch(this));
        syncDispatch();
    }
    return m_dispatch.get();
}

HRESULT ScriptEngine::callProcedure(std::u16string_view name, const std::vector<Variant>& args,
                                    Variant& result) {
    if (m_state == ScriptState::Closed || m_closePending) return E_UNEXPECTED_STATE;
    const Entry entry(*this);
    std::vector<Value> values;
    for (const Variant& a : args) values.push_back(FromVariant(a));
    try {
        // The result is assigned only when the call succeeds; after an error or a stop it keeps
        // what the caller had in it.
        result = ToVariant(m_evaluator->call(FoldName(name), std::move(values)));
    } catch (const ScriptError& error) {
        const ErrorPlace& place = m_evaluator->place();
        report(error, place.source ? std::u16string_view(place.source->text) : std::u16string_view(),
               place.source ? place.source->startLine : 0);
        return SCRIPT_E_REPORTED;
    } catch (const ScriptStop&) {
        reportStop();
        return SCRIPT_E_REPORTED;
    }
    return S_OK;
}

HRESULT ScriptEngine::close() {
    // S_OK here means only that the close was accepted. Until the outermost Entry ends,
    // m_closePending turns away new texts and calls.
    if (m_depth > 0) {
        m_closePending = true;
        return S_OK;
    }
    finishClose();
    return S_OK;
}

void ScriptEngine::finishClose() {
    m_closePending = false;
    if (m_dispatch) {
        // Detach must come before reset, because dropping this reference doesn't destroy the
        // object while others hold one.
        m_dispatch->detach();
        m_dispatch.reset();
    }
    // A fresh evaluator takes the place of the old one, so m_evaluator is never null and
    // globalProcedures can still be called on a closed engine.
    m_evaluator = std::make_unique<Evaluator>();
    m_evaluator->setInterruptCheck(m_interrupt);
    m_evaluator->setHost(m_host.get());
    m_items.clear();
    m_state = ScriptState::Closed;
}

}  // namespace plat::vbs

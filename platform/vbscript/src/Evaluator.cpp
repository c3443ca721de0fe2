/*
 * Runs parsed scripts by walking their tree: execBlock and exec carry out statements, eval and
 * evalCall compute expressions, and callProcedure gives each call a Frame of its own. Names are
 * resolved in a fixed order: variables, then procedures, then Err, then what resolveName finds in
 * the host and the library. Errors travel as ScriptError exceptions; execBlock gives them a
 * position and, under On Error Resume Next, records them in the Err fields and goes on. Globals,
 * procedures and the Err fields belong to the evaluator and outlast a single run or call, while
 * frames do not.
 */
#include "platform/vbscript/Evaluator.h"

#include <algorithm>
#include <new>

#include "Builtins.h"
#include "platform/automation/ErrorRecord.h"
#include "platform/vbscript/Errors.h"

namespace plat::vbs {
namespace {

[[noreturn]] void Fail(int32_t number) { throw MakeRuntimeError(number); }

// The native stack the evaluator's recursion may take before it reports error 28.
constexpr ptrdiff_t kStackBudget = ptrdiff_t(3) << 20;
// A second limit beside the stack budget; whichever is reached first gives error 28.
constexpr int32_t kMaxCallDepth = 100000;
constexpr size_t kMaxDimensions = 60;
constexpr int64_t kMaxElements = int64_t(1) << 31;

// Null counts as false, so If takes its Else branch on Null and Do Until keeps looping on it.
bool Truthy(const Value& v) { return v.type != VType::Null && ToBool(v); }

// The first index varies fastest. With counts 3 and 4, index (2, 1) gives 2 + 1 * 3 = 5. ReDim
// Preserve depends on this layout.
size_t Offset(const ArrayData& a, const std::vector<int64_t>& index) {
    if (index.size() != a.bounds.size()) Fail(9);
    size_t offset = 0;
    size_t stride = 1;
    for (size_t dim = 0; dim < index.size(); ++dim) {
        const ArrayBound& b = a.bounds[dim];
        const int64_t k = index[dim] - b.lower;
        // Checked for each dimension and not on the final offset: with counts 3 and 4, index (3,
        // 0) would otherwise land quietly on element (0, 1).
        if (k < 0 || k >= b.count) Fail(9);
        offset += size_t(k) * stride;
        stride *= size_t(b.count);
    }
    return offset;
}

// Arrays held in arrays copy and free recursively: their nesting stays far from the stack's end.
constexpr int32_t kMaxArrayNesting = 64;

// Puts a value into an element and keeps the array's nesting depth up to date. The limit is tested
// before anything changes, so a refused store leaves the array as it was. The depth is only ever
// raised here: after a nested array is overwritten it remains an upper limit.
void Store(ArrayData& array, size_t offset, Value v) {
    if (v.type == VType::Array) {
        const int32_t depth = v.arr->depth + 1;
        if (depth > kMaxArrayNesting) Fail(28);
        array.depth = std::max(array.depth, depth);
    }
    array.elements[offset] = std::move(v);
}

// Turns the upper bounds of a Dim or ReDim into dimensions that start at 0: (2, 3) gives counts 3
// and 4. A negative bound is error 9, too many elements error 7.
std::vector<ArrayBound> BoundsOf(const std::vector<int64_t>& uppers) {
    if (uppers.size() > kMaxDimensions) Fail(9);
    std::vector<ArrayBound> bounds;
    int64_t total = 1;
    for (int64_t upper : uppers) {
        if (upper < 0) Fail(9);
        const int64_t count = upper + 1;
        // The count is tested first, so both factors are at most 2^31 and their product, at most
        // 2^62, fits in 64 bits.
        if (count > kMaxElements || total * count > kMaxElements) Fail(7);
        total *= count;
        bounds.push_back({0, count});
    }
    return bounds;
}

size_t ElementCount(const std::vector<ArrayBound>& bounds) {
    // No dimensions means no elements; starting from 1 would give such an array one element.
    size_t total = bounds.empty() ? 0 : 1;
    for (const ArrayBound& b : bounds) total *= size_t(b.count);
    return total;
}

void Allocate(std::vector<Value>& elements, size_t count) {
    // Beyond what the machine can give, a script gets "Out of memory", never an abort.
    if (count > (size_t(1) << 31) / sizeof(Value)) Fail(7);
    try {
        elements.resize(count);
    } catch (const std::bad_alloc&) {
        Fail(7);
    } catch (const std::length_error&) {
        Fail(7);
    }
}

// Builds an array whose elements are all Empty. With no bounds it is the dynamic array of "Dim
// a()", which has no element until a ReDim.
Value MakeArray(std::vector<ArrayBound> bounds, bool fixed) {
    Value v;
    v.type = VType::Array;
    v.arr = std::make_unique<ArrayData>();
    // Has to come before the bounds are moved away in the next step.
    Allocate(v.arr->elements, ElementCount(bounds));
    v.arr->bounds = std::move(bounds);
    v.arr->fixed = fixed;
    return v;
}

using plat::aut::DispatchObject;
using plat::aut::HRESULT;
using plat::aut::Variant;

Value ObjectValue(DispatchObject* object) {
    Value v = Value::Nothing();
    v.obj = plat::aut::Ref<DispatchObject>(object);
    return v;
}

// A failed automation call as the script sees it: the call's own record when it left one, the
// language's error for the dispatch codes, else the HRESULT itself.
[[noreturn]] void FailAutomation(HRESULT hr) {
    // Taken first in any case, so that the record does not linger for a later call.
    std::optional<plat::aut::ErrorRecord> record = plat::aut::ErrorRecord::Take();
    // Codes of the form 0x800Annnn carry a script error number in their low half: 0x800A01B6 gives
    // 438.
    const bool control = (uint32_t(hr) & 0xFFFF0000u) == 0x800A0000u;
    const int32_t number = control ? int32_t(uint32_t(hr) & 0xFFFFu) : hr;
    // A record with either text wins over the table below; if only its description is missing, the
    // HRESULT's text stands in for it.
    if (record && (!record->description.empty() || !record->source.empty())) {
        ScriptError error{number, record->description, record->source, -1, -1};
        if (error.description.empty()) error.description = std::u16string(plat::aut::HresultText(hr));
        throw error;
    }
    struct Row {
        HRESULT code;
        int32_t number;
    };
    static constexpr Row kRows[] = {
        {plat::aut::DISP_E_MEMBERNOTFOUND, 438}, {plat::aut::DISP_E_UNKNOWNNAME, 438},
        {plat::aut::DISP_E_BADPARAMCOUNT, 450},  {plat::aut::DISP_E_PARAMNOTOPTIONAL, 450},
        {plat::aut::DISP_E_TYPEMISMATCH, 13},    {plat::aut::DISP_E_OVERFLOW, 6},
        {plat::aut::DISP_E_BADINDEX, 9},         {plat::aut::E_OUTOFMEMORY, 7},
    };
    for (const Row& row : kRows) {
        if (row.code == hr) Fail(row.number);
    }
    // Reached without a usable record, so the text comes from the language's own table.
    if (control) Fail(number);
    throw ScriptError{hr, std::u16string(plat::aut::HresultText(hr)), u"", -1, -1};
}

}  // namespace

// Connects the built-ins to the host. Without a host a message box answers 1, which is vbOK, and
// an input box gives back its default text, so scripts still run to their end.
struct Evaluator::Library : BuiltinContext {
    int32_t messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) override {
        return host ? host->messageBox(text, caption, type) : 1;
    }
    std::u16string inputBox(std::u16string_view prompt, std::u16string_view title,
                            std::u16string_view defaultText) override {
        return host ? host->inputBox(prompt, title, defaultText) : std::u16string(defaultText);
    }
    RandomState& random() override { return rnd; }

    // Not owned: the host has to outlive its use here or be replaced through setHost.
    EvaluatorHost* host = nullptr;
    RandomState rnd;
};

// The state of one running procedure or of global code. The vector own holds the values of the
// slots, and vars says where each slot really lives: in own, or in a caller's variable for an
// argument passed by reference. Code must go through vars to see the right one.
struct Evaluator::Frame {
    const Procedure* proc = nullptr;  // null: global code
    std::shared_ptr<const SourceInfo> source;
    std::vector<Value> own;
    std::vector<Value*> vars;
    std::unordered_map<std::u16string, Value> implicit;  // node-based: pointers stay valid
    // What a function's own name refers to inside its body; callProcedure hands it back at the
    // end.
    Value result;
    // Belongs to the frame, so On Error Resume Next in a caller does not switch it on inside a
    // procedure it calls.
    bool resumeNext = false;
    std::vector<Value> withStack;
};

// The first entry into the evaluator sets the stack base; a nested one (a host called back from a
// script) keeps it, so the budget covers the whole chain.
struct Evaluator::Outermost {
    explicit Outermost(Evaluator& e) : evaluator(e) {
        if (evaluator.m_entries++ == 0)
            evaluator.m_stackBase = static_cast<const char*>(__builtin_frame_address(0));
    }
    ~Outermost() { --evaluator.m_entries; }
    Evaluator& evaluator;
};

Evaluator::Evaluator() : m_library(std::make_unique<Library>()) {}
// Defined here because Library is a complete type only in this source.
Evaluator::~Evaluator() = default;

void Evaluator::setHost(EvaluatorHost* host) { m_library->host = host; }

// Err used as a plain value stands for its number. Other values pass unchanged.
Value Evaluator::errNumberIfErr(Value v) const {
    if (v.type == VType::Object && v.errObject) return Value::Long(m_errNumber);
    return v;
}

// The last step of name lookup, after variables and procedures: named items of the host,
// constants, built-ins, then members of the host's global items. A false result means that nobody
// knows the name and leaves the error to the caller.
bool Evaluator::resolveName(const Expr& name, const std::vector<ExprPtr>* args, Frame& f, Value& out) {
    EvaluatorHost* host = m_library->host;
    // A named item is taken only without arguments; with some, the name goes on to the built-ins
    // and global members.
    if (host && (!args || args->empty())) {
        if (DispatchObject* item = host->namedItem(name.folded)) {
            out = ObjectValue(item);
            return true;
        }
    }
    if (const BuiltinConstant* constant = FindConstant(name.folded)) {
        if (args && !args->empty()) Fail(13);
        out = constant->make();
        return true;
    }
    if (const Builtin* builtin = FindBuiltin(name.folded)) {
        out = callBuiltin(builtin, args, f);
        return true;
    }
    if (!host) return false;
    for (DispatchObject* item : host->globalMemberItems()) {
        plat::aut::DispId id = 0;
        if (plat::aut::Failed(item->getIDsOfNames(name.name, id))) continue;
        // Holds the item while its arguments are evaluated, since that can run script code which
        // lets go of it.
        const plat::aut::Ref<DispatchObject> keep(item);
        out = invokeObject(item, name.name, plat::aut::kMethod | plat::aut::kGet, objectArgs(args, f));
        return true;
    }
    return false;
}

// The assigning counterpart of the last step in resolveName: the first global item that knows the
// name takes the value. It is moved from only when the result is true, so the caller can still use
// it after false.
bool Evaluator::putGlobalMember(const Expr& name, Value& v, bool isSet, Frame& f) {
    (void)f;
    EvaluatorHost* host = m_library->host;
    if (!host) return false;
    for (DispatchObject* item : host->globalMemberItems()) {
        plat::aut::DispId id = 0;
        if (plat::aut::Failed(item->getIDsOfNames(name.name, id))) continue;
        const plat::aut::Ref<DispatchObject> keep(item);
        putObject(item, name.name, {}, std::move(v), isSet);
        return true;
    }
    return false;
}

Value Evaluator::callBuiltin(const void* entry, const std::vector<ExprPtr>* args, Frame& f) {
    const Builtin& builtin = *static_cast<const Builtin*>(entry);
    BuiltinArgs values;
    const size_t argc = args ? args->size() : 0;
    // The count includes left-out arguments: "f(a, , c)" has three. A name without parentheses has
    // none.
    if (argc < builtin.minArgs || argc > builtin.maxArgs) Fail(450);
    // The inspection functions see the Err object itself; the others its number.
    const bool raw = builtin.name == u"typename" || builtin.name == u"isobject" || builtin.name == u"vartype";
    for (size_t k = 0; k < argc; ++k) {
        const Expr* a = (*args)[k].get();
        values.given.push_back(a != nullptr);
        if (!a) {
            // Leaving out a required argument is an error; an optional one gets an Empty
            // placeholder so that later arguments keep their positions. The function tells the two
            // apart with has().
            if (k < builtin.minArgs) Fail(450);
            values.values.emplace_back();
            continue;
        }
        Value v = eval(*a, f);
        values.values.push_back(raw ? std::move(v) : errNumberIfErr(std::move(v)));
    }
    return builtin.fn(*m_library, values);
}

std::vector<Variant> Evaluator::objectArgs(const std::vector<ExprPtr>* args, Frame& f) {
    std::vector<Variant> out;
    if (!args) return out;
    for (const ExprPtr& a : *args) {
        // A left-out argument travels as "missing", so the member's default applies.
        out.push_back(a ? ToVariant(errNumberIfErr(eval(*a, f))) : Variant::Missing());
    }
    return out;
}

// Calls a method or reads a property; the script's syntax does not tell which, so callers pass
// both kinds together. The name is resolved at each call, and an unknown one is error 438.
Value Evaluator::invokeObject(DispatchObject* object, const std::u16string& name, uint8_t kind,
                              std::vector<Variant> args) {
    plat::aut::DispId id = 0;
    if (plat::aut::Failed(object->getIDsOfNames(name, id))) Fail(438);
    // Keeps the object alive through the call, even if the code it runs drops the last other
    // reference.
    const plat::aut::Ref<DispatchObject> keep(object);
    plat::aut::ErrorRecord::Clear();
    Variant result;
    HRESULT hr = object->invoke(id, kind, args, &result);
    if (hr == plat::aut::DISP_E_BADPARAMCOUNT && !args.empty()) {
        // obj.List(2): a property without parameters whose array is indexed.
        Variant whole;
        plat::aut::ErrorRecord::Clear();
        if (plat::aut::Succeeded(object->invoke(id, kind, {}, &whole)) && whole.IsArray()) {
            const Value array = FromVariant(whole);
            std::vector<int64_t> index;
            for (const Variant& a : args) {
                if (a.IsMissing()) Fail(450);
                index.push_back(ToLong(FromVariant(a)));
            }
            return array.arr->elements[Offset(*array.arr, index)];
        }
    }
    // If the second attempt gave no array, the first call's code is the one reported.
    if (plat::aut::Failed(hr)) FailAutomation(hr);
    return FromVariant(result);
}

void Evaluator::putObject(DispatchObject* object, const std::u16string& name, std::vector<Variant> args,
                          Value v, bool isSet) {
    plat::aut::DispId id = 0;
    if (plat::aut::Failed(object->getIDsOfNames(name, id))) Fail(438);
    const plat::aut::Ref<DispatchObject> keep(object);
    // The new value goes last, after any index arguments: for obj.Item(1) = 5 the list is 1, 5.
    args.push_back(ToVariant(errNumberIfErr(std::move(v))));
    plat::aut::ErrorRecord::Clear();
    // This start value lets a plain assignment go straight to the put below. After Set, only
    // "member not found" leads there; another failure of the put by reference is reported as it
    // is.
    HRESULT hr = plat::aut::DISP_E_MEMBERNOTFOUND;
    // Set reaches a put by reference where the class has one, else its put.
    if (isSet) hr = object->invoke(id, plat::aut::kPutRef, args, nullptr);
    if (hr == plat::aut::DISP_E_MEMBERNOTFOUND) hr = object->invoke(id, plat::aut::kPut, args, nullptr);
    if (plat::aut::Failed(hr)) FailAutomation(hr);
}

const std::shared_ptr<Procedure>* Evaluator::findProcedure(const std::u16string& folded) const {
    auto it = m_procedures.find(folded);
    return it == m_procedures.end() ? nullptr : &it->second;
}

// Runs one text. Its procedures are all registered before the first statement, so global code may
// call a procedure that is defined further down.
void Evaluator::run(Program& program) {
    for (auto& proc : program.procedures) {
        auto [it, inserted] = m_procedures.try_emplace(proc->folded, proc);
        if (inserted) {
            m_order.push_back(proc);
        } else {
            // A redefined procedure takes over its old place in the order. The search needs the
            // old pointer, so the map entry is changed only afterwards.
            for (auto& entry : m_order) {
                if (entry == it->second) entry = proc;
            }
            it->second = proc;
        }
    }
    Frame f;
    f.source = program.source;
    const Outermost outermost(*this);
    m_place = {};
    m_stopPlaced = false;
    execBlock(program.global, f);
}

// Lets the host call a procedure by its lower-case name. The values are moved into the callee's
// slots, so changes to ByRef parameters do not come back to the host.
Value Evaluator::call(const std::u16string& folded, std::vector<Value> args) {
    auto it = m_procedures.find(folded);
    if (it == m_procedures.end()) Fail(438);
    // A copy of the pointer, so that the procedure survives being replaced while it runs.
    std::shared_ptr<Procedure> proc = it->second;
    Frame f;
    f.source = proc->source;
    const Outermost outermost(*this);
    // Gives a failure before the first statement, such as a wrong argument count, the procedure's
    // own line as its place.
    m_place = {proc->source, proc->line, 0};
    m_stopPlaced = false;
    return callProcedure(*proc, nullptr, &args, f);
}

// Called on entry to each procedure and after each full round of a loop, the points that any
// endless script has to pass. ScriptStop gets through On Error Resume Next, because execBlock
// always rethrows it.
void Evaluator::checkInterrupt() {
    if (m_interrupt && m_interrupt()) throw ScriptStop{};
}

void Evaluator::enterCall() {
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    // The stack grows downwards, so base minus current address is the amount used; 3 << 20 is 3
    // MiB. This has to run before the callee's frame is built and its arguments are evaluated.
    if (m_callDepth >= kMaxCallDepth || (m_stackBase && m_stackBase - here > kStackBudget)) Fail(28);
    checkInterrupt();
}

// Runs statements until one leaves the normal flow, and passes that flow up to the loop or
// procedure it is meant for. Being the innermost handler, it also decides where a script goes on
// after an error: at the next statement of this same block.
Evaluator::Flow Evaluator::execBlock(const Block& block, Frame& f) {
    for (const auto& s : block) {
        try {
            const Flow flow = exec(*s, f);
            if (flow != Flow::Normal) return flow;
        } catch (ScriptError& e) {
            // Only the innermost block finds a negative line; outer blocks see a position already
            // set and leave it alone.
            if (e.line < 0) {
                e.line = s->line;
                e.column = s->column;
                m_place = {f.source, s->line, s->column};
            }
            // Without the setting the error goes on to the enclosing blocks and then to the
            // caller. There the whole calling statement counts as the failed one, and a caller
            // that resumes goes on after it.
            if (!f.resumeNext) throw;
            m_errNumber = e.number;
            m_errDescription = e.description;
            m_errSource = e.source;
        } catch (ScriptStop&) {
            // The first block to see the stop records the place; the flag keeps outer blocks from
            // overwriting it.
            if (!m_stopPlaced) m_place = {f.source, s->line, s->column};
            m_stopPlaced = true;
            throw;
        }
    }
    return Flow::Normal;
}

// Finds a variable in the order function result, local slot, implicit local, global. With create
// it makes a missing one, and without it null means that the name is no variable. The answer is
// cached in the node, which works because a node belongs to one body and its slot numbers stay the
// same.
Value* Evaluator::lookup(const Expr& name, Frame& f, bool create) {
    Expr& e = const_cast<Expr&>(name);  // the cache is the node's own
    switch (e.cache) {
        case NameCache::Local:
            return f.vars[size_t(e.slot)];
        case NameCache::Result:
            return &f.result;
        case NameCache::Global:
            return &m_globals[size_t(e.slot)];
        case NameCache::Unknown:
            break;
    }
    if (f.proc) {
        if (f.proc->isFunction && e.folded == f.proc->folded) {
            e.cache = NameCache::Result;
            return &f.result;
        }
        auto local = f.proc->locals.find(e.folded);
        if (local != f.proc->locals.end()) {
            e.cache = NameCache::Local;
            e.slot = local->second;
            return f.vars[size_t(e.slot)];
        }
        // Not cached: the map belongs to this frame, and the next call starts with an empty one.
        auto implicit = f.implicit.find(e.folded);
        if (implicit != f.implicit.end()) return &implicit->second;
    }
    auto global = m_globalIndex.find(e.folded);
    if (global != m_globalIndex.end()) {
        e.cache = NameCache::Global;
        e.slot = global->second;
        return &m_globals[size_t(e.slot)];
    }
    if (!create) return nullptr;
    // Under Option Explicit an assignment cannot bring a new name into being.
    if (f.source && f.source->optionExplicit) Fail(500);
    if (f.proc) return &f.implicit[e.folded];
    // The size before the append is the new variable's index: with three globals the fourth gets
    // 3. The index must therefore be recorded first.
    m_globalIndex.emplace(e.folded, int32_t(m_globals.size()));
    m_globals.emplace_back();
    return &m_globals.back();
}

// Carries out one item of a Dim, Const or ReDim. It first finds or creates the variable, then
// gives it its constant value or its array. A plain Dim without parentheses leaves an existing
// value as it is.
void Evaluator::dim(const DimItem& item, const std::vector<ExprPtr>* consts, size_t index, Frame& f,
                    bool redim, bool preserve) {
    Value* var = nullptr;
    if (f.proc && item.slot >= 0) {
        var = f.vars[size_t(item.slot)];
    } else if (f.proc && !redim) {
        var = &f.implicit[item.folded];
    } else {
        // A throwaway node, so what lookup caches in it is lost with it.
        Expr probe;
        probe.kind = ExprKind::Name;
        probe.folded = item.folded;
        var = lookup(probe, f, false);
        if (!var) {
            if (redim && f.proc) {
                var = &f.implicit[item.folded];
            } else {
                m_globalIndex.emplace(item.folded, int32_t(m_globals.size()));
                var = &m_globals.emplace_back();
            }
        }
    }
    if (consts) {
        *var = eval(*(*consts)[index], f);
        return;
    }
    if (!item.isArray) return;
    std::vector<int64_t> uppers;
    for (const ExprPtr& b : item.bounds) uppers.push_back(ToLong(eval(*b, f)));
    std::vector<ArrayBound> bounds = BoundsOf(uppers);
    // "Dim a()" makes a dynamic array for a later ReDim, and "Dim a(3)" a fixed one of four
    // elements, which ReDim refuses with error 10.
    if (!redim) {
        *var = item.bounds.empty() ? MakeArray({}, false) : MakeArray(std::move(bounds), true);
        return;
    }
    if (var->type == VType::Array && var->arr->fixed) Fail(10);
    if (preserve && var->type == VType::Array && !var->arr->bounds.empty()) {
        ArrayData& old = *var->arr;
        if (old.bounds.size() != bounds.size()) Fail(9);
        // Only the last dimension may change, for only then does each element keep its offset.
        // Going from counts (3, 2) to (3, 4), element (1, 1) stays at 1 + 1 * 3 = 4, so the
        // elements can be moved over in one straight run.
        for (size_t dim = 0; dim + 1 < bounds.size(); ++dim) {
            if (old.bounds[dim].count != bounds[dim].count || old.bounds[dim].lower != bounds[dim].lower)
                Fail(9);
        }
        Value fresh = MakeArray(bounds, false);
        // The smaller of both sizes: growing leaves the new elements Empty, shrinking drops the
        // tail.
        const size_t keep = std::min(old.elements.size(), fresh.arr->elements.size());
        for (size_t k = 0; k < keep; ++k) fresh.arr->elements[k] = std::move(old.elements[k]);
        *var = std::move(fresh);
        return;
    }
    *var = MakeArray(std::move(bounds), false);
}

Evaluator::Flow Evaluator::exec(const Stmt& s, Frame& f) {
    switch (s.kind) {
        case StmtKind::Assign:
            // Tried first as a shortcut; false means that nothing was changed and the general way
            // has to do the work.
            if (appendInPlace(s, f)) return Flow::Normal;
            assign(*s.target, eval(*s.value, f), f, false);
            return Flow::Normal;
        case StmtKind::Set:
            assign(*s.target, eval(*s.value, f), f, true);
            return Flow::Normal;
        case StmtKind::Call: {
            const Expr& t = *s.target;
            // The first two cases go straight to the call and drop its result. A bare name goes
            // through eval, which runs a procedure of that name without arguments.
            if (t.kind == ExprKind::Call)
                evalCall(t, f);
            else if (t.kind == ExprKind::Member)
                member(t, f, nullptr);
            else
                eval(t, f);
            return Flow::Normal;
        }
        case StmtKind::If:
            // Conditions are evaluated only until one holds, so later ones have no effect. Without
            // a match the Else body runs, which may be empty.
            for (const auto& [cond, body] : s.branches) {
                if (Truthy(eval(*cond, f))) return execBlock(body, f);
            }
            return execBlock(s.body, f);
        case StmtKind::Select: {
            const Value subject = eval(*s.target, f);
            for (const CaseClause& clause : s.cases) {
                // A clause without items is Case Else and matches at once.
                bool match = clause.items.empty();
                for (const CaseItem& item : clause.items) {
                    const Value low = eval(*item.low, f);
                    if (item.isIs) {
                        match = Truthy(Binary(item.op, subject, low));
                    } else if (item.high) {
                        const Value high = eval(*item.high, f);
                        const int a = Compare(subject, low);
                        const int b = Compare(subject, high);
                        // The range includes both ends. A result of 2 from Compare is no ordering,
                        // yet it would pass the test a >= 0, so it is ruled out first.
                        match = a != 2 && b != 2 && a >= 0 && b <= 0;
                    } else {
                        match = Compare(subject, low) == 0;
                    }
                    if (match) break;
                }
                if (match) return execBlock(clause.body, f);
            }
            return Flow::Normal;
        }
        case StmtKind::For: {
            const Value from = eval(*s.value, f);
            const Value to = eval(*s.limit, f);
            // Start, limit and step are computed once, before the loop; changing their variables
            // in the body has no effect on it.
            const Value step = s.step ? eval(*s.step, f) : Value::Integer(1);
            // A step of 0 counts as upwards, so such a loop ends only through its body, an error
            // or an interrupt.
            const bool up = ToDouble(step) >= 0;
            // Called for its error alone: a limit that is no number fails here, before the counter
            // is overwritten.
            ToDouble(to);
            Value* var = lookup(*s.target, f, true);
            *var = from;
            for (;;) {
                const int c = Compare(*var, to);
                // The counter ends one step past the limit: For i = 1 To 3 leaves i at 4. If the
                // start is already past it, the body does not run at all.
                if (up ? c > 0 : c < 0) break;
                const Flow flow = execBlock(s.body, f);
                if (flow == Flow::ExitFor) break;
                if (flow != Flow::Normal) return flow;
                checkInterrupt();
                // Looked up again because the body may have created or replaced variables.
                var = lookup(*s.target, f, true);
                *var = Binary(BinOp::Add, *var, step);
            }
            return Flow::Normal;
        }
        case StmtKind::ForEach: {
            // A copy of the array, so changes the body makes to the original neither disturb the
            // loop nor show up in it.
            const Value group = eval(*s.value, f);
            if (group.type != VType::Array) Fail(group.type == VType::Object ? 438 : 451);
            for (const Value& element : group.arr->elements) {
                *lookup(*s.target, f, true) = element;
                const Flow flow = execBlock(s.body, f);
                if (flow == Flow::ExitFor) break;
                if (flow != Flow::Normal) return flow;
                checkInterrupt();
            }
            return Flow::Normal;
        }
        case StmtKind::Do:
        case StmtKind::While:
            for (;;) {
                // One test serves both forms: While leaves when the condition is false, Until when
                // it is true. Without a condition only Exit, an error or an interrupt ends the
                // loop.
                if (s.value && s.conditionFirst && Truthy(eval(*s.value, f)) == s.until) break;
                const Flow flow = execBlock(s.body, f);
                if (flow == Flow::ExitDo) break;
                if (flow != Flow::Normal) return flow;
                if (s.value && !s.conditionFirst && Truthy(eval(*s.value, f)) == s.until) break;
                checkInterrupt();
            }
            return Flow::Normal;
        case StmtKind::Exit:
            return s.exit == ExitKind::For  ? Flow::ExitFor
                   : s.exit == ExitKind::Do ? Flow::ExitDo
                                            : Flow::ExitProc;
        case StmtKind::Dim:
            for (size_t k = 0; k < s.dims.size(); ++k)
                dim(s.dims[k], s.consts.empty() ? nullptr : &s.consts, k, f, false, false);
            return Flow::Normal;
        case StmtKind::ReDim:
            for (const DimItem& item : s.dims) dim(item, nullptr, 0, f, true, s.preserve);
            return Flow::Normal;
        case StmtKind::Erase: {
            Expr probe;
            probe.kind = ExprKind::Name;
            probe.folded = s.dims[0].folded;
            Value* var = lookup(probe, f, false);
            if (!var || var->type != VType::Array) Fail(13);
            // A fixed array keeps its dimensions and has its elements set back to Empty; a dynamic
            // one loses both and needs a new ReDim.
            if (var->arr->fixed) {
                for (Value& e : var->arr->elements) e = Value();
            } else {
                *var = MakeArray({}, false);
            }
            return Flow::Normal;
        }
        case StmtKind::With: {
            f.withStack.push_back(eval(*s.target, f));
            // Pops the object on each way out, exceptions included. Otherwise a later ".Name"
            // would refer to a block that has already ended.
            struct Pop {
                std::vector<Value>& stack;
                ~Pop() { stack.pop_back(); }
            } pop{f.withStack};
            return execBlock(s.body, f);
        }
        case StmtKind::OnErrorResume:
        case StmtKind::OnErrorGoto0:
            // Both forms also clear the Err fields, so an error recorded earlier has to be read
            // before either of them runs.
            f.resumeNext = s.kind == StmtKind::OnErrorResume;
            m_errNumber = 0;
            m_errDescription.clear();
            m_errSource.clear();
            return Flow::Normal;
    }
    return Flow::Normal;
}

bool Evaluator::appendInPlace(const Stmt& s, Frame& f) {
    // "s = s & part" grows the string where it is: copying it each time makes building a long
    // text quadratic. Only a part without side effects qualifies, so the order of evaluation
    // cannot show.
    const Expr& value = *s.value;
    // The target must be a plain name that also stands directly to the left of the &. "s = s & a &
    // b" does not qualify, for there the left side is itself a concatenation.
    if (s.target->kind != ExprKind::Name || value.kind != ExprKind::Binary || value.binOp != BinOp::Concat ||
        value.left->kind != ExprKind::Name || value.left->folded != s.target->folded)
        return false;
    const Expr& part = *value.right;
    Value* var = lookup(*s.target, f, false);
    // A name that is no variable yet, or holds something other than text or Empty, goes the
    // general way, which has the checks and conversions for it.
    if (!var || (var->type != VType::String && var->type != VType::Empty)) return false;
    if (part.kind == ExprKind::Literal) {
        if (part.literal.type == VType::String) {
            if (var->type == VType::Empty) *var = Value::String({});
            var->s += part.literal.s;
            return true;
        }
        return false;
    }
    if (part.kind != ExprKind::Name) return false;
    const Value* other = lookup(part, f, false);
    // Rules out names that are no variables, since they could be function calls, and "s = s & s",
    // where source and target are the same string.
    if (!other || other == var || other->type == VType::Object || other->type == VType::Array) return false;
    // Converted before the target is touched, so a failing conversion leaves it unchanged. Null
    // adds nothing; 5 added to "ab" gives "ab5".
    std::u16string text = other->type == VType::Null ? std::u16string() : ToText(*other);
    if (var->type == VType::Empty) *var = Value::String({});
    var->s += text;
    return true;
}

// Stores a value in a variable, an array element, an object's member or a field of Err. Set
// demands an object, and Nothing counts as one; without Set, Err turns into its number.
void Evaluator::assign(const Expr& target, Value v, Frame& f, bool isSet) {
    if (isSet) {
        if (v.type != VType::Object) Fail(424);
    } else if (v.type == VType::Object && v.errObject) {
        v = Value::Long(m_errNumber);
    }
    // A put of an object property takes an object with or without Set; a variable does not.
    auto plainValue = [&] {
        // An object without Set is refused: error 438 for a real object, 91 for Nothing.
        if (!isSet && v.type == VType::Object) Fail(v.obj ? 438 : 91);
    };
    switch (target.kind) {
        case ExprKind::Name: {
            // A name that is no variable yet must not hide a procedure, constant or built-in. The
            // host's global members come next, and only when none takes the value is a new
            // variable made.
            if (!lookup(target, f, false)) {
                if (findProcedure(target.folded) || FindConstant(target.folded) || FindBuiltin(target.folded))
                    Fail(501);
                if (putGlobalMember(target, v, isSet, f)) return;
            }
            plainValue();
            *lookup(target, f, true) = std::move(v);
            return;
        }
        case ExprKind::Call: {
            if (target.left->kind == ExprKind::Member) {
                const Expr& m = *target.left;
                if (!m.left && f.withStack.empty()) Fail(424);
                // A name that starts with a dot refers to the innermost With block, whose object
                // is on top of the stack.
                const Value object = m.left ? eval(*m.left, f) : f.withStack.back();
                if (object.type != VType::Object || !object.obj) Fail(424);
                putObject(object.obj.get(), m.name, objectArgs(&target.args, f), std::move(v), isSet);
                return;
            }
            plainValue();
            std::vector<int64_t> index;
            for (const ExprPtr& a : target.args) {
                if (!a) Fail(450);
                index.push_back(ToLong(eval(*a, f)));
            }
            if (target.left->kind != ExprKind::Name) Fail(438);
            // Looked up only after the indexes are computed, since they can call procedures that
            // create or resize variables.
            Value* base = lookup(*target.left, f, false);
            if (!base) {
                if (f.source && f.source->optionExplicit) Fail(500);
                Fail(13);
            }
            if (base->type != VType::Array) Fail(13);
            Store(*base->arr, Offset(*base->arr, index), std::move(v));
            return;
        }
        case ExprKind::Member: {
            const Value object =
                target.left ? eval(*target.left, f) : (f.withStack.empty() ? Value() : f.withStack.back());
            if (object.type != VType::Object) Fail(424);
            if (object.obj) {
                putObject(object.obj.get(), target.name, {}, std::move(v), isSet);
                return;
            }
            if (!object.errObject) Fail(424);
            // Writing these fields only changes what Err reports; it raises nothing.
            if (target.folded == u"number")
                m_errNumber = int32_t(ToLong(v));
            else if (target.folded == u"description")
                m_errDescription = ToText(v);
            else if (target.folded == u"source")
                m_errSource = ToText(v);
            else
                Fail(438);
            return;
        }
        default:
            Fail(501);
    }
}

// Reads a property or calls a method, on an automation object or on Err, whose few members are
// handled right here. A null args means that the name stood without parentheses.
Value Evaluator::member(const Expr& e, Frame& f, const std::vector<ExprPtr>* args) {
    if (!e.left && f.withStack.empty()) Fail(424);
    const Value object = e.left ? eval(*e.left, f) : f.withStack.back();
    if (object.type != VType::Object) Fail(424);
    if (object.obj)
        return invokeObject(object.obj.get(), e.name, plat::aut::kMethod | plat::aut::kGet,
                            objectArgs(args, f));
    if (!object.errObject) Fail(424);
    const size_t argc = args ? args->size() : 0;
    // A left-out or absent argument comes out as Empty, which Raise below takes as "not given".
    auto arg = [&](size_t k) { return k < argc && (*args)[k] ? eval(*(*args)[k], f) : Value(); };
    if (e.folded == u"number" || e.folded == u"description" || e.folded == u"source") {
        if (argc != 0) Fail(450);
        if (e.folded == u"number") return Value::Long(m_errNumber);
        return Value::String(e.folded == u"source" ? m_errSource : m_errDescription);
    }
    if (e.folded == u"clear") {
        if (argc != 0) Fail(450);
        m_errNumber = 0;
        m_errDescription.clear();
        m_errSource.clear();
        return {};
    }
    if (e.folded == u"raise") {
        if (argc < 1 || argc > 5 || !(*args)[0]) Fail(450);
        const int64_t number = ToLong(arg(0));
        const Value source = arg(1);
        const Value description = arg(2);
        // Accepts 1 to 65535; anything else is itself an error, number 5.
        if (number <= 0 || number > 0xFFFF) Fail(5);
        ScriptError error = MakeRuntimeError(int32_t(number));
        if (source.type != VType::Empty) error.source = ToText(source);
        if (description.type != VType::Empty)
            error.description = ToText(description);
        else if (error.description.empty())
            error.description = u"Unknown runtime error";
        // The error carries no line yet, so execBlock gives it that of the Raise statement.
        throw error;
    }
    Fail(438);
}

// Runs a procedure with either argument expressions from a script or ready values from the host;
// exactly one of the two is given. Parameters take the first slots in order, and the arguments are
// evaluated in the caller's frame. The result is Empty unless the body assigns to the function's
// name.
Value Evaluator::callProcedure(const Procedure& proc, const std::vector<ExprPtr>* argExprs,
                               std::vector<Value>* values, Frame& caller) {
    enterCall();
    const size_t argc = argExprs ? argExprs->size() : values->size();
    if (argc != proc.params.size()) Fail(450);
    Frame f;
    f.proc = &proc;
    f.source = proc.source;
    f.own.resize(size_t(proc.slotCount));
    f.vars.resize(size_t(proc.slotCount));
    // These pointers need own to keep its size from here on.
    for (size_t k = 0; k < f.own.size(); ++k) f.vars[k] = &f.own[k];
    struct WriteBack {
        const Expr* array;
        std::vector<int64_t> index;
        size_t slot;
    };
    std::vector<WriteBack> writeBacks;
    for (size_t k = 0; k < argc; ++k) {
        if (values) {
            f.own[k] = std::move((*values)[k]);
            continue;
        }
        const Expr* a = (*argExprs)[k].get();
        if (!a) Fail(450);
        if (!proc.params[k].byVal) {
            if (a->kind == ExprKind::Name) {
                // The callee's slot points straight at the caller's variable, so assignments show
                // up there at once. A name that is no variable is evaluated below and passed as a
                // copy.
                if (Value* var = lookup(*a, caller, false)) {
                    f.vars[k] = var;
                    continue;
                }
            } else if (a->kind == ExprKind::Call && a->left->kind == ExprKind::Name) {
                Value* var = lookup(*a->left, caller, false);
                if (var && var->type == VType::Array) {
                    // An element goes in by copy and comes back at the end, so that a ReDim in the
                    // callee cannot leave a dangling reference.
                    WriteBack wb{a->left.get(), {}, k};
                    for (const ExprPtr& i : a->args) {
                        if (!i) Fail(450);
                        wb.index.push_back(ToLong(eval(*i, caller)));
                    }
                    var = lookup(*a->left, caller, false);
                    f.own[k] = var->arr->elements[Offset(*var->arr, wb.index)];
                    writeBacks.push_back(std::move(wb));
                    continue;
                }
            }
        }
        f.own[k] = eval(*a, caller);
    }
    // Counts the depth down again even when the body throws, so errors caught by a caller do not
    // use up the limit.
    struct Depth {
        int32_t& depth;
        explicit Depth(int32_t& d) : depth(++d) {}
        ~Depth() { --depth; }
    } depth(m_callDepth);
    // The returned flow is dropped: an Exit Sub or Exit Function ends here and must not reach the
    // caller's loops. If the body throws, the elements below are not written back.
    execBlock(proc.body, f);
    for (const WriteBack& wb : writeBacks) {
        Value* var = lookup(*wb.array, caller, false);
        // The callee may have erased or resized the array; an element whose place is gone is
        // dropped without an error.
        if (!var || var->type != VType::Array || wb.index.size() != var->arr->bounds.size()) continue;
        bool inside = true;
        for (size_t dim = 0; dim < wb.index.size(); ++dim) {
            const ArrayBound& b = var->arr->bounds[dim];
            inside = inside && wb.index[dim] >= b.lower && wb.index[dim] < b.lower + b.count;
        }
        if (inside) Store(*var->arr, Offset(*var->arr, wb.index), std::move(f.own[wb.slot]));
    }
    return std::move(f.result);
}

// Handles "name(args)", which may be an array access or a call. What the name stands for decides:
// an array variable is indexed, otherwise procedures come first, then Err, then host and library.
Value Evaluator::evalCall(const Expr& e, Frame& f) {
    const Expr& base = *e.left;
    if (base.kind == ExprKind::Member) return member(base, f, &e.args);
    if (base.kind != ExprKind::Name) {
        // Split(s)(0), obj.List()(1): the index of what a call gave.
        const Value array = eval(base, f);
        if (array.type != VType::Array) Fail(13);
        std::vector<int64_t> index;
        for (const ExprPtr& a : e.args) {
            if (!a) Fail(450);
            index.push_back(ToLong(eval(*a, f)));
        }
        return array.arr->elements[Offset(*array.arr, index)];
    }
    // With arguments, a function's own name inside its body is a recursive call; lookup would give
    // the result variable instead.
    const bool self = f.proc && f.proc->isFunction && base.folded == f.proc->folded && !e.args.empty();
    if (!self) {
        if (Value* var = lookup(base, f, false)) {
            if (var->type == VType::Array) {
                std::vector<int64_t> index;
                for (const ExprPtr& a : e.args) {
                    if (!a) Fail(450);
                    index.push_back(ToLong(eval(*a, f)));
                }
                var = lookup(base, f, false);
                return var->arr->elements[Offset(*var->arr, index)];
            }
            if (e.args.empty()) return *var;
            Fail(13);
        }
    }
    if (const std::shared_ptr<Procedure>* proc = findProcedure(base.folded)) {
        std::shared_ptr<Procedure> keep = *proc;  // a later text may replace it while it runs
        return callProcedure(*keep, &e.args, nullptr, f);
    }
    // After variables and procedures, so a script's own "err" hides the built-in one.
    if (base.folded == u"err" && e.args.empty()) return Value::Long(m_errNumber);
    Value resolved;
    if (resolveName(base, &e.args, f, resolved)) return resolved;
    if (f.source && f.source->optionExplicit) Fail(500);
    Fail(13);
}

Value Evaluator::eval(const Expr& e, Frame& f) {
    switch (e.kind) {
        case ExprKind::Literal:
        case ExprKind::Nothing:
            return e.literal;
        case ExprKind::Name: {
            // A variable wins over a procedure or built-in of the same name; inside a function its
            // own bare name gives the result so far and does not call it.
            if (Value* var = lookup(e, f, false)) return *var;
            if (const std::shared_ptr<Procedure>* proc = findProcedure(e.folded)) {
                std::shared_ptr<Procedure> keep = *proc;
                std::vector<ExprPtr> none;
                return callProcedure(*keep, &none, nullptr, f);
            }
            if (e.folded == u"err") {
                // Err travels as a marked object without an obj, so that member can reach its
                // fields; most other uses turn it into its number.
                Value err = Value::Nothing();
                err.errObject = true;
                return err;
            }
            Value resolved;
            if (resolveName(e, nullptr, f, resolved)) return resolved;
            if (f.source && f.source->optionExplicit) Fail(500);
            // Without Option Explicit an unknown name reads as Empty, and reading does not create
            // it.
            return {};
        }
        case ExprKind::Member:
            return member(e, f, nullptr);
        case ExprKind::Call:
            return evalCall(e, f);
        case ExprKind::Unary: {
            Value v = eval(*e.left, f);
            // Parentheses change nothing in the value, but the node is no longer a plain name, so
            // callProcedure passes "(x)" as a copy and the caller's x stays untouched.
            if (e.unaryOp == UnaryOp::Paren) return v;
            if (v.type == VType::Object && v.errObject) v = Value::Long(m_errNumber);
            return e.unaryOp == UnaryOp::Negate ? Negate(v) : Not(v);
        }
        case ExprKind::Binary: {
            // Both sides are always evaluated, the left one first: And and Or do not stop early,
            // so "If IsArray(a) And a(0) = 1" still reads a(0).
            Value a = eval(*e.left, f);
            Value b = eval(*e.right, f);
            // Is compares objects, so Err has to stay one there; other operators work with its
            // number.
            if (e.binOp != BinOp::Is) {
                if (a.type == VType::Object && a.errObject) a = Value::Long(m_errNumber);
                if (b.type == VType::Object && b.errObject) b = Value::Long(m_errNumber);
            }
            return Binary(e.binOp, a, b);
        }
    }
    return {};
}

}  // namespace plat::vbs

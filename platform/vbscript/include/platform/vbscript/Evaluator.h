#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vbscript/Ast.h"
#include "platform/vbscript/Errors.h"

namespace plat::vbs {

// Where an error escaped to the top: the text it happened in and its position there.
struct ErrorPlace {
    std::shared_ptr<const SourceInfo> source;
    int32_t line = 0;
    int32_t column = 0;
};

// What the engine's host gives a running script: its named items and its message boxes.
class EvaluatorHost {
public:
    virtual ~EvaluatorHost() = default;
    // A named item's object by its lower-case name; null for a name that is none.
    virtual plat::aut::DispatchObject* namedItem(const std::u16string& folded) = 0;
    // The items whose members are global names, in the order they were added.
    virtual std::vector<plat::aut::DispatchObject*> globalMemberItems() = 0;
    virtual int32_t messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) = 0;
    virtual std::u16string inputBox(std::u16string_view prompt, std::u16string_view title,
                                    std::u16string_view defaultText) = 0;
};

// Runs programs over one global namespace: the variables and the procedures of every text.
class Evaluator {
public:
    Evaluator();
    ~Evaluator();

    // Enters the procedures (a later definition replaces an earlier one) and runs the global code.
    // Throws ScriptError (with place()) or ScriptStop.
    void run(Program& program);
    // Calls a global procedure with values; the result of a Sub is Empty. Throws like run().
    Value call(const std::u16string& folded, std::vector<Value> args);

    const std::shared_ptr<Procedure>* findProcedure(const std::u16string& folded) const;
    // In definition order, each name once.
    const std::vector<std::shared_ptr<Procedure>>& procedures() const { return m_order; }
    const ErrorPlace& place() const { return m_place; }

    void setInterruptCheck(std::function<bool()> check) { m_interrupt = std::move(check); }
    // Named items and message boxes; without a host a script has neither.
    void setHost(EvaluatorHost* host);
    // True while a script of this evaluator runs.
    bool running() const { return m_entries > 0; }

private:
    struct Frame;
    struct Outermost;
    enum class Flow : uint8_t { Normal, ExitFor, ExitDo, ExitProc };

    Flow execBlock(const Block& block, Frame& f);
    Flow exec(const Stmt& s, Frame& f);
    Value eval(const Expr& e, Frame& f);
    Value evalCall(const Expr& e, Frame& f);
    Value* lookup(const Expr& name, Frame& f, bool create);
    Value* lvalue(const Expr& target, Frame& f, std::vector<int64_t>* index);
    Value callProcedure(const Procedure& proc, const std::vector<ExprPtr>* argExprs,
                        std::vector<Value>* values, Frame& caller);
    Value member(const Expr& e, Frame& f, const std::vector<ExprPtr>* args);
    bool appendInPlace(const Stmt& s, Frame& f);
    void assign(const Expr& target, Value v, Frame& f, bool isSet);
    void dim(const DimItem& item, const std::vector<ExprPtr>* consts, size_t index, Frame& f, bool redim,
             bool preserve);
    void checkInterrupt();
    void enterCall();
    // Names beyond the variables and procedures: named items, the library, global members.
    bool resolveName(const Expr& name, const std::vector<ExprPtr>* args, Frame& f, Value& out);
    bool putGlobalMember(const Expr& name, Value& v, bool isSet, Frame& f);
    Value callBuiltin(const void* builtin, const std::vector<ExprPtr>* args, Frame& f);
    std::vector<plat::aut::Variant> objectArgs(const std::vector<ExprPtr>* args, Frame& f);
    Value invokeObject(plat::aut::DispatchObject* object, const std::u16string& name, uint8_t kind,
                       std::vector<plat::aut::Variant> args);
    void putObject(plat::aut::DispatchObject* object, const std::u16string& name,
                   std::vector<plat::aut::Variant> args, Value v, bool isSet);
    Value errNumberIfErr(Value v) const;

    std::unordered_map<std::u16string, int32_t> m_globalIndex;
    std::deque<Value> m_globals;  // stable addresses: ByRef parameters point into it
    std::unordered_map<std::u16string, std::shared_ptr<Procedure>> m_procedures;
    std::vector<std::shared_ptr<Procedure>> m_order;
    std::function<bool()> m_interrupt;
    struct Library;
    std::unique_ptr<Library> m_library;
    ErrorPlace m_place;
    bool m_stopPlaced = false;
    const char* m_stackBase = nullptr;
    int32_t m_callDepth = 0;
    int32_t m_entries = 0;

    // The Err object.
    int32_t m_errNumber = 0;
    std::u16string m_errDescription;
    std::u16string m_errSource;
};

}  // namespace plat::vbs

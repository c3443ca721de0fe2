/*
 * Gives the parameters and Dim variables of each procedure their slot numbers, and raises compile
 * error 1041 for a name declared twice in one scope. Procedure names and global Dims share one set
 * and are checked first; each procedure is then numbered on its own.
 */
#include "platform/vbscript/Resolver.h"

#include <unordered_set>

#include "platform/vbscript/Errors.h"

namespace plat::vbs {
namespace {

// Recurses into branches, bodies and case clauses, so a Dim in a nested block belongs to the whole
// procedure or program.
template <class Fn>
void EachDim(Block& block, Fn&& fn) {
    for (auto& s : block) {
        if (s->kind == StmtKind::Dim) {
            for (DimItem& item : s->dims) fn(item);
        }
        for (auto& [cond, body] : s->branches) EachDim(body, fn);
        EachDim(s->body, fn);
        for (CaseClause& c : s->cases) EachDim(c.body, fn);
    }
}

}  // namespace

void Resolve(Program& program) {
    std::unordered_set<std::u16string> globals;
    for (auto& proc : program.procedures) {
        if (!globals.insert(proc->folded).second) throw MakeCompileError(1041, proc->line, 0);
    }
    EachDim(program.global, [&](DimItem& item) {
        if (!globals.insert(item.folded).second) throw MakeCompileError(1041, item.line, item.column);
    });
    for (auto& proc : program.procedures) {
        int32_t slot = 0;
        for (const Param& p : proc->params) {
            if (!proc->locals.emplace(p.folded, slot++).second) throw MakeCompileError(1041, proc->line, 0);
        }
        EachDim(proc->body, [&](DimItem& item) {
            // Parameters come first: with two of them in slots 0 and 1, the first Dim gets 2.
            if (item.folded == proc->folded || !proc->locals.emplace(item.folded, slot).second)
                throw MakeCompileError(1041, item.line, item.column);
            item.slot = slot++;
        });
        proc->slotCount = slot;
    }
}

}  // namespace plat::vbs

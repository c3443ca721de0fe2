/*
 * Decides which matches of a search with several expressions count, going by their order in the
 * list. EvaluateMultiExpression picks one of two ways: all expressions on one line, which only
 * sets keep flags, or distance rules between neighbouring expressions, which also removes matches.
 * For distances, chain marks what survives the call, while keep marks what counts as a result.
 */
#include "engine/internal/MultiExpression.h"

#include <cstddef>
#include <cstdint>

namespace vuna {

namespace {

void evaluateOneLine(std::size_t n, std::vector<FindMatch>& matches) {
    for (std::size_t i = 0; i < matches.size(); ++i) {
        FindMatch& m = matches[i];
        if (m.expression != 0) {
            m.keep = 0;
            continue;
        }
        // Too few followers: the line may still complete in a later pass.
        if (matches.size() - i - 1 < n - 1) continue;
        m.keep = 1;
        for (std::size_t k = 1; k < n; ++k)
            if (matches[i + k].line != m.line) {
                m.keep = 0;
                break;
            }
    }
}

// The rules of expression g between a match a of expression g - 1 and a later match b of g.
bool rulesHold(const FindExpression& e, const FindMatch& a, const FindMatch& b) {
    if (e.maxLineDistance >= 0 && b.line > a.line + e.maxLineDistance) return false;
    if (e.minLineDistance >= 0 && b.line < a.line + e.minLineDistance) return false;
    const bool times = a.timeStamp >= 0 && b.timeStamp >= 0;
    if (e.minTimeDistance >= 0 && !(times && b.timeStamp >= a.timeStamp + e.minTimeDistance)) return false;
    if (e.maxTimeDistance >= 0 && !(times && b.timeStamp <= a.timeStamp + e.maxTimeDistance)) return false;
    return true;
}

void evaluateDistances(const std::vector<FindExpression>& expressions, std::vector<FindMatch>& matches,
                       bool keepEnds) {
    const std::size_t n = expressions.size();
    // One slot more than there are expressions, so hasRule[1] can be read even with a single one.
    std::vector<bool> hasRule(n + 1, false);
    for (std::size_t i = 1; i < n; ++i) hasRule[i] = expressions[i].HasDistanceRule();
    auto chainEndsAt = [&](std::size_t g) { return g + 1 >= n || !hasRule[g + 1]; };
    // These point into matches, so the vector must not change size while they are in use.
    std::vector<FindMatch*> latest(n, nullptr);
    std::vector<FindMatch*> first(n, nullptr);

    for (FindMatch& m : matches) {
        const std::int32_t index = m.expression;
        if (index >= static_cast<std::int32_t>(n)) continue;
        if (index < 1) {
            // Without a rule to the next expression the first one counts like any rule-free one.
            if (!hasRule[1] && index == 0) m.chain = m.keep = 1;
            if (index < 0) continue;
        } else {
            const auto g = static_cast<std::size_t>(index);
            if (hasRule[g]) {
                const FindMatch* h = latest[g - 1];
                if (h != nullptr && rulesHold(expressions[g], *h, m) && chainEndsAt(g)) {
                    bool complete = true;
                    // The earlier pairs are tested again, since a newer match may have replaced a
                    // link in latest.
                    for (std::size_t k = g - 1; k >= 1 && hasRule[k]; --k) {
                        const FindMatch* a = latest[k - 1];
                        const FindMatch* b = latest[k];
                        if (a == nullptr || b == nullptr || !rulesHold(expressions[k], *a, *b)) {
                            complete = false;
                            break;
                        }
                    }
                    if (complete) {
                        m.chain = m.keep = 1;
                        // With rules on 1 and 2, a match of 2 marks latest[1] and then latest[0],
                        // where the chain begins.
                        for (std::size_t j = g; j-- > 0 && hasRule[j + 1];)
                            if (latest[j] != nullptr) latest[j]->chain = latest[j]->keep = 1;
                    }
                }
            } else {
                m.chain = chainEndsAt(g) ? 1 : 0;
                m.keep = 1;
            }
        }
        const auto g = static_cast<std::size_t>(index);
        latest[g] = &m;
        if (keepEnds && first[g] == nullptr) {
            // The first and, below, the last match of an expression survive without a complete
            // chain; keep is not set for that.
            first[g] = &m;
            m.chain = 1;
        }
    }
    if (keepEnds)
        for (FindMatch* m : latest)
            if (m != nullptr) m->chain = 1;

    std::size_t kept = 0;
    for (FindMatch& m : matches) {
        if (m.chain == 0) continue;
        // Cleared so that another evaluation of the survivors starts unmarked.
        m.chain = 0;
        matches[kept++] = m;
    }
    matches.resize(kept);
}

}  // namespace

void EvaluateMultiExpression(const FindParameters& request, std::vector<FindMatch>& matches, bool keepEnds) {
    const std::size_t n = request.expressions.size();
    if (n == 0) return;
    if (request.allInOneLine) {
        evaluateOneLine(n, matches);
        return;
    }
    if (request.distanceRules) evaluateDistances(request.expressions, matches, keepEnds);
}

}  // namespace vuna

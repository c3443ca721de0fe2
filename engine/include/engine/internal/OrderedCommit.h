#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace vuna {

// The file-order side of a merge of parallel chunk results: a result is appended when its
// sequence number is the next one, then every waiting result whose turn follows; the others wait.
// Not locked: the merge calls it under its own lock.
template <class Result>
class OrderedCommit {
public:
    template <class Append>
    void Add(std::shared_ptr<Result> result, std::int64_t sequence, Append&& append) {
        if (sequence != m_next) {
            m_pending.emplace(sequence, std::move(result));
            return;
        }
        append(*result);
        ++m_next;
        while (!m_pending.empty() && m_pending.begin()->first == m_next) {
            append(*m_pending.begin()->second);
            m_pending.erase(m_pending.begin());
            ++m_next;
        }
    }
    // Results appended so far.
    std::int64_t Appended() const { return m_next; }

private:
    std::int64_t m_next = 0;
    std::map<std::int64_t, std::shared_ptr<Result>> m_pending;
};

}  // namespace vuna

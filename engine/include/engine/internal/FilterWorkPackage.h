#pragma once

#include <memory>

#include "engine/internal/FilterExpressionSet.h"
#include "engine/internal/FilterJob.h"
#include "orvik/WorkPackage.h"

namespace vuna {

class FilterOutput;

// Filters one job on a pool thread and commits it; deleted by the pool after it ran (a package
// the pool drops unrun takes its job with it).
template <class CharT>
class FilterWorkPackage : public Orvik::WorkPackage {
public:
    FilterWorkPackage(FilterOutput& output, FilterExpressionSets<CharT>& sets, std::unique_ptr<FilterJob> job)
        : WorkPackage(true), m_output(output), m_sets(sets), m_job(std::move(job)) {}
    void run(std::int32_t threadIndex) override;

protected:
    FilterJob& Job() { return *m_job; }

private:
    FilterOutput& m_output;
    FilterExpressionSets<CharT>& m_sets;
    std::unique_ptr<FilterJob> m_job;
};

extern template class FilterWorkPackage<char>;
extern template class FilterWorkPackage<char16_t>;

}  // namespace vuna

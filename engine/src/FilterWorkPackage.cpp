/*
 * Filters one block of text with a filter set borrowed from m_sets and commits the job with the
 * byte position it reached; an empty job or one with a read error is committed unfiltered, its
 * result being its start position.
 */
#include "engine/internal/FilterWorkPackage.h"

#include "engine/internal/FilterCore.h"
#include "engine/internal/FilterOutput.h"

namespace vuna {

template <class CharT>
void FilterWorkPackage<CharT>::run(std::int32_t threadIndex) {
    FilterJob& job = *m_job;
    job.threadIndex = threadIndex;
    if (job.empty || job.readError != 0) {
        job.result = job.position;
        m_output.Commit(std::move(m_job));
        return;
    }
    auto set = m_sets.Take();
    const auto* text = reinterpret_cast<const CharT*>(job.text.data() + job.textOffset);
    // The last 2 bytes are left out: 102 bytes with offset 2 leave 98, or 49 units of char16_t. A
    // size below textOffset + 2 would wrap.
    const std::size_t length = (job.text.size() - 2 - job.textOffset) / sizeof(CharT);
    const std::size_t consumed = FilterCore(*set, text, length, job.exclude, job.output);
    m_sets.Give(std::move(set));
    job.result = job.position + static_cast<std::int64_t>(consumed * sizeof(CharT));
    m_output.Commit(std::move(m_job));
}

template class FilterWorkPackage<char>;
template class FilterWorkPackage<char16_t>;

}  // namespace vuna

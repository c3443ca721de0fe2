#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"
#include "views/RunWithProgress.h"

namespace vuna {

// What a merge under the progress window is doing: the worker says which step it is in, the
// runner shows it below the bar.
class MergeStatusText : public TextUpdater {
public:
    // The folders are searched for the files of the day.
    void Searching();
    // count files go into target: interleaved by their time stamps, or one after the other.
    void Merging(std::size_t count, std::u16string_view target, bool byTimeStamps);

    std::u16string GetStatusText() override;

private:
    TracedCriticalSection m_lock;
    std::u16string m_text VUNA_GUARDED_BY(m_lock);
};

}  // namespace vuna

#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// Receives the progress of writing part files; called on the writing thread.
class SplitProgressCallback {
public:
    virtual ~SplitProgressCallback() = default;
    // percent 0..100 of the source file copied, with the part being written.
    virtual void OnProgress(const std::u16string& target, std::int32_t percent) = 0;
};

}  // namespace vuna

#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/internal/FilterCore.h"

namespace vuna {

// Grows without writing the new bytes: a portion is read into them at once, and clearing a
// few MiB per portion first cost the reading thread as much as the read.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using FilterText = std::vector<char, UninitialisedAllocator<char>>;

// One portion of a filter pass: whole lines of the file, filtered by one package.
struct FilterJob {
    FilterText text;             // the portion's bytes followed by two NUL bytes
    std::size_t textOffset = 0;  // where the portion's lines begin in text
    std::int64_t position = 0;   // section position of the portion
    std::int64_t trackedPosition = -1;
    std::int64_t sequence = 0;  // portions are numbered from 0 in file order
    bool exclude = false;
    std::int32_t threadIndex = -1;
    FilterCoreOutput output;
    std::int64_t result = 0;  // section position after the consumed text
    bool empty = false;       // no line starts in the portion: nothing to commit
    int readError = 0;        // errno of a failed read: the pass ends before this portion

    // Empties the job for reuse, keeping its buffers.
    void Clear() {
        text.clear();
        textOffset = 0;
        empty = false;
        readError = 0;
        output.text.clear();
        output.runs.clear();
        output.lines = 0;
        output.sourceLines = 0;
        output.trailingLines = 0;
        output.tailLength = 0;
        output.tailPassed = false;
        output.cutLines = 0;
        output.canceled = false;
        result = 0;
        threadIndex = -1;
    }
};

}  // namespace vuna

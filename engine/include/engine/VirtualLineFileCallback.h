#pragma once

#include <cstdint>

#include "engine/CallbackEvent.h"

namespace vuna {

// What a view implements to hear from its line file. Called on engine threads under the file's
// callback lock, never while the file's block lock is held (a view may take its own lock here
// while its thread reads lines): implementations only copy and post, never call back into the
// file.
class VirtualLineFileCallback {
public:
    virtual void OnEvent(const CallbackEvent& event) = 0;
    // Blocks [firstBlock, firstBlock + count) are analysed and wait for CommitBlockUpdates, which
    // the view calls on its own thread.
    virtual void OnLinesAdded(std::int32_t firstBlock, std::int32_t count) = 0;
    // code 4: fixed-record mode changed (value: the new mode).
    virtual void OnNotify(std::int32_t code, std::int64_t value) = 0;

protected:
    ~VirtualLineFileCallback() = default;
};

}  // namespace vuna

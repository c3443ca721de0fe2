#pragma once

#include <cstdint>

#include "engine/CallbackEvent.h"
#include "engine/FileState.h"

namespace vuna {

// What OnNotify tells of: one code per meaning.
enum eFileNotify : std::int32_t {
    eFileNotify_Continued = 2,  // the file grew
    eFileNotify_Deleted = 3,
    eFileNotify_FixedRecordMode = 4,  // value: the new mode
    eFileNotify_Recreated = 5,        // read anew: replaced, truncated, cleared or reset
};

// The notification of a FileState from a change check: Continued and Deleted keep their number.
constexpr eFileNotify FileNotifyOf(std::int32_t fileState) {
    return fileState == eFileState_Recreated ? eFileNotify_Recreated : static_cast<eFileNotify>(fileState);
}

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
    virtual void OnNotify(eFileNotify code, std::int64_t value) = 0;

protected:
    ~VirtualLineFileCallback() = default;
};

}  // namespace vuna

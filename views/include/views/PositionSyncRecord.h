#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Rect.h"

namespace vuna {

class CLargeFileView;

// The position a view passes to the views synchronised with it. Built on the sender's stack and
// passed by address with a synchronous send ("CMainFrame::SyncTimestamps"): never stored.
struct PositionSyncRecord {
    std::u16string originPath;  // path of the sender's original file
    std::u16string lineText;    // the current line's text when text is synchronised
    bool localSnippet = false;  // the sender is a snippet view, not the global one
    bool globalSnippet = false;
    const CLargeFileView* sender = nullptr;
    // -1 unless time is synchronised: for a local snippet view the file position of the current
    // line's start, otherwise the current line in the original file's numbering.
    int64_t originLine = -1;
    int64_t currentLine = -1;
    // The sender's current line in its snippet view, -1 when it is not a snippet there.
    int64_t snippetLine = -1;
    // The shown time at the current line (with the time offset), -1 none.
    int64_t time = -1;
    // Of the current line below the active pane's first line; -1 when it is not visible.
    int32_t row = -1;
    // The sender's window rectangle moved to the origin.
    plat::Rect windowRect;
};

}  // namespace vuna

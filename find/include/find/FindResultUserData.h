#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/VirtualLineFileUserData.h"
#include "platform/core/Hwnd.h"

namespace vuna {

class CLargeFileView;

// What the find result pane keeps per line file: its scroll position, column widths, the copied
// info lines and a cache of match times. It hangs in the line file's user-data map under the
// pane's address, so it ends with the line file. User-interface thread only.
struct FindResultUserData : public VirtualLineFileUserData {
    int64_t m_topRow = 0;
    int32_t m_deltaWidth = 0;
    int32_t m_lineNumberWidth = 0;
    plat::Hwnd m_viewWindow;
    // Null in the pane's default record.
    CLargeFileView* m_file = nullptr;
    // Match index to the time stamp of its line, -1 for a line without one.
    std::map<int64_t, int64_t> m_matchTimes;
    int64_t m_wrappedMatchCount = 0;
    int64_t m_forwardMatchCount = 0;
    // 0 the find's description, 1 its finish line once it finished.
    std::vector<std::u16string> m_infoLines;
};

}  // namespace vuna

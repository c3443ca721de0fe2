#include "app/frame/CMainFrame.h"
#include "find/CompileMultiFind.h"

namespace vuna {

std::optional<FindParameters> CMainFrame::CompileRecentFind(const CIMultiFindSetting& setting) {
    if (!setting.get()) {
        return std::nullopt;
    }
    return CompileMultiFind(setting);
}

}  // namespace vuna

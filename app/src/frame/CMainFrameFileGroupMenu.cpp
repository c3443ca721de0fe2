// The numbered file groups of the "&File" menu and their commands.

#include "app/frame/CMainFrame.h"
#include "app/frame/MenuLabels.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/Menu.h"

namespace vuna {
namespace {

constexpr uint32_t kFirstFileGroupId = 33085;
constexpr uint64_t kMaxFileGroups = 20;
// The place in "&File" of a file-group popup; its last two items are its own and stay.
constexpr int32_t kFileGroupsPosition = 3;
constexpr int32_t kFixedFileGroupItems = 2;

}  // namespace

void CMainFrame::UpdateFileGroupMenu() {
    const plat::HMenu file = m_menu ? plat::GetSubMenu(m_menu, 0) : nullptr;
    // The delivered menu has a plain item there, which stays as it is.
    const plat::HMenu popup = file ? plat::GetSubMenu(file, kFileGroupsPosition) : nullptr;
    if (!popup) return;
    while (plat::GetMenuItemCount(popup) > kFixedFileGroupItems)
        plat::DeleteMenu(popup, 0, plat::MF_BYPOSITION);
    const CIFileGroups groups = m_config.get() ? m_config.getFileGroups() : CIFileGroups();
    if (!groups.get()) return;
    uint64_t shown = 0;
    for (; shown < groups.get()->GetGroupCount() && shown < kMaxFileGroups; ++shown) {
        const CIFileGroup group(groups.get()->GetGroupAt(shown), false);
        plat::InsertMenu(popup, uint32_t(shown), plat::MF_BYPOSITION | plat::MF_STRING,
                         kFirstFileGroupId + shown,
                         MenuAccelLabel(size_t(shown)) + u" " +
                             MenuItemText(group.get() && group.getName() ? group.getName() : u""));
    }
    if (shown > 0) plat::InsertMenu(popup, uint32_t(shown), plat::MF_BYPOSITION | plat::MF_SEPARATOR, 0, u"");
}

plat::LResult CMainFrame::OnFileGroup(MapCall& call) {
    const uint64_t index = call.CommandId() - kFirstFileGroupId;
    const CIFileGroups groups = m_config.get() ? m_config.getFileGroups() : CIFileGroups();
    // A number past the groups does nothing.
    if (!groups.get() || index >= groups.get()->GetGroupCount()) return 0;
    OpenFileGroup(CIFileGroup(groups.get()->GetGroupAt(index), false));
    return 0;
}

}  // namespace vuna

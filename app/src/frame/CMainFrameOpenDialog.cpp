// The program's own open dialog as the open command sees it, and the menu of favorite sets.

#include "app/frame/CMainFrame.h"
#include "dialogs/CFileOpenDialog.h"
#include "dialogs/FolderMemory.h"
#include "app/frame/MenuLabels.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/Menu.h"

namespace vuna {
namespace {

constexpr uint32_t kFirstFavoriteSetId = 33184;
constexpr size_t kMaxFavoriteSets = 20;
constexpr int32_t kFavoriteSetsPosition = 8;

CMainFrame::OwnOpenDialogRunner& OwnDialogRunner() {
    static CMainFrame::OwnOpenDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetOwnOpenDialogRunner(OwnOpenDialogRunner runner) { OwnDialogRunner() = std::move(runner); }

const CMainFrame::OwnOpenDialogRunner& CMainFrame::OwnOpenDialog() { return OwnDialogRunner(); }

CMainFrame::OwnOpenDialogResult CMainFrame::RunOwnOpenDialog(const std::u16string& folder, plat::Hwnd owner) {
    CFileOpenDialog dialog(folder, true);
    OwnOpenDialogResult result;
    result.endCode = dialog.DoModal(owner);
    result.paths = dialog.Result();
    result.lastFolder = LastOpenDialogFolder();
    return result;
}

void CMainFrame::UpdateFavoritesMenu() {
    m_menuFavoriteSets.clear();
    const plat::HMenu file = m_menu ? plat::GetSubMenu(m_menu, 0) : nullptr;
    const plat::HMenu popup = file ? plat::GetSubMenu(file, kFavoriteSetsPosition) : nullptr;
    if (!popup) return;
    while (plat::GetMenuItemCount(popup) > 0) plat::DeleteMenu(popup, 0, plat::MF_BYPOSITION);
    ::AppConfig* config = m_config.get();
    if (!config) return;
    for (uint64_t c = 0; c < config->GetFavoriteSetCollectionCount(); ++c) {
        const CIFavoriteSetCollection collection(config->GetFavoriteSetCollectionAt(c), false);
        for (uint64_t s = 0; collection.get() && s < collection.getFavoriteSetCount(); ++s) {
            if (m_menuFavoriteSets.size() >= kMaxFavoriteSets) return;
            CIFavoriteSet set = collection.getFavoriteSetAt(s);
            if (!set.get() || !set.getShowInMenu()) continue;
            const size_t position = m_menuFavoriteSets.size();
            plat::InsertMenu(popup, uint32_t(position), plat::MF_BYPOSITION | plat::MF_STRING,
                             kFirstFavoriteSetId + position,
                             MenuAccelLabel(position) + u" " + MenuItemText(set.getName()));
            m_menuFavoriteSets.push_back(set);
        }
    }
}

plat::LResult CMainFrame::OnMapFavoriteSet(MapCall& call) {
    const size_t index = call.CommandId() - kFirstFavoriteSetId;
    // A number past the menu's sets does nothing.
    if (index < m_menuFavoriteSets.size()) OpenFavoriteSet(m_menuFavoriteSets[index]);
    return 0;
}

}  // namespace vuna

// The program's own open dialog as the open command sees it, and the menu of favorite sets.

#include "app/InstallPaths.h"
#include "app/frame/CMainFrame.h"
#include "dialogs/CFileOpenDialog.h"
#include "dialogs/FolderMemory.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "app/frame/MenuLabels.h"
#include "dialogs/CFavoritesSetupDialog.h"
#include "dialogs/DialogHelp.h"
#include "dialogs/FavoriteFileChooser.h"
#include "platform/core/Codes.h"
#include "platform/windows/WindowOrder.h"
#include "platform/core/Keys.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/Input.h"
#include "platform/shell/HelpViewer.h"
#include "platform/windows/Menu.h"

namespace vuna {
namespace {

constexpr uint32_t kFirstFavoriteSetId = 33184;
constexpr size_t kMaxFavoriteSets = 20;
constexpr int32_t kFavoriteSetsPosition = 8;

CMainFrame::FavoritesSetupRunner& SetupRunner() {
    static CMainFrame::FavoritesSetupRunner runner;
    return runner;
}

CMainFrame::OwnOpenDialogRunner& OwnDialogRunner() {
    static CMainFrame::OwnOpenDialogRunner runner;
    return runner;
}

}  // namespace

void CMainFrame::SetFavoritesSetupRunner(FavoritesSetupRunner runner) { SetupRunner() = std::move(runner); }

void CMainFrame::SetOwnOpenDialogRunner(OwnOpenDialogRunner runner) { OwnDialogRunner() = std::move(runner); }

const CMainFrame::OwnOpenDialogRunner& CMainFrame::OwnOpenDialog() { return OwnDialogRunner(); }

CMainFrame::OwnOpenDialogResult CMainFrame::RunOwnOpenDialog(const std::u16string& folder, plat::Hwnd owner) {
    // The dialog's favourites pane shows what the set stands for now, as records of the finder.
    CFileOpenDialog::SetFavoriteFilesSource([](const CIFavoriteSet& set) {
        std::vector<Orvik::FileFind::Entry> files;
        for (const FavoriteFile& file : CollectFavoriteSetFiles(set)) {
            Orvik::FileFind::Entry entry;
            const std::u16string name = FileSystem::getFileName(file.path);
            const std::u16string directory = FileSystem::getFileDirectory(file.path);
            entry.name = SingleStoredString(name.c_str());
            entry.folder = SingleStoredString(directory.c_str());
            entry.flag = file.open;
            if (!FilePathString::isUrlPath(file.path)) {
                entry.size = FileSystem::getFileSize(file.path);
                const uint64_t time = FileSystem::getFileTime(file.path);
                entry.lastWriteTime = {uint32_t(time & 0xFFFFFFFFu), uint32_t(time >> 32)};
            }
            files.push_back(entry);
        }
        return files;
    });
    CFileOpenDialog dialog(folder, true);
    OwnOpenDialogResult result;
    result.endCode = dialog.DoModal(owner);
    result.paths = dialog.Result();
    result.favoriteSet = dialog.ChosenFavoriteSet();
    result.lastFolder = LastOpenDialogFolder();
    return result;
}

std::vector<std::u16string> CMainFrame::ChooseFavoriteFilesWithOwnDialog(std::u16string_view start,
                                                                         bool favorites) {
    std::u16string folder(start);
    if (!folder.empty() && !FileSystem::existsDir(folder)) folder = FileSystem::getFileDirectory(folder);
    CFileOpenDialog dialog(folder, favorites);
    const intptr_t end = dialog.DoModal(plat::GetForegroundWindow());
    if (end == CFileOpenDialog::kBackToOldId) return ChooseFavoriteFilesWithStandardDialog(start);
    if (end != plat::IDOK) return {};
    return dialog.Result();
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
    if (index >= m_menuFavoriteSets.size()) return 0;
    const CIFavoriteSet set = m_menuFavoriteSets[index];
    // With Ctrl held the set is edited first; its files open after either button.
    if (plat::GetKeyState(plat::VK_CONTROL) < 0) {
        SetDialogHelpHandler([](std::u16string_view topic) {
            plat::HelpViewer::ShowTopic(InstallPaths::Get().helpFolder, topic);
        });
        CFavoritesSetupDialog dialog(set, GetHwnd());
        if (SetupRunner())
            SetupRunner()(dialog, GetHwnd());
        else
            dialog.Run(GetHwnd());
        UpdateFavoritesMenu();
    }
    OpenFavoriteSet(set);
    return 0;
}

}  // namespace vuna

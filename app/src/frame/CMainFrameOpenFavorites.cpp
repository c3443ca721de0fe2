// Opening a favorite set: its files as they exist now, then the windows arranged as the set says.

#include <array>

#include "app/frame/CMainFrame.h"
#include "config/FavoriteSetFiles.h"
#include "config/FileGroupScan.h"
#include "orvik/FileFind.h"
#include "orvik/FilePathString.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"

namespace vuna {
namespace {

constexpr uint32_t kCloseAll = 32972;
// The window arrangement of each ArrangeMode.
constexpr std::array<uint32_t, 8> kArrangeCommands = {32990, 32991, 32992, 32993, 32996, 32997, 33181, 33182};

}  // namespace

std::vector<CMainFrame::FavoriteFile> CMainFrame::CollectFavoriteSetFiles(const CIFavoriteSet& set) {
    std::vector<FavoriteFile> files;
    for (const Orvik::FileFind::Entry& entry : vuna::CollectFavoriteSetFiles(set))
        files.push_back({MatchingFilePath(entry), entry.flag});
    return files;
}

void CMainFrame::OpenFavoriteSet(CIFavoriteSet set) {
    if (!set.get()) return;
    const bool closeOthers = set.getCloseOtherFiles();
    if (closeOthers) plat::SendMessage(GetHwnd(), plat::WM_COMMAND, kCloseAll, 0);
    for (const FavoriteFile& file : CollectFavoriteSetFiles(set)) {
        if (!file.open) continue;
        OpenFile(file.path, FilePathString::isUrlPath(file.path) ? CFileView::kTypeUrl : CFileView::kTypeFile,
                 true);
    }
    const int32_t mode = set.getArrangeMode();
    if (closeOthers && mode >= 0 && size_t(mode) < kArrangeCommands.size())
        plat::SendMessage(GetHwnd(), plat::WM_COMMAND, kArrangeCommands[size_t(mode)], 0);
}

}  // namespace vuna

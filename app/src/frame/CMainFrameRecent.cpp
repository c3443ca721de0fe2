// The frame's recent-document menus: "Recent files" and "Favorite files" of the File menu.

#include "app/frame/CMainFrame.h"
#include "platform/windows/Menu.h"
#include "views/CFileView.h"

namespace vuna {
namespace {

// Positions in the File popup of menu 128.
constexpr int32_t kFilePopup = 0;
// Popups are fetched by zero-based position, so an item added or removed above them in the File
// popup shifts both numbers.
constexpr int32_t kRecentFilesPopup = 6;
constexpr int32_t kFavoriteFilesPopup = 7;
// The recent folders by key (a file group's name, say) that the frame remembers.
constexpr uint64_t kMaxRecentDirectories = 50;

}  // namespace

// Looks both popups up by position, hands them to the two list objects and then fills the lists
// from the configuration. Without a configuration the menus are still attached but get no entries.
void CMainFrame::SetupRecentDocumentMenus() {
    const plat::HMenu file = plat::GetSubMenu(m_commandBar.GetMenu(), kFilePopup);
    m_recentFiles.SetMenu(plat::GetSubMenu(file, kRecentFilesPopup));
    m_favoriteFiles.SetMenu(plat::GetSubMenu(file, kFavoriteFilesPopup));
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    if (!recent) return;
    // Oldest first, so that the newest ends at the front. Snippet views and files a macro opened
    // are no files the user chose.
    for (uint64_t i = recent->GetRecentFileSettingCount(); i-- > 0;) {
        CIRecentFileSetting entry(recent->GetRecentFileSettingAt(i), false);
        if (!entry.get() || entry.getType() == CFileView::kTypeSnippets || entry.getOpenedByAutomation())
            continue;
        m_recentFiles.AddToList(entry.getFilePath(), entry.getType());
    }
    // The decrement sits in the test, so a count of 3 visits 2, 1, 0 and a count of 0 never enters
    // the body, although i is unsigned.
    for (uint64_t i = recent->GetFavoritesCount(); i-- > 0;) {
        CIRecentFileSetting entry(recent->GetFavoritesAt(i), false);
        if (entry.get()) m_favoriteFiles.AddToList(entry.getFilePath(), entry.getType());
    }
}

// Rebuilds the stored favorites from the menu's list instead of merging the two. A stored favorite
// that is not in m_favoriteFiles is gone afterwards, so SetupRecentDocumentMenus has to fill the
// list before this runs.
void CMainFrame::StoreFavoriteFiles() {
    ::RecentSettings* recent = m_config.get() ? m_config.getRecentSettings().get() : nullptr;
    if (!recent) return;
    recent->ClearFavorites();
    for (const RecentDocumentList::Entry& favorite : m_favoriteFiles.Entries()) {
        CIRecentFileSetting entry(recent->AddNewFavorites(), false);
        if (!entry.get()) continue;
        entry.setFilePath(favorite.path.c_str());
        entry.setType(favorite.type);
    }
}

// Gives an empty wrapper when there is no configuration or no recent settings, so callers test
// get() before they use the list.
CIDirectories CMainFrame::RecentDirectories() {
    if (!m_config.get()) return {};
    const CIRecentSettings recent = m_config.getRecentSettings();
    return recent.get() ? recent.getDirectories() : CIDirectories();
}

// A successful search also reorders the list: the match moves to index 0, which AddRecentDirectory
// relies on. directory may be null and is left untouched when the key is not found.
bool CMainFrame::FindRecentDirectory(const std::u16string& key, std::u16string* directory) {
    const CIDirectories list = RecentDirectories();
    if (!list.get()) return false;
    for (uint64_t i = 0; i < list.get()->GetTaggedDirCount(); ++i) {
        const CINamedString entry(list.get()->GetTaggedDirAt(i), false);
        if (!entry.get() || !entry.getName() || key != entry.getName()) continue;
        // The last one asked for comes first.
        list.get()->MoveTaggedDir(i, 0);
        if (directory) *directory = entry.getValue() ? entry.getValue() : u"";
        return true;
    }
    return false;
}

// An unknown key and a key stored without a value both give an empty string. As the search moves
// its match to the front, reading a folder also keeps it from being trimmed early.
std::u16string CMainFrame::GetRecentDirectory(const std::u16string& key) {
    std::u16string directory;
    FindRecentDirectory(key, &directory);
    return directory;
}

void CMainFrame::AddRecentDirectory(const std::u16string& key, const std::u16string& directory) {
    const CIDirectories list = RecentDirectories();
    if (!list.get()) return;
    ::Directories* dirs = list.get();
    // Called for its side effect: a match now sits at index 0, where it can be removed without a
    // second search. This keeps one entry for a key that is added again.
    if (FindRecentDirectory(key, nullptr)) {
        ::NamedString* found = dirs->GetTaggedDirAt(0);
        dirs->RemoveTaggedDir(found);
        // The pointer has no wrapper to release it, so its reference is given back by hand, after
        // RemoveTaggedDir has used it.
        found->Release();
    }
    CINamedString entry(dirs->AddNewTaggedDir(), false);
    if (!entry.get()) return;
    entry.setName(key.c_str());
    entry.setValue(directory.c_str());
    // A new entry is added at the end, hence count - 1, and moves to the front as the most recent.
    dirs->MoveTaggedDir(dirs->GetTaggedDirCount() - 1, 0);
    // Trimming comes after the move because it cuts from the end. With 50 folders and a new key
    // the count is 51 and the least recently used one goes; before the move it would be the new
    // one.
    if (dirs->GetTaggedDirCount() > kMaxRecentDirectories) dirs->TruncateTaggedDir(kMaxRecentDirectories);
}

}  // namespace vuna

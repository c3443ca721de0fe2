// The last folder used in each source, for the open dialog: the process-wide memory keyed by the
// source roots of the mount snapshot, filled from "StoredOpenPaths" at start-up and written back
// when the frame saves its state.

#include "app/frame/CMainFrame.h"
#include "dialogs/FolderMemory.h"

namespace vuna {

void CMainFrame::RememberDriveFolder(const std::u16string& path) { vuna::RememberDriveFolder(path); }

std::u16string CMainFrame::FindDriveFolder(const std::u16string& path) { return vuna::FindDriveFolder(path); }

void CMainFrame::LoadDriveFolders() {
    if (m_config.get()) LoadStoredOpenPaths(m_config.getRecentSettings());
}

void CMainFrame::SaveDriveFolders() {
    if (!m_config.get()) return;
    CIRecentSettings recent = m_config.getRecentSettings();
    SaveStoredOpenPaths(recent);
}

}  // namespace vuna

#include "dialogs/CStoreDefaultFileDialog.h"

#include "orvik/ConfigObject.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "platform/core/Codes.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/WindowOrder.h"

namespace vuna {

CStoreDefaultFileDialog::CStoreDefaultFileDialog(bool open, std::u16string_view defaultExtension,
                                                 std::u16string_view initialFileName, uint32_t flags,
                                                 std::u16string_view filter, plat::Hwnd owner,
                                                 std::u16string& folder, std::u16string_view)
    : m_open(open),
      m_defaultExtension(defaultExtension),
      m_flags(flags | plat::OFN_EXPLORER | plat::OFN_ENABLESIZING),
      m_filter(filter),
      m_owner(owner),
      m_folder(folder),
      m_initialFolder(folder) {
    if (initialFileName.empty()) return;
    m_fileName = FileSystem::getFileName(initialFileName);
    if (FileSystem::existsFile(initialFileName)) {
        FilePathString path(initialFileName);
        path.changeDir(u"..");
        m_initialFolder = path.getWindowsPath();
        if (m_initialFolder.empty() || m_initialFolder.back() != u'/') m_initialFolder += u'/';
    }
}

int32_t CStoreDefaultFileDialog::DoModal() {
    plat::FileDialogRequest request;
    request.kind = m_open ? plat::FileDialogRequest::Kind::Open : plat::FileDialogRequest::Kind::Save;
    request.owner = m_owner ? m_owner : plat::GetForegroundWindow();
    request.title = m_title;
    request.initialFolder = m_initialFolder;
    request.fileName = m_fileName;
    request.defaultExtension = m_defaultExtension;
    request.filter = m_filter;
    request.flags = m_flags;
    plat::FileDialogAnswer answer;
    if (!plat::FileDialog::Run(request, answer) || answer.files.empty() || answer.files.front().empty())
        return plat::IDCANCEL;
    m_fileName = answer.files.front();
    FilePathString path(m_fileName);
    path.changeDir(u"..");
    m_folder = path.getWindowsPath();
    return plat::IDOK;
}

void ReleaseConfigObject(ConfigObject** holder) {
    if (holder && *holder) (*holder)->Release();
}

std::u16string GetDialogItemText(plat::Hwnd dialog, int32_t id) { return plat::GetDlgItemText(dialog, id); }

}  // namespace vuna

// Help > "Create portable package...".

#include <filesystem>

#include "app/InstallPaths.h"
#include "app/PortablePackage.h"
#include "app/frame/CMainFrame.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/shell/Shell.h"

namespace vuna {

plat::LResult CMainFrame::OnCreatePortablePackage(MapCall&) {
    CreatePortablePackageFromInstallation();
    return 0;
}

bool CMainFrame::CreatePortablePackageFromInstallation() {
    const InstallPaths& paths = m_packagePaths ? *m_packagePaths : InstallPaths::Get();
    // A portable program is a package already.
    if (paths.portable) return false;
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Folder;
    request.owner = GetHwnd();
    plat::FileDialogAnswer answer;
    if (!plat::FileDialog::Run(request, answer) || answer.files.empty() || answer.files.front().empty())
        return false;

    PortableSources sources;
    sources.programFolder = paths.programFolder;
    sources.programFiles = FindProgramFiles(paths.executablePath);
    sources.dataFolder =
        Orvik::fromUtf8(std::filesystem::path(Orvik::toUtf8(paths.mainConfigFile)).parent_path().string());
    sources.commonDataFolder = paths.commonDataFolder;
    const PortableOutcome outcome = CreatePortablePackage(sources, answer.files.front());

    constexpr char16_t kCaption[] = u"Create portable package";
    if (!outcome.refusal.empty()) {
        ShowMessageBox(outcome.refusal, kCaption, plat::MB_OK | plat::MB_ICONERROR);
        return false;
    }
    if (!outcome.failures.empty()) {
        std::u16string text =
            u"The package in " + outcome.packageFolder + u" lacks what could not be copied:";
        for (const std::u16string& failure : outcome.failures) text += u"\n" + failure;
        ShowMessageBox(text, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
    }
    const std::u16string program = outcome.packageFolder + u"/vuna";
    if (m_fileManagerShower)
        m_fileManagerShower(program);
    else
        plat::Shell::ShowInFileManager(program);
    return outcome.failures.empty();
}

}  // namespace vuna

// The update command: the new package is loaded into a private folder with its detached
// signature, checked against the pinned key, and only then unpacked or handed to the package tool.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/ProcessState.h"
#include "app/frame/CMainFrame.h"
#include "app/update/DownloadUpdate.h"
#include "app/update/UpdateMessage.h"
#include "app/update/UpdatePackage.h"
#include "app/update/UpdateScript.h"
#include "orvik/CheckSignature.h"
#include "orvik/Compress.h"
#include "orvik/FileSystem.h"
#include "orvik/ProxyInfo.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Messages.h"
#include "platform/shell/Shell.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/RunWithProgress.h"

namespace vuna {
namespace {

// Carries an update from the download to the restart. UpdateProgram offers unsaved changes for
// saving, creates a private folder, loads the package and its signature into it and checks them;
// only then does it branch to the portable or the package installation. Each stage needs the one
// before it, and a stage that fails up to the signature check removes the folder. Both
// installations end alike: they register what is to run after exit and post WM_CLOSE, so the
// program is replaced or restarted once it has ended.
std::u16string Join(std::u16string_view folder, std::u16string_view name) {
    std::u16string out(folder);
    if (out.empty() || out.back() != u'/') out += u'/';
    out += name;
    return out;
}

// Errors are swallowed because this is cleanup after a failure that has its own outcome; a folder
// that cannot be removed changes nothing for the caller.
void RemoveFolder(const std::u16string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(Orvik::toUtf8(folder), ignored);
}

// The files below folder, relative to it, in name order.
std::vector<std::u16string> ListFiles(const std::u16string& folder) {
    std::vector<std::u16string> files;
    std::error_code ec;
    const std::filesystem::path root(Orvik::toUtf8(folder));
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file follows links, so a link to a file would pass it; the second test keeps
        // links out of the list. Directories are walked but not listed.
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            files.push_back(Orvik::fromUtf8(it->path().lexically_relative(root).string()));
    }
    // Directory iteration has no defined order, so sorting is what makes the same folder give the
    // same list each time.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// A function-local static gives the process one set of flags, created on first use. It is atomic,
// so single bits can be set with fetch_or without losing another thread's change.
std::atomic<uint32_t>& CMainFrame::ProcessFlags() {
    static std::atomic<uint32_t> flags{0};
    return flags;
}

std::u16string CMainFrame::UpdateDownloadAddress() const { return UpdateAddress(m_update.offeredAddress); }

plat::LResult CMainFrame::OnMapUpdateProgram(MapCall&) {
    UpdateProgram();
    return 0;
}

std::u16string CMainFrame::CreateUpdateFolder() {
    // The reserved name becomes a folder only this user may enter; a name taken in between makes
    // mkdir fail rather than use what another put there.
    const std::u16string name = FileSystem::getTempFileName(u"", false);
    if (name.empty()) return {};
    const std::string path = Orvik::toUtf8(name);
    // The name may be taken by the placeholder file that reserved it, and mkdir fails on an
    // existing name, so that file has to go first.
    std::remove(path.c_str());
    if (::mkdir(path.c_str(), 0700) != 0) return {};
    struct stat info {};
    // lstat looks at the name itself, so a link to a directory does not count as a directory here.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
    return name;
}

void CMainFrame::UpdateProgram() {
    ProcessFlags().fetch_or(kFlagUpdating);
    // The user may refuse at any view, and this happens before a folder exists or a byte is
    // loaded, so there is nothing to clean up.
    for (CFileView* each : m_views) {
        CLargeFileView* view = each->GetLogView();
        if (view && !view->QuerySaveChanges()) return;
    }
    const InstallPaths& paths = m_update.paths;
    // Only the combination is refused: a 32-bit installation that is not portable continues, and
    // so does a 64-bit portable one.
    if (paths.portable && !m_update.build64) {
        ShowUpdateMessage(u"32-bit portable installations don't support automatic updates",
                          u"Update not supported", plat::MB_ICONWARNING);
        return;
    }
    const std::u16string folder = CreateUpdateFolder();
    if (folder.empty()) {
        ShowUpdateMessage(u"Create target folder failed!", u"Create folder failed!", plat::MB_ICONWARNING);
        return;
    }
    // The same package name ends both the local path and the address, and the signature is
    // expected at each of them with ".sig" appended.
    const std::u16string package = UpdatePackageName(paths.portable, m_update.architecture);
    const std::u16string target = Join(folder, package);
    const std::u16string address = PackageAddress(UpdateDownloadAddress(), package);

    ProxyInfo proxy;
    std::u16string proxyUser, proxyPassword, proxyHost;
    if (CIProxySettings settings = m_config.get() ? m_config.getProxySettings() : CIProxySettings();
        settings.get()) {
        proxyUser = settings.getPlainUser();
        const char16_t* password = settings.getPassword();
        const char16_t* host = settings.getAddress();
        proxyPassword = password ? password : u"";
        proxyHost = host ? host : u"";
        proxy.kind = settings.getType();
        proxy.port = uint16_t(settings.getPort());
    }
    // ProxyInfo gets pointers into these strings, not copies of its own. They have to stay alive
    // and unchanged until both downloads below are done, and the values are copied out of the
    // settings because that object ends with the if block.
    proxy.user = proxyUser.c_str();
    proxy.password = proxyPassword.c_str();
    proxy.host = proxyHost.c_str();

    if (!DownloadUpdate(target, address, proxy)) {
        RemoveFolder(folder);
        return;
    }
    // A signature that cannot be loaded is reported by the check below as missing.
    if (DownloadUpdateFile(target + u".sig", address + u".sig", proxy, false) == DownloadOutcome::Canceled) {
        RemoveFolder(folder);
        return;
    }
    // Nothing of the download runs or is unpacked before its signature is verified.
    Orvik::CheckSignature::clearTrustedKey();
    // The earlier key was cleared first, so with an empty signingKey no key from a previous run
    // remains set for this check.
    if (!m_update.signingKey.empty()) Orvik::CheckSignature::setTrustedKey(m_update.signingKey);
    std::u16string verdict;
    if (!Orvik::CheckSignature::check(target.c_str(), verdict)) {
        RemoveFolder(folder);
        ShowUpdateMessage(u"Download failed!\n" + verdict, u"Operation aborted!", plat::MB_ICONWARNING);
        return;
    }
    // The folder cannot be removed here, because the portable script starts from it only after
    // this process has ended. Its path is stored in the configuration instead.
    if (m_config.get()) m_config.setDeleteOnStartup(folder.c_str());
    if (paths.portable) {
        InstallPortableUpdate(target, folder);
    } else {
        InstallPackageUpdate(target);
    }
}

bool CMainFrame::InstallPortableUpdate(const std::u16string& archive, const std::u16string& folder) {
    if (!Compress::inflateFile(archive, folder)) {
        RemoveFolder(folder);
        return false;
    }
    const InstallPaths& paths = m_update.paths;
    const UpdateScriptFolders folders{folder, paths.programFolder, paths.userDataFolder,
                                      paths.commonDataFolder};
    // The file list is taken before update.sh is written into the same folder, so the script does
    // not find itself among the files it deals with.
    const std::string script = Orvik::toUtf8(WriteUpdateScript(ListFiles(folder), folders));
    const std::u16string scriptPath = Join(folder, u"update.sh");
    {
        std::ofstream out(Orvik::toUtf8(scriptPath), std::ios::binary | std::ios::trunc);
        out << script;
        // Closing before the test flushes the buffered text, so a write that fails only at that
        // point, such as on a full disk, is still noticed.
        out.close();
        if (!out) {
            RemoveFolder(folder);
            return false;
        }
    }
    // The follow-up program is registered before the close request. The request is posted, not
    // sent, so this method returns to its caller before the window handles it.
    ProcessState::SetProgramAfterExit({u"/bin/sh", scriptPath});
    plat::PostMessage(GetHwnd(), plat::WM_CLOSE);
    return true;
}

bool CMainFrame::InstallPackageUpdate(const std::u16string& package) {
    // apt-get takes an argument with a slash for a local package file and one without for a
    // package name to look up, so the full path is passed.
    const std::u16string absolute =
        Orvik::fromUtf8(std::filesystem::absolute(Orvik::toUtf8(package)).lexically_normal().string());
    ProgressTask<int> task;
    task.caption = u"Installing update...";
    task.indeterminate = true;
    task.showDelay = 1;
    // pkexec asks the user; the command was the user's own choice.
    const int status = RunWithProgress(task, [&](std::atomic<uint16_t>*, const std::atomic<bool>*) {
        return plat::Shell::RunProcess({u"apt-get", u"install", u"-y", u"--reinstall", absolute}, true);
    });
    // Any status but 0 counts as not installed and shows the same message, whether the user
    // declined or the tool failed; the program then keeps running.
    if (status != 0) {
        ShowUpdateMessage(u"Update was canceled!", u"Operation aborted!", plat::MB_ICONINFORMATION);
        return false;
    }
    ProcessState::SetProgramAfterExit({m_update.paths.executablePath});
    plat::PostMessage(GetHwnd(), plat::WM_CLOSE);
    return true;
}

}  // namespace vuna

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/ConfigBackup.h"
#include "app/InstallPaths.h"
#include "app/MacroRuntime.h"
#include "app/ProcessState.h"
#include "app/KeyBindings.h"
#include "app/StartupCleanup.h"
#include "app/TempFileCleanup.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/CMessageDialog.h"
#include "orvik/FileFind.h"
#include "config/Md5Context.h"
#include "engine/CodePages.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/RemoteFileHandler.h"
#include "orvik/TextConvert.h"
#include "toolkit/AppearanceManager.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/shell/DesktopIntegration.h"
#include "platform/core/Keys.h"
#include "platform/windows/WindowOrder.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

constexpr uint32_t kTimerHousekeeping = 3;
constexpr uint32_t kTimerMacroFiles = 7;
constexpr uint32_t kTimerSharedConfig = 8;
constexpr int32_t kDefaultReloadMinutes = 120;
constexpr uint32_t kEncodingPlaceholderId = 32909;
constexpr size_t kTrayTipUnits = 127;
constexpr char16_t kTrayTip[] = u"Vuna application -- right click for context menu!";
// Versions as major * 2^24 + minor * 2^16 + build: 1.2.0 and the last release that needs no note.
constexpr int32_t kVersion120 = 0x01020000;
constexpr int32_t kLastVersionWithoutNote = 0x010208DE;

// {931CD525-7503-4AA4-9091-C69D9FA06238} as the bytes of a GUID in memory (the first three
// fields little-endian).
constexpr CMainFrame::TrayId kTrayIdBase = {0x25, 0xD5, 0x1C, 0x93, 0x03, 0x75, 0xA4, 0x4A,
                                            0x90, 0x91, 0xC6, 0x9D, 0x9F, 0xA0, 0x62, 0x38};

std::u16string LoggedOnUser() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found || !found->pw_name)
        return {};
    return Orvik::fromUtf8(found->pw_name);
}

// "%NAME%" references replaced by the environment (the name as written, else in capitals, as
// the stored default "%tmp%" means TMP); nothing when a name is not set or a "%" is unpaired.
std::optional<std::u16string> ExpandEnvironment(std::u16string_view text) {
    std::u16string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find(u'%', at);
        if (open == std::u16string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        const size_t close = text.find(u'%', open + 1);
        if (close == std::u16string_view::npos) return std::nullopt;
        out.append(text.substr(at, open - at));
        std::string name = Orvik::toUtf8(std::u16string(text.substr(open + 1, close - open - 1)));
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (!value) {
            for (char& c : name)
                if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            value = name.empty() ? nullptr : std::getenv(name.c_str());
        }
        if (!value) return std::nullopt;
        out += Orvik::fromUtf8(value);
        at = close + 1;
    }
    return out;
}

// The popup that holds the item id, searched depth first.
plat::HMenu FindPopupWithItem(plat::HMenu menu, uint32_t id) {
    const int32_t count = plat::GetMenuItemCount(menu);
    for (int32_t i = 0; i < count; ++i) {
        if (plat::GetMenuItemID(menu, i) == id) return menu;
        if (plat::HMenu sub = plat::GetSubMenu(menu, i))
            if (plat::HMenu found = FindPopupWithItem(sub, id)) return found;
    }
    return nullptr;
}

CMainFrame::StartupFolders InstalledFolders() {
    const InstallPaths& paths = InstallPaths::Get();
    return {paths.executablePath, paths.programFolder,  paths.encodingsFolder, paths.userDataFolder,
            paths.portable,       paths.mainConfigFile, paths.localConfigFile};
}

// Stored queries are numbered after the built-in ones.
constexpr int32_t kFirstStoredQueryIndex = 10;
constexpr uint32_t kFavoriteFilesIcon = 10322;
constexpr uint32_t kFavoriteSetsIcon = 10359;
// What a safe start puts back.
constexpr int32_t kSafeBufferSize = 2048;
constexpr int32_t kSafeUpdateInterval = 250;

}  // namespace

CMainFrame::TrayId CMainFrame::TrayIdentity(std::string_view executablePathUtf8) {
    config::Md5Context md5;
    md5.Update(executablePathUtf8.data(), executablePathUtf8.size());
    const unsigned char* digest = md5.Final();
    TrayId id = kTrayIdBase;
    for (size_t i = 0; i < id.size(); ++i) id[i] ^= digest[i];
    return id;
}

bool CMainFrame::ShowsUpdateNote(int32_t storedVersion, bool macrosGiven) {
    return storedVersion != 0 && storedVersion <= kLastVersionWithoutNote && storedVersion != kVersion120 &&
           !macrosGiven;
}

void CMainFrame::PrepareConfiguration() {
    m_darkTitleBar = plat::DesktopIntegration::IsDarkMode();
    if (!m_config.get()) return;
    if (!m_defaultConfigContext)
        m_defaultConfigContext = DefaultConfigContext::ForInstallation(InstallPaths::Get());
    CreateDefaultConfig(m_config, *m_defaultConfigContext);
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    // Screenshots show the light scheme whatever the user chose.
    if (!ProcessState::ScreenshotMode()) appearance.SetDarkMode(m_config.getAllowDarkMode());
    for (uint64_t j = 0, n = m_config.getQueryCount(); j < n; ++j)
        if (CIQuerySetting query = m_config.getQuery(j); query.get())
            query.setIndex(int32_t(j) + kFirstStoredQueryIndex);
    appearance.SetTabOption(m_config.getMultiLineTabs());
    const CISharedConfig shared(m_config.get()->GetSharedConfig(), false);
    if (shared.get() && !std::u16string_view(shared.getEncryptionID()).empty()) BackupSharedConfig();
}

bool CMainFrame::BackupSharedConfig() {
    if (!m_startupFolders) m_startupFolders = InstalledFolders();
    bool copied = true;
    for (const std::u16string* file :
         {&m_startupFolders->mainConfigFile, &m_startupFolders->localConfigFile}) {
        if (RotateBackupCopies(*file)) continue;
        copied = false;
        Orvik::DebugMessenger::getInstance().writeMessage(u"No backup copy of %s", *file);
    }
    return copied;
}

void CMainFrame::ShowUpdateHints() {
    CMessageDialog dialog;
    const plat::Hwnd active = plat::GetForegroundWindow();
    dialog.DoModal(active ? active : GetHwnd());
}

void CMainFrame::LoadMacros() {
    if (std::exchange(m_macrosLoadDone, true)) return;
    if (!m_config.get() || m_config.getDisableAutomation()) {
        m_macrosSuppressed = true;
        return;
    }
    // The keys held while the program starts: a way out of a macro or a setting that hangs it.
    const bool safeStart = plat::GetKeyState(plat::VK_LMENU) < 0 && plat::GetKeyState(plat::VK_RMENU) < 0 &&
                           plat::GetKeyState(plat::VK_LCONTROL) != 0;
    if (safeStart) {
        m_macrosSuppressed = true;
        m_config.setBufferSize(kSafeBufferSize);
        m_config.setUpdateInterval(kSafeUpdateInterval);
        Orvik::DebugMessenger::getInstance().writeMessage(u"Safe start: no macros loaded");
        return;
    }
    LoadMacroFolders();
}

void CMainFrame::RegisterPaneWindow(std::u16string text, int32_t value, plat::Hwnd window, int32_t kind) {
    if (!window) return;
    m_paneRegistry.push_back({std::move(text), value, window, kind});
}

int32_t CMainFrame::RegisteredPaneKind(plat::Hwnd window) const {
    for (const PaneRegistryEntry& entry : m_paneRegistry)
        if (window && entry.window == window) return entry.kind;
    return -1;
}

void CMainFrame::RegisterPanes() {
    // Pane list index and kind, in the order of registration; panes not built yet have no window.
    struct PaneKind {
        int32_t index;
        int32_t kind;
    };
    constexpr PaneKind kPaneKinds[] = {{1, 2}, {0, 3}, {2, 4}, {4, 7}, {5, 6}, {3, 5}};
    for (const PaneKind& pane : kPaneKinds) RegisterPaneWindow({}, 0, GetPaneWindow(pane.index), pane.kind);
}

void CMainFrame::AddTrayIcon() {
    m_trayIdentity = TrayIdentity(Orvik::toUtf8(m_startupFolders->executablePath));
    char hex[33] = {};
    for (size_t i = 0; i < m_trayIdentity.size(); ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", unsigned(m_trayIdentity[i]));
    Orvik::DebugMessenger::getInstance().writeMessage(u"Tray icon identity %s", Orvik::fromUtf8(hex));
    if (m_trayIcon.IsAdded()) return;
    m_trayMessage = plat::RegisterWindowMessage(u"CMainFrame::TrayIcon");
    const std::u16string_view tip = std::u16string_view(kTrayTip).substr(0, kTrayTipUnits);
    m_trayIcon.Add(GetHwnd(), m_trayMessage, 0, tip);
}

void CMainFrame::StartStartupTimers() {
    int64_t reloadMinutes = kDefaultReloadMinutes;
    if (m_config.get()) {
        const CISharedConfig shared(m_config.get()->GetSharedConfig(), false);
        if (shared.get()) reloadMinutes = shared.getReloadTimeout();
    }
    if (reloadMinutes > 0) SetFrameTimer(kTimerSharedConfig, ReloadTimerPeriod(reloadMinutes));
    SetFrameTimer(kTimerHousekeeping, 1000);
    SetFrameTimer(kTimerMacroFiles, 5000);
}

void CMainFrame::LoadEncodingMenu() {
    if (!m_startupFolders->encodingsFolder.empty()) {
        const char32_t nullCharacter =
            m_config.get() ? char32_t(m_config.getNullCharacter()) : kDefaultNullCharacter;
        LoadCodePages(Orvik::toUtf8(m_startupFolders->encodingsFolder) + "/*.txt", nullCharacter);
    }
    plat::HMenu popup = m_menu ? FindPopupWithItem(m_menu, kEncodingPlaceholderId) : nullptr;
    if (!popup) return;
    plat::DeleteMenu(popup, kEncodingPlaceholderId, plat::MF_BYCOMMAND);
    const std::vector<std::u16string> names = GetCodePageNames();
    // Ten commands choose an encoding: the code pages past them are listed, but grey.
    for (size_t i = 0; i < names.size(); ++i)
        plat::InsertMenu(
            popup, uint32_t(i),
            plat::MF_BYPOSITION | plat::MF_STRING | (i < kEncodingCommands ? 0u : plat::MF_GRAYED),
            kFirstEncodingId + i, names[i]);
}

void CMainFrame::ApplyLibraryFolders() {
    if (!m_startupFolders->portable && m_config.get()) {
        // A text that does not name an existing folder leaves the library's own one.
        if (const auto folder = ExpandEnvironment(m_config.getTempPath()); folder && !folder->empty()) {
            std::error_code error;
            if (std::filesystem::is_directory(Orvik::toUtf8(*folder), error))
                ::FileSystem::setTempFolder(*folder);
        }
    }
    ::FileSystem::setNetworkDrives(m_config.get() ? m_config.getMirrorDrives() : std::u16string());
}

plat::LResult CMainFrame::RunDeferredStartup() {
    if (!m_startupFolders) m_startupFolders = InstalledFolders();
    // Closing and opening wait for this flag, so it is set even when a step throws.
    struct MarkDone {
        bool& done;
        ~MarkDone() { done = true; }
    } markDone{m_startupDone};

    MergeStoredFeatureUsage();
    // The command bar draws these icons beside the two submenus.
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    appearance.SetTextImage(u"Fa&vorite files", appearance.GetImageIndex(kFavoriteFilesIcon));
    appearance.SetTextImage(u"Favorite s&ets", appearance.GetImageIndex(kFavoriteSetsIcon));
    if (const std::u16string user = LoggedOnUser(); !user.empty())
        plat::SetWindowText(GetHwnd(), u"Vuna - " + user);
    AddTrayIcon();
    Orvik::FileFind::m_ccb = &CMainFrame::AskCredentials;
    RemoteFileHandler::setLoginPrompt(&CMainFrame::LoginPromptCallback);
    StartStartupTimers();
    m_installLocation = m_startupFolders->programFolder;
    LoadEncodingMenu();
    ApplyLibraryFolders();

    // The switches of the program's own command line.
    m_commandLine.ParseCommandLineFlags();
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    log.setLevel(Orvik::eMessageLevel(m_commandLine.traceLevel));
    if (m_commandLine.scriptLogging) MacroRuntime::AutomationLogging().store(true);
    if (!m_commandLine.traceOutputPath.empty())
        log.openDumpFile(m_commandLine.traceOutputPath.c_str(), false);
    if (!m_commandLine.folderToRemove.empty()) {
        RunRemoveFolderSwitch(m_commandLine.folderToRemove, InstallPaths::Get());
        m_commandLine.folderToRemove.clear();
    }

    CIWindowsPosition position = GetWindowsPosition();
    if (position.get() && position.getW() > 0 && position.getH() > 0) {
        const plat::Rect rect =
            plat::Rect::FromSize(position.getX(), position.getY(), position.getW(), position.getH());
        RestoreWindowPlacement(rect, position.getVisibility() == 1 ? 3 : 0);
    }
    plat::ShowWindow(GetHwnd(), plat::SW_SHOW);
    plat::UpdateWindow(GetHwnd());
    // The first exchange with the configuration server.
    StartSharedConfigUpdate();

    // The user's key bindings before anything can run a macro.
    LoadKeyBindings(m_config);
    m_keyBindingsLoaded = true;
    LoadMacros();
    OpenStartupFiles();
    if (m_config.get() && m_config.getAlwaysOnTop()) ApplyAlwaysOnTop(true);
    RegisterPanes();

    // What earlier runs left in the temporary-file list.
    if (m_config.get() && m_config.getAutoCleanTempFiles() && !m_startupFolders->userDataFolder.empty())
        CleanUpTempFiles(m_startupFolders->userDataFolder + u"/tmpfiles.cfg");

    if (ShowsUpdateNote(m_storedVersion, !m_commandLine.macros.empty())) {
        if (m_updateNoteShower)
            m_updateNoteShower();
        else
            ShowUpdateHints();
    }

    m_startupDone = true;
    if (std::exchange(m_closeAfterStartup, false)) plat::PostMessage(GetHwnd(), plat::WM_CLOSE, 0, 0);
    for (const std::u16string& macro : m_commandLine.macros) RunMacro(macro);
    return 0;
}

}  // namespace vuna

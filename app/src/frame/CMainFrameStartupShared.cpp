// The shared macro code and the shared menu of "local.cfg".

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/InstallPaths.h"
#include "app/MacroRuntime.h"
#include "app/frame/CMainFrame.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/ConfigBase.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/Menu.h"

namespace vuna {
namespace {

// Where the shared popup stands in the main menu: before "&Help".
constexpr uint32_t kSharedPopupPosition = 9;
constexpr std::u16string_view kMacroCommandPrefix = u"Macros.";

// A name from the configuration as a menu text: "&" stays a letter, never an accelerator.
std::u16string PlainMenuText(std::u16string_view name) {
    std::u16string text;
    for (const char16_t c : name) {
        if (c == u'&') text += u'&';
        text += c;
    }
    return text;
}

// The file is read as it was checked: one descriptor, no link followed.
struct CheckedFile {
    int fd = -1;
    bool trusted = false;
    ~CheckedFile() {
        if (fd >= 0) ::close(fd);
    }
};

// Its code runs as macro code: only the user's own regular file that nobody else can change.
CheckedFile OpenLocalConfig(const std::u16string& path) {
    CheckedFile file;
    file.fd = ::open(Orvik::toUtf8(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (file.fd >= 0) ::close(file.fd);
        file.fd = -1;
        return file;
    }
    file.trusted = st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    return file;
}

}  // namespace

void CMainFrame::ApplyLocalSharedConfig() {
    const InstallPaths& installed = InstallPaths::Get();
    const std::u16string localFile =
        m_localConfigFile.empty() ? installed.localConfigFile : m_localConfigFile;
    const std::u16string codeFile =
        m_sharedCodeFile.empty() ? installed.commonMacroCodeFile : m_sharedCodeFile;
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();

    const CheckedFile file = OpenLocalConfig(localFile);
    if (file.fd < 0) return;
    ConfigBasePtr base = createConfigBase();
    const std::u16string descriptorPath = u"/proc/self/fd/" + Orvik::fromUtf8(std::to_string(file.fd));
    if (!base || !base->load(descriptorPath.c_str(), ::GetConfigFactory())) return;
    const CIAppConfig local(base->getRoot(), false);
    if (!local.get()) return;

    const CISharedConfig shared(local.get()->GetSharedConfig(), false);
    const std::u16string code = shared.get() && shared.getCode() ? shared.getCode() : u"";
    if (!code.empty() && !file.trusted) {
        log.writeMessage(u"Shared code of %s skipped: the file is not the user's own or others may change it",
                         localFile);
    } else if (!code.empty()) {
        // The copy first, so that a failed write of the code file leaves a copy of the new code.
        const std::string bytes = Orvik::toUtf8(code);
        ::FileSystem::saveFile(bytes, ::FileSystem::changeFileExtension(codeFile, u".bk2"));
        ::FileSystem::saveFile(bytes, codeFile);
        m_sharedCode.assign(1, code);
    }
    SharedConfigSync().ApplySharedGallery();
    BuildSharedMenu();
}

void CMainFrame::BuildSharedMenu() {
    plat::HMenu menu = m_menu;
    if (!menu) return;
    plat::HMenu popup = plat::CreatePopupMenu();
    m_sharedMenuCommands.clear();

    const CISharedConfig shared(m_config.get() ? m_config.get()->GetSharedConfig() : nullptr, false);
    ::Menu* top = shared.get() ? shared.get()->GetMenu() : nullptr;
    const CIMenu topMenu(top, false);
    const uint64_t entries = topMenu.get() ? topMenu.get()->GetEntryCount() : 0;
    for (uint64_t i = 0; i < entries; ++i) {
        const CIMenu entry(topMenu.get()->GetEntryAt(i), false);
        const std::u16string name = entry.get() && entry.getName() ? entry.getName() : u"";
        plat::AppendMenu(popup, plat::MF_STRING, kFirstSharedMenuId + uint32_t(i), PlainMenuText(name));
        m_sharedMenuCommands.push_back(entry.get() && entry.getCommand() ? entry.getCommand() : u"");
    }

    // The popup of the previous build goes wherever it stands now.
    if (m_sharedPopup) {
        for (int32_t i = 0, n = plat::GetMenuItemCount(menu); i < n; ++i) {
            if (plat::GetSubMenu(menu, i) == m_sharedPopup) {
                plat::DeleteMenu(menu, uint32_t(i), plat::MF_BYPOSITION);
                break;
            }
        }
        m_sharedPopup = nullptr;
    }
    if (entries > 0) {
        const std::u16string caption = topMenu.getName() ? topMenu.getName() : u"";
        const uint32_t count = uint32_t(plat::GetMenuItemCount(menu));
        const uint32_t position = count < kSharedPopupPosition ? count : kSharedPopupPosition;
        if (plat::InsertMenu(menu, position, plat::MF_BYPOSITION | plat::MF_POPUP | plat::MF_STRING,
                             uintptr_t(popup), PlainMenuText(caption))) {
            m_sharedPopup = popup;
            popup = nullptr;
        }
    }
    if (popup) plat::DestroyMenu(popup);
    // Before the macros were loaded the engine has nothing to reload; the load itself comes later.
    if (MacrosLoaded()) {
        MacroRuntime::SetSharedCode(m_sharedCode);
        RecreateBars();
    }
}

plat::LResult CMainFrame::OnSharedMenuCommand(MapCall& call) {
    const uint32_t index = call.CommandId() - kFirstSharedMenuId;
    if (index < m_sharedMenuCommands.size()) MacroRuntime::RunCommand(m_sharedMenuCommands[index]);
    return 0;
}

void CMainFrame::RunMacroCommand(const std::u16string& command) {
    if (command.size() > kMacroCommandPrefix.size() && command.starts_with(kMacroCommandPrefix))
        RunMacro(command.substr(kMacroCommandPrefix.size()));
}

}  // namespace vuna

// The commands of the preferences list's context menu.

#include "dialogs/SettingsListCommands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "SettingsRows.h"
#include "config/Md5Context.h"
#include "dialogs/CSettingsList.h"
#include "dialogs/SettingsListHost.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/ContextMenus.h"

namespace vuna {

const char16_t* const kSharedCodeTemplate =
    u"using System;\nusing System.Diagnostics;\nusing System.Collections;\nusing "
    u"System.Collections.Generic;\nusing System.IO;\nusing System.Linq;\nusing Vuna;\nusing "
    u"System.Globalization;\nusing System.Drawing;\nusing System.ComponentModel;\n\n\n// add shared macros "
    u"here!";

namespace {

// Server answer that asks to unregister before registering again.
constexpr int32_t kRegisterAgain = -10;

constexpr std::array<uint32_t, 8> kMenuCommands = {
    ID_RESET_ALL_COLORS,  ID_EXCHANGE_ALL_COLORS, ID_DUPLICATE_ENTRY,        ID_SETTINGS_HIDDEN_1,
    ID_SETTINGS_HIDDEN_2, ID_SETTINGS_HIDDEN_3,   ID_REGISTER_CONFIG_MASTER, ID_CREATE_SLAVE_ID};

// The pairs "Exchange all colors" swaps, in its order.
constexpr std::array<std::pair<SettingId, SettingId>, 11> kColorPairs = {{
    {eSetting_StandardFg, eSetting_StandardBg},
    {eSetting_FocusLineFg, eSetting_FocusLineBg},
    {eSetting_DeltaTimeFg, eSetting_DeltaTimeBg},
    {eSetting_LineExactFg, eSetting_LineExactBg},
    {eSetting_LineUnknownFg, eSetting_LineUnknownBg},
    {eSetting_QuickHighlightFg, eSetting_QuickHighlightBg},
    {eSetting_SelectedFg, eSetting_SelectedBg},
    {eSetting_FindMatchFg, eSetting_FindMatchBg},
    {eSetting_OutputErrorFg, eSetting_OutputErrorBg},
    {eSetting_OutputWarningFg, eSetting_OutputWarningBg},
    {eSetting_OutputGoodFg, eSetting_OutputGoodBg},
}};

void LogFailure(const char16_t* format, const std::u16string& reason) {
    Orvik::DebugMessenger::getInstance().writeMessage(format, reason);
}

// Separators first, last or after another separator go.
void RemoveRedundantMenuSeparators(plat::HMenu menu) {
    bool previousSeparator = true;
    for (int32_t i = 0; i < plat::GetMenuItemCount(menu);) {
        const bool separator =
            (plat::GetMenuState(menu, uint32_t(i), plat::MF_BYPOSITION) & plat::MF_SEPARATOR) != 0;
        if (separator && previousSeparator) {
            plat::DeleteMenu(menu, uint32_t(i), plat::MF_BYPOSITION);
            continue;
        }
        previousSeparator = separator;
        ++i;
    }
    const int32_t count = plat::GetMenuItemCount(menu);
    if (count > 0 &&
        (plat::GetMenuState(menu, uint32_t(count - 1), plat::MF_BYPOSITION) & plat::MF_SEPARATOR))
        plat::DeleteMenu(menu, uint32_t(count - 1), plat::MF_BYPOSITION);
}

// The list's popup of the program's context menus; a list outside the program builds its own.
plat::HMenu LoadSettingsMenu(plat::HMenu& loaded) {
    RegisterContextMenus();
    loaded = plat::LoadMenu(kContextMenusResource);
    plat::HMenu popup =
        loaded ? plat::GetSubMenu(plat::GetSubMenu(loaded, 0), kSettingsListMenu) : plat::HMenu();
    if (popup && plat::GetMenuItemCount(popup) > 0 && plat::GetMenuItemID(popup, 0) == ID_RESET_ALL_COLORS)
        return popup;
    if (loaded) plat::DestroyMenu(loaded);
    loaded = plat::CreatePopupMenu();
    plat::AppendMenu(loaded, plat::MF_STRING, ID_RESET_ALL_COLORS, u"Reset all colors to defaults");
    plat::AppendMenu(loaded, plat::MF_STRING, ID_EXCHANGE_ALL_COLORS, u"Exchange all colors: back <--> fore");
    plat::AppendMenu(loaded, plat::MF_SEPARATOR, 0, u"");
    plat::AppendMenu(loaded, plat::MF_STRING, ID_DUPLICATE_ENTRY, u"Duplicate entry\tCtrl+D");
    plat::AppendMenu(loaded, plat::MF_STRING, ID_REGISTER_CONFIG_MASTER, u"Register as config master");
    plat::AppendMenu(loaded, plat::MF_STRING, ID_CREATE_SLAVE_ID, u"Create new slave ID");
    return loaded;
}

// Creates the file only when no file of that name exists: a file that is there, or appears
// meanwhile, is never overwritten.
bool WriteNewCodeFile(const std::u16string& path) {
    if (path.empty()) return false;
    if (FileSystem::existsFile(path)) return false;
    if (!FileSystem::createDirsForFile(path)) {
        LogFailure(u"Shared code file %s: its folder could not be made", path);
        return false;
    }
    const int fd = ::open(Orvik::toUtf8(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno != EEXIST) LogFailure(u"Shared code file %s could not be created", path);
        return false;
    }
    std::string text;
    for (const char c : Orvik::toUtf8(kSharedCodeTemplate)) {
        if (c == '\n') text += '\r';
        text += c;
    }
    bool written = true;
    for (size_t done = 0; done < text.size() && written;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += size_t(n);
    }
    written = ::close(fd) == 0 && written;
    if (!written) LogFailure(u"Shared code file %s could not be written", path);
    return written;
}

void RegisterAsMaster(CSettingsList& list) {
    CISharedConfig shared = list.SharedConfig();
    if (!list.host || !shared.get()) return;
    const plat::HCursor previous = plat::SetCursor(plat::LoadCursor(plat::IDC_WAIT));
    const std::u16string account(shared.getAccountId() ? shared.getAccountId() : u"");
    int32_t error = 0;
    std::u16string uploadId;
    std::string reason;
    bool answered = list.host->RegisterConfigClient(account, error, uploadId, reason);
    if (answered && error == kRegisterAgain) {
        std::string ignored;
        list.host->UnregisterConfigClient(account, ignored);
        uploadId.clear();
        answered = list.host->RegisterConfigClient(account, error, uploadId, reason);
    }
    if (!answered) {
        LogFailure(u"Registering as configuration master failed: %s", Orvik::fromUtf8(reason));
    } else if (uploadId.empty()) {
        LogFailure(u"Registering as configuration master gave no upload id (error %s)",
                   Orvik::fromUtf8(std::to_string(error)));
    } else {
        shared.setRemoteId(uploadId.c_str());
        const char16_t* stored = shared.getRemoteId();
        list.sharedConfigActive = stored && *stored;
        shared.setEncryptionID(CreateSlaveId().c_str());
        const std::u16string codeFile = list.host->SharedCodeFilePath();
        if (WriteNewCodeFile(codeFile)) list.host->ShowFileInExplorer(codeFile);
    }
    plat::SetCursor(previous);
    list.InvalidateAll();
}

void DuplicatePattern(CSettingsList& list, const SettingsItem& item, int64_t selected) {
    const int32_t k = item.index - 1;
    if (k < 0 || uint64_t(k) >= list.config.getDateTimePatternCount()) return;
    const std::u16string text(list.config.getDateTimePatternAt(uint64_t(k)));
    list.config.addDateTimePattern(text.c_str(), true);
    list.RebuildLines(true, true);
    const int64_t n = int64_t(list.config.getDateTimePatternCount());
    const int64_t line = std::min<int64_t>(selected + (n - 1 - k), int64_t(list.lines.size()) - 1);
    if (line >= 0) list.SelectLine(line, 0, false, false);
    if (list.IsWindow()) plat::PostMessage(list.GetHwnd(), plat::WM_KEYDOWN, plat::VK_F2, 0);
}

}  // namespace

std::u16string CreateSlaveId() { return config::CreateGuidString() + config::CreateGuidString(); }

int32_t CSettingsList::GetFocusedSettingId() const {
    const SettingsItem* item = m_count > 0 ? ItemAt(m_items[0].first) : nullptr;
    return item ? int32_t(item->id) : -1;
}

int32_t CSettingsList::GetFocusedItemIndex() const {
    const SettingsItem* item = m_count > 0 ? ItemAt(m_items[0].first) : nullptr;
    return item ? item->index : 0;
}

void CSettingsList::GetHiddenCommands(std::set<uint32_t>& hidden) const {
    hidden.insert(kMenuCommands.begin(), kMenuCommands.end());
    const int32_t id = GetFocusedSettingId();
    if (id == eSetting_DateTimePattern || id == eSetting_Account) {
        hidden.erase(ID_DUPLICATE_ENTRY);
    } else if (id >= eSetting_StandardFg && id <= eSetting_OutputGoodBg) {
        hidden.erase(ID_RESET_ALL_COLORS);
        hidden.erase(ID_EXCHANGE_ALL_COLORS);
    } else if (id == eSetting_EncryptionId && sharedConfigActive) {
        hidden.erase(ID_CREATE_SLAVE_ID);
    } else if (id == eSetting_RemoteId && !sharedConfigActive) {
        const CISharedConfig shared = SharedConfig();
        const char16_t* slave = shared.get() ? shared.getEncryptionID() : nullptr;
        if (!slave || !*slave) hidden.erase(ID_REGISTER_CONFIG_MASTER);
    }
}

bool OnSettingsListCommand(CSettingsList& list, TreeListEvent& event) {
    plat::HMenu menu{};
    const plat::HMenu popup = LoadSettingsMenu(menu);
    plat::Point at = event.clientPoint;
    if (list.IsWindow()) at = plat::ClientToScreen(list.GetHwnd(), at);
    std::set<uint32_t> hidden;
    list.GetHiddenCommands(hidden);
    for (const uint32_t id : hidden) plat::DeleteMenu(popup, id, plat::MF_BYCOMMAND);
    RemoveRedundantMenuSeparators(popup);
    at = FitMenuPointToMonitor(at);
    const uint32_t chosen = plat::GetMenuItemCount(popup) > 0
                                ? plat::TrackPopupMenu(popup, plat::TPM_RETURNCMD, at.x, at.y,
                                                       list.IsWindow() ? list.GetHwnd() : plat::Hwnd())
                                : 0;
    if (chosen) RunSettingsListCommand(list, chosen);
    plat::DestroyMenu(menu);
    return true;
}

void RunSettingsListCommand(CSettingsList& list, uint32_t command) {
    switch (command) {
        case ID_RESET_ALL_COLORS:
            if (list.host && list.config.get()) {
                CIVunaColoring coloring = list.coloring;
                list.host->ApplyColorScheme(coloring, list.config.getAllowDarkMode());
            }
            list.InvalidateAll();
            return;
        case ID_EXCHANGE_ALL_COLORS:
            if (list.coloring.get()) {
                for (const auto& [fore, back] : kColorPairs) {
                    const SettingsColorDef* f = FindColorRow(fore);
                    const SettingsColorDef* b = FindColorRow(back);
                    const int foreColor = f->get(list.coloring);
                    f->set(list.coloring, b->get(list.coloring));
                    b->set(list.coloring, foreColor);
                }
            }
            list.InvalidateAll();
            return;
        case ID_DUPLICATE_ENTRY: {
            const std::vector<int64_t> lines = list.GetSelectedLines();
            if (lines.empty()) return;
            const int64_t selected = lines.front();
            const SettingsItem* item = list.ItemAt(selected);
            if (!item) return;
            if (item->id == eSetting_Account) {
                const CIAccountSettings source = list.AccountOfRow(*item);
                if (!source.get()) return;
                list.AddAccount(source, u"");
                list.RebuildLines(false, false);
            } else if (item->id == eSetting_DateTimePattern) {
                const SettingsItem row = *item;
                DuplicatePattern(list, row, selected);
            }
            return;
        }
        case ID_REGISTER_CONFIG_MASTER:
            RegisterAsMaster(list);
            return;
        case ID_CREATE_SLAVE_ID:
            if (CISharedConfig shared = list.SharedConfig(); shared.get())
                shared.setEncryptionID(CreateSlaveId().c_str());
            list.InvalidateAll();
            return;
        default:
            return;
    }
}

}  // namespace vuna

/*
 * Runs the in-place editing of a settings list, from the user's first gesture to the stored value.
 * HandleListEvent receives the list's events and sends them to EditSetting, which calls BeginEdit
 * to open an editor suited to the row or ApplyEdit to write the finished text back. Both find the
 * row's setting the same way, first in the flag, colour and number tables, then in a switch for
 * special rows, and last in the text table, so a setting's two halves have to stay in step. While
 * the user types, CheckEditText gives feedback without storing anything. After an edit ends,
 * EditNextCell uses the Tab direction in the event to ask for the next editor. The
 * sharedConfigActive flag gates the rows that belong to the shared configuration.
 */
#include <algorithm>
#include <climits>
#include <cstring>

#include "SettingsRows.h"
#include "dialogs/CSettingsList.h"
#include "dialogs/SettingsListCommands.h"
#include "dialogs/SettingsListHost.h"
#include "engine/CodePages.h"
#include "engine/ExpressionCheck.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/TitleTip.h"
#include "views/BuildLinePreviewCaption.h"
#include "views/FormatterChoice.h"

namespace vuna {

namespace {

constexpr uint32_t kInvalidExpressionIcon = 10256;
constexpr uint32_t kAdminRightsIcon = 10260;

// The cells that Tab and Shift+Tab move between.
constexpr SettingId kEditableValueRows[] = {
    eSetting_FontName,
    eSetting_EditorPath,
    eSetting_SnippetFormat,
    eSetting_FontSize,
    eSetting_TabSize,
    eSetting_UpdateInterval,
    eSetting_IdleDelay,
    eSetting_MaxFindmarks,
    eSetting_MaxMarkups,
    eSetting_BufferSize,
    eSetting_ReloadTimeout,
    eSetting_MaxStoredBookmarks,
    eSetting_ThreadSplitPattern,
    eSetting_DateTimePattern,
    eSetting_NewDateTimePattern,
    eSetting_TempPath,
    eSetting_ProxyAddress,
    eSetting_ProxyType,
    eSetting_ProxyPort,
    eSetting_ProxyUser,
    eSetting_ProxyPassword,
    eSetting_DefaultCodePage,
    eSetting_PopupType,
    eSetting_WrappingCharacters,
    eSetting_WrapSize,
    eSetting_OpenWithExtensions,
    eSetting_RegisteredExtensions,
    eSetting_AccountUser,
    eSetting_AccountPassword,
    eSetting_GraphicsWindowsNumber,
    eSetting_FilterLineCount,
    eSetting_EncryptionId,
    eSetting_SharedReloadTimeout,
    eSetting_RemoteId,
    eSetting_UserMenu,
    eSetting_RemoteTimeout,
};

// The check boxes that a click in the value column flips.
constexpr SettingId kClickableCheckRows[] = {
    eSetting_ShowLocalToolbars,
    eSetting_LineDetailsPopupDefault,
    eSetting_UseNewOpenDialog,
    eSetting_MultiLineTabs,
    eSetting_ApplyRecentHighlights,
    eSetting_ApplyRecentFilters,
    eSetting_ReloadOpenFiles,
    eSetting_StoreBookmarks,
    eSetting_SaveLineInfos,
    eSetting_ThreadSplitting,
    eSetting_ThreadSplittingSkipFirstLine,
    eSetting_LoadSamples,
    eSetting_StoreCredentials,
    eSetting_AllowDarkMode,
    eSetting_TailOpen,
    eSetting_AutoWrap,
    eSetting_MirrorNetworkFiles,
    eSetting_ApplyToAllViews,
    eSetting_CreateDebugInfo,
};

template <size_t N>
bool OneOf(const SettingId (&ids)[N], SettingId id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Decides where Tab may stop, not what can be edited by other means. Account and user menu rows
// accept every column because their name and their second value are both editable, while the new
// account row has only its name cell. A null item counts as not editable, so callers can pass the
// result of ItemAt unchecked.
bool IsEditableCell(const SettingsItem* item, int32_t column) {
    if (!item) return false;
    if (column == 1 && OneOf(kEditableValueRows, item->id)) return true;
    if (item->id == eSetting_Account || item->id == eSetting_UserMenuEntry) return true;
    return item->id == eSetting_NewAccount && column == 0;
}

// The static local registers the message on the first call and reuses the id afterwards.
plat::MsgId TimePatternTestMessage() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"Vuna::TimePatternTest");
    return id;
}

int32_t ImageIndex(uint32_t icon) { return AppearanceManager::GetInstance().GetImageIndex(icon); }

}  // namespace

// Parses leniently and never fails: leading white space and one sign are accepted, and reading
// stops at the first character that is not a digit. So "12abc" gives 12, and empty text or plain
// words give 0. Values outside 32 bits saturate: for "99999999999" the digits stop accumulating at
// 9999999999, and the clamp returns 2147483647.
int32_t ReadSettingNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Read into 64 bits and stop growing once beyond 32: the rest can only saturate.
        if (value <= int64_t(UINT32_MAX)) value = value * 10 + (text[i] - u'0');
    }
    if (negative) value = -value;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Takes the largest power of two not above the value, then limits it to 32 through 131072. For
// example 100 becomes 64, 20 becomes 16 and is raised to 32, and 200000 becomes 131072. Zero and
// negative input match no power, leave the result at 0 and also end at 32.
int32_t RoundBufferSize(int32_t value) {
    int32_t result = 0;
    for (int32_t p = 4; p <= 1048576; p *= 2)
        if (p <= value) result = p;
    return std::clamp(result, 32, 131072);
}

void CSettingsList::EditText(int64_t line, int32_t column, std::u16string_view text, bool sixLines) {
    EditCell(line, column, text, sixLines);
}

// Copies the row pointer out of lines instead of referring to the element, because ApplyEdit can
// rebuild the rows while the item is still in use. A line out of range gives a null item and skips
// the edit.
void CSettingsList::EditSetting(TreeListEvent& event, bool begin) {
    SettingsItemPtr item =
        event.line >= 0 && uint64_t(event.line) < lines.size() ? lines[size_t(event.line)] : nullptr;
    if (item) {
        if (begin) {
            BeginEdit(*item, event.line, event.column);
        } else {
            ApplyEdit(*item, event);
        }
        InvalidateLine(event.line, -1);
    }
    // Runs after ApplyEdit so that the search for the next cell sees the rows as they are after
    // any rebuild. NextEditableCell checks the line against the new count itself.
    if (!begin) EditNextCell(event);
}

// Opens the editor for a row, or acts at once where no editor is needed: flag rows are toggled
// here and path rows run a dialog. When the settings object behind a row is absent, most cases
// return without opening anything.
void CSettingsList::BeginEdit(const SettingsItem& item, int64_t line, int32_t column) {
    if (!config.get()) return;
    const SettingId id = item.id;
    if (const SettingsFlagDef* flag = FindFlagRow(id)) {
        flag->toggle(*this);
        // EditSetting redraws just the edited line, so a change of dark mode has to ask for a
        // redraw of the whole list.
        if (id == eSetting_AllowDarkMode) InvalidateAll();
        return;
    }
    if (const SettingsColorDef* color = FindColorRow(id)) {
        if (!coloring.get()) return;
        // Both colours are remembered before the colour editor opens, so that a QueryCustomColors
        // event can offer this row's default and current colour first.
        editColorDefault = plat::ColorRef(color->getDefault(coloring));
        editColorCurrent = plat::ColorRef(color->get(coloring));
        EditCellColor(line, 1, editColorCurrent);
        return;
    }
    if (const SettingsNumberDef* number = FindNumberRow(id)) {
        if (id == eSetting_SharedReloadTimeout && !sharedConfigActive) return;
        const int64_t value = number->get(*this);
        // The idle delay is shown as an unsigned 32-bit number, so a stored -1 appears as
        // 4294967295 and not with a minus sign. The other numbers are printed signed.
        EditText(line, 1,
                 id == eSetting_IdleDelay ? FormatString(u"%u", unsigned(uint32_t(int32_t(value))))
                                          : FormatString(u"%lld", static_cast<long long>(value)));
        return;
    }
    switch (id) {
        case eSetting_FontName:
            EditCellCombo(line, 1, FindTextRow(id)->get(*this), fontNames);
            return;
        case eSetting_ProxyType: {
            const CIProxySettings proxy = config.getProxySettings();
            std::u16string current;
            // proxyTypeNames and proxyTypeValues are parallel arrays: the same index must describe
            // the same type in both, here and in ApplyEdit. Without a proxy object or a matching
            // type, the combo box opens with empty text.
            for (size_t i = 0; proxy.get() && i < proxyTypeValues.size(); ++i)
                if (proxyTypeValues[i] == proxy.getType()) current = proxyTypeNames[i];
            EditCellCombo(line, 1, current, {proxyTypeNames.begin(), proxyTypeNames.end()});
            return;
        }
        case eSetting_DefaultCodePage:
            EditCellCombo(line, 1, config.getDefaultCodePage(), GetCodePageNames());
            return;
        case eSetting_PopupType: {
            const CILinePreview preview = config.getLinePreview();
            if (!preview.get()) return;
            // ApplyEdit builds its FormatterChoice from the same arguments and receives just the
            // index of the picked entry. If the two constructions differ, that index selects
            // another formatter than the one shown.
            const FormatterChoice choice(host ? host->FormatterNames() : std::vector<std::u16string>{},
                                         nullptr, false);
            EditCellCombo(line, 1, BuildLinePreviewCaption(choice, nullptr, preview, false),
                          choice.GetEntries(false));
            return;
        }
        case eSetting_AutostartMacro: {
            // The kNoMacro entry stands for an empty setting. ApplyEdit turns it back into an
            // empty string, so the label itself is not stored.
            std::vector<std::u16string> choices{kNoMacro};
            if (host)
                for (std::u16string& name : host->GetMacroNames(false)) choices.push_back(std::move(name));
            EditCellCombo(line, 1, config.getAutostartMacro(), choices);
            return;
        }
        // The two path rows use modal dialogs that write to the configuration themselves, which is
        // why ApplyEdit returns for them without doing anything.
        case eSetting_EditorPath:
            EditEditorPath();
            return;
        case eSetting_TempPath:
            EditTempPath();
            return;
        case eSetting_ProxyPassword: {
            const CIProxySettings proxy = config.getProxySettings();
            if (proxy.get()) EditCellPassword(line, 1, proxy.getPlainPassword());
            return;
        }
        case eSetting_SnippetFormat:
            EditText(line, 1, config.getSnippetFormat(), true);
            return;
        case eSetting_RegisteredExtensions:
            EditText(line, 1, config.getRegisteredExtensions());
            // The editor opens even without the needed rights, so the text can still be read and
            // copied. The tip explains why a change won't be kept: ApplyEdit hides it and then
            // drops the text.
            if (!CanChangeFileAssociations() && m_edit.IsWindow()) {
                ShowTitleTipForControl(
                    m_edit.GetHwnd(), 0,
                    u"Registering file types requires admin rights!\nRestart application as "
                    u"administrator to change this setting.",
                    u"Admin rights required", ImageIndex(kAdminRightsIcon), 1);
            }
            return;
        case eSetting_UserMenu:
            if (!sharedConfigActive) return;
            // Leaves the switch without returning, so that the general text row lookup below it
            // opens the editor.
            break;
        case eSetting_DateTimePattern:
            // Row indexes of patterns start at 1 and the stored patterns at 0, so row index 3
            // edits pattern 2. The check against 1 comes first because the subtraction is then
            // converted to an unsigned number.
            if (item.index >= 1 && uint64_t(item.index - 1) < config.getDateTimePatternCount())
                EditText(line, 1, config.getDateTimePatternAt(uint64_t(item.index - 1)));
            return;
        case eSetting_NewDateTimePattern:
            EditText(line, 1, u"");
            return;
        case eSetting_Account: {
            const CIAccountSettings account = AccountOfRow(item);
            if (!account.get()) return;
            if (column == 1) {
                EditText(line, 1, account.getUrl());
            } else {
                EditText(line, 0, account.getName());
            }
            return;
        }
        case eSetting_AccountUser:
        case eSetting_AccountPassword: {
            // User and password rows carry no account of their own; the account is found through
            // the parent row. A row without a parent yields an empty object and no editor.
            const CIAccountSettings account = item.parent ? AccountOfRow(*item.parent) : CIAccountSettings();
            if (!account.get()) return;
            if (id == eSetting_AccountUser) {
                EditText(line, 1, account.getPlainUser());
            } else {
                EditCellPassword(line, 1, account.getPlainPassword());
            }
            return;
        }
        case eSetting_NewAccount:
        case eSetting_NewUserMenuEntry:
            if (id == eSetting_NewUserMenuEntry && !sharedConfigActive) return;
            EditText(line, 0, u"");
            return;
        case eSetting_UserMenuEntry: {
            if (!sharedConfigActive) return;
            const CIMenu entry = MenuEntryOfRow(item);
            if (!entry.get()) return;
            if (column == 1) {
                EditCellCombo(line, 1, entry.getCommand(),
                              host ? host->GetMacroNames(true) : std::vector<std::u16string>{});
            } else {
                EditText(line, 0, entry.getName());
            }
            return;
        }
        default:
            break;
    }
    // Reached by rows without special handling and by cases that break out of the switch. An id
    // that is in none of the tables opens nothing.
    if (const SettingsTextDef* text = FindTextRow(id)) EditText(line, 1, text->get(*this));
}

// Writes a finished edit back, choosing the target by the same order of lookups as BeginEdit. Most
// rows take event.text, but colour rows take event.detail and the popup type takes
// event.listIndex.
void CSettingsList::ApplyEdit(const SettingsItem& item, TreeListEvent& event) {
    if (!config.get()) return;
    const SettingId id = item.id;
    const char16_t* text = event.text ? event.text : u"";
    if (const SettingsFlagDef* flag = FindFlagRow(id)) {
        flag->toggle(*this);
        if (id == eSetting_AllowDarkMode) InvalidateAll();
        return;
    }
    if (const SettingsColorDef* color = FindColorRow(id)) {
        if (coloring.get()) color->set(coloring, event.detail);
        return;
    }
    if (const SettingsNumberDef* number = FindNumberRow(id)) {
        if (id == eSetting_SharedReloadTimeout && !sharedConfigActive) return;
        int32_t value = ReadSettingNumber(text);
        // Rounding comes before the row's own limits, so low and high have the last word. An input
        // of 5000 is rounded to 4096 and then clamped.
        if (id == eSetting_BufferSize) value = RoundBufferSize(value);
        value = std::clamp(value, number->low, number->high);
        number->set(*this, value);
        // The setting counts thousands of lines: 250 gives the host a limit of 250000. Widening to
        // 64 bits before multiplying keeps large values from overflowing.
        if (id == eSetting_FilterLineCount && host) host->SetFilterSourceLimit(int64_t(value) * 1000);
        return;
    }
    switch (id) {
        case eSetting_ProxyType: {
            CIProxySettings proxy = config.getProxySettings();
            if (!proxy.get()) return;
            // Text that matches none of the known names stores type 0.
            int32_t type = 0;
            for (size_t i = 0; i < proxyTypeNames.size(); ++i) {
                if (std::u16string_view(proxyTypeNames[i]) == text) {
                    type = proxyTypeValues[i];
                    break;
                }
            }
            proxy.setType(type);
            return;
        }
        case eSetting_PopupType: {
            CILinePreview preview = config.getLinePreview();
            // A negative index means that no list entry was picked, and the stored preview stays
            // as it is.
            if (!preview.get() || event.listIndex < 0) return;
            const FormatterChoice choice(host ? host->FormatterNames() : std::vector<std::u16string>{},
                                         nullptr, false);
            choice.ApplyIndex(event.listIndex, preview);
            return;
        }
        case eSetting_AutostartMacro:
            config.setAutostartMacro(std::u16string_view(text) == kNoMacro ? u"" : text);
            return;
        case eSetting_EditorPath:
        case eSetting_TempPath:
            return;
        case eSetting_ProxyPassword: {
            CIProxySettings proxy = config.getProxySettings();
            if (proxy.get()) proxy.setPlainPassword(text);
            return;
        }
        case eSetting_OpenWithExtensions: {
            // The old list is copied before the setting is overwritten, because the host needs
            // both the old and the new extensions to work out its update.
            const std::u16string old = config.getOpenWithExtensions();
            if (host) host->UpdateOpenWithLists(old, text);
            config.setOpenWithExtensions(text);
            return;
        }
        case eSetting_RegisteredExtensions: {
            HideTitleTip();
            if (!CanChangeFileAssociations()) return;
            const std::u16string old = config.getRegisteredExtensions();
            // The old types are unregistered before the new ones are registered. An extension in
            // both lists therefore ends up registered; in the opposite order it would be removed
            // again.
            if (host) host->RegisterFileTypes(old, false);
            config.setRegisteredExtensions(text);
            if (host) host->RegisterFileTypes(text, true);
            return;
        }
        case eSetting_MirrorDrives:
            config.setMirrorDrives(text);
            if (host) host->SetNetworkDrives(text);
            return;
        case eSetting_RemoteId: {
            CISharedConfig shared = SharedConfig();
            if (!shared.get()) return;
            shared.setRemoteId(text);
            // The id is read back after storing, and the shared configuration counts as active
            // only while the stored id is not empty. Clearing it thus blocks edits of the shared
            // reload timeout and the user menu rows, while this row stays editable so that an id
            // can be entered again.
            const char16_t* stored = shared.getRemoteId();
            sharedConfigActive = stored && *stored;
            return;
        }
        case eSetting_UserMenu:
            if (!sharedConfigActive) return;
            break;
        case eSetting_DateTimePattern:
            ApplyDateTimePattern(item, text);
            return;
        case eSetting_NewDateTimePattern:
            // Leaving the placeholder row empty adds nothing, so tabbing through it or closing its
            // editor does not create a blank pattern. The new account and new menu entry rows
            // follow the same rule.
            if (!*text) return;
            config.addDateTimePattern(text, true);
            RebuildLines(true, true);
            if (host) {
                host->BroadcastTimePatternTest(u"");
                host->UpdateAllViews(2, true);
            }
            return;
        case eSetting_Account: {
            CIAccountSettings account = AccountOfRow(item);
            if (!account.get()) return;
            if (event.column == 1) {
                account.setUrl(text);
            } else {
                account.setName(text);
            }
            return;
        }
        case eSetting_AccountUser:
        case eSetting_AccountPassword: {
            CIAccountSettings account = item.parent ? AccountOfRow(*item.parent) : CIAccountSettings();
            if (!account.get()) return;
            if (id == eSetting_AccountUser) {
                account.setPlainUser(text);
            } else {
                account.setPlainPassword(text);
            }
            return;
        }
        case eSetting_NewAccount:
            if (!*text) return;
            AddAccount({}, text);
            RebuildLines(false, false);
            return;
        case eSetting_NewUserMenuEntry:
            if (!*text) return;
            AddUserMenuEntry({}, text);
            RebuildLines(false, false);
            return;
        case eSetting_UserMenuEntry: {
            if (!sharedConfigActive) return;
            CIMenu entry = MenuEntryOfRow(item);
            if (entry.get() && event.column == 0) entry.setName(text);
            if (entry.get() && event.column == 1) entry.setCommand(text);
            InvalidateAll();
            return;
        }
        default:
            break;
    }
    // Counterpart of the text lookup at the end of BeginEdit, for the rows that the switch does
    // not finish.
    if (const SettingsTextDef* def = FindTextRow(id)) def->set(*this, text);
}

// Stores one edited pattern and brings the views up to date. The order matters: the test pattern
// from typing is withdrawn with a null broadcast first, then the new pattern is stored, and then
// the views are told, so that they refresh with the stored value. The row index starts at 1, and
// one outside the stored patterns is ignored.
void CSettingsList::ApplyDateTimePattern(const SettingsItem& item, const char16_t* text) {
    if (item.index < 1 || uint64_t(item.index - 1) >= config.getDateTimePatternCount()) return;
    if (host) host->BroadcastTimePatternTest(nullptr);
    config.setDateTimePatternAt(uint64_t(item.index - 1), text);
    if (host) {
        // The message carries a pointer in its parameter, which works because SendMessage returns
        // only after the receiver has handled it. A posted message would need text that outlives
        // this call.
        for (const plat::Hwnd window : host->ViewListWindows())
            plat::SendMessage(window, TimePatternTestMessage(), 0, plat::PackPointer<plat::LParam>(u""));
        host->UpdateAllViews(2, true);
    }
    if (IsWindow()) {
        const plat::Hwnd parent = plat::GetParent(GetHwnd());
        if (parent) plat::SetTimer(parent, 0, 1000);
    }
    InvalidateAll();
}

// Lets the user pick the editor program and stores the first file of the answer. Cancelling leaves
// the setting unchanged.
void CSettingsList::EditEditorPath() {
    FilePathString folder(u"%ProgramFiles%");
    folder.replaceEnvironmentStrings();
    std::u16string start = folder;
    // Linux has no %ProgramFiles%: the system's programs then.
    if (start.empty() || start.find(u'%') != std::u16string::npos) start = u"/usr/bin";
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Open;
    request.owner = IsWindow() ? GetHwnd() : plat::Hwnd();
    request.title = u"Select editor exe";
    request.initialFolder = start;
    request.fileName = u"*.exe";
    request.defaultExtension = u"exe";
    request.filter = u"Executables files (*.exe)|*.exe|All Files (*.*)|*.*|";
    request.flags = plat::OFN_FILEMUSTEXIST | plat::OFN_HIDEREADONLY;
    plat::FileDialogAnswer answer;
    if (plat::FileDialog::Run(request, answer) && !answer.files.empty())
        config.setEditorPath(answer.files.front().c_str());
}

// Does nothing in portable mode. Otherwise a chosen folder is stored and passed on to the host; a
// cancelled dialog or an empty path changes neither.
void CSettingsList::EditTempPath() {
    if (host && host->IsPortable()) return;
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Folder;
    request.owner = IsWindow() ? GetHwnd() : plat::Hwnd();
    request.title = u"Browse temp folder";
    request.initialFolder = config.getTempPath();
    plat::FileDialogAnswer answer;
    if (!plat::FileDialog::Run(request, answer) || answer.files.empty() || answer.files.front().empty())
        return;
    config.setTempPath(answer.files.front().c_str());
    // The path is read back from the configuration, so the host works with the value as the
    // configuration reports it and not with the raw answer of the dialog.
    if (host) host->SetTempFolder(config.getTempPath());
}

// Called for each change of the text during an edit; it gives feedback but stores nothing and does
// not block typing. A regex that becomes valid again takes its error tip away.
void CSettingsList::CheckEditText(TreeListEvent& event) {
    const SettingsItem* item = ItemAt(event.line);
    if (!item) return;
    const char16_t* text = event.text ? event.text : u"";
    if (item->id == eSetting_ThreadSplitPattern) {
        std::u16string error;
        if (IsValidRegex(text, error)) {
            HideTitleTip();
            return;
        }
        if (!m_edit.IsWindow()) return;
        const std::u16string body =
            FormatString(u"Regex check returned an error  -- please check the expression:\n%s", error);
        const plat::Rect rect = plat::GetWindowRect(m_edit.GetHwnd());
        // Places the tip at the lower edge of the edit control, 5 percent of its width in from the
        // left. A control from 100 to 300 gives x = 110.
        const plat::Point at{rect.left + int32_t(int64_t(rect.right - rect.left) * 5 / 100), rect.bottom};
        // Showing the tip can move the focus, which could end the edit while the user is still
        // typing. The flag is raised just for that moment, and its previous value is put back so
        // that a setting made elsewhere survives.
        const bool guard = m_edit.keepOnFocusLoss;
        m_edit.keepOnFocusLoss = true;
        ShowTitleTip(&at, true, m_edit.GetHwnd(), body, u"Invalid expression",
                     ImageIndex(kInvalidExpressionIcon), 1);
        m_edit.keepOnFocusLoss = guard;
        return;
    }
    // Sends the unfinished pattern to the views as a trial. It has to be withdrawn later, which
    // ApplyDateTimePattern and the EditCancelled event do with a null broadcast.
    if ((item->id == eSetting_DateTimePattern || item->id == eSetting_NewDateTimePattern) && host)
        host->BroadcastTimePatternTest(text);
}

std::pair<int64_t, int32_t> CSettingsList::NextEditableCell(const TreeListEvent& event) const {
    const int64_t count = int64_t(lines.size());
    const int32_t columns = int32_t(Layout().columns.size());
    if (event.line < 0 || event.line >= count || columns <= 0) return {-1, -1};
    if (event.tabBackward) {
        for (int64_t line = event.line; line >= 0; --line) {
            for (int32_t column = line == event.line ? event.column - 1 : columns - 1; column >= 0; --column)
                if (IsEditableCell(ItemAt(line), column)) return {line, column};
        }
    } else if (event.tabForward) {
        for (int64_t line = event.line; line < count; ++line) {
            for (int32_t column = line == event.line ? event.column + 1 : 0; column < columns; ++column)
                if (IsEditableCell(ItemAt(line), column)) return {line, column};
        }
    }
    return {-1, -1};
}

void CSettingsList::EditNextCell(const TreeListEvent& event) {
    const auto [line, column] = NextEditableCell(event);
    if (line < 0 || !IsWindow()) return;
    // Posted instead of called directly, so that the handling of the edit that just ended can
    // finish before the next editor opens. The column travels in the first parameter and the line
    // in the second.
    plat::PostMessage(GetHwnd(), EditItemMessageId(), plat::WParam(column), plat::LParam(line));
}

// ---- events -------------------------------------------------------------------------------------

bool CSettingsList::HandleListEvent(TreeListEvent& event) {
    switch (event.kind) {
        case TreeListEventKind::QueryCustomColors: {
            plat::CustomColors colors{};
            size_t n = 0;
            // Fills the palette without duplicates and ignores colours once the slots are full.
            // Slots that are never filled keep their zero value.
            auto add = [&](plat::ColorRef c) {
                if (n < colors.size() &&
                    std::find(colors.begin(), colors.begin() + long(n), c) == colors.begin() + long(n))
                    colors[n++] = c;
            };
            add(editColorDefault);
            add(editColorCurrent);
            // The default and current colour were added first to secure the leading slots. They
            // appear again in this sorted list, but add skips what is already present, so the
            // sorting affects only the slots after them.
            std::vector<plat::ColorRef> rest{editColorDefault, editColorCurrent};
            if (coloring.get()) {
                // Each id listed here must have a colour row, because the result of FindColorRow
                // is used directly.
                for (const SettingId id :
                     {eSetting_StandardFg, eSetting_StandardBg, eSetting_FocusLineFg, eSetting_FocusLineBg,
                      eSetting_DeltaTimeFg, eSetting_DeltaTimeBg, eSetting_FindMatchFg, eSetting_FindMatchBg,
                      eSetting_LineExactFg, eSetting_LineExactBg, eSetting_LineUnknownFg,
                      eSetting_LineUnknownBg, eSetting_QuickHighlightFg, eSetting_QuickHighlightBg,
                      eSetting_SelectedFg, eSetting_SelectedBg, eSetting_FindMatchMarkup,
                      eSetting_BookmarkMarkup})
                    rest.push_back(plat::ColorRef(FindColorRow(id)->get(coloring)));
            }
            std::sort(rest.begin(), rest.end());
            for (const plat::ColorRef c : rest) add(c);
            std::memcpy(event.extra.data(), colors.data(), sizeof colors);
            return true;
        }
        case TreeListEventKind::EditEnded:
            EditSetting(event, false);
            return true;
        case TreeListEventKind::ContextMenu:
            return OnSettingsListCommand(*this, event);
        case TreeListEventKind::EditChanged:
            CheckEditText(event);
            return true;
        case TreeListEventKind::EditCancelled: {
            const SettingsItem* item = ItemAt(event.line);
            if (item && host &&
                (item->id == eSetting_DateTimePattern || item->id == eSetting_NewDateTimePattern))
                host->BroadcastTimePatternTest(nullptr);
            return true;
        }
        default:
            break;
    }
    SettingsItem* item = ItemAt(event.line);
    switch (event.kind) {
        case TreeListEventKind::KeyDown: {
            if (event.value == plat::VK_F2 && m_count > 0) {
                // The keys act on the first line of the selection and not on event.line. The event
                // is copied so that the caller's line and column stay untouched.
                TreeListEvent edit = event;
                edit.line = m_items[0].first;
                edit.column = 1;
                EditSetting(edit, true);
                return true;
            }
            if (event.value == 'D' && event.ctrl && !event.shift && m_count > 0) {
                std::set<uint32_t> hidden;
                GetHiddenCommands(hidden);
                // The shortcut obeys the same hiding rules as the command itself. The key counts
                // as handled even when the command is hidden.
                if (!hidden.contains(ID_DUPLICATE_ENTRY)) RunSettingsListCommand(*this, ID_DUPLICATE_ENTRY);
                return true;
            }
            if (event.value == plat::VK_INSERT && m_count > 0) {
                const SettingsItem* selected = ItemAt(m_items[0].first);
                if (selected && selected->id == eSetting_Account) {
                    AddAccount({}, u"");
                    RebuildLines(true, true);
                    SelectChildOfItem(eSetting_Accounts, 2, true, false);
                    return true;
                }
                if (selected &&
                    (selected->id == eSetting_UserMenu || selected->id == eSetting_UserMenuEntry)) {
                    AddUserMenuEntry({}, u"");
                    return true;
                }
            }
            return false;
        }
        case TreeListEventKind::ExpanderClick:
            if (!item) return false;
            // The open state lives in the item, and RebuildLines then derives the visible rows
            // from it.
            item->expanded = !item->expanded;
            RebuildLines(false, false);
            return true;
        case TreeListEventKind::DoubleClick:
            if (!item) return false;
            // A double click on the first column of a row with children opens or closes it, while
            // other cells start an edit. The remote id row is the exception and is edited even
            // when it has children.
            if (item->id == eSetting_RemoteId || event.column != 0 || item->children.empty()) {
                EditSetting(event, true);
            } else {
                item->expanded = !item->expanded;
                RebuildLines(false, false);
            }
            return true;
        case TreeListEventKind::LeftDown:
            if (!item) return false;
            SelectLine(event.line, 0, event.shift, event.ctrl);
            // The line is selected first, and a flag flips only when the click lands on the check
            // box itself. A click elsewhere in the value cell just selects.
            if (event.column == 1 && OneOf(kClickableCheckRows, item->id) && IsOnCheckBox(event.clientPoint))
                EditSetting(event, true);
            return true;
        case TreeListEventKind::EditRequest:
            if (!item) return false;
            // Reduces the selection to the requested line before editing, so that the selected row
            // and the edited row agree.
            ClearSelection(true);
            SelectLine(event.line, 0, false, false);
            EditSetting(event, true);
            return true;
        default:
            return false;
    }
}

}  // namespace vuna

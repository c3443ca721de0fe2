#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vuna {

// The row kinds of the preferences list. The numbers are fixed: the cell editing, the commands
// and the stored expansion test them, so a gap stays a gap.
enum SettingId : int32_t {
    eSetting_Page = 0,
    eSetting_DateTimePatterns = 1,
    eSetting_FontName = 2,
    eSetting_ShowLocalToolbars = 3,
    eSetting_LineDetailsPopupDefault = 4,
    eSetting_EditorPath = 5,
    eSetting_SnippetFormat = 6,
    eSetting_FontSize = 7,
    eSetting_TabSize = 8,
    eSetting_UpdateInterval = 9,
    eSetting_IdleDelay = 10,
    eSetting_UseNewOpenDialog = 11,
    eSetting_MultiLineTabs = 12,
    eSetting_MaxFindmarks = 13,
    eSetting_MaxMarkups = 14,
    eSetting_ExtendedFileDisplay = 15,
    eSetting_ShowAlwaysExtendedFileDisplay = 16,
    eSetting_BufferSize = 18,
    eSetting_ApplyRecentHighlights = 19,
    eSetting_ApplyRecentFilters = 20,
    eSetting_ReloadOpenFiles = 21,
    eSetting_ReloadTimeout = 22,
    eSetting_StoreBookmarks = 23,
    eSetting_SaveLineInfos = 24,
    eSetting_MaxStoredBookmarks = 25,
    eSetting_ThreadSplitting = 26,
    eSetting_ThreadSplitPattern = 27,
    eSetting_ThreadSplittingSkipFirstLine = 28,
    eSetting_LoadSamples = 29,
    eSetting_StoreCredentials = 30,
    eSetting_DateTimePattern = 31,
    eSetting_NewDateTimePattern = 32,
    eSetting_TempPath = 33,
    eSetting_StandardFg = 34,
    eSetting_StandardBg = 35,
    eSetting_SelectedFg = 36,
    eSetting_SelectedBg = 37,
    eSetting_LineExactFg = 38,
    eSetting_LineExactBg = 39,
    eSetting_LineUnknownFg = 40,
    eSetting_LineUnknownBg = 41,
    eSetting_FindMatchFg = 42,
    eSetting_FindMatchBg = 43,
    eSetting_QuickHighlightFg = 44,
    eSetting_QuickHighlightBg = 45,
    eSetting_FocusLineFg = 46,
    eSetting_FocusLineBg = 47,
    eSetting_DeltaTimeFg = 48,
    eSetting_DeltaTimeBg = 49,
    eSetting_OutputErrorFg = 50,
    eSetting_OutputErrorBg = 51,
    eSetting_OutputWarningFg = 52,
    eSetting_OutputWarningBg = 53,
    eSetting_OutputGoodFg = 54,
    eSetting_OutputGoodBg = 55,
    eSetting_FindMatchMarkup = 56,
    eSetting_BookmarkMarkup = 57,
    eSetting_ProxyAddress = 58,
    eSetting_ProxyType = 59,
    eSetting_ProxyPort = 60,
    eSetting_ProxyUser = 61,
    eSetting_ProxyPassword = 62,
    eSetting_DefaultCodePage = 63,
    eSetting_AllowDarkMode = 64,
    eSetting_TailOpen = 65,
    eSetting_PopupType = 66,
    eSetting_WrappingCharacters = 68,
    eSetting_WrapSize = 69,
    eSetting_AutoWrap = 70,
    eSetting_OpenWithExtensions = 72,
    eSetting_RegisteredExtensions = 73,
    eSetting_Accounts = 74,
    eSetting_Account = 75,
    eSetting_AccountUser = 76,
    eSetting_AccountPassword = 78,
    eSetting_NewAccount = 80,
    eSetting_GraphicsWindowsNumber = 81,
    eSetting_MirrorNetworkFiles = 82,
    eSetting_MirrorDrives = 83,
    eSetting_FilterLineCount = 84,
    eSetting_AutostartMacro = 85,
    eSetting_EncryptionId = 87,
    eSetting_SharedReloadTimeout = 88,
    eSetting_RemoteId = 89,
    eSetting_ApplyToAllViews = 90,
    eSetting_UserMenuEntry = 91,
    eSetting_NewUserMenuEntry = 92,
    eSetting_UserMenu = 93,
    eSetting_CreateDebugInfo = 94,
    eSetting_RemoteTimeout = 95,
    eSetting_AutoDetectTimePatterns = 96,
};

// One row of the preferences list. A child's index is its position among its parent's children
// and, for the rows of a collection, the position of its entry in the configuration; AddChild keeps
// that true. Always held by shared pointers: the parent (or the list) owns, lines share.
struct SettingsItem {
    SettingsItem(std::u16string_view text, SettingId setting) : label(text), id(setting) {}

    // Index, parent and level of child set, then appended.
    void AddChild(const std::shared_ptr<SettingsItem>& child);
    // The item must have a child.
    void RemoveLastChild();

    SettingsItem* parent = nullptr;
    std::u16string label;
    bool expanded = false;
    int32_t line = -1;
    int32_t index = -1;
    int32_t level = 0;
    SettingId id;
    std::vector<std::shared_ptr<SettingsItem>> children;
};

using SettingsItemPtr = std::shared_ptr<SettingsItem>;

}  // namespace vuna

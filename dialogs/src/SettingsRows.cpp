#include "SettingsRows.h"

#include <climits>

namespace vuna {

namespace {

const SettingsRowDef kFontRows[] = {
    {u"Font", eSetting_FontName},
    {u"Size (pt)", eSetting_FontSize},
    {u"Tab size", eSetting_TabSize},
};

const SettingsRowDef kRestartRows[] = {
    {u"Load recent files", eSetting_ReloadOpenFiles},
    {u"Apply last highlight filter", eSetting_ApplyRecentHighlights},
    {u"Apply last content filter", eSetting_ApplyRecentFilters},
    {u"Store bookmarks", eSetting_StoreBookmarks},
    {u"Store line infos", eSetting_SaveLineInfos},
    {u"Store credentials for recent files", eSetting_StoreCredentials},
};

const SettingsRowDef kAppearanceRows[] = {
    {u"Use new file open dialog", eSetting_UseNewOpenDialog},
    {u"Show local toolbars", eSetting_ShowLocalToolbars},
    {u"Line details popup default", eSetting_LineDetailsPopupDefault},
    {u"Tab icon Idle delay (ms)", eSetting_IdleDelay},
    {u"Multi-line tabs", eSetting_MultiLineTabs},
    {u"Extended tab-display pattern", eSetting_ExtendedFileDisplay},
    {u"Use always extended tab-display", eSetting_ShowAlwaysExtendedFileDisplay},
    {u"Number of graphic views (0 - 10, needs restart)", eSetting_GraphicsWindowsNumber},
    {u"Use dark mode (needs restart)", eSetting_AllowDarkMode},
};

const SettingsRowDef kSystemRows[] = {
    {u"Network drives", eSetting_MirrorDrives},
    {u"Temp folder", eSetting_TempPath},
    {u"Editor executable", eSetting_EditorPath},
    {u"File associations", eSetting_RegisteredExtensions},
    {u"\"Open with\" extensions", eSetting_OpenWithExtensions},
};

const SettingsRowDef kFileRows[] = {
    {u"File buffer (kB)", eSetting_BufferSize},
    {u"Update interval (ms)", eSetting_UpdateInterval},
    {u"Show end of file as default", eSetting_TailOpen},
    {u"Mirror network files", eSetting_MirrorNetworkFiles},
    {u"Max filter source lines", eSetting_FilterLineCount},
    {u"Max. find matches", eSetting_MaxFindmarks},
    {u"Max. scrollbar markups", eSetting_MaxMarkups},
    {u"Max. stored bookmarks", eSetting_MaxStoredBookmarks},
    {u"Reload timeout (ms, 0 = none)", eSetting_ReloadTimeout},
    {u"Default encoding", eSetting_DefaultCodePage},
};

const SettingsRowDef kMiscRows[] = {
    {u"Load sample macros", eSetting_LoadSamples},
    {u"Auto start macro", eSetting_AutostartMacro},
    {u"Compile C# with debug information", eSetting_CreateDebugInfo},
    {u"Main toolbar Filter and Highlight settings affect all views", eSetting_ApplyToAllViews},
    {u"Global snippet marker", eSetting_SnippetFormat},
    {u"Remote connect timeout", eSetting_RemoteTimeout},
};

const SettingsRowDef kLineContentRows[] = {
    {u"Formatting type", eSetting_PopupType},
    {u"Auto wrap to window size", eSetting_AutoWrap},
    {u"Line wrap size", eSetting_WrapSize},
    {u"Wrapping characters (empty = ' ')", eSetting_WrappingCharacters},
};

const SettingsRowDef kThreadRows[] = {
    {u"Enable thread splitting", eSetting_ThreadSplitting},
    {u"Skip first line", eSetting_ThreadSplittingSkipFirstLine},
    {u"Thread pattern", eSetting_ThreadSplitPattern},
};

const SettingsRowDef kProxyRows[] = {
    {u"Type", eSetting_ProxyType}, {u"Address", eSetting_ProxyAddress},   {u"Port", eSetting_ProxyPort},
    {u"User", eSetting_ProxyUser}, {u"Password", eSetting_ProxyPassword},
};

const SettingsRowDef kColorRows[] = {
    {u"Use dark mode (needs restart)", eSetting_AllowDarkMode},
    {u"Standard foreground", eSetting_StandardFg},
    {u"Standard background", eSetting_StandardBg},
    {u"Current line foreground", eSetting_FocusLineFg},
    {u"Current line background", eSetting_FocusLineBg},
    {u"Selected line foreground", eSetting_SelectedFg},
    {u"Selected line background", eSetting_SelectedBg},
    {u"Quick select foreground", eSetting_QuickHighlightFg},
    {u"Quick select background", eSetting_QuickHighlightBg},
    {u"Exact line number foreground", eSetting_LineExactFg},
    {u"Exact line number background", eSetting_LineExactBg},
    {u"Estimated line number foreground", eSetting_LineUnknownFg},
    {u"Estimated line number background", eSetting_LineUnknownBg},
    {u"Delta time foreground", eSetting_DeltaTimeFg},
    {u"Delta time background", eSetting_DeltaTimeBg},
    {u"Find match foreground", eSetting_FindMatchFg},
    {u"Find match background", eSetting_FindMatchBg},
    {u"Output: \"good\" foreground", eSetting_OutputGoodFg},
    {u"Output: \"good\" background", eSetting_OutputGoodBg},
    {u"Output: warning foreground", eSetting_OutputWarningFg},
    {u"Output: warning background", eSetting_OutputWarningBg},
    {u"Output: error foreground", eSetting_OutputErrorFg},
    {u"Output: error background", eSetting_OutputErrorBg},
    {u"Find markups", eSetting_FindMatchMarkup},
    {u"Bookmark markups", eSetting_BookmarkMarkup},
};

// The patterns themselves follow this row (collection rows).
const SettingsRowDef kPatternRows[] = {
    {u"Try to detect time patterns", eSetting_AutoDetectTimePatterns},
};

const SettingsRowDef kSharedRows[] = {
    {u"Slave ID", eSetting_EncryptionId},
    {u"Master config", eSetting_Page},
    {u"Settings reload timeout (min)", eSetting_SharedReloadTimeout, 1},
    {u"Master ID", eSetting_RemoteId, 1},
    {u"User menu", eSetting_UserMenu},
};

const SettingsPageDef kPages[] = {
    {u"Font && tabs", eSetting_Page, kFontRows},
    {u"Restart settings", eSetting_Page, kRestartRows},
    {u"Appearance", eSetting_Page, kAppearanceRows},
    {u"System settings", eSetting_Page, kSystemRows},
    {u"File settings", eSetting_Page, kFileRows},
    {u"Miscellaneous", eSetting_Page, kMiscRows},
    {u"Line content view", eSetting_Page, kLineContentRows},
    {u"Thread splitting", eSetting_Page, kThreadRows},
    {u"Proxy settings", eSetting_Page, kProxyRows},
    {u"Colors", eSetting_Page, kColorRows},
    {u"Date/time patterns", eSetting_DateTimePatterns, kPatternRows},
    {u"Stored account settings", eSetting_Accounts, {}},
    {u"Shared config", eSetting_Page, kSharedRows},
};

CISharedConfig Shared(const CSettingsList& list) {
    return CISharedConfig(list.config.get()->GetSharedConfig(), false);
}

#define VUNA_APP_FLAG(ID, N)                                          \
    {                                                                 \
        ID, [](const CSettingsList& l) { return l.config.get##N(); }, \
            [](CSettingsList& l) { l.config.toggle##N(); }            \
    }
#define VUNA_CHILD_FLAG(ID, CHILD, N)                                         \
    {                                                                         \
        ID, [](const CSettingsList& l) { return l.config.CHILD().get##N(); }, \
            [](CSettingsList& l) { l.config.CHILD().toggle##N(); }            \
    }

const SettingsFlagDef kFlags[] = {
    VUNA_APP_FLAG(eSetting_ShowLocalToolbars, ShowLocalToolbars),
    VUNA_APP_FLAG(eSetting_UseNewOpenDialog, UseNewOpenDialog),
    VUNA_APP_FLAG(eSetting_MultiLineTabs, MultiLineTabs),
    VUNA_CHILD_FLAG(eSetting_ShowAlwaysExtendedFileDisplay, getAppearance, ShowAlwaysExtendedFileDisplay),
    VUNA_CHILD_FLAG(eSetting_ApplyRecentHighlights, getRecentSettings, ApplyRecentHighlights),
    VUNA_CHILD_FLAG(eSetting_ApplyRecentFilters, getRecentSettings, ApplyRecentFilters),
    VUNA_CHILD_FLAG(eSetting_ReloadOpenFiles, getRecentSettings, ReloadOpenFiles),
    VUNA_CHILD_FLAG(eSetting_StoreBookmarks, getRecentSettings, StoreBookmarks),
    VUNA_CHILD_FLAG(eSetting_SaveLineInfos, getRecentSettings, SaveLineInfos),
    VUNA_APP_FLAG(eSetting_ThreadSplitting, ThreadSplitting),
    VUNA_APP_FLAG(eSetting_ThreadSplittingSkipFirstLine, ThreadSplittingSkipFirstLine),
    VUNA_APP_FLAG(eSetting_LoadSamples, LoadSamples),
    VUNA_CHILD_FLAG(eSetting_StoreCredentials, getRecentSettings, StoreCredentials),
    VUNA_APP_FLAG(eSetting_AllowDarkMode, AllowDarkMode),
    VUNA_APP_FLAG(eSetting_TailOpen, TailOpen),
    VUNA_CHILD_FLAG(eSetting_AutoWrap, getLinePreview, AutoWrap),
    VUNA_APP_FLAG(eSetting_MirrorNetworkFiles, MirrorNetworkFiles),
    VUNA_APP_FLAG(eSetting_ApplyToAllViews, ApplyToAllViews),
    VUNA_APP_FLAG(eSetting_CreateDebugInfo, CreateDebugInfo),
    VUNA_APP_FLAG(eSetting_AutoDetectTimePatterns, AutoDetectTimePatterns),
};

#define VUNA_APP_NUMBER(ID, N, LOW, HIGH)                                                                   \
    {                                                                                                       \
        ID, [](const CSettingsList& l) { return int64_t(l.config.get##N()); },                              \
            [](CSettingsList& l, int32_t v) { l.config.set##N(decltype(l.config.get##N())(v)); }, LOW, HIGH \
    }
#define VUNA_CHILD_NUMBER(ID, CHILD, N, LOW, HIGH)                                   \
    {                                                                                \
        ID, [](const CSettingsList& l) { return int64_t(l.config.CHILD.get##N()); }, \
            [](CSettingsList& l, int32_t v) { l.config.CHILD.set##N(v); }, LOW, HIGH \
    }

// Rows that stored what was read without a lower limit get the sound one: a negative count or
// timeout means nothing to their users, and a port has 16 bits.
const SettingsNumberDef kNumbers[] = {
    VUNA_CHILD_NUMBER(eSetting_FontSize, getAppearance().getLogWindowFont(), Size, 5, 144),
    VUNA_CHILD_NUMBER(eSetting_TabSize, getAppearance(), TabSize, 1, 32),
    VUNA_APP_NUMBER(eSetting_UpdateInterval, UpdateInterval, 5, 2000),
    VUNA_APP_NUMBER(eSetting_IdleDelay, IdleDelay, 50, 10000),
    VUNA_APP_NUMBER(eSetting_MaxFindmarks, MaxFindmarks, 1000, 100000000),
    VUNA_APP_NUMBER(eSetting_MaxMarkups, MaxMarkups, 1000, 100000000),
    VUNA_APP_NUMBER(eSetting_BufferSize, BufferSize, 32, 131072),
    VUNA_APP_NUMBER(eSetting_ReloadTimeout, ReloadTimeout, 0, INT32_MAX),
    VUNA_APP_NUMBER(eSetting_MaxStoredBookmarks, MaxStoredBookmarks, 100, 1000000),
    VUNA_CHILD_NUMBER(eSetting_ProxyPort, getProxySettings(), Port, 0, 65535),
    VUNA_CHILD_NUMBER(eSetting_WrapSize, getLinePreview(), WrapSize, 20, 10000),
    VUNA_APP_NUMBER(eSetting_GraphicsWindowsNumber, GraphicsWindowsNumber, 0, 10),
    VUNA_APP_NUMBER(eSetting_FilterLineCount, FilterLineCount, 0, 100000),
    {eSetting_SharedReloadTimeout,
     [](const CSettingsList& l) { return int64_t(Shared(l).getReloadTimeout()); },
     [](CSettingsList& l, int32_t v) { Shared(l).setReloadTimeout(v); }, 1, 1440},
    VUNA_APP_NUMBER(eSetting_RemoteTimeout, RemoteTimeout, 0, INT32_MAX),
};

#define VUNA_APP_TEXT(ID, N)                                                \
    {                                                                       \
        ID, [](const CSettingsList& l) { return l.config.get##N(); },       \
            [](CSettingsList& l, const char16_t* t) { l.config.set##N(t); } \
    }
#define VUNA_CHILD_TEXT(ID, CHILD, N)                                             \
    {                                                                             \
        ID, [](const CSettingsList& l) { return l.config.CHILD.get##N(); },       \
            [](CSettingsList& l, const char16_t* t) { l.config.CHILD.set##N(t); } \
    }

const SettingsTextDef kTexts[] = {
    VUNA_CHILD_TEXT(eSetting_FontName, getAppearance().getLogWindowFont(), FaceName),
    VUNA_APP_TEXT(eSetting_EditorPath, EditorPath),
    VUNA_APP_TEXT(eSetting_SnippetFormat, SnippetFormat),
    VUNA_CHILD_TEXT(eSetting_ExtendedFileDisplay, getAppearance(), ExtendedFileDisplay),
    VUNA_APP_TEXT(eSetting_ThreadSplitPattern, ThreadSplitPattern),
    VUNA_APP_TEXT(eSetting_TempPath, TempPath),
    VUNA_CHILD_TEXT(eSetting_ProxyAddress, getProxySettings(), Address),
    // The user is stored as typed and shown as stored.
    VUNA_CHILD_TEXT(eSetting_ProxyUser, getProxySettings(), User),
    VUNA_APP_TEXT(eSetting_DefaultCodePage, DefaultCodePage),
    VUNA_CHILD_TEXT(eSetting_WrappingCharacters, getLinePreview(), WrappingCharacters),
    VUNA_APP_TEXT(eSetting_OpenWithExtensions, OpenWithExtensions),
    VUNA_APP_TEXT(eSetting_RegisteredExtensions, RegisteredExtensions),
    VUNA_APP_TEXT(eSetting_MirrorDrives, MirrorDrives),
    VUNA_APP_TEXT(eSetting_AutostartMacro, AutostartMacro),
    {eSetting_EncryptionId, [](const CSettingsList& l) { return Shared(l).getEncryptionID(); },
     [](CSettingsList& l, const char16_t* t) { Shared(l).setEncryptionID(t); }},
    {eSetting_RemoteId, [](const CSettingsList& l) { return Shared(l).getRemoteId(); },
     [](CSettingsList& l, const char16_t* t) { Shared(l).setRemoteId(t); }},
    {eSetting_UserMenu,
     [](const CSettingsList& l) {
         const CIMenu menu(Shared(l).get()->GetMenu(), false);
         return menu.get() ? menu.getName() : u"";
     },
     [](CSettingsList& l, const char16_t* t) {
         CIMenu menu(Shared(l).get()->GetMenu(), false);
         if (menu.get()) menu.setName(t);
     }},
};

#define VUNA_COLOR(N)                                                     \
    {                                                                     \
        eSetting_##N, [](const CIVunaColoring& c) { return c.get##N(); }, \
            [](CIVunaColoring& c, int v) { c.set##N(v); },                \
            [](const CIVunaColoring& c) { return c.get##N##Default(); }   \
    }

const SettingsColorDef kColors[] = {
    VUNA_COLOR(StandardFg),      VUNA_COLOR(StandardBg),       VUNA_COLOR(SelectedFg),
    VUNA_COLOR(SelectedBg),      VUNA_COLOR(LineExactFg),      VUNA_COLOR(LineExactBg),
    VUNA_COLOR(LineUnknownFg),   VUNA_COLOR(LineUnknownBg),    VUNA_COLOR(FindMatchFg),
    VUNA_COLOR(FindMatchBg),     VUNA_COLOR(QuickHighlightFg), VUNA_COLOR(QuickHighlightBg),
    VUNA_COLOR(FocusLineFg),     VUNA_COLOR(FocusLineBg),      VUNA_COLOR(DeltaTimeFg),
    VUNA_COLOR(DeltaTimeBg),     VUNA_COLOR(OutputErrorFg),    VUNA_COLOR(OutputErrorBg),
    VUNA_COLOR(OutputWarningFg), VUNA_COLOR(OutputWarningBg),  VUNA_COLOR(OutputGoodFg),
    VUNA_COLOR(OutputGoodBg),    VUNA_COLOR(FindMatchMarkup),  VUNA_COLOR(BookmarkMarkup),
};

template <class Def, size_t N>
const Def* FindRow(const Def (&table)[N], SettingId id) {
    for (const Def& def : table)
        if (def.id == id) return &def;
    return nullptr;
}

}  // namespace

std::span<const SettingsPageDef> SettingsPages() { return kPages; }
const SettingsFlagDef* FindFlagRow(SettingId id) { return FindRow(kFlags, id); }
const SettingsNumberDef* FindNumberRow(SettingId id) { return FindRow(kNumbers, id); }
const SettingsTextDef* FindTextRow(SettingId id) { return FindRow(kTexts, id); }
const SettingsColorDef* FindColorRow(SettingId id) { return FindRow(kColors, id); }

}  // namespace vuna

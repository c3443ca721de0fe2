#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/ConfigWrappers.h"
#include "dialogs/SettingsItem.h"
#include "platform/core/ColorRef.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

class SettingsListHost;
class VirtualLineFile;

// The preferences list: every preference of the program as a two-column tree ("Setting",
// "Value"). It keeps no value of its own: each row names a setting by its id and every cell is
// read from the configuration when it is drawn. Edits write to the configuration it was given;
// what reaches beyond that configuration goes to the host. User-interface thread only.
class CSettingsList : public CTreeListView<CSettingsList>, public FocusAndSelectionHandler<CSettingsList> {
public:
    static constexpr const char16_t* kWindowClass = u"SettingsList";
    // Grey of the prompts and of texts the user cannot change here.
    static constexpr plat::ColorRef kHintColor = 0x808080;
    static constexpr const char16_t* kPasswordMask = u"*****";
    static constexpr const char16_t* kNoMacro = u"<none>";

    CSettingsList();
    ~CSettingsList() override;

    // Registers kWindowClass for dialog templates; false when the name is taken.
    static bool RegisterWindowClass();

    // Binds the list to a configuration, the active view's line file (may be null) and the host,
    // adds the two columns, reads the fixed-pitch fonts and builds every row collapsed.
    void Initialize(const CIAppConfig& configuration, const VirtualLineFile* lineFile,
                    SettingsListHost* host);

    // ---- model ----
    int RebuildLines(bool rebuildItems, bool keepExpansion);
    void BuildSettingsList();
    void RestoreExpansion();
    void AddLine(const SettingsItemPtr& item);
    SettingsItemPtr FindItem(SettingId id) const;
    void SelectChildOfItem(SettingId id, int32_t position, bool fromEnd, bool expand);
    // The item of a line; null outside the lines.
    SettingsItem* ItemAt(int64_t line) const;

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnTag, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    // ---- context menu ----
    // The menu's commands that the row of the first selected line does not offer.
    void GetHiddenCommands(std::set<uint32_t>& hidden) const;
    // The id of the first selected line's item; -1 without one.
    int32_t GetFocusedSettingId() const;
    // The index of the first selected line's item; 0 without one.
    int32_t GetFocusedItemIndex() const;

    // ---- collections ----
    void AddAccount(CIAccountSettings source, std::u16string_view name);
    void AddUserMenuEntry(CIMenu source, std::u16string_view name);

    // ---- editing ----
    void EditSetting(TreeListEvent& event, bool begin);
    void CheckEditText(TreeListEvent& event);
    void EditNextCell(const TreeListEvent& event);

    // The once-per-process refresh of the "Open with" extensions; tests put it back.
    static bool OpenWithRefreshed();
    static void SetOpenWithRefreshed(bool done);

    std::vector<SettingsItemPtr> items;
    std::vector<SettingsItemPtr> lines;
    std::vector<std::vector<int32_t>> expansionPaths;
    CIAppConfig config;
    CIVunaColoring coloring;
    const VirtualLineFile* lineFile = nullptr;
    SettingsListHost* host = nullptr;
    // The choices of the font row.
    std::vector<std::u16string> fontNames;
    static constexpr std::array<const char16_t*, 5> proxyTypeNames = {u"None", u"HTTP", u"SOCKS4",
                                                                      u"SOCKS4/5", u"SOCKS5"};
    static constexpr std::array<int32_t, 5> proxyTypeValues = {0, 1, 2, 3, 4};
    plat::ColorRef editColorDefault = 0;
    plat::ColorRef editColorCurrent = 0;
    bool sharedConfigActive = false;

    // The entry of a collection row; empty when it no longer exists.
    CIAccountSettings AccountOfRow(const SettingsItem& item) const;
    CIMenu MenuEntryOfRow(const SettingsItem& item) const;
    CISharedConfig SharedConfig() const;

    // Where a Tab or Shift+Tab that ended the event's edit goes: {line, column}, or {-1, -1}.
    std::pair<int64_t, int32_t> NextEditableCell(const TreeListEvent& event) const;

private:
    CIMenu UserMenu() const;
    void FillValueCell(const SettingsItem& item, TreeListCellInfo& cell);
    void FillCollectionName(const SettingsItem& item, TreeListCellInfo& cell);
    const char16_t* NumberText(int64_t value);
    const char16_t* ComposedText(std::u16string text);
    void RefreshOpenWithExtensions();
    void BeginEdit(const SettingsItem& item, int64_t line, int32_t column);
    void ApplyEdit(const SettingsItem& item, TreeListEvent& event);
    void ApplyDateTimePattern(const SettingsItem& item, const char16_t* text);
    void EditEditorPath();
    void EditTempPath();
    // In-place editors of the template.
    void EditText(int64_t line, int32_t column, std::u16string_view text, bool sixLines = false);

    // One for numbers, one for every other composed text: a cell's text lives until the next call.
    std::u16string m_numberText;
    std::u16string m_text;
};

// The "User" and "Password" rows of an account row.
void AddAccountCredentialRows(CSettingsList& list, SettingsItem& account);

// Reads a typed number as the list does: blanks, a sign, digits up to the first other character
// (0 without digits), saturated to the 32-bit range.
int32_t ReadSettingNumber(std::u16string_view text);
// The largest power of two from 4 up that is not above value (0 below 4), then limited to 32-131072.
int32_t RoundBufferSize(int32_t value);
// The extensions the program's desktop entry is offered for, as the desktop registration holds them.
std::vector<std::u16string> ListExplorerFileExtensions();
// The file associations can be changed: the user's data folder (or the folder that would hold it)
// can be written.
bool CanChangeFileAssociations();

}  // namespace vuna

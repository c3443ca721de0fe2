/*
 * Turns the configuration into a tree of setting rows and answers the list control's requests for
 * cell contents. A rebuild makes pages, fixed rows and one row per collection entry, then flattens
 * the expanded part into the lines that are drawn and selected. Values are not stored in the rows:
 * each request reads them from the configuration, using the row's id and, for collection entries,
 * its position among its siblings. Row order and configuration order must therefore agree.
 * Rebuilding replaces the row objects, so expansion is carried over as paths of positions.
 */
#include "dialogs/CSettingsList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>

#include "dialogs/SettingsListHost.h"
#include "SettingsRows.h"
#include "engine/VirtualLineFile.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"
#include "toolkit/FormatString.h"
#include "views/BuildLinePreviewCaption.h"
#include "views/FormatterChoice.h"

namespace vuna {

namespace {

// Shared by every list of the process: the desktop is asked once.
bool g_openWithRefreshed = false;

bool InBlocks(const SelectionBlock* blocks, uint64_t count, int64_t line) {
    for (uint64_t i = 0; i < count; ++i) {
        if (blocks[i].first > line) return false;
        if (line <= blocks[i].last) return true;
    }
    return false;
}

}  // namespace

CSettingsList::CSettingsList() = default;
CSettingsList::~CSettingsList() = default;

bool CSettingsList::RegisterWindowClass() { return RegisterDialogClass(kWindowClass); }

bool CSettingsList::OpenWithRefreshed() { return g_openWithRefreshed; }
void CSettingsList::SetOpenWithRefreshed(bool done) { g_openWithRefreshed = done; }

// The host, the configuration and any expansion paths must be set before the rebuild at the end,
// because building the rows reads all of them. Fonts are fetched once here and not for each cell.
void CSettingsList::Initialize(const CIAppConfig& configuration, const VirtualLineFile* file,
                               SettingsListHost* listHost) {
    lineFile = file;
    host = listHost;
    config = configuration;
    const CISharedConfig shared = SharedConfig();
    const char16_t* remoteId = shared.get() ? shared.getRemoteId() : nullptr;
    // Both a null and an empty remote id mean inactive. AddUserMenuEntry refuses to add anything
    // in that case.
    sharedConfigActive = remoteId && *remoteId;
    coloring = config.get() ? config.getAppearance().getColoring() : CIVunaColoring();
    // The grey prompts are the cells' own colours.
    m_themeCellColours = false;
    AddColumn(u"Setting", 150, 0, 0, -1, -1, 0);
    AddColumn(u"Value", 500, 1, 0, -1, -1, 0);
    fontNames = plat::DesktopIntegration::FixedPitchFonts();
    RebuildLines(true, false);
}

// Empty when there is no configuration or no shared part, so callers test the result and not the
// steps that lead to it.
CISharedConfig CSettingsList::SharedConfig() const {
    return CISharedConfig(config.get() ? config.get()->GetSharedConfig() : nullptr, false);
}

CIMenu CSettingsList::UserMenu() const {
    const CISharedConfig shared = SharedConfig();
    return CIMenu(shared.get() ? shared.get()->GetMenu() : nullptr, false);
}

// Takes a line of the flattened view, not a position in the tree, and gives null outside it. The
// pointer is borrowed; keep a SettingsItemPtr to hold a row across a rebuild that replaces the
// items.
SettingsItem* CSettingsList::ItemAt(int64_t line) const {
    return line >= 0 && uint64_t(line) < lines.size() ? lines[size_t(line)].get() : nullptr;
}

// ---- model ------------------------------------------------------------------------------------

int CSettingsList::RebuildLines(bool rebuildItems, bool keepExpansion) {
    for (TreeListPane& pane : m_layout.panes) pane.followEnd = false;
    // Expansion has to be recorded from the old lines before the items are replaced. Walking up
    // the parents and inserting at the front gives a path from the root: the row at position 3
    // under page 1 becomes {1, 3}.
    if (keepExpansion) {
        for (const SettingsItemPtr& item : lines) {
            if (!item->expanded) continue;
            std::vector<int32_t> path;
            for (const SettingsItem* at = item.get(); at; at = at->parent)
                path.insert(path.begin(), at->index);
            expansionPaths.push_back(std::move(path));
        }
    }
    if (rebuildItems) BuildSettingsList();
    lines.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        AddLine(items[i]);
        // Pages have no parent to number them, so their position is set here; the paths recorded
        // above start with it.
        items[i]->index = int32_t(i);
    }
    // Line numbers are valid only for rows that are in the view after this rebuild.
    // SelectChildOfItem relies on them, so callers that change rows rebuild first.
    for (size_t k = 0; k < lines.size(); ++k) lines[k]->line = int32_t(k);
    SetLineCount(int64_t(lines.size()));
    return InvalidateAll() ? 1 : 0;
}

// Puts a row before its children, depth first. The children of a collapsed row get no line, though
// they stay in the tree.
void CSettingsList::AddLine(const SettingsItemPtr& item) {
    lines.push_back(item);
    if (!item->expanded) return;
    for (const SettingsItemPtr& child : item->children) AddLine(child);
}

// Opens each row along a path, not just the last one, so the target becomes visible: {1, 3} opens
// page 1 and then its child 3. Positions are checked because stored paths may come from a tree of
// another shape.
void CSettingsList::RestoreExpansion() {
    for (const std::vector<int32_t>& path : expansionPaths) {
        if (path.empty()) continue;
        if (path[0] < 0 || size_t(path[0]) >= items.size()) return;
        SettingsItem* at = items[size_t(path[0])].get();
        at->expanded = true;
        for (size_t i = 1; i < path.size(); ++i) {
            if (path[i] < 0 || size_t(path[i]) >= at->children.size()) return;
            at = at->children[size_t(path[i])].get();
            at->expanded = true;
        }
    }
}

namespace {

// Searches depth first and returns the first match. For ids that occur many times, such as account
// rows, that is the topmost one.
SettingsItemPtr FindIn(const std::vector<SettingsItemPtr>& list, SettingId id) {
    for (const SettingsItemPtr& item : list) {
        if (item->id == id) return item;
        if (SettingsItemPtr found = FindIn(item->children, id)) return found;
    }
    return {};
}

}  // namespace

SettingsItemPtr CSettingsList::FindItem(SettingId id) const { return FindIn(items, id); }

// Counting from the start begins at 0, from the end at 1. With five children, position 2 from the
// end is index 5 - 2 = 3. Positions out of range leave the selection as it is.
void CSettingsList::SelectChildOfItem(SettingId id, int32_t position, bool fromEnd, bool expand) {
    const SettingsItemPtr item = FindItem(id);
    if (!item) return;
    const int64_t count = int64_t(item->children.size());
    SettingsItemPtr child;
    if (!fromEnd && position >= 0 && position < count) child = item->children[size_t(position)];
    if (fromEnd && position >= 1 && position <= count) child = item->children[size_t(count - position)];
    if (!child) return;
    const int64_t line = std::min<int64_t>(child->line, int64_t(lines.size()) - 1);
    if (line < 0) return;
    ClearSelection(true);
    SelectLine(line, 0, false, false);
    InvalidateLine(line, -1);
    // The selection now starts at the line chosen above, so its first block leads to the row to
    // open. Its children need lines of their own, hence the rebuild.
    if (expand && m_count > 0) {
        SettingsItem* selected = ItemAt(m_items[0].first);
        if (selected && !selected->expanded) {
            selected->expanded = true;
            RebuildLines(false, false);
        }
    }
}

void CSettingsList::BuildSettingsList() {
    items.clear();
    lines.clear();
    const bool portable = host && host->IsPortable();
    for (const SettingsPageDef& page : SettingsPages()) {
        auto pageItem = std::make_shared<SettingsItem>(page.label, page.id);
        items.push_back(pageItem);
        std::vector<SettingsItemPtr> made;
        for (const SettingsRowDef& row : page.rows) {
            auto item = std::make_shared<SettingsItem>(row.label, row.id);
            // Each row is recorded even if it is then left out, because the under numbers count
            // positions in page.rows. Skipping the entry would attach later rows to the wrong
            // parent.
            made.push_back(item);
            if (portable &&
                (row.id == eSetting_RegisteredExtensions || row.id == eSetting_OpenWithExtensions))
                continue;
            (row.under < 0 ? pageItem : made[size_t(row.under)])->AddChild(item);
        }
        switch (page.id) {
            case eSetting_DateTimePatterns:
                // Entries follow the page's fixed rows. The cell code subtracts 1 from a row's
                // position to get the pattern, so exactly one direct child must come before the
                // first pattern.
                for (uint64_t k = 0; config.get() && k < config.getDateTimePatternCount(); ++k)
                    pageItem->AddChild(std::make_shared<SettingsItem>(u"", eSetting_DateTimePattern));
                pageItem->AddChild(std::make_shared<SettingsItem>(u"", eSetting_NewDateTimePattern));
                break;
            case eSetting_Accounts:
                // Account rows use their position as the account index without an offset, so no
                // other direct child may come before them on this page.
                for (uint64_t k = 0; config.get() && k < config.getAccountSettingCount(); ++k) {
                    auto account = std::make_shared<SettingsItem>(u"Account", eSetting_Account);
                    pageItem->AddChild(account);
                    AddAccountCredentialRows(*this, *account);
                }
                break;
            default:
                break;
        }
    }
    // The prompt for a new account comes after all accounts. AddAccount depends on it being the
    // last child.
    if (const SettingsItemPtr accounts = FindIn(items, eSetting_Accounts))
        accounts->AddChild(std::make_shared<SettingsItem>(u"", eSetting_NewAccount));
    if (const SettingsItemPtr menuRow = FindItem(eSetting_UserMenu)) {
        const CIMenu menu = UserMenu();
        for (uint64_t k = 0; menu.get() && k < menu.get()->GetEntryCount(); ++k)
            menuRow->AddChild(std::make_shared<SettingsItem>(u"User menu", eSetting_UserMenuEntry));
        menuRow->AddChild(std::make_shared<SettingsItem>(u"User menu", eSetting_NewUserMenuEntry));
    }
    // Paths can be followed only when all children exist, including those of the collections. They
    // are cleared afterwards so that the next rebuild does not reopen rows closed since.
    RestoreExpansion();
    expansionPaths.clear();
}

// Used both by the full build and by AddAccount, so an account row has the same children whichever
// way it was made.
void AddAccountCredentialRows(CSettingsList&, SettingsItem& account) {
    account.AddChild(std::make_shared<SettingsItem>(u"User", eSetting_AccountUser));
    account.AddChild(std::make_shared<SettingsItem>(u"Password", eSetting_AccountPassword));
}

// ---- collections ------------------------------------------------------------------------------

void CSettingsList::AddAccount(CIAccountSettings source, std::u16string_view name) {
    if (!config.get()) return;
    CIAccountSettings account =
        config.get() ? CIAccountSettings(config.get()->AddNewAccountSetting(), false) : CIAccountSettings();
    if (!account.get()) return;
    // A given source is copied as a whole, its name included; the name argument counts only
    // without one.
    if (source.get()) {
        account.get()->Assign(source.get());
    } else {
        const std::u16string text(name);
        account.setName(text.c_str());
    }
    SettingsItemPtr page;
    for (const SettingsItemPtr& item : items)
        if (item->id == eSetting_Accounts) page = item;
    if (page) {
        // The prompt row is taken off and added again so that the new account stands before it.
        // With accounts at 0 and 1 and the prompt at 2, the new account becomes 2, its index in
        // the configuration, and the prompt 3.
        if (!page->children.empty()) page->RemoveLastChild();
        auto row = std::make_shared<SettingsItem>(u"Account", eSetting_Account);
        page->AddChild(row);
        AddAccountCredentialRows(*this, *row);
        page->AddChild(std::make_shared<SettingsItem>(u"", eSetting_NewAccount));
    }
    // The tree was changed in place, so the rows keep their expanded flags and only the lines need
    // renewing. Position 2 from the end is then the new account, just before the prompt.
    RebuildLines(false, false);
    SelectChildOfItem(eSetting_Accounts, 2, true, true);
}

void CSettingsList::AddUserMenuEntry(CIMenu source, std::u16string_view name) {
    if (!sharedConfigActive) return;
    const CIMenu menu = UserMenu();
    if (!menu.get()) return;
    const CIMenu entry(menu.get()->AddNewEntry(), false);
    if (!entry.get()) return;
    // The row must be marked open before the rebuild, which records expansion from the current
    // lines and then replaces every item. Marking it later would leave the new entry hidden.
    if (const SettingsItemPtr row = FindItem(eSetting_UserMenu)) row->expanded = true;
    if (source.get()) {
        entry.get()->Assign(source.get());
    } else {
        const std::u16string text(name);
        CIMenu(entry).setName(text.c_str());
    }
    // Unlike AddAccount, this builds the rows anew from the menu, so the open rows have to be
    // carried over.
    RebuildLines(true, true);
    SelectChildOfItem(eSetting_UserMenu, 2, true, true);
}

// ---- cells ------------------------------------------------------------------------------------

const char16_t* CSettingsList::NumberText(int64_t value) {
    m_numberText = FormatString(u"%lld", static_cast<long long>(value));
    return m_numberText.c_str();
}

// Uses a buffer separate from NumberText, so a number can be formatted first and then built into a
// longer text. One text at a time: the next call replaces it.
const char16_t* CSettingsList::ComposedText(std::u16string text) {
    m_text = std::move(text);
    return m_text.c_str();
}

bool CSettingsList::GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
    // Selection is marked before the row is looked up, so it is set even for a line that has no
    // item.
    if (InBlocks(m_items, m_count, line)) cell.selected = 1;
    const SettingsItem* item = ItemAt(line);
    if (!item) return false;
    cell.hasChildren = item->children.empty() ? 0 : 1;
    cell.indent = item->level;
    cell.expanded = item->expanded ? 1 : 0;
    // The label is the starting value and is replaced for collection rows, whose names come from
    // the configuration. In the value column the empty text remains where no value is found.
    if (column == 0) {
        cell.kind = eCellKind_Text;
        cell.text = item->label.c_str();
        FillCollectionName(*item, cell);
    } else if (column == 1) {
        cell.kind = eCellKind_Text;
        cell.text = u"";
        FillValueCell(*item, cell);
    }
    return true;
}

void CSettingsList::FillCollectionName(const SettingsItem& item, TreeListCellInfo& cell) {
    switch (item.id) {
        case eSetting_DateTimePattern: {
            // Row 1 shows pattern 0, so row 0 is rejected before the subtraction could wrap around
            // as an unsigned number.
            if (!config.get() || item.index < 1 ||
                uint64_t(item.index - 1) >= config.getDateTimePatternCount()) {
                cell.text = u"";
                return;
            }
            const std::u16string active = lineFile ? lineFile->GetTimePattern() : std::u16string();
            const char16_t* pattern = config.getDateTimePatternAt(uint64_t(item.index - 1));
            // The mark needs an exact match with the pattern the open file uses. Without a file,
            // or with an empty pattern, no row is marked.
            if (!active.empty() && pattern && active == pattern) cell.text = u"(*active)";
            return;
        }
        case eSetting_Account: {
            const CIAccountSettings account = AccountOfRow(item);
            cell.text = account.get() ? account.getName() : u"";
            return;
        }
        case eSetting_UserMenuEntry: {
            const CIMenu entry = MenuEntryOfRow(item);
            cell.text = entry.get() ? entry.getName() : u"";
            return;
        }
        case eSetting_NewAccount:
        case eSetting_NewUserMenuEntry:
            cell.text = u"Type name of new entry.";
            cell.textColor = kHintColor;
            return;
        case eSetting_AccountUser:
        case eSetting_AccountPassword:
            // The credential rows have no account index of their own; the parent row supplies it.
            // Their label is blanked when that account does not exist.
            if (!AccountOfRow(*item.parent).get()) cell.text = u"";
            return;
        default:
            return;
    }
}

// Expects the account row itself, not one of its credential rows. A position past the end,
// possible when rows and configuration are out of step, gives an empty wrapper.
CIAccountSettings CSettingsList::AccountOfRow(const SettingsItem& item) const {
    if (!config.get() || item.index < 0 || uint64_t(item.index) >= config.getAccountSettingCount()) return {};
    return config.getAccountSetting(uint64_t(item.index));
}

CIMenu CSettingsList::MenuEntryOfRow(const SettingsItem& item) const {
    const CIMenu menu = UserMenu();
    if (!menu.get() || item.index < 0 || uint64_t(item.index) >= menu.get()->GetEntryCount()) return {};
    return CIMenu(menu.get()->GetEntryAt(uint64_t(item.index)), false);
}

// The flag, colour and number tables are tried first and end the search on a match. The switch
// handles ids that need their own display; those that break out of it, and all others, go on to
// the text table.
void CSettingsList::FillValueCell(const SettingsItem& item, TreeListCellInfo& cell) {
    if (!config.get()) return;
    if (const SettingsFlagDef* flag = FindFlagRow(item.id)) {
        cell.kind = eCellKind_CheckBox;
        cell.checked = flag->get(*this) ? 1 : 0;
        return;
    }
    if (const SettingsColorDef* color = FindColorRow(item.id)) {
        cell.kind = eCellKind_Color;
        cell.color = coloring.get() ? plat::ColorRef(color->get(coloring)) : 0;
        return;
    }
    if (const SettingsNumberDef* number = FindNumberRow(item.id)) {
        const int64_t value = number->get(*this);
        if (item.id == eSetting_IdleDelay) {
            // The value is cut to 32 bits and shown as unsigned, so a stored -1 reads 4294967295.
            cell.text = NumberText(int64_t(uint32_t(int32_t(value))));
        } else if (item.id == eSetting_FilterLineCount) {
            // NumberText and ComposedText write to different members, which makes this nesting
            // work: 500 becomes 500k.
            cell.text = ComposedText(FormatString(u"%sk", std::u16string(NumberText(value))));
        } else {
            cell.text = NumberText(value);
        }
        return;
    }
    switch (item.id) {
        case eSetting_TempPath:
            // In portable mode the row shows the folder in use, in the hint colour; otherwise the
            // text table supplies the configured value.
            if (host && host->IsPortable()) {
                cell.text = ComposedText(FileSystem::getTempFolder());
                cell.textColor = kHintColor;
                return;
            }
            break;
        case eSetting_OpenWithExtensions:
            // The desktop is asked when this cell is first needed, not when the list opens. The
            // break then lets the text table read the value just stored.
            if (!g_openWithRefreshed) RefreshOpenWithExtensions();
            break;
        case eSetting_LineDetailsPopupDefault:
            // Shown as an unticked box whatever the configuration holds.
            cell.kind = eCellKind_CheckBox;
            cell.checked = 0;
            return;
        case eSetting_ProxyType: {
            const CIProxySettings proxy = config.getProxySettings();
            const int32_t type = proxy.get() ? proxy.getType() : -1;
            // Values and names are parallel lists. A type that matches no value leaves the cell
            // empty.
            for (size_t i = 0; i < proxyTypeValues.size(); ++i)
                if (proxyTypeValues[i] == type) cell.text = proxyTypeNames[i];
            return;
        }
        case eSetting_ProxyPassword:
            cell.text = kPasswordMask;
            return;
        case eSetting_EncryptionId: {
            const CISharedConfig shared = SharedConfig();
            const char16_t* id = shared.get() ? shared.getEncryptionID() : nullptr;
            // Shows one asterisk per character, so an id of 8 characters gives 8 asterisks and a
            // missing one an empty cell. The proxy password above has a fixed mask instead.
            cell.text = ComposedText(std::u16string(std::u16string_view(id ? id : u"").size(), u'*'));
            return;
        }
        case eSetting_PopupType: {
            const CILinePreview preview = config.getLinePreview();
            if (!preview.get()) return;
            const FormatterChoice choice({}, nullptr, false);
            cell.text = ComposedText(BuildLinePreviewCaption(choice, nullptr, preview, true));
            return;
        }
        case eSetting_DateTimePattern: {
            if (item.index >= 1 && uint64_t(item.index - 1) < config.getDateTimePatternCount())
                cell.text = config.getDateTimePatternAt(uint64_t(item.index - 1));
            return;
        }
        case eSetting_NewDateTimePattern:
            cell.text = u"Type here to add a new entry.";
            cell.textColor = kHintColor;
            return;
        case eSetting_Account: {
            const CIAccountSettings account = AccountOfRow(item);
            if (!account.get()) return;
            const char16_t* url = account.getUrl();
            // A prompt in the hint colour stands in for an empty address; it is display text and
            // is not stored.
            if (url && *url) {
                cell.text = url;
            } else {
                cell.text = u"Enter URL";
                cell.textColor = kHintColor;
            }
            return;
        }
        case eSetting_AccountUser:
        case eSetting_AccountPassword: {
            const CIAccountSettings account = item.parent ? AccountOfRow(*item.parent) : CIAccountSettings();
            if (!account.get()) return;
            const bool user = item.id == eSetting_AccountUser;
            std::u16string plain = user ? account.getPlainUser() : account.getPlainPassword();
            // An empty credential shows a prompt, so the asterisks appear only when a password
            // exists. The user name is shown as it is.
            if (plain.empty()) {
                cell.text = user ? u"Enter user" : u"Enter password";
                cell.textColor = kHintColor;
            } else {
                cell.text = ComposedText(user ? std::move(plain) : std::u16string(plain.size(), u'*'));
            }
            return;
        }
        case eSetting_UserMenuEntry: {
            const CIMenu entry = MenuEntryOfRow(item);
            cell.text = entry.get() ? entry.getCommand() : u"";
            return;
        }
        default:
            break;
    }
    if (const SettingsTextDef* text = FindTextRow(item.id)) {
        const char16_t* value = text->get(*this);
        cell.text = value ? value : u"";
    }
}

// Joins the names with spaces and then strips the dots, so .txt and .log become "txt log". It
// writes to the configuration without a null test; FillValueCell has made that test before
// calling.
void CSettingsList::RefreshOpenWithExtensions() {
    std::u16string text;
    for (const std::u16string& name : ListExplorerFileExtensions()) {
        if (!text.empty()) text += u' ';
        text += name;
    }
    text.erase(std::remove(text.begin(), text.end(), u'.'), text.end());
    config.setOpenWithExtensions(text.c_str());
    g_openWithRefreshed = true;
}

std::vector<std::u16string> ListExplorerFileExtensions() {
    return plat::DesktopIntegration::RegisteredExtensions();
}

bool CanChangeFileAssociations() {
    // The registration writes below the data folder; the nearest path that exists decides, and it
    // must be a folder this user may write into.
    std::string path = Orvik::toUtf8(plat::DesktopIntegration::DataHome());
    // Climbs one folder at a time: if only /a exists of /a/b/c, then c and b fail and /a decides.
    // A file in that place gives false. Creating entries in a folder takes both write and search
    // permission, hence the two access bits.
    while (!path.empty()) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) return false;
        // A slash at position 0 is kept, so the last step tests the root and not an empty path. A
        // relative path with no slash left has already returned false.
        path.resize(slash == 0 ? 1 : slash);
    }
    return false;
}

}  // namespace vuna

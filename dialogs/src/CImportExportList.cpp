/*
 * Shows a comparison of two configurations as a two-column tree, with a fixed set of groups and
 * their entries beneath, and lets the user tick the settings that differ. Fill builds the groups
 * from the comparison tree, settles which are identical, and RebuildLines flattens the expanded
 * part into m_lines, whose indexes are the list's line numbers. Mouse and key events arrive in
 * HandleListEvent and change selection, expansion or ticks. ApplyChecksToNodes finally copies the
 * entries' ticks into the comparison nodes. Entries point at those nodes without owning them, so
 * the tree passed to Fill must outlive their use.
 */
#include "dialogs/CImportExportList.h"

#include <algorithm>

#include "config/ConfigWrappers.h"
#include "platform/core/Keys.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ColorShading.h"
#include "toolkit/ListColumnStore.h"

namespace vuna {
namespace {

// Group icons.
constexpr uint32_t kIconColors = 10348;
constexpr uint32_t kIconTimePatterns = 10295;
constexpr uint32_t kIconFilters = 10092;
constexpr uint32_t kIconHighlights = 10291;
constexpr uint32_t kIconAliases = 10345;
constexpr uint32_t kIconQueries = 10337;
constexpr uint32_t kIconFavorites = 10359;
constexpr uint32_t kIconAccounts = 10140;

// Ties a group to the comparison nodes listed under it: a node becomes an entry if its type is
// entryType and some node above it has ancestorType. With entryType 0 the group stays childless
// and Fill works out its state separately.
struct GroupRow {
    const char16_t* caption;
    uint32_t kind;
    uint32_t entryType;  // 0: no entries
    uint32_t ancestorType;
    uint32_t icon;
};

// In the order shown.
constexpr GroupRow kGroupRows[] = {
    {u"Colors", CImportExportList::kColors, 0, 0, kIconColors},
    {u"Time patterns", CImportExportList::kTimePatterns, 0, 0, kIconTimePatterns},
    {u"Filter settings", CImportExportList::kFilter, StoredContentFilter::kTypeId, Gallery::kTypeId,
     kIconFilters},
    {u"Highlight settings", CImportExportList::kHighlight, StoredHighlightFilter::kTypeId, Gallery::kTypeId,
     kIconHighlights},
    {u"Alias settings", CImportExportList::kAlias, StoredAliases::kTypeId, Gallery::kTypeId, kIconAliases},
    {u"Queries", CImportExportList::kQueries, QuerySetting::kTypeId, AppConfig::kTypeId, kIconQueries},
    {u"Favorite file sets", CImportExportList::kFavorites, FavoriteSet::kTypeId,
     FavoriteSetCollection::kTypeId, kIconFavorites},
    {u"Stored account settings", CImportExportList::kAccounts, AccountSettings::kTypeId, AppConfig::kTypeId,
     kIconAccounts},
};
// Fill uses a row's index for m_groupImages too, so a new row also needs a slot there.
static_assert(std::size(kGroupRows) == 8);

// Returns null for a kind that has no row; AddEntries then adds nothing.
const GroupRow* RowOf(uint32_t kind) {
    for (const GroupRow& row : kGroupRows)
        if (row.kind == kind) return &row;
    return nullptr;
}

// Starts at the parent, so a node's own type doesn't count, and accepts a match at any height
// above it.
bool HasAncestor(const config::ItemCompare& node, uint32_t typeId) {
    for (const config::ItemCompare* p = node.parent; p; p = p->parent)
        if (p->typeId == typeId) return true;
    return false;
}

// Null patterns count as empty text on both sides, so a null matches a stored null or empty
// pattern.
bool HasPattern(const CIAppConfig& config, const char16_t* pattern) {
    const std::u16string_view text = pattern ? pattern : u"";
    for (uint64_t i = 0; i < config.getDateTimePatternCount(); ++i) {
        const char16_t* p = config.getDateTimePatternAt(i);
        if (text == (p ? p : u"")) return true;
    }
    return false;
}

}  // namespace

// The two flags, once set, override everything else. Without them all children must be identical,
// and the node must exist on both sides with result 0; an item with no node and no flag is
// therefore not identical.
bool ImExItem::IsIdentical() const {
    if (identical) return true;
    if (different) return false;
    for (const auto& child : children)
        if (!child->IsIdentical()) return false;
    return node && node->left && node->right && node->result == 0;
}

// The exact negation of IsIdentical, test for test. Change the two together, or a line could be
// drawn as identical and still receive ticks.
bool ImExItem::IsDiffering(const ImExItem& child) {
    if (child.identical) return false;
    if (child.different) return true;
    for (const auto& grandchild : child.children)
        if (!grandchild->IsIdentical()) return true;
    return !child.node || !child.node->left || !child.node->right || child.node->result != 0;
}

// Fixes the state from the direct children alone and sets both flags, which later calls then
// trust. With no children, none_of yields true and the item becomes identical.
void ImExItem::UpdateState() {
    const bool unchanged =
        std::none_of(children.begin(), children.end(), [](const auto& child) { return IsDiffering(*child); });
    identical = unchanged;
    different = !unchanged;
}

// Passes the state down but skips identical children, so ticking a group never ticks an entry that
// has nothing to transfer. The first test looks only at the flag; entries that are identical by
// their node are filtered out by the caller's IsDiffering.
void ImExItem::SetCheck(uint32_t state) {
    if (identical) return;
    checked = state;
    for (const auto& child : children)
        if (IsDiffering(*child)) child->SetCheck(state);
}

// Walks the whole comparison tree but always appends to this item, so matches from any depth
// become one flat level of entries. Nodes without a left side are left out, as the source has
// nothing to offer for them; their children are still searched.
void ImExItem::AddEntries(config::ItemCompare& from) {
    const GroupRow* row = RowOf(kind);
    if (!row || row->entryType == 0) return;
    if (from.left && from.typeId == row->entryType && HasAncestor(from, row->ancestorType)) {
        auto entry = std::make_shared<ImExItem>();
        entry->name = from.key;
        entry->depth = depth + 1;
        entry->node = &from;
        children.push_back(std::move(entry));
    }
    for (const auto& child : from.children) AddEntries(*child);
}

// Identical lines are drawn in their own shaded colours, not the theme's.
CImportExportList::CImportExportList() { m_themeCellColours = false; }

CImportExportList::~CImportExportList() {
    m_lines.clear();
    m_groups.clear();
    ClearSelection(false);
}

// The static local makes registration run once, on the first call, however often this is called.
void CImportExportList::RegisterWindowClass() {
    static const bool registered = RegisterDialogClass(kWindowClass);
    (void)registered;
}

ImExItem* CImportExportList::Group(uint32_t kind) const {
    for (const auto& group : m_groups)
        if (group->kind == kind) return group.get();
    return nullptr;
}

ImExItem* CImportExportList::ItemAt(int64_t line) const {
    return line >= 0 && uint64_t(line) < m_lines.size() ? m_lines[size_t(line)].get() : nullptr;
}

// Replaces the whole content, so earlier ticks and expansion are lost. The left side of the
// comparison is the source, the right side the destination.
void CImportExportList::Fill(config::ItemCompare& root, std::u16string_view caption) {
    const CIAppConfig source(root.left, true);
    const CIAppConfig destination(root.right, true);
    ClearSelection(false);
    m_lines.clear();
    m_groups.clear();
    SetLineCount(0);
    for (size_t i = 0; i < std::size(kGroupRows); ++i) {
        auto group = std::make_shared<ImExItem>();
        group->name = kGroupRows[i].caption;
        group->kind = kGroupRows[i].kind;
        m_groups.push_back(group);
        const int32_t image = AppearanceManager::GetInstance().GetImageIndex(kGroupRows[i].icon);
        m_groupImages[i] = image < 0 ? UINT32_MAX : uint32_t(image);
    }
    // Entries must all be in place before UpdateState derives the group flags from them. The two
    // childless groups come out identical here and get their real state below, so those blocks
    // have to stay after this.
    for (const auto& group : m_groups) group->AddEntries(root);
    for (const auto& group : m_groups) group->UpdateState();

    // Time patterns: only the source's patterns that the destination lacks count.
    if (ImExItem* times = Group(kTimePatterns)) {
        times->identical = true;
        times->different = false;
        if (source.get()) {
            for (uint64_t i = 0; i < source.getDateTimePatternCount(); ++i) {
                if (!destination.get() || !HasPattern(destination, source.getDateTimePatternAt(i))) {
                    times->identical = false;
                    times->different = true;
                    break;
                }
            }
        }
    }
    if (ImExItem* colors = Group(kColors)) {
        const CIAppearance left = source.get() ? source.getAppearance() : CIAppearance();
        const CIAppearance right = destination.get() ? destination.getAppearance() : CIAppearance();
        const CIVunaColoring l = left.get() ? left.getColoring() : CIVunaColoring();
        const CIVunaColoring r = right.get() ? right.getColoring() : CIVunaColoring();
        // A colouring on one side only gives 1 or -1 and counts as different; missing on both
        // sides gives 0, identical. Unlike time patterns, something present only in the
        // destination does make a difference here.
        const int result = l.get() && r.get() ? l.get()->Compare(r.get()) : l.get() ? 1 : r.get() ? -1 : 0;
        colors->identical = result == 0;
        colors->different = result != 0;
    }
    // Groups with something to transfer start open, the others closed.
    for (const auto& group : m_groups)
        if (!group->IsIdentical() && !group->children.empty()) group->expanded = true;
    RebuildLines();
    // Columns are added only while the layout has none, so the caption takes effect only then.
    if (Layout().columns.empty()) {
        AddColumn(u"Setting", 500, 0, 0, -1, -1, 0);
        const std::u16string title(caption);
        AddColumn(title.c_str(), 150, 1, 0, -1, -1, 0);
    }
}

// Must run after every change to the groups or to an expanded flag, since line lookups go through
// m_lines. Items are shared with the groups, so clearing m_lines destroys none that are still in
// the tree.
void CImportExportList::RebuildLines() {
    m_lines.clear();
    // The lambda takes itself as a parameter in order to recurse. Children of a collapsed item get
    // no line.
    const auto append = [this](const std::shared_ptr<ImExItem>& item, auto& self) -> void {
        m_lines.push_back(item);
        if (!item->expanded) return;
        for (const auto& child : item->children) {
            child->depth = item->depth + 1;
            self(child, self);
        }
    };
    for (const auto& group : m_groups) append(group, append);
    for (size_t i = 0; i < m_lines.size(); ++i) m_lines[i]->line = int32_t(i);
    SetLineCount(int64_t(m_lines.size()));
    InvalidateAll();
}

// Any non-zero check selects the node, the partial state 2 included. Only items below the groups
// are visited, so the check of a childless group has to be read from the group itself.
void CImportExportList::ApplyChecksToNodes() {
    const auto apply = [](const ImExItem& item, auto& self) -> void {
        for (const auto& child : item.children) {
            if (child->node) child->node->selected = child->checked != 0;
            self(*child, self);
        }
    };
    for (const auto& group : m_groups) apply(*group, apply);
}

// Stores positions in m_groups, which follow kGroupRows; reordering that table changes what saved
// positions refer to.
void CImportExportList::SaveExpansion(std::u16string_view key) const {
    std::vector<int32_t> expanded;
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->expanded) expanded.push_back(int32_t(i));
    SaveListExpansion(key, expanded);
}

// With a line given, that line's flipped check is applied to the whole selection, so a partial 2
// turns into 0. With -1, one unticked line in the selection is enough to tick all: checks 1 and 0
// become 1 and 1, and the next call clears both.
void CImportExportList::ToggleCheck(int64_t line) {
    const std::vector<int64_t> selected = GetSelectedLines();
    uint32_t state = 0;
    if (line >= 0) {
        if (const ImExItem* item = ItemAt(line)) state = item->checked == 0 ? 1 : 0;
    } else {
        for (int64_t l : selected)
            if (const ImExItem* item = ItemAt(l); item && item->checked == 0) state = 1;
    }
    for (int64_t l : selected) {
        ImExItem* item = ItemAt(l);
        // An entry shown as "identical" has no box to tick, flag or not.
        if (!item || item->IsIdentical()) continue;
        item->checked = state;
        for (const auto& child : item->children)
            if (ImExItem::IsDiffering(*child)) child->SetCheck(state);
    }
    // Derives each group's check from its entries: 1,1 gives 1; 0,0 gives 0; 1,0 gives 2, partly
    // ticked. A group without entries keeps the check set above.
    for (const auto& group : m_groups) {
        bool any = false;
        bool all1 = true;
        bool all0 = true;
        bool partly = false;
        for (const auto& entry : group->children) {
            if (entry->checked > 2) continue;
            any = true;
            partly = partly || entry->checked == 2;
            all1 = all1 && entry->checked == 1;
            all0 = all0 && entry->checked == 0;
        }
        if (!any) continue;
        const uint32_t groupState = partly || (!all1 && !all0) ? 2 : all1 ? 1 : 0;
        if (group->checked != groupState) {
            group->checked = groupState;
            if (group->line >= 0) InvalidateLine(group->line, -1);
        }
    }
    InvalidateAll();
}

bool CImportExportList::GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
    const ImExItem* item = ItemAt(line);
    if (!item) return false;
    cell.selected = IsLineSelected(line);
    const bool identical = item->IsIdentical();
    if (column == 0) {
        cell.indent = item->depth;
        if (item->depth == 0) {
            for (size_t i = 0; i < m_groups.size(); ++i) {
                if (m_groups[i].get() == item && m_groupImages[i] != UINT32_MAX) {
                    // Hands out a pointer into the member array, not a local copy, so it remains
                    // valid after this call returns.
                    cell.images = &m_groupImages[i];
                    cell.imageCount = 1;
                }
            }
        }
        cell.expanded = item->expanded;
        cell.hasChildren = !item->children.empty();
        cell.showExpander = !item->children.empty();
        cell.text = item->name.c_str();
        cell.kind = eCellKind_Text;
    } else if (identical) {
        cell.text = u"identical";
        cell.kind = eCellKind_Text;
    } else {
        cell.kind = eCellKind_CheckBox;
        cell.checked = uint8_t(item->checked);
    }
    if (identical) cell.backColor = ShadeColor(cell.backColor, 25);
    return true;
}

void CImportExportList::NotifyListUpdated() {
    if (IsWindow()) InvalidateAll();
}

void CImportExportList::SelectOnly(int64_t line) {
    line = std::min<int64_t>(line, int64_t(m_lines.size()) - 1);
    if (line < 0) return;
    ClearSelection(true);
    SelectLine(line, 0, false, false);
    EnsureLineVisible(line, -1);
}

void CImportExportList::ToggleExpansion(int64_t line) {
    SelectOnly(line);
    ImExItem* item = ItemAt(line);
    if (!item || item->children.empty()) return;
    // The item pointer survives the rebuild because the tree, not m_lines, keeps it alive. The
    // rebuild must come before the scrolling below, which needs the children's new line numbers.
    item->expanded = !item->expanded;
    RebuildLines();
    if (item->expanded) {
        // Scrolls to the last child first and to the item itself second, so the item wins when
        // both don't fit in view.
        EnsureLineVisible(item->children.back()->line, -1);
        EnsureLineVisible(item->line, -1);
    }
}

// Moves the selection to the nearest line that has children, upwards for -1 and downwards for 1,
// passing over plain entries. If there is none in that direction, nothing changes.
void CImportExportList::MoveToGroup(int direction) {
    const std::vector<int64_t> selected = GetSelectedLines();
    if (selected.empty()) return;
    const ImExItem* first = ItemAt(selected.front());
    if (!first) return;
    if (!first->children.empty() && first->expanded == (direction < 0)) return;
    for (int64_t l = selected.front() + direction; l >= 0 && l < int64_t(m_lines.size()); l += direction) {
        if (!m_lines[size_t(l)]->children.empty()) {
            SelectOnly(l);
            return;
        }
    }
}

void CImportExportList::SelectAll() {
    if (m_lines.empty()) {
        ClearSelection(true);
        return;
    }
    ClearSelection(true);
    SelectLine(0, 0, false, false);
    if (m_lines.size() > 1) SelectLine(int64_t(m_lines.size()) - 1, 0, true, false);
}

bool CImportExportList::OnKey(const TreeListEvent& event) {
    const std::vector<int64_t> selected = GetSelectedLines();
    switch (uint32_t(event.value)) {
        case plat::VK_SPACE:
            ToggleCheck(-1);
            return true;
        case plat::VK_UP:
            if (!selected.empty()) SelectLine(selected.front() - 1, 0, event.shift, event.ctrl);
            return true;
        case plat::VK_DOWN:
            SelectLine(selected.empty() ? 0 : selected.back() + 1, 0, event.shift, event.ctrl);
            return true;
        case 'A':
            if (!event.ctrl) return false;
            SelectAll();
            return true;
        case plat::VK_F2:
            // With a selection F2 is taken and does nothing; without one the control has it.
            return !selected.empty();
        default:
            return false;
    }
}

// True means the event was handled here. Mouse events need an existing line, while the arrow keys
// work from the current selection and ignore event.line.
bool CImportExportList::HandleListEvent(TreeListEvent& event) {
    using Kind = TreeListEventKind;
    const bool shown = event.line >= 0 && uint64_t(event.line) < m_lines.size();
    switch (event.kind) {
        case Kind::LeftDown:
            if (!shown) return false;
            SelectLine(event.line, 0, event.shift, event.ctrl);
            return true;
        case Kind::EditRequest:
            if (!shown) return false;
            if (event.column == 1) {
                // ToggleCheck changes selected lines only, so an unselected line is selected
                // first. A line already in a multiple selection leaves it intact, and one click
                // then ticks them all.
                if (!IsLineSelected(event.line)) SelectLine(event.line, 0, event.shift, event.ctrl);
                ToggleCheck(event.line);
            } else {
                SelectLine(event.line, 0, event.shift, event.ctrl);
            }
            return true;
        case Kind::ExpanderClick:
        case Kind::DoubleClick:
            if (!shown) return false;
            ToggleExpansion(event.line);
            return true;
        case Kind::KeyLeft:
            MoveToGroup(-1);
            return true;
        case Kind::KeyRight:
            MoveToGroup(1);
            return true;
        case Kind::KeyDown:
            if (OnKey(event)) return true;
            break;
        case Kind::TypeAhead:
            return false;
        default:
            break;
    }
    return shown;
}

}  // namespace vuna

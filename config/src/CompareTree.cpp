#include "config/CompareTree.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "config/ConfigObjectImpl.h"

namespace config {

namespace {

using P = ComparePattern;

// The children of each class's node, in the order they are added.
constexpr CompareChildRow kAppConfigChildren[] = {
    {P::Keyed, 1, u"WindowsPosition", "WindowsPosition", 2},
    {P::Child, 18, u"ShowAgainOptions", "ShowAgainOptions", 22},
    {P::Child, 19, u"RecentSettings", "RecentSettings", 28},
    {P::Child, 20, u"Appearance", "Appearance", 17},
    {P::Group, 21, u"Command", "Command", 0},
    {P::Child, 22, u"Gallery", "Gallery", 38},
    {P::Child, 23, u"ProxySettings", "ProxySettings", 44},
    {P::Child, 24, u"LinePreview", "LinePreview", 52},
    {P::Child, 25, u"FileGroups", "FileGroups", 55},
    {P::Keyed, 2, u"AccountSettings", "AccountSetting", 59},
    {P::Keyed, 3, u"QuerySetting", "Query", 62},
    {P::Keyed, 4, u"QuerySetting", "BuiltInQuery", 62},
    {P::Group, 26, u"GraphConfig", "GraphConfig", 0},
    {P::Keyed, 5, u"FavoriteSetCollection", "FavoriteSetCollection", 69},
    {P::Child, 73, u"SharedConfig", "SharedConfig", 73},
    {P::Keyed, 74, u"FindFilesPattern", "FindFilesPattern", 74},
};
constexpr CompareChildRow kRecentSettingsChildren[] = {
    {P::Child, 40, u"Directories", "Directories", 20},
    {P::Keyed, 8, u"WindowsPosition", "DialogPosition", 2},
    {P::Group, 41, u"FindSetting", "FindSetting", 0},
    {P::Group, 42, u"RecentFileSetting", "RecentFileSetting", 0},
    {P::Child, 43, u"StoredHighlightFilter", "HighlightSetting", 39},
    {P::Child, 44, u"StoredTriggerSetting", "TriggerSetting", 40},
    {P::Child, 45, u"StoredContentFilter", "ContentFilter", 37},
    {P::Keyed, 9, u"ListColumns", "ColumnSize", 32},
    {P::Group, 46, u"OpenedFile", "OpenedFileView", 0},
    {P::Keyed, 10, u"ListExpansion", "Expansion", 43},
    {P::Group, 47, u"RecentFileSetting", "Favorites", 0},
    {P::Group, 48, u"ProcessValue", "ProcessValues", 0},
    {P::Child, 49, u"Dictionary", "Dictionary", 50},
    {P::Group, 50, u"MultiFindSetting", "MultiFindSetting", 0},
    {P::Group, 51, u"MultiFindSetting", "TempMultiFindSetting", 0},
    {P::Keyed, 76, u"SplitInfo", "SplitInfo", 76},
};
constexpr CompareChildRow kAppViewSettingsChildren[] = {
    {P::Child, 39, u"FrameWindowCfg", "FrameConfig", 8},
    {P::Keyed, 7, u"ListSetting", "ListSetting", 14},
};
constexpr CompareChildRow kAppearanceChildren[] = {
    {P::Child, 28, u"FontConfig", "ViewFont", 34},
    {P::Child, 29, u"FontConfig", "LogWindowFont", 34},
    {P::Child, 30, u"VunaColoring", "Coloring", 42},
};
constexpr CompareChildRow kDictionaryChildren[] = {{P::Group, 61, u"Translate", "Translation", 0}};
constexpr CompareChildRow kDirectoriesChildren[] = {{P::Keyed, 6, u"NamedString", "TaggedDir", 10}};
constexpr CompareChildRow kFavoriteSetChildren[] = {{P::Group, 70, u"FavoriteFileEntry", "FilePattern", 0}};
constexpr CompareChildRow kFavoriteSetCollectionChildren[] = {
    {P::Keyed, 17, u"FavoriteSet", "FavoriteSet", 68}};
constexpr CompareChildRow kFileGroupChildren[] = {{P::Group, 62, u"FileGroupEntry", "Entry", 0}};
constexpr CompareChildRow kFileGroupsChildren[] = {{P::Keyed, 15, u"FileGroup", "Group", 54}};
constexpr CompareChildRow kFilterSettingChildren[] = {
    {P::Child, 54, u"FindSetting", "EndMatch", 9},
    {P::Child, 55, u"FindSetting", "StartMatch", 9},
};
constexpr CompareChildRow kFrameWindowCfgChildren[] = {{P::Group, 27, u"FrameWindowCfg", "ChildFrames", 0}};
constexpr CompareChildRow kGalleryChildren[] = {
    {P::Keyed, 11, u"StoredContentFilter", "Filter", 37},
    {P::Keyed, 12, u"StoredHighlightFilter", "HighlightFilter", 39},
    {P::Keyed, 13, u"StoredTriggerSetting", "Trigger", 40},
    {P::Keyed, 14, u"StoredAliases", "StoredAlias", 46},
};
constexpr CompareChildRow kHighlightSettingChildren[] = {{P::Child, 53, u"FindSetting", "Match", 9}};
constexpr CompareChildRow kMemoSetChildren[] = {{P::Child, 63, u"Memo", "Memo", 57}};
constexpr CompareChildRow kMenuChildren[] = {{P::Keyed, 72, u"Menu", "Entry", 72}};
constexpr CompareChildRow kMultiFindSettingChildren[] = {{P::Group, 64, u"FindSetting", "FindSetting", 0}};
constexpr CompareChildRow kProcessSettingChildren[] = {{P::Group, 60, u"ProcessValue", "ProcessValue", 0}};
constexpr CompareChildRow kQuerySettingChildren[] = {
    {P::Child, 66, u"AxisSettings", "XAxis", 63},
    {P::Child, 67, u"AxisSettings", "YAxis", 63},
    {P::Group, 68, u"SearchExpression", "SearchExpression", 0},
};
constexpr CompareChildRow kRecentFileSettingChildren[] = {
    {P::Child, 36, u"ProcessSetting", "ProcessSetting", 48},
    {P::Child, 37, u"TimeSettings", "TimeSettings", 51},
    {P::Child, 38, u"LinePreview", "LinePreview", 52},
};
constexpr CompareChildRow kSessionChildren[] = {{P::Group, 65, u"FileGroupEntry", "Entry", 0}};
constexpr CompareChildRow kSharedConfigChildren[] = {
    {P::Child, 71, u"Menu", "Menu", 72},
    {P::Keyed, 75, u"CodeFile", "File", 75},
};
constexpr CompareChildRow kMatchChildren[] = {{P::Child, 52, u"FindSetting", "Match", 9}};
constexpr CompareChildRow kStatistikSettingChildren[] = {{P::Keyed, 16, u"QuerySetting", "Queries", 62}};
constexpr CompareChildRow kStoredAliasesChildren[] = {{P::Group, 59, u"Alias", "Alias", 0}};
constexpr CompareChildRow kStoredContentFilterChildren[] = {
    {P::Group, 56, u"FilterSetting", "FilterSetting", 0}};
constexpr CompareChildRow kStoredHighlightFilterChildren[] = {
    {P::Group, 57, u"HighlightSetting", "HighlightSetting", 0}};
constexpr CompareChildRow kStoredTriggerSettingChildren[] = {
    {P::Group, 58, u"TriggerSetting", "TriggerSetting", 0}};
constexpr CompareChildRow kTempStorageChildren[] = {{P::Group, 69, u"TempFileEntry", "TempFile", 0}};
constexpr CompareChildRow kUserExtensionChildren[] = {
    {P::Child, 71, u"Menu", "Menu", 72},
    {P::Child, 22, u"Gallery", "Gallery", 38},
};

constexpr std::span<const CompareChildRow> kNone;

// Ordered by type id for the lookup.
constexpr CompareClassRow kClasses[] = {
    {"WindowsPosition", 2, true, kNone},
    {"StoredFilePath", 3, true, kNone},
    {"AppConfig", 6, false, kAppConfigChildren},
    {"FrameWindowCfg", 8, false, kFrameWindowCfgChildren},
    {"FindSetting", 9, false, kNone},
    {"NamedString", 10, true, kNone},
    {"StringList", 11, false, kNone},
    {"ListSetting", 14, true, kNone},
    {"RecentFileSetting", 15, false, kRecentFileSettingChildren},
    {"Appearance", 17, false, kAppearanceChildren},
    {"Directories", 20, false, kDirectoriesChildren},
    {"ShowAgainOptions", 22, false, kNone},
    {"DateTime", 24, false, kNone},
    {"AppViewSettings", 27, true, kAppViewSettingsChildren},
    {"RecentSettings", 28, false, kRecentSettingsChildren},
    {"Command", 31, false, kNone},
    {"ListColumns", 32, true, kNone},
    {"HighlightSetting", 33, false, kHighlightSettingChildren},
    {"FontConfig", 34, false, kNone},
    {"TriggerSetting", 35, false, kMatchChildren},
    {"FilterSetting", 36, false, kFilterSettingChildren},
    {"StoredContentFilter", 37, true, kStoredContentFilterChildren},
    {"Gallery", 38, false, kGalleryChildren},
    {"StoredHighlightFilter", 39, true, kStoredHighlightFilterChildren},
    {"StoredTriggerSetting", 40, true, kStoredTriggerSettingChildren},
    {"OpenedFile", 41, false, kNone},
    {"VunaColoring", 42, false, kNone},
    {"ListExpansion", 43, true, kNone},
    {"ProxySettings", 44, false, kNone},
    {"Alias", 45, false, kNone},
    {"StoredAliases", 46, true, kStoredAliasesChildren},
    {"ProcessValue", 47, false, kNone},
    {"ProcessSetting", 48, true, kProcessSettingChildren},
    {"Translate", 49, false, kNone},
    {"Dictionary", 50, false, kDictionaryChildren},
    {"TimeSettings", 51, false, kNone},
    {"LinePreview", 52, false, kNone},
    {"FileGroupEntry", 53, false, kNone},
    {"FileGroup", 54, true, kFileGroupChildren},
    {"FileGroups", 55, false, kFileGroupsChildren},
    {"MemoSet", 56, true, kMemoSetChildren},
    {"Memo", 57, false, kNone},
    {"MultiFindSetting", 58, false, kMultiFindSettingChildren},
    {"AccountSettings", 59, true, kNone},
    {"Session", 60, false, kSessionChildren},
    {"StatistikSetting", 61, false, kStatistikSettingChildren},
    {"QuerySetting", 62, true, kQuerySettingChildren},
    {"AxisSettings", 63, true, kNone},
    {"SearchExpression", 64, false, kNone},
    {"TempFileEntry", 65, false, kNone},
    {"TempStorage", 66, false, kTempStorageChildren},
    {"GraphConfig", 67, false, kNone},
    {"FavoriteSet", 68, true, kFavoriteSetChildren},
    {"FavoriteSetCollection", 69, true, kFavoriteSetCollectionChildren},
    {"FavoriteFileEntry", 70, false, kNone},
    {"UserExtension", 71, false, kUserExtensionChildren},
    {"Menu", 72, true, kMenuChildren},
    {"SharedConfig", 73, false, kSharedConfigChildren},
    {"FindFilesPattern", 74, true, kNone},
    {"CodeFile", 75, true, kNone},
    {"SplitInfo", 76, true, kMatchChildren},
};

constexpr CompareCreateRow kCreates[] = {
    {1, 6, "WindowsPosition", 2},
    {2, 6, "AccountSetting", 59},
    {3, 6, "Query", 62},
    {4, 6, "BuiltInQuery", 62},
    {5, 6, "FavoriteSetCollection", 69},
    {21, 6, "Command", 31},
    {26, 6, "GraphConfig", 67},
    {74, 6, "FindFilesPattern", 74},
    {27, 8, "ChildFrames", 8},
    {6, 20, "TaggedDir", 10},
    {7, 27, "ListSetting", 14},
    {8, 28, "DialogPosition", 2},
    {9, 28, "ColumnSize", 32},
    {10, 28, "Expansion", 43},
    {41, 28, "FindSetting", 9},
    {42, 28, "RecentFileSetting", 15},
    {46, 28, "OpenedFileView", 41},
    {47, 28, "Favorites", 15},
    {48, 28, "ProcessValues", 47},
    {50, 28, "MultiFindSetting", 58},
    {51, 28, "TempMultiFindSetting", 58},
    {76, 28, "SplitInfo", 76},
    {56, 37, "FilterSetting", 36},
    {57, 39, "HighlightSetting", 33},
    {58, 40, "TriggerSetting", 35},
    {59, 46, "Alias", 45},
    {60, 48, "ProcessValue", 47},
    {61, 50, "Translation", 49},
    {11, 38, "Filter", 37},
    {12, 38, "HighlightFilter", 39},
    {13, 38, "Trigger", 40},
    {14, 38, "StoredAlias", 46},
    {62, 54, "Entry", 53},
    {15, 55, "Group", 54},
    {64, 58, "FindSetting", 9},
    {65, 60, "Entry", 53},
    {16, 61, "Queries", 62},
    {68, 62, "SearchExpression", 64},
    {69, 66, "TempFile", 65},
    {70, 68, "FilePattern", 70},
    {17, 69, "FavoriteSet", 68},
    {72, 72, "Entry", 72},
    {75, 73, "File", 75},
};

ConfigObjectImpl* implOf(ConfigObject* p) { return p ? dynamic_cast<ConfigObjectImpl*>(p) : nullptr; }

int propOf(const ConfigObjectImpl& object, const char* accessor) {
    const auto props = object.classDesc().props;
    for (std::size_t i = 0; i < props.size(); ++i) {
        if (props[i].name && std::string_view(props[i].name) == accessor) return static_cast<int>(i);
    }
    return -1;
}

std::u16string nameOf(const ConfigObjectImpl* object) {
    if (!object) return {};
    const int i = propOf(*object, "Name");
    if (i < 0 || object->classDesc().props[static_cast<std::size_t>(i)].kind != PropKind::Text) return {};
    return object->textAt(i);
}

ConfigObjectImpl* childOf(const ConfigObjectImpl* parent, const char* element) {
    if (!parent) return nullptr;
    const int i = propOf(*parent, element);
    if (i < 0) return nullptr;
    return parent->childObject(i);
}

const ConfigObjectImpl::ChildList* entriesOf(const ConfigObjectImpl* parent, const char* element) {
    if (!parent) return nullptr;
    const int i = propOf(*parent, element);
    if (i < 0) return nullptr;
    return &parent->children(i);
}

// Name to index; a later entry of the same name wins. std::u16string orders by unsigned code
// units, the shorter of two equal prefixes first.
std::map<std::u16string, std::size_t> keysOf(const ConfigObjectImpl::ChildList* entries) {
    std::map<std::u16string, std::size_t> keys;
    if (!entries) return keys;
    for (std::size_t i = 0; i < entries->size(); ++i) keys[nameOf((*entries)[i])] = i;
    return keys;
}

void fill(const CompareClassRow& row, ConfigObjectImpl* left, ConfigObjectImpl* right, ItemCompare& node);

void fillById(std::uint32_t typeId, ConfigObjectImpl* left, ConfigObjectImpl* right, ItemCompare& node) {
    if (const CompareClassRow* row = findCompareClass(typeId)) fill(*row, left, right, node);
}

void fill(const CompareClassRow& row, ConfigObjectImpl* left, ConfigObjectImpl* right, ItemCompare& node) {
    node.left = left;
    node.right = right;
    node.typeId = row.typeId;
    node.className.assign(row.className, row.className + std::char_traits<char>::length(row.className));
    if (row.keyed) node.key = left ? nameOf(left) : nameOf(right);
    if (left && right) node.result = left->compareWith(*right);
    for (const CompareChildRow& child : row.children) {
        const std::shared_ptr<ItemCompare> slot = ItemCompare::AddChild(&node, child.group);
        slot->className = child.className;
        switch (child.pattern) {
            case ComparePattern::Group:
                break;
            case ComparePattern::Child:
                fillById(child.comparedWith, childOf(left, child.element), childOf(right, child.element),
                         *slot);
                break;
            case ComparePattern::Keyed: {
                const auto* leftEntries = entriesOf(left, child.element);
                const auto* rightEntries = entriesOf(right, child.element);
                const auto leftKeys = keysOf(leftEntries);
                const auto rightKeys = keysOf(rightEntries);
                for (const auto& [key, index] : leftKeys) {
                    const auto match = rightKeys.find(key);
                    ConfigObjectImpl* other =
                        match == rightKeys.end() ? nullptr : (*rightEntries)[match->second];
                    fillById(child.comparedWith, (*leftEntries)[index], other,
                             *ItemCompare::AddChild(slot.get(), child.group));
                }
                for (const auto& [key, index] : rightKeys) {
                    if (leftKeys.count(key)) continue;
                    fillById(child.comparedWith, nullptr, (*rightEntries)[index],
                             *ItemCompare::AddChild(slot.get(), child.group));
                }
                break;
            }
        }
    }
}

const CompareCreateRow* findCreate(std::int32_t itemNumber) {
    for (const CompareCreateRow& row : kCreates) {
        if (row.itemNumber == itemNumber) return &row;
    }
    return nullptr;
}

}  // namespace

std::span<const CompareClassRow> compareClassRows() { return kClasses; }

const CompareClassRow* findCompareClass(std::uint32_t typeId) {
    const auto it =
        std::lower_bound(std::begin(kClasses), std::end(kClasses), typeId,
                         [](const CompareClassRow& row, std::uint32_t id) { return row.typeId < id; });
    return it != std::end(kClasses) && it->typeId == typeId ? &*it : nullptr;
}

std::span<const CompareCreateRow> compareCreateRows() { return kCreates; }

void FillCompareNode(std::uint32_t typeId, ConfigObject* left, ConfigObject* right, ItemCompare& node) {
    fillById(typeId, implOf(left), implOf(right), node);
}

void BuildCompareTree(const CIAppConfig& left, const CIAppConfig& right, ItemCompare& root) {
    FillCompareNode(AppConfig::kTypeId, left.get(), right.get(), root);
}

void ApplyCompareTree(ItemCompare& node) {
    ConfigObjectImpl* left = implOf(node.left);
    ConfigObjectImpl* right = implOf(node.right);
    if (left && right) {
        if (node.selected && findCompareClass(node.typeId)) {
            right->assignFrom(*left);
            // Assign replaced the collections and child objects that the nodes below name.
            return;
        }
    } else if (node.selected && left && node.parent && node.parent->parent) {
        const ItemCompare& owner = *node.parent->parent;
        const CompareCreateRow* row = findCreate(node.itemNumber);
        ConfigObjectImpl* destination = implOf(owner.right);
        if (row && destination && owner.typeId == row->ownerType) {
            const int collection = propOf(*destination, row->element);
            if (collection >= 0) {
                destination->AddRef();
                ConfigObjectImpl* created = destination->addNewChild(collection);
                if (created) {
                    created->assignFrom(*left);
                    created->Release();
                }
                destination->Release();
            }
            // The new object took the whole subtree with it.
            return;
        }
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        const std::shared_ptr<ItemCompare> child = node.children[i];
        ApplyCompareTree(*child);
    }
}

}  // namespace config

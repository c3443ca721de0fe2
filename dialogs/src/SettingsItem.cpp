#include "dialogs/SettingsItem.h"

namespace vuna {

void SettingsItem::AddChild(const std::shared_ptr<SettingsItem>& child) {
    child->index = int32_t(children.size());
    child->parent = this;
    child->level = level + 1;
    children.push_back(child);
}

void SettingsItem::RemoveLastChild() {
    if (!children.empty()) children.pop_back();
}

}  // namespace vuna

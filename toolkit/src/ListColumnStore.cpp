#include "toolkit/ListColumnStore.h"

#include <string>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ScreenDpi.h"

namespace vuna {

namespace {

int32_t CurrentDpi() { return AppearanceManager::GetInstance().GetScreenDpi().horizontal; }

bool NameIs(const char16_t* name, std::u16string_view key) {
    return std::u16string_view(name ? name : u"") == key;
}

// The first entry of the key in one of the recent settings' named collections; empty when the
// key has none.
template <class Entry, class Count, class At>
Entry FindFirst(std::u16string_view key, Count count, At at) {
    for (uint64_t i = 0, n = count(); i < n; ++i) {
        Entry entry = at(i);
        if (entry.get() && NameIs(entry.getName(), key)) return entry;
    }
    return {};
}

CIListColumns FindColumns(const CIRecentSettings& recent, std::u16string_view key) {
    return FindFirst<CIListColumns>(
        key, [&] { return recent.getColumnSizeCount(); },
        [&](uint64_t i) { return recent.getColumnSizeAt(i); });
}

CIListExpansion FindExpansion(const CIRecentSettings& recent, std::u16string_view key) {
    return FindFirst<CIListExpansion>(
        key, [&] { return recent.getExpansionCount(); },
        [&](uint64_t i) { return recent.getExpansionAt(i); });
}

// The recent settings of the loaded configuration; empty while none is loaded.
CIRecentSettings Recent() {
    const CIAppConfig root = config::GetAppConfigRoot();
    if (!root.get()) return {};
    return root.getRecentSettings();
}

}  // namespace

std::vector<int32_t> LoadListColumns(std::u16string_view key) {
    const CIRecentSettings recent = Recent();
    if (!recent.get()) return {};
    const CIListColumns entry = FindColumns(recent, key);
    if (!entry.get()) return {};
    const int32_t stored = entry.getDpi();
    const int32_t current = CurrentDpi();
    std::vector<int32_t> widths(entry.getColumns().begin(), entry.getColumns().end());
    // Widths written before the DPI was recorded (0) stay as they are.
    if (stored > 0 && stored != current) {
        for (int32_t& w : widths) w = ScaleToDpi(w, stored, current);
    }
    return widths;
}

void SaveListColumns(std::u16string_view key, const std::vector<int32_t>& widths) {
    CIRecentSettings recent = Recent();
    if (!recent.get()) return;
    CIListColumns entry = FindColumns(recent, key);
    if (!entry.get()) {
        entry = recent.createColumnSize();
        if (!entry.get()) return;
        entry.setName(std::u16string(key).c_str());
    }
    entry.clearColumns();
    for (const int32_t w : widths) entry.addColumns(w, true);
    entry.setDpi(CurrentDpi());
}

std::vector<int32_t> LoadListExpansion(std::u16string_view key) {
    const CIRecentSettings recent = Recent();
    if (!recent.get()) return {};
    const CIListExpansion entry = FindExpansion(recent, key);
    if (!entry.get()) return {};
    return std::vector<int32_t>(entry.getExpandedItems().begin(), entry.getExpandedItems().end());
}

void SaveListExpansion(std::u16string_view key, const std::vector<int32_t>& values) {
    CIRecentSettings recent = Recent();
    if (!recent.get()) return;
    CIListExpansion entry = FindExpansion(recent, key);
    if (!entry.get()) {
        entry = recent.createExpansion();
        if (!entry.get()) return;
        entry.setName(std::u16string(key).c_str());
    }
    entry.clearExpandedItems();
    for (const int32_t v : values) entry.addExpandedItems(v, true);
}

}  // namespace vuna

#pragma once

#include <cstdint>
#include <span>

#include "dialogs/CSettingsList.h"

namespace vuna {

// The rows of a page in display order; under is the position of the row (in this table) that
// holds it, -1 for the page itself.
struct SettingsRowDef {
    const char16_t* label;
    SettingId id;
    int32_t under = -1;
};

struct SettingsPageDef {
    const char16_t* label;
    SettingId id;
    std::span<const SettingsRowDef> rows;
};

struct SettingsFlagDef {
    SettingId id;
    bool (*get)(const CSettingsList& list);
    void (*toggle)(CSettingsList& list);
};

// A number row: its limits apply after the text was read.
struct SettingsNumberDef {
    SettingId id;
    int64_t (*get)(const CSettingsList& list);
    void (*set)(CSettingsList& list, int32_t value);
    int32_t low;
    int32_t high;
};

struct SettingsTextDef {
    SettingId id;
    const char16_t* (*get)(const CSettingsList& list);
    void (*set)(CSettingsList& list, const char16_t* text);
};

struct SettingsColorDef {
    SettingId id;
    int (*get)(const CIVunaColoring& coloring);
    void (*set)(CIVunaColoring& coloring, int value);
    int (*getDefault)(const CIVunaColoring& coloring);
};

std::span<const SettingsPageDef> SettingsPages();
const SettingsFlagDef* FindFlagRow(SettingId id);
const SettingsNumberDef* FindNumberRow(SettingId id);
const SettingsTextDef* FindTextRow(SettingId id);
const SettingsColorDef* FindColorRow(SettingId id);

}  // namespace vuna

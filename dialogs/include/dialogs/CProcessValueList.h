#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "toolkit/FocusAndSelectionHandler.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The list of the "Process settings" dialog: one line per counter of the process settings, with
// its display name, pane, whether it is collected and shown, its colour and unit. Display names,
// units and colours are remembered per counter name in the recent settings' dictionary, so every
// process that offers a counter of that name shows them.
class CProcessValueList : public CTreeListView<CProcessValueList>,
                          public FocusAndSelectionHandler<CProcessValueList> {
public:
    static constexpr char16_t kClassName[] = u"ProcessValueList";
    static constexpr char16_t kDisplayPrefix[] = u"CounterDisplay::";
    static constexpr char16_t kUnitPrefix[] = u"CounterUnit::";
    static constexpr char16_t kColorPrefix[] = u"CounterColor::";
    enum Column : int32_t { kPath, kDisplayName, kPane, kCollect, kShow, kColor, kUnit };
    struct UnitName {
        const char16_t* name;
        int32_t value;
    };
    // In drop-down order.
    static constexpr std::array<UnitName, 6> kUnits = {{{u"Undefined", 0},
                                                        {u"Counter", 1},
                                                        {u"Bytes", 2},
                                                        {u"Percent", 3},
                                                        {u"PerSecond", 4},
                                                        {u"BytesPerSecond", 5}}};

    CProcessValueList() = default;
    // Stores the remembered texts in the dictionary.
    ~CProcessValueList() override;

    void Initialize(const CIProcessSetting& settings, const CIDictionary& dictionary);
    void LoadRememberedValues();
    void ApplyRememberedValues();
    // The values become the counters of the process of that name (none when it does not run).
    void SelectProcess(const std::u16string& processName);
    // The three memories into the dictionary (without one nothing).
    void StoreRememberedValues();

    // The last part of the path cut at its backslashes.
    static std::u16string CounterName(std::u16string_view counterPath);
    // 3 with "%", else 5 with "Bytes/s", 2 with "Bytes", 4 with "/s" (any case), else 1.
    static int32_t GuessUnit(std::u16string_view counterPath);
    static std::u16string UnitText(int32_t unit);

    CIProcessValue ValueAt(int64_t line) const;
    std::u16string GetCellText(int64_t line, int32_t column) const;
    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    // The editor of the cell's kind: text, toggle, colour chooser or the unit drop-down.
    void BeginEdit(int64_t line, int32_t column);
    // Stores what the editor ended with; the line is repainted.
    void OnEditDone(const TreeListEvent& event);

    std::map<std::u16string, std::u16string> displayNames;
    std::map<std::u16string, std::u16string> units;
    std::map<std::u16string, std::u16string> colors;

private:
    void Toggle(int64_t line, int32_t column);
    plat::Rect CellRect(int64_t line, int32_t column) const;

    CIProcessSetting m_settings;
    CIDictionary m_dictionary;
    std::u16string m_text;
};

}  // namespace vuna

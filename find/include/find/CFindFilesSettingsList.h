#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigWrappers.h"
#include "orvik/TimeTypes.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The settings list of the find-files dialog: nine rows, label and value, of the shown find-files
// pattern, every value edited in place and written into the pattern at once. After an edit of the
// folders or a time bound, and whenever another pattern is shown, the checks run; a failed one
// shows a warning tip under its row and keeps the values.
class CFindFilesSettingsList : public CTreeListView<CFindFilesSettingsList> {
public:
    enum Row : int32_t {
        kRowMask = 0,
        kRowType = 1,
        kRowFolders = 2,
        kRowContent = 3,
        kRowMinSize = 4,
        kRowMaxSize = 5,
        kRowNewer = 6,
        kRowOlder = 7,
        kRowExcludes = 8,
        kRowCount = 9,
    };
    static constexpr uint32_t kClearIcon = 10270;
    static constexpr uint32_t kChoicesIcon = 10147;
    static constexpr uint32_t kWarningIcon = 10256;
    static constexpr char16_t kWidthsKey[] = u"FindFiles::PatternList";

    CFindFilesSettingsList();
    ~CFindFilesSettingsList() override;

    // Minutes of "now" (UTC) for the age choices; tests set a fixed clock. Empty: Calendar::now.
    static void SetNowMinutes(std::function<uint32_t()> now);

    // The columns "Settings" and "Value" (the rest of the width).
    void AddSettingsColumns();
    void SetPattern(const CIFindFilesPattern& pattern);
    const CIFindFilesPattern& GetPattern() const { return m_pattern; }

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    void StartTextEdit(int32_t row, int32_t column, const std::u16string& text);
    void StartComboEdit(int32_t row, int32_t column, const std::u16string& current,
                        const std::vector<std::u16string>& choices);
    void StartDateEdit(int32_t row, int32_t column, const plat::SystemTime& date);

    bool CheckTimes();
    bool CheckFolders(const std::u16string& foldersText);
    void RunChecks();

    bool AgeChoiceMode() const { return m_ageChoiceMode; }
    // The screen point of the last tip shown, for the tests.
    plat::Point LastTipPoint() const { return m_lastTipPoint; }

private:
    static uint32_t NowMinutes();
    std::u16string ValueText(int32_t row) const;
    bool TimeSet(int32_t row) const;
    int32_t AgeChoice(int32_t row) const;
    void BeginEdit(int32_t row);
    void OnImageClick(const TreeListEvent& event);
    void EndEdit(const TreeListEvent& event);
    void ShowTip(int32_t row, const std::u16string& title, const std::u16string& text);

    bool m_ageChoiceMode = false;
    CIFindFilesPattern m_pattern;
    std::vector<std::u16string> m_ageChoiceTexts;
    std::u16string m_cellText;
    std::array<uint32_t, 2> m_cellImages{};
    plat::Point m_lastTipPoint;
};

}  // namespace vuna

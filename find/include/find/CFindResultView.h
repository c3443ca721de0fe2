#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/FindParameters.h"
#include "find/FindMatchLine.h"
#include "find/FindResultUserData.h"
#include "toolkit/UserToolbar.h"
#include "views/COutputView.h"
#include "views/ColorMatcher.h"

namespace vuna {

class CLargeFileView;
class VirtualLineFile;

// The "Find" pane: the matches of the find of the active log view, one row per match (row
// number, file line, delta to the previous timed match, the text with the match marked) and,
// once the find finished, its finish line as a last row. A summary item in the pane's tool bar
// tells what was searched, the count, the time and the speed. The matches stay in the line file;
// rows are built when painted. Per line file the pane keeps a FindResultUserData in the file's
// user-data map. User-interface thread only.
class CFindResultView : public COutputView<CFindResultView> {
public:
    // Column ids.
    enum Column : int32_t { eColumnRow = 0, eColumnLine = 1, eColumnDelta = 2, eColumnText = 3 };
    static constexpr int32_t kRowSpacing = -2;
    static constexpr int32_t kMatcherShade = 25;
    static constexpr int32_t kSelectedShade = 20;
    static constexpr int32_t kSummaryCommand = 0;
    // wParam of "CLargeFileView::SelectLine": a selection in the pane, and SelectRow's notice.
    static constexpr plat::WParam kSelectLineFromSelection = 3;
    static constexpr plat::WParam kSelectLineFromRow = 1;

    CFindResultView();
    ~CFindResultView() override;

    // The window as ToolbarClientWindow makes it.
    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view text, uint32_t style) {
        return TreeListControlCore::Create(parent, rect, text, style);
    }
    plat::Hwnd Create(plat::Hwnd parent, std::u16string_view text, uint32_t style = kPaneStyle) {
        return COutputView<CFindResultView>::Create(parent, text, style);
    }
    void SetToolbar(UserToolbar* toolbar) { m_toolbar = toolbar; }

    // The file view whose results are shown, or none; each line file keeps its own state.
    void SetFile(CLargeFileView* file);
    // The view is closing: the pane lets go of it when it shows its results.
    void DetachFile(CLargeFileView* closing);
    // Notification -2200 from sender; a non-zero payload only refreshes the summary.
    void UpdateResults(plat::Hwnd sender, const std::array<uint8_t, 16>& payload);
    void ResetRowCount();
    void UpdateSummary();
    // "(used time: ...)" with the speed; empty without a file or a measured time.
    std::u16string FormatUsedTime() const;
    static std::u16string FormatUsedTime(double seconds, double bytesPerSecond);
    void RebuildMatchers();
    int64_t GetInfoLineCount();
    std::u16string GetInfoLine(size_t index) const;
    void SetLineNumberWidth(int32_t width, bool force);
    void SetDeltaWidth(int32_t width, bool force);
    // The file line of a row; -1 without a file and for the finish-line row.
    int64_t GetMatchFileLine(int64_t row);
    // Export index 0 is the description line, k the match k - 1, the row count the finish line.
    void WriteRowText(std::u16string& out, int64_t index, int32_t tabSize);
    bool CopyToClipboard(bool selectedOnly);
    bool SaveToFile(bool selectedOnly);
    // The text copy and save produce.
    std::u16string ExportText(bool selectedOnly);

    // ---- the list ----
    void SetupColumns();
    bool GetCellInfo(int64_t row, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    int64_t FindEarlierMatchTime(int64_t row);
    void TrimMatchTimes(int64_t row);
    void OnUpdateColumnSize(plat::WParam which);
    void FitColumnToChars(int32_t column, int32_t chars);
    void SelectRow(int64_t row, bool notify);
    void GoToRow(int64_t row);
    void ClearResults();
    bool HandleListEvent(TreeListEvent& event);

    // ---- the output-pane layer ----
    void OnPaneCommand(int32_t code);
    void OnClipboardCopy(plat::WParam bits);
    void OnPaneCreated();
    void OnPaneSettingsChanged();
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // ---- state, for the frame and tests ----
    CLargeFileView* File() const { return m_file; }
    const std::shared_ptr<FindResultUserData>& CurrentUserData() const {
        return m_userData ? m_userData : m_defaultUserData;
    }
    const std::shared_ptr<FindResultUserData>& DefaultUserData() const { return m_defaultUserData; }
    bool HasDeltaColumn() const { return m_deltas; }
    const std::vector<ColorMatcher>& Matchers() const { return m_matchers; }
    size_t CachedRowCount() const { return m_lineCache.size(); }
    // "UpdateColumnSize", the pane's message to itself.
    static plat::MsgId UpdateColumnSizeMessageId();

private:
    VirtualLineFile* LineFile() const;
    FindResultUserData& Current() { return *CurrentUserData(); }
    // The record of a row, built on first use.
    FindMatchLine& MatchLineOf(int64_t row, bool selected);
    bool IsFinishRow(int64_t row);
    int32_t ColumnIndexOf(int32_t id) const;
    int32_t DigitWidth();
    // After every change of the selection: a single row moves the log view there.
    void SelectionChanged();
    void PostColumnSize(plat::WParam which);

    UserToolbar* m_toolbar = nullptr;
    std::vector<ColorMatcher> m_matchers;
    std::shared_ptr<FindResultUserData> m_defaultUserData;
    std::shared_ptr<FindResultUserData> m_userData;
    CLargeFileView* m_file = nullptr;
    bool m_deltas = false;
    FindParameters m_findParameters;
    std::map<int64_t, std::shared_ptr<FindMatchLine>> m_lineCache;
    // The row-number text of the cell last described.
    std::u16string m_rowText;
};

// Copies the line file's find info lines into lines when they changed since the last copy.
void CopyFindInfoLines(VirtualLineFile& file, std::vector<std::u16string>& lines);
// Puts data under owner in the line file's map, replacing what was there.
void AttachUserData(VirtualLineFile& file, const void* owner, std::shared_ptr<FindResultUserData> data);

}  // namespace vuna

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/FindInFiles.h"
#include "engine/FindParameters.h"
#include "toolkit/UserToolbar.h"
#include "views/COutputView.h"
#include "views/ColorMatcher.h"

namespace vuna {

using FindViewId = std::array<uint8_t, 16>;

// What the pane asks of the main frame: the open log views by id, and opening files.
class FindInFilesFrame {
public:
    // The title of the open view with that id; empty when no view has it.
    virtual std::u16string GetViewTitleById(const FindViewId& id) = 0;
    // Brings the view to the front; a position >= 0 is shown (and marked with select).
    virtual void ShowViewById(const FindViewId& id, int64_t position, bool select) = 0;
    // Opens the file or reuses its open view; a position >= 0 is shown once the file is loaded.
    virtual void OpenFileAtPosition(const std::u16string& path, int64_t position) = 0;

protected:
    ~FindInFilesFrame() = default;
};

// "FindInFilesResultView::Intermediate" and "FindInFilesResultView::Final", registered once.
plat::MsgId FindInFilesIntermediateMessageId();
plat::MsgId FindInFilesFinalMessageId();

// The records the search threads post with those messages (plat::PostedRecord): the search
// number tells a result of an earlier search from one of the current search.
struct FindInFilesFilePost {
    uint32_t search = 0;
    const FindFileResult* result = nullptr;
};
struct FindInFilesFinalPost {
    uint32_t search = 0;
    std::unique_ptr<FindInFilesResultSet> results;
};

// The "Find in files" pane: one row per matching line ("name(line) : text") of a search, one
// row per file ("%8zd matches in %s") of a count, and the description, later the summary, in
// the pane's tool bar. Rows are built when painted; a file's line texts are read once, when a
// row of it is first needed. User-interface thread only.
class CFindInFilesResultView : public COutputView<CFindInFilesResultView> {
public:
    static constexpr int32_t kRowSpacing = -2;
    static constexpr int32_t kMatchShade = 20;
    static constexpr int32_t kSelectedShade = 20;
    static constexpr int32_t kDescriptionCommand = 0;

    // One shown file; a file of an open-files search is shown once per view of it.
    struct SingleFileResult {
        const FindFileResult* fileResult = nullptr;
        MatchLineBlock lines;
        bool linesRead = false;
        std::u16string fileName;
        std::u16string displayPath;
        FindViewId viewId{};
        bool stoppedEarly = false;

        std::u16string GetLineText(size_t match);
    };
    struct MatchInfo {
        std::u16string path;
        int64_t lineNumber = 0;
    };

    CFindInFilesResultView();
    ~CFindInFilesResultView() override;

    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view text, uint32_t style) {
        return TreeListControlCore::Create(parent, rect, text, style);
    }
    void SetToolbar(UserToolbar* toolbar) { m_toolbar = toolbar; }
    void SetFrame(FindInFilesFrame* frame) { m_frame = frame; }

    // ---- the search's side ----
    void RegisterOpenView(const std::u16string& path, const FindViewId& id);
    void SetDescription(const std::u16string& text);
    void SetFindParameters(const FindParameters& parameters);
    // Forgets the rows and the result set; the list follows new rows again.
    void Clear();
    // A new search: results posted with an earlier number are freed unseen from now on.
    uint32_t BeginSearch();
    uint32_t SearchNumber() const { return m_search; }
    void SetResultSet(std::unique_ptr<FindInFilesResultSet> results);
    void OnFileResult(const FindFileResult& result);
    void AddFileResult(const FindFileResult& result, const FindViewId& id);
    void ShowSummary(const FindInFilesResultSet& results);
    static std::u16string FormatElapsed(double seconds);

    // ---- macros and the frame ----
    std::vector<std::u16string> GetResultFiles() const;
    std::vector<MatchInfo> GetMatchInfos() const;
    void SelectAndOpenRow(int64_t row);
    void OpenRow(int64_t row);
    int64_t SelectNextMatch(bool forward);

    // ---- rows ----
    size_t FindResultOfRow(int64_t row) const;
    // The row's text; the prefix's length goes to prefixLength. False when the row does not exist.
    bool GetRowText(int64_t row, std::u16string& text, int32_t& prefixLength, bool textOnly,
                    const FindMatch** entry = nullptr, SingleFileResult** result = nullptr);
    // The painted text (tabs as two blanks) and its colour runs, in the row record.
    void PrepareRow(int64_t row, bool selected);
    const std::u16string& RowText() const { return m_rowText; }
    const std::vector<TreeListTextRun>& RowRuns() const { return m_rowRuns; }
    std::u16string ExportText(bool selectedOnly, bool textOnly);
    bool CopyToClipboard(bool selectedOnly, bool textOnly);
    bool SaveToFile(bool selectedOnly);

    // ---- the list and the output-pane layer ----
    bool GetCellInfo(int64_t row, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);
    bool HandleSelectionEvent(TreeListEvent& event);
    void OnPaneCommand(int32_t code);
    void OnClipboardCopy(plat::WParam bits);
    void OnPaneCreated();
    void OnPaneSettingsChanged();
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // ---- state, for tests ----
    bool IsCountOnly() const { return m_countOnly; }
    size_t ResultCount() const { return m_results.size(); }
    const FindInFilesResultSet* ResultSet() const { return m_resultSet.get(); }
    const std::u16string& SearchWord() const { return m_searchWord; }
    const std::u16string& SearchText() const { return m_searchText; }
    const std::u16string& SearchLocation() const { return m_searchLocation; }
    std::u16string ToolbarText();
    bool FollowsEnd() const;

private:
    void SetToolbarText(const std::u16string& text);
    void SetFollowEnd(bool follow);
    void SelectOnlyRow(int64_t row);
    // Opens the row, giving the focus back to the window that had it.
    void OpenRowKeepingFocus(int64_t row);

    UserToolbar* m_toolbar = nullptr;
    FindInFilesFrame* m_frame = nullptr;
    std::vector<ColorMatcher> m_highlighters;
    std::vector<std::shared_ptr<SingleFileResult>> m_results;
    std::unique_ptr<FindInFilesResultSet> m_resultSet;
    std::map<std::u16string, std::set<FindViewId>> m_viewIdsByPath;
    std::u16string m_searchWord, m_searchText, m_searchLocation;
    std::vector<int64_t> m_rowStarts;
    bool m_countOnly = false;
    FindParameters m_findParameters;
    uint32_t m_search = 0;
    std::u16string m_rowText;
    std::vector<TreeListTextRun> m_rowRuns;
};

}  // namespace vuna

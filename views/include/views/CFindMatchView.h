#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "toolkit/PaintSwitches.h"
#include "toolkit/TreeListView.h"
#include "views/ColorRecord.h"
#include "views/LongLineLengths.h"

namespace vuna {

class VirtualLineFile;

// The find-match pane under a log view: one row per find match of the line file the view shows,
// with the match number, the file line, the delta time to the previous match and the line's
// text. It reads the view's line-file member at every use, so it always lists the matches of the
// content the view shows now. User-interface thread only.
class CFindMatchView : public CTreeListView<CFindMatchView> {
    using Base = CTreeListView<CFindMatchView>;

public:
    enum ColumnKind : int32_t {
        eColumn_MatchNumber = 0,
        eColumn_FileLine = 1,
        eColumn_Delta = 2,
        eColumn_Text = 3,
    };
    // The text column's width at creation, in pixels.
    static constexpr int32_t kTextColumnWidth = 10000;
    static constexpr int32_t kMinFontSize = 6;
    static constexpr int32_t kMaxFontSize = 24;

    // lineFileHolder and colors belong to the log view and must outlive the pane.
    CFindMatchView(VirtualLineFile* const& lineFileHolder, const ColorRecord& colors);
    ~CFindMatchView() override;

    // A hidden child of parent.
    plat::Hwnd Create(plat::Hwnd parent);
    // The log view that selecting a match moves, and the per-file window told of content.
    void SetWindows(plat::Hwnd logView, plat::Hwnd fileView);
    void ForgetLogView() { m_logViewWindow = {}; }
    plat::Hwnd LogViewWindow() const { return m_logViewWindow; }

    // Font and columns; once, after the panes of the per-file window exist.
    void InitColumns();
    // Brings the rows in line with the line file's find matches.
    void UpdateContent();
    // Clamped to the matches; with notify the log view goes to the matched line.
    void SelectLine(int64_t index, bool notify);
    // The text hook: false when the cell has no text.
    bool GetCellText(int64_t index, int32_t column, int32_t kind, TreeListCellInfo& cell);
    bool GetCellInfo(int64_t index, int32_t column, int32_t kind, TreeListCellInfo& cell) {
        return GetCellText(index, column, kind, cell);
    }
    bool HandleListEvent(TreeListEvent& event);
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    int64_t CurrentMatch() const { return m_currentMatch; }
    int32_t DeltaWidth() const { return m_deltaWidth; }
    int32_t LineNumberWidth() const { return m_lineNumberWidth; }
    bool ShowsDeltas() const { return m_showDeltas; }
    size_t TimeStampCacheSize() const { return m_timeStampCache.size(); }
    const TreeListLayout& GetLayout() const { return m_layout; }
    // The pixel width of a column of that many characters, margins included.
    int32_t WidthOfChars(int32_t chars);

    // Registered messages, each registered once per process on first use.
    static plat::MsgId SelectLineMessageId();
    static plat::MsgId UpdateContentMessageId();
    static plat::MsgId UpdateColumnSizeMessageId();
    static plat::MsgId HasContentMessageId();
    // Posted to the main frame after the font size changed.
    static plat::MsgId UpdateAllViewsMessageId();

private:
    void OnUpdateViewSettings();
    void OnUpdateColumnSize(plat::WParam which);
    void ApplyFont();
    void ZoomFont(bool larger);
    void ScalePaneSizesForDpi();
    int32_t ColumnIndexOf(int32_t kind) const;
    // Gives the first column of the kind that many characters; false when it already had them.
    bool SetColumnChars(int32_t kind, int32_t chars);
    void AddDeltaColumn(int32_t position);
    // The time stamp of the nearest earlier match that has one, or -1.
    int64_t PreviousTimeStamp(int64_t index);
    void TrimTimeStampCache(int64_t keptFrom);
    void InvalidateMatch(int64_t index);

    VirtualLineFile* const& m_lineFileHolder;
    const ColorRecord& m_colors;
    plat::Hwnd m_logViewWindow;
    plat::Hwnd m_fileViewWindow;
    plat::HFont* m_font = nullptr;
    // Match index -> time stamp of the matched line (-1: none); only around the visible rows.
    std::map<int64_t, int64_t> m_timeStampCache;
    bool m_showDeltas = true;
    // The paint switches the row buffers were made with.
    PaintSwitches m_paintSwitches = GetPaintSwitches();
    int32_t m_deltaWidth = 1;
    int32_t m_lineNumberWidth = 1;
    int64_t m_currentMatch = -1;
    // The texts of the cell being prepared; the list reads them while it lays the cell out.
    std::u16string m_lineText;
    std::u16string m_lineNumberText;
    std::u16string m_deltaText;
    std::u16string m_matchNumberText;
    LongLineLengths m_lineLengths;
};

}  // namespace vuna

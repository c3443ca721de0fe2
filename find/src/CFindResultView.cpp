/*
 * Lists the find matches of one large-file view as rows of an output pane, with a summary and
 * progress item in the toolbar. SetFile binds the view to a file and to a FindResultUserData
 * record stored with that file, so column widths, info lines and scroll position return with it.
 * UpdateResults re-reads the match count and resets the rows; GetCellInfo then asks MatchLineOf
 * for row content, which is built on demand and cached by row number. Rows 0 to count-1 are
 * matches, and one finish row follows when there is more than one info line. Width changes travel
 * as posted messages to OnUpdateColumnSize, while a selected row is sent back to the file view as
 * a line number.
 */
#include "find/CFindResultView.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>

#include "config/ConfigWrappers.h"
#include "config/AppConfigRoot.h"
#include "engine/FormatDuration.h"
#include "engine/LineDisplayText.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/ColorShading.h"
#include "toolkit/FormatString.h"
#include "views/CLargeFileView.h"
#include "views/PaneOutput.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

// The post-increment gives the first view the name "Client 0", the next "Client 1"; numbers are
// not reused after a view is destroyed. Being atomic, it hands out distinct numbers even to views
// constructed on different threads.
std::atomic<int32_t> g_findResultViewNumber{0};
constexpr int32_t kFormatLeft = 0;
constexpr int32_t kFormatRight = 2;
constexpr int32_t kDefaultTabSize = 8;

// The host's configuration wins over the root one. The result can be an empty wrapper, so callers
// test get() before reading a setting.
CIAppearance Appearance() {
    ViewHost* host = GetViewHost();
    const CIAppConfig config = host ? host->AppConfig() : config::GetAppConfigRoot();
    return config.get() ? config.getAppearance() : CIAppearance();
}

// snprintf returns the printed length, so a minus sign counts too: 0 gives 1, 1000 gives 4, -5
// gives 2. The longest 64-bit value needs 20 characters plus the terminator, which fits the
// buffer.
int32_t DigitsOf(long long value) {
    char buffer[32];
    return std::snprintf(buffer, sizeof buffer, "%lld", value);
}

std::u16string NumberText(long long value) { return FormatString(u"%lld", value); }

}  // namespace

CFindResultView::CFindResultView()
    : COutputView<CFindResultView>(FormatString(u"Client %d", g_findResultViewNumber++)),
      m_defaultUserData(std::make_shared<FindResultUserData>()) {}

CFindResultView::~CFindResultView() {
    m_lineCache.clear();
    m_userData.reset();
    m_defaultUserData.reset();
    m_matchers.clear();
}

// Windows assigns this id at run time, the same one for the same string throughout the session. It
// therefore cannot be a case label, and ProcessWindowMessage compares it with an if.
plat::MsgId CFindResultView::UpdateColumnSizeMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UpdateColumnSize");
    return id;
}

// Null both without a file view and when the view has no line file, so one test covers the two
// cases. MatchLineOf dereferences the result untested and relies on its caller having checked.
VirtualLineFile* CFindResultView::LineFile() const { return m_file ? m_file->GetLineFile() : nullptr; }

void CopyFindInfoLines(VirtualLineFile& file, std::vector<std::u16string>& lines) {
    file.CopyFindInfoLines(lines);
}

// The owner pointer is the key under which SetFile later looks the record up, so two result views
// on one file keep separate records.
void AttachUserData(VirtualLineFile& file, const void* owner, std::shared_ptr<FindResultUserData> data) {
    file.SetUserData(owner, std::move(data));
}

// ---- files and results ----

void CFindResultView::SetFile(CLargeFileView* file) {
    // Must be assigned first, because LineFile and the helpers called below work through m_file.
    m_file = file;
    VirtualLineFile* lines = LineFile();
    if (file && lines) {
        // A record of another owner's kind under our key counts as none and is replaced.
        m_userData = std::dynamic_pointer_cast<FindResultUserData>(lines->GetUserData(this));
        // Posted rather than sent: the handler derives the row column's width from the line count,
        // which ResetRowCount sets further down before the queue is read again.
        PostColumnSize(0);
        if (!m_userData) {
            if (m_toolbar) m_toolbar->RemoveAllButtons();
            auto data = std::make_shared<FindResultUserData>();
            data->m_viewWindow = file->GetHwnd();
            data->m_file = file;
            CopyFindInfoLines(*lines, data->m_infoLines);
            m_userData = data;
            AttachUserData(*lines, this, std::move(data));
        }
        RebuildMatchers();
        ResetRowCount();
        UpdateSummary();
        // The width passed is the stored one, so without force the equality test would return
        // early and the column would keep the width used for the previous file.
        SetLineNumberWidth(Current().m_lineNumberWidth, true);
        SetDeltaWidth(Current().m_deltaWidth, true);
        // Returns to the scroll position that HandleListEvent saved in this file's record.
        if (IsWindow()) SetTopLine(Current().m_topRow, -1);
    } else {
        m_file = nullptr;
        // The default record stands in when no file is bound, so m_userData stays non-null and the
        // width and info-line code needs no special case.
        m_userData = m_defaultUserData;
        ClearResults();
    }
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2) {
        log.writeMessage(u"Related file : %p, user data %p", static_cast<const void*>(m_file),
                         static_cast<const void*>(m_userData.get()));
    }
}

// Compares the window handle stored when the record was created, so the closing of an unrelated
// file view leaves the shown results alone. The default record is excluded because it belongs to
// no file.
void CFindResultView::DetachFile(CLargeFileView* closing) {
    if (!closing || !m_userData || m_userData == m_defaultUserData ||
        m_userData->m_viewWindow != closing->GetHwnd()) {
        return;
    }
    m_file = nullptr;
    m_userData = m_defaultUserData;
    ClearResults();
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2) {
        log.writeMessage(u"Related file : %p, user data %p", static_cast<const void*>(nullptr),
                         static_cast<const void*>(m_defaultUserData.get()));
    }
}

void CFindResultView::UpdateResults(plat::Hwnd sender, const std::array<uint8_t, 16>& payload) {
    // One nonzero payload byte is enough to mark the notification as concerning another search;
    // then just the summary is refreshed and the rows stay as they are.
    const bool otherSearch = std::any_of(payload.begin(), payload.end(), [](uint8_t b) { return b != 0; });
    VirtualLineFile* lines = LineFile();
    if (otherSearch || !lines || sender != m_file->GetHwnd()) {
        UpdateSummary();
        return;
    }
    FindResultUserData& data = Current();
    // These times are keyed by row number, and new matches may shift the rows, so old entries
    // would yield wrong deltas.
    data.m_matchTimes.clear();
    const int64_t count = lines->GetFindMatchCount();
    if (count == 0) {
        SetLineNumberWidth(0, true);
        SetDeltaWidth(0, true);
        ClearResults();
        UpdateSummary();
        return;
    }
    RebuildMatchers();
    const FindResultSummary summary = lines->GetFindResultSummary();
    const int64_t wrapped = summary.matchesBeforeStart;
    // The scroll position is read before ResetRowCount changes the line count. The active pane
    // index is clamped so that an out-of-range value still picks an existing pane.
    int64_t top = 0;
    if (!m_layout.panes.empty()) {
        top = m_layout
                  .panes[size_t(
                      std::clamp<int32_t>(m_layout.activePane, 0, int32_t(m_layout.panes.size()) - 1))]
                  .topLine;
    }
    ResetRowCount();
    FitColumnToChars(ColumnIndexOf(eColumnRow), DigitsOf(count + 1));
    // The last match's line serves as the widest number. Lines are stored from 0 but shown from 1,
    // so index 999 is measured as 1000 and gets four digits.
    FitColumnToChars(ColumnIndexOf(eColumnLine), DigitsOf(lines->GetFindMatchLine(count - 1) + 1));
    if (uint64_t(wrapped) > uint64_t(data.m_wrappedMatchCount)) {
        // Matches the wrapped part added before the shown ones: selection and view stay on them.
        const int64_t added = wrapped - data.m_wrappedMatchCount;
        // The shifted ranges are gathered before Clear empties the list being read. If the wrapped
        // count grows from 10 to 15, a range at row 12 moves to 17, while one at row 3 lies before
        // the insertion point and stays.
        std::vector<Range> moved;
        for (const Range& r : Ranges()) {
            moved.push_back(r.first >= data.m_wrappedMatchCount ? Range{r.first + added, r.last + added} : r);
        }
        TreeListSelectionHandler<CFindResultView>::Clear();
        for (const Range& r : moved) AddRange(r.first, r.last);
        if (wrapped >= top) top += added;
    }
    if (IsWindow()) {
        SetTopLine(top, -1);
        InvalidateAll();
    }
    // Stored after the comparison above, since the next update measures its growth against this
    // value.
    data.m_wrappedMatchCount = wrapped;
    data.m_forwardMatchCount = summary.matchesFromStart;
    UpdateSummary();
}

// Adds the finish row when a second info line exists: 5 matches with 2 info lines give 6 rows, the
// last being row 5. The row cache is dropped here because its keys are row numbers, whose content
// may have changed.
void CFindResultView::ResetRowCount() {
    VirtualLineFile* lines = LineFile();
    const int64_t count = lines ? lines->GetFindMatchCount() : 0;
    SetLineCount(count + (GetInfoLineCount() > 1 ? 1 : 0));
    m_lineCache.clear();
}

// More than a getter: it copies the info lines afresh into the current record, so a GetInfoLine
// call right after it sees current text. Without a line file it returns 0 and leaves the stored
// lines untouched.
int64_t CFindResultView::GetInfoLineCount() {
    VirtualLineFile* lines = LineFile();
    if (!lines) return 0;
    FindResultUserData& data = Current();
    CopyFindInfoLines(*lines, data.m_infoLines);
    return int64_t(data.m_infoLines.size());
}

// Reads the stored copy without refreshing it; an index past the end yields an empty string, so
// callers need not check the range.
std::u16string CFindResultView::GetInfoLine(size_t index) const {
    const std::vector<std::u16string>& lines = CurrentUserData()->m_infoLines;
    return index < lines.size() ? lines[index] : std::u16string();
}

void CFindResultView::RebuildMatchers() {
    if (VirtualLineFile* lines = LineFile()) m_findParameters = lines->GetFindParameters();
    m_matchers.clear();
    const plat::ColorRef back = ShadeColor(m_colors.standardBg, kMatcherShade);
    const plat::ColorRef text = ShadeColor(m_colors.standardFg, kMatcherShade);
    for (const FindExpression& e : m_findParameters.expressions) {
        ColorMatcher m;
        m.Prepare(e.text, e.type, e.matchCase);
        m.SetColors(back, text);
        // The first match of each expression only, and never the whole line.
        m.inlineRun = true;
        m.allMatches = false;
        m.fullLine = false;
        m_matchers.push_back(std::move(m));
    }
}

void CFindResultView::UpdateSummary() {
    if (!m_toolbar) return;
    // The stored info lines decide whether there is anything to summarise; with none the toolbar
    // is left empty and laid out again.
    if (!m_userData || m_userData->m_infoLines.empty()) {
        m_toolbar->RemoveAllButtons();
        if (m_toolbar->IsWindow()) m_toolbar->UpdateLayout();
        return;
    }
    m_toolbar->RemoveAllButtons();
    VirtualLineFile* lines = LineFile();
    const FindResultSummary summary = lines ? lines->GetFindResultSummary() : FindResultSummary();
    const bool canceled = lines && summary.canceled;
    const long long count = lines ? lines->GetFindMatchCount() : 0;
    // With 12 matches the text ends like "12 matches (used time: 1.50 s (3.0 MB/s)) (canceled)",
    // the last part appearing just for a canceled search.
    const std::u16string text = FormatString(u"%s %lld matches %s%s", GetInfoLine(0), count, FormatUsedTime(),
                                             std::u16string(canceled ? u" (canceled)" : u""));
    m_toolbar->AddItem(kSummaryCommand, eToolbarItem_Progress, text);
    if (ToolbarItem* item = m_toolbar->FindItem(kSummaryCommand)) {
        item->percent = int16_t(lines ? summary.percent : 0);
        if (canceled) {
            item->state |= eToolbarState_Failed;
        } else {
            item->state &= ~uint32_t(eToolbarState_Failed);
        }
    }
    if (m_toolbar->IsWindow()) {
        m_toolbar->UpdateLayout();
        // Paints at once, so the progress shows even if the thread does not get back to its
        // message loop soon.
        plat::UpdateWindow(m_toolbar->GetHwnd());
    }
}

std::u16string CFindResultView::FormatUsedTime() const {
    VirtualLineFile* lines = LineFile();
    if (!lines) return {};
    const FindResultSummary summary = lines->GetFindResultSummary();
    return FormatUsedTime(summary.elapsedSeconds, summary.bytesPerSecond);
}

std::u16string CFindResultView::FormatUsedTime(double t, double s) {
    // Written as a negated comparison so that NaN, like a negative time, gives empty text.
    if (!(t >= 0)) return {};
    constexpr double kGiga = 1073741824.0, kMega = 1048576.0, kKilo = 1024.0;
    std::u16string speed;
    // The limits are exclusive: 1024 bytes per second still reads "1024 B/s", while 2048 reads "2
    // kB/s" and 2621440 reads "2.5 MB/s".
    if (s > kGiga) {
        speed = FormatString(u" (%0.2f GB/s)", s / kGiga);
    } else if (s > kMega) {
        speed = FormatString(u" (%0.1f MB/s)", s / kMega);
    } else if (s > kKilo) {
        speed = FormatString(u" (%d kB/s)", int(s / kKilo));
    } else {
        speed = FormatString(u" (%d B/s)", int(s));
    }
    std::u16string time;
    // Fractions are cut off, not rounded: 2.5 gives "2.50 s", 1.999 gives "1.99 s" and 0.25 gives
    // "250 ms".
    if (t >= 1) {
        const int whole = int(t);
        time = FormatString(u"%d.%02d s", whole, int((t - whole) * 100));
    } else {
        time = FormatString(u"%d ms", int(t * 1000));
    }
    return FormatString(u"(used time: %s%s)", time, speed);
}

// Takes 0 for the row number column, 1 for the line number column and 2 for the deltas. Posting
// lets GetCellInfo ask for a wider column without resizing it in the middle of supplying a cell.
void CFindResultView::PostColumnSize(plat::WParam which) {
    if (IsWindow()) plat::PostMessage(GetHwnd(), UpdateColumnSizeMessageId(), which, 0);
}

// The width counts characters, not pixels, and lives in the current record. An unchanged width
// posts nothing unless forced, which keeps repeated cell requests from flooding the queue.
void CFindResultView::SetLineNumberWidth(int32_t width, bool force) {
    FindResultUserData& data = Current();
    if (width == data.m_lineNumberWidth && !force) return;
    data.m_lineNumberWidth = width;
    PostColumnSize(1);
}

void CFindResultView::SetDeltaWidth(int32_t width, bool force) {
    FindResultUserData& data = Current();
    if (width == data.m_deltaWidth && !force) return;
    data.m_deltaWidth = width;
    PostColumnSize(2);
}

bool CFindResultView::IsFinishRow(int64_t row) {
    return row == m_layout.lineCount - 1 && GetInfoLineCount() > 1;
}

// Gives -1 without a file and for the finish row, which has no line in the file. When there is no
// finish row, the last row is an ordinary match and is looked up.
int64_t CFindResultView::GetMatchFileLine(int64_t row) {
    VirtualLineFile* lines = LineFile();
    if (!lines || (row >= m_layout.lineCount - 1 && GetInfoLineCount() > 1)) return -1;
    return lines->GetFindMatchLine(row);
}

// ---- copy and save ----

void CFindResultView::WriteRowText(std::u16string& out, int64_t index, int32_t tabSize) {
    const int64_t infoLines = GetInfoLineCount();
    if (index == 0) {
        if (infoLines > 0) out += GetInfoLine(0) + u"\r\n";
        return;
    }
    if (index == m_layout.lineCount && infoLines > 1) {
        out += GetInfoLine(1) + u"\r\n";
        return;
    }
    VirtualLineFile* lines = LineFile();
    if (!lines) return;
    const FindMatch match = lines->GetFindMatch(index - 1);
    if (match.line < 0 || index - 1 >= lines->GetFindMatchCount()) return;
    const LineRecord* record = lines->GetLine(match.line);
    if (!record) return;
    std::u16string text;
    GetLineDisplayText(*record, text, tabSize);
    out += text + u"\r\n";
}

std::u16string CFindResultView::ExportText(bool selectedOnly) {
    std::u16string out;
    if (m_layout.lineCount <= 0) return out;
    const CIAppearance appearance = Appearance();
    const int32_t tabSize = appearance.get() ? int32_t(appearance.getTabSize()) : kDefaultTabSize;
    if (selectedOnly) {
        // Selected rows start at index 1, so this form leaves out the heading; the full export
        // runs to lineCount inclusive for the same shift by one.
        for (const int64_t row : GetSelectedLines(false)) WriteRowText(out, row + 1, tabSize);
    } else {
        for (int64_t k = 0; k <= m_layout.lineCount; ++k) WriteRowText(out, k, tabSize);
    }
    return out;
}

bool CFindResultView::CopyToClipboard(bool selectedOnly) {
    if (m_layout.lineCount <= 0) return false;
    CopyPaneText(ExportText(selectedOnly), false, GetHwnd());
    return true;
}

bool CFindResultView::SaveToFile(bool selectedOnly) {
    if (m_layout.lineCount <= 0) return false;
    // Composed before the file name is asked for, so results that change in the meantime do not
    // alter what is saved. Without a name nothing is written.
    const std::u16string text = ExportText(selectedOnly);
    std::u16string path;
    if (!AskOutputFileName(GetHwnd(), path)) return false;
    return SaveTextAsUtf8(GetHwnd(), path, text);
}

// ---- the output-pane layer ----

void CFindResultView::OnPaneCommand(int32_t code) {
    switch (code) {
        case ePaneClear:
            if (m_userData && m_userData->m_file) m_userData->m_file->ClearFindResults();
            Current().m_infoLines.clear();
            break;
        case ePaneCopyAll:
            CopyToClipboard(false);
            break;
        // The three variants produce the same text here, since a match row has no separate owner
        // part to leave out.
        case ePaneCopySelected:
        case ePaneCopySelectedContent:
        case ePaneCopySelectedNoOwner:
            CopyToClipboard(true);
            break;
        case ePaneSaveAll:
            SaveToFile(false);
            break;
        case ePaneSaveSelected:
            SaveToFile(true);
            break;
        default:
            break;
    }
}

// Just the exact value 1 limits the copy to the selection; other values copy the whole list.
void CFindResultView::OnClipboardCopy(plat::WParam bits) { CopyToClipboard(bits == 1); }

void CFindResultView::OnPaneCreated() {
    m_layout.headerVisible = false;
    SetupColumns();
}

// The matchers hold colours shaded from m_colors at build time, so a colour change reaches them
// only by building them again.
void CFindResultView::OnPaneSettingsChanged() { RebuildMatchers(); }

bool CFindResultView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                           plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId == 0 && msg == UpdateColumnSizeMessageId()) {
        OnUpdateColumnSize(wParam);
        result = 0;
        return true;
    }
    return COutputView<CFindResultView>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

// ---- the list ----

void CFindResultView::SetupColumns() {
    m_layout.headerVisible = false;
    const CIAppearance appearance = Appearance();
    // Deltas are shown when no configuration is available. The flag decides whether the delta
    // column exists, so the text column sits at index 2 or 3 and later code finds columns by id.
    m_deltas = !appearance.get() || appearance.getShowDeltaTimeStamps();
    m_layout.lineSpacing = kRowSpacing;
    AddColumn(u"Line numbers", 0, eColumnRow, kFormatRight, -1, -1, 0);
    AddColumn(u"Line numbers", 0, eColumnLine, kFormatRight, -1, -1, 0);
    // The font comes before the widths, because those are computed from the average character
    // width.
    ApplyFont(ConfiguredPaneFont());
    SetColumnWidth(0, DigitWidth() + 2 * m_layout.cellInset);
    SetColumnWidth(1, DigitWidth() + 2 * m_layout.cellInset);
    if (m_deltas) {
        AddColumn(u"Deltas", 0, eColumnDelta, kFormatRight, -1, -1, 0);
        FitColumnToChars(2, Current().m_deltaWidth);
    }
    AddColumn(u"Find matches", kLastColumnWidth, eColumnText, kFormatLeft, -1, -1, 0);
    UpdateLayout(-1, false);
}

// The fallback of 8 keeps columns from shrinking to their insets when no character width can be
// measured.
int32_t CFindResultView::DigitWidth() {
    const int32_t width = AverageCharWidth();
    return width > 0 ? width : 8;
}

// Gives -1 for a column that was not added, such as the deltas when switched off; FitColumnToChars
// ignores that index.
int32_t CFindResultView::ColumnIndexOf(int32_t id) const {
    for (size_t i = 0; i < m_layout.columns.size(); ++i)
        if (m_layout.columns[i].id == id) return int32_t(i);
    return -1;
}

void CFindResultView::FitColumnToChars(int32_t column, int32_t chars) {
    if (column < 0 || size_t(column) >= m_layout.columns.size()) return;
    // With 4 characters, a digit width of 7 and an inset of 3 the column becomes 4 * 7 + 2 * 3 =
    // 34 pixels wide. A negative count is treated as 0.
    SetColumnWidth(column, std::max(chars, 0) * DigitWidth() + 2 * m_layout.cellInset);
}

// Runs when a message from PostColumnSize arrives. It reads the line count or the record as they
// are now, so several queued messages end at the same, latest width.
void CFindResultView::OnUpdateColumnSize(plat::WParam which) {
    switch (which) {
        case 0:
            FitColumnToChars(ColumnIndexOf(eColumnRow), DigitsOf(m_layout.lineCount + 1));
            break;
        case 1:
            FitColumnToChars(ColumnIndexOf(eColumnLine), Current().m_lineNumberWidth);
            break;
        case 2:
            if (!m_deltas) return;
            FitColumnToChars(ColumnIndexOf(eColumnDelta), Current().m_deltaWidth);
            if (IsWindow()) plat::UpdateWindow(GetHwnd());
            break;
        default:
            return;
    }
    InvalidateAll();
}

// Builds a row's content at first request and returns the cached entry afterwards. The caller must
// have checked that a line file exists and that the row is a match. The reference stays good until
// m_lineCache is cleared.
FindMatchLine& CFindResultView::MatchLineOf(int64_t row, bool selected) {
    auto found = m_lineCache.find(row);
    if (found != m_lineCache.end()) return *found->second;
    auto record = std::make_shared<FindMatchLine>();
    m_lineCache[row] = record;
    FindMatchLine& line = *record;
    VirtualLineFile& lines = *LineFile();
    const FindMatch match = lines.GetFindMatch(row);
    FindMatch previous;
    if (row > 0) previous = lines.GetFindMatch(row - 1);
    const LineRecord* source = match.line >= 0 ? lines.GetLine(match.line) : nullptr;
    line.m_selected = selected;
    const bool deltaResult = lines.IsDeltaResult();
    if (source) {
        GetLineDisplayText(*source, line.m_text, kDefaultTabSize);
        line.m_lineNumberText = NumberText(match.line + 1);
        line.m_lineFlag = source->inAnalysedRegion;
        line.m_time = deltaResult ? 0 : source->time;
    }
    // In a delta result match.column is formatted as a duration, and the source line's own time is
    // not used.
    if (deltaResult) {
        if (match.column >= 0)
            FormatDuration(match.column, lines.HasMilliseconds(), false, line.m_deltaText, true, true, true);
    } else if (source && source->time >= 0) {
        // Remembered by row so that FindEarlierMatchTime can answer for later rows without reading
        // the line again.
        Current().m_matchTimes[row] = source->time;
        // The directly preceding match is tried first, and the walk back starts only if it has no
        // time. If row 5 has time 120, row 4 none and row 3 has 100, the delta is 20. With no
        // earlier time the cell stays blank.
        const int64_t earlier =
            row > 0 && previous.timeStamp >= 0 ? previous.timeStamp : FindEarlierMatchTime(row);
        if (earlier >= 0) {
            FormatDuration(source->time - earlier, lines.HasMilliseconds(), false, line.m_deltaText, true,
                           true, true);
        }
    }
    if (match.expression >= 0 && size_t(match.expression) < m_matchers.size()) {
        PreparedLine prepared;
        prepared.selected = line.m_selected;
        prepared.content = line.m_text;
        ApplyColorMatcher(m_matchers[size_t(match.expression)], prepared);
        // A range never reaches past the row's text.
        const int32_t size = int32_t(line.m_text.size());
        for (TreeListTextRun run : prepared.runs) {
            // In a text of 10 characters a run starting at 8 with length 5 is cut to 2, and one
            // starting at 10 is dropped.
            if (run.marked || run.start >= size || run.length <= 0) continue;
            run.length = std::min(run.length, size - run.start);
            line.m_matchRanges.push_back(run);
        }
    }
    return line;
}

// The text pointers put into the cell refer to m_rowText or to the cached row. m_rowText is
// overwritten by later calls, so the caller has to use the text before asking for another cell.
bool CFindResultView::GetCellInfo(int64_t row, int32_t column, int32_t columnId, TreeListCellInfo& cell) {
    VirtualLineFile* lines = LineFile();
    if (!m_file || !lines) return false;
    const bool selected = IsSelected(row);
    cell.selected = selected ? 1 : 0;
    cell.backColor = selected ? ShadeColor(m_colors.standardBg, kSelectedShade) : m_colors.standardBg;
    cell.textColor = m_colors.standardFg;
    // Has to precede the range check below: the finish row's number equals the match count, so
    // that check would reject it.
    if (IsFinishRow(row)) {
        // The first column carries the text and spans the full width; the others get an empty
        // string.
        m_rowText = column == 0 ? GetInfoLine(1) : std::u16string();
        cell.text = m_rowText.c_str();
        cell.format = kFormatLeft;
        cell.span = int32_t(m_layout.columns.size());
        if (lines->GetFindResultSummary().canceled) {
            cell.backColor = m_colors.outputErrorBg;
            cell.textColor = m_colors.outputErrorFg;
        }
        return true;
    }
    if (row < 0 || row >= lines->GetFindMatchCount()) return false;
    FindMatchLine& line = MatchLineOf(row, selected);
    switch (columnId) {
        case eColumnRow:
            m_rowText = NumberText(row);
            cell.text = m_rowText.c_str();
            return true;
        case eColumnLine:
            cell.text = line.m_lineNumberText.c_str();
            if (!selected) {
                cell.backColor = line.m_lineFlag ? m_colors.lineExactBg : m_colors.lineUnknownBg;
                cell.textColor = line.m_lineFlag ? m_colors.lineExactFg : m_colors.lineUnknownFg;
            }
            // Widths only grow here. The stored width is raised at once, so further rows of the
            // same length post no second message.
            if (int32_t(line.m_lineNumberText.size()) > Current().m_lineNumberWidth)
                SetLineNumberWidth(int32_t(line.m_lineNumberText.size()), false);
            return true;
        case eColumnDelta:
            cell.text = line.m_deltaText.c_str();
            cell.format = kFormatRight;
            if (!selected) {
                cell.backColor = m_colors.deltaTimeBg;
                cell.textColor = m_colors.deltaTimeFg;
            }
            if (int32_t(line.m_deltaText.size()) > Current().m_deltaWidth)
                SetDeltaWidth(int32_t(line.m_deltaText.size()), false);
            return true;
        case eColumnText:
            cell.text = line.m_text.c_str();
            cell.runCount = int32_t(line.m_matchRanges.size());
            cell.runs = line.m_matchRanges.empty() ? nullptr : line.m_matchRanges.data();
            return true;
        default:
            return false;
    }
}

// Walks back from the row above until a match with a valid time turns up, or returns -1. Times
// read on the way are remembered, negative ones too, so lines without a time are not fetched
// again; lines that could not be read are not remembered.
int64_t CFindResultView::FindEarlierMatchTime(int64_t row) {
    VirtualLineFile* lines = LineFile();
    if (!lines) return -1;
    std::map<int64_t, int64_t>& times = Current().m_matchTimes;
    for (int64_t n = row - 1; n >= 0; --n) {
        const auto found = times.find(n);
        if (found != times.end()) {
            if (found->second >= 0) {
                // Copied out first, because TrimMatchTimes may erase this very entry when row n
                // lies below the visible rows.
                const int64_t time = found->second;
                TrimMatchTimes(n);
                return time;
            }
            continue;
        }
        const int64_t fileLine = lines->GetFindMatchLine(n);
        const LineRecord* record = fileLine >= 0 ? lines->GetLine(fileLine) : nullptr;
        if (!record) continue;
        const int64_t time = record->time;
        times[n] = time;
        if (time >= 0) {
            TrimMatchTimes(n);
            return time;
        }
    }
    return -1;
}

// Keeps the time map near the visible rows, so scrolling through a long result does not make it
// grow without limit. With several panes the kept range spans from the highest top line to the
// lowest visible row.
void CFindResultView::TrimMatchTimes(int64_t row) {
    std::map<int64_t, int64_t>& times = Current().m_matchTimes;
    int64_t lo = std::numeric_limits<int64_t>::max();
    int64_t hi = 0;
    if (m_layout.lineCount > 0) {
        for (const TreeListPane& pane : m_layout.panes) {
            lo = std::min(lo, pane.topLine);
            hi = std::max(hi, std::min(m_layout.lineCount - 1, pane.topLine + pane.visibleLinesPartial));
        }
    }
    const int64_t below = row < lo ? row : lo - 1;
    while (!times.empty() && times.begin()->first < below) times.erase(times.begin());
    while (!times.empty() && std::prev(times.end())->first > hi) times.erase(std::prev(times.end()));
}

void CFindResultView::SelectionChanged() {
    const auto& ranges = Ranges();
    // Moves the file view just for a single selected row; a multiple selection names no one line
    // to go to.
    if (ranges.size() != 1 || ranges.front().first != ranges.front().last || !m_file) return;
    const int64_t row = ranges.front().first;
    if (IsFinishRow(row)) return;
    const int64_t line = GetMatchFileLine(row);
    if (line < 0) return;
    plat::SendMessage(m_file->GetHwnd(), SelectLineMessageId(), kSelectLineFromSelection, plat::LParam(line));
}

void CFindResultView::SelectRow(int64_t row, bool notify) {
    // An empty list has no row to select: a range at row 0 would name a missing row.
    if (!m_file || m_layout.lineCount <= 0) return;
    TreeListSelectionHandler<CFindResultView>::Clear();
    row = std::clamp<int64_t>(row, 0, std::max<int64_t>(m_layout.lineCount - 1, 0));
    TreeListSelectionHandler<CFindResultView>::SelectLine(row, false, false);
    SelectionChanged();
    // SendMessage returns after the file view has handled the message, and that handling may have
    // changed m_file, so it is tested again.
    if (notify && m_file) {
        plat::SendMessage(m_file->GetHwnd(), SelectLineMessageId(), kSelectLineFromRow,
                          plat::LParam(GetMatchFileLine(row)));
    }
    if (IsWindow()) plat::UpdateWindow(GetHwnd());
    if (m_file && m_file->IsWindow()) plat::UpdateWindow(m_file->GetHwnd());
}

void CFindResultView::GoToRow(int64_t row) {
    if (!m_file) return;
    TreeListSelectionHandler<CFindResultView>::Clear();
    // Negative rows are raised to 0 here, and SelectRow lowers rows past the end to the last one.
    SelectRow(std::max<int64_t>(row, 0), true);
}

// Resets this view's selection, cache and toolbar but leaves the matches held by the file alone;
// the row count is read again from there and is 0 when no file is bound.
void CFindResultView::ClearResults() {
    if (m_toolbar) m_toolbar->RemoveAllButtons();
    TreeListSelectionHandler<CFindResultView>::Clear();
    ResetRowCount();
    UpdateSummary();
    m_lineCache.clear();
    if (IsWindow()) InvalidateAll();
}

bool CFindResultView::HandleListEvent(TreeListEvent& event) {
    switch (event.kind) {
        case TreeListEventKind::TopLineChanged:
            if (m_userData && !m_layout.panes.empty()) {
                if (IsWindow()) plat::UpdateWindow(GetHwnd());
                const int32_t pane = std::clamp<int32_t>(event.pane, 0, int32_t(m_layout.panes.size()) - 1);
                // Saved in the file's record so that SetFile can restore the position when this
                // file is shown again.
                m_userData->m_topRow = m_layout.panes[size_t(pane)].topLine;
            }
            return false;
        case TreeListEventKind::LeftDown:
            // A click outside the rows is reported as handled, yet leaves the selection as it was.
            if (event.line < 0 || event.line >= m_layout.lineCount) return true;
            TreeListSelectionHandler<CFindResultView>::SelectLine(event.line, event.shift, event.ctrl);
            SelectionChanged();
            return true;
        case TreeListEventKind::KeyDown: {
            const bool handled = HandleKey(uint32_t(event.value), event.shift, event.ctrl);
            if (handled) SelectionChanged();
            return handled;
        }
        case TreeListEventKind::ContextMenu:
            RequestPaneContextMenu(GetHwnd());
            return true;
        default:
            return false;
    }
}

}  // namespace vuna

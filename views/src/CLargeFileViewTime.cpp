/*
 * Manages what a log view does with time: shifting stamps, jumping to a time, keeping several
 * views at the same place and previewing a time pattern. Times are microseconds, with -1 for none.
 * A move of the current line reaches AfterCurrentLineMove, which may broadcast a
 * PositionSyncRecord; a receiving view tries to match it by line and falls back to GoToTime. While
 * a view receives, m_inSyncReceive stops it from broadcasting in turn. Filtered and snippet views
 * number their lines differently, so line numbers are converted on the way.
 */
#include <time.h>

#include <algorithm>
#include <climits>

#include "engine/LineRangeSet.h"
#include "engine/TimePatternDetector.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/Window.h"
#include "toolkit/ColorShading.h"
#include "toolkit/RedrawLock.h"
#include "views/CFileView.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/FormatTimeOffset.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

using viewsupport::FlagScope;

// 86,400 seconds of 1,000,000 microseconds, the unit of the stamps and offsets used below.
constexpr int64_t kDay = 86400000000LL;
// Stamps of at most this value are elapsed times or times of day, not dates.
constexpr int64_t kTwoYears = 63072000000000LL;
constexpr int64_t kMinute = 60000000LL;
// The most lines a go-to-time with a text reads past the line found by time.
constexpr int64_t kMaxTextWalk = 10000;
constexpr plat::WParam kSetTimeOffsetCommand = 33077;

// The values are compared with the number held in the time settings, so their order must not
// change.
enum TimeOffsetType : int32_t { eOffset_None = 0, eOffset_Custom, eOffset_UtcToLocal, eOffset_LocalToUtc };

CITimeSettings TimeSettingsOf(const CIRecentFileSetting& entry) {
    // The entry's accessor adds the reference the wrapper adopts.
    return entry.get() ? CITimeSettings(entry.get()->GetTimeSettings(), false) : CITimeSettings();
}

// The first and last line of a snippet range; -1, -1 when they cannot be told.
std::pair<int64_t, int64_t> RangeLines(VirtualLineFile& file, const LineRange& r) {
    const int64_t first = r.start.line >= 0 ? r.start.line : file.PositionToLine(r.start.position);
    // When the line is not known it is derived from the last byte inside the range, since end.next
    // already lies behind it.
    const int64_t last = r.end.line >= 0 ? r.end.line : file.PositionToLine(r.end.next - 1);
    return first < 0 || last < first ? std::pair<int64_t, int64_t>{-1, -1} : std::pair{first, last};
}

// A line of the source and its line in the snippet view, which shows the snippet ranges end to end.
int64_t SourceToSnippetLine(VirtualLineFile& source, int64_t line) {
    int64_t before = 0;
    for (const LineRange& r : source.SnippetRanges().Ranges()) {
        const auto [first, last] = RangeLines(source, r);
        if (first < 0) {
            continue;
        }
        // Relies on ascending ranges: a line before this range lies in a gap, such as 25 in the
        // example, and is not part of the snippets.
        if (line < first) {
            return -1;
        }
        if (line <= last) {
            return before + line - first;
        }
        before += last - first + 1;
    }
    return -1;
}

// The reverse of SourceToSnippetLine, for lines from 0 up: 12 exceeds the first range of ten
// lines, leaves 2, and gives 30 + 2 = 32. Both skip ranges they cannot place, so their counts
// agree.
int64_t SnippetToSourceLine(VirtualLineFile& source, int64_t line) {
    for (const LineRange& r : source.SnippetRanges().Ranges()) {
        const auto [first, last] = RangeLines(source, r);
        if (first < 0) {
            continue;
        }
        if (line <= last - first) {
            return first + line;
        }
        line -= last - first + 1;
    }
    return -1;
}

}  // namespace

// ---- time settings ------------------------------------------------------------------------------

int32_t CLargeFileView::CurrentTimeZoneBias() {
    // TZ may have changed since the last call: read it again.
    ::tzset();
    const time_t now = ::time(nullptr);
    struct tm local {};
    if (::localtime_r(&now, &local) == nullptr) {
        return 0;
    }
    // Minutes to add to local time to get UTC: two hours east of it, 7200 seconds, gives -120. The
    // value is the one in force now, daylight saving included, whatever the dates in the log.
    return int32_t(-local.tm_gmtoff / 60);
}

void CLargeFileView::ApplyTimeSettings() {
    const CITimeSettings settings = TimeSettingsOf(m_recentFile);
    m_showChangedTimestamps = settings.get() && settings.getShowChangedTimestamps();
    if (m_lineFile) {
        const int64_t bias = CurrentTimeZoneBias();
        const int32_t type = settings.get() ? settings.getTimeOffsetType() : eOffset_None;
        int64_t offset = 0;
        bool known = true;
        switch (type) {
            case eOffset_None:
                break;
            case eOffset_Custom:
                offset = settings.getTimeOffset();
                break;
            case eOffset_UtcToLocal:
                // With a bias of -120 this is +7,200,000,000, two hours forward.
                offset = -bias * kMinute;
                break;
            case eOffset_LocalToUtc:
                offset = bias * kMinute;
                break;
            default:
                // An unknown type leaves the shift of the file as it stands instead of resetting
                // it.
                known = false;
                break;
        }
        if (known) {
            // The offset is handed to the file even when it is not shown, so GetTimeOffsetText can
            // still report it.
            const bool shown = type != eOffset_None && m_showChangedTimestamps;
            const bool wasShown = m_lineFile->IsTimeShiftOn();
            m_lineFile->SetTimeShift(offset);
            m_lineFile->SetTimeShiftOn(shown);
            if (shown != wasShown) {
                m_preparedLine = -1;
            }
        }
    }
    if (IsWindow()) {
        InvalidateAll();
    }
}

std::u16string CLargeFileView::GetTimeOffsetText() const {
    const int64_t offset = m_lineFile ? m_lineFile->GetTimeShift() : 0;
    // No file and no shift look the same here: both give an empty text.
    if (offset == 0) {
        return {};
    }
    const CITimeSettings settings = TimeSettingsOf(m_recentFile);
    const bool changed = settings.get() && settings.getShowChangedTimestamps();
    return FormatTimeOffset(offset) + (changed ? u" (*)" : u"");
}

bool CLargeFileView::HasTimestampFormat() const {
    return m_lineFile && !m_lineFile->GetTimePattern().empty();
}

int64_t CLargeFileView::GetLineTime(int64_t line) {
    const LineRecord* record = m_lineFile && line >= 0 ? m_lineFile->GetLine(line, false) : nullptr;
    return record && record->time >= 0 ? record->time : -1;
}

// Returns INT64_MAX for no result, because a negative delta is a valid one when stamps run
// backwards. Unlike PreviousLineTime it has no limit on how far it looks back, and it stops at the
// first unreadable line.
int64_t CLargeFileView::GetDeltaTime(int64_t line) {
    const int64_t time = GetLineTime(line);
    if (time < 0) {
        return INT64_MAX;
    }
    for (int64_t i = line - 1; i >= 0; --i) {
        const LineRecord* record = m_lineFile->GetLine(i, false);
        if (!record) {
            break;
        }
        if (record->time >= 0) {
            return time - record->time;
        }
    }
    return INT64_MAX;
}

CLargeFileView::TimePatternDetection CLargeFileView::DetectTimePattern() {
    TimePatternDetection result;
    if (!m_lineFile) {
        return result;
    }
    // The detector is queried after Detect, since the last line and the parsed lines describe that
    // run.
    TimePatternDetector detector;
    result.pattern = detector.Detect(*m_lineFile);
    result.lastLine = detector.LastLineScanned();
    result.parsedLines = detector.ParsedLines();
    return result;
}

// ---- go to a time -------------------------------------------------------------------------------

bool CLargeFileView::GoToTime(int64_t time, const std::u16string& text, int32_t row) {
    // Finds a line by time first and then, if a text is given, walks on to the line that also
    // matches it. False means the view was not moved.
    if (!m_lineFile || IsHexMode()) {
        return false;
    }
    const int64_t position = m_lineFile->HasTimePattern() ? m_lineFile->FindTimePosition(time) : -1;
    if (position < 0) {
        // Without a line the view stays where it is; what the file ends with is read meanwhile, as
        // a search that found nothing leaves it.
        const int64_t last = GetLineCount() - 1;
        for (int64_t i = last; i >= 0 && i > last - kMaxTextWalk; --i) {
            if (!m_lineFile->GetLine(i, false)) {
                break;
            }
        }
        return false;
    }
    const int64_t line = m_lineFile->PositionToLine(position);
    const LineRecord* record = line >= 0 ? m_lineFile->GetLine(line, false) : nullptr;
    if (!record) {
        return false;
    }
    const int64_t found = record->time;
    // A log with bare times of day cannot match a full date. If the line found says 10:00 and the
    // wanted time is a date at 10:05, the date part is dropped so that the comparisons below work.
    if (found >= 0 && found < time && found <= kTwoYears) {
        // Times of day (and elapsed times) are compared within a day.
        time %= kDay;
    }
    if (text.empty()) {
        ShowLine(line, false, row);
        return true;
    }
    const TimestampFormat<char16_t> format = m_lineFile->GetTimestampFormat16();
    const int64_t offset = m_lineFile->GetTimeShift();
    const int64_t end = std::min(GetLineCount(), line + kMaxTextWalk);
    int64_t best = line;
    // Reads at most kMaxTextWalk lines, so many lines with the same stamp cannot hold the view up
    // for long.
    for (int64_t i = line; i < end; ++i) {
        const std::u16string lineText = m_lineFile->GetLineText(i);
        int64_t stamp = -1;
        if (!FindTimestampW(format, lineText.data(), lineText.data() + lineText.size(), &stamp, nullptr) ||
            stamp < 0) {
            continue;
        }
        // Repeated for the stamps in the text, because the record of the first line may have
        // carried no time.
        if (stamp < kDay) {
            time %= kDay;
        }
        // The stamp comes straight from the text and is unshifted, while the wanted time is on the
        // shifted scale, so the offset is added before comparing.
        if (stamp + offset > time) {
            break;
        }
        // Remembers the last line not later than the wanted time; it is shown if no line matches
        // the text.
        best = i;
        // Tested both ways, because either text may be a cut or decorated form of the other.
        if (lineText.find(text) != std::u16string::npos || text.find(lineText) != std::u16string::npos) {
            break;
        }
    }
    ShowLine(best, false, row);
    return true;
}

// ---- synchronised views -------------------------------------------------------------------------

CLargeFileView* CLargeFileView::ViewFromWindow(plat::Hwnd window) {
    // Climbs through the parents, so a child control inside a view is enough to find it. A file
    // view on the way answers with its log view.
    for (plat::Hwnd h = window; h; h = plat::GetParent(h)) {
        plat::Window* object = plat::WindowFromHandle(h);
        if (auto* view = dynamic_cast<CLargeFileView*>(object)) {
            return view;
        }
        if (auto* fileView = dynamic_cast<CFileView*>(object)) {
            return fileView->GetLogView();
        }
    }
    return nullptr;
}

void CLargeFileView::SendPositionSync() { BroadcastPosition(true, true, {}); }

void CLargeFileView::BroadcastPosition(bool syncTime, bool syncText, plat::Hwnd target) {
    // Collects the focus line, its row, time and text as far as asked for, then delivers the
    // record to one window or, without a target, to the main frame.
    if ((!syncTime && !syncText) || !m_lineFile) {
        return;
    }
    ViewHost* host = GetViewHost();
    PositionSyncRecord record;
    record.sender = this;
    record.originPath = m_originalFile ? Orvik::fromUtf8(m_originalFile->GetPath()) : std::u16string();
    record.globalSnippet = host && host->IsGlobalSnippetView(this);
    record.localSnippet =
        m_recentFile.get() && m_recentFile.getType() == kTypeSnippets && !record.globalSnippet;
    const int64_t current = m_lineFile->GetFocusLine();
    const int64_t pane = ActivePaneIndex();
    if (pane >= 0 && current >= 0) {
        const TreeListPane& p = m_layout.panes[size_t(pane)];
        if (current >= p.topLine && current < p.topLine + p.visibleLinesPartial) {
            record.row = int32_t(current - p.topLine);
        }
    }
    const plat::Rect window = plat::GetWindowRect(GetHwnd());
    // Moved to the origin, since receivers compare sizes and not places on the screen.
    record.windowRect = {0, 0, window.Width(), window.Height()};
    if (syncTime) {
        record.currentLine = current;
        if (record.localSnippet) {
            record.originLine = m_lineFile->GetFocusPosition();
        } else if (m_lineFile != m_originalFile && m_originalFile && current >= 0) {
            // A filtered view sends the line number of the unfiltered file, which other views of
            // the same file can understand.
            const int64_t original = m_originalFile->FilteredLineToFileLine(current);
            record.originLine = original >= 0 ? original : current;
        } else {
            record.originLine = current;
        }
    }
    if (syncText && current >= 0) {
        record.time = m_lineFile->GetTimeAtPosition(m_lineFile->GetFocusPosition());
        record.lineText = IsHexMode() ? GetRawLineText(current) : GetCurrentLineText();
    }
    if (m_links.snippetView && current >= 0) {
        // The linked snippet view gets its own line number, or -1 when the line is in none of the
        // ranges.
        record.snippetLine = SourceToSnippetLine(*m_lineFile, current);
        if (Orvik::DebugMessenger::getInstance().getLevel() > 2) {
            Orvik::DebugMessenger::getInstance().writeMessage(
                u"Got %lld as target line from CL = %lld", (long long)record.snippetLine, (long long)current);
        }
    }
    if (target) {
        if (CLargeFileView* view = ViewFromWindow(target)) {
            view->OnPositionSync(record);
        }
        return;
    }
    // The record is a local variable passed by address, so a receiver must be done with it when
    // this call returns and must copy what it wants to keep.
    SendToMainFrame(SyncTimestampsMessageId(), 1, plat::PackPointer<plat::LParam>(&record));
}

void CLargeFileView::OnPositionSync(const PositionSyncRecord& record) {
    // Set before anything moves the current line, because AfterCurrentLineMove checks it; without
    // it two locked views would send each other positions without end.
    FlagScope receiving(m_inSyncReceive, true);
    if (record.sender == this || m_inSetCurrentLine || !m_lineFile) {
        return;
    }
    // A row number places the line at the same height just in windows equally tall; otherwise -1
    // leaves the placing to SetCurrentLine.
    const int32_t row =
        plat::GetWindowRect(GetHwnd()).Height() == record.windowRect.Height() ? record.row : -1;
    bool exact = true;
    if (record.sender && record.sender == m_links.snippetSource && record.snippetLine >= 0) {
        ShowLineAtRow(record.snippetLine, row, exact);
        return;
    }
    // Line numbers from a snippet view do not count file lines. Once that link was tried, the
    // match by path is skipped and the time is used instead.
    bool tried = false;
    if (record.sender && record.sender == m_links.snippetView && record.currentLine >= 0) {
        tried = true;
        const int64_t source = SnippetToSourceLine(*m_lineFile, record.currentLine);
        if (source >= 0) {
            ShowLineAtRow(source, row, exact);
            return;
        }
    }
    if (!tried && record.originLine >= 0 && m_originalFile &&
        record.originPath == Orvik::fromUtf8(m_originalFile->GetPath())) {
        int64_t line = record.originLine;
        if (m_lineFile != m_originalFile) {
            // Clears exact when the filter hides the line, so that ShowLineAtRow marks the two
            // lines around it.
            line = m_originalFile->FileLineToFilteredLine(line, &exact);
        }
        if (line >= 0) {
            ShowLineAtRow(line, row, exact);
            return;
        }
    }
    // Last resort for views of different files: the closest time, refined by the text of the
    // sender's line.
    if (record.time >= 0 && GoToTime(record.time, record.lineText, row)) {
        MarkLine(GetFocusLine(), true);
    }
}

void CLargeFileView::ShowLineAtRow(int64_t line, int32_t row, bool exact) {
    if (m_inSetCurrentLine || !m_lineFile) {
        return;
    }
    if (row < 0 || m_layout.panes.empty()) {
        SetCurrentLine(line, true, false, false);
        MarkLine(GetFocusLine(), true);
        return;
    }
    RedrawLock lock;
    BeginRedrawLock(lock, GetHwnd(), true, false, false);
    SetCurrentLine(line, false, false, false);
    // Read back instead of using the argument, since the focus may have settled on another line.
    const int64_t current = GetFocusLine();
    MarkLine(current, true);
    if (!exact) {
        // The line asked for lies between this one and the next.
        MarkLine(current + 1, false);
    }
    const int32_t pane = int32_t(ActivePaneIndex());
    SetTopLine(current - row, pane);
    // The top line may end up elsewhere than asked, near the end of the file for instance, so the
    // current line is checked against the real one. If it fell below a pane of 30 rows, the top
    // becomes 500 + 1 - 30 = 471.
    const TreeListPane& p = m_layout.panes[size_t(pane)];
    if (current < p.topLine) {
        SetTopLine(current, pane);
    } else if (current >= p.topLine + p.visibleLinesPartial) {
        SetTopLine(current + 1 - p.visibleLinesPartial, pane);
    }
    EndRedrawLock(lock);
}

// Takes a line number of the unfiltered file. If the filter leaves no line to go to, the view
// stays where it is.
void CLargeFileView::ShowOriginalLineAtRow(int64_t originalLine, int32_t row) {
    if (m_inSetCurrentLine || !m_lineFile) {
        return;
    }
    if (m_lineFile == m_originalFile || !m_originalFile) {
        ShowLineAtRow(originalLine, row, true);
        return;
    }
    bool exact = true;
    const int64_t line = m_originalFile->FileLineToFilteredLine(originalLine, &exact);
    if (line >= 0) {
        ShowLineAtRow(line, row, exact);
    }
}

void CLargeFileView::AfterCurrentLineMove(int64_t line) {
    if (m_inSyncReceive) {
        return;
    }
    if (m_recentFile.get() && m_recentFile.getLockSync()) {
        SendPositionSync();
    }
    ViewHost* host = GetViewHost();
    if (!host) {
        return;
    }
    TimeOffsetPickState& pick = host->TimeOffsetPick();
    // A countdown of 0 or less means no pick is running; the second test keeps the index within
    // times.
    if (pick.countdown <= 0 || size_t(pick.countdown) > pick.times.size()) {
        return;
    }
    const int64_t time = GetLineTime(line);
    if (time < 0) {
        return;
    }
    // Filled from the back: with a countdown of 2 the first line chosen goes to times[1] and the
    // second to times[0]. A line without a time returned above and does not use up a turn.
    pick.times[size_t(pick.countdown - 1)] = time;
    if (--pick.countdown == 0) {
        // Ended before the command goes out, so that line moves it causes are not taken for
        // further picks.
        pick.countdown = -1;
        SendToMainFrame(plat::WM_COMMAND, kSetTimeOffsetCommand, 0);
    }
}

// ---- time-pattern preview -----------------------------------------------------------------------

plat::LResult CLargeFileView::OnTimePatternTest(const char16_t* text) {
    // The old preview is dropped first, so a null or empty text simply switches it off.
    m_timePatternFields.clear();
    m_previewTimestampPattern = TimestampFormat<char16_t>();
    m_timePatternPreview = false;
    const int64_t pane = ActivePaneIndex();
    if (text && *text && pane >= 0 && m_lineFile) {
        m_previewTimestampPattern.Parse(text);
        const TreeListPane& p = m_layout.panes[size_t(pane)];
        const int64_t end = std::min(p.topLine + p.visibleLinesPartial, GetLineCount());
        for (int64_t line = std::max<int64_t>(p.topLine, 0); line < end; ++line) {
            // Searches the prepared content, as ColorTimePatternPreview does later, so the
            // positions refer to the text on screen.
            if (!PrepareLine(line, true)) {
                continue;
            }
            const std::u16string& content = m_lineInfo.content;
            TimestampFieldPositions positions;
            if (!FindTimestampW(m_previewTimestampPattern, content.data(), content.data() + content.size(),
                                nullptr, &positions)) {
                continue;
            }
            m_timePatternPreview = true;
            for (const TimestampFieldPositions::Span& f : positions.fields) {
                if (f.position >= 0 && f.width > 0) {
                    // Packs a field into one number, the position in the low half and the width in
                    // the high half: position 5 with width 2 is 2 * 2^32 + 5.
                    m_timePatternFields.push_back(int64_t(uint32_t(f.position)) | int64_t(f.width) << 32);
                }
            }
            // Marked from left to right, so that neighbouring fields alternate.
            std::sort(m_timePatternFields.begin(), m_timePatternFields.end(),
                      [](int64_t a, int64_t b) { return uint32_t(a) < uint32_t(b); });
            // The first line that matches supplies the fields for all rows.
            break;
        }
    }
    // PrepareLine has left a row in m_lineInfo that was made for the search, and rows must be
    // coloured anew in any case.
    m_preparedLine = -1;
    if (IsWindow()) {
        InvalidateAll();
    }
    return 0;
}

// Lays a faded run over the whole row and then adds the fields on top, so the base run has to come
// first. A row without a matching stamp stays faded.
void CLargeFileView::ColorTimePatternPreview(PreparedLine& p) {
    const ColorRecord& c = m_colorRecord;
    p.runs.clear();
    ColorRun all;
    all.start = 0;
    all.length = int32_t(p.content.size());
    all.textColor = ShadeColor(c.standardBg, 50);
    all.backColor = c.standardBg;
    p.runs.push_back(all);
    const char16_t* begin = p.content.data();
    const char16_t* stamp =
        FindTimestampW(m_previewTimestampPattern, begin, begin + p.content.size(), nullptr, nullptr);
    if (!stamp) {
        return;
    }
    const plat::ColorRef fg = ShadeColor(c.quickHighlightFg, 20);
    const plat::ColorRef bg = ShadeColor(c.quickHighlightBg, 20);
    bool swapped = false;
    for (const int64_t field : m_timePatternFields) {
        ColorRun run;
        // Field positions count from the start of the stamp, which may differ from row to row: a
        // stamp at column 10 and a field at 5 start the run at 15.
        run.start = int32_t(stamp - begin) + int32_t(uint32_t(field));
        run.length = int32_t(field >> 32);
        run.textColor = swapped ? bg : fg;
        run.backColor = swapped ? fg : bg;
        swapped = !swapped;
        p.runs.push_back(run);
    }
}

}  // namespace vuna

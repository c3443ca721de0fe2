/*
 * Builds row texts that go beyond the plain line, namely hex dumps, delta times and lines
 * rewritten by a macro, and applies changed view settings. Records come from m_lineFile and end up
 * in a PreparedLine. A delta is measured against m_deltaBase or, while that is -1, against the
 * nearest earlier stamp, which m_lineTimeCache helps to find. The stopwatch and the manual base
 * share m_deltaBase, so setting one replaces the other. Code that changes the base or the hex mode
 * resets m_preparedLine before it repaints, because a row prepared earlier no longer fits.
 */
#include <algorithm>
#include <cstdio>

#include "engine/FormatDuration.h"
#include "engine/LineDisplayText.h"
#include "engine/VirtualLineFile.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/MulDiv.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/RedrawLock.h"
#include "toolkit/ScreenDpi.h"
#include "views/PaneSizes.h"
#include "views/CLargeFileView.h"
#include "ViewSupport.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
// A hex row: 32 bytes in two halves of 16, then the characters.
constexpr size_t kHexRowLength = 131;
// The last of the 32 characters lands in column 99 + 31 = 130, which is why a row is 131 long.
constexpr size_t kHexCharacterColumn = 99;
// How far the delta time of a row looks back for an earlier time stamp.
constexpr int64_t kMaxDeltaLookBack = 10000;
// The stopwatch base is the first time stamp among this many lines.
constexpr int64_t kStopWatchLines = 5001;

}  // namespace

// ---- hex rows ---------------------------------------------------------------------------------

bool CLargeFileView::IsHexMode() const { return m_lineFile != nullptr && m_lineFile->GetFixedRecordMode(); }

// Fills every part of the row itself, flags and marker included, because the same PreparedLine is
// reused and would otherwise keep values from an earlier row.
void CLargeFileView::HexDumpLine(PreparedLine& p, const LineRecord& record, int32_t numberWidth) {
    const ColorRecord& c = m_colorRecord;
    p.negativeDelta = false;
    p.background = record.selected ? c.selectedBg : c.standardBg;
    p.foreground = record.selected ? c.selectedFg : c.standardFg;
    p.deltaText.clear();
    const size_t length = std::min<size_t>(record.length, VirtualLineFile::kRecordSize);
    const uint8_t* bytes = record.text;
    char16_t row[256];
    std::fill(row, row + kHexRowLength, u' ');
    for (size_t k = 0; k < length && bytes; ++k) {
        // Each byte takes three columns, and the second half starts at 50 to leave room for the
        // dash. Byte 15 sits at 45, byte 16 at 50 and byte 31 at 95, so the digits end at 96,
        // short of the characters at 99.
        const size_t at = k < 16 ? 3 * k : 50 + 3 * (k - 16);
        row[at] = kHexDigits[bytes[k] >> 4];
        row[at + 1] = kHexDigits[bytes[k] & 0xF];
        const uint8_t b = bytes[k];
        row[kHexCharacterColumn + k] = b >= 0x1A && b <= 0x7F ? char16_t(b) : u'.';
    }
    // The dash appears just when the second half holds at least one byte; a short last record
    // keeps blanks there.
    if (length > 16) {
        row[48] = u'-';
    }
    p.content.assign(row, kHexRowLength);
    char number[40];
    // Hex rows are numbered by file position, not by line: position 0x1A0 with a width of 8
    // becomes 000001A0. The width is a minimum, so a longer number is not cut.
    std::snprintf(number, sizeof number, "%0*llX", int(std::clamp(numberWidth, 0, 20)),
                  static_cast<unsigned long long>(record.position));
    p.lineNumber.assign(number, number + std::char_traits<char>::length(number));
    p.selected = record.selected;
    p.exactPosition = true;
    p.bookmarked = record.bookmarked;
    p.currentLine = record.focus;
    p.findMatch = record.findMatch;
    p.findExpressionIndex = record.pattern;
    // Four fixed places, so that a flag keeps its column: a current row that is also a match and
    // bookmarked reads >>FB.
    p.marker = u"    ";
    if (p.currentLine) {
        p.marker[0] = p.marker[1] = u'>';
    }
    if (p.findMatch) {
        p.marker[2] = u'F';
    }
    if (p.bookmarked) {
        p.marker[3] = u'B';
    }
    p.runs.clear();
}

// Works on a copy in m_hexCellText, leaving the prepared content as it is. The returned pointer is
// good until the next call changes that string.
const char16_t* CLargeFileView::HexCellText(const std::u16string& content) {
    // The character column keeps the codes from 0x1A up, but the control codes among them have
    // no glyph in any log font and would paint as empty boxes.
    m_hexCellText = content;
    // Starts at the character column, since the columns before it hold nothing but digits, blanks
    // and the dash.
    for (size_t k = kHexCharacterColumn; k < m_hexCellText.size(); ++k) {
        char16_t& c = m_hexCellText[k];
        if (c < 0x20 || c == 0x7F) {
            c = u'.';
        }
    }
    return m_hexCellText.c_str();
}

// The setting is stored even when no file is open. With a file, the mode is switched before the
// line count is read, because the count depends on whether rows are records or lines.
void CLargeFileView::SetHexMode(bool on) {
    if (m_recentFile.get()) {
        m_recentFile.setHexMode(on);
    }
    if (!m_lineFile) {
        return;
    }
    m_lineFile->SetFixedRecordMode(on);
    m_preparedLine = -1;
    SetLineCount(GetLineCount());
    UpdateLineNumberWidth(true);
    // Rows and lines differ in length: the content column follows what is painted from now on.
    m_longestLine = 0;
    m_widestContent = 0;
    if (m_trackLineLength) {
        SizeColumnToDigits(eColumn_Content, 0);
    }
    if (IsWindow()) {
        SendToMainFrame(UpdateLineDetailsMessageId(), 0, GetHwnd().ToLParam());
        InvalidateAll();
    }
}

// Gives the text of a line without markers or number, and an empty string if the line cannot be
// read. In hex mode the digits run together without blanks, so the bytes 0D 0A become 0D0A.
std::u16string CLargeFileView::GetRawLineText(int64_t line) {
    std::u16string text;
    if (!m_lineFile) {
        return text;
    }
    const LineRecord* record = m_lineFile->GetLine(line, false);
    if (!record) {
        return text;
    }
    if (IsHexMode()) {
        const size_t length = std::min<size_t>(record->length, VirtualLineFile::kRecordSize);
        for (size_t k = 0; k < length && record->text; ++k) {
            text += kHexDigits[record->text[k] >> 4];
            text += kHexDigits[record->text[k] & 0xF];
        }
        return text;
    }
    GetLineDisplayText(*record, text, int(m_tabWidth), kMaxRowTextUnits);
    return text;
}

// ---- aliases and the extender -------------------------------------------------------------------

void CLargeFileView::SetAliasSet(const CIStoredAliases& aliases) {
    m_aliasSet = aliases;
    if (m_recentFile.get()) {
        // A null set stores an empty name, so the entry does not hold on to the previous one.
        m_recentFile.setAlias(aliases.get() ? aliases.getName() : u"");
    }
    RebuildAliasList();
}

bool CLargeFileView::HasDisplayLineHandler() const {
    return m_macroConnection && m_macroConnection->runtime && HasMacroHandler(MacroHandler::DisplayLine);
}

// The return value tells whether a handler was called, not whether it gave a text; for that the
// caller has to look at result.
bool CLargeFileView::CallDisplayLine(const std::u16string& text, int64_t line,
                                     std::optional<std::u16string>& result) {
    if (!HasDisplayLineHandler()) {
        return false;
    }
    ViewMacroConnector::CallError error;
    // The old flag is put back instead of false, so a call made from within another macro call
    // does not end the outer one's state.
    const bool before = MacroCallInProgress();
    SetMacroCallInProgress(true);
    result = m_macroConnection->runtime->DisplayLine(m_macroConnection->connectionId, error, text, line);
    SetMacroCallInProgress(before);
    return true;
}

// Takes one of three ways: a hex dump, the whole long line, or the text a macro handler makes of
// it. An unreadable line returns false and leaves m_secondLineInfo alone.
bool CLargeFileView::PrepareSecondLine(int64_t line, bool withShiftedTime) {
    if (!m_lineFile) {
        return false;
    }
    // Not a row in view: the line as a row scrolled to its end shows it.
    const bool whole = !IsHexMode() && !HasDisplayLineHandler();
    const LineRecord* record = m_lineFile->GetLine(
        line, withShiftedTime, whole ? LongLineLengths::ReadBytes(kMaxShownLineUnits) : 0);
    if (!record) {
        return false;
    }
    if (IsHexMode()) {
        HexDumpLine(m_secondLineInfo, *record, m_lineNumberDigits);
        return true;
    }
    if (whole) {
        PrepareRowText(m_secondLineInfo, *record, line, kMaxShownLineUnits);
        return true;
    }
    std::optional<std::u16string> result;
    CallDisplayLine(GetRawLineText(line), line, result);
    // A handler that returns nothing leaves the content as it was.
    if (result) {
        m_secondLineInfo.content = *result;
    }
    return true;
}

// ---- delta times --------------------------------------------------------------------------------

void CLargeFileView::PrepareDeltaTime(PreparedLine& p, int64_t line) {
    if (!m_lineFile || p.timestamp < 0 || !m_lineFile->HasTimePattern()) {
        return;
    }
    m_lineTimeCache[line] = p.timestamp;
    // A fixed base wins; otherwise the row is compared with the closest stamped line above it.
    const int64_t base = m_deltaBase != -1 ? m_deltaBase : PreviousLineTime(line);
    if (base < 0) {
        return;
    }
    FormatDuration(p.timestamp - base, m_lineFile->HasMilliseconds(), m_lineFile->HasMicroseconds(),
                   p.deltaText, true, true, true);
    if (p.timestamp < base) {
        p.negativeDelta = true;
        // Going back in time counts against the file just when neighbours are compared. With a
        // fixed base, rows above that base are negative as a matter of course.
        if (m_deltaBase == -1) {
            m_monotoneTimestamps = false;
        }
    }
}

int64_t CLargeFileView::PreviousLineTime(int64_t line) {
    if (!m_lineFile) {
        return -1;
    }
    const int64_t stop = std::max<int64_t>(0, line - kMaxDeltaLookBack);
    for (int64_t i = line - 1; i >= stop; --i) {
        const auto cached = m_lineTimeCache.find(i);
        if (cached != m_lineTimeCache.end() && cached->second >= 0) {
            return cached->second;
        }
        const LineRecord* record = m_lineFile->GetLine(i, false);
        if (record && record->time >= 0) {
            m_lineTimeCache[i] = record->time;
            return record->time;
        }
    }
    return -1;
}

void CLargeFileView::TrimLineTimeCache() {
    if (m_lineTimeCache.empty() || m_layout.panes.empty()) {
        return;
    }
    const int64_t count = GetLineCount();
    int64_t lowest = INT64_MAX;
    int64_t highest = -1;
    for (const TreeListPane& pane : m_layout.panes) {
        lowest = std::min(lowest, pane.topLine);
        highest = std::max(highest, std::min(pane.topLine + pane.visibleLines, count - 1));
    }
    m_lineTimeCache.erase(m_lineTimeCache.begin(), m_lineTimeCache.lower_bound(lowest - 1));
    m_lineTimeCache.erase(m_lineTimeCache.upper_bound(highest), m_lineTimeCache.end());
}

void CLargeFileView::ToggleDeltaBase() {
    if (!m_lineFile) {
        return;
    }
    const LineRecord* record = m_lineFile->GetLine(GetFocusLine(), false);
    const int64_t time = record ? record->time : -1;
    if (time < 0) {
        return;
    }
    // Compares times, not lines, so choosing another line with the same stamp also clears the
    // base.
    m_deltaBase = m_deltaBase == time ? -1 : time;
    if (m_recentFile.get()) {
        m_recentFile.setStopWatchMode(false);
    }
    m_widestDeltaText = 1;
    m_preparedLine = -1;
    if (IsWindow()) {
        InvalidateAll();
    }
}

void CLargeFileView::ClearDeltaTimeBase() {
    m_deltaBase = -1;
    if (m_recentFile.get()) {
        m_recentFile.setStopWatchMode(false);
    }
    m_widestDeltaText = 1;
    m_preparedLine = -1;
    if (IsWindow()) {
        InvalidateAll();
    }
}

// Without an entry there is nowhere to store the mode, so the call just clears the base.
void CLargeFileView::ToggleStopWatch() {
    const bool on = m_recentFile.get() && !m_recentFile.getStopWatchMode();
    if (m_recentFile.get()) {
        m_recentFile.setStopWatchMode(on);
    }
    if (on) {
        SetStopWatchBase();
        return;
    }
    m_deltaBase = -1;
    m_widestDeltaText = 1;
    m_preparedLine = -1;
    if (IsWindow()) {
        InvalidateAll();
    }
}

void CLargeFileView::SetStopWatchBase() {
    // Hex rows are not log lines, so the mode is switched off again and the base is left
    // untouched.
    if (m_recentFile.get() && m_recentFile.getHexMode()) {
        m_recentFile.setStopWatchMode(false);
        return;
    }
    m_deltaBase = -1;
    if (!m_lineFile) {
        return;
    }
    int64_t base = -1;
    for (int64_t i = 0; i < kStopWatchLines && base < 0; ++i) {
        const LineRecord* record = m_lineFile->GetLine(i, false);
        // A file shorter than the search range ends here, with the base already reset to -1.
        if (!record) {
            return;
        }
        base = record->time;
    }
    if (base < 0) {
        return;
    }
    m_deltaBase = base;
    m_widestDeltaText = 1;
    m_preparedLine = -1;
    if (IsWindow()) {
        InvalidateAll();
    }
}

// ---- settings -----------------------------------------------------------------------------------

void CLargeFileView::ScalePaneSizesForDpi() { vuna::ScalePaneSizesForDpi(m_layout); }

// The value 2 on its own takes a short path that renews the time patterns and nothing else. Other
// values are read as bits: 0x40 adds the tab text, 4 adds the colouring, and any nonzero value
// renews fonts and columns. So 6 is a full update with colouring, not the short path.
void CLargeFileView::UpdateViewSettings(uint32_t flags) {
    const CIAppConfig cfg = Config();
    if (flags == 2) {
        if (m_lineFile && cfg.get()) {
            m_lineFile->SetTimePatterns(cfg.getDateTimePattern());
        }
        return;
    }
    {
        RedrawLock lock;
        BeginRedrawLock(lock, GetHwnd(), true, true, false);
        if ((flags & 0x40) != 0) {
            UpdateTabText(true);
        }
        if (flags != 0) {
            if (viewsupport::TakePaintSwitches(cfg, m_paintSwitches)) {
                ReleasePaintBuffers();
                InvalidateAll();
            }
            ScalePaneSizesForDpi();
            if (m_lineFile && cfg.get()) {
                m_lineFile->SetUpdateInterval(cfg.getUpdateInterval());
                m_lineFile->SetTimePatterns(cfg.getDateTimePattern());
            }
            ApplyFontSettings();
            SetupColumns();
            if ((flags & 4) != 0) {
                UpdateColoring();
                InvalidateAll();
            }
        }
        EndRedrawLock(lock);
    }
    UpdateLineNumberWidth(true);
    UpdateBookmarkMarks();
    // Measured under the old font and columns, so both widths start again from nothing.
    m_longestLine = 0;
    m_widestContent = 0;
    BuildToolbar();
}

}  // namespace vuna

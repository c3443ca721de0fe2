#include <algorithm>
#include <cstdio>

#include "engine/CodePages.h"
#include "engine/LineDisplayText.h"
#include "engine/WildcardToRegex.h"
#include "engine/VirtualLineFile.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/core/TextMetric.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ColorShading.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/ScreenDpi.h"
#include "views/CLargeFileView.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

// A log view wants a monospaced face when the settings name none.
constexpr char16_t kDefaultLogFace[] = u"DejaVu Sans Mono";

}  // namespace

void ReadColoring(ColorRecord& r, const CIVunaColoring& c) {
    if (!c.get()) {
        return;
    }
    const auto col = [](int value) { return plat::ColorRef(uint32_t(value)); };
    r.standardBg = col(c.getStandardBg());
    r.standardFg = col(c.getStandardFg());
    r.selectedBg = col(c.getSelectedBg());
    r.selectedFg = col(c.getSelectedFg());
    r.findMatchBg = col(c.getFindMatchBg());
    r.findMatchFg = col(c.getFindMatchFg());
    r.lineExactBg = col(c.getLineExactBg());
    r.lineExactFg = col(c.getLineExactFg());
    r.lineUnknownBg = col(c.getLineUnknownBg());
    r.lineUnknownFg = col(c.getLineUnknownFg());
    r.quickHighlightBg = col(c.getQuickHighlightBg());
    r.quickHighlightFg = col(c.getQuickHighlightFg());
    r.deltaTimeBg = col(c.getDeltaTimeBg());
    r.deltaTimeFg = col(c.getDeltaTimeFg());
    r.focusLineBg = col(c.getFocusLineBg());
    r.focusLineFg = col(c.getFocusLineFg());
    r.findMatchMarkup = col(c.getFindMatchMarkup());
    r.bookmarkMarkup = col(c.getBookmarkMarkup());
    r.outputWarningBg = col(c.getOutputWarningBg());
    r.outputWarningFg = col(c.getOutputWarningFg());
    r.outputErrorBg = col(c.getOutputErrorBg());
    r.outputErrorFg = col(c.getOutputErrorFg());
    r.outputGoodBg = col(c.getOutputGoodBg());
    r.outputGoodFg = col(c.getOutputGoodFg());
}

// ---- text preparation ---------------------------------------------------------------------------

void CLargeFileView::PrepareLineText(PreparedLine& p, const LineRecord& record, int32_t numberWidth,
                                     const std::vector<std::pair<std::u16string, std::u16string>>& aliasPairs,
                                     size_t maxUnits) {
    const ColorRecord& c = m_colorRecord;
    p.negativeDelta = false;
    p.background = record.selected ? c.selectedBg : c.standardBg;
    p.foreground = record.selected ? c.selectedFg : c.standardFg;
    p.timestamp = record.time;
    p.deltaText.clear();
    GetLineDisplayText(record, p.content, int(m_tabWidth), maxUnits);
    // Each occurrence is replaced once: the search goes on behind the inserted text.
    for (const auto& [text, replace] : aliasPairs) {
        if (!text.empty() && p.content.find(text) != std::u16string::npos) {
            ReplaceAll(p.content, text, replace);
        }
    }
    if (p.content.size() > maxUnits) {
        p.content.resize(maxUnits);
    }
    p.shownUnits = int64_t(p.content.size());
    char number[32];
    std::snprintf(number, sizeof number, "%*llu", int(numberWidth),
                  static_cast<unsigned long long>(record.line + 1));
    p.lineNumber.assign(number, number + std::char_traits<char>::length(number));
    p.selected = record.selected;
    p.exactPosition = record.inAnalysedRegion;
    p.bookmarked = record.bookmarked;
    p.currentLine = record.focus;
    p.findMatch = record.findMatch;
    p.findExpressionIndex = record.pattern;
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

bool CLargeFileView::PrepareLine(int64_t line, bool refresh) {
    if (line == m_preparedLine && !refresh) {
        return true;
    }
    if (!m_lineFile) {
        return false;
    }
    const size_t units = IsHexMode() ? kMaxRowTextUnits : RowTextUnits();
    const LineRecord* record =
        m_lineFile->GetLine(line, m_showChangedTimestamps, LongLineLengths::ReadBytes(units));
    if (!record) {
        m_preparedLine = -1;
        return false;
    }
    ++m_preparedLines;
    if (IsHexMode()) {
        HexDumpLine(m_lineInfo, *record, m_lineNumberDigits);
    } else {
        PrepareRowText(m_lineInfo, *record, line, units);
        PrepareDeltaTime(m_lineInfo, line);
        std::optional<std::u16string> result;
        if (CallDisplayLine(m_lineInfo.content, line, result)) {
            m_lineInfo.content = result ? *result : u"<Extender result is NULL> -- check for exceptions";
        }
    }
    m_preparedLine = line;
    return true;
}

bool CLargeFileView::GetCellInfo(int64_t line, int32_t column, int32_t kind, TreeListCellInfo& cell) {
    if (m_cellLogging) {
        m_cellLog.emplace_back(line, kind);
    }
    // The first cell of a row reads the line again; the others of the row reuse it.
    const bool prepare = line != m_preparedLine || column == 0;
    if (!PrepareLine(line, column == 0)) {
        cell.backColor = m_colorRecord.standardBg;
        return false;
    }
    PreparedLine& p = m_lineInfo;
    const ColorRecord& c = m_colorRecord;
    cell.backColor = p.background;
    cell.textColor = p.foreground;
    if (prepare) {
        ColorLineContent(cell, line);
    }
    // A selected line keeps the selection colours in every cell.
    cell.backColor = p.background;
    cell.textColor = p.foreground;
    cell.runCount = 0;
    cell.runs = nullptr;
    switch (kind) {
        case eColumn_Marker:
            cell.text = p.marker.c_str();
            cell.backColor = p.currentLine ? c.focusLineBg : c.standardBg;
            cell.textColor = p.currentLine ? c.focusLineFg : c.standardFg;
            break;
        case eColumn_LineNumber:
            cell.text = p.lineNumber.c_str();
            cell.backColor = p.exactPosition ? c.lineExactBg : c.lineUnknownBg;
            cell.textColor = p.exactPosition ? c.lineExactFg : c.lineUnknownFg;
            break;
        case eColumn_EventType:
            FillEventTypeCell(line, cell);
            break;
        case eColumn_DeltaTime:
            cell.text = p.deltaText.c_str();
            cell.backColor = c.deltaTimeBg;
            cell.textColor = c.deltaTimeFg;
            cell.format = 2;
            if (int32_t(p.deltaText.size()) > m_widestDeltaText) {
                m_widestDeltaText = int32_t(p.deltaText.size());
                if (IsWindow()) {
                    plat::PostMessage(GetHwnd(), UpdateColumnSizeMessageId(), plat::WParam(m_widestDeltaText),
                                      0);
                }
            }
            break;
        case eColumn_Content:
            cell.text = IsHexMode() ? HexCellText(p.content) : p.content.c_str();
            cell.runCount = int32_t(p.runs.size());
            cell.runs = p.runs.empty() ? nullptr : p.runs.data();
            if (m_trackLineLength) {
                const int64_t shown = IsHexMode() ? int64_t(p.content.size()) : p.shownUnits;
                const bool wider = MeasureWiderContent(cell.text, shown);
                const bool longer = shown > m_longestLine;
                if (longer) {
                    m_longestLine = int32_t(std::min<int64_t>(shown, INT32_MAX));
                }
                if ((longer || wider) && IsWindow()) {
                    plat::PostMessage(GetHwnd(), UpdateLineLengthMessageId(), plat::WParam(m_longestLine), 0);
                }
            }
            break;
        default:
            return false;
    }
    if (m_flashCount > 0 && m_flashLines.count(line) != 0) {
        const int32_t shade = int32_t(m_flashCount);
        cell.backColor = ShadeColor(cell.backColor, shade);
        cell.textColor = ShadeColor(cell.textColor, shade);
        if (cell.runCount > 0) {
            m_cellRuns.assign(p.runs.begin(), p.runs.end());
            for (TreeListTextRun& run : m_cellRuns) {
                run.backColor = ShadeColor(run.backColor, shade);
                run.textColor = ShadeColor(run.textColor, shade);
            }
            cell.runs = m_cellRuns.data();
        }
    }
    return true;
}

std::vector<std::u16string> CLargeFileView::GetCellTexts(int64_t line) {
    std::vector<std::u16string> texts;
    for (const int32_t kind :
         {int32_t(eColumn_Marker), int32_t(eColumn_LineNumber), int32_t(eColumn_Content)}) {
        TreeListCellInfo cell;
        if (!GetCellInfo(line, kind == eColumn_Marker ? 0 : 1, kind, cell)) {
            return {};
        }
        texts.emplace_back(cell.text ? cell.text : u"");
    }
    return texts;
}

std::u16string CLargeFileView::GetDeltaText(int64_t line) {
    TreeListCellInfo cell;
    if (!GetCellInfo(line, 0, eColumn_DeltaTime, cell)) {
        return {};
    }
    return cell.text ? cell.text : u"";
}

size_t CLargeFileView::RowTextUnits() const { return LongLineLengths::RowUnits(m_layout); }

int64_t CLargeFileView::FullLineUnits(int64_t line, int64_t position, int64_t recordUnits, bool wide) {
    if (!m_lineFile) {
        return recordUnits;
    }
    LongLineLengths::Source source;
    source.line = line;
    source.position = position;
    source.recordUnits = recordUnits;
    source.wide = wide;
    return m_lineLengths.FullUnits(*m_lineFile, GetLineCount(), source);
}

void CLargeFileView::PrepareRowText(PreparedLine& p, const LineRecord& record, int64_t line, size_t units) {
    const LongLineLengths::Source source = LongLineLengths::SourceOf(record, line);
    PrepareLineText(p, record, m_lineNumberDigits, m_aliasPairs, units);
    // The record is not used past here: finding the line's end may read another block.
    const LongLineLengths::Shown shown =
        m_lineLengths.EndRowText(*m_lineFile, GetLineCount(), source, units, p.content);
    p.shownUnits = shown.units;
    // The extent followed an estimate of this line that its end now corrects: End lands there.
    if (shown.estimate > 0 && m_trackLineLength && shown.estimate >= m_longestLine &&
        shown.units < m_longestLine) {
        m_longestLine = int32_t(std::min<int64_t>(shown.units, INT32_MAX));
        // A proportional face counted the estimate at the average width too.
        const int64_t cw = m_layout.averageCharWidth;
        if (!m_layout.exactCharCells &&
            m_widestContent == std::min<int64_t>(shown.estimate * cw, INT32_MAX)) {
            m_widestContent = int32_t(std::min<int64_t>(shown.units * cw, INT32_MAX));
        }
        if (IsWindow()) {
            plat::PostMessage(GetHwnd(), UpdateLineLengthMessageId(), plat::WParam(m_longestLine), 0);
        }
    }
}

bool CLargeFileView::MeasureWiderContent(std::u16string_view text, int64_t units) {
    // Whole-pixel cells make characters x cell exact; a proportional face is measured, but only a
    // text that could be wider than the widest so far (no letter is twice the average wide).
    const int32_t cw = m_layout.averageCharWidth;
    units = std::max(units, int64_t(text.size()));
    if (m_layout.exactCharCells || cw <= 0 || units * 2 * cw <= m_widestContent) {
        return false;
    }
    // A long row, or one prepared only as far as the view shows, is not measured: its characters
    // count at the average width.
    if (units > int64_t(text.size()) || text.size() > size_t(LongLineLengths::kWholeRecordUnits)) {
        const int64_t estimate = std::min<int64_t>(units * cw, INT32_MAX);
        if (estimate <= m_widestContent) {
            return false;
        }
        m_widestContent = int32_t(estimate);
        return true;
    }
    int32_t width = 0;
    if (plat::DeviceContext* dc = plat::GetDC(GetHwnd())) {
        const plat::HFont previous =
            m_viewFont && *m_viewFont ? dc->SelectObject(*m_viewFont) : plat::HFont{};
        plat::Size extent;
        if (dc->GetTextExtentPoint32(text, &extent)) {
            width = extent.cx;
        }
        if (m_viewFont && *m_viewFont) {
            dc->SelectObject(previous);
        }
        plat::ReleaseDC(GetHwnd(), dc);
    }
    if (width <= m_widestContent) {
        return false;
    }
    m_widestContent = width;
    return true;
}

void CLargeFileView::SetCellLogging(bool on) {
    m_cellLogging = on;
    m_cellLog.clear();
}

// ---- colours, fonts and metrics -------------------------------------------------------------------

void CLargeFileView::ApplyFontSettings() {
    if (!IsWindow()) {
        return;
    }
    const CIAppConfig cfg = Config();
    const CIAppearance appearance = cfg.get() ? cfg.getAppearance() : CIAppearance();
    const CIFontConfig fontConfig = appearance.get() ? appearance.getLogWindowFont() : CIFontConfig();
    std::u16string face = fontConfig.get() ? std::u16string(fontConfig.getFaceName()) : u"";
    if (face.empty()) {
        face = kDefaultLogFace;
    }
    const uint32_t points = uint32_t(std::max(fontConfig.get() ? fontConfig.getSize() : 9, 1));
    const int32_t weight = fontConfig.get() ? fontConfig.getWeight() : 400;
    const bool italic = fontConfig.get() && fontConfig.getItalic();
    AppearanceManager& manager = AppearanceManager::GetInstance();
    plat::HFont* font = manager.GetFont(face, points, weight, italic);
    if (!font) {
        font = manager.GetDefaultFont();
    }
    if (plat::DeviceContext* dc = plat::GetDC(GetHwnd())) {
        const plat::HFont previous = font && *font ? dc->SelectObject(*font) : plat::HFont{};
        plat::TextMetric metrics;
        if (dc->GetTextMetrics(&metrics) && metrics.aveCharWidth > 0) {
            m_averageCharWidth = metrics.aveCharWidth;
            m_doubleCharWidth = 2 * metrics.aveCharWidth;
        }
        if (font && *font) {
            dc->SelectObject(previous);
        }
        plat::ReleaseDC(GetHwnd(), dc);
    }
    SetFont(font);
    m_defaultFont = manager.GetDefaultFont();
    m_rowMetricsValid = false;
    UpdateRowMetrics();
    InvalidateAll();
    plat::PostMessage(GetHwnd(), UpdateColumnSizeMessageId(), plat::WParam(m_widestDeltaText), 1);
}

void CLargeFileView::SetFont(plat::HFont* font) {
    m_viewFont = font;
    if (!m_defaultFont) {
        m_defaultFont = font;
    }
    m_rowMetricsValid = false;
    m_charWidthCache = -1;
    m_widestContent = 0;
    // The template drops the cached paint content and measures the rows again.
    ApplyFont(font);
    UpdateRowMetrics();
    InvalidateAll();
}

void CLargeFileView::UpdateRowMetrics() {
    if (!m_rowMetricsValid) {
        const ScreenDpi& dpi = AppearanceManager::GetInstance().GetScreenDpi();
        m_margin = plat::MulDiv(6, dpi.horizontal, 96);
        // The view's rows sit 2 pixels closer than the template's.
        m_layout.lineSpacing = -2;
        m_metricsValid = false;
        m_rowMetricsValid = true;
    }
    InitializeMetrics();
}

void CLargeFileView::SetColumnWidth(int32_t column, int32_t width) {
    if (column < 0 || size_t(column) >= m_layout.columns.size()) {
        return;
    }
    const int32_t stored = width + 2 * m_margin;
    if (m_layout.columns[size_t(column)].width == stored) {
        return;
    }
    TreeListControlCore::SetColumnWidth(column, stored);
    UpdateLayout(-1, false);
    InvalidateAll();
}

void CLargeFileView::ResizeDraggedColumn(int32_t column, int32_t width, bool start) {
    auto& columns = m_layout.columns;
    if (column < 0 || size_t(column) >= columns.size()) {
        return;
    }
    const bool hasNext = size_t(column) + 1 < columns.size();
    if (start || m_dragStartWidth < 0) {
        m_dragStartWidth = columns[size_t(column)].width;
        m_dragStartNextWidth = hasNext ? columns[size_t(column) + 1].width : 0;
    }
    columns[size_t(column)].width = width;
    // Measured from the drag's start, so that a drag out and back leaves the next column as it was.
    if (hasNext && columns[size_t(column) + 1].stretch == 0) {
        const int32_t floor = std::min(m_dragStartNextWidth, OwnColumnWidth(column + 1));
        columns[size_t(column) + 1].width =
            std::max(m_dragStartNextWidth - (width - m_dragStartWidth), floor);
    }
    ColumnWidthsChanged();
}

int32_t CLargeFileView::OwnColumnWidth(int32_t column) {
    if (column < 0 || size_t(column) >= m_layout.columns.size() || !IsWindow()) {
        return 0;
    }
    int32_t digits = 0;
    switch (m_layout.columns[size_t(column)].id) {
        case eColumn_Marker:
            digits = 4;
            break;
        case eColumn_LineNumber:
            digits = m_lineNumberDigits;
            break;
        case eColumn_DeltaTime:
            digits = m_widestDeltaText;
            break;
        case eColumn_Content:
            if (!m_trackLineLength) {
                const CIAppConfig cfg = Config();
                return (cfg.get() ? cfg.getPageWidth() : 0) + 2 * m_margin;
            }
            digits = m_longestLine;
            break;
        default:
            return 0;
    }
    return ColumnWidthForDigits(column, digits) + 2 * m_margin;
}

bool CLargeFileView::SetRowDrawLog(plat::DrawLog* log) {
    bool any = false;
    if (m_memDC) {
        m_memDC->SetDrawLog(log);
        any = true;
    }
    for (PaintBuffer* b = m_bufferTail; b; b = b->next) {
        if (b->memoryDC) {
            b->memoryDC->SetDrawLog(log);
            any = true;
        }
    }
    return any;
}

std::pair<size_t, size_t> CLargeFileView::RowBufferContexts() const {
    std::pair<size_t, size_t> counts{0, 0};
    for (const PaintBuffer* b = m_bufferTail; b; b = b->next) {
        ++counts.first;
        counts.second += b->memoryDC != nullptr;
    }
    return counts;
}

PaintBuffer* CLargeFileView::PaintRow(const plat::Rect&, int64_t line) {
    // The cached line times follow what the panes show.
    TrimLineTimeCache();
    PaintBuffer* buffer = PaintLineToBuffer(line);
    // The template measures the font's character width on its first row.
    if (m_charWidthCache < 0 && m_layout.averageCharWidth > 0) {
        m_charWidthCache = m_layout.averageCharWidth;
    }
    return buffer;
}

}  // namespace vuna

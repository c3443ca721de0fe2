#include "views/CFindMatchView.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>

#include "config/AppConfigRoot.h"
#include "engine/FindMatch.h"
#include "engine/FormatDuration.h"
#include "engine/LineDisplayText.h"
#include "engine/LineRecord.h"
#include "engine/VirtualLineFile.h"
#include "ViewSupport.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ScreenDpi.h"
#include "toolkit/FormatString.h"
#include "views/CLargeFileView.h"
#include "views/PaneSizes.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

std::atomic<int32_t> g_paneNumber{0};

constexpr char16_t kDefaultFace[] = u"DejaVu Sans Mono";
constexpr int32_t kFormatLeft = 0;
constexpr int32_t kFormatRight = 2;

CIAppConfig Config() {
    if (ViewHost* host = GetViewHost()) {
        return host->AppConfig();
    }
    return config::GetAppConfigRoot();
}

CIAppearance Appearance() {
    const CIAppConfig cfg = Config();
    return cfg.get() ? cfg.getAppearance() : CIAppearance();
}

bool ShowDeltaTimeStamps() {
    const CIAppearance appearance = Appearance();
    return !appearance.get() || appearance.getShowDeltaTimeStamps();
}

int32_t DigitsOf(long long value) {
    char buffer[32];
    return std::snprintf(buffer, sizeof buffer, "%lld", value);
}

std::u16string NumberText(long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

plat::MsgId CFindMatchView::SelectLineMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CFindMatchView::SelectLine");
    return id;
}

plat::MsgId CFindMatchView::UpdateContentMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CFindMatchView::UpdateContent");
    return id;
}

plat::MsgId CFindMatchView::UpdateColumnSizeMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CFindMatchView::UpdateColumnSize");
    return id;
}

plat::MsgId CFindMatchView::HasContentMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CFindMatchView::HasContent");
    return id;
}

plat::MsgId CFindMatchView::UpdateAllViewsMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UpdateAllViews");
    return id;
}

CFindMatchView::CFindMatchView(VirtualLineFile* const& lineFileHolder, const ColorRecord& colors)
    : m_lineFileHolder(lineFileHolder), m_colors(colors) {
    m_caption = FormatString(u"Client %d", g_paneNumber++);
    // Rows are runs of text in the colours the cells give, as in the log view.
    m_simpleTextRows = true;
    m_themeCellColours = false;
}

CFindMatchView::~CFindMatchView() = default;

plat::Hwnd CFindMatchView::Create(plat::Hwnd parent) {
    return TreeListControlCore::Create(parent, {0, 0, 0, 0}, {},
                                       plat::WS_CHILD | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN);
}

void CFindMatchView::SetWindows(plat::Hwnd logView, plat::Hwnd fileView) {
    m_logViewWindow = logView;
    m_fileViewWindow = fileView;
}

// ---- font and columns ---------------------------------------------------------------------------

void CFindMatchView::ApplyFont() {
    const CIAppearance appearance = Appearance();
    const CIFontConfig fontConfig = appearance.get() ? appearance.getLogWindowFont() : CIFontConfig();
    std::u16string face = fontConfig.get() ? std::u16string(fontConfig.getFaceName()) : u"";
    if (face.empty()) {
        face = kDefaultFace;
    }
    const uint32_t points = uint32_t(std::max(fontConfig.get() ? fontConfig.getSize() : 9, 1));
    const int32_t weight = fontConfig.get() ? fontConfig.getWeight() : 400;
    const bool italic = fontConfig.get() && fontConfig.getItalic();
    AppearanceManager& manager = AppearanceManager::GetInstance();
    plat::HFont* font = manager.GetFont(face, points, weight, italic);
    if (!font) {
        font = manager.GetDefaultFont();
    }
    m_font = font;
    // Resets the row metrics and the measured character width for the new font.
    SetFont(font);
    InvalidateAll();
}

int32_t CFindMatchView::WidthOfChars(int32_t chars) {
    return std::max(chars, 0) * AverageCharWidth() + 2 * m_layout.cellInset;
}

int32_t CFindMatchView::ColumnIndexOf(int32_t kind) const {
    for (size_t i = 0; i < m_layout.columns.size(); ++i) {
        if (m_layout.columns[i].id == kind) {
            return int32_t(i);
        }
    }
    return -1;
}

bool CFindMatchView::SetColumnChars(int32_t kind, int32_t chars) {
    const int32_t index = ColumnIndexOf(kind);
    if (index < 0) {
        return false;
    }
    const int32_t width = WidthOfChars(chars);
    if (m_layout.columns[size_t(index)].width == width) {
        return false;
    }
    SetColumnWidth(index, width);
    UpdateLayout(-1, false);
    return true;
}

void CFindMatchView::AddDeltaColumn(int32_t position) {
    AddColumn(u"Deltas", WidthOfChars(m_deltaWidth), eColumn_Delta, kFormatRight, -1, position, 0);
}

void CFindMatchView::InitColumns() {
    ApplyFont();
    WidthOfChars(0);
    m_showDeltas = ShowDeltaTimeStamps();
    AddColumn(u"Line numbers", WidthOfChars(1), eColumn_MatchNumber, kFormatRight, -1, -1, 0);
    AddColumn(u"Line numbers", WidthOfChars(1), eColumn_FileLine, kFormatRight, -1, -1, 0);
    if (m_showDeltas) {
        AddDeltaColumn(-1);
    }
    AddColumn(u"Find matches", kTextColumnWidth, eColumn_Text, kFormatLeft, -1, -1, 0);
    UpdateLayout(-1, false);
}

void CFindMatchView::ScalePaneSizesForDpi() { vuna::ScalePaneSizesForDpi(m_layout); }

void CFindMatchView::OnUpdateViewSettings() {
    const CIAppConfig cfg = Config();
    if (viewsupport::TakePaintSwitches(cfg, m_paintSwitches)) {
        ReleasePaintBuffers();
        InvalidateAll();
    }
    ScalePaneSizesForDpi();
    // A page width of 0 stands for none: the text column then keeps its width rather than vanish.
    const int32_t pageWidth = cfg.get() ? cfg.getPageWidth() : 0;
    if (pageWidth > 0 && !m_layout.columns.empty()) {
        SetColumnWidth(int32_t(m_layout.columns.size()) - 1, pageWidth);
        UpdateLayout(-1, false);
    }
    const bool wanted = ShowDeltaTimeStamps();
    if (wanted != m_showDeltas) {
        const int32_t index = ColumnIndexOf(eColumn_Delta);
        if (index >= 0) {
            m_layout.columns.erase(m_layout.columns.begin() + index);
            UpdateLayout(-1, false);
            InvalidateAll();
        } else {
            // After the match number, before the file line.
            AddDeltaColumn(1);
        }
        m_showDeltas = wanted;
    }
    ApplyFont();
    // The new font measures another character width.
    SetColumnChars(eColumn_MatchNumber, DigitsOf(m_layout.lineCount + 1));
    SetColumnChars(eColumn_FileLine, m_lineNumberWidth);
    SetColumnChars(eColumn_Delta, m_deltaWidth);
    InvalidateAll();
}

void CFindMatchView::OnUpdateColumnSize(plat::WParam which) {
    if (which == 1) {
        SetColumnChars(eColumn_FileLine, m_lineNumberWidth);
    } else if (which == 2 && m_showDeltas) {
        SetColumnChars(eColumn_Delta, m_deltaWidth);
        if (IsWindow()) {
            plat::UpdateWindow(GetHwnd());
        }
    }
    InvalidateAll();
}

void CFindMatchView::ZoomFont(bool larger) {
    const CIAppearance appearance = Appearance();
    CIFontConfig fontConfig = appearance.get() ? appearance.getLogWindowFont() : CIFontConfig();
    if (!fontConfig.get()) {
        return;
    }
    const int32_t size = std::clamp(fontConfig.getSize() + (larger ? 1 : -1), kMinFontSize, kMaxFontSize);
    fontConfig.setSize(size);
    ViewHost* host = GetViewHost();
    if (const plat::Hwnd frame = host ? host->MainWindow() : plat::Hwnd{}) {
        plat::PostMessage(frame, UpdateAllViewsMessageId(), 0, 0);
    }
}

// ---- content ------------------------------------------------------------------------------------

void CFindMatchView::UpdateContent() {
    VirtualLineFile* file = m_lineFileHolder;
    const int64_t oldCount = m_layout.lineCount;
    const int64_t count = file ? file->GetFindMatchCount() : 0;
    bool lastVisible = false;
    for (const TreeListPane& pane : m_layout.panes) {
        lastVisible = lastVisible || (oldCount - 1 >= pane.topLine &&
                                      oldCount - 1 < pane.topLine + pane.visibleLinesPartial);
    }
    if (lastVisible || m_layout.panes.empty()) {
        SetLineCount(count);
    } else {
        const size_t active =
            size_t(std::clamp<int64_t>(m_layout.activePane, 0, int64_t(m_layout.panes.size()) - 1));
        m_layout.panes[active].followEnd = false;
        const int64_t top = m_layout.panes[active].topLine;
        SetLineCount(count);
        SetTopLine(top, int32_t(active));
    }
    if (count > 0) {
        SetColumnChars(eColumn_MatchNumber, DigitsOf(count + 1));
        const int32_t digits = DigitsOf(file->GetFindMatchLine(count - 1) + 1);
        SetColumnChars(eColumn_FileLine, digits);
        if (digits != m_lineNumberWidth) {
            m_lineNumberWidth = digits;
            if (IsWindow()) {
                plat::PostMessage(GetHwnd(), UpdateColumnSizeMessageId(), 1, 0);
            }
        }
    }
    if (m_currentMatch >= count) {
        m_currentMatch = count - 1;
    }
    m_timeStampCache.clear();
    InvalidateAll();
    if (IsWindow()) {
        plat::InvalidateRect(GetHwnd(), nullptr, true);
    }
    if ((oldCount == 0) != (count == 0) && m_fileViewWindow) {
        plat::SendMessage(m_fileViewWindow, HasContentMessageId(), 0, 0);
    }
}

void CFindMatchView::InvalidateMatch(int64_t index) {
    if (index >= 0) {
        InvalidateLine(index, -1);
    }
}

void CFindMatchView::SelectLine(int64_t index, bool notify) {
    InvalidateMatch(m_currentMatch);
    const int64_t count = m_layout.lineCount;
    m_currentMatch = count > 0 ? std::clamp<int64_t>(index, 0, count - 1) : -1;
    InvalidateMatch(m_currentMatch);
    if (m_currentMatch >= 0) {
        EnsureLineVisible(m_currentMatch, -1);
    }
    VirtualLineFile* file = m_lineFileHolder;
    if (m_currentMatch >= 0 && notify && file && m_logViewWindow) {
        plat::SendMessage(m_logViewWindow, vuna::SelectLineMessageId(), 1,
                          plat::LParam(file->GetFindMatchLine(m_currentMatch)));
    }
    if (IsWindow()) {
        plat::UpdateWindow(GetHwnd());
    }
}

void CFindMatchView::TrimTimeStampCache(int64_t keptFrom) {
    if (m_layout.panes.empty()) {
        return;
    }
    int64_t firstVisible = INT64_MAX;
    int64_t lastVisible = -1;
    for (const TreeListPane& pane : m_layout.panes) {
        firstVisible = std::min(firstVisible, pane.topLine);
        lastVisible = std::max(lastVisible, pane.topLine + std::max(pane.visibleLinesPartial, 1) - 1);
    }
    const int64_t below = keptFrom < firstVisible ? keptFrom : firstVisible - 1;
    m_timeStampCache.erase(m_timeStampCache.begin(), m_timeStampCache.lower_bound(below));
    m_timeStampCache.erase(m_timeStampCache.upper_bound(std::max(lastVisible, keptFrom)),
                           m_timeStampCache.end());
}

int64_t CFindMatchView::PreviousTimeStamp(int64_t index) {
    VirtualLineFile* file = m_lineFileHolder;
    for (int64_t j = index - 1; j >= 0 && file; --j) {
        int64_t time = -1;
        const auto it = m_timeStampCache.find(j);
        if (it != m_timeStampCache.end()) {
            time = it->second;
        } else {
            const LineRecord* record = file->GetLine(file->GetFindMatchLine(j));
            time = record ? record->time : -1;
            m_timeStampCache[j] = time;
        }
        if (time >= 0) {
            TrimTimeStampCache(j);
            return time;
        }
    }
    return -1;
}

bool CFindMatchView::GetCellText(int64_t index, int32_t, int32_t kind, TreeListCellInfo& cell) {
    VirtualLineFile* file = m_lineFileHolder;
    if (!file || index < 0 || index >= file->GetFindMatchCount()) {
        return false;
    }
    const int64_t line = file->GetFindMatchLine(index);
    const size_t units = LongLineLengths::RowUnits(m_layout);
    const LineRecord* record =
        line >= 0 ? file->GetLine(line, false, LongLineLengths::ReadBytes(units)) : nullptr;
    if (!record) {
        // A line that cannot be read shows nothing; deltas look further back past it.
        return false;
    }
    const bool exact = record->inAnalysedRegion;
    const int64_t time = record->time;
    m_lineText.clear();
    // The text column shows a long line as a row of the log view does.
    GetLineDisplayText(*record, m_lineText, 4, units);
    m_lineLengths.EndRowText(*file, int64_t(file->GetLineCount()), LongLineLengths::SourceOf(*record, line),
                             units, m_lineText);
    m_lineNumberText = NumberText(line + 1);
    m_deltaText.clear();
    if (kind == eColumn_Delta) {
        bool known = false;
        int64_t delta = 0;
        if (file->IsDeltaResult()) {
            // The results of a delta-time search carry their delta; a negative one is none.
            delta = file->GetFindMatch(index).column;
            known = delta >= 0;
        } else if (time >= 0) {
            m_timeStampCache[index] = time;
            const int64_t previous = PreviousTimeStamp(index);
            known = previous >= 0;
            delta = time - previous;
        }
        if (known) {
            FormatDuration(delta, file->HasMilliseconds(), false, m_deltaText, true, true, true);
        }
    }
    cell.selected = index == m_currentMatch ? 1 : 0;
    switch (kind) {
        case eColumn_MatchNumber:
            m_matchNumberText = NumberText(index + 1);
            cell.text = m_matchNumberText.c_str();
            cell.backColor = m_colors.standardBg;
            cell.textColor = m_colors.standardFg;
            break;
        case eColumn_FileLine:
            cell.text = m_lineNumberText.c_str();
            cell.backColor = exact ? m_colors.lineExactBg : m_colors.lineUnknownBg;
            cell.textColor = exact ? m_colors.lineExactFg : m_colors.lineUnknownFg;
            break;
        case eColumn_Delta:
            if (int32_t(m_deltaText.size()) > m_deltaWidth) {
                m_deltaWidth = int32_t(m_deltaText.size());
                if (IsWindow()) {
                    plat::PostMessage(GetHwnd(), UpdateColumnSizeMessageId(), 2, 0);
                }
            }
            cell.text = m_deltaText.c_str();
            cell.backColor = m_colors.deltaTimeBg;
            cell.textColor = m_colors.deltaTimeFg;
            break;
        case eColumn_Text:
            cell.text = m_lineText.c_str();
            cell.backColor = m_colors.standardBg;
            cell.textColor = m_colors.standardFg;
            break;
        default:
            return false;
    }
    return true;
}

// ---- input and messages -------------------------------------------------------------------------

bool CFindMatchView::HandleListEvent(TreeListEvent& event) {
    if (event.kind == TreeListEventKind::LeftDown) {
        if (event.line >= 0 && event.line < m_layout.lineCount) {
            SelectLine(event.line, true);
        }
        return true;
    }
    if (event.kind != TreeListEventKind::KeyDown) {
        return true;
    }
    const int64_t visible = m_layout.panes.empty()
                                ? 1
                                : m_layout
                                      .panes[size_t(std::clamp<int64_t>(m_layout.activePane, 0,
                                                                        int64_t(m_layout.panes.size()) - 1))]
                                      .visibleLines;
    int64_t target = 0;
    switch (uint32_t(event.value)) {
        case plat::VK_PRIOR:
            target = m_currentMatch - visible;
            break;
        case plat::VK_NEXT:
            target = m_currentMatch + visible;
            break;
        case plat::VK_END:
            target = m_layout.lineCount - 1;
            break;
        case plat::VK_HOME:
            target = 0;
            break;
        case plat::VK_UP:
            target = m_currentMatch - 1;
            break;
        case plat::VK_DOWN:
            target = m_currentMatch + 1;
            break;
        default:
            return false;
    }
    SelectLine(target, true);
    return true;
}

bool CFindMatchView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                          plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId == 0) {
        if (msg == SelectLineMessageId()) {
            SelectLine(int64_t(lParam), wParam != 0);
            result = 0;
            return true;
        }
        if (msg == UpdateViewSettingsMessageId()) {
            OnUpdateViewSettings();
            result = 1;
            return true;
        }
        if (msg == UpdateContentMessageId()) {
            UpdateContent();
            result = 0;
            return true;
        }
        if (msg == UpdateColumnSizeMessageId()) {
            OnUpdateColumnSize(wParam);
            result = 0;
            return true;
        }
    }
    if (Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId)) {
        return true;
    }
    if (mapId == 0 && msg == plat::WM_MOUSEWHEEL) {
        // The list leaves the wheel with Ctrl (and without Shift) to its owner: the font size.
        ZoomFont(int16_t(plat::HiWord(uintptr_t(wParam))) > 0);
        result = 0;
        return true;
    }
    return false;
}

}  // namespace vuna

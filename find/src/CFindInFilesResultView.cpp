#include "find/CFindInFilesResultView.h"

#include <algorithm>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "engine/internal/SplitString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/PostedRecord.h"
#include "platform/windows/Window.h"
#include "toolkit/ColorShading.h"
#include "toolkit/FormatString.h"
#include "views/FrameNotification.h"
#include "views/PaneOutput.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

constexpr int32_t kAlignment = 3;
constexpr int32_t kFindEndedNotify = -2191;
constexpr plat::WParam kCopySelected = 1;
constexpr plat::WParam kCopyTextOnly = 2;

CIAppearance Appearance() {
    ViewHost* host = GetViewHost();
    const CIAppConfig config = host ? host->AppConfig() : config::GetAppConfigRoot();
    return config.get() ? config.getAppearance() : CIAppearance();
}

bool IsZero(const FindViewId& id) {
    return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
}

uint64_t MatchCountOf(const FindFileResult& result) {
    return result.IsCountOnly() ? result.GetMatchCount() : uint64_t(result.GetMatchEntryCount());
}

}  // namespace

plat::MsgId FindInFilesIntermediateMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"FindInFilesResultView::Intermediate");
    return id;
}

plat::MsgId FindInFilesFinalMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"FindInFilesResultView::Final");
    return id;
}

std::u16string CFindInFilesResultView::SingleFileResult::GetLineText(size_t match) {
    if (!fileResult || match >= fileResult->GetMatchEntryCount()) return {};
    if (!linesRead) {
        fileResult->ReadMatchLines(lines);
        linesRead = true;
    }
    if (fileResult->IsWideText()) return fileResult->WideLineText(lines, match);
    // Invalid bytes become replacement characters; the text ends where the block says.
    return Orvik::fromUtf8(fileResult->NarrowLineText(lines, match));
}

CFindInFilesResultView::CFindInFilesResultView() : COutputView<CFindInFilesResultView>(u"Find in files") {
    // The limits of a view made before any search.
    m_findParameters.maxMatches = 1000;
    m_findParameters.secondLimit = 1000;
}

CFindInFilesResultView::~CFindInFilesResultView() {
    m_results.clear();
    m_resultSet.reset();
}

// ---- the search's side ----

void CFindInFilesResultView::RegisterOpenView(const std::u16string& path, const FindViewId& id) {
    m_viewIdsByPath[path].insert(id);
}

void CFindInFilesResultView::SetDescription(const std::u16string& text) {
    // Nothing of the previous search's description survives into this one's summary.
    m_searchWord.clear();
    m_searchText.clear();
    m_searchLocation.clear();
    std::vector<std::u16string> parts;
    SplitString(parts, text, u" ", 1);
    if (!parts.empty()) m_searchWord = parts[0];
    if (parts.size() == 2) {
        const std::u16string& rest = parts[1];
        // "for "abc" in "/logs/*.log"", "for "abc" (match case) in "/logs/*.log"" or
        // "for "abc" in all open files": the location follows the last " in " after the text.
        const size_t lastQuoteBeforeIn = rest.rfind(u"\" in ");
        const size_t optionsEnd = rest.rfind(u") in ");
        size_t at = std::u16string::npos;
        if (lastQuoteBeforeIn != std::u16string::npos && rest.find(u"\" in \"") != std::u16string::npos) {
            at = rest.find(u"\" in \"") + 1;
        } else if (optionsEnd != std::u16string::npos) {
            at = optionsEnd + 1;
        } else {
            at = lastQuoteBeforeIn == std::u16string::npos ? std::u16string::npos : lastQuoteBeforeIn + 1;
        }
        if (at != std::u16string::npos) {
            std::u16string location = rest.substr(at + 4);
            if (!location.empty() && location.front() == u'"') location.erase(0, 1);
            m_searchLocation = location;
            const std::u16string head = rest.substr(0, at);
            const size_t open = head.find(u'"');
            const size_t close = head.rfind(u'"');
            if (open != std::u16string::npos && close > open)
                m_searchText = head.substr(open + 1, close - open - 1);
        }
    }
    SetToolbarText(text);
}

void CFindInFilesResultView::SetFindParameters(const FindParameters& parameters) {
    m_findParameters = parameters;
    m_highlighters.clear();
    const plat::ColorRef back = ShadeColor(m_colors.findMatchBg, kMatchShade);
    for (const FindExpression& e : m_findParameters.expressions) {
        ColorMatcher m;
        m.Prepare(e.text, e.type, e.matchCase);
        m.background = back;
        m.foreground = m_colors.findMatchFg;
        m.selectedBackground = m_colors.selectedBg;
        m.selectedForeground = m_colors.selectedFg;
        // The first match only, never the whole line.
        m.inlineRun = true;
        m.allMatches = false;
        m.fullLine = false;
        m_highlighters.push_back(std::move(m));
    }
}

void CFindInFilesResultView::Clear() {
    SetToolbarText({});
    m_results.clear();
    m_rowStarts.clear();
    TreeListSelectionHandler<CFindInFilesResultView>::Clear();
    m_resultSet.reset();
    SetLineCount(0);
    m_viewIdsByPath.clear();
    SetFollowEnd(true);
    if (IsWindow()) InvalidateAll();
}

uint32_t CFindInFilesResultView::BeginSearch() { return ++m_search; }

void CFindInFilesResultView::SetResultSet(std::unique_ptr<FindInFilesResultSet> results) {
    m_resultSet = std::move(results);
}

void CFindInFilesResultView::OnFileResult(const FindFileResult& result) {
    m_countOnly = result.IsCountOnly();
    const auto found = m_viewIdsByPath.find(result.GetPath());
    if (found == m_viewIdsByPath.end() || found->second.empty()) {
        AddFileResult(result, FindViewId{});
        return;
    }
    // Copied: asking the frame for a title must not see the set change under the loop.
    const std::set<FindViewId> ids = found->second;
    for (const FindViewId& id : ids) AddFileResult(result, id);
}

void CFindInFilesResultView::AddFileResult(const FindFileResult& result, const FindViewId& id) {
    std::u16string displayPath = result.GetPath();
    if (!IsZero(id)) {
        displayPath = m_frame ? m_frame->GetViewTitleById(id) : std::u16string();
        if (displayPath.empty()) return;
    }
    auto single = std::make_shared<SingleFileResult>();
    single->fileResult = &result;
    single->viewId = id;
    single->fileName = ::FileSystem::getFileName(displayPath);
    single->displayPath = std::move(displayPath);
    single->stoppedEarly = result.IsStoppedEarly();
    m_results.push_back(std::move(single));
    const int64_t rows = m_layout.lineCount;
    if (m_countOnly) {
        SetLineCount(rows + 1);
    } else {
        m_rowStarts.push_back(rows);
        SetLineCount(rows + int64_t(MatchCountOf(result)));
    }
}

std::u16string CFindInFilesResultView::FormatElapsed(double seconds) {
    if (seconds >= 1) {
        const int whole = int(seconds);
        return FormatString(u"%d.%02d s", whole, int((seconds - whole) * 100));
    }
    return FormatString(u"%d ms", int(seconds * 1000));
}

void CFindInFilesResultView::ShowSummary(const FindInFilesResultSet& results) {
    const std::u16string text = FormatString(
        u"%s %s in %s%s: %lld matches in %lld files (%lld total files, used time %s)", m_searchWord,
        m_searchText, m_searchLocation, std::u16string(results.canceled ? u" (canceled)" : u""),
        (long long)results.GetTotalMatches(), (long long)results.GetFileCount(),
        (long long)results.GetFilesSearched(), FormatElapsed(results.elapsedSeconds));
    SetToolbarText(text);
}

void CFindInFilesResultView::SetToolbarText(const std::u16string& text) {
    if (!m_toolbar) return;
    if (!m_toolbar->FindItem(kDescriptionCommand)) {
        m_toolbar->AddItem(kDescriptionCommand, eToolbarItem_Text, text);
    }
    if (ToolbarItem* item = m_toolbar->FindItem(kDescriptionCommand)) {
        item->kind = eToolbarItem_Text;
        item->text = text;
    }
    if (m_toolbar->IsWindow()) m_toolbar->UpdateLayout();
}

std::u16string CFindInFilesResultView::ToolbarText() {
    ToolbarItem* item = m_toolbar ? m_toolbar->FindItem(kDescriptionCommand) : nullptr;
    return item ? item->text : std::u16string();
}

void CFindInFilesResultView::SetFollowEnd(bool follow) {
    if (m_layout.panes.empty()) return;
    const size_t pane =
        size_t(std::clamp<int32_t>(m_layout.activePane, 0, int32_t(m_layout.panes.size()) - 1));
    m_layout.panes[pane].followEnd = follow;
}

bool CFindInFilesResultView::FollowsEnd() const {
    if (m_layout.panes.empty()) return false;
    const size_t pane =
        size_t(std::clamp<int32_t>(m_layout.activePane, 0, int32_t(m_layout.panes.size()) - 1));
    return m_layout.panes[pane].followEnd;
}

// ---- macros and the frame ----

std::vector<std::u16string> CFindInFilesResultView::GetResultFiles() const {
    std::vector<std::u16string> files;
    files.reserve(m_results.size());
    for (const auto& r : m_results) files.push_back(r->displayPath);
    return files;
}

std::vector<CFindInFilesResultView::MatchInfo> CFindInFilesResultView::GetMatchInfos() const {
    std::vector<MatchInfo> infos;
    infos.reserve(size_t(std::max<int64_t>(m_layout.lineCount, 0)));
    for (const auto& r : m_results) {
        for (size_t i = 0; i < r->fileResult->GetMatchEntryCount(); ++i)
            infos.push_back({r->displayPath, r->fileResult->GetMatch(i)->line});
    }
    return infos;
}

void CFindInFilesResultView::SelectAndOpenRow(int64_t row) {
    TreeListSelectionHandler<CFindInFilesResultView>::Clear();
    if (row >= 0 && row < m_layout.lineCount) SelectOnlyRow(row);
    OpenRow(HasSelection() ? Ranges().front().first : -1);
}

void CFindInFilesResultView::OpenRow(int64_t row) {
    if (!m_frame || row < 0 || row >= m_layout.lineCount || m_results.empty()) return;
    if (m_countOnly) {
        // Row 0 opens as any other: every row is a file.
        if (size_t(row) >= m_results.size()) return;
        const SingleFileResult& r = *m_results[size_t(row)];
        if (!IsZero(r.viewId)) {
            m_frame->ShowViewById(r.viewId, -1, true);
        } else {
            m_frame->OpenFileAtPosition(r.displayPath, 0);
        }
        return;
    }
    const size_t i = FindResultOfRow(row);
    const SingleFileResult& r = *m_results[i];
    const FindMatch* match = r.fileResult->GetMatch(size_t(row - m_rowStarts[i]));
    if (!match) return;
    if (!IsZero(r.viewId)) {
        m_frame->ShowViewById(r.viewId, match->position, false);
    } else {
        m_frame->OpenFileAtPosition(r.displayPath, match->position);
    }
}

int64_t CFindInFilesResultView::SelectNextMatch(bool forward) {
    const int64_t count = m_layout.lineCount;
    if (count <= 0) return -1;
    // Every row takes part: past either end the selection wraps to the other.
    int64_t row;
    if (forward) {
        row = HasSelection() ? Ranges().back().last + 1 : 0;
        if (row < 0 || row > count - 1) row = 0;
    } else {
        row = HasSelection() ? Ranges().front().first - 1 : -1;
        if (row < 0) row = count - 1;
    }
    SelectOnlyRow(row);
    return HasSelection() ? Ranges().back().last : -1;
}

void CFindInFilesResultView::SelectOnlyRow(int64_t row) {
    TreeListSelectionHandler<CFindInFilesResultView>::Clear();
    SelectLine(row, false, false);
    EnsureLineVisible(row, -1);
}

// ---- rows ----

size_t CFindInFilesResultView::FindResultOfRow(int64_t row) const {
    const auto after = std::upper_bound(m_rowStarts.begin(), m_rowStarts.end(), row);
    return after == m_rowStarts.begin() ? 0 : size_t(after - m_rowStarts.begin() - 1);
}

bool CFindInFilesResultView::GetRowText(int64_t row, std::u16string& text, int32_t& prefixLength,
                                        bool textOnly, const FindMatch** entry, SingleFileResult** result) {
    prefixLength = 0;
    if (row < 0) return false;
    const CIAppearance appearance = Appearance();
    const bool fullNames = appearance.get() && appearance.getShowFullFileNames();
    if (m_countOnly) {
        if (size_t(row) >= m_results.size()) return false;
        const SingleFileResult& r = *m_results[size_t(row)];
        text = FormatString(u"%8lld matches in %s", (long long)MatchCountOf(*r.fileResult),
                            fullNames ? r.displayPath : r.fileName);
        return true;
    }
    if (m_results.empty() || m_rowStarts.empty()) return false;
    const size_t i = FindResultOfRow(row);
    SingleFileResult& r = *m_results[i];
    const int64_t j = row - m_rowStarts[i];
    if (j < 0 || uint64_t(j) >= r.fileResult->GetMatchEntryCount()) return false;
    const FindMatch* match = r.fileResult->GetMatch(size_t(j));
    if (entry) *entry = match;
    if (result) *result = &r;
    if (textOnly) {
        text = r.GetLineText(size_t(j));
        return true;
    }
    text = FormatString(u"%s(%lld) : ", fullNames ? r.displayPath : r.fileName, (long long)(match->line + 1));
    prefixLength = int32_t(text.size());
    text += r.GetLineText(size_t(j));
    return true;
}

void CFindInFilesResultView::PrepareRow(int64_t row, bool selected) {
    m_rowText.clear();
    m_rowRuns.clear();
    int32_t prefix = 0;
    const FindMatch* match = nullptr;
    SingleFileResult* result = nullptr;
    if (!GetRowText(row, m_rowText, prefix, false, &match, &result)) return;
    // Tabs show as two blanks; the prefix holds none, so its length stays.
    std::u16string expanded;
    expanded.reserve(m_rowText.size());
    for (const char16_t c : m_rowText) {
        if (c == u'\t') {
            expanded += u"  ";
        } else {
            expanded += c;
        }
    }
    m_rowText = std::move(expanded);
    if (match && match->expression >= 0 && size_t(match->expression) < m_highlighters.size()) {
        PreparedLine prepared;
        prepared.selected = selected;
        prepared.content = std::move(m_rowText);
        prepared.searchStart = size_t(prefix);
        ApplyColorMatcher(m_highlighters[size_t(match->expression)], prepared);
        const int32_t size = int32_t(prepared.content.size());
        for (TreeListTextRun run : prepared.runs) {
            if (run.marked || run.start >= size || run.length <= 0) continue;
            run.length = std::min(run.length, size - run.start);
            m_rowRuns.push_back(run);
        }
        m_rowText = std::move(prepared.content);
    }
    if (result && result->stoppedEarly && prefix > 0) {
        TreeListTextRun warning;
        warning.start = 0;
        warning.length = prefix;
        warning.textColor = m_colors.outputWarningFg;
        warning.backColor = m_colors.outputWarningBg;
        m_rowRuns.insert(m_rowRuns.begin(), warning);
    }
}

std::u16string CFindInFilesResultView::ExportText(bool selectedOnly, bool textOnly) {
    std::u16string out;
    std::u16string text;
    int32_t prefix = 0;
    const auto add = [&](int64_t row) {
        text.clear();
        if (GetRowText(row, text, prefix, textOnly)) out += text + u"\r\n";
    };
    if (selectedOnly) {
        for (const int64_t row : GetSelectedLines(false)) add(row);
    } else {
        for (int64_t row = 0; row < m_layout.lineCount; ++row) add(row);
    }
    return out;
}

bool CFindInFilesResultView::CopyToClipboard(bool selectedOnly, bool textOnly) {
    const std::u16string text = ExportText(selectedOnly, textOnly);
    if (text.empty()) return false;
    return CopyPaneText(text, false, GetHwnd());
}

bool CFindInFilesResultView::SaveToFile(bool selectedOnly) {
    return SavePaneText(GetHwnd(), ExportText(selectedOnly, false));
}

// ---- the list and the output-pane layer ----

bool CFindInFilesResultView::GetCellInfo(int64_t row, int32_t, int32_t, TreeListCellInfo& cell) {
    const bool selected = IsSelected(row);
    cell.selected = selected ? 1 : 0;
    cell.backColor = selected ? ShadeColor(m_colors.standardBg, kSelectedShade) : m_colors.standardBg;
    cell.textColor = m_colors.standardFg;
    PrepareRow(row, selected);
    cell.text = m_rowText.c_str();
    // A selected row shows its shade alone.
    if (!selected && !m_rowRuns.empty()) {
        cell.runCount = int32_t(m_rowRuns.size());
        cell.runs = m_rowRuns.data();
    }
    return true;
}

void CFindInFilesResultView::OpenRowKeepingFocus(int64_t row) {
    const plat::Hwnd focus = plat::GetFocus();
    OpenRow(row);
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
}

bool CFindInFilesResultView::HandleListEvent(TreeListEvent& event) {
    switch (event.kind) {
        case TreeListEventKind::LeftDown:
            if (event.line != m_layout.lineCount - 1) SetFollowEnd(false);
            return HandleSelectionEvent(event);
        case TreeListEventKind::TopLineChanged: {
            const int64_t last = m_layout.lineCount - 1;
            const bool shown =
                std::any_of(m_layout.panes.begin(), m_layout.panes.end(), [&](const TreeListPane& p) {
                    return last >= p.topLine && last < p.topLine + std::max(p.visibleLines, 1);
                });
            if (!shown && last >= 0) SetFollowEnd(false);
            return false;
        }
        case TreeListEventKind::DoubleClick:
            OpenRowKeepingFocus(event.line);
            return true;
        case TreeListEventKind::KeyDown:
            if (event.value == plat::VK_RETURN) {
                const auto& ranges = Ranges();
                if (ranges.size() == 1 && ranges.front().first == ranges.front().last &&
                    ranges.front().first >= 0) {
                    OpenRowKeepingFocus(ranges.front().first);
                    return true;
                }
                return HandleSelectionEvent(event);
            }
            if (event.value == plat::VK_F4) {
                if (IsAltKeyDown()) return false;
                SelectNextMatch(!event.shift);
                OpenRowKeepingFocus(HasSelection() ? Ranges().front().first : -1);
                return true;
            }
            return HandleSelectionEvent(event);
        default:
            return HandleSelectionEvent(event);
    }
}

bool CFindInFilesResultView::HandleSelectionEvent(TreeListEvent& event) {
    switch (event.kind) {
        case TreeListEventKind::LeftDown:
            if (event.line < 0 || event.line >= m_layout.lineCount) return true;
            SelectLine(event.line, event.shift, event.ctrl);
            return true;
        case TreeListEventKind::KeyDown:
            return HandleKey(uint32_t(event.value), event.shift, event.ctrl);
        case TreeListEventKind::ContextMenu:
            RequestPaneContextMenu(GetHwnd());
            return true;
        default:
            return false;
    }
}

void CFindInFilesResultView::OnPaneCommand(int32_t code) {
    switch (code) {
        case ePaneClear:
            Clear();
            break;
        case ePaneCopyAll:
            CopyToClipboard(false, false);
            break;
        case ePaneCopySelected:
        case ePaneCopySelectedNoOwner:
            CopyToClipboard(true, false);
            break;
        case ePaneCopySelectedContent:
            CopyToClipboard(true, true);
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

void CFindInFilesResultView::OnClipboardCopy(plat::WParam bits) {
    CopyToClipboard((bits & kCopySelected) != 0, (bits & kCopyTextOnly) != 0);
}

void CFindInFilesResultView::OnPaneCreated() {
    m_layout.headerVisible = false;
    m_layout.lineSpacing = kRowSpacing;
    if (m_toolbar && !m_toolbar->FindItem(kDescriptionCommand)) {
        m_toolbar->AddItem(kDescriptionCommand, eToolbarItem_Icon, {});
    }
    AddColumn(u"Find matches", kLastColumnWidth, 0, kAlignment, -1, -1, 0);
    UpdateLayout(-1, false);
    SetFollowEnd(true);
}

void CFindInFilesResultView::OnPaneSettingsChanged() { SetFindParameters(FindParameters(m_findParameters)); }

bool CFindInFilesResultView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                                  plat::LParam lParam, plat::LResult& result,
                                                  uint32_t mapId) {
    if (mapId == 0 && msg == FindInFilesIntermediateMessageId()) {
        auto post = plat::PostedRecord::Take<FindInFilesFilePost>(hwnd, msg, lParam);
        if (post && post->search == m_search && post->result) OnFileResult(*post->result);
        result = 0;
        return true;
    }
    if (mapId == 0 && msg == FindInFilesFinalMessageId()) {
        auto post = plat::PostedRecord::Take<FindInFilesFinalPost>(hwnd, msg, lParam);
        // The set of an earlier search goes with its record; the current one's rows stay.
        if (post && post->search == m_search && post->results) {
            ShowSummary(*post->results);
            SetResultSet(std::move(post->results));
            NotifyMainFrame(kFindEndedNotify, hwnd);
        }
        result = 0;
        return true;
    }
    if (mapId == 0 && msg == plat::WM_COMMAND && lParam == 0) {
        const int32_t code = int32_t(plat::LoWord(uintptr_t(wParam)));
        if (code == ePaneQueryContentCopy) {
            result = m_layout.lineCount > 2 && !m_countOnly ? 1 : 0;
            return true;
        }
        if (code == ePaneQueryHasLines) {
            // Clear is always offered.
            result = 1;
            return true;
        }
    }
    return COutputView<CFindInFilesResultView>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result,
                                                                     mapId);
}

}  // namespace vuna

#include <algorithm>

#include "engine/VirtualLineFile.h"
#include "views/CLargeFileView.h"

namespace vuna {

namespace {

int64_t SpanLength(const CLargeFileView::LineSpan& s) { return std::max<int64_t>(s.last - s.first + 1, 0); }

// Lines of the removed spans before line; a line inside a span moves to the line before it.
int64_t AfterRemoval(int64_t line, const std::vector<CLargeFileView::LineSpan>& removed) {
    int64_t before = 0;
    for (const auto& s : removed) {
        if (s.first > line) {
            break;
        }
        if (line <= s.last) {
            return std::max<int64_t>(s.first - 1 - before, 0);
        }
        before += SpanLength(s);
    }
    return std::max<int64_t>(line - before, 0);
}

}  // namespace

int64_t CLargeFileView::TranslateSavedLine(int32_t kind, int64_t line, const std::vector<LineSpan>& spans,
                                           bool* approximate) {
    bool rough = false;
    int64_t result = line;
    switch (kind) {
        case eSave_KeptOfOriginal: {
            int64_t sum = 0;
            for (const LineSpan& s : spans) {
                if (sum + SpanLength(s) > line) {
                    result = s.first + line - sum;
                    break;
                }
                sum += SpanLength(s);
                // Past every span: the last kept line stands in.
                result = s.last;
            }
            break;
        }
        case eSave_Removed:
            result = AfterRemoval(line, spans);
            break;
        case eSave_SelectionKept: {
            int64_t kept = 0;
            rough = true;
            result = 0;
            for (const LineSpan& s : spans) {
                if (line < s.first) {
                    break;
                }
                if (line <= s.last) {
                    rough = false;
                    kept += line - s.first;
                    break;
                }
                kept += SpanLength(s);
            }
            result = kept;
            break;
        }
        default:
            break;
    }
    if (approximate) {
        *approximate = rough;
    }
    return result;
}

void CLargeFileView::SavePosition(int32_t kind, const std::vector<LineSpan>& spans) {
    SavedPosition saved;
    const int64_t current = m_lineFile ? m_lineFile->GetFocusLine() : -1;
    for (const TreeListPane& pane : m_layout.panes) {
        SavedPosition::Pane p;
        p.topLine = pane.topLine;
        p.follow = pane.followEnd;
        p.fullRows = pane.visibleLines;
        p.row = current >= pane.topLine && current < pane.topLine + pane.visibleLinesPartial
                    ? int32_t(current - pane.topLine)
                    : -1;
        saved.panes.push_back(p);
    }
    saved.horizontalOffset = m_layout.hScrollPos;
    saved.derived = m_lineFile && m_lineFile != m_originalFile;
    saved.currentLine = current;
    if (current >= 0) {
        switch (kind) {
            case eSave_FilteredSource:
                if (m_originalFile) {
                    bool exact = true;
                    const int64_t source = m_originalFile->FilteredLineToFileLine(current, &exact);
                    saved.currentLine = source < 0 ? current : source + (exact ? 0 : 1);
                }
                break;
            case eSave_Translated:
                break;
            case eSave_Removed:
                saved.currentLine = TranslateSavedLine(kind, current, spans, nullptr);
                for (SavedPosition::Pane& p : saved.panes) p.topLine = AfterRemoval(p.topLine, spans);
                break;
            default:
                saved.currentLine = TranslateSavedLine(kind, current, spans, &saved.approximate);
                break;
        }
    }
    m_savedPosition = std::move(saved);
}

void CLargeFileView::RestorePositions() {
    const bool programmatic = m_programmaticScroll;
    const bool inUpdate = m_inLinePositionUpdate;
    m_programmaticScroll = true;
    m_inLinePositionUpdate = true;
    const SavedPosition& saved = m_savedPosition;
    for (size_t i = 0; i < saved.panes.size() && i < m_layout.panes.size(); ++i) {
        const SavedPosition::Pane& p = saved.panes[i];
        if (p.follow) {
            m_layout.panes[i].followEnd = true;
        } else if (p.row < 0) {
            SetTopLine(p.topLine, int32_t(i));
        } else {
            SetTopLine(saved.currentLine - p.row, int32_t(i));
        }
    }
    const bool firstFollows = !saved.panes.empty() && saved.panes[0].follow;
    if (!firstFollows && saved.currentLine >= 0) {
        SetCurrentLine(saved.currentLine, true, false, false);
    }
    if (saved.horizontalOffset >= 0) {
        SetHorizontalOffset(saved.horizontalOffset);
    }
    m_programmaticScroll = programmatic;
    m_inLinePositionUpdate = inUpdate;
}

}  // namespace vuna

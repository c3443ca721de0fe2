#include "views/CLogView.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "orvik/TextConvert.h"
#include "toolkit/ColorShading.h"
#include "toolkit/FormatString.h"
#include "views/SourceReference.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

std::atomic<int32_t> g_logViewNumber{0};

bool DumpOutputToStdout() {
    ViewHost* host = GetViewHost();
    const CIAppConfig config = host ? host->AppConfig() : config::GetAppConfigRoot();
    return config.get() && config.getDumpOutputToStdout();
}

}  // namespace

CLogView::CLogView() : COutputView<CLogView>(FormatString(u"Client %d", g_logViewNumber++)) {}

CLogView::~CLogView() = default;

void CLogView::OnPaneCreated() {
    AddColumn(u"Content", kLastColumnWidth, 0, 0, -1, -1, 0);
    UpdateLayout(-1, false);
}

void CLogView::AfterLineChange() {
    const int64_t last = int64_t(m_lines.size()) - 1;
    SyncLineCount(int64_t(m_lines.size()));
    if (last >= 0 && !m_layout.panes.empty()) {
        const int32_t active =
            std::clamp<int32_t>(m_layout.activePane, 0, int32_t(m_layout.panes.size()) - 1);
        const TreeListPane& pane = m_layout.panes[size_t(active)];
        if (last < pane.topLine) {
            SetTopLine(last, active);
        } else if (pane.visibleLines > 0 && last >= pane.topLine + pane.visibleLines) {
            SetTopLine(last - pane.visibleLines + 1, active);
        }
    }
    InvalidateAll();
    if (last >= 0 && DumpOutputToStdout()) {
        std::printf("%s\n", Orvik::toUtf8(m_lines.back().text).c_str());
        std::fflush(stdout);
    }
}

void CLogView::AddLine(const std::u16string& text, int32_t kind, const std::u16string& source, int64_t line) {
    m_lines.push_back({text, source, line, kind});
    AfterLineChange();
}

void CLogView::ReplaceLastLine(const std::u16string& text, int32_t kind) {
    if (m_lines.empty()) {
        m_lines.push_back({text, {}, -1, kind});
    } else {
        m_lines.back().text = text;
        m_lines.back().kind = kind;
        InvalidateLine(int64_t(m_lines.size()) - 1, -1);
    }
    AfterLineChange();
}

void CLogView::Clear() {
    TreeListSelectionHandler<CLogView>::Clear();
    m_lines.clear();
    SyncLineCount(0);
    InvalidateAll();
}

void CLogView::WriteLines(bool selectedOnly, std::u16string& out) const {
    if (m_lines.empty()) {
        return;
    }
    if (!selectedOnly) {
        for (const OutputLine& line : m_lines) {
            out += line.text;
            out += u"\r\n";
        }
        return;
    }
    for (const int64_t index : GetSelectedLines(false)) {
        // A selection can name lines that never came or are gone.
        if (index < 0 || index >= int64_t(m_lines.size())) {
            continue;
        }
        out += m_lines[size_t(index)].text;
        out += u"\r\n";
    }
}

void CLogView::CopyLines(bool selectedOnly, bool, plat::Hwnd owner) {
    std::u16string text;
    WriteLines(selectedOnly, text);
    CopyPaneText(text, false, owner);
}

bool CLogView::SaveLines(bool selectedOnly) {
    std::u16string text;
    WriteLines(selectedOnly, text);
    return SavePaneText(GetHwnd(), text);
}

void CLogView::OnPaneCommand(int32_t code) {
    switch (code) {
        case ePaneClear:
            Clear();
            break;
        case ePaneCopyAll:
            CopyLines(false, false);
            break;
        case ePaneCopySelected:
        case ePaneCopySelectedNoOwner:
            CopyLines(true, false);
            break;
        case ePaneCopySelectedContent:
            CopyLines(true, true);
            break;
        case ePaneSaveAll:
            SaveLines(false);
            break;
        case ePaneSaveSelected:
            SaveLines(true);
            break;
        default:
            break;
    }
}

void CLogView::OnClipboardCopy(plat::WParam bits) { CopyLines((bits & 1) != 0, (bits & 2) != 0); }

bool CLogView::GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
    if (line < 0 || line >= int64_t(m_lines.size()) || column != 0) {
        return false;
    }
    const OutputLine& entry = m_lines[size_t(line)];
    cell.text = entry.text.c_str();
    const PaneLineColors colors = LineKindColors(m_colors, entry.kind);
    cell.textColor = colors.text;
    cell.backColor = colors.back;
    if (IsSelected(line)) {
        cell.selected = 1;
        cell.backColor = ShadeColor(cell.backColor, 25);
    }
    return true;
}

void CLogView::ActivateLine(int64_t index) {
    const OutputLine entry = m_lines[size_t(index)];
    if (!entry.source.empty()) {
        LocateViewRecord record{entry.source, {}};
        const plat::Hwnd top = TopLevelAncestor(GetHwnd());
        if (top && top != GetHwnd() &&
            plat::SendMessage(top, LocateViewFromIdMessageId(), 0, plat::PackPointer(&record)) != 0 &&
            record.window) {
            if (ViewHost* host = GetViewHost()) {
                host->ActivateViewAtLine(record.window, entry.line);
            }
        }
        return;
    }
    if (const auto reference = ParseSourceReference(entry.text)) {
        OpenInEditor(reference->file, reference->line);
    }
}

bool CLogView::HandleListEvent(TreeListEvent& event) {
    const bool valid = event.line >= 0 && event.line < int64_t(m_lines.size());
    switch (event.kind) {
        case TreeListEventKind::DoubleClick:
            if (valid) {
                ActivateLine(event.line);
            }
            return true;
        case TreeListEventKind::LeftDown:
            // A click below the last line selects nothing: no range may name a missing line.
            return valid ? SelectLine(event.line, event.shift, event.ctrl) : true;
        case TreeListEventKind::KeyDown:
            return HandleKey(uint32_t(event.value), event.shift, event.ctrl);
        case TreeListEventKind::ContextMenu:
            RequestPaneContextMenu(GetHwnd());
            return true;
        default:
            return false;
    }
}

}  // namespace vuna

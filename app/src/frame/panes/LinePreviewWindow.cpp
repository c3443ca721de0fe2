/*
 * Shows one text spread over several rows and tells the caller how high the view wants to be.
 * SetContent stores settings, text and find expression, lets Rebuild turn the text into m_lines
 * according to the popup type, has SelectFirstMatch mark and reveal the first hit, and returns the
 * height. The base class draws from the same m_lines. A resize and a choice made with the toolbar
 * button both end in OnLayoutChanged, which runs SetContent again on the stored values. The button
 * is added during WM_CREATE, so m_toolbar has to be set by then.
 */
#include "app/frame/panes/LinePreviewWindow.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "toolkit/ToolbarClickInfo.h"
#include "toolkit/TreeListLayout.h"
#include "toolkit/UserToolbar.h"
#include "views/BuildLinePreviewCaption.h"
#include "views/FormatterChoice.h"
#include "views/LinePreviewConnection.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

// Counts constructed windows from 0 and is not lowered by the destructor, so closing a window does
// not free its number for the next one.
int32_t g_instances = 0;

// Only A to Z are folded, by adding 32 (A is 65, a is 97). Other letters, accented ones included,
// have to match exactly.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// The first position of pattern in line; npos when none.
size_t FindInLine(const std::u16string& line, const std::u16string& pattern, bool matchCase) {
    if (matchCase) {
        return line.find(pattern);
    }
    if (pattern.size() > line.size()) {
        return std::u16string::npos;
    }
    // Tries each start that leaves room for the whole pattern. With ab in xAB, position 0 fails on
    // the first character and position 1 matches both, so the answer is 1.
    for (size_t at = 0; at + pattern.size() <= line.size(); ++at) {
        size_t i = 0;
        while (i < pattern.size() && FoldAscii(line[at + i]) == FoldAscii(pattern[i])) {
            ++i;
        }
        if (i == pattern.size()) {
            return at;
        }
    }
    return std::u16string::npos;
}

// Gives an empty wrapper when there is no host or no configuration, so a caller has to test get()
// first.
CILinePreview ApplicationPreview() {
    ViewHost* host = GetViewHost();
    const CIAppConfig config = host ? host->AppConfig() : CIAppConfig();
    return config.get() ? config.getLinePreview() : CILinePreview();
}

std::vector<TextWindowLine> ToDisplayLines(std::vector<std::u16string> lines) {
    std::vector<TextWindowLine> result;
    result.reserve(lines.size());
    // The vector came in by value, so its strings can be moved out. The empty run list leaves each
    // line in the standard text colour.
    for (std::u16string& line : lines) {
        result.push_back(TextWindowLine{std::move(line), {}});
    }
    return result;
}

}  // namespace

LinePreviewWindow::LinePreviewWindow() {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Client %d", g_instances++);
    m_name.assign(buffer, buffer + std::char_traits<char>::length(buffer));
    m_caption = m_name;
}

LinePreviewWindow::~LinePreviewWindow() = default;

bool LinePreviewWindow::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                             plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // The base goes first because it sets up the list and its column; its result is kept.
    if (mapId == 0 && msg == plat::WM_CREATE) {
        TextWindow::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
        OnCreateToolbar();
        return true;
    }
    if (mapId == 0 && msg == UserToolbar::ClickMessage()) {
        OnToolbarClick(int32_t(wParam), plat::UnpackPointer<const ToolbarClickInfo>(lParam));
        result = 0;
        return true;
    }
    return TextWindow::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

// Returns the wanted height, which exceeds size.cy only when a single line plus the scroll bar
// already does. Empty settings return 0 and leave the present content as it was.
int32_t LinePreviewWindow::SetContent(LinePreviewConnection* connection, const CILinePreview& settings,
                                      const std::u16string& text, const FindExpression* find,
                                      plat::Size size) {
    if (!settings.get()) {
        return 0;
    }
    m_settings = settings;
    // Rebuild makes no lines for Off, so the window would stay empty without this switch to word
    // wrap.
    if (m_settings.getPopupType() == eLinePreview_Off) {
        m_settings.setPopupType(eLinePreview_WordWrap);
        UpdateCaption();
    }
    m_connection = connection;
    m_text = text;
    m_textCopy = text;
    // The caption follows every new settings copy, so that a choice made elsewhere shows too.
    m_firstShow = false;
    UpdateCaption();
    m_find = find ? *find : FindExpression{};
    // The old selection counts in the previous lines and would mark unrelated characters in the
    // new ones.
    ClearSelection();
    // Taken before Rebuild changes the line count; SelectFirstMatch returns to it when nothing
    // matches.
    m_rememberedTop = m_layout.panes.empty() ? 0 : m_layout.panes.front().topLine;

    int32_t width = size.cx;
    if (width > 0) {
        width = std::max(width - m_layout.cellInset, 0);
    }
    Rebuild(width);
    const int32_t lineHeight = m_layout.lineHeight;
    const int32_t scrollBar = TreeListScrollBarThickness(m_layout);
    const int32_t charWidth = std::max(GetAverageCharWidth(), 1);
    // When the rows overflow the height, a vertical bar takes part of the width, so lines that
    // would reach under it are wrapped once more. Width 300, characters of 8 and a bar of 17: the
    // first pass wraps at 36, and 36 * 8 = 288 is more than 283, so the second wraps at 34.
    if (int64_t(m_lines.size()) * lineHeight > size.cy && LongestLine() * charWidth > width - scrollBar) {
        width -= scrollBar;
        Rebuild(width);
    }
    SelectFirstMatch();
    InvalidateAll();
    if (IsWindow()) {
        plat::UpdateWindow(GetHwnd());
    }

    const bool horizontalBar = FitColumnWidth(width);
    const int32_t barHeight = horizontalBar ? scrollBar : 0;
    int64_t needed = int64_t(m_lines.size()) * lineHeight + barHeight;
    if (needed < size.cy) {
        return int32_t(needed);
    }
    // Whole lines that fit, never less than one; a line height of 0 has nothing to count.
    if (lineHeight > 0) {
        // Takes off the overflow rounded up to whole lines. For 20 lines of 15 without a bar and a
        // limit of 100, 300 loses 14 lines (210) and 90 remains, which is 6 full lines.
        needed -= (needed - size.cy + lineHeight - 1) / lineHeight * lineHeight;
    } else {
        needed = size.cy;
    }
    return int32_t(std::max<int64_t>(needed, lineHeight + barHeight));
}

// Settings, connection and find expression stay, so a later resize still runs, on an empty text.
void LinePreviewWindow::Clear() {
    m_text.clear();
    m_textCopy.clear();
    m_lines.clear();
    SetLineCount(0);
    m_json.Reset();
    m_wrap.Reset();
    ClearSelection();
}

void LinePreviewWindow::OnLayoutChanged() {
    if (!IsWindow()) {
        return;
    }
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    // SetContent takes references and assigns to m_text and m_find as it runs, so it is handed
    // copies.
    const std::u16string text = m_text;
    const FindExpression find = m_find;
    SetContent(m_connection, m_settings, text, &find, client.GetSize());
}

void LinePreviewWindow::Rebuild(int32_t width) {
    m_lines.clear();
    const int32_t charWidth = GetAverageCharWidth();
    // A width below 1 means the caller has none to give; the client area stands in, or 0 before
    // the window exists.
    const int32_t usable = width >= 1 ? width : (IsWindow() ? plat::GetClientRect(GetHwnd()).Width() : 0);
    const int32_t widthInChars = charWidth > 0 ? usable / charWidth : 0;
    int32_t wrapColumn = m_settings.get() ? int32_t(m_settings.getWrapSize()) : 0;
    // A fixed wrap size counts only while automatic wrapping is off. Otherwise the column is one
    // less than the characters that fit: 300 / 8 gives 37, so 36.
    if (wrapColumn <= 0 || (m_settings.get() && m_settings.getAutoWrap())) {
        wrapColumn = std::max(widthInChars - 1, 0);
    }
    const std::u16string wrapping =
        m_settings.get() ? std::u16string(m_settings.getWrappingCharacters()) : u"";
    auto wordWrap = [&] {
        m_wrap.Reset();
        m_wrap.SetWrapColumn(wrapColumn);
        m_wrap.SetWrappingCharacters(wrapping);
        m_wrap.Wrap(m_text);
        m_lastWrapColumn = wrapColumn;
        m_lines = ToDisplayLines(m_wrap.SplitLines());
    };
    const int32_t kind = m_settings.get() ? m_settings.getPopupType() : eLinePreview_Off;
    switch (kind) {
        case eLinePreview_WordWrap:
            wordWrap();
            break;
        case eLinePreview_JSon:
            m_json.Reset();
            m_json.SetWrapColumn(wrapColumn);
            m_json.SetWrappingCharacters(wrapping);
            m_json.Write(m_text.data(), m_text.size());
            m_lastWrapColumn = wrapColumn;
            m_lines = ToDisplayLines(m_json.SplitLines());
            break;
        case eLinePreview_Formatter:
            // Formatter macros come with the macro runtime; without one there are no lines.
            break;
        case eLinePreview_Extender:
            // The connection gets the full width in characters, not the wrap column. Without a
            // connection or a known width, word wrap takes over.
            if (widthInChars > 0 && m_connection) {
                m_lines = ToDisplayLines(m_connection->DisplayPopup(m_text, widthInChars));
            } else {
                wordWrap();
            }
            break;
        default:
            break;
    }
    // Reached by each popup type, so the list's count matches m_lines even when no lines were
    // made.
    SetLineCount(int64_t(m_lines.size()));
}

void LinePreviewWindow::SelectFirstMatch() {
    if (!m_find.text.empty()) {
        for (size_t line = 0; line < m_lines.size(); ++line) {
            const std::u16string& text = m_lines[line].text;
            size_t begin = std::u16string::npos;
            size_t end = 0;
            if (m_find.type != eFindExpression_Text && m_find.wideRegex.IsValid()) {
                RegexMatch match;
                // An empty regex match is refused, because the selection's end is inclusive and
                // would fall before its start.
                if (m_find.wideRegex.Search(text, 0, match) == eRegex_Match && match.end > match.begin) {
                    begin = match.begin;
                    end = match.end;
                }
            } else {
                begin = FindInLine(text, m_find.text, m_find.matchCase);
                // For npos this sum wraps around, but the check below skips the line before end is
                // used.
                end = begin + m_find.text.size();
            }
            if (begin == std::u16string::npos) {
                continue;
            }
            SetSelection(TextPosition{int64_t(line), int32_t(begin)},
                         TextPosition{int64_t(line), int32_t(end) - 1});
            if (!m_layout.panes.empty()) {
                const TreeListPane& pane = m_layout.panes.front();
                if (int64_t(line) < pane.topLine) {
                    SetTopLine(int64_t(line), 0);
                } else if (int64_t(line) >= pane.topLine + pane.visibleLines) {
                    SetTopLine(int64_t(line) - pane.visibleLines + 1, 0);
                }
            }
            return;
        }
    }
    if (!m_layout.panes.empty()) {
        SetTopLine(m_rememberedTop, 0);
    }
}

int32_t LinePreviewWindow::LongestLine() const {
    size_t longest = 0;
    for (const TextWindowLine& line : m_lines) {
        longest = std::max(longest, line.text.size());
    }
    return int32_t(longest);
}

bool LinePreviewWindow::FitColumnWidth(int32_t width) {
    const int32_t charWidth = std::max(GetAverageCharWidth(), 1);
    const int32_t longest = LongestLine();
    // The cell insets on both sides as well, so that the longest line is never cut.
    const int32_t columnWidth = charWidth * (longest + 1) + 2 * m_layout.cellInset;
    if (!m_layout.columns.empty()) {
        SetColumnWidth(0, columnWidth);
    }
    // SetContent took one inset off a positive width, so it is added back before the comparison.
    return columnWidth > width + m_layout.cellInset;
}

void LinePreviewWindow::UpdateCaption() {
    if (!m_toolbar) {
        return;
    }
    const FormatterChoice choice({}, m_connection, false);
    const std::u16string caption = BuildLinePreviewCaption(choice, m_connection, m_settings, true);
    m_toolbar->SetButtonState(kFormatterButton, false, true, true, caption.c_str());
}

void LinePreviewWindow::OnCreateToolbar() {
    if (!m_toolbar) {
        return;
    }
    m_toolbar->SetNotifyWindow(GetHwnd());
    // Emptying the toolbar first keeps the button from appearing twice. Its text is blank until
    // UpdateCaption, which needs the button to exist.
    m_toolbar->RemoveAllButtons();
    m_toolbar->AddItem(kFormatterButton, eToolbarItem_Text, u"");
    m_toolbar->UpdateLayout();
    UpdateCaption();
}

void LinePreviewWindow::OnToolbarClick(int32_t command, const ToolbarClickInfo* info) {
    if (command != kFormatterButton) {
        return;
    }
    CILinePreview application = ApplicationPreview();
    if (!application.get()) {
        return;
    }
    const FormatterChoice choice({}, m_connection, false);
    const int32_t width = info ? info->windowRect.Width() : 0;
    const plat::Point at = info ? info->popupPoint : plat::Point{};
    const FormatterChoice::Result chosen = choice.Choose(application, width, at);
    if (!chosen.chosen) {
        return;
    }
    application.setPopupType(chosen.kind);
    application.setPopupName(chosen.name.c_str());
    // The window works on a clone, so when SetContent turns a chosen Off into word wrap, that goes
    // into the clone.
    m_settings = CILinePreview(application.get()->Clone(), true);
    UpdateCaption();
    OnLayoutChanged();
}

}  // namespace vuna

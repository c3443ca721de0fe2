/*
 * Displays lines of text as rows of a one-column list and lets the user select, copy and save
 * them. Messages enter at ProcessWindowMessage; what it does not take goes to the list base class,
 * which comes back through GetCellInfo for drawing and HandleListEvent for the mouse. A selection
 * is a start and an end position in m_lines, with the end character itself included and -1
 * standing for an empty line. A drag begins with the mouse capture and ends when WM_CAPTURECHANGED
 * reports that it is gone, and that handler alone clears the drag state and stops the scroll timer
 * early.
 */
#include "app/frame/panes/TextWindow.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "app/frame/docking/DockMessages.h"
#include "config/ConfigWrappers.h"
#include "orvik/BufferedOutputFile.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/CharClass.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ColorShading.h"
#include "toolkit/TreeListLayout.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

constexpr char16_t kDefaultFace[] = u"DejaVu Sans Mono";

// Orders by line and then by character. Equal positions are not before each other, so a click
// without movement takes the branch where the anchor is the start.
bool Before(const TextPosition& a, const TextPosition& b) {
    return a.line < b.line || (a.line == b.line && a.character < b.character);
}

// A line outside the vector counts as empty, so callers need no range check of their own.
int32_t LineLength(const std::vector<TextWindowLine>& lines, int64_t line) {
    return line >= 0 && size_t(line) < lines.size() ? int32_t(lines[size_t(line)].text.size()) : 0;
}

}  // namespace

TextWindow::TextWindow() = default;
TextWindow::~TextWindow() = default;

bool TextWindow::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                      plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    using Base = CTreeListView<TextWindow>;
    if (mapId != 0) {
        return Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
    // A zero lParam marks a command from a menu or accelerator; notifications from child controls
    // carry a window there and go to the base.
    if (msg == plat::WM_COMMAND && lParam == 0) {
        return TextCommand(uint32_t(wParam & 0xFFFF), result);
    }
    // Key presses stop here whether or not OnKeyDown has a use for them, so the list's own
    // keyboard handling does not see them.
    if (msg == plat::WM_KEYDOWN || msg == plat::WM_SYSKEYDOWN) {
        OnKeyDown(uint32_t(wParam));
        result = 0;
        return true;
    }
    if (msg == plat::WM_CHAR && wParam == 27) {
        ClearSelection();
        InvalidateAll();
        result = 0;
        return true;
    }
    // Without a selection the clipboard keeps what it holds, and the message still counts as
    // handled.
    if (msg == ClipboardCopyMessageId()) {
        if (HasSelection()) {
            Orvik::ClipboardHelper::copyString(GetSelectedText(), wParam == 1, GetHwnd().Value());
        }
        result = 0;
        return true;
    }
    if (msg == UpdateViewSettingsMessageId()) {
        ApplyViewSettings();
        result = 1;
        return true;
    }
    if (msg == plat::WM_CREATE) {
        // The base has to set up the list before a column can be added, and the column has to
        // exist before ApplyViewSettings, which sets its width only when there is one.
        Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
        m_lines.clear();
        ClearSelection();
        m_anchor = m_pointer = TextPosition{};
        m_drag = m_tracking = m_autoScrollRunning = false;
        m_hoverLine = -2;
        // Plain text lines: the one column needs no title row.
        m_layout.headerVisible = false;
        AddColumn(u"Content", kContentWidth, 0, 0, -1, -1, 0);
        ApplyViewSettings();
        result = 1;
        return true;
    }
    if (msg == plat::WM_TIMER && wParam == kAutoScrollTimer) {
        // A timer message can still arrive after the drag has ended; it then stops the timer
        // instead of scrolling.
        if (m_tracking) {
            OnAutoScrollTimer();
        } else {
            plat::KillTimer(GetHwnd(), kAutoScrollTimer);
            m_autoScrollRunning = false;
        }
        result = 0;
        return true;
    }
    if (msg == plat::WM_CAPTURECHANGED) {
        // lParam names the window that now has the capture. If it is another one or none, the drag
        // is over, whether the button was released or the capture was taken away.
        m_tracking = plat::Hwnd::FromParam(uintptr_t(lParam)) == GetHwnd();
        if (!m_tracking) {
            m_drag = false;
            if (m_autoScrollRunning) {
                plat::KillTimer(GetHwnd(), kAutoScrollTimer);
                m_autoScrollRunning = false;
            }
        }
        // The control ends its own drags and tells the list as well.
        return Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
    if (msg == plat::WM_GETDLGCODE) {
        result = kTextDialogCode;
        return true;
    }
    return Base::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

// Codes 7 and 9 are questions answered through result, with 1 for yes; the others act and leave it
// 0. Unknown codes do nothing but still return true, so the command travels no further.
bool TextWindow::TextCommand(uint32_t code, plat::LResult& result) {
    result = 0;
    switch (code) {
        case 0:
            ClearLines();
            break;
        case 1:
            CopyToClipboard(false);
            break;
        case 2:
            CopyToClipboard(true);
            break;
        case 4:
            CopyToClipboardWithoutOwner(true);
            break;
        case 5:
            SaveOutput(false);
            break;
        case 6:
            SaveOutput(true);
            break;
        case 7:
            result = HasSelection() ? 1 : 0;
            break;
        case 9:
            result = m_lines.empty() ? 1 : 0;
            break;
        default:
            break;
    }
    return true;
}

// ---- the hooks --------------------------------------------------------------------------------

bool TextWindow::GetCellInfo(int64_t line, int32_t, int32_t, TreeListCellInfo& cell) {
    // The colours are set before the range check, so the area below the last line gets the same
    // background as the text.
    cell.backColor = m_shaded ? ShadeColor(m_colors.standardBg, 4) : m_colors.standardBg;
    cell.textColor = m_colors.standardFg;
    if (line < 0 || size_t(line) >= m_lines.size()) {
        return false;
    }
    const TextWindowLine& entry = m_lines[size_t(line)];
    cell.kind = eCellKind_Text;
    // The cell receives pointers into m_lines, m_runBuffer and m_selectionRun, not copies. They
    // hold only until the next call refills the buffers or the lines change.
    cell.text = entry.text.c_str();
    m_runBuffer.clear();
    for (const TextColorRun& run : entry.runs) {
        TreeListTextRun r;
        // A run from 0 with a count of -1 is the form for a whole line and is passed on as marked.
        r.marked = run.first == 0 && run.count == -1 ? 1 : 0;
        r.start = run.first;
        r.length = run.count;
        r.textColor = plat::ColorRef(run.textColor);
        r.backColor = plat::ColorRef(run.backColor);
        m_runBuffer.push_back(r);
    }
    cell.runs = m_runBuffer.empty() ? nullptr : m_runBuffer.data();
    cell.runCount = int32_t(m_runBuffer.size());
    m_selectionRun.start = 0;
    m_selectionRun.length = 0;
    if (HasSelection() && m_selectionStart.line <= line && line <= m_selectionEnd.line) {
        const int32_t length = int32_t(entry.text.size());
        // The start character can be -1 when the selection begins on an empty line, hence the
        // lower limit of 0.
        const int32_t first = line == m_selectionStart.line ? std::max(m_selectionStart.character, 0) : 0;
        const int32_t last =
            line == m_selectionEnd.line ? std::min(m_selectionEnd.character, length) : length;
        m_selectionRun.start = first;
        // The end is inclusive, so characters 1 to 2 give a length of 2. On lines before the last
        // one the run reaches one past the text: hello gets 6, and an empty line still gets 1 and
        // so shows as selected.
        m_selectionRun.length = last - first + 1;
        m_selectionRun.marked = 0;
        m_selectionRun.textColor = m_colors.selectedFg;
        m_selectionRun.backColor = m_colors.selectedBg;
        // The selection run replaces the line's own colour runs rather than adding to them. With a
        // length of 0, as on an empty last line, the colour runs stay.
        if (m_selectionRun.length > 0) {
            cell.runs = &m_selectionRun;
            cell.runCount = 1;
        }
    }
    return true;
}

bool TextWindow::HandleListEvent(TreeListEvent& event) {
    switch (event.kind) {
        case TreeListEventKind::LeftDown: {
            // With the capture, mouse moves keep arriving when the pointer leaves the window,
            // which AutoScroll depends on.
            plat::SetCapture(GetHwnd());
            m_tracking = true;
            int64_t line = -1;
            int32_t column = -1;
            int32_t character = 0;
            if (HitTestChar(event.clientPoint, line, column, character)) {
                m_anchor = TextPosition{event.line, character};
                // Shift extends from the far end of the selection there is.
                if (event.shift && HasSelection()) {
                    // With 5 to 9 selected on a line, a click at 2 puts the anchor on 9 and the
                    // selection becomes 2 to 9; a click at 12 anchors at 5 and gives 5 to 12.
                    if (Before(m_anchor, m_selectionStart)) {
                        m_anchor = m_selectionEnd;
                    } else if (Before(m_selectionEnd, m_anchor)) {
                        m_anchor = m_selectionStart;
                    }
                }
            }
            m_drag = true;
            // Runs for a plain click too, so the character under the pointer replaces the former
            // selection at once.
            ExtendSelection(event.clientPoint);
            return true;
        }
        case TreeListEventKind::MouseHover:
            if (!m_drag) {
                return false;
            }
            // Scrolling comes first because ExtendSelection works out the line from the pane's top
            // line.
            AutoScroll(event.clientPoint);
            ExtendSelection(event.clientPoint);
            return true;
        case TreeListEventKind::LeftUp:
            // Giving up the capture is enough here; the WM_CAPTURECHANGED handler resets the flags
            // and the timer.
            plat::ReleaseCapture();
            return true;
        case TreeListEventKind::DoubleClick: {
            if (event.line < 0 || size_t(event.line) >= m_lines.size()) {
                return false;
            }
            m_selectionStart.line = m_selectionEnd.line = event.line;
            int64_t line = -1;
            int32_t column = -1;
            int32_t character = 0;
            if (HitTestChar(event.clientPoint, line, column, character)) {
                const std::u16string& text = m_lines[size_t(event.line)].text;
                const int32_t length = int32_t(text.size());
                int32_t first = character;
                int32_t last = character;
                // HitTestChar does not limit the character to the text, so a click beyond the end
                // must not index it. Inside, the range grows both ways over letters and digits: in
                // foo bar, a click on character 5 gives 4 to 6.
                if (character >= 0 && character < length) {
                    while (first > 0 && plat::IsCharAlphaNumeric(text[size_t(first - 1)])) {
                        --first;
                    }
                    while (last + 1 < length && plat::IsCharAlphaNumeric(text[size_t(last + 1)])) {
                        ++last;
                    }
                }
                m_selectionStart.character = first;
                m_selectionEnd.character = last;
            }
            InvalidateAll();
            return true;
        }
        case TreeListEventKind::ContextMenu: {
            // The record lives on the stack. That works because SendMessage returns only after the
            // receiver is done with it; a posted message would carry a dead pointer.
            TabPointRecord record{event.screenPoint, GetHwnd()};
            if (ViewHost* host = GetViewHost()) {
                plat::SendMessage(host->MainWindow(), TabContextMenuMessageId(), 0,
                                  plat::PackPointer(&record));
            }
            return true;
        }
        case TreeListEventKind::Resized:
            // Lets a derived class lay out its content for the new size. Returning false leaves
            // the event to the list as well.
            OnLayoutChanged();
            return false;
        default:
            return false;
    }
}

// Answers which line, column and character lie under a point, or false outside the panes, with the
// outputs untouched. The line may be past the last one and the character past the text, so callers
// check both.
bool TextWindow::HitTestChar(plat::Point point, int64_t& line, int32_t& column, int32_t& character) {
    const int32_t paneIndex = PaneAt(point);
    if (paneIndex < 0 || size_t(paneIndex) >= m_layout.panes.size()) {
        return false;
    }
    const TreeListPane& pane = m_layout.panes[size_t(paneIndex)];
    const int32_t lineHeight = std::max(m_layout.lineHeight, 1);
    line = std::max<int64_t>(pane.topLine + (point.y - pane.rect.top) / lineHeight, 0);
    column = ColumnAt(point);
    const int32_t charWidth = std::max(GetAverageCharWidth(), 1);
    // Undoes the horizontal scroll and the inset before dividing. In the first column with x 60,
    // scroll 16, inset 4 and characters of 8, (60 + 16 - 4) / 8 gives 9.
    character =
        (point.x + m_layout.hScrollPos - m_layout.cellInset - TreeListColumnsWidth(m_layout, column)) /
        charWidth;
    return true;
}

// Moves the free end of the selection to the point while m_anchor stays fixed. It uses the active
// pane rather than the one under the point, so a drag beyond the edges still finds a line.
void TextWindow::ExtendSelection(plat::Point point) {
    if (m_layout.activePane < 0 || size_t(m_layout.activePane) >= m_layout.panes.size()) {
        return;
    }
    const TreeListPane& pane = m_layout.panes[size_t(m_layout.activePane)];
    const int32_t lineHeight = std::max(m_layout.lineHeight, 1);
    const int64_t line = std::max<int64_t>(pane.topLine + (point.y - pane.rect.top) / lineHeight, 0);
    // Below the last line the selection stays as it was.
    if (size_t(line) >= m_lines.size()) {
        return;
    }
    const int32_t column = ColumnAt(point);
    const int32_t charWidth = std::max(GetAverageCharWidth(), 1);
    int32_t character =
        (point.x + m_layout.hScrollPos - m_layout.cellInset - TreeListColumnsWidth(m_layout, column)) /
        charWidth;
    const int32_t length = LineLength(m_lines, line);
    // On an empty line there is no character to include, so the inclusive position becomes -1,
    // which GetSelectedText turns into a length of 0.
    character = length == 0 ? -1 : std::clamp(character, 0, length - 1);
    m_pointer = TextPosition{line, character};
    // Keeps start before end when the pointer crosses the anchor. GetCellInfo relies on that
    // order.
    if (Before(m_pointer, m_anchor)) {
        m_selectionStart = m_pointer;
        m_selectionEnd = m_anchor;
    } else {
        m_selectionStart = m_anchor;
        m_selectionEnd = m_pointer;
    }
    // The anchor comes from HitTestChar and may lie past the end of its line, so both ends are
    // limited here.
    for (TextPosition* p : {&m_selectionStart, &m_selectionEnd}) {
        if (p->line >= 0 && size_t(p->line) < m_lines.size()) {
            p->character = std::min(p->character, LineLength(m_lines, p->line));
        }
    }
    InvalidateAll();
}

// Moves one line per mouse event while the pointer is above or below the active pane. The timer
// keeps the scrolling going when the mouse rests there, and m_autoScrollRunning prevents starting
// it again on each move.
void TextWindow::AutoScroll(plat::Point point) {
    if (m_layout.activePane < 0 || size_t(m_layout.activePane) >= m_layout.panes.size()) {
        return;
    }
    const TreeListPane& pane = m_layout.panes[size_t(m_layout.activePane)];
    int64_t top = pane.topLine;
    if (point.y > pane.rect.bottom) {
        ++top;
    } else if (point.y < pane.rect.top) {
        --top;
    } else {
        return;
    }
    SetTopLine(top, m_layout.activePane);
    if (!m_autoScrollRunning) {
        plat::SetTimer(GetHwnd(), kAutoScrollTimer, kAutoScrollMs);
        m_autoScrollRunning = true;
    }
}

void TextWindow::OnAutoScrollTimer() {
    if (m_layout.activePane < 0 || size_t(m_layout.activePane) >= m_layout.panes.size()) {
        return;
    }
    const TreeListPane& pane = m_layout.panes[size_t(m_layout.activePane)];
    // A timer message carries no position, so the cursor is read afresh. Back inside the pane
    // nothing scrolls, and the timer runs on until the capture ends.
    const plat::Point cursor = CursorInClient();
    if (cursor.y < pane.rect.top) {
        SetTopLine(pane.topLine - 1, m_layout.activePane);
    } else if (cursor.y > pane.rect.bottom) {
        SetTopLine(pane.topLine + 1, m_layout.activePane);
    }
}

void TextWindow::OnKeyDown(uint32_t key) {
    if (key == plat::VK_ESCAPE) {
        ClearSelection();
        InvalidateAll();
    } else if (key == 'A' && (plat::GetKeyState(plat::VK_CONTROL) & 0x8000) != 0) {
        if (m_lines.empty()) {
            ClearSelection();
        } else {
            const int64_t last = int64_t(m_lines.size()) - 1;
            m_selectionStart = TextPosition{0, 0};
            m_selectionEnd = TextPosition{last, LineLength(m_lines, last) - 1};
        }
        InvalidateAll();
    }
}

// ---- content and selection ----------------------------------------------------------------------

void TextWindow::SetLines(std::vector<TextWindowLine> lines) {
    m_lines = std::move(lines);
    // The list keeps its own count, so each change of m_lines has to be followed by this call.
    SetLineCount(int64_t(m_lines.size()));
    InvalidateAll();
}

void TextWindow::AddLine(std::u16string text, std::vector<TextColorRun> runs) {
    m_lines.push_back(TextWindowLine{std::move(text), std::move(runs)});
    SetLineCount(int64_t(m_lines.size()));
    InvalidateAll();
}

// The stored positions are left alone; while there are no lines, HasSelection answers false
// anyway.
void TextWindow::ClearLines() {
    m_lines.clear();
    SetLineCount(0);
    InvalidateAll();
}

// The lines can be replaced under a stored selection, so its start is tested against the present
// count. The end is not tested here and has to be limited by whoever reads it.
bool TextWindow::HasSelection() const {
    return m_selectionStart.line >= 0 && size_t(m_selectionStart.line) < m_lines.size();
}

void TextWindow::SetSelection(TextPosition start, TextPosition end) {
    m_selectionStart = start;
    m_selectionEnd = end;
    InvalidateAll();
}

// Does not repaint; callers that need the change to show follow it with InvalidateAll.
void TextWindow::ClearSelection() { m_selectionStart = m_selectionEnd = TextPosition{}; }

std::u16string TextWindow::GetSelectedText() const {
    if (!HasSelection() || m_selectionEnd.line < 0) {
        return {};
    }
    TextPosition start = m_selectionStart;
    TextPosition end = m_selectionEnd;
    // SetSelection accepts positions in either order, so they are sorted on local copies.
    if (Before(end, start)) {
        std::swap(start, end);
    }
    const int64_t lastLine = std::min<int64_t>(end.line, int64_t(m_lines.size()) - 1);
    std::u16string text;
    // Each line ends with CR LF, the last included. With lines abc and def, a selection from
    // character 1 of the first to character 0 of the second gives bc and d, each with its line
    // end. An empty line adds just the line end.
    for (int64_t line = std::max<int64_t>(start.line, 0); line <= lastLine; ++line) {
        const std::u16string& content = m_lines[size_t(line)].text;
        const int32_t length = int32_t(content.size());
        const int32_t from = line == start.line ? std::clamp(start.character, 0, length) : 0;
        // The end position is selected itself.
        const int32_t to = line == end.line ? std::clamp(end.character + 1, 0, length) : length;
        if (to > from) {
            text.append(content, size_t(from), size_t(to - from));
        }
        text += u"\r\n";
    }
    return text;
}

// Appends to out and leaves it unchanged when there are no lines; the callers take an empty string
// to mean nothing to do.
void TextWindow::WriteText(bool selectionOnly, std::u16string& out) const {
    if (m_lines.empty()) {
        return;
    }
    if (selectionOnly) {
        out += GetSelectedText();
        return;
    }
    for (const TextWindowLine& line : m_lines) {
        out += line.text;
        out += u"\r\n";
    }
}

bool TextWindow::CopyToClipboard(bool selectionOnly) {
    std::u16string text;
    WriteText(selectionOnly, text);
    if (text.empty()) {
        return false;
    }
    return Orvik::ClipboardHelper::copyString(text, false, GetHwnd().Value());
}

bool TextWindow::CopyToClipboardWithoutOwner(bool selectionOnly) {
    std::u16string text;
    WriteText(selectionOnly, text);
    if (text.empty()) {
        return false;
    }
    // The whole text gets one more line end, so it closes with a blank line; a selection is copied
    // as it is.
    if (!selectionOnly) {
        text += u"\r\n";
    }
    return Orvik::ClipboardHelper::copyString(text, false, 0);
}

// Returns false only when writing failed. An empty text or a cancelled dialog counts as success,
// since nothing was lost.
bool TextWindow::SaveOutput(bool selectionOnly) {
    std::u16string text;
    WriteText(selectionOnly, text);
    if (text.empty()) {
        return true;
    }
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Save;
    request.owner = GetHwnd();
    request.title = u"Save file";
    request.fileName = u"Output.txt";
    request.defaultExtension = u"txt";
    request.filter = u"*.txt|*.txt|";
    request.flags = plat::OFN_OVERWRITEPROMPT | plat::OFN_PATHMUSTEXIST;
    plat::FileDialogAnswer answer;
    if (!plat::FileDialog::Run(request, answer) || answer.files.empty()) {
        return true;
    }
    const std::u16string& path = answer.files.front();
    // Written beside the target and renamed over it, so that a failed write leaves the old file
    // or nothing, never a part.
    const std::u16string temporary = path + u".part" + Orvik::fromUtf8(std::to_string(::getpid()));
    // The three leading bytes are the UTF-8 byte order mark, by which editors recognise the
    // encoding.
    const std::string bytes = "\xEF\xBB\xBF" + Orvik::toUtf8(text);
    BufferedOutputFile file(temporary, false);
    const bool stored = file.write(bytes.data(), 1, bytes.size()) == bytes.size();
    StreamCloseInfo info;
    file.close(&info, !stored);
    // The file is closed before this test, because buffered bytes may fail only then. The rename
    // comes last in the chain, so an incomplete file does not reach the target name.
    const bool written = stored && info.written && info.message.empty() &&
                         std::rename(Orvik::toUtf8(temporary).c_str(), Orvik::toUtf8(path).c_str()) == 0;
    // Also reached when the rename itself failed, so the temporary file is removed in that case
    // too.
    if (!written) {
        ::unlink(Orvik::toUtf8(temporary).c_str());
        plat::MessageBox(GetHwnd(), u"The file \"" + path + u"\" could not be written.", u"Save file",
                         plat::MB_OK | plat::MB_ICONERROR);
    }
    return written;
}

// ---- settings and metrics -----------------------------------------------------------------------

int32_t TextWindow::GetAverageCharWidth() { return AverageCharWidth(); }

// Runs at creation and whenever the settings message arrives. Each level of the configuration may
// be missing: colours then keep their present values, and the font falls back to the default face,
// 9 points, weight 400, upright.
void TextWindow::ApplyViewSettings() {
    ViewHost* host = GetViewHost();
    const CIAppConfig config = host ? host->AppConfig() : CIAppConfig();
    const CIAppearance appearance = config.get() ? config.getAppearance() : CIAppearance();
    const CIVunaColoring coloring = appearance.get() ? appearance.getColoring() : CIVunaColoring();
    if (coloring.get()) {
        m_colors.standardFg = plat::ColorRef(coloring.getStandardFg());
        m_colors.standardBg = plat::ColorRef(coloring.getStandardBg());
        m_colors.selectedFg = plat::ColorRef(coloring.getSelectedFg());
        m_colors.selectedBg = plat::ColorRef(coloring.getSelectedBg());
    }
    if (!m_layout.columns.empty()) {
        SetColumnWidth(0, kContentWidth);
    }
    const CIFontConfig fontConfig = appearance.get() ? appearance.getLogWindowFont() : CIFontConfig();
    std::u16string face = fontConfig.get() ? std::u16string(fontConfig.getFaceName()) : u"";
    if (face.empty()) {
        face = kDefaultFace;
    }
    // The size is raised to at least 1 before the cast, as a negative number would become a huge
    // unsigned one.
    const uint32_t points = uint32_t(std::max(fontConfig.get() ? fontConfig.getSize() : 9, 1));
    const int32_t weight = fontConfig.get() ? fontConfig.getWeight() : 400;
    const bool italic = fontConfig.get() && fontConfig.getItalic();
    AppearanceManager& manager = AppearanceManager::GetInstance();
    plat::HFont* font = manager.GetFont(face, points, weight, italic);
    // If the requested font cannot be had, the manager's default is used, so the list is not
    // handed the null pointer.
    m_textFont = font ? font : manager.GetDefaultFont();
    SetFont(m_textFont);
    InvalidateAll();
}

}  // namespace vuna

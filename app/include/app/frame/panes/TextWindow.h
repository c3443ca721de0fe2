#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ColorRef.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Rect.h"
#include "toolkit/CellPainting.h"
#include "toolkit/TreeListEvent.h"
#include "toolkit/TreeListView.h"

namespace vuna {

class UserToolbar;

// A coloured range of a text line; first 0 with count -1 gives the line its base colours.
struct TextColorRun {
    int32_t textColor = 0;
    int32_t backColor = 0;
    int32_t first = 0;
    int32_t count = 0;
};

struct TextWindowLine {
    std::u16string text;
    std::vector<TextColorRun> runs;
};

// A line and a character in it; (-1, -1) is no position.
struct TextPosition {
    int64_t line = -1;
    int32_t character = -1;
    bool operator==(const TextPosition&) const = default;
};

// A list of plain text lines with a character selection made by mouse or keys, one column
// "Content". The pane commands of the output panes apply (0 clear, 1/2/4 copy, 5/6 save, 7 and
// 9 queries). Positions assume a fixed-pitch font: hit tests and selection runs use the average
// character width. User-interface thread only.
class TextWindow : public CTreeListView<TextWindow> {
public:
    // The auto-scroll timer while a drag is outside the lines.
    static constexpr uintptr_t kAutoScrollTimer = 0;
    static constexpr uint32_t kAutoScrollMs = 200;
    static constexpr int32_t kContentWidth = 10000;
    // WM_GETDLGCODE: arrows and all keys.
    static constexpr plat::LResult kTextDialogCode = 129;

    // The colours the pane paints with, from the colour settings.
    struct Colors {
        plat::ColorRef standardFg = 0x000000;
        plat::ColorRef standardBg = 0xFFFFFF;
        plat::ColorRef selectedFg = 0x000000;
        plat::ColorRef selectedBg = 0xFFE8CC;
    };

    TextWindow();
    ~TextWindow() override;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // ---- the list hooks ----
    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    // False when the point lies in no pane. The character is not clamped to the line.
    bool HitTestChar(plat::Point point, int64_t& line, int32_t& column, int32_t& character);
    // The pointer moves to the point and the selection spans anchor and pointer.
    void ExtendSelection(plat::Point point);
    // Outside the active pane: one line toward the point, and the timer starts.
    void AutoScroll(plat::Point point);
    // Esc clears, Ctrl+A selects all; every key counts as handled.
    void OnKeyDown(uint32_t key);
    // Called when the window size changed.
    virtual void OnLayoutChanged() {}

    // ---- content ----
    void SetLines(std::vector<TextWindowLine> lines);
    void AddLine(std::u16string text, std::vector<TextColorRun> runs = {});
    void ClearLines();
    const std::vector<TextWindowLine>& Lines() const { return m_lines; }

    // ---- selection ----
    TextPosition SelectionStart() const { return m_selectionStart; }
    TextPosition SelectionEnd() const { return m_selectionEnd; }
    TextPosition Anchor() const { return m_anchor; }
    // A selection exists when its start line is one of the lines.
    bool HasSelection() const;
    void SetSelection(TextPosition start, TextPosition end);
    void ClearSelection();
    bool IsTracking() const { return m_tracking; }
    bool AutoScrollRunning() const { return m_autoScrollRunning; }

    // The selected characters, each line followed by "\r\n"; columns are clamped to the lines
    // and a backward selection is read forward.
    std::u16string GetSelectedText() const;
    // The selection, or every line followed by "\r\n", replacing the clipboard text with the
    // pane as owner; nothing happens when there is nothing to copy.
    bool CopyToClipboard(bool selectionOnly);
    // The same without an owner window (the process clipboard); the whole content gets one more
    // "\r\n".
    bool CopyToClipboardWithoutOwner(bool selectionOnly);
    void WriteText(bool selectionOnly, std::u16string& out) const;
    // Asks for a file and writes it as UTF-8 with a byte-order mark; true when written or when
    // there was nothing to save. A failed write names the file in one message and leaves no
    // partial file.
    bool SaveOutput(bool selectionOnly);

    // Pixels per character of the list font, measured once; at least 1 once measured.
    int32_t GetAverageCharWidth();
    int32_t LineHeight() const { return m_layout.lineHeight; }
    // The link a ToolbarClientWindow gives its client.
    void SetToolbar(UserToolbar* toolbar) { m_toolbar = toolbar; }
    UserToolbar* Toolbar() const { return m_toolbar; }
    // Rows on a shaded background, and the frame colour of a bordered window (1-4, 0 default).
    void SetShaded(bool shaded) { m_shaded = shaded; }
    bool IsShaded() const { return m_shaded; }
    void SetBorderChoice(int32_t choice) { m_borderStyle = choice; }
    int32_t BorderChoice() const { return m_borderStyle; }
    const Colors& PaneColors() const { return m_colors; }

protected:
    // Colours and metrics again, the column at full width, the font; for creation and
    // "Vuna::UpdateViewSettings".
    void ApplyViewSettings();
    void OnAutoScrollTimer();
    bool TextCommand(uint32_t code, plat::LResult& result);

    std::vector<TextWindowLine> m_lines;
    std::vector<TreeListTextRun> m_runBuffer;
    TreeListTextRun m_selectionRun;
    TextPosition m_selectionStart;
    TextPosition m_selectionEnd;
    TextPosition m_anchor;
    TextPosition m_pointer;
    bool m_drag = false;
    bool m_tracking = false;
    bool m_autoScrollRunning = false;
    bool m_shaded = false;
    Colors m_colors;
    UserToolbar* m_toolbar = nullptr;
    plat::HFont* m_textFont = nullptr;
};

}  // namespace vuna

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "views/COutputView.h"
#include "views/OutputLine.h"

namespace vuna {

// The message pane: one line per message, coloured by its kind. A line that names its view
// brings that view forward when activated; one that reads as a stack frame or a compiler message
// opens the named source file in the editor. User-interface thread only.
class CLogView : public COutputView<CLogView> {
public:
    CLogView();
    ~CLogView() override;

    void AddLine(const std::u16string& text, int32_t kind, const std::u16string& source = {},
                 int64_t line = -1);
    // The last line's text and kind; a line is added when there is none.
    void ReplaceLastLine(const std::u16string& text, int32_t kind);
    void Clear();
    // Each line's text followed by "\r\n": all lines, or the selected ones in order.
    void WriteLines(bool selectedOnly, std::u16string& out) const;
    // The text replaces the clipboard; owner null copies to the program's own clipboard.
    void CopyLines(bool selectedOnly, bool contentOnly, plat::Hwnd owner);
    void CopyLines(bool selectedOnly, bool contentOnly) { CopyLines(selectedOnly, contentOnly, GetHwnd()); }
    // True unless the chosen file could not be written.
    bool SaveLines(bool selectedOnly);
    const std::vector<OutputLine>& Lines() const { return m_lines; }

    // The tree-list's hooks.
    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    // The layer's hooks.
    void OnPaneCommand(int32_t code);
    void OnClipboardCopy(plat::WParam bits);
    void OnPaneCreated();
    void OnPaneSettingsChanged() {}

private:
    void ActivateLine(int64_t line);
    void AfterLineChange();

    std::vector<OutputLine> m_lines;
};

}  // namespace vuna

#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/GdiHandle.h"
#include "platform/core/Rect.h"
#include "toolkit/MacroRecord.h"
#include "toolkit/SingleSelect.h"
#include "toolkit/TreeListView.h"

namespace vuna {

// The macro dialog's upper list: one line per macro. The parent is the macro dialog, which gets
// WM_COMMAND 1134 ("E&xecute"), 1093 ("Assign &key...") and 1092 ("&Edit").
class CMacroList : public CTreeListView<CMacroList>, public SingleSelect<CMacroList> {
public:
    static constexpr uint32_t kExecuteCommand = 1134;
    static constexpr uint32_t kAssignKeyCommand = 1093;
    static constexpr uint32_t kEditCommand = 1092;

    // "Name", "Key" and "File", as the dialog creates them.
    void AddDialogColumns();
    void SetMacros(std::vector<MacroRecord> macros);
    const std::vector<MacroRecord>& Macros() const { return m_macros; }
    int64_t GetSelectedLine() const { return m_selectedLine; }
    // Null when no line is selected or the selected line has no macro.
    const MacroRecord* GetSelectedMacro() const;

    bool GetCellInfo(int64_t line, int32_t column, int32_t columnId, TreeListCellInfo& cell);
    bool HandleListEvent(TreeListEvent& event);

    // The "Macro" context menu at a screen point; the chosen item goes to the parent as its
    // dialog button's command.
    void ShowMacroMenu(plat::Point screen);

private:
    // Runs every macro bound to the pressed key, in list order; whether one ran.
    bool RunShortcut(uint32_t key);
    bool TypeAhead(const char16_t* text);

    std::vector<MacroRecord> m_macros;
};

// The macro dialog's small icon, loaded on first use and kept for the process (never destroyed);
// null while it cannot be loaded.
plat::HIcon GetMacroDialogIcon();

}  // namespace vuna

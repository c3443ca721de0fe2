#pragma once

#include <cstdint>

namespace vuna {

class TreeListControlCore;

// Selects line in the list of control, whose selection is selected: clamped into the list (-1 for
// an empty list), the old and the new line repainted, the new one scrolled into the active pane,
// then FocusChanged. Asking for the line already selected does nothing.
void SelectSingleLine(TreeListControlCore& control, int64_t& selected, int64_t line);

// The selection mixin of a list with one selected line. T derives from CTreeListView<T> and from
// this; the mixin reaches the control through T.
template <class T>
class SingleSelect {
public:
    void SetSelectedLine(int64_t line) { SelectSingleLine(static_cast<T&>(*this), m_selectedLine, line); }
    // The name the suggestion popup uses for the same operation.
    void SelectIndex(int64_t line) { SetSelectedLine(line); }

protected:
    SingleSelect() = default;

    // -1: none. Not moved when the line count shrinks; the next selection clamps.
    int64_t m_selectedLine = -1;
};

}  // namespace vuna

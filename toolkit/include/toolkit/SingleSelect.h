#pragma once

#include <cstdint>

namespace vuna {

class TreeListControlCore;
struct TreeListEvent;

// Selects line in the list of control, whose selection is selected: clamped into the list (-1 for
// an empty list), the old and the new line repainted, the new one scrolled into the active pane,
// then FocusChanged. Asking for the line already selected does nothing.
void SelectSingleLine(TreeListControlCore& control, int64_t& selected, int64_t line);
// The selection moves an event asks for: a click, double click or select-line request on a line
// of the list selects it; Page Up/Down move by the active pane's visible lines, Home and End to
// the ends, Up and Down by one. Nothing while Alt is down. True only when a key moved it.
bool MoveSingleSelectionByEvent(TreeListControlCore& control, int64_t& selected, const TreeListEvent& event);

// The selection mixin of a list with one selected line. T derives from CTreeListView<T> and from
// this; the mixin reaches the control through T.
template <class T>
class SingleSelect {
public:
    void SetSelectedLine(int64_t line) { SelectSingleLine(static_cast<T&>(*this), m_selectedLine, line); }
    // The name the suggestion popup uses for the same operation.
    void SelectIndex(int64_t line) { SetSelectedLine(line); }
    bool MoveSelectionByEvent(const TreeListEvent& event) {
        return MoveSingleSelectionByEvent(static_cast<T&>(*this), m_selectedLine, event);
    }

protected:
    SingleSelect() = default;

    // -1: none. Not moved when the line count shrinks; the next selection clamps.
    int64_t m_selectedLine = -1;
};

}  // namespace vuna

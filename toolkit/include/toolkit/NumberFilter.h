#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vuna {

// Editor flags of the in-place editors (a column's flags; the tree-list keeps further bits of its
// own in the same word).
enum EditorFlags : uint32_t {
    kEditUpperCase = 0x10,
    kEditWholeNumbers = 0x20,
    kEditDecimals = 0x40,
    // '-' changes the sign of the number instead of being typed.
    kEditSignToggle = 0x80,
    // '<', '=' and '>' may stand in front of the number.
    kEditComparisons = 0x100,
    // Combo box: an editable drop-down instead of a drop-down list.
    kComboEditable = 0x200,
    // Date picker: the date only, the time only, and "no date" allowed.
    kDateOnly = 0x400,
    kTimeOnly = 0x800,
    kDateShowNone = 0x1000,
};

// What typing one character into a number field does. The edit and the combo box ask it with the
// text and the selection they hold and apply the answer themselves.
struct NumberFilterResult {
    // The character may reach the control.
    bool accept = true;
    // The sign changed: the control's text becomes text and the selection moves to
    // selectionStart .. selectionEnd; the character is not typed.
    bool replaced = false;
    std::u16string text;
    uint32_t selectionStart = 0;
    uint32_t selectionEnd = 0;
};

// The filter for character c typed over the selection start .. end of text (positions in UTF-16
// units, clamped to the text). Without kEditWholeNumbers and kEditDecimals, and for Backspace, every
// character is accepted. A comparison in front of the number stays when the sign changes.
NumberFilterResult FilterNumberChar(uint32_t flags, char16_t c, std::u16string_view text, uint32_t start,
                                    uint32_t end);

// The text a sign change writes: the number after a leading comparison read as a decimal (with
// kEditDecimals, written with six decimals) or as a 64-bit whole number, negated. negativeBefore
// tells whether the number was below 0 (or was -0.0) before.
std::u16string ToggleNumberSign(uint32_t flags, std::u16string_view text, bool* negativeBefore);

}  // namespace vuna

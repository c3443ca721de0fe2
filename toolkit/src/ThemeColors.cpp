#include "toolkit/ThemeColors.h"

#include "platform/core/SysColor.h"
#include "toolkit/ColorShading.h"

namespace vuna {

namespace {

using plat::ColorRef;

// How the scheme gives an entry its colour. Without a visual theme a themed system colour is the
// system colour itself, so Themed and Sys read the same source; they stay apart to keep the table
// readable against the theme rules.
enum class Rule : uint8_t {
    Keep,          // the construction value
    Const,         // arg
    Sys,           // system colour arg
    Themed,        // themed system colour arg
    Entry,         // the finished value of entry arg
    ShadeThemed,   // ShadeColor(themed(arg), percent)
    ShadeEntry,    // ShadeColor(entry arg, percent)
    LightenEntry,  // LightenColor(entry arg, percent)
    Contrast,      // white when R + G + B of entry arg is below 151, else black
};

struct Cell {
    Rule rule = Rule::Keep;
    int64_t arg = 0;
    int32_t percent = 0;
};

struct Row {
    const char* name;
    Cell light;
    Cell dark;
    ColorRef initial;
};

constexpr Cell Keep{};
constexpr Cell C(int64_t v) { return {Rule::Const, v, 0}; }
constexpr Cell Sys(int32_t x) { return {Rule::Sys, x, 0}; }
constexpr Cell Themed(int32_t x) { return {Rule::Themed, x, 0}; }
constexpr Cell E(int32_t n) { return {Rule::Entry, n, 0}; }
constexpr Cell ShadeT(int32_t x, int32_t p) { return {Rule::ShadeThemed, x, p}; }
constexpr Cell ShadeE(int32_t n, int32_t p) { return {Rule::ShadeEntry, n, p}; }
constexpr Cell LightenE(int32_t n, int32_t p) { return {Rule::LightenEntry, n, p}; }
constexpr Cell Contrast(int32_t n) { return {Rule::Contrast, n, 0}; }

using namespace plat;  // the COLOR_ indexes

// Entries 28, 30, 45 and 46 come from the last block (see Compute).
// clang-format off
constexpr Row kRows[ThemeColors::kCount] = {
    {"menuBack", Themed(COLOR_MENU), C(0x202020), 0},
    {"menuGrayedBack", Themed(COLOR_MENU), C(0x202020), 0},
    {"menuSelectedBack", Sys(COLOR_HIGHLIGHT), C(0x606060), 0},
    {"menuSelectedGrayedBack", E(2), C(0x404040), 0},
    {"menuGutter", ShadeT(COLOR_MENU, 5), ShadeE(0, 3), 0x404040},
    {"menuSeparator", ShadeT(COLOR_MENU, 20), C(0x404040), 0x404040},
    {"menuSelectedText", Sys(COLOR_HIGHLIGHTTEXT), Sys(COLOR_HIGHLIGHTTEXT), 0},
    {"menuText", Themed(COLOR_MENUTEXT), C(0xF0F0F0), 0},
    {"grayText", Themed(COLOR_GRAYTEXT), Themed(COLOR_GRAYTEXT), 0},
    {"barBack", Sys(COLOR_WINDOW), C(0x202020), 0xFFFFFF},
    {"barText", Themed(COLOR_MENUTEXT), C(0xF0F0F0), 0x404040},
    {"barPushedBack", Sys(COLOR_HIGHLIGHT), Sys(COLOR_HIGHLIGHT), 0x404040},
    {"barPushedText", Sys(COLOR_HIGHLIGHTTEXT), Sys(COLOR_HIGHLIGHTTEXT), 0x404040},
    {"barHotBack", Sys(COLOR_HIGHLIGHT), Sys(COLOR_HIGHLIGHT), 0x404040},
    {"barHotText", Sys(COLOR_HIGHLIGHTTEXT), Sys(COLOR_HIGHLIGHTTEXT), 0x404040},
    {"spare15", Keep, Keep, 0},
    {"tabActiveBack", ShadeE(18, 6), LightenE(18, 20), 0},
    {"tabFocusedText", Sys(COLOR_HIGHLIGHTTEXT), Sys(COLOR_HIGHLIGHTTEXT), 0},
    {"tabStripBack", Themed(COLOR_MENU), E(9), 0},
    {"tabText", Themed(COLOR_MENUTEXT), C(0xF0F0F0), 0},
    {"tabFocusedBack", Sys(COLOR_HIGHLIGHT), Sys(COLOR_HIGHLIGHT), 0},
    {"spare21", Keep, Keep, 0},
    {"frameLine", Contrast(18), C(0x5C5C5C), 0},
    {"highlight", Sys(COLOR_HIGHLIGHT), Keep, 0x404040},
    {"scrollThumb", C(0x808080), C(0x5C5C5C), 0},
    {"scrollTrack", C(0xE0E0E0), C(0x202020), 0},
    {"scrollArrow", C(0x404040), C(0xE0E0E0), 0},
    {"panelBack", C(0xF0F0F0), C(0x303030), 0},
    {"panelFocusedBack", Keep, Keep, 0},
    {"lineGray", C(0xC0C0C0), C(0x404040), 0},
    {"barBackShade", Keep, Keep, 0},
    {"paneSeparator", Themed(COLOR_SCROLLBAR), ShadeE(25, 40), 0},
    {"ctlStaticBack", Keep, C(0), 0},
    {"ctlEditBack", Keep, C(0), 0},
    {"ctlButtonBack", Keep, C(0x404040), 0},
    {"ctlListBack", Keep, Keep, 0},
    // Blue, as the scheme has always had it.
    {"ctlScrollBack", Keep, C(0xFF0000), 0},
    {"windowBack", Sys(COLOR_WINDOW), C(0), 0},
    {"windowText", Keep, C(0xFFFFFF), 0},
    {"borderRed", Keep, Keep, 0x0000FF},
    {"borderBlue", Keep, Keep, 0xFF0000},
    {"borderGreen", Keep, Keep, 0x00FF00},
    {"borderSoftGreen", Keep, Keep, 0x50C83C},
    {"progressText", Keep, Keep, 0},
    {"spare44", Keep, Keep, 0xFFFFFF},
    {"accent", Keep, Keep, 0x00FF00},
    {"disabledText", Keep, Keep, 0},
    {"spare47", Keep, Keep, 0},
};
// clang-format on

// One computation: an entry that names another uses that entry's finished value, whatever their
// order in the table.
class Evaluation {
public:
    // Blank cells keep the construction value, also when the set was computed before.
    Evaluation(bool dark, ThemeColors::SysColorSource sys) : m_dark(dark), m_sys(sys) {
        for (size_t i = 0; i < ThemeColors::kCount; ++i) m_value[i] = kRows[i].initial;
    }

    ColorRef Value(size_t i) {
        if (m_state[i] == State::Done) return m_value[i];
        // A cycle cannot come from the fixed table; keep the current value rather than recurse.
        if (m_state[i] == State::Busy) return m_value[i];
        m_state[i] = State::Busy;
        m_value[i] = Apply(m_dark ? kRows[i].dark : kRows[i].light, m_value[i]);
        m_state[i] = State::Done;
        return m_value[i];
    }
    void Set(size_t i, ColorRef c) {
        m_value[i] = c;
        m_state[i] = State::Done;
    }

private:
    enum class State : uint8_t { Open, Busy, Done };

    ColorRef Apply(const Cell& cell, ColorRef current) {
        const int32_t x = int32_t(cell.arg);
        switch (cell.rule) {
            case Rule::Keep:
                return current;
            case Rule::Const:
                return ColorRef(cell.arg);
            case Rule::Sys:
            case Rule::Themed:
                return m_sys(x);
            case Rule::Entry:
                return Value(size_t(x));
            case Rule::ShadeThemed:
                return ShadeColor(m_sys(x), cell.percent);
            case Rule::ShadeEntry:
                return ShadeColor(Value(size_t(x)), cell.percent);
            case Rule::LightenEntry:
                return LightenColor(Value(size_t(x)), cell.percent);
            case Rule::Contrast: {
                const ColorRef c = Value(size_t(x));
                return GetRValue(c) + GetGValue(c) + GetBValue(c) < 151 ? 0xFFFFFF : 0;
            }
        }
        return current;
    }

    bool m_dark;
    ThemeColors::SysColorSource m_sys;
    std::array<ColorRef, ThemeColors::kCount> m_value{};
    std::array<State, ThemeColors::kCount> m_state{};
};

}  // namespace

ThemeColors::ThemeColors() {
    for (size_t i = 0; i < kCount; ++i) m_entries[i].SetColor(kRows[i].initial);
}

const char* ThemeColors::Name(size_t index) { return index < kCount ? kRows[index].name : ""; }

void ThemeColors::Compute(bool dark, SysColorSource sys) {
    if (!sys) sys = plat::GetSysColor;
    Evaluation eval(dark, sys);
    for (size_t i = 0; i < kCount; ++i) eval.Value(i);
    // The last block, in both modes and in this order.
    eval.Set(barBackShade, ShadeColor(eval.Value(barBack), 20));
    eval.Set(accent, 0xA45C5C);
    const ColorRef a = eval.Value(grayText);
    const ColorRef b = eval.Value(barPushedText);
    eval.Set(disabledText,
             RGB(uint8_t((GetRValue(a) + GetRValue(b)) / 2), uint8_t((GetGValue(a) + GetGValue(b)) / 2),
                 uint8_t((GetBValue(a) + GetBValue(b)) / 2)));
    eval.Set(panelFocusedBack, ShadeColor(eval.Value(panelBack), 10));
    for (size_t i = 0; i < kCount; ++i) m_entries[i].SetColor(eval.Value(i));
}

void ThemeColors::ReleaseObjects() {
    for (ColorEntry& e : m_entries) e.Release();
}

ColorRef GetThemedSysColor(int32_t index) { return plat::GetSysColor(index); }

}  // namespace vuna

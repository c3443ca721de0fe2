#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/ColorRef.h"
#include "toolkit/ColorEntry.h"

namespace vuna {

// The colour scheme of every owner-drawn part of the program: 48 entries, each with its brush and
// pen. Light mode takes them from the system colours, dark mode mostly from fixed values.
class ThemeColors {
public:
    // clang-format off
    enum Entry : int32_t {
        menuBack, menuGrayedBack, menuSelectedBack, menuSelectedGrayedBack, menuGutter, menuSeparator,
        menuSelectedText, menuText, grayText, barBack, barText, barPushedBack, barPushedText, barHotBack,
        barHotText, spare15, tabActiveBack, tabFocusedText, tabStripBack, tabText, tabFocusedBack,
        spare21, frameLine, highlight, scrollThumb, scrollTrack, scrollArrow, panelBack,
        panelFocusedBack, lineGray, barBackShade, paneSeparator, ctlStaticBack, ctlEditBack,
        ctlButtonBack, ctlListBack, ctlScrollBack, windowBack, windowText, borderRed, borderBlue,
        borderGreen, borderSoftGreen, progressText, spare44, accent, disabledText, spare47,
    };
    // clang-format on
    static constexpr size_t kCount = 48;

    // Where the computation reads a system colour; plat::GetSysColor unless a test replaces it.
    using SysColorSource = plat::ColorRef (*)(int32_t index);

    // The construction values.
    ThemeColors();

    ColorEntry& operator[](size_t index) { return m_entries[index]; }
    const ColorEntry& operator[](size_t index) const { return m_entries[index]; }
    static const char* Name(size_t index);

    // Sets every entry of the scheme for the mode; entries whose colour changes lose their brush
    // and pen, the others keep them.
    void Compute(bool dark, SysColorSource sys);
    void ReleaseObjects();

private:
    std::array<ColorEntry, kCount> m_entries;
};

// A system colour as the visual theme shows it; there is no theme library here, so the system's.
plat::ColorRef GetThemedSysColor(int32_t index);

}  // namespace vuna

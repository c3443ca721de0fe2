/*
 * Implements the Settings interface for macros without any per-object data. One list of colours
 * drives the class: it is expanded once into the Color enumeration and once into a setter and a
 * getter per colour, which forward to SetColor and GetColor so that colours are handled in one
 * place. The remaining settings are declared by hand. Adding a colour takes a pair in Settings, a
 * row in the list and a higher kColorCount.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "automation/Settings.h"

// The 26 colours: the property of the Settings interface, the VunaColoring property behind it.
#define VUNA_SETTINGS_COLORS(X)                        \
    X(StandardBackgroundColor, StandardBg)             \
    X(StandardForegroundColor, StandardFg)             \
    X(ExactLineForegroundColor, LineExactFg)           \
    X(ExactLineBackgroundColor, LineExactBg)           \
    X(FindMatchForegroundColor, FindMatchFg)           \
    X(FindMatchBackgroundColor, FindMatchBg)           \
    X(CurrentLineForegroundColor, FocusLineFg)         \
    X(CurrentLineBackgroundColor, FocusLineBg)         \
    X(EstimatedLineForegroundColor, LineUnknownFg)     \
    X(EstimatedLineBackgroundColor, LineUnknownBg)     \
    X(DeltaTimeForegroundColor, DeltaTimeFg)           \
    X(DeltaTimeBackgroundColor, DeltaTimeBg)           \
    X(OutputGoodForegroundColor, OutputGoodFg)         \
    X(OutputGoodBackgroundColor, OutputGoodBg)         \
    X(OutputWarningForegroundColor, OutputWarningFg)   \
    X(OutputWarningBackgroundColor, OutputWarningBg)   \
    X(OutputErrorForegroundColor, OutputErrorFg)       \
    X(OutputErrorBackgroundColor, OutputErrorBg)       \
    X(SelectionForegroundColor, SelectedFg)            \
    X(SelectionBackgroundColor, SelectedBg)            \
    X(FindMarkupColor, FindMatchMarkup)                \
    X(BookmarkMarkupColor, BookmarkMarkup)             \
    X(OutputStandardForegroundColor, OutputStandardFg) \
    X(OutputStandardBackgroundColor, OutputStandardBg) \
    X(HighlightForegroundColor, QuickHighlightFg)      \
    X(HighlightBackgroundColor, QuickHighlightBg)

namespace vna {

// The settings over process-wide state: the loaded configuration, the line engine's tuning
// values and the settings stack. Every instance sees the same values; an instance holds nothing.
class SettingsImpl : public Settings {
public:
    // Only the first name of a row is used here, so the enumerators follow the list's order:
    // StandardBackgroundColor is 0 and HighlightBackgroundColor is 25. Reordering the rows
    // renumbers them.
    enum class Color {
#define VUNA_SETTINGS_COLOR_ENUM(Name, Config) Name,
        VUNA_SETTINGS_COLORS(VUNA_SETTINGS_COLOR_ENUM)
#undef VUNA_SETTINGS_COLOR_ENUM
    };
    // Counted by hand; nothing in this class ties it to the list, so it must change with the rows.
    // Valid colours run from 0 to 25.
    static constexpr int kColorCount = 26;

    // The colour as stored; a put clears the top byte and tells the main window with wParam 1.
    uint32_t GetColor(Color color);
    // Since the top byte is cleared, 0xFF102030 put here reads back as 0x00102030; compare only
    // the low 24 bits.
    void SetColor(Color color, uint32_t value);
    // The depth of the process's settings stack.
    static size_t StackDepth();

    // The slots come from Settings, so the order of the overrides here does not matter to the
    // bridges. GetColor, SetColor and StackDepth are not virtual and add no slot.
    void ResetColors() override;
    void AddTimePattern(const char16_t* pattern) override;
    void Push() override;
    void Pop() override;
    void setFindBlockSize(uint32_t value) override;
    uint32_t getFindBlockSize() override;
    void setFindBlockCount(uint32_t value) override;
    uint32_t getFindBlockCount() override;
    void setFindBlockDivider(uint32_t value) override;
    uint32_t getFindBlockDivider() override;
    void setMaxFindMatchCount(int32_t value) override;
    int32_t getMaxFindMatchCount() override;
    void setBufferSize(int32_t value) override;
    int32_t getBufferSize() override;
    void setUpdateInterval(int32_t value) override;
    int32_t getUpdateInterval() override;
// The row for CurrentLineForegroundColor gives setCurrentLineForegroundColor, which calls SetColor
// with Color::CurrentLineForegroundColor. Because of override, a row without a matching pair in
// Settings fails to compile; a pair without a row leaves this class abstract.
#define VUNA_SETTINGS_COLOR_DECL(Name, Config)                                \
    void set##Name(uint32_t value) override { SetColor(Color::Name, value); } \
    uint32_t get##Name() override { return GetColor(Color::Name); }
    VUNA_SETTINGS_COLORS(VUNA_SETTINGS_COLOR_DECL)
#undef VUNA_SETTINGS_COLOR_DECL
    void setStoreLineInfos(bool value) override;
    bool getStoreLineInfos() override;
    void setThreadSplitBufferSize(int32_t value) override;
    int32_t getThreadSplitBufferSize() override;
    void setLineThreads(uint32_t value) override;
    uint32_t getLineThreads() override;
    void setDumpOutputToStdout(bool value) override;
    bool getDumpOutputToStdout() override;
    void setTailOpen(bool value) override;
    bool getTailOpen() override;
    void setReloadFilters(bool value) override;
    bool getReloadFilters() override;
    void setDetectPatterns(bool value) override;
    bool getDetectPatterns() override;
};

}  // namespace vna

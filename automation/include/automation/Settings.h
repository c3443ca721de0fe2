/*
 * Defines the abstract interface through which macros read and change the program's settings.
 * After four commands at the top it consists of pairs, a setter followed at once by its getter,
 * and it holds no data. The bridges find a member by its position in the virtual table, so the
 * order of the declarations and their types form a binary contract. SettingsImpl implements it
 * over process-wide state, so a change made through one object is seen through another.
 */
#pragma once

#include <cstdint>

namespace vna {

// The program's settings as macros see them. Declaration order is the slot order the bridges
// rely on; colours are RGB values.
class Settings {
public:
    // The destructor takes its place in the virtual table ahead of ResetColors, so moving or
    // removing it shifts the slots of the members below.
    virtual ~Settings() = default;
    virtual void ResetColors() = 0;
    // No length comes with the pointer, so the pattern must be UTF-16 text that ends with a null
    // code unit.
    virtual void AddTimePattern(const char16_t* pattern) = 0;
    // The stack behind Push and Pop belongs to the process in SettingsImpl, not to the object.
    // Destroying the object pops nothing, so a caller that pushes has to pop on its error paths
    // too.
    virtual void Push() = 0;
    virtual void Pop() = 0;
    // Unsigned, unlike some setters further down: a -1 passed here arrives as 4294967295, not as a
    // negative number.
    virtual void setFindBlockSize(uint32_t value) = 0;
    virtual uint32_t getFindBlockSize() = 0;
    virtual void setFindBlockCount(uint32_t value) = 0;
    virtual uint32_t getFindBlockCount() = 0;
    virtual void setFindBlockDivider(uint32_t value) = 0;
    virtual uint32_t getFindBlockDivider() = 0;
    virtual void setMaxFindMatchCount(int32_t value) = 0;
    virtual int32_t getMaxFindMatchCount() = 0;
    virtual void setBufferSize(int32_t value) = 0;
    virtual int32_t getBufferSize() = 0;
    virtual void setUpdateInterval(int32_t value) = 0;
    virtual int32_t getUpdateInterval() = 0;
    // The 26 colour pairs start here and run to the highlight background. Standard lists
    // background before foreground, the other foreground and background pairs the reverse. Their
    // signatures are alike, so swapping two of them still compiles and only shows as mixed-up
    // colours through the bridges.
    virtual void setStandardBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getStandardBackgroundColor() = 0;
    virtual void setStandardForegroundColor(uint32_t value) = 0;
    virtual uint32_t getStandardForegroundColor() = 0;
    virtual void setExactLineForegroundColor(uint32_t value) = 0;
    virtual uint32_t getExactLineForegroundColor() = 0;
    virtual void setExactLineBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getExactLineBackgroundColor() = 0;
    virtual void setFindMatchForegroundColor(uint32_t value) = 0;
    virtual uint32_t getFindMatchForegroundColor() = 0;
    virtual void setFindMatchBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getFindMatchBackgroundColor() = 0;
    virtual void setCurrentLineForegroundColor(uint32_t value) = 0;
    virtual uint32_t getCurrentLineForegroundColor() = 0;
    virtual void setCurrentLineBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getCurrentLineBackgroundColor() = 0;
    virtual void setEstimatedLineForegroundColor(uint32_t value) = 0;
    virtual uint32_t getEstimatedLineForegroundColor() = 0;
    virtual void setEstimatedLineBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getEstimatedLineBackgroundColor() = 0;
    virtual void setDeltaTimeForegroundColor(uint32_t value) = 0;
    virtual uint32_t getDeltaTimeForegroundColor() = 0;
    virtual void setDeltaTimeBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getDeltaTimeBackgroundColor() = 0;
    virtual void setOutputGoodForegroundColor(uint32_t value) = 0;
    virtual uint32_t getOutputGoodForegroundColor() = 0;
    virtual void setOutputGoodBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getOutputGoodBackgroundColor() = 0;
    virtual void setOutputWarningForegroundColor(uint32_t value) = 0;
    virtual uint32_t getOutputWarningForegroundColor() = 0;
    virtual void setOutputWarningBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getOutputWarningBackgroundColor() = 0;
    virtual void setOutputErrorForegroundColor(uint32_t value) = 0;
    virtual uint32_t getOutputErrorForegroundColor() = 0;
    virtual void setOutputErrorBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getOutputErrorBackgroundColor() = 0;
    virtual void setSelectionForegroundColor(uint32_t value) = 0;
    virtual uint32_t getSelectionForegroundColor() = 0;
    virtual void setSelectionBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getSelectionBackgroundColor() = 0;
    virtual void setFindMarkupColor(uint32_t value) = 0;
    virtual uint32_t getFindMarkupColor() = 0;
    virtual void setBookmarkMarkupColor(uint32_t value) = 0;
    virtual uint32_t getBookmarkMarkupColor() = 0;
    virtual void setOutputStandardForegroundColor(uint32_t value) = 0;
    virtual uint32_t getOutputStandardForegroundColor() = 0;
    virtual void setOutputStandardBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getOutputStandardBackgroundColor() = 0;
    virtual void setHighlightForegroundColor(uint32_t value) = 0;
    virtual uint32_t getHighlightForegroundColor() = 0;
    virtual void setHighlightBackgroundColor(uint32_t value) = 0;
    virtual uint32_t getHighlightBackgroundColor() = 0;
    virtual void setStoreLineInfos(bool value) = 0;
    virtual bool getStoreLineInfos() = 0;
    virtual void setThreadSplitBufferSize(int32_t value) = 0;
    virtual int32_t getThreadSplitBufferSize() = 0;
    virtual void setLineThreads(uint32_t value) = 0;
    virtual uint32_t getLineThreads() = 0;
    virtual void setDumpOutputToStdout(bool value) = 0;
    virtual bool getDumpOutputToStdout() = 0;
    virtual void setTailOpen(bool value) = 0;
    virtual bool getTailOpen() = 0;
    virtual void setReloadFilters(bool value) = 0;
    virtual bool getReloadFilters() = 0;
    // New members belong after this pair: one inserted further up would move the later slots, and
    // a bridge would then call the wrong function.
    virtual void setDetectPatterns(bool value) = 0;
    virtual bool getDetectPatterns() = 0;
};

}  // namespace vna

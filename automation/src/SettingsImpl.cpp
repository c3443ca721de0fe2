/*
 * Reads and writes the settings that macros may change, and saves and restores a group of them on
 * a stack. The block and line thread values live in the atomics of EngineTuning, the others in the
 * configuration, which is fetched afresh from its root; the thread split buffer size is written to
 * both. Without a configuration its setters do nothing and its getters give zero or false. Push
 * reads through the getters and Pop writes through the setters, so restored values pass the same
 * lower bounds as new ones. Colours go through a table of member pointers, and a change ends with
 * a message to the main window.
 */
#include "automation/SettingsImpl.h"

#include <iterator>
#include <vector>

#include "automation/AutomationException.h"
#include "automation/AutomationHost.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "engine/EngineTuning.h"
#include "platform/windows/MessageQueue.h"

namespace vna {

namespace {

using vuna::EngineTuning;

inline constexpr char16_t kNoStoredSettingsText[] = u"No stored settings available for restore!";

// One record of the settings stack: what Push saves and Pop restores.
struct SettingsRecord {
    int32_t bufferSize = 0;
    uint32_t findBlockSize = 0;
    uint32_t findBlockCount = 0;
    uint32_t findBlockDivider = 0;
    int32_t updateInterval = 0;
    int32_t maxFindMatchCount = 0;
    uint32_t lineThreads = 0;
    bool storeLineInfos = false;
    bool reloadFilters = false;
    bool dumpOutputToStdout = false;
    int32_t threadSplitBufferSize = 0;
};

// Process-wide and never cleared; user-interface thread only.
std::vector<SettingsRecord>& Stack() {
    static std::vector<SettingsRecord> stack;
    return stack;
}

// Getter, setter and default getter of one colour, as member pointers, so that one piece of code
// serves the whole table.
struct ColorRow {
    int (CIVunaColoring::*get)() const;
    bool (CIVunaColoring::*set)(int);
    int (CIVunaColoring::*def)() const;
};

// GetColor and SetColor index this table with int(color), so the rows must stand in the order of
// the Color values.
constexpr ColorRow kColors[] = {
#define VUNA_SETTINGS_COLOR_ROW(Name, Config) \
    {&CIVunaColoring::get##Config, &CIVunaColoring::set##Config, &CIVunaColoring::get##Config##Default},
    VUNA_SETTINGS_COLORS(VUNA_SETTINGS_COLOR_ROW)
#undef VUNA_SETTINGS_COLOR_ROW
};
// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(kColors) == SettingsImpl::kColorCount);

CIAppConfig Config() { return config::GetAppConfigRoot(); }

// The configuration, its appearance part and the colouring can each be absent. The result is then
// an empty wrapper, which callers must test with get() before they use a member pointer on it.
CIVunaColoring Coloring() {
    const CIAppConfig config = Config();
    if (!config.get()) return {};
    const CIAppearance appearance = config.getAppearance();
    return appearance.get() ? appearance.getColoring() : CIVunaColoring();
}

// "UpdateAllViews" to the main window: wParam 1 after one colour, 0 after all of them.
void TellMainWindow(plat::WParam kind) {
    // Without a host there is no window to tell, and the colour change stays in the configuration
    // alone.
    vuna::AutomationHost* host = vuna::AutomationHost::Current();
    if (!host) return;
    // The same text gives the same id throughout the system, so sender and receiver agree without
    // a shared constant; the static asks for it once.
    static const plat::MsgId id = plat::RegisterWindowMessage(u"UpdateAllViews");
    plat::SendMessage(host->MainWindow(), id, kind, 0);
}

uint32_t AtLeast(uint32_t value, uint32_t bound) { return value < bound ? bound : value; }
// Keeps the lower 32 bits: 0x100000002 would read as 2. Values stored through the setters here
// fit, since they are 32 bits wide.
uint32_t Low32(const std::atomic<uint64_t>& value) { return uint32_t(value.load()); }

}  // namespace

size_t SettingsImpl::StackDepth() { return Stack().size(); }

// Zero stands for a missing configuration as well as for a stored zero, so a caller cannot tell
// them apart.
uint32_t SettingsImpl::GetColor(Color color) {
    CIVunaColoring coloring = Coloring();
    if (!coloring.get()) return 0;
    return uint32_t((coloring.*kColors[int(color)].get)());
}

void SettingsImpl::SetColor(Color color, uint32_t value) {
    {
        // The inner block ends the life of the wrapper before the main window is told.
        CIVunaColoring coloring = Coloring();
        // The mask keeps the three colour bytes: 0xFF102030 is stored as 0x102030. It also keeps
        // the int from becoming negative.
        if (coloring.get()) (coloring.*kColors[int(color)].set)(int(value & 0x00FFFFFF));
    }
    TellMainWindow(1);
}

void SettingsImpl::ResetColors() {
    CIVunaColoring coloring = Coloring();
    if (coloring.get()) {
        // The defaults are written as ordinary stored values, and one message after the loop
        // covers the whole change.
        for (const ColorRow& row : kColors) (coloring.*row.set)((coloring.*row.def)());
    }
    TellMainWindow(0);
}

void SettingsImpl::AddTimePattern(const char16_t* pattern) {
    CIAppConfig config = Config();
    if (!pattern || !config.get()) return;
    const std::u16string_view text(pattern);
    // Adding the same pattern twice leaves one entry. The comparison is exact, so a difference in
    // case makes a new pattern.
    for (uint64_t k = 0; k < config.getDateTimePatternCount(); ++k) {
        if (std::u16string_view(config.getDateTimePatternAt(k)) == text) return;
    }
    config.addDateTimePattern(pattern, true);
}

// A setting added to the record needs a line here and one in Pop. Colours, time patterns, TailOpen
// and DetectPatterns are not part of it.
void SettingsImpl::Push() {
    // The reference points into the vector and would dangle if the stack grew, so none of the
    // getters below may push.
    SettingsRecord& r = Stack().emplace_back();
    r.bufferSize = getBufferSize();
    r.reloadFilters = getReloadFilters();
    r.findBlockSize = getFindBlockSize();
    r.findBlockCount = getFindBlockCount();
    r.findBlockDivider = getFindBlockDivider();
    r.updateInterval = getUpdateInterval();
    r.maxFindMatchCount = getMaxFindMatchCount();
    r.storeLineInfos = getStoreLineInfos();
    r.lineThreads = getLineThreads();
    r.dumpOutputToStdout = getDumpOutputToStdout();
    r.threadSplitBufferSize = getThreadSplitBufferSize();
}

void SettingsImpl::Pop() {
    // The raise does not return, so back() is not reached on an empty stack, where it would be
    // undefined.
    if (Stack().empty()) RaiseAutomationError(kNoStoredSettingsText, kSourceSettings);
    // A copy is applied and the record is removed at the very end, so an exception from a setter
    // leaves it on the stack.
    const SettingsRecord r = Stack().back();
    setBufferSize(r.bufferSize);
    setFindBlockSize(r.findBlockSize);
    setFindBlockCount(r.findBlockCount);
    setFindBlockDivider(r.findBlockDivider);
    setUpdateInterval(r.updateInterval);
    setMaxFindMatchCount(r.maxFindMatchCount);
    setStoreLineInfos(r.storeLineInfos);
    setReloadFilters(r.reloadFilters);
    setLineThreads(r.lineThreads);
    setDumpOutputToStdout(r.dumpOutputToStdout);
    setThreadSplitBufferSize(r.threadSplitBufferSize);
    Stack().pop_back();
}

// The engine's values store what they are given above their lower bound; the engine clamps
// what it cannot allocate when it reads them.
void SettingsImpl::setFindBlockSize(uint32_t value) { EngineTuning::FindBlockSize.store(AtLeast(value, 1)); }
uint32_t SettingsImpl::getFindBlockSize() { return Low32(EngineTuning::FindBlockSize); }
// At least two blocks are kept: 0 and 1 are both stored as 2, while 5 stays 5.
void SettingsImpl::setFindBlockCount(uint32_t value) {
    EngineTuning::FindBlockCount.store(AtLeast(value, 2));
}
uint32_t SettingsImpl::getFindBlockCount() { return Low32(EngineTuning::FindBlockCount); }
void SettingsImpl::setFindBlockDivider(uint32_t value) {
    EngineTuning::FindBlockDivider.store(AtLeast(value, 1));
}
uint32_t SettingsImpl::getFindBlockDivider() { return Low32(EngineTuning::FindBlockDivider); }
void SettingsImpl::setLineThreads(uint32_t value) { EngineTuning::LineThreads.store(AtLeast(value, 1)); }
uint32_t SettingsImpl::getLineThreads() { return Low32(EngineTuning::LineThreads); }

// Makes the setter and getter pair for a value held directly in the configuration. The cast adapts
// the configuration's own type, and Type{} is the answer when no configuration exists.
#define VUNA_SETTINGS_CONFIG(Name, Type, Getter, Setter)                   \
    void SettingsImpl::set##Name(Type value) {                             \
        CIAppConfig config = Config();                                     \
        if (config.get()) config.Setter(value);                            \
    }                                                                      \
    Type SettingsImpl::get##Name() {                                       \
        const CIAppConfig config = Config();                               \
        return config.get() ? static_cast<Type>(config.Getter()) : Type{}; \
    }
VUNA_SETTINGS_CONFIG(MaxFindMatchCount, int32_t, getMaxFindmarks, setMaxFindmarks)
VUNA_SETTINGS_CONFIG(BufferSize, int32_t, getBufferSize, setBufferSize)
VUNA_SETTINGS_CONFIG(UpdateInterval, int32_t, getUpdateInterval, setUpdateInterval)
VUNA_SETTINGS_CONFIG(DumpOutputToStdout, bool, getDumpOutputToStdout, setDumpOutputToStdout)
VUNA_SETTINGS_CONFIG(TailOpen, bool, getTailOpen, setTailOpen)
VUNA_SETTINGS_CONFIG(DetectPatterns, bool, getAutoDetectTimePatterns, setAutoDetectTimePatterns)
#undef VUNA_SETTINGS_CONFIG

#define VUNA_SETTINGS_RECENT(Name, Getter, Setter)                                                      \
    void SettingsImpl::set##Name(bool value) {                                                          \
        const CIAppConfig config = Config();                                                            \
        CIRecentSettings recent = config.get() ? config.getRecentSettings() : CIRecentSettings();       \
        if (recent.get()) recent.Setter(value);                                                         \
    }                                                                                                   \
    bool SettingsImpl::get##Name() {                                                                    \
        const CIAppConfig config = Config();                                                            \
        const CIRecentSettings recent = config.get() ? config.getRecentSettings() : CIRecentSettings(); \
        return recent.get() && recent.Getter();                                                         \
    }
VUNA_SETTINGS_RECENT(StoreLineInfos, getSaveLineInfos, setSaveLineInfos)
VUNA_SETTINGS_RECENT(ReloadFilters, getApplyRecentFilters, setApplyRecentFilters)
#undef VUNA_SETTINGS_RECENT

void SettingsImpl::setThreadSplitBufferSize(int32_t value) {
    // Both stores: the size in use now and the configured one of the next start.
    EngineTuning::SplitBufferSize.store(uint32_t(value));
    CIAppConfig config = Config();
    if (config.get()) config.setThreadSplitBufferSize(value);
}

// Gives the configured size, not the one the engine is using, so this is also the value that Push
// records.
int32_t SettingsImpl::getThreadSplitBufferSize() {
    const CIAppConfig config = Config();
    return config.get() ? config.getThreadSplitBufferSize() : 0;
}

}  // namespace vna

/*
 * Works out which of the frame's commands are enabled and which are checked, from a plain set of
 * inputs and without touching a window. Two constant tables pair command ids with conditions;
 * Expand evaluates a table row by row into id and state pairs. The order of the rows matters,
 * since some ids occur more than once and the last state wins when the list is applied in order.
 * CommandUiMap adds the ids of the frame's message table, so that commands without a state row can
 * be updated as well.
 */
#include "app/frame/CommandStates.h"

#include "app/frame/CMainFrame.h"

#include <algorithm>
#include <set>

namespace vuna {
namespace {

using In = CommandStateInputs;

// One row of a state table: the ids first..last take the state.
struct StateRow {
    // Both ends belong to the range. Expand counts with the same 32-bit type, so last must stay
    // below the largest uint32_t or its loop would not end.
    uint32_t first;
    uint32_t last;
    // Null means that no single condition covers the row: Expand then compares each id's offset
    // from first with the current encoding.
    bool (*when)(const In&);
};

// The lambda captures nothing, which lets it become a plain function pointer and the tables stay
// constexpr. A condition can therefore use s and constants but no other variables. The unused mark
// serves rows such as ROW(32940, true), which never read s.
#define WHEN(expr) []([[maybe_unused]] const In& s) { return bool(expr); }
// Names the id as first and last, a range of one. The condition must not contain a comma outside
// parentheses, or the macro would see a further argument.
#define ROW(id, expr) \
    { id, id, WHEN(expr) }

// In the order they are applied; an id named again later takes the later state.
constexpr StateRow kEnableRows[] = {
    ROW(32986, !s.macroRunning),
    ROW(57603, s.savable),
    ROW(33147, s.sessionFile),
    ROW(32940, true),
    ROW(32974, s.newerVersion),
    ROW(32803, s.usable),
    ROW(57602, s.usable),
    ROW(32975, s.remote),
    ROW(32972, s.usable),
    ROW(57604, s.usable),
    ROW(57603, s.usable&& s.savable),
    ROW(57635, s.selection),
    ROW(57634, s.currentLine),
    ROW(32857, s.currentLine),
    ROW(32888, s.usable),
    ROW(32891, s.two),
    ROW(32826, s.usable&& s.selection && !s.locked),
    ROW(32882, s.usable&& s.selection),
    ROW(57632, s.usable&& s.selection && !s.locked),
    ROW(32874, s.usable&& s.savable),
    ROW(32860, s.usable&& s.matches),
    ROW(32799, s.usable && !s.filterRunning),
    ROW(32935, s.usable&& s.lastFind && !s.filterRunning),
    ROW(32954, s.timePattern),
    ROW(32968, s.timePattern),
    ROW(32957, s.timePattern&& s.deltaBase),
    ROW(32876, s.findInFilesRunning || s.findRunning),
    ROW(32800, s.usable&& s.matches),
    ROW(32801, s.usable&& s.matches),
    ROW(32878, s.matches),
    ROW(32879, s.matches),
    ROW(32869, s.view),
    ROW(33082, s.usable),
    ROW(32868, s.view),
    ROW(32842, s.usable),
    ROW(32839, s.usable),
    ROW(32837, s.usable),
    ROW(32838, s.selection),
    ROW(32982, s.selection),
    ROW(33109, s.anySelection),
    ROW(32985, s.snippets),
    ROW(32983, s.matches),
    ROW(32840, s.selection),
    ROW(32841, s.selection),
    ROW(32891, s.two),
    ROW(32852, s.usable),
    ROW(32952, s.timePattern),
    ROW(32797, s.usable),
    ROW(32825, true),
    ROW(32932, s.usable&& s.filterRunning),
    ROW(32942, s.usable&& s.quickSelection),
    ROW(32943, s.usable&& s.quickSelection),
    ROW(32934, s.usable&& s.recentFilter),
    ROW(32874, s.derived),
    ROW(32845, s.history),
    ROW(32845, s.history),
    ROW(32815, s.bookmarks),
    ROW(32812, s.bookmarks),
    ROW(33008, s.bookmarks),
    ROW(32814, s.bookmarks),
    ROW(32877, s.matches),
    ROW(32855, s.triggersOn),
    ROW(32950, s.view),
    ROW(32883, s.two),
    ROW(32959, s.quickSelection),
    ROW(33081, !s.portable),
    ROW(32939, s.view),
    ROW(32958, s.one),
    ROW(32803, true),
    ROW(32892, s.clearable),
    ROW(33079, s.view),
    ROW(33042, s.nullBytes),
    ROW(32894, s.resettable),
    ROW(32891, s.one),
    ROW(32885, s.two),
    ROW(33247, s.sharedRemoteId),
    ROW(33246, s.sharedEncryptionId),
    ROW(32811, s.view&& s.currentLinePosition),
    ROW(32811, s.view&& s.currentLinePosition),
    ROW(32990, s.two),
    ROW(32991, s.two),
    ROW(32993, s.two),
    ROW(32992, s.two),
    ROW(33077, s.timePattern),
    ROW(32953, s.view),
    ROW(32997, s.two),
    ROW(32996, s.two),
    ROW(33181, s.two),
    ROW(33182, s.two),
    ROW(103, s.view),
    ROW(57670, s.help),
    ROW(33033, s.view),
    {32910, 32919, WHEN(s.encoding >= 0)},
    ROW(32885, s.two),
    ROW(33041, s.two),
    ROW(33040, s.two),
    ROW(33037, s.view),
    ROW(33153, s.selectInAllViews&& s.startImmediateFind),
    // Commands that would do nothing without their state.
    ROW(32987, s.usable&& s.quickSelection),
    ROW(33080, s.timePattern),
    {33258, 33259, WHEN(s.splitPart)},
    // The "(empty)" item of the favourite files, and the presets button without a preset.
    ROW(33015, s.favoriteFiles),
    ROW(33211, s.favoriteSets),
};

// The encoding rows are per code page: k checked when the view shows code page k as text.
constexpr StateRow kCheckRows[] = {
    ROW(33080, s.timePattern&& s.watchMode),
    ROW(33179, s.showTabs),
    ROW(59393, s.statusBar),
    ROW(32796, s.showLineNumbers),
    ROW(32949, s.showDeltaTimes),
    ROW(33221, s.ipHighlighting),
    ROW(32939, s.tail),
    ROW(32958, s.tailAll),
    ROW(32855, s.triggers),
    ROW(32825, s.filtered),
    // Checked while the view is cleared; "Clear" can be used whenever the view has lines.
    ROW(32892, s.cleared),
    ROW(32875, s.topmost),
    ROW(32883, s.syncLock),
    ROW(103, s.favorite),
    ROW(33033, s.deleteOnClose),
    {32910, 32919, nullptr},
    ROW(33061, s.showFullFileNames),
    ROW(32885, s.syncLock),
    ROW(33152, s.extendedDoubleClick),
    ROW(33150, s.selectInAllViews),
    ROW(33153, s.selectInAllViews&& s.startImmediateFind&& s.findInAllViews),
    ROW(33151, s.startImmediateFind),
    ROW(33037, s.hexDump),
};

#undef ROW
#undef WHEN

// Turns rows into states in table order and keeps repeated ids. In the enable table 32891 yields
// s.two twice and then s.one, so with a single view the command ends up enabled. Sorting the
// result or dropping later duplicates would change what users can click.
std::vector<CommandState> Expand(std::span<const StateRow> rows, const In& in) {
    std::vector<CommandState> states;
    for (const StateRow& row : rows) {
        for (uint32_t id = row.first; id <= row.last; ++id) {
            // For the row 32910 to 32919 the offset is the encoding number: 32913 is checked when
            // in.encoding is 3. In a hex dump none of the ten is checked, and an encoding below 0
            // or above 9 matches none either.
            const bool on = row.when ? row.when(in) : !in.hexDump && in.encoding == int32_t(id - row.first);
            states.push_back({id, on});
        }
    }
    return states;
}

// Collects the ids of both state tables and of the message table. The set removes repeats, so each
// id gets one entry, and the entries come out in ascending order. The conditions are not evaluated
// here, which is why the map can be built before there are inputs.
std::vector<plat::UpdateUiEntry> BuildUiMap() {
    std::set<uint32_t> ids;
    for (std::span<const StateRow> rows :
         {std::span<const StateRow>(kEnableRows), std::span<const StateRow>(kCheckRows)})
        for (const StateRow& row : rows)
            for (uint32_t id = row.first; id <= row.last; ++id) ids.insert(id);
    // Every command of the frame's table: those without their work are disabled wherever they show.
    for (const MapEntry<CMainFrame>& entry : CMainFrame::MessageMapTable().Entries()) {
        // Single ids and ranges carry first and last, sets carry a list of ids. Other entry kinds
        // hold message or notification numbers, or nothing, and must stay out of a map of
        // commands.
        if (entry.match == MapMatch::Command)
            for (int64_t id = entry.first; id <= entry.last; ++id) ids.insert(uint32_t(id));
        if (entry.match == MapMatch::CommandSet) ids.insert(entry.ids.begin(), entry.ids.end());
    }
    std::vector<plat::UpdateUiEntry> map;
    // Each id is listed for popup menus and tool bars alike, wherever it may appear.
    for (uint32_t id : ids) map.push_back({id, plat::UPDUI_MENUPOPUP | plat::UPDUI_TOOLBAR});
    return map;
}

}  // namespace

std::vector<CommandState> CommandEnableStates(const CommandStateInputs& in) {
    return Expand(kEnableRows, in);
}

std::vector<CommandState> CommandCheckStates(const CommandStateInputs& in) { return Expand(kCheckRows, in); }

std::span<const plat::UpdateUiEntry> CommandUiMap() {
    // Built on the first call and kept for the rest of the process, so the returned span stays
    // valid. The map does not follow later changes, which is enough because its tables are
    // constant.
    static const std::vector<plat::UpdateUiEntry> map = BuildUiMap();
    return map;
}

}  // namespace vuna

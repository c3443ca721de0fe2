#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/windows/UpdateUi.h"

namespace vuna {

// What the menus' and tool bar's command states are made of: the active view's states and the
// program's. Gathered once per update.
struct CommandStateInputs {
    // The active view.
    bool view = false;
    bool usable = false;
    bool remote = false;
    bool kind4 = false;
    bool selection = false;
    bool anySelection = false;
    bool currentLine = false;
    bool currentLinePosition = false;
    bool timePattern = false;
    bool deltaBase = false;
    bool watchMode = false;
    bool matches = false;
    bool findRunning = false;
    bool filterRunning = false;
    bool lastFind = false;
    bool quickSelection = false;
    bool recentFilter = false;
    bool derived = false;
    bool filtered = false;
    bool savable = false;
    bool snippets = false;
    bool bookmarks = false;
    bool history = false;
    bool triggers = false;
    bool triggersOn = false;
    bool clearable = false;
    bool cleared = false;
    bool resettable = false;
    bool nullBytes = false;
    bool locked = false;
    bool syncLock = false;
    bool favorite = false;
    bool deleteOnClose = false;
    bool hexDump = false;
    bool sessionFile = false;
    bool splitPart = false;
    bool favoriteFiles = false;
    bool favoriteSets = false;
    // -1 UTF-16, -2 UTF-8, 0 or more an index of the code-page list; -1 without a view.
    int32_t encoding = -1;
    // The open views.
    bool two = false;
    bool one = false;
    bool tailAll = false;
    bool tail = false;
    bool findInFilesRunning = false;
    // The program.
    bool macroRunning = false;
    bool newerVersion = false;
    bool portable = false;
    bool sharedRemoteId = false;
    bool sharedEncryptionId = false;
    bool showTabs = false;
    bool topmost = false;
    bool showFullFileNames = false;
    bool selectInAllViews = false;
    bool startImmediateFind = false;
    bool findInAllViews = false;
    bool extendedDoubleClick = false;
    bool statusBar = false;
    bool showLineNumbers = false;
    bool showDeltaTimes = false;
    bool ipHighlighting = false;
    bool help = false;
};

struct CommandState {
    uint32_t id;
    bool on;
};

// The enabled state of each command in the order it is applied (a later entry of an id wins).
std::vector<CommandState> CommandEnableStates(const CommandStateInputs& in);
// The checked state of each command, in order.
std::vector<CommandState> CommandCheckStates(const CommandStateInputs& in);
// Every id that has a state, with where it shows.
std::span<const plat::UpdateUiEntry> CommandUiMap();

}  // namespace vuna

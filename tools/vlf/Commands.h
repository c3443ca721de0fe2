#pragma once

#include <string>
#include <vector>

#include "engine/OpenOptions.h"
#include "engine/OpenSettings.h"

// Subcommands of the engine driver; each returns the process exit code.
using Args = std::vector<std::string>;

int cmdRead(const Args& args);
int cmdCheck(const Args& args);
int cmdCodePages(const Args& args);
int cmdDecode(const Args& args);
int cmdEncode(const Args& args);
int cmdTuning(const Args& args);
int cmdCount(const Args& args);
int cmdLines(const Args& args);
int cmdInfo(const Args& args);
int cmdPos2Line(const Args& args);
int cmdLine2Pos(const Args& args);
int cmdMatch(const Args& args);
int cmdPattern(const Args& args);
int cmdChunks(const Args& args);
int cmdIndex(const Args& args);
int cmdFollow(const Args& args);
int cmdSplit(const Args& args);
int cmdTimestamps(const Args& args);
int cmdDeltas(const Args& args);
int cmdFilter(const Args& args);
int cmdFind(const Args& args);
int cmdPropose(const Args& args);
int cmdSelect(const Args& args);
int cmdSplitFile(const Args& args);
int cmdModify(const Args& args);
int cmdMerge(const Args& args);
int cmdExtract(const Args& args);
int cmdFindInFiles(const Args& args);
int cmdFindFiles(const Args& args);

// Commands take the file as it is: no change checks, a background pass only where asked.
inline vuna::OpenOptions withoutChangeChecks(bool analyseInBackground) {
    vuna::OpenOptions options;
    options.analyseInBackground = analyseInBackground;
    options.noChangeCheck = true;
    return options;
}

// A local file read directly (no mirror, no forced reloads); the block is half the page.
inline vuna::OpenSettings driverSettings(std::uint32_t pageSize = 262144, std::int32_t updateInterval = 250,
                                         bool backgroundPassOff = true) {
    vuna::OpenSettings settings;
    settings.mirror = false;
    settings.mirrorChoice = false;
    settings.backgroundPassOff = backgroundPassOff;
    settings.allowForcedReload = false;
    settings.pageSize = pageSize;
    settings.blockSize = pageSize / 2;
    settings.updateInterval = updateInterval;
    return settings;
}

// Takes "--name VALUE" out of args; false when absent.
bool takeOption(Args& args, const std::string& name, std::string& value);
// Takes the flag "--name" out of args.
bool takeFlag(Args& args, const std::string& name);
// Parses a whole decimal number; false on anything else.
bool parseNumber(const std::string& text, long long& value);
void printUtf16(const std::u16string& text);

namespace vuna {
class SharedFileHandle;
class VirtualLineFile;
}  // namespace vuna
// The reason why the source path cannot be read (SharedFileHandle's open error), 0 when it can.
int sourceError(const std::string& path);
int sourceError(vuna::SharedFileHandle& handle);
// Prints "vlf COMMAND: cannot read PATH: reason" and returns true when error is set.
bool sourceFailed(const char* command, const std::string& path, int error);
// Open's answer of a line file: false (after the message) when its source cannot be read.
bool sourceOpened(const char* command, vuna::VirtualLineFile& file, bool opened);
// Loads the code-page mapping files ("--dir DIR", else the installed folder).
void loadPages(Args& args);

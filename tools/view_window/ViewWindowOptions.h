#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ScriptCommand.h"

namespace vuna::viewwindow {

struct ViewWindowOptions {
    std::vector<std::string> files;
    int32_t type = 0;
    std::string encoding;
    std::string configFile;
    int32_t width = 1000;
    int32_t height = 700;
    int32_t debugLevel = 0;
    bool printStatus = false;
    std::string saveConfig;
    bool hasScript = false;
    std::vector<ScriptStep> script;
    bool help = false;
    // The journal selection of a system-log view (--type 3), "fake:RECORDS.tsv" the test records.
    std::string path;
};

// false with a message for a wrong command line (unknown option, missing or bad value, no file,
// a script that does not parse).
bool ParseOptions(int argc, char** argv, ViewWindowOptions& options, std::string& error);

void PrintUsage(std::FILE* out);

}  // namespace vuna::viewwindow

// The findfiles subcommand: a find-files search as the dialog runs it, with its timer ticks.

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "Commands.h"
#include "config/XMLConfigFactoryImpl.h"
#include "engine/FindFilesRun.h"
#include "engine/FindFilesSettings.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Returns the exit code for bad arguments, so callers can end with "return usage()".
int usage() {
    std::cerr << "usage: vlf findfiles --folders \"A;B\" [--mask M] [--type 1|2|3] [--min-size TEXT]"
                 " [--max-size TEXT] [--newer MINUTES|age:N] [--older MINUTES|age:N] [--exclude \"X;Y\"]"
                 " [--content TEXT] [--twice]\n";
    return 2;
}

// "age:N" sets the age choice, a number the Calendar minutes.
bool setTime(CIFindFilesPattern& pattern, const std::string& value, bool lower) {
    // std::stoi and std::stoul throw on text without a number or out of range; both exceptions
    // become false, which cmdFindFiles answers with the usage text. "age:3" sets choice 3, and
    // "90" sets 90 minutes.
    try {
        if (value.rfind("age:", 0) == 0) {
            const int choice = std::stoi(value.substr(4));
            lower ? pattern.setMinTimeDist(choice) : pattern.setMaxTimeDist(choice);
        } else {
            const auto minutes = static_cast<unsigned>(std::stoul(value));
            lower ? pattern.setMinTime(minutes) : pattern.setMaxTime(minutes);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The search advances by Tick on this thread, with the sleep in place of the dialog's timer. The
// status and the button caption are read after the Tick that returned false, so they show the
// final state.
void runOnce(FindFilesRun& run, const CIFindFilesPattern& pattern) {
    run.StartSearch(pattern);
    while (run.Tick()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::cout << "status " << Orvik::toUtf8(run.StatusText()) << "\n"
              << "button " << Orvik::toUtf8(run.ButtonCaption()) << "\n";
}

}  // namespace

int cmdFindFiles(const Args& args) {
    CIFindFilesPattern pattern(GetConfigFactory()->CreateConfigObject(FindFilesPattern::kTypeId), false);
    if (!pattern.get()) return 1;
    bool twice = false;
    bool haveFolders = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // The one option without a value, so it has to be handled before the check that a value
        // follows.
        if (option == "--twice") {
            twice = true;
            continue;
        }
        if (i + 1 >= args.size()) return usage();
        // Steps over the value too, so the loop goes on at the next option.
        const std::string& value = args[++i];
        const std::u16string wide = Orvik::fromUtf8(value);
        if (option == "--folders") {
            SetFolders(pattern, wide);
            haveFolders = true;
        } else if (option == "--mask") {
            pattern.setMask(wide.c_str());
        } else if (option == "--type") {
            pattern.setSearchType(std::atoi(value.c_str()));
        } else if (option == "--min-size") {
            pattern.setMinSize(ParseSize(wide));
        } else if (option == "--max-size") {
            pattern.setMaxSize(ParseSize(wide));
        } else if (option == "--newer" || option == "--older") {
            // --newer sets the lower bound of the time and --older the upper one.
            if (!setTime(pattern, value, option == "--newer")) return usage();
        } else if (option == "--exclude") {
            pattern.setExcludes(wide.c_str());
        } else if (option == "--content") {
            pattern.setContent(wide.c_str());
        } else {
            return usage();
        }
    }
    // The folders are the only option a search can't do without.
    if (!haveFolders) return usage();
    // Entries are printed as the run delivers them, so they stand ahead of the status lines.
    FindFilesRun run(
        [](FindFilesRun::EntryList&& entries) {
            for (const auto& entry : entries) std::cout << "found " << Orvik::toUtf8(entry->path()) << "\n";
        },
        2048);
    runOnce(run, pattern);
    // The second search uses the same run object and the same pattern, which shows whether a
    // finished run can be started again.
    if (twice) {
        std::cout << "second\n";
        runOnce(run, pattern);
    }
    // Zero whatever was found; how the search ended is told by the status line.
    return 0;
}

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigFiles.h"

namespace vuna {

struct InstallPaths;

// A run of the program around its main window: what happens before the window exists and after
// it is gone. The frame and the message loop come in between.
class StartupRun {
public:
    // The entry switches, then the hand-over to an instance of this executable that already runs.
    // The exit code when the process ends here; none when it goes on with its own window.
    static std::optional<int> BeforeStart(const std::vector<std::u16string>& arguments,
                                          const std::u16string& executable,
                                          std::u16string_view workingFolder);

    // Loads the configuration, removes what "DeleteOnStartup" names, hands the cache folder to the
    // line engine, takes the filter line limit and prunes the line-information cache.
    void Begin(const InstallPaths& paths);
    // Saves the configuration once and lets it go; false when the save failed (reported there).
    bool End();
    // Saves the configuration while the run goes on; false when it failed or no run is on.
    bool Save() const;

    const config::ConfigFiles::File& Configuration() const { return m_configuration; }

private:
    config::ConfigFiles::File m_configuration;
    bool m_running = false;
};

}  // namespace vuna

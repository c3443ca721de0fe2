#include "app/StartupRun.h"

#include "app/CommandLineHandOver.h"
#include "app/EntrySwitch.h"
#include "app/InstallPaths.h"
#include "app/ProcessState.h"
#include "app/StartupCleanup.h"
#include "app/StartupConfiguration.h"
#include "config/AppConfigRoot.h"
#include "engine/LineInfoCache.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/shell/SingleInstance.h"

namespace vuna {

std::optional<int> StartupRun::BeforeStart(const std::vector<std::u16string>& arguments,
                                           const std::u16string& executable,
                                           std::u16string_view workingFolder) {
    if (const std::optional<int> exitCode = RunEntrySwitch(FindEntrySwitch(arguments), executable))
        return exitCode;
    plat::SingleInstance instance(CommandLineHandOver::InstanceFolder(executable));
    return CommandLineHandOver::HandOver(instance, ArgumentsAfterEntrySwitch(arguments), workingFolder);
}

void StartupRun::Begin(const InstallPaths& paths) {
    m_configuration = LoadConfiguration(paths);
    m_running = true;
    CIAppConfig config = config::GetAppConfigRoot();
    FileSystem::checkTempFolder();
    RunDeleteOnStartup(config, FileSystem::getTempFolder());
    LineInfoCache::SetCacheFolder(Orvik::toUtf8(paths.cacheFolder));
    if (config.get()) ProcessState::SetFilterLineLimit(int64_t(config.getFilterLineCount()) * 1000);
    PruneLineInfoCache(paths.cacheFolder);
}

bool StartupRun::Save() const { return m_running && SaveConfiguration(m_configuration); }

bool StartupRun::End() {
    if (!m_running) return true;
    m_running = false;
    const bool saved = SaveConfiguration(m_configuration);
    config::SetAppConfigRoot(nullptr);
    m_configuration = {};
    return saved;
}

}  // namespace vuna

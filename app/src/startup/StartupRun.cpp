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
#include "platform/controls/MessageBox.h"
#include "platform/shell/SingleInstance.h"

namespace vuna {
namespace {

constexpr std::u16string_view kNotTakenText =
    u"Another vuna window runs, but it did not answer.\r\nThe files of this start were not opened.";

}  // namespace

std::optional<int> StartupRun::BeforeStart(const std::vector<std::u16string>& arguments,
                                           const std::u16string& executable,
                                           std::u16string_view workingFolder,
                                           std::unique_ptr<plat::SingleInstance>* claim) {
    if (const std::optional<int> exitCode = RunEntrySwitch(FindEntrySwitch(arguments), executable))
        return exitCode;
    auto instance = std::make_unique<plat::SingleInstance>(CommandLineHandOver::InstanceFolder(executable));
    const std::optional<int> exitCode =
        CommandLineHandOver::HandOver(*instance, ArgumentsAfterEntrySwitch(arguments), workingFolder);
    if (exitCode == CommandLineHandOver::kNotTakenExitCode) {
        // Started from a file manager, nobody reads stderr.
        plat::MessageBox(plat::Hwnd{}, kNotTakenText, u"vuna", plat::MB_ICONERROR);
    }
    if (!exitCode && claim) *claim = std::move(instance);
    return exitCode;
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

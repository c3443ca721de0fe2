#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "AppTestSupport.h"
#include "app/InstallPaths.h"
#include "app/ProcessState.h"
#include "app/StartupRun.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "engine/LineInfoCache.h"
#include "orvik/ConfigObject.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"

namespace fs = std::filesystem;

namespace vuna {
namespace {

TEST(StartupRun, BeforeStartEndsOnASwitchAndGoesOnWithoutAnInstance) {
    test::TempFolder temp;
    test::ScopedEnv data("XDG_DATA_HOME", temp / "data");
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", temp / "run");
    const std::u16string executable = Orvik::fromUtf8(temp / "bin/vuna");
    EXPECT_EQ(StartupRun::BeforeStart({u"/regserver"}, executable, u"/"), 0);
    EXPECT_TRUE(fs::exists(Orvik::toUtf8(plat::DesktopIntegration::DesktopEntryPath())));
    EXPECT_EQ(StartupRun::BeforeStart({u"/var/log/RegServer"}, executable, u"/"), std::nullopt);
    EXPECT_EQ(StartupRun::BeforeStart({u"/Embedding"}, executable, u"/"), std::nullopt);
}

TEST(StartupRun, BeginAppliesTheSettingsAndEndSavesThem) {
    test::TempFolder temp;
    InstallPaths paths;
    paths.userDataFolder = Orvik::fromUtf8(temp / "user");
    paths.commonDataFolder = Orvik::fromUtf8(temp / "share");
    paths.cacheFolder = Orvik::fromUtf8(temp / "cache");
    FileSystem::checkTempFolder();
    const std::string download = Orvik::toUtf8(FileSystem::getTempFolder()) + "/vuna-run-test-download";
    test::WriteFile(download + "/setup.bin", "x");
    {
        config::ConfigFiles::File file =
            config::ConfigFiles::load(Orvik::fromUtf8(temp / "user/vuna.cfg"), AppConfig::kTypeId);
        CIAppConfig root(file.base->getRoot(), false);
        root.setDeleteOnStartup(Orvik::fromUtf8(download).c_str());
        root.setFilterLineCount(20);
        root.setShowDebugMessages(true);
        ASSERT_TRUE(config::ConfigFiles::save(file));
    }
    for (int i = 0; i < 101; ++i) test::WriteFile(temp / ("cache/" + std::to_string(i) + ".li"), "x");
    const std::string previousCache = LineInfoCache::GetCacheFolder();

    StartupRun run;
    run.Begin(paths);
    EXPECT_FALSE(fs::exists(download));
    EXPECT_EQ(LineInfoCache::GetCacheFolder(), temp / "cache");
    EXPECT_EQ(ProcessState::FilterLineLimit(), 20000);
    size_t cached = 0;
    for (const auto& e : fs::directory_iterator(temp / "cache")) cached += e.path().extension() == ".li";
    EXPECT_EQ(cached, 100u);
    EXPECT_TRUE(run.End());
    EXPECT_FALSE(config::GetAppConfigRoot().get());

    config::ConfigFiles::File saved =
        config::ConfigFiles::load(Orvik::fromUtf8(temp / "user/vuna.cfg"), AppConfig::kTypeId);
    CIAppConfig root(saved.base->getRoot(), false);
    EXPECT_EQ(std::u16string(root.getDeleteOnStartup()), u"");
    EXPECT_FALSE(root.getShowDebugMessages());
    EXPECT_EQ(root.getFilterLineCount(), 20);

    LineInfoCache::SetCacheFolder(previousCache);
    ProcessState::SetFilterLineLimit(100000000);
}

TEST(ProcessState, ProgramAfterExitStartsOnceWithItsArgumentsAsGiven) {
    test::TempFolder temp;
    const std::string script = temp / "update.sh";
    test::WriteFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.ran\"\n");
    fs::permissions(script, fs::perms::owner_all);
    const std::u16string argument = u"a; touch " + Orvik::fromUtf8(temp / "injected");
    ProcessState::SetProgramAfterExit({Orvik::fromUtf8(script), argument});
    EXPECT_TRUE(ProcessState::StartProgramAfterExit());
    EXPECT_FALSE(ProcessState::StartProgramAfterExit()) << "at most once";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (test::ReadFile(script + ".ran").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Orvik::fromUtf8(test::ReadFile(script + ".ran")), argument);
    EXPECT_FALSE(fs::exists(temp / "injected")) << "no shell read the argument";

    ProcessState::SetProgramAfterExit({Orvik::fromUtf8(temp / "missing")});
    EXPECT_FALSE(ProcessState::StartProgramAfterExit());
}

}  // namespace
}  // namespace vuna

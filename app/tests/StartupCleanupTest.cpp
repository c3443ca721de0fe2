#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "AppTestSupport.h"
#include "app/InstallPaths.h"
#include "app/StartupCleanup.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/ConfigObject.h"
#include "orvik/TextConvert.h"

namespace fs = std::filesystem;

namespace vuna {
namespace {

void WriteCacheFiles(const std::string& folder, int count) {
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/" + std::to_string(i) + ".li";
        test::WriteFile(path, "x");
        // File i is i minutes old: file 0 is the newest.
        fs::last_write_time(path, now - std::chrono::minutes(i));
    }
}

size_t CountCacheFiles(const std::string& folder) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".li";
    return n;
}

TEST(PruneLineInfoCache, KeepsTheHundredNewest) {
    test::TempFolder temp;
    WriteCacheFiles(temp.Path(), 100);
    test::WriteFile(temp / "notes.txt", "kept");
    PruneLineInfoCache(Orvik::fromUtf8(temp.Path()));
    EXPECT_EQ(CountCacheFiles(temp.Path()), 100u) << "at the limit nothing goes";

    WriteCacheFiles(temp.Path(), 101);
    PruneLineInfoCache(Orvik::fromUtf8(temp.Path()));
    EXPECT_EQ(CountCacheFiles(temp.Path()), 100u);
    EXPECT_FALSE(fs::exists(temp / "100.li")) << "the oldest goes";
    EXPECT_TRUE(fs::exists(temp / "99.li"));

    WriteCacheFiles(temp.Path(), 103);
    PruneLineInfoCache(Orvik::fromUtf8(temp.Path()));
    EXPECT_EQ(CountCacheFiles(temp.Path()), 100u);
    for (const int gone : {100, 101, 102}) EXPECT_FALSE(fs::exists(temp / (std::to_string(gone) + ".li")));
    EXPECT_TRUE(fs::exists(temp / "notes.txt"));
}

TEST(PruneLineInfoCache, AnEmptyFolderNameTouchesNothing) {
    test::TempFolder temp;
    WriteCacheFiles(temp.Path(), 101);
    const fs::path previous = fs::current_path();
    fs::current_path(temp.Path());
    PruneLineInfoCache(u"");
    fs::current_path(previous);
    EXPECT_EQ(CountCacheFiles(temp.Path()), 101u);
}

// A home with the program's folders in it, a temporary folder and a folder outside all of them.
class RemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"home/.config/vuna", "home/.cache/vuna/lineinfo", "prefix/bin",
                              "prefix/share/vuna", "tmp", "outside"})
            fs::create_directories(m_temp / f);
        m_paths.programFolder = Orvik::fromUtf8(m_temp / "prefix/bin");
        m_paths.commonDataFolder = Orvik::fromUtf8(m_temp / "prefix/share/vuna");
        m_paths.userDataFolder = Orvik::fromUtf8(m_temp / "home/.config/vuna");
        m_paths.cacheFolder = Orvik::fromUtf8(m_temp / "home/.cache/vuna/lineinfo");
    }

    // A folder with a file in it, which a removal takes away.
    std::string Filled(const std::string& folder) {
        test::WriteFile(folder + "/sub/file.txt", "data");
        return folder;
    }

    struct Case {
        const char* what;
        std::string path;
        std::string watched;  // must still exist afterwards unless removed
        bool removed;
    };

    test::TempFolder m_temp;
    test::ScopedEnv m_home{"HOME", m_temp / "home"};
    InstallPaths m_paths;
};

TEST_F(RemovalTest, DeleteOnStartupRemovesOnlyInsideTheTemporaryFolder) {
    fs::create_symlink(Filled(m_temp / "outside/target"), m_temp / "tmp/link");
    const std::string tmp = m_temp / "tmp";
    // A link inside the folder that goes is removed, never followed.
    fs::create_directories(tmp + "/dl");
    fs::create_directory_symlink(m_temp / "outside/target", tmp + "/dl/escape");
    const Case cases[] = {
        {"empty", "", m_temp / "outside/target/sub/file.txt", false},
        {"root", "/", m_temp / "outside/target/sub/file.txt", false},
        {"home", m_temp / "home", m_temp / "home/.config/vuna", false},
        {"program folder", m_temp / "prefix/bin", m_temp / "prefix/bin", false},
        {"user data", m_temp / "home/.config/vuna", m_temp / "home/.config/vuna", false},
        {"relative", "tmp/dl", Filled(tmp + "/dl") + "/sub/file.txt", false},
        {"link", tmp + "/link", m_temp / "outside/target/sub/file.txt", false},
        {"outside", Filled(m_temp / "outside/other"), m_temp / "outside/other/sub/file.txt", false},
        {"climbing out", tmp + "/../outside/other", m_temp / "outside/other/sub/file.txt", false},
        {"the temporary folder", tmp, tmp + "/dl/sub/file.txt", false},
        {"download folder", tmp + "/dl", tmp + "/dl", true},
        {"download file", tmp + "/setup.tar", (test::WriteFile(tmp + "/setup.tar", "x"), tmp + "/setup.tar"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CIAppConfig config(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config.setDeleteOnStartup(Orvik::fromUtf8(c.path).c_str());
        EXPECT_EQ(RunDeleteOnStartup(config, Orvik::fromUtf8(tmp)), c.removed);
        EXPECT_EQ(std::u16string(config.getDeleteOnStartup()), u"") << "cleared in every case";
        EXPECT_EQ(fs::exists(c.watched), !c.removed);
    }
    EXPECT_TRUE(fs::exists(m_temp / "outside/target/sub/file.txt")) << "never through a link";
}

TEST_F(RemovalTest, RemoveFolderSwitchRefusesTheProgramsOwnFolders) {
    fs::create_symlink(Filled(m_temp / "outside/target"), m_temp / "outside/link");
    fs::create_directories(m_temp / "outside/old");
    fs::create_directory_symlink(m_temp / "prefix/share/vuna", m_temp / "outside/old/escape");
    const Case cases[] = {
        {"empty", "", m_temp / "outside/target/sub/file.txt", false},
        {"root", "/", m_temp / "outside/target/sub/file.txt", false},
        {"home", m_temp / "home", m_temp / "home/.config/vuna", false},
        {"program folder", m_temp / "prefix/bin", m_temp / "prefix/bin", false},
        {"parent of the program", m_temp / "prefix", m_temp / "prefix/share/vuna", false},
        {"common data", m_temp / "prefix/share/vuna", m_temp / "prefix/share/vuna", false},
        {"user data", m_temp / "home/.config/vuna", m_temp / "home/.config/vuna", false},
        {"cache", m_temp / "home/.cache", m_temp / "home/.cache/vuna/lineinfo", false},
        {"relative", "outside/target", m_temp / "outside/target/sub/file.txt", false},
        {"link", m_temp / "outside/link", m_temp / "outside/target/sub/file.txt", false},
        {"a file", (test::WriteFile(m_temp / "outside/f.txt", "x"), m_temp / "outside/f.txt"),
         m_temp / "outside/f.txt", false},
        {"a folder of files", m_temp / "outside/target", m_temp / "outside/target", true},
        {"a folder with a link out", Filled(m_temp / "outside/old"), m_temp / "outside/old", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunRemoveFolderSwitch(Orvik::fromUtf8(c.path), m_paths), c.removed);
        EXPECT_EQ(fs::exists(c.watched), !c.removed);
    }
    EXPECT_TRUE(fs::is_symlink(m_temp / "outside/link"));
    EXPECT_TRUE(fs::is_directory(m_temp / "prefix/share/vuna"));
}

}  // namespace
}  // namespace vuna

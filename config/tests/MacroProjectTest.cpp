// The .NET macro project writer within one process: the file manager is asked once, a failed write
// answers false. The files' bytes are checked by config_probe's macro_project test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "config/MacroProject.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

class MacroProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("macroproject-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "cfg");
        // A launcher in place of the desktop's that records what it is asked to open.
        const fs::path launcher = dir / "bin" / "xdg-open";
        std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (dir / "opened.txt").string()
                                << "'\n";
        fs::permissions(launcher, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        ::setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    std::vector<std::string> Opened() const {
        std::vector<std::string> lines;
        std::ifstream in(dir / "opened.txt");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::u16string Wide(const fs::path& p) const { return Orvik::fromUtf8(p.string()); }

    fs::path dir;
    std::string oldPath;
};

TEST_F(MacroProjectTest, ShowsTheSolutionOncePerProcessAndAnswersFalseWhenAFileIsNotWritten) {
    const std::vector<std::u16string> files{u"/m/One.cs", u"/m/Two.cs"};
    EXPECT_TRUE(writeMacroProject(Wide(dir / "cfg"), files, u"4.8"));
    EXPECT_TRUE(writeMacroProject(Wide(dir / "cfg"), files, u"4.8"));
    EXPECT_FALSE(writeMacroProject(Wide(dir / "missing" / "cfg"), files, u"4.8"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // A target that cannot be replaced (a folder in the project file's place) is no success.
    fs::create_directories(dir / "other" / "sln" / "VunaMacros.csproj");
    EXPECT_FALSE(writeMacroProject(Wide(dir / "other"), files, u""));
    EXPECT_TRUE(fs::is_regular_file(dir / "other" / "sln" / "VunaMacros.sln"));

    // The launches run detached: a marker opened last shows when the earlier ones have had their turn.
    const std::string marker = (dir / "bin").string();
    FileSystem::showFileInExplorer(Wide(marker));
    const std::string solutionFolder = (dir / "cfg" / "sln").string();
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (const std::string& line : Opened()) n += line == what;
        return n;
    };
    for (int i = 0; i < 400 && (count(marker) == 0 || count(solutionFolder) == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(count(marker), 1u);
    EXPECT_EQ(count(solutionFolder), 1u);
    EXPECT_EQ(Opened().size(), 2u);
}

}  // namespace
}  // namespace vuna

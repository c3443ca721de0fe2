#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ToolkitTestSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/shell/Shell.h"
#include "toolkit/Elevation.h"
#include "toolkit/RandomColorPicker.h"

namespace vuna::test {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each call of a recording script, one record per line of NUL-terminated arguments.
std::vector<Args> Calls(const fs::path& path) {
    std::vector<Args> calls;
    std::istringstream lines(ReadAll(path));
    std::string line;
    while (std::getline(lines, line)) {
        Args args;
        std::string current;
        for (const char c : line) {
            if (c == '\0') {
                args.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        calls.push_back(args);
    }
    return calls;
}

bool WaitForCalls(const fs::path& path, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(path) && Calls(path).size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool g_elevated = false;
bool g_administrator = false;
bool Elevated() { return g_elevated; }
bool Administrator() { return g_administrator; }

// pkexec is played by a script on PATH that records its argument vector and runs nothing; the
// identity is the test's.
class ElevationTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vuna-elevation-" + std::to_string(::getpid()));
        fs::create_directories(folder / "bin");
        WriteRecorder(folder / "bin" / "pkexec", folder / "pkexec.calls");
        WriteRecorder(folder / "direct", folder / "direct.calls");
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        ::setenv("PATH", ((folder / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
        g_elevated = false;
        g_administrator = true;
        SetElevationIdentity({Elevated, Administrator});
    }
    void TearDown() override {
        SetElevationIdentity({});
        ::setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(folder);
    }
    static void WriteRecorder(const fs::path& script, const fs::path& calls) {
        std::ofstream(script)
            << "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\0' \"$a\"; done; printf '\\n'; } >> '"
            << calls.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path folder;
    std::string oldPath;
};

TEST_F(ElevationTest, ParametersArriveAsSeparateUnchangedArguments) {
    const std::string direct = (folder / "direct").string();
    const std::u16string parameters =
        u"/S --dir \"/opt/vuna app\" say \\\"hi\\\" \"it's $(touch pwned); rm -rf x\" back\\slash \"\" end";
    ASSERT_TRUE(RunElevated(Orvik::fromUtf8(direct), parameters));
    ASSERT_TRUE(WaitForCalls(folder / "pkexec.calls", 1));
    const Args want{
        direct,        "/S", "--dir", "/opt/vuna app", "say", "\"hi\"", "it's $(touch pwned); rm -rf x",
        "back\\slash", "",   "end"};
    EXPECT_EQ(Calls(folder / "pkexec.calls"), std::vector<Args>{want});
    EXPECT_FALSE(fs::exists(folder / "direct.calls")) << "pkexec starts it, not we";
    EXPECT_FALSE(fs::exists("pwned"));

    // Already elevated: started directly, with the same arguments.
    g_elevated = true;
    ASSERT_TRUE(RunElevated(Orvik::fromUtf8(direct), parameters));
    ASSERT_TRUE(WaitForCalls(folder / "direct.calls", 1));
    EXPECT_EQ(Calls(folder / "direct.calls"), (std::vector<Args>{Args(want.begin() + 1, want.end())}));
    EXPECT_EQ(Calls(folder / "pkexec.calls").size(), 1u);
}

TEST_F(ElevationTest, RestartStartsTheOwnProgramOnlyWhenNotElevated) {
    EXPECT_TRUE(IsUserAdministrator());
    EXPECT_FALSE(IsRunningAsAdmin());
    g_elevated = true;
    EXPECT_FALSE(RestartElevated({})) << "already elevated: nothing to do";
    g_elevated = false;
    ASSERT_TRUE(RestartElevated({}));
    ASSERT_TRUE(WaitForCalls(folder / "pkexec.calls", 1));
    // Only the second request reached pkexec, with the program and nothing else.
    const std::vector<Args> calls = Calls(folder / "pkexec.calls");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], Args{Orvik::toUtf8(plat::Shell::GetExecutablePath())});
}

TEST_F(ElevationTest, WithoutPkexecTheCallFailsQuietlyWithOneLogLine) {
    ::setenv("PATH", folder.string().c_str(), 1);  // the recorders' folder has no pkexec
    const fs::path log = folder / "debug.log";
    Orvik::DebugMessenger& messenger = Orvik::DebugMessenger::getInstance();
    messenger.openDumpFile(Orvik::fromUtf8(log.string()).c_str(), false);
    EXPECT_FALSE(RunElevated(u"/usr/bin/true", u"a b"));
    EXPECT_FALSE(RunElevated(u"", u""));
    messenger.closeDumpFile();
    const std::string text = ReadAll(log);
    size_t lines = 0;
    for (size_t at = text.find("RunElevated"); at != std::string::npos; at = text.find("RunElevated", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << text;
    EXPECT_NE(text.find("/usr/bin/true"), std::string::npos) << text;
}

TEST(SplitParameters, FollowsTheUsualQuotingRules) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> want;
    };
    const Case cases[] = {
        {u"", {}},
        {u"   \t ", {}},
        {u"a b\tc", {u"a", u"b", u"c"}},
        {u"  lead  trail  ", {u"lead", u"trail"}},
        {u"\"two words\" x", {u"two words", u"x"}},
        {u"pre\"mid dle\"post", {u"premid dlepost"}},
        {u"\"\"", {u""}},
        {u"a \"\" b", {u"a", u"", u"b"}},
        {u"\\\"quoted\\\"", {u"\"quoted\""}},
        {u"C:\\dir\\file", {u"C:\\dir\\file"}},
        {u"\"C:\\dir\\\\\" next", {u"C:\\dir\\", u"next"}},
        {u"a\\\\\\\"b", {u"a\\\"b"}},
        {u"\"unterminated rest", {u"unterminated rest"}},
        {u"'single quotes' stay", {u"'single", u"quotes'", u"stay"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitParameters(c.text), c.want) << Orvik::toUtf8(c.text);
    }
}

TEST(RandomColorPicker, EachPickDiffersFromTheThirtyTwoBefore) {
    for (const unsigned seed : {1u, 7u, 20250101u}) {
        std::srand(seed);
        RandomColorPicker picker;
        std::vector<int64_t> picks;
        for (int i = 0; i < 300; ++i) picks.push_back(picker.Pick());
        const std::set<int64_t> first(picks.begin(), picks.begin() + 33);
        EXPECT_EQ(first.size(), 33u) << seed;
        for (size_t i = 0; i < picks.size(); ++i) {
            EXPECT_GE(picks[i], 0);
            EXPECT_LE(picks[i], 138);
            for (size_t j = i >= 32 ? i - 32 : 0; j < i; ++j)
                ASSERT_NE(picks[i], picks[j]) << "seed " << seed << ", pick " << i << " repeats pick " << j;
        }
    }
}

}  // namespace
}  // namespace vuna::test

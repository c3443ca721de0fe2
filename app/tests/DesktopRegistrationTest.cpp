/*
 * Checks the desktop files that tell the system which file types and services the program offers.
 * The tests run the real registration code, once by starting the program with its command-line
 * switches and otherwise by direct calls. The fixture points XDG_DATA_HOME into a temporary
 * folder, so the user's own entries stay untouched, and results are read back from the files or as
 * the list of registered extensions.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/DesktopRegistration.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

// Stars and blanks are dropped and a missing dot is added, while the case of the letters stays. A
// lone star leaves an empty result, which stands for no extension.
TEST(DesktopRegistrationNames, ExtensionTokensNormalise) {
    struct Case {
        std::u16string token;
        std::u16string want;
    };
    const Case cases[] = {
        {u"*.log", u".log"}, {u"log", u".log"}, {u".log", u".log"},     {u"*.LOG", u".LOG"},
        {u"*", u""},         {u"", u""},        {u" *.t*xt ", u".txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeExtension(c.token), c.want) << Orvik::toUtf8(c.token);
}

class DesktopRegistrationTest : public ::testing::Test {
protected:
    std::string Data(const std::string& name) const { return m_temp / name; }
    // What a registration leaves under the data folder.
    std::vector<std::string> Files() const {
        return {Data("applications/vuna.desktop"), Data("mime/packages/vuna-session.xml"),
                Data("dbus-1/services/Vuna.Application.service"),
                Data("dbus-1/services/Vuna.ScriptHost.service")};
    }

    test::TempFolder m_temp;
    // Its initialiser reads the path of m_temp, so it has to be declared after it.
    test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_temp.Path()};
};

// The program itself, as an installer runs it: registration and removal end at once with 0.
TEST_F(DesktopRegistrationTest, RegServerWritesAndUnregServerRemovesEverything) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(m_temp.Path()));
    // The offscreen platform lets the program start on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Gives the exit code, or -1 when the program doesn't start, crashes or runs past a minute.
    // After a kill the second wait lets the process end before the QProcess is destroyed.
    const auto run = [&](const char* argument) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(VUNA_EXECUTABLE), {QString::fromLatin1(argument)});
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };

    ASSERT_EQ(run("/RegServer"), 0);
    for (const std::string& file : Files()) EXPECT_TRUE(fs::exists(file)) << file;
    // Matched up to the line break: the path and the switch are quoted separately, and nothing may
    // follow them.
    const std::string exec = "Exec=\"" + std::string(VUNA_EXECUTABLE) + "\" \"/Automation\"\n";
    for (const char* service : {"Vuna.Application", "Vuna.ScriptHost"}) {
        const std::string text = test::ReadFile(Data("dbus-1/services/" + std::string(service) + ".service"));
        EXPECT_NE(text.find("Name=" + std::string(service) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(exec), std::string::npos) << text;
    }
    EXPECT_NE(test::ReadFile(Data("dbus-1/services/Vuna.ScriptHost.service")).find("ScriptHost Class"),
              std::string::npos);
    const std::string session = test::ReadFile(Data("mime/packages/vuna-session.xml"));
    EXPECT_NE(session.find("<glob pattern=\"*.vnsf\"/>"), std::string::npos) << session;
    EXPECT_NE(session.find("vuna session file"), std::string::npos) << session;

    ASSERT_EQ(run("/UnregServer"), 0);
    for (const std::string& file : Files()) EXPECT_FALSE(fs::exists(file)) << file;
}

// The setting's extensions join the entry; removing one keeps the others and the entry.
TEST_F(DesktopRegistrationTest, LogFileTypesComeAndGoOneByOne) {
    ASSERT_TRUE(RegisterSessionFileType(true, u"/usr/bin/vuna"));
    // The star normalises to nothing and is skipped, so three tokens register two extensions.
    ASSERT_TRUE(RegisterLogFileTypes(u"*.log txt *", true));
    EXPECT_EQ(plat::DesktopIntegration::RegisteredExtensions(),
              (std::vector<std::u16string>{u".log", u".txt"}));
    ASSERT_TRUE(RegisterLogFileTypes(u"txt", false));
    EXPECT_EQ(plat::DesktopIntegration::RegisteredExtensions(), std::vector<std::u16string>{u".log"});
    EXPECT_TRUE(fs::exists(Data("applications/vuna.desktop")));

    // Only the difference of the two texts changes; a name with a ";" never reaches the entry.
    ASSERT_TRUE(UpdateOpenWithRegistration(u"*.log", u"log zzqvuna a;b"));
    EXPECT_EQ(plat::DesktopIntegration::RegisteredExtensions(),
              (std::vector<std::u16string>{u".log", u".zzqvuna"}));
    const std::string entry = test::ReadFile(Data("applications/vuna.desktop"));
    EXPECT_EQ(entry.find("a;b"), std::string::npos) << entry;
    EXPECT_NE(test::ReadFile(Data("mime/packages/vuna-openwith.xml")).find("vuna Log File"),
              std::string::npos);
}

}  // namespace
}  // namespace vuna

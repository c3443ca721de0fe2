/*
 * Checks the D-Bus service files that let the bus start the program on demand. Registration writes
 * one file per bus name below the data folder, which the fixture redirects to a temporary one. The
 * tests compare the file's whole text and make sure that refused input leaves no file behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DesktopTestSupport.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"

namespace plat {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DesktopServicesTest : public ::testing::Test {
protected:
    std::string Services() const { return m_temp.Path() + "/dbus-1/services"; }
    size_t ServiceFiles() const {
        std::error_code error;
        // Refused registrations may leave the folder itself missing. That counts as no files,
        // whereas iterating over it would throw.
        if (!std::filesystem::is_directory(Services(), error)) return 0;
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Services())) ++n;
        return n;
    }

    // Declared before m_dataHome, which reads its path, and therefore destroyed after it.
    test::TempFolder m_temp;
    test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_temp.Path()};
};

// The bus starts the program with its arguments, each quoted as the bus's shell-like parser reads it.
TEST_F(DesktopServicesTest, ServiceFileStartsTheProgramWithItsArguments) {
    ASSERT_TRUE(DesktopIntegration::RegisterDBusService(u"Vuna.ScriptHost", u"/opt/my apps/vu\"na$1",
                                                        {u"/Automation"}, u"ScriptHost Class"));
    const std::string path = Services() + "/Vuna.ScriptHost.service";
    EXPECT_EQ(Orvik::toUtf8(DesktopIntegration::DBusServicePath(u"Vuna.ScriptHost")), path);
    // The title becomes a comment line. Quote and dollar sign get one backslash here, so vu"na$1
    // turns into vu\"na\$1, without the second doubling of a desktop entry.
    EXPECT_EQ(Read(path),
              "# ScriptHost Class\n[D-BUS Service]\nName=Vuna.ScriptHost\n"
              "Exec=\"/opt/my apps/vu\\\"na\\$1\" \"/Automation\"\n");

    EXPECT_TRUE(DesktopIntegration::UnregisterDBusService(u"Vuna.ScriptHost"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(DesktopIntegration::UnregisterDBusService(u"Vuna.ScriptHost")) << "already gone";
}

// A name that is no bus name could name another file; a line break would add a line of its own.
TEST_F(DesktopServicesTest, BadNamesAndLineBreaksWriteNothing) {
    struct Case {
        std::u16string name;
        std::u16string program;
        std::u16string argument;
    };
    // The names fail by a slash, a missing dot, an element that starts with a digit, an empty
    // element or no text. The last three rows have a valid name but a line break or an empty
    // program.
    const Case cases[] = {
        {u"../../evil.x", u"/usr/bin/vuna", u"/Automation"},
        {u"Vuna", u"/usr/bin/vuna", u"/Automation"},
        {u"Vuna/x.y", u"/usr/bin/vuna", u"/Automation"},
        {u"Vuna.1x", u"/usr/bin/vuna", u"/Automation"},
        {u"Vuna..x", u"/usr/bin/vuna", u"/Automation"},
        {u"", u"/usr/bin/vuna", u"/Automation"},
        {u"Vuna.Application", u"/usr/bin/vuna\nExec=/bin/sh", u"/Automation"},
        {u"Vuna.Application", u"/usr/bin/vuna", u"/Automation\r\nExec=/bin/sh"},
        {u"Vuna.Application", u"", u"/Automation"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DesktopIntegration::RegisterDBusService(c.name, c.program, {c.argument}, u""))
            << Orvik::toUtf8(c.name) << " " << Orvik::toUtf8(c.program);
    }
    EXPECT_EQ(ServiceFiles(), 0u);
    // Removal checks the name too: a bad one gives false, whereas a valid name without a file
    // gives true.
    EXPECT_FALSE(DesktopIntegration::UnregisterDBusService(u"../x.y"));
}

}  // namespace
}  // namespace plat

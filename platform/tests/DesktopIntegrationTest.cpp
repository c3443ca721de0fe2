/*
 * Checks how the program registers itself and its file types with the desktop, and what it reads
 * back from the desktop. The registration tests point XDG_DATA_HOME at a temporary folder, call
 * DesktopIntegration and then read the written desktop entry and MIME packages as text. The entry
 * also stores the extension list, so a later registration starts from what the file holds at that
 * moment. Two tests involve the tools around these files, either the real ones or a script placed
 * first in PATH. The remaining tests cover extension names, fonts, raising a window, dark mode and
 * metrics.
 */
#include "platform/shell/DesktopIntegration.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "DesktopTestSupport.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"

namespace plat {
namespace {

// A file that cannot be opened reads as an empty string, so a text expected in it is simply not
// found.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns what follows key on the first line that starts with it. The search includes the
// preceding line break, so a key inside another line does not match, nor does one on the very
// first line. In "[Desktop Entry]\nExec=a\n" the break is at 15 and the next at 22, which leaves
// 22 - 15 - 1 - 5 = 1 character, "a". A missing key and an empty value both give an empty string.
std::string Line(const std::string& text, const std::string& key) {
    const size_t at = text.find("\n" + key);
    if (at == std::string::npos) return {};
    const size_t end = text.find('\n', at + 1);
    return text.substr(at + 1 + key.size(), end - at - 1 - key.size());
}

// Every registration goes to a data folder of this test alone.
class DesktopIntegrationTest : public ::testing::Test {
protected:
    // Read anew at each call, so a test sees the state after the latest registration.
    std::string Entry() const { return Read(m_temp.Path() + "/applications/vuna.desktop"); }
    std::string Package(const std::string& name) const {
        return Read(m_temp.Path() + "/mime/packages/" + name);
    }

    // Has to stay above m_dataHome, whose initialiser takes the path from it. Destruction runs the
    // other way: the variable is restored first, then the folder is removed.
    test::TempFolder m_temp;
    test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_temp.Path()};
};

TEST_F(DesktopIntegrationTest, RegistersTheProgramAndItsSessionFiles) {
    // The path holds a blank, a dollar sign and double quotes, which have a meaning of their own
    // in a command line.
    ASSERT_TRUE(DesktopIntegration::RegisterApplication(u"/opt/my apps/vuna$1 \"x\"/vuna"));
    EXPECT_EQ(Orvik::toUtf8(DesktopIntegration::DesktopEntryPath()),
              m_temp.Path() + "/applications/vuna.desktop");
    const std::string entry = Entry();
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a prefix test.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    // Quoted for the command line, then each backslash doubled for the string value.
    EXPECT_EQ(Line(entry, "Exec="), R"("/opt/my apps/vuna\\$1 \\"x\\"/vuna" %F)");
    EXPECT_EQ(Line(entry, "MimeType="), "application/x-vuna-session;");
    const std::string session = Package("vuna-session.xml");
    EXPECT_NE(session.find("<mime-type type=\"application/x-vuna-session\">"), std::string::npos);
    EXPECT_NE(session.find("<glob pattern=\"*.vnsf\"/>"), std::string::npos);

    // The call must be refused as a whole: written as it stands, the text after the break would
    // become a second Exec line.
    EXPECT_FALSE(DesktopIntegration::RegisterApplication(u"/opt/vuna\nExec=/bin/evil"))
        << "no line of its own";

    EXPECT_TRUE(DesktopIntegration::UnregisterApplication());
    EXPECT_FALSE(std::filesystem::exists(m_temp.Path() + "/applications/vuna.desktop"));
    EXPECT_FALSE(std::filesystem::exists(m_temp.Path() + "/mime/packages/vuna-session.xml"));
}

TEST_F(DesktopIntegrationTest, OpenWithFollowsTheChangesOfTheExtensionList) {
    ASSERT_TRUE(DesktopIntegration::RegisterApplication(u"/usr/bin/vuna"));
    // A known type is offered as it is; an unknown extension gets a type of its own.
    ASSERT_TRUE(DesktopIntegration::UpdateOpenWithRegistration(u"", u"*.log zzqlog"));
    EXPECT_EQ(DesktopIntegration::RegisteredExtensions(), (std::vector<std::u16string>{u".log", u".zzqlog"}));
    std::string mime = Line(Entry(), "MimeType=");
    EXPECT_NE(mime.find("text/x-log;"), std::string::npos) << mime;
    EXPECT_NE(mime.find("application/x-vuna-ext-zzqlog;"), std::string::npos) << mime;
    EXPECT_NE(Package("vuna-openwith.xml").find("<glob pattern=\"*.zzqlog\"/>"), std::string::npos);
    EXPECT_EQ(Line(Entry(), "Exec="), "\"/usr/bin/vuna\" %F") << "the program stays the registered one";

    // The extension that stays is written as zzqlog in the old list and .zzqlog in the new one. It
    // must count as the same name, while .log, now absent, loses its type.
    ASSERT_TRUE(DesktopIntegration::UpdateOpenWithRegistration(u"*.log zzqlog", u".zzqlog"));
    EXPECT_EQ(DesktopIntegration::RegisteredExtensions(), std::vector<std::u16string>{u".zzqlog"});
    mime = Line(Entry(), "MimeType=");
    EXPECT_EQ(mime.find("text/x-log"), std::string::npos) << mime;
    EXPECT_NE(mime.find("application/x-vuna-ext-zzqlog;"), std::string::npos) << mime;
    EXPECT_NE(Package("vuna-openwith.xml").find("<glob pattern=\"*.zzqlog\"/>"), std::string::npos);

    ASSERT_TRUE(DesktopIntegration::UpdateOpenWithRegistration(u".zzqlog", u""));
    EXPECT_TRUE(DesktopIntegration::RegisteredExtensions().empty());
    // An empty list takes away the extension types but leaves the session type, and the package
    // that described the extensions is removed instead of being left behind empty.
    EXPECT_EQ(Line(Entry(), "MimeType="), "application/x-vuna-session;");
    EXPECT_FALSE(std::filesystem::exists(m_temp.Path() + "/mime/packages/vuna-openwith.xml"));
}

struct ToolRun {
    // Stays -1 when the tool did not start, did not finish in time or crashed, so a check for 0
    // covers these cases too.
    int exitCode = -1;
    std::string output;
};

ToolRun RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Error output is merged in, so a warning also breaks a check for empty output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(30000) || !process.waitForFinished(60000)) return run;
    run.output = process.readAll().toStdString();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// The entry is the user's file: what is read back from it may have been edited by anyone.
TEST_F(DesktopIntegrationTest, NamesReadBackFromAnEditedEntryAreFilteredAndEscaped) {
    const std::string entryPath = m_temp.Path() + "/applications/vuna.desktop";
    const std::string packagePath = m_temp.Path() + "/mime/packages/vuna-openwith.xml";
    // Read as a list separated by semicolons, of which .zzqok alone may survive. The names with
    // quotes, angle brackets, an ampersand or an apostrophe are dropped, zzqbare has no leading
    // dot, and the last name repeats the first.
    const std::string hostile = ".zzqok;.zz\"/><glob pattern=\"*;.a&b;.c<d;.e>f;.g'h;zzqbare;.zzqok;";
    // Both calls rewrite the entry and carry its old list over, so both have to filter it.
    const std::function<bool()> writers[] = {
        [] { return DesktopIntegration::RegisterApplication(u"/usr/bin/vuna"); },
        [] { return DesktopIntegration::UpdateOpenWithRegistration(u"", u".zzqnew"); },
    };
    const std::vector<std::u16string> expected[] = {{u".zzqok"}, {u".zzqok", u".zzqnew"}};
    for (size_t i = 0; i < std::size(writers); ++i) {
        SCOPED_TRACE(i);
        std::filesystem::create_directories(m_temp.Path() + "/applications");
        // Each round starts from the same edited entry, since opening the file cuts off what the
        // round before wrote. The stream is a temporary and is closed at the end of the statement,
        // before the writer reads the file.
        std::ofstream(entryPath) << "[Desktop Entry]\nExec=\"/usr/bin/vuna\" %F\nX-Vuna-OpenWith=" << hostile
                                 << "\n";
        ASSERT_TRUE(writers[i]());
        EXPECT_EQ(DesktopIntegration::RegisteredExtensions(), expected[i]);
        std::string list;
        for (const std::u16string& e : expected[i]) list += Orvik::toUtf8(e) + ";";
        EXPECT_EQ(Line(Entry(), "X-Vuna-OpenWith="), list);

        const std::string package = Package("vuna-openwith.xml");
        // A bare star would claim files of any name for the program.
        EXPECT_EQ(package.find("pattern=\"*\""), std::string::npos) << package;
        // Checks that the package is well-formed XML. Both tools have to be installed; a missing
        // one shows as exit code -1.
        const ToolRun lint = RunTool(QStringLiteral("xmllint"),
                                     {QStringLiteral("--noout"), QString::fromStdString(packagePath)});
        EXPECT_EQ(lint.exitCode, 0) << lint.output;
        EXPECT_EQ(lint.output, "");
        const ToolRun update = RunTool(QStringLiteral("update-mime-database"),
                                       {QString::fromStdString(m_temp.Path() + "/mime")});
        EXPECT_EQ(update.exitCode, 0);
        EXPECT_EQ(update.output, "");
        // The database built from it claims no name but those of the list.
        const std::string globs = Read(m_temp.Path() + "/mime/globs");
        // A line of this file ends with a colon and the pattern, so the searched text would be a
        // glob that matches any name.
        EXPECT_EQ(globs.find(":*\n"), std::string::npos) << globs;
        EXPECT_NE(globs.find(":*.zzqok\n"), std::string::npos) << globs;
    }
}

TEST_F(DesktopIntegrationTest, AFailedUpdateOfTheTypeDatabaseFailsTheRegistration) {
    const std::string bin = m_temp.Path() + "/bin";
    std::filesystem::create_directories(bin);
    const std::string tool = bin + "/update-mime-database";
    const char* oldPath = getenv("PATH");
    test::ScopedEnv path("PATH", bin + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
    const std::string packages = m_temp.Path() + "/mime/packages/";
    // The exit code alone does not decide. The last two scripts end with 0 but report a parse
    // error: one names the program's own package and must fail the registration, the other names
    // somebody else's and must not.
    const struct {
        std::string script;
        bool registered;
    } cases[] = {
        {"exit 0", true},
        {"exit 1", false},
        {"echo \"Failed to parse '" + packages + "vuna-session.xml'\"", false},
        {"echo \"Failed to parse '" + packages + "someone-else.xml'\"", true},
    };
    for (const auto& c : cases) {
        std::ofstream(tool) << "#!/bin/sh\n" << c.script << "\n";
        // A newly written file has no execute bit. The stream above is already closed at this
        // point, which matters because a file still open for writing may refuse to run.
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        EXPECT_EQ(DesktopIntegration::RegisterApplication(u"/usr/bin/vuna"), c.registered) << c.script;
    }
}

TEST(DesktopIntegrationNamesTest, ExtensionTextsNormalise) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> want;
    };
    // Words are split at blanks, lose a leading star, gain a missing dot and appear once, in their
    // first position. Case and inner dots are kept. A word with a forbidden character is dropped
    // whole, not repaired: a;b yields neither .a nor .b.
    const Case cases[] = {
        {u"*.log log .log", {u".log"}},
        {u"  LOG   txt ", {u".LOG", u".txt"}},
        {u"tar.gz c++", {u".tar.gz", u".c++"}},
        // Nothing that could break out of a glob or a desktop entry line.
        {u"a;b x\"y <z> \u00e4 *", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopIntegration::NormalizeExtensions(c.text), c.want) << Orvik::toUtf8(c.text);
}

TEST(DesktopIntegrationFontsTest, OnlyFixedPitchFamiliesAreListed) {
    const std::vector<std::u16string> fonts = DesktopIntegration::FixedPitchFonts();
    // Needs DejaVu Sans Mono installed on the machine that runs the tests.
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), u"DejaVu Sans Mono"), fonts.end());
    EXPECT_EQ(std::find(fonts.begin(), fonts.end(), u"DejaVu Sans"), fonts.end());
}

class BringToFrontTest : public test::ActiveWindowTest {};

TEST_F(BringToFrontTest, AMinimisedFrameComesBackThroughAnyOfItsWindows) {
    Window frame;
    ASSERT_TRUE(frame.Create({}, {0, 0, 200, 100}, u"frame", WS_VISIBLE));
    Window pane;
    ASSERT_TRUE(pane.Create(frame.GetHwnd(), {0, 0, 50, 50}, {}, WS_CHILD | WS_VISIBLE));
    QWidget* widget = WidgetOf(frame.GetHwnd());
    widget->showMinimized();
    // The new state may arrive through events. Without waiting, the call below could meet a frame
    // that is not minimised yet and would prove nothing.
    ASSERT_TRUE(test::PumpUntil([&] { return widget->isMinimized(); }));

    // The call gets the child's handle, so it has to find the way up to the frame that is
    // minimised.
    DesktopIntegration::BringToFront(pane.GetHwnd());
    EXPECT_TRUE(test::PumpUntil([&] { return !widget->isMinimized() && widget->isVisible(); }));
}

TEST(DesktopIntegrationSettingsTest, DarkModeFollowsThePalette) {
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow. The checks in between do not abort the test, so that the last line is reached.
    const QPalette original = QGuiApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QGuiApplication::setPalette(dark);
    EXPECT_TRUE(DesktopIntegration::IsDarkMode());
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    QGuiApplication::setPalette(light);
    EXPECT_FALSE(DesktopIntegration::IsDarkMode());
    QGuiApplication::setPalette(original);
}

TEST(DesktopIntegrationSettingsTest, EveryMetricTheCallersAskForHasAValue) {
    for (const int32_t index : {SM_CXSCREEN, SM_CYSCREEN, SM_CXVSCROLL, SM_CYHSCROLL, SM_CYCAPTION, SM_CXICON,
                                SM_CYICON, SM_CYMENU, SM_CXEDGE, SM_CYEDGE, SM_CXSMICON, SM_CYSMICON}) {
        EXPECT_GT(DesktopIntegration::GetSystemMetrics(index), 0) << index;
    }
    EXPECT_LT(DesktopIntegration::GetSystemMetrics(SM_CXSMICON),
              DesktopIntegration::GetSystemMetrics(SM_CXICON));
    // An unknown index gives 0 and no error, which is why a real metric has to be greater than 0.
    EXPECT_EQ(DesktopIntegration::GetSystemMetrics(9999), 0);
}

}  // namespace
}  // namespace plat

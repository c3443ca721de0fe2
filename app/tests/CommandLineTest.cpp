/*
 * Checks how a command line becomes settings and how a switch at its end can turn a start into a
 * registration or activation run. Text is cut into arguments by SplitCommandLine, or handed over
 * ready cut through SetArguments, and ParseCommandLineFlags then fills the fields compared here.
 * FindEntrySwitch reads such a list separately, and RunEntrySwitch acts on its answer, giving 0
 * when the run is done or nullopt when the program goes on starting. Screenshot mode lives in the
 * process-wide ProcessState, not in the options object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "AppTestSupport.h"
#include "app/CommandLineOptions.h"
#include "app/EntrySwitch.h"
#include "app/ProcessState.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"

namespace vuna {
namespace {

using Args = std::vector<std::u16string>;

// A quote only switches splitting at blanks off or on and is dropped itself, so a""b joins to ab,
// and an argument that ends up empty vanishes. A tab does not separate. With an odd number of
// quotes the result is false, yet the arguments are still filled, the open quote reaching to the
// end of the text.
TEST(SplitCommandLine, QuotesToggleAndBlanksSeparate) {
    struct Case {
        std::u16string text;
        Args arguments;
        bool balanced;
    };
    const Case cases[] = {
        {u"a b", {u"a", u"b"}, true},
        {u"\"a b\" c", {u"a b", u"c"}, true},
        {u"x \"a b c", {u"x", u"a b c"}, false},
        {u"a  b", {u"a", u"b"}, true},
        {u"  a ", {u"a"}, true},
        {u"\"\" a", {u"a"}, true},
        {u"a\"\"b", {u"ab"}, true},
        {u"a\tb", {u"a\tb"}, true},
        {u"/m \"one, two\"", {u"/m", u"one, two"}, true},
        {u"", {}, true},
        {u"\"", {}, false},
    };
    for (const Case& c : cases) {
        CommandLineOptions options;
        // The old entry proves that a split replaces the list, even when the text is empty.
        options.arguments = {u"left over"};
        EXPECT_EQ(options.SplitCommandLine(c.text), c.balanced) << Orvik::toUtf8(c.text);
        EXPECT_EQ(options.arguments, c.arguments) << Orvik::toUtf8(c.text);
        EXPECT_EQ(options.rawText, c.text);
        EXPECT_EQ(options.quotesBalanced, c.balanced);
    }
}

TEST(ParseCommandLineFlags, FillsTheRecordFromTheSwitches) {
    struct Expected {
        // 3 is the default and also what debug sets, so the debug case first goes down to 1 with
        // error. The capitalised Debug is not recognised and leaves that 1 alone.
        int32_t traceLevel = 3;
        std::u16string traceOut;
        std::u16string removeFolder;
        bool recursive = false;
        bool reopen = true;
        bool scriptLogging = false;
        bool restart = false;
        // -1 stands for no value given: /SHOW at the end of the line keeps it, while /SHOW x gives
        // 0 because x is no number.
        int32_t show = -1;
        Args macros;
        Args files;
        bool screenshot = false;
    };
    struct Case {
        std::u16string line;
        Expected expected;
    };
    // Starts from the defaults, so a case names only what its switches change and a stray change
    // to another field still fails.
    auto with = [](auto change) {
        Expected e;
        change(e);
        return e;
    };
    // Words that match no switch become files. /Automation and -Embedding are accepted without
    // leaving a file, but the lower-case -embedding is listed as one.
    const Case cases[] = {
        {u"a.log \"two words.log\"", with([](Expected& e) {
             e.files = {u"a.log", u"two words.log"};
         })},
        {u"/TRACELEVEL error", with([](Expected& e) { e.traceLevel = 1; })},
        {u"/TRACELEVEL warning", with([](Expected& e) { e.traceLevel = 2; })},
        {u"/TRACELEVEL error /TRACELEVEL debug", with([](Expected& e) { e.traceLevel = 3; })},
        {u"/TRACELEVEL error /TRACELEVEL Debug", with([](Expected& e) { e.traceLevel = 1; })},
        {u"/tracelevel error", with([](Expected& e) {
             // This switch is matched with its case, so neither word is consumed.
             e.files = {u"/tracelevel", u"error"};
         })},
        {u"/TRACEOUT /tmp/t.txt x", with([](Expected& e) {
             // The switch takes the next argument as its value, which leaves only x as a file.
             // With nothing after it, as in the next case, it sets nothing.
             e.traceOut = u"/tmp/t.txt";
             e.files = {u"x"};
         })},
        {u"a.log /TRACEOUT", with([](Expected& e) { e.files = {u"a.log"}; })},
        {u"/RMDIR /tmp/old", with([](Expected& e) { e.removeFolder = u"/tmp/old"; })},
        {u"/Macro \" one , two,three \"", with([](Expected& e) {
             // The quoted value is one argument, cut at the commas and then trimmed.
             e.macros = {u"one", u"two", u"three"};
         })},
        {u"/Macro one, two", with([](Expected& e) {
             // Without quotes the blank has already made two arguments, "one," and "two". The
             // empty piece after the comma is dropped.
             e.macros = {u"one"};
             e.files = {u"two"};
         })},
        {u"/m a /m b", with([](Expected& e) {
             e.macros = {u"a", u"b"};
         })},
        {u"/r /n", with([](Expected& e) {
             e.recursive = true;
             e.reopen = false;
         })},
        {u"/recursive /noreopen", with([](Expected& e) {
             e.recursive = true;
             e.reopen = false;
         })},
        {u"/R /N", with([](Expected& e) {
             e.files = {u"/R", u"/N"};
         })},
        {u"/SHOW 5", with([](Expected& e) { e.show = 5; })},
        {u"/SHOW x", with([](Expected& e) { e.show = 0; })},
        {u"/SHOW", {}},
        {u"/RESTART 1", with([](Expected& e) { e.restart = true; })},
        {u"/RESTART 0", {}},
        {u"/SCRIPTLOGGING", with([](Expected& e) { e.scriptLogging = true; })},
        {u"/Screenshot", with([](Expected& e) { e.screenshot = true; })},
        {u"/sCREENSHOT f", with([](Expected& e) {
             // Unlike /R and /N this switch ignores case, and it takes no value, so f stays a
             // file.
             e.screenshot = true;
             e.files = {u"f"};
         })},
        {u"/Automation -Embedding f", with([](Expected& e) { e.files = {u"f"}; })},
        {u"-embedding", with([](Expected& e) { e.files = {u"-embedding"}; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.line));
        // The mode outlives the options object, so one case could otherwise decide the next one's
        // result.
        ProcessState::SetScreenshotMode(false);
        CommandLineOptions o;
        o.SplitCommandLine(c.line);
        EXPECT_TRUE(o.ParseCommandLineFlags());
        const Expected& e = c.expected;
        EXPECT_EQ(o.traceLevel, e.traceLevel);
        EXPECT_EQ(o.traceOutputPath, e.traceOut);
        EXPECT_EQ(o.folderToRemove, e.removeFolder);
        EXPECT_EQ(o.recursive, e.recursive);
        EXPECT_EQ(o.reopen, e.reopen);
        EXPECT_EQ(o.scriptLogging, e.scriptLogging);
        EXPECT_EQ(o.restart, e.restart);
        EXPECT_EQ(o.showValue, e.show);
        EXPECT_EQ(o.macros, e.macros);
        EXPECT_EQ(o.files, e.files);
        EXPECT_EQ(ProcessState::ScreenshotMode(), e.screenshot);
    }
    ProcessState::SetScreenshotMode(false);
}

TEST(ParseCommandLineFlags, ArgumentVectorKeepsBlanksAndQuotes) {
    CommandLineOptions o;
    o.SetArguments({u"/r", u"/var/log/two \"words\".log"});
    o.ParseCommandLineFlags();
    EXPECT_TRUE(o.recursive);
    EXPECT_EQ(o.files, Args{u"/var/log/two \"words\".log"});
    // /m takes x and /TRACEOUT takes t, so positions 0, 1, 3 and 4 are used up, and /SHOW at 6 is
    // a switch. That leaves a at 2 and b at 5.
    EXPECT_EQ(FileArgumentPositions({u"/m", u"x", u"a", u"/TRACEOUT", u"t", u"b", u"/SHOW"}),
              (std::vector<size_t>{2, 5}));
}

TEST(EntrySwitch, OnlyTheLastWholeArgumentCounts) {
    struct Case {
        Args arguments;
        EntrySwitch expected;
    };
    const Case cases[] = {
        {{}, EntrySwitch::None},
        {{u"/regserver"}, EntrySwitch::RegServer},
        {{u"a.log", u"/REGSERVER"}, EntrySwitch::RegServer},
        {{u"/UnregServer"}, EntrySwitch::UnregServer},
        {{u"/activate"}, EntrySwitch::Activate},
        {{u"/Automation"}, EntrySwitch::Automation},
        {{u"/embedding"}, EntrySwitch::Automation},
        {{u"/var/log/RegServer"}, EntrySwitch::None},
        {{u"/RegServer", u"a.log"}, EntrySwitch::None},
        {{u"-RegServer"}, EntrySwitch::None},
        {{u"RegServer"}, EntrySwitch::None},
        {{u"/RegServer "}, EntrySwitch::None},
    };
    for (const Case& c : cases) {
        // The first case has no arguments, and back() must not be called on an empty list.
        EXPECT_EQ(FindEntrySwitch(c.arguments), c.expected)
            << (c.arguments.empty() ? std::string() : Orvik::toUtf8(c.arguments.back()));
    }
    // The path that only looks like a switch is a file.
    CommandLineOptions o;
    o.SetArguments({u"/var/log/RegServer"});
    o.ParseCommandLineFlags();
    EXPECT_EQ(o.files, Args{u"/var/log/RegServer"});
}

TEST(EntrySwitch, RegistrationWritesAndRemovesTheDesktopEntryAndEnds) {
    test::TempFolder temp;
    // Must be set before the entry path is asked for, so that the test writes below its own folder
    // and not into the user's data.
    test::ScopedEnv data("XDG_DATA_HOME", temp.Path());
    const std::u16string executable = u"/opt/vuna/bin/vuna";
    const std::string entry = Orvik::toUtf8(plat::DesktopIntegration::DesktopEntryPath());
    // rfind with position 0 can match only at the start, so this is a prefix test. It ends the
    // test before anything is written elsewhere.
    ASSERT_EQ(entry.rfind(temp.Path(), 0), 0u) << entry;

    EXPECT_EQ(RunEntrySwitch(FindEntrySwitch({u"/regserver"}), executable), 0);
    ASSERT_TRUE(std::filesystem::exists(entry));
    EXPECT_NE(test::ReadFile(entry).find("/opt/vuna/bin/vuna"), std::string::npos);

    EXPECT_EQ(RunEntrySwitch(EntrySwitch::UnregServer, executable), 0);
    EXPECT_FALSE(std::filesystem::exists(entry));

    EXPECT_EQ(RunEntrySwitch(EntrySwitch::Automation, executable), std::nullopt) << "starts normally";
    EXPECT_EQ(RunEntrySwitch(EntrySwitch::None, executable), std::nullopt);
}

TEST(EntrySwitch, ActivateStartsTheProgramAgainAndEndsWithoutAnInstance) {
    test::TempFolder temp;
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", temp / "run");
    const std::string program = temp / "vuna";
    // $0 is the path the script was started with, so running it creates vuna.started next to it,
    // which the test can look for.
    test::WriteFile(program, "#!/bin/sh\ntouch \"$0.started\"\n");
    // Without the execute right the script could not be started.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    EXPECT_EQ(RunEntrySwitch(FindEntrySwitch({u"/ACTIVATE"}), Orvik::fromUtf8(program)), 0);
    // The started copy is not waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Looks every 20 ms and stops as soon as the file is there. The check below tells success from
    // a timeout.
    while (!std::filesystem::exists(program + ".started") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::filesystem::exists(program + ".started"));
}

}  // namespace
}  // namespace vuna

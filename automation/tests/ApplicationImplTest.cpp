/*
 * Checks the application object of the automation interface against a scripted frame, and its file
 * functions against real files. The first fixture joins an ApplicationImpl to a FakeHost: a test
 * scripts the host, calls the application, then compares what the host recorded. The derived
 * fixture adds a temporary folder for each test. Errors are thrown as pointers, and Raised turns
 * them into a message to compare. The macro flags belong to the whole process, so tests that
 * change them have to put them back; the fixture does this for the stop flag alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ApplicationFakeHost.h"
#include "automation/ApplicationImpl.h"
#include "automation/AutomationException.h"
#include "automation/MacroFlags.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace {

using vna::ApplicationHost;
using vna::fakes::FakeHost;

class ApplicationImplTest : public ::testing::Test {
protected:
    // Cleared before and after each test, because a flag left set by the fake's PumpMessages would
    // end the waits of whichever test runs next.
    void SetUp() override { vuna::MacroFlags::Stop() = false; }
    void TearDown() override { vuna::MacroFlags::Stop() = false; }

    // The message of the error the call raises; empty when it raises none.
    template <class F>
    static std::u16string Raised(F call, std::u16string* source = nullptr) {
        // Catches by pointer, as the errors are thrown that way. Any other exception passes
        // through and fails the test. The source is written only when an error was raised, so a
        // caller can preset it to see whether that happened.
        try {
            call();
        } catch (vna::AutomationException* thrown) {
            auto error = vna::TakeException(thrown);
            if (source) *source = error->Source();
            return error->Message();
        }
        return u"";
    }

    // Must stay above app: members are built in this order and destroyed in reverse, so the host
    // exists before the application gets it and outlives any redraw token the application holds.
    FakeHost host;
    vna::ApplicationImpl app{host};
};

TEST_F(ApplicationImplTest, ArrangeWindowsSendsTheModesCommandsAndRefusesOthers) {
    // The position is the mode, and the ids aren't contiguous: mode 3 sends 32993, but mode 4
    // sends 32996.
    const uint32_t expected[] = {32990, 32991, 32992, 32993, 32996, 32997, 33181, 33182};
    for (int32_t mode = 0; mode < 8; ++mode) app.ArrangeWindows(mode);
    EXPECT_EQ(host.commands, std::vector<uint32_t>(std::begin(expected), std::end(expected)));
    // The first value past each end of the range 0 to 7.
    for (int32_t mode : {8, -1}) {
        std::u16string source;
        EXPECT_EQ(Raised([&] { app.ArrangeWindows(mode); }, &source), u"Unsupported alignment value!")
            << mode;
        EXPECT_EQ(source, vna::kSourceApplication);
    }
    // Still the eight commands from the loop, so the refused modes sent nothing before they
    // raised.
    EXPECT_EQ(host.commands.size(), 8u);
    app.RotateViews(true);
    app.RotateViews(false);
    app.CloseAll();
    // Looks at the last three commands: rotating with true and with false gives different ids,
    // then closing all views gives the third.
    EXPECT_EQ(std::vector<uint32_t>(host.commands.end() - 3, host.commands.end()),
              (std::vector<uint32_t>{33040, 33041, 32972}));
}

TEST_F(ApplicationImplTest, OpenOfAnOpenPathReturnsItWithoutWaitUnlessASecondViewIsWanted) {
    host.paths = {u"/logs/a.log"};
    // With the lines marked invalid, any wait would pump messages, so the pump count of 0 below
    // proves that an already open view is returned without one.
    host.linesValid = false;
    app.Open(u"/logs/a.log", false, false, false);
    // The returned object is of no use here, since makeView is unset; the handle passed to
    // MakeView shows which view was picked.
    EXPECT_EQ(host.made, std::vector<ApplicationHost::ViewHandle>{FakeHost::HandleOf(0)});
    EXPECT_EQ(host.activated, host.made);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.pumps, 0);

    // Lets the wait after the real open end at once; the next call opens a new view and is allowed
    // to wait.
    host.linesValid = true;
    app.Open(u"/logs/a.log", true, false, false);
    EXPECT_EQ(host.opened, std::vector<std::u16string>{u"/logs/a.log"});
    // The same path now stands twice in the host, and the new view is handle 2, not the first
    // match.
    EXPECT_EQ(host.made.back(), FakeHost::HandleOf(1));
    EXPECT_EQ(app.getViewCount(), 2);
}

TEST_F(ApplicationImplTest, OpenErrorsNameThePathAsGiven) {
    setenv("VUNA_APP_TEST_DIR", "/nonexistent-folder", 1);
    // The file check works on the expanded path, but the message keeps the variable as the caller
    // wrote it. The third argument is mustExist.
    EXPECT_EQ(Raised([&] { app.Open(u"%VUNA_APP_TEST_DIR%/x.log", false, true, true); }),
              u"No such file: \"%VUNA_APP_TEST_DIR%/x.log\"");
    EXPECT_TRUE(host.opened.empty());
    // Not checked without MustExist: the frame decides, and its refusal is an error, not a view.
    host.refuseOpen = true;
    EXPECT_EQ(Raised([&] { app.Open(u"%VUNA_APP_TEST_DIR%/x.log", false, false, true); }),
              u"Open of file failed");
    // One entry shows both halves: the first call failed before it asked the frame, and the second
    // passed the frame the expanded path.
    EXPECT_EQ(host.opened, std::vector<std::u16string>{u"/nonexistent-folder/x.log"});
    EXPECT_TRUE(host.made.empty());
}

TEST_F(ApplicationImplTest, WaitForValidLinesEndsOnTheStopFlagWithoutErrorAndIsTraced) {
    std::filesystem::path logFile =
        std::filesystem::temp_directory_path() / ("vuna_app_open_" + std::to_string(::getpid()) + ".log");
    // The process id in the name keeps test programs that run side by side from writing to one
    // log.
    app.StartLogging(Orvik::fromUtf8(logFile.string()).c_str(), 3);
    host.linesValid = false;
    // The lines never become valid in this test, so the flag raised in round 3 is the one thing
    // that can end the wait.
    host.stopAfterPumps = 3;
    EXPECT_EQ(Raised([&] { app.Open(u"/logs/b.log", false, false, false); }), u"");
    // Closed before it is read, so the file is complete, and the level is put back so that later
    // tests aren't traced.
    Orvik::DebugMessenger::getInstance().closeDumpFile();
    Orvik::DebugMessenger::getInstance().setLevel(Orvik::eLevelNone);
    EXPECT_EQ(host.pumps, 3);
    // A stopped wait still delivers the view: the file is open, just not fully indexed.
    EXPECT_EQ(host.made.size(), 1u);
    std::ifstream in(logFile, std::ios::binary);
    std::string traces((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(logFile);
    std::string wide;
    // The log may be written as UTF-16 or UTF-8: compare the ASCII bytes alone.
    for (char c : traces)
        if (c != 0) wide.push_back(c);
    size_t open =
        wide.find("ApplicationImpl::Open(LPCWSTR file, bool wantsSecondView, bool mustExist, bool dontWait)");
    // Searches from the entry trace onwards, so the waiting line has to follow the call it belongs
    // to.
    size_t waiting = wide.find("Waiting for valid lines....", open == std::string::npos ? 0 : open);
    size_t done = wide.find("Waiting for valid lines....Done.");
    EXPECT_NE(open, std::string::npos) << wide;
    EXPECT_NE(waiting, std::string::npos) << wide;
    EXPECT_NE(done, std::string::npos) << wide;
    // The waiting text is also the beginning of the "Done." text. If only the second were logged,
    // both searches would find the same position, so the strict comparison proves that there are
    // two separate traces.
    EXPECT_LT(waiting, done);
}

TEST_F(ApplicationImplTest, ViewLookupsCheckBothBoundsAndComparePathsAfterCleanUp) {
    // The path of b.log stands twice on purpose, to tell a lookup by index from a lookup by path.
    host.paths = {u"/logs/a.log", u"/logs/b.log", u"/logs/b.log"};
    // With three views the valid indices are 0 to 2, so these are the nearest values outside.
    for (int32_t index : {-1, 3})
        EXPECT_EQ(Raised([&] { app.GetView(index); }), u"Invalid index for view access!") << index;
    app.GetView(2);
    // Index 2 reaches the second b.log, whereas the lookup by path further down stops at the
    // first, handle 2.
    EXPECT_EQ(host.made.back(), FakeHost::HandleOf(2));
    // The fake compares paths exactly, so the doubled and the trailing slash must be removed
    // before the comparison.
    EXPECT_TRUE(app.IsOpen(u"/logs//b.log/"));
    app.GetViewByPath(u"/logs//b.log");
    EXPECT_EQ(host.made.back(), FakeHost::HandleOf(1));
    EXPECT_FALSE(app.IsOpen(u"/logs/c.log"));
    EXPECT_EQ(Raised([&] { app.GetViewByPath(u"/logs/c.log"); }), u"File is not opened!");
    // The fake has no active view, and the application reports that as an error instead of
    // returning a null object.
    EXPECT_EQ(Raised([&] { app.getActiveView(); }), u"No view is active!");
    EXPECT_EQ(app.getPaneCount(), 3u);
}

TEST_F(ApplicationImplTest, DisablePaintTwiceThenOffOnceRepaints) {
    app.setDisablePaint(true);
    app.setDisablePaint(true);
    EXPECT_TRUE(app.getDisablePaint());
    // The second call with true takes no further block, so the calls don't nest.
    EXPECT_EQ(host.blocks, 1);
    app.setDisablePaint(false);
    EXPECT_FALSE(app.getDisablePaint());
    // One call with false is enough to drop the token, which the fake counts as its release.
    EXPECT_EQ(host.releases, 1);
}

TEST_F(ApplicationImplTest, WriteMessageSplitsAtCrLfOnly) {
    struct Case {
        const char16_t* message;
        std::vector<std::u16string> lines;
    };
    // Only the pair CR LF separates lines: a lone LF stays inside its line, two pairs in a row
    // keep the empty line between them, and a pair at the end adds no empty line after it.
    const Case cases[] = {
        {u"one\r\ntwo", {u"one", u"two"}},
        {u"one\ntwo", {u"one\ntwo"}},
        {u"one\r\n\r\ntwo", {u"one", u"", u"two"}},
        {u"one\r\n", {u"one"}},
    };
    // View id and line number; every line split from one message has to carry both.
    vna::SourceInfo source{u"view-7", 42};
    for (const Case& c : cases) {
        // The fake appends, so lines of the previous case would be counted again without this.
        host.output.clear();
        app.WriteMessage(c.message, 2, &source);
        std::vector<std::u16string> lines;
        for (auto& [text, type, viewId, line] : host.output) {
            lines.push_back(text);
            EXPECT_EQ(type, 2);
            EXPECT_EQ(viewId, u"view-7");
            EXPECT_EQ(line, 42);
        }
        EXPECT_EQ(lines, c.lines) << Orvik::toUtf8(c.message);
    }
    host.output.clear();
    // The fake refuses to replace the last line, so the message must be added as a new one.
    app.WriteLastMessage(u"first", 1);
    ASSERT_EQ(host.output.size(), 1u);
    // No source was given, and -1 stands for the missing line number.
    EXPECT_EQ(std::get<3>(host.output[0]), -1);
}

TEST_F(ApplicationImplTest, SleepUnderTheStopFlagRaisesAtOnce) {
    app.Sleep(0);
    vuna::MacroFlags::Stop() = true;
    // A sleep of 0 returns without error even while the flag is set; only the longer sleep that
    // follows raises.
    app.Sleep(0);
    EXPECT_EQ(Raised([&] { app.Sleep(500); }), u"Macro execution is stopped!");
    // No round was pumped, so the flag is checked before the wait starts, not after its first
    // round.
    EXPECT_EQ(host.pumps, 0);
}

TEST_F(ApplicationImplTest, ValuesAndVersion) {
    EXPECT_EQ(app.getVersion(), u"1.02.0003");
    // The top byte and the next are shown in decimal, then the low 16 bits: 0xFF is 255, 0x0A is
    // 10 and 0x1234 is 4660. The line above shows the padding, two digits for the second part and
    // four for the third, so 2 becomes 02 and 3 becomes 0003.
    EXPECT_EQ(vna::ApplicationImpl::FormatVersion(0xFF0A1234u), u"255.10.4660");
    app.setReturnValue(7);
    EXPECT_EQ(host.returnValue, 7);
    EXPECT_EQ(app.getReturnValue(), 7);
    app.setDisableMessageBoxes(true);
    EXPECT_TRUE(vuna::MacroFlags::MessageBoxesDisabled().load());
    EXPECT_TRUE(app.getDisableMessageBoxes());
    // The fixture resets only the stop flag, so this process-wide flag has to be put back here or
    // it would reach later tests.
    app.setDisableMessageBoxes(false);
    setenv("VUNA_APP_IMAGE_DIR", "/shots", 1);
    // The variable is expanded first and the ".." is then resolved, and the caller gets back the
    // path that was used.
    EXPECT_EQ(app.SaveImage(u"%VUNA_APP_IMAGE_DIR%/sub/../frame.bmp"), u"/shots/frame.bmp");
    EXPECT_EQ(Raised([&] { app.SaveImage(u"/missing/frame.bmp"); }), u"Save of image failed");
    // The same name is scheduled twice, and the frame's refusal of the second comes back as false,
    // not as an error.
    EXPECT_TRUE(app.ScheduleRun(u"Tick", 100));
    EXPECT_FALSE(app.ScheduleRun(u"Tick", 100));
    EXPECT_FALSE(app.Run(u"Fine"));
    EXPECT_EQ(Raised([&] { app.Run(u"Broken"); }), u"Type mismatch");
}

TEST_F(ApplicationImplTest, QueryUserInputAsksTheFrameWithMissingTextsEmpty) {
    // A std::u16string can't be built from a null pointer, so the application has to replace null
    // texts before it calls the frame, which takes strings.
    EXPECT_EQ(app.queryUserInput(nullptr, nullptr), u"typed");
    EXPECT_EQ(app.queryUserInput(u"Name?", u"preset"), u"typed");
    const std::vector<std::pair<std::u16string, std::u16string>> expected{{u"", u""}, {u"Name?", u"preset"}};
    EXPECT_EQ(host.inputQueries, expected);
}

TEST_F(ApplicationImplTest, ExtractValueAndIsMatch) {
    struct Case {
        const char16_t* value;
        const char16_t* first;
        const char16_t* second;
        const char16_t* expected;
    };
    // The value runs from after the first text to before the second. A null second text takes
    // everything to the end, but a second text that is given and not found yields no value at all,
    // and neither does a missing first text. In the first row "Time=" and the space cut out 12:30.
    const Case cases[] = {
        {u"Time=12:30 end", u"Time=", u" ", u"12:30"},
        {u"Time=12:30 end", u"Time=", u"", u"12:30 end"},
        {u"Time=12:30 end", u"Time=", nullptr, u"12:30 end"},
        {u"Time=12:30 end", u"Date=", u" ", u""},
        {u"Time=12:30 end", u"Time=", u";", u""},
        // One value: ^ holds at its start only, not after a line end inside it.
        {u"a\nTime=1 x", u"^Time=", u" ", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app.ExtractValue(c.value, c.first, c.second), c.expected) << Orvik::toUtf8(c.first);

    // The pattern may match anywhere in the value; here it finds 123 at the end.
    EXPECT_TRUE(app.IsMatch(u"abc 123", u"\\d+$"));
    // The line end inside the value doesn't count as a start for ^.
    EXPECT_FALSE(app.IsMatch(u"abc\n123", u"^123"));
    EXPECT_FALSE(app.IsMatch(u"abc", u"x"));
    // A preset that no error carries, so the comparison below can't pass unless the source was
    // really written.
    std::u16string source = u"unset";
    std::u16string message = Raised([&] { app.IsMatch(u"abc", u"("); }, &source);
    EXPECT_NE(message.find(u"missing closing parenthesis"), std::u16string::npos) << Orvik::toUtf8(message);
    EXPECT_EQ(source, vna::kSourceRegex);
    // A catastrophic pattern hits the match limit: an error, never a quiet "no match".
    std::u16string hard = std::u16string(40, u'a') + u"X";
    // Each of the 40 letters can match either branch of (a|a), and the final X makes every
    // combination fail, so a backtracking engine faces about 2 to the power of 40 paths.
    EXPECT_NE(Raised([&] { app.IsMatch(hard.c_str(), u"^(a|a)*$"); }), u"");
}

// Reads in binary mode so that CR LF, byte-order marks and zero bytes come through unchanged. A
// file that can't be opened reads like an empty one, so a test that cares has to check existence
// separately.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Gives each test an empty folder of its own and removes it afterwards. Its SetUp and TearDown
// hide those of the base fixture, so they must call them, or the stop flag would no longer be
// reset around these tests.
class ApplicationFilesTest : public ApplicationImplTest {
protected:
    void SetUp() override {
        ApplicationImplTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("vuna_app_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        ApplicationImplTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(ApplicationFilesTest, SplitPartsConcatenateToTheSource) {
    struct Case {
        int32_t count;
        std::string content;
    };
    std::string lines;
    for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "\n";
    // 1000 bytes of 3-byte lines in 300 parts of a nominal 3 bytes: 103 bytes are left for the last.
    std::string thousand;
    // 332 lines of 3 bytes and one of 4 make 996 + 4 = 1000 bytes. The nominal part is 1000 / 300
    // = 3 bytes, and 299 parts of 3 bytes take 897, which leaves the 103.
    for (int i = 0; i < 332; ++i) thousand += "ab\n";
    thousand += "cde\n";
    const Case cases[] = {{1, lines}, {3, lines}, {300, thousand}};
    for (const Case& c : cases) {
        // Starts each case with an empty folder; otherwise parts of an earlier case could hide one
        // that was not written.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::path source = folder / "log.txt";
        std::ofstream(source, std::ios::binary) << c.content;
        app.SplitFile(Orvik::fromUtf8(source.string()).c_str(), c.count);
        std::string joined;
        for (int32_t i = 0; i < c.count; ++i) {
            char name[32];
            // Parts are numbered from 0 with at least three digits, so 300 parts end at
            // log_299.txt.
            std::snprintf(name, sizeof name, "log_%03d.txt", i);
            ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
            std::string part = ReadAll(folder / name);
            // A part may be empty, and back() must not be called on an empty string. A part with
            // content has to end at a line end, so no line is torn apart.
            if (!part.empty()) {
                EXPECT_EQ(part.back(), '\n') << name;
            }
            joined += part;
        }
        EXPECT_EQ(joined, c.content) << c.count;
    }
}

// Every part of a file with a byte-order mark starts with that mark; a UTF-16 file is cut at
// whole units and whole lines.
TEST_F(ApplicationFilesTest, SplitPartsKeepTheByteOrderMark) {
    // The mark is three bytes, and every line starts with a two-byte character, so a wrong cut
    // would show up as changed text.
    std::string utf8 = "\xEF\xBB\xBF";
    for (int i = 0; i < 50; ++i) utf8 += "\xC3\xA4 line " + std::to_string(i) + "\n";
    std::string utf16 = "\xFF\xFE";
    // Each character is followed by a zero byte, which is UTF-16 with the low byte first, as the
    // mark FF FE says.
    for (char c : std::string("one\ntwo\nthree\nfour\nfive\n")) utf16 += std::string{c, '\0'};
    const struct {
        std::string content;
        size_t bom;
        int32_t count;
    } cases[] = {{utf8, 3, 4}, {utf16, 2, 3}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::path source = folder / "log.txt";
        std::ofstream(source, std::ios::binary) << c.content;
        app.SplitFile(Orvik::fromUtf8(source.string()).c_str(), c.count);
        // Begins with a single mark; each part then adds its content without its own mark, so the
        // sum must equal the source, which has just one.
        std::string joined = c.content.substr(0, c.bom);
        for (int32_t i = 0; i < c.count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "log_%03d.txt", i);
            const std::string part = ReadAll(folder / name);
            // Asserted rather than expected, because the substr calls below throw when the part is
            // shorter than the mark.
            ASSERT_GE(part.size(), c.bom) << name;
            EXPECT_EQ(part.substr(0, c.bom), c.content.substr(0, c.bom)) << name;
            // For UTF-16 the size must be even, so that no unit is split; for UTF-8 the divisor 1
            // makes the check hold for any size.
            EXPECT_EQ(part.size() % (c.bom == 2 ? 2 : 1), 0u) << name;
            joined += part.substr(c.bom);
        }
        EXPECT_EQ(joined, c.content) << c.count;
    }
}

TEST_F(ApplicationFilesTest, SplitRefusesATargetThatCannotBeCreated) {
    std::filesystem::path source = folder / "log.txt";
    std::ofstream(source, std::ios::binary) << "a\nb\n";
    // A folder under the name of the first part makes it impossible to create that file, whatever
    // rights the test runs with.
    std::filesystem::create_directory(folder / "log_000.txt");
    std::u16string target = Orvik::fromUtf8((folder / "log_000.txt").string());
    EXPECT_EQ(Raised([&] { app.SplitFile(Orvik::fromUtf8(source.string()).c_str(), 1); }),
              u"Can not create file \"" + target + u"\"");
    // A source that cannot be read gives no parts, and no error.
    EXPECT_EQ(Raised([&] { app.SplitFile(Orvik::fromUtf8((folder / "gone.txt").string()).c_str(), 2); }),
              u"");
    // The missing source must not leave an empty first part behind either.
    EXPECT_FALSE(std::filesystem::exists(folder / "gone_000.txt"));
}

TEST_F(ApplicationFilesTest, CompareFilesNamesTheFirstMissingFile) {
    std::u16string a = Orvik::fromUtf8((folder / "a.txt").string());
    std::u16string b = Orvik::fromUtf8((folder / "b.txt").string());
    // Both files are missing here, and the message names the first argument, so the files are
    // checked in the order given.
    EXPECT_EQ(Raised([&] { app.CompareFiles(a.c_str(), b.c_str()); }),
              u"File \"" + a + u"\" can not be found!");
    std::ofstream(folder / "a.txt") << "same\n";
    EXPECT_EQ(Raised([&] { app.CompareFiles(a.c_str(), b.c_str()); }),
              u"File \"" + b + u"\" can not be found!");
    std::ofstream(folder / "b.txt") << "same\n";
    EXPECT_TRUE(app.CompareFiles(a.c_str(), b.c_str()));
    // Opening the file again for output empties it first, so b.txt now differs from a.txt in its
    // whole content.
    std::ofstream(folder / "b.txt") << "other\n";
    EXPECT_FALSE(app.CompareFiles(a.c_str(), b.c_str()));
}

TEST_F(ApplicationFilesTest, TestFileLineParts) {
    // The flags in order are line numbers, time stamps, values, UTF-16 and byte-order mark. The
    // function chooses the file's path itself, so the helper reads the file and removes it at
    // once.
    auto make = [&](int32_t lines, bool numbers, bool stamps, bool values, bool unicode, bool bom) {
        std::u16string path = app.CreateTestFile(lines, 0, numbers, stamps, values, unicode, bom);
        std::string content = ReadAll(Orvik::toUtf8(path));
        std::filesystem::remove(Orvik::toUtf8(path));
        return content;
    };
    // Each line is a nine-digit number counted from 0, a space and CR LF, 12 bytes in all.
    EXPECT_EQ(make(3, true, false, false, false, false), "000000000 \r\n000000001 \r\n000000002 \r\n");
    // The expected text is split after the mark because a hex escape takes in all hex digits that
    // follow; joined, the zeros of the number would become part of the last escape.
    EXPECT_EQ(make(1, true, false, true, false, true),
              "\xEF\xBB\xBF"
              "000000000  [0.000000]\r\n");
    // A negative count gives an empty file, without even the byte-order mark that was asked for.
    EXPECT_EQ(make(-1, true, false, false, false, true), "");

    std::string random = make(2, false, false, false, false, false);
    // Without a number a line is 25 letters and CR LF, 27 bytes, so two lines make 54 and the
    // second starts at offset 27.
    ASSERT_EQ(random.size(), 54u);
    for (size_t i : {0u, 27u})
        for (size_t k = 0; k < 25; ++k) EXPECT_TRUE(random[i + k] >= 'a' && random[i + k] <= 'y') << random;

    // "dd.mm.yyyy hh:mm:ss.mmm " then the number; one millisecond apart.
    std::string stamped = make(2, true, true, false, false, false);
    // 24 bytes of time stamp, 10 for the number and its space, and 2 for the line end give 36 for
    // each line, 72 together. The clock's value can't be predicted, so only the layout is checked.
    ASSERT_EQ(stamped.size(), 2 * (24 + 10 + 2u)) << stamped;
    // Offsets 2 and 5 hold the dots of the date. The date and its space take 11 characters and the
    // hour two more, which puts the first colon at 13.
    EXPECT_EQ(stamped.substr(2, 1) + stamped.substr(5, 1) + stamped.substr(13, 1), "..:");
    EXPECT_EQ(stamped.substr(24, 12), "000000000 \r\n");

    std::string wide = make(1, true, false, false, true, true);
    std::string expected = "\xFF\xFE";
    // Widens the plain line byte by byte into UTF-16 with the low byte first, to match the mark in
    // front.
    for (char c : std::string("000000000 \r\n")) expected += std::string{c, '\0'};
    EXPECT_EQ(wide, expected);
}

TEST_F(ApplicationFilesTest, ConcatAndAFollowingMergeThatTheStopFlagEnds) {
    std::ofstream(folder / "a.log") << "a1\na2\n";
    std::ofstream(folder / "b.log") << "b1\n";
    std::vector<std::u16string> inputs = {Orvik::fromUtf8((folder / "a.log").string()),
                                          Orvik::fromUtf8((folder / "b.log").string())};
    std::u16string target = Orvik::fromUtf8((folder / "all.log").string());
    app.ConcatFiles(target.c_str(), inputs);
    // The inputs are joined in the order of the list, with nothing put between them.
    EXPECT_EQ(ReadAll(folder / "all.log"), "a1\na2\nb1\n");

    // The folder "none" is not created anywhere, so the target file can't be opened.
    std::u16string blocked = Orvik::fromUtf8((folder / "none" / "x.log").string());
    EXPECT_EQ(Raised([&] { app.ConcatFiles(blocked.c_str(), inputs); }),
              u"Can not create file \"" + blocked + u"\"");

    // The merge follows its inputs until the macro is stopped; without the hand-over it never returns.
    host.stopAfterPumps = 5;
    std::u16string merged = Orvik::fromUtf8((folder / "merged.log").string());
    EXPECT_EQ(Raised([&] { app.MergeFiles(merged.c_str(), inputs, true, false); }), u"");
    // At least 5, not exactly 5: the flag is raised in the fifth round, and the merge may pump
    // again before it notices. Being stopped is the normal end here and raises no error.
    EXPECT_GE(host.pumps, 5);
}

TEST_F(ApplicationFilesTest, TimingTestFile) {
    std::u16string path = app.CreateTimingTestFile(1, 100, false, false);
    std::string content = ReadAll(Orvik::toUtf8(path));
    std::filesystem::remove(Orvik::toUtf8(path));
    // One second in steps of 100 milliseconds gives ten lines, from 0 to 900; the end of the
    // second itself is not written. Lines end in a bare LF, unlike those of CreateTestFile.
    EXPECT_EQ(content,
              "00:00:00.000\n00:00:00.100\n00:00:00.200\n00:00:00.300\n00:00:00.400\n"
              "00:00:00.500\n00:00:00.600\n00:00:00.700\n00:00:00.800\n00:00:00.900\n");
    // Without a positive step the loop would never end: nothing is written.
    path = app.CreateTimingTestFile(1, 0, false, false);
    EXPECT_EQ(ReadAll(Orvik::toUtf8(path)), "");
    std::filesystem::remove(Orvik::toUtf8(path));
    path = app.CreateTimingTestFile(1, 500, true, false);
    content = ReadAll(Orvik::toUtf8(path));
    std::filesystem::remove(Orvik::toUtf8(path));
    // Steps of 500 milliseconds give two lines in the second. The sample line serves for its
    // length alone, so the date in it is not compared.
    ASSERT_EQ(content.size(), 2 * std::string("01.01.2027 00:00:00.000\n").size()) << content;
    // The date and its space fill offsets 0 to 10, so the time starts at 11; 12 characters and the
    // LF make 13.
    EXPECT_EQ(content.substr(11, 13), "00:00:00.000\n");
}

TEST_F(ApplicationFilesTest, ModifyFileNameAndMakePath) {
    EXPECT_EQ(app.ModifyFileName(u"/a/b.log", u"x_", u"_y", u""), u"/a/x_b_y.log");
    // A null extension keeps the one the file has, and a given one replaces it. The extension is
    // passed without its dot, which is added, also for a name that had none.
    EXPECT_EQ(app.ModifyFileName(u"/a/b.log", u"x_", u"_y", nullptr), u"/a/x_b_y.log");
    EXPECT_EQ(app.ModifyFileName(u"/a/b.log", u"x_", u"_y", u"txt"), u"/a/x_b_y.txt");
    EXPECT_EQ(app.ModifyFileName(u"/a/b", nullptr, nullptr, u"txt"), u"/a/b.txt");
    EXPECT_EQ(app.MakePath(u"/abs/x.log"), u"/abs/x.log");
    std::u16string cwd = Orvik::fromUtf8(std::filesystem::current_path().string());
    // A relative path is placed under the process's current folder; the absolute one above comes
    // back unchanged.
    EXPECT_EQ(app.MakePath(u"sub/x.log"), cwd + u"/sub/x.log");
}

TEST_F(ApplicationFilesTest, StartProcessSplitsQuotedParametersAndKeepsTheCallersFolder) {
    // Quotes keep spaces and semicolons within one argument and are removed from it.
    EXPECT_EQ(vna::ApplicationImpl::SplitArguments(u"\"a b;c\" d"), (std::vector<std::string>{"a b;c", "d"}));
    // Runs of spaces separate without creating arguments, but an empty pair of quotes does create
    // an empty one.
    EXPECT_EQ(vna::ApplicationImpl::SplitArguments(u"  x  \"\"  y"),
              (std::vector<std::string>{"x", "", "y"}));
    // Remembered to prove that the working folder is given to the child alone and the test process
    // stays where it was.
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::path out = folder / "args.txt";
    std::filesystem::path script = folder / "record.sh";
    // The test program writes its folder and each argument on a line of its own.
    std::ofstream(script) << "#!/bin/sh\n{ pwd -P; for a in \"$@\"; do echo \"[$a]\"; done; } > "
                          << out.string() << ".tmp && mv " << out.string() << ".tmp " << out.string() << "\n";
    // The script needs the execute right, which a newly written file doesn't have.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::filesystem::path work = folder / "work";
    std::filesystem::create_directory(work);
    app.StartProcess(Orvik::fromUtf8(script.string()).c_str(), u"\"a b;c\" d",
                     Orvik::fromUtf8(work.string()).c_str(), false);
    EXPECT_EQ(std::filesystem::current_path(), before);
    // Waits for the state, not for a time: the child renames its record into place when done.
    while (!std::filesystem::exists(out)) ::usleep(1000);
    // The script prints its folder with symbolic links resolved, so the expected path must be
    // resolved as well; the temporary folder may lie behind a link. The brackets show where each
    // argument begins and ends.
    EXPECT_EQ(ReadAll(out), std::filesystem::canonical(work).string() + "\n[a b;c]\n[d]\n");
}

// Find in files, queries and graphs over the fake frame's result and statistics panes.
TEST_F(ApplicationImplTest, FindInFilesPassesItsArgumentsInTheFramesOrderAndWaitsIgnoringTheStopFlag) {
    // Before any search the results are empty, not an error.
    EXPECT_EQ(app.getFindInFileMatches(), 0u);
    EXPECT_TRUE(app.getFindInFilesFiles().empty() && app.getFindInFileMatchInfos().empty());
    setenv("VUNA_FIF_DIR", "/data", 1);
    app.FindInFiles(u"err", u"%VUNA_FIF_DIR%;*.log", 1, true, false, true, false, false);
    // The caller gives the expression before the mask, and the frame takes them the other way
    // round. The flags are reordered too: 1, 0, 1, 0 arrive as 0, 1, 0, 1. The variable inside the
    // mask is expanded, and the last argument, the wait, is not passed on.
    EXPECT_EQ(host.findStarted, u"/data;*.log|err|1|0|1|0|1");
    EXPECT_EQ(host.pumps, 0) << "no wait asked for";

    // The stop flag set during the wait does not end it; the end of the search does.
    host.stopAfterPumps = 1;
    // The stop flag is raised in round 1 and the search ends in round 4, so a count of 4 pumps
    // shows that the wait outlasted the flag.
    host.finishFindAfterPumps = 4;
    app.FindInFiles(u"x", u"OpenFiles", 0, false, true, false, true, true);
    EXPECT_EQ(host.pumps, 4);
    // Every flag is the opposite of the first call's, so one stuck at a fixed value would fail in
    // one of the two.
    EXPECT_EQ(host.findStarted, u"OpenFiles|x|0|1|0|1|0");
    // The fake raised the flag during the wait; it is cleared so that the rest of the test runs
    // without it.
    vuna::MacroFlags::Stop() = false;

    host.findFiles = {u"/data/a.log", u"/data/b.log"};
    host.findMatches = {{u"/data/a.log", 3}, {u"/data/b.log", 17}};
    EXPECT_EQ(app.getFindInFileMatches(), 2u);
    EXPECT_EQ(app.getFindInFilesFiles(), host.findFiles);
    const std::vector<vna::FindInFileMatchInfo*> infos = app.getFindInFileMatchInfos();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[1]->File, u"/data/b.log");
    EXPECT_EQ(infos[1]->Line, 17);
    // The infos are handed over as plain pointers that now belong to the caller, so the test has
    // to delete them.
    for (vna::FindInFileMatchInfo* info : infos) delete info;
    app.SelectFindInFilesMatch(1);
    EXPECT_EQ(host.selectedMatches, std::vector<int32_t>{1});
}

TEST_F(ApplicationImplTest, SelectQueryChecksBothBoundsWithItsText) {
    // The fake has two statistics panes, so 0 and 1 are valid and these are the nearest values
    // outside.
    for (int32_t index : {-1, 2}) {
        std::u16string source;
        EXPECT_EQ(Raised([&] { app.SelectQuery(index, u"q"); }, &source),
                  u"Invalid index \"" + Orvik::fromUtf8(std::to_string(index)) +
                      u"\" for graphic output (only 2 views are available");
        EXPECT_EQ(source, vna::kSourceApplication);
    }
    // The range check comes before the frame is asked, so the refused calls left no query behind.
    EXPECT_TRUE(host.queries.empty());
    // The text of the query isn't checked by the application; the frame decides, and its answer is
    // returned.
    EXPECT_TRUE(app.SelectQuery(1, u"no such query"));
    EXPECT_EQ(host.queries, (std::vector<std::pair<uint32_t, std::u16string>>{{1, u"no such query"}}));
}

// Which rows a graph record draws, and how its axes come over.
TEST_F(ApplicationImplTest, ShowGraphDrawsTheFirstKindOfRowsPresent) {
    // Two points, a colour, a name and the factor 10 that Y is multiplied by.
    auto xy = [] { return vna::XYRow{{{1.0, 2.0}, {3.0, 4.0}}, 0x0000FF, u"xy", 10.0}; };
    auto multi = [](int32_t type) {
        vna::GraphData g;
        g.Type = type;
        // Two rows of two bars with different sums, so that stacked and unstacked maxima can be
        // told apart.
        g.MultiBarData = {{{1.0, 2.0}, 0x00FF00, u"m1"}, {{3.0, 5.0}, 0xFF0000, u"m2"}};
        g.YAxis = std::make_unique<vna::Axis>();
        return g;
    };
    {
        // Single bars win over XY rows; the x axis then shows no scalings.
        vna::GraphData g;
        g.Title = u"bars";
        g.ShowValues = true;
        // Both kinds of rows are set on purpose, to show which one is drawn.
        g.XYGraphData = {xy()};
        g.SingleBarData = std::make_unique<vna::SingleBarRow>();
        g.SingleBarData->Values = {{4.0, u"a", 0x112233}, {6.0, u"b", -1}};
        const vuna::GraphInputDataPtr graph = vna::ApplicationImpl::BuildGraphInput(g);
        EXPECT_EQ(graph->kind, vuna::Columns);
        EXPECT_EQ(graph->title, u"bars");
        EXPECT_TRUE(graph->showValues);
        ASSERT_EQ(graph->series.size(), 1u);
        // Bars have no X of their own, so their index serves as X: the values 4 and 6 become (0,
        // 4) and (1, 6).
        EXPECT_EQ(graph->series[0], (vuna::GraphSeries{{0.0, 4.0}, {1.0, 6.0}}));
        EXPECT_EQ(graph->names, (std::vector<std::u16string>{u"a", u"b"}));
        // The colour -1 stands for "none chosen" and becomes the default colour.
        EXPECT_EQ(graph->colours, (std::vector<plat::ColorRef>{0x112233, vuna::kGraphDefaultColour}));
        EXPECT_FALSE(graph->xAxis.visible);
        EXPECT_EQ(graph->yAxis.dataMax, 6.0);
    }
    {
        // Type 4 stacks: the y axis reaches the largest sum per bar index.
        const vuna::GraphInputDataPtr stacked = vna::ApplicationImpl::BuildGraphInput(multi(4));
        EXPECT_EQ(stacked->kind, vuna::SplitBars);
        EXPECT_EQ(stacked->names, (std::vector<std::u16string>{u"m1", u"m2"}));
        // For these bars X is the index of the row, not of the bar, so both points of the second
        // row have X 1.
        EXPECT_EQ(stacked->series[1], (vuna::GraphSeries{{1.0, 3.0}, {1.0, 5.0}}));
        // The sums for each bar index are 1 + 3 = 4 and 2 + 5 = 7, and the larger sets the axis.
        EXPECT_EQ(stacked->yAxis.dataMax, 7.0);
        // Type 2 draws the same kind without stacking; Type 3 the grouped kind.
        const vuna::GraphInputDataPtr unstacked = vna::ApplicationImpl::BuildGraphInput(multi(2));
        EXPECT_EQ(unstacked->kind, vuna::SplitBars);
        // Without stacking the largest single value counts, which is 5.
        EXPECT_EQ(unstacked->yAxis.dataMax, 5.0);
        EXPECT_EQ(vna::ApplicationImpl::BuildGraphInput(multi(3))->kind, vuna::MultiBars);
    }
    {
        // XY rows scale Y by their factor; an axis with row labels never shows scalings.
        vna::GraphData g;
        g.XYGraphData = {xy()};
        g.XAxis = std::make_unique<vna::Axis>();
        g.XAxis->RowLabels = {u"one", u"two"};
        g.XAxis->Label = u"time";
        g.YAxis = std::make_unique<vna::Axis>();
        g.YAxis->ShowScalings = false;
        const vuna::GraphInputDataPtr graph = vna::ApplicationImpl::BuildGraphInput(g);
        EXPECT_EQ(graph->kind, vuna::XYDiagram);
        // The factor of 10 turns Y from 2 and 4 into 20 and 40, while X stays as given.
        EXPECT_EQ(graph->series[0], (vuna::GraphSeries{{1.0, 20.0}, {3.0, 40.0}}));
        EXPECT_TRUE(graph->names.empty()) << "the rows' names are not passed";
        EXPECT_FALSE(graph->xAxis.visible);
        EXPECT_EQ(graph->xAxis.labels, g.XAxis->RowLabels);
        EXPECT_EQ(graph->xAxis.title, u"time");
        // Hidden because ShowScalings is off; the X axis above is hidden by its row labels,
        // without that setting being touched.
        EXPECT_FALSE(graph->yAxis.visible);
        // The range of the axis is taken after scaling, so the minimum is 20 and not 2.
        EXPECT_EQ(graph->yAxis.dataMin, 20.0);
    }
    // Shown in the pane of the index; an index out of range is dropped without an error.
    vna::GraphData g;
    g.XYGraphData = {xy()};
    app.ShowGraph(1, &g);
    // The same indices raise an error in SelectQuery, but here the call just has no effect.
    for (int32_t index : {-1, 2}) EXPECT_EQ(Raised([&] { app.ShowGraph(index, &g); }), u"");
    // One graph from three calls, and it is the one with the valid index 1.
    ASSERT_EQ(host.graphs.size(), 1u);
    EXPECT_EQ(host.graphs[0].first, 1u);
    EXPECT_EQ(host.graphs[0].second->kind, vuna::XYDiagram);
}

}  // namespace

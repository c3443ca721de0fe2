/*
 * Checks how the shell layer starts programs, waits for them, opens documents and mail, and
 * answers questions about the user and the running program. Real processes are started: a helper
 * program writes down its arguments, and small scripts placed first in PATH stand in for pkexec
 * and xdg-open. Their effects come back through files in a temporary folder. Programs that are not
 * waited for are polled for with a deadline, while the waited run is judged by its exit status.
 */
#include "platform/shell/Shell.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DesktopTestSupport.h"
#include "orvik/TextConvert.h"

namespace plat {
namespace {

// Splits the file at NUL bytes, each of which ends one argument, so empty arguments survive: the
// bytes a, NUL, NUL give "a" and "". Text after the last NUL is dropped, and a file that cannot be
// opened gives an empty list.
std::vector<std::string> ArgumentsIn(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    std::string current;
    for (const char c : all) {
        if (c == '\0') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return out;
}

TEST(ShellTest, StartsAProgramWithEachArgumentAsGiven) {
    test::TempFolder temp;
    const std::string out = temp.Path() + "/args";
    // What a shell would split, expand or run must arrive untouched.
    const std::vector<std::string> arguments{"two words",         "say \"hi\"", "it's",
                                             "$HOME;touch pwned", "",           "\xc3\xa4 \\"};
    // The helper's mode and output file come first; only what follows them is expected back in the
    // file.
    std::vector<std::u16string> argv{test::HelperPath().toStdU16String(), u"args", Orvik::fromUtf8(out)};
    for (const std::string& a : arguments) argv.push_back(Orvik::fromUtf8(a));

    // The temporary folder is the working folder, so a shell running the "touch pwned" argument
    // would leave its file there, where the last check looks.
    ASSERT_TRUE(Shell::StartProcess(argv, Orvik::fromUtf8(temp.Path())));
    // StartProcess does not wait for the program, so its output file is polled for, at most 30
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ArgumentsIn(out), arguments);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() + "/pwned"));
}

// Covers a missing absolute path, a name not found in PATH, a working folder that does not exist
// and an empty argument vector, besides the file below.
TEST(ShellTest, StartFailsForAProgramThatCannotRun) {
    test::TempFolder temp;
    EXPECT_FALSE(Shell::StartProcess({u"/nonexistent/program"}));
    EXPECT_FALSE(Shell::StartProcess({u"vuna-no-such-program-anywhere"}));
    EXPECT_FALSE(Shell::StartProcess({test::HelperPath().toStdU16String()}, u"/nonexistent/folder"));
    EXPECT_FALSE(Shell::StartProcess({}));
    // Not a program: a file without execute permission.
    const std::string plain = temp.Path() + "/plain";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is tried.
    std::ofstream(plain) << "#!/bin/sh\n";
    EXPECT_FALSE(Shell::StartProcess({Orvik::fromUtf8(plain)}));
}

// The waited run gives the program's own status and leaves no child behind; what cannot start
// says so rather than passing for a status of the program.
TEST(ShellTest, WaitedRunReturnsTheExitStatusAndReapsTheChild) {
    test::TempFolder temp;
    const std::string bin = temp.Path() + "/bin";
    std::filesystem::create_directory(bin);
    {
        // pkexec is played by a script that records its arguments and exits with the status the
        // elevated program would have.
        std::ofstream script(bin + "/pkexec");
        // Writes one argument per line, then runs them as a command. That command is the script's
        // last, so its status becomes the script's own.
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << temp.Path() << "/elevated'\n\"$@\"\n";
    }
    std::filesystem::permissions(bin + "/pkexec", std::filesystem::perms::owner_all);
    // The script's folder comes first so that its pkexec is found before an installed one; the
    // system folders stay for sh and true.
    test::ScopedEnv path("PATH", bin + ":/usr/bin:/bin");
    struct Case {
        std::vector<std::u16string> argv;
        bool elevated;
        int status;
    };
    const Case cases[] = {
        {{u"true"}, false, 0},
        {{u"sh", u"-c", u"exit 3"}, false, 3},
        {{u"sh", u"-c", u"exit 126"}, true, 126},
        // Standard input is no terminal the program could wait on.
        {{u"sh", u"-c", u"read x; exit 7"}, false, 7},
        {{u"sh", u"-c", u"kill -9 $$"}, false, 128 + 9},
        {{u"vuna-no-such-program-anywhere"}, false, -1},
        {{u"/nonexistent/program"}, false, -1},
        {{}, false, -1},
    };
    // A program ended by a signal counts as 128 plus the signal's number, so kill -9 gives 137.
    // One that cannot start gives -1, which no exit status can equal.
    for (const Case& c : cases) {
        // back() must not be called on the empty vector of the last case.
        SCOPED_TRACE(c.argv.empty() ? std::string("(empty)") : Orvik::toUtf8(c.argv.back()));
        EXPECT_EQ(Shell::RunProcess(c.argv, c.elevated), c.status);
        // Cleared so that ECHILD can only come from this waitpid. A child still running would make
        // it return 0, and an unreaped one its process id.
        errno = 0;
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child is left to reap";
        EXPECT_EQ(errno, ECHILD);
    }
    // Only one case runs elevated, so the file holds exactly that call.
    std::ifstream elevated(temp.Path() + "/elevated");
    const std::string recorded((std::istreambuf_iterator<char>(elevated)), std::istreambuf_iterator<char>());
    EXPECT_EQ(recorded, "sh\n-c\nexit 126\n") << "the argument vector, each argument as given";
}

// xdg-open is played by a script that records its one argument.
TEST(ShellTest, DocumentsAndMailGoToTheDesktopOpenerAsOneAbsoluteArgument) {
    test::TempFolder temp;
    const std::string bin = temp.Path() + "/bin";
    std::filesystem::create_directory(bin);
    {
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#:$1\" >> '" << temp.Path() << "/opened'\n";
    }
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    test::ScopedEnv path("PATH", bin + ":/usr/bin:/bin");
    // A relative name is expected with this folder in front, which also keeps the leading "-" of
    // "-rf" from being read as an option.
    const std::string cwd = std::filesystem::current_path().string();

    EXPECT_TRUE(Shell::OpenDocument(u"-rf name with spaces.log"));
    EXPECT_TRUE(Shell::OpenDocument(u"https://example.com/a b"));
    EXPECT_TRUE(Shell::SendMail(u"a@b.c", u"Hi", u""));
    EXPECT_FALSE(Shell::OpenDocument(u""));

    // The three openers run side by side, so their lines come in any order.
    const std::set<std::string> want{"1:" + cwd + "/-rf name with spaces.log", "1:https://example.com/a b",
                                     "1:mailto:a%40b.c?subject=Hi"};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::set<std::string> got;
    while (got.size() < want.size() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(temp.Path() + "/opened");
        // Each round reads the whole file again, so the lines of the round before are dropped
        // first.
        got.clear();
        for (std::string line; std::getline(in, line);) got.insert(line);
    }
    EXPECT_EQ(got, want);
}

// Empty subjects and bodies leave their field out, and the first field present follows "?", the
// next "&". A space becomes %20, not "+", and a line break %0D%0A.
TEST(ShellTest, MailtoUrlEncodesEveryPart) {
    struct Case {
        std::u16string to, subject, body, url;
    };
    const Case cases[] = {
        {u"support@example.com", u"", u"", u"mailto:support%40example.com"},
        {u"a@b.c", u"Hello world", u"", u"mailto:a%40b.c?subject=Hello%20world"},
        {u"a@b.c", u"", u"x&y=z?", u"mailto:a%40b.c?body=x%26y%3Dz%3F"},
        {u"a@b.c", u"\u00e4", u"l1\r\nl2", u"mailto:a%40b.c?subject=%C3%A4&body=l1%0D%0Al2"},
        // An address cannot smuggle in fields of its own.
        {u"a@b.c?cc=x@y.z", u"", u"", u"mailto:a%40b.c%3Fcc%3Dx%40y.z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Orvik::toUtf8(Shell::MailtoUrl(c.to, c.subject, c.body)), Orvik::toUtf8(c.url));
    }
}

// The groups as id(1) reports them decide, the primary group included.
TEST(ShellTest, AdministratorsAreMembersOfAnAdministratorsGroup) {
    std::FILE* pipe = ::popen("id -Gn", "r");
    ASSERT_TRUE(pipe);
    std::string groups;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) groups += buffer;
    // A zero status means that id itself succeeded, so the list can be relied on for the
    // comparison.
    ASSERT_EQ(::pclose(pipe), 0);
    std::set<std::string> names;
    std::string name;
    // The added space ends the last name even without a line break after it; empty names between
    // two separators are skipped.
    for (const char c : groups + " ") {
        if (c == ' ' || c == '\n') {
            if (!name.empty()) names.insert(name);
            name.clear();
        } else {
            name += c;
        }
    }
    ASSERT_FALSE(names.empty());
    const bool member = names.count("sudo") || names.count("wheel") || names.count("admin");
    EXPECT_EQ(Shell::IsUserAdministrator(), member) << groups;
}

TEST(ShellTest, ExecutablePathNamesTheRunningProgram) {
    const std::string path = Orvik::toUtf8(Shell::GetExecutablePath());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_EQ(std::filesystem::path(path).filename(), "platform_tests");
    // Both paths are followed to the file itself, so the check holds even if the path is spelled
    // differently from the link's target.
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

}  // namespace
}  // namespace plat

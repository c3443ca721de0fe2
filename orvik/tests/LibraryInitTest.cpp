#include "orvik/LibraryInit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

int g_pipe = -1;

void writeA() { (void)!::write(g_pipe, "A", 1); }
void writeB() { (void)!::write(g_pipe, "B", 1); }

// Runs the registrations in a child process that then exits normally, and returns what the hooks
// wrote while the child unloaded the library.
std::string hooksRunAtExit(void (*first)(), void (*second)(), bool registerSecond) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        g_pipe = fds[1];
        Orvik::setUnloadHook(first);
        if (registerSecond) Orvik::setUnloadHook(second);
        std::exit(0);
    }
    ::close(fds[1]);
    std::string got;
    char c;
    while (::read(fds[0], &c, 1) == 1) got += c;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) got += " (child failed)";
    return got;
}

TEST(LibraryInit, UnloadHookRunsOnceAtExitAndTheLastRegistrationWins) {
    struct Case {
        const char* name;
        void (*first)();
        void (*second)();
        bool registerSecond;
        const char* want;
    };
    const Case cases[] = {
        {"one hook", writeA, nullptr, false, "A"},
        {"replaced", writeA, writeB, true, "B"},
        {"removed", writeA, nullptr, true, ""},
        {"never set", nullptr, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hooksRunAtExit(c.first, c.second, c.registerSecond), c.want);
    }
}

}  // namespace

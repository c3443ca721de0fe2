/*
 * Starts programs, opens documents, composes mails and reports on the user's rights. Opening a
 * document without a hook and sending mail both end in StartProcess with xdg-open, and
 * StartElevated goes the same way with pkexec in front. StartProcess returns as soon as the
 * program is running or has failed to start, while RunProcess blocks until it ends and gives its
 * exit code. Text arrives as UTF-16 and is turned into UTF-8 before it reaches the system. The one
 * piece of state kept between calls is the hook that takes the place of xdg-open.
 */
#include "platform/shell/Shell.h"

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

extern char** environ;

namespace plat {
namespace {

// Loops because write may take fewer bytes than asked; an interrupted call is repeated and other
// errors end it silently. It calls nothing but write, so it may run between fork and exec.
void WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= size_t(n);
    }
}

// Works on the UTF-8 bytes, not the UTF-16 units: a space becomes %20 and U+00E9, two bytes long,
// becomes %C3%A9.
void AppendPercentEncoded(std::u16string& out, std::u16string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const unsigned char c : Orvik::toUtf8(text)) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char16_t(c);
        } else {
            out += u'%';
            out += char16_t(kHex[c >> 4]);
            out += char16_t(kHex[c & 0xF]);
        }
    }
}

}  // namespace

// True means that the exec itself succeeded, not that the program did its work. An empty
// workingDir keeps the current directory.
bool Shell::StartProcess(const std::vector<std::u16string>& argv, std::u16string_view workingDir) {
    if (argv.empty() || argv[0].empty()) return false;
    // Everything the children need is made before fork: after it only async-signal-safe calls.
    std::vector<std::string> args;
    args.reserve(argv.size());
    for (const std::u16string& a : argv) args.push_back(Orvik::toUtf8(a));
    std::vector<char*> pointers;
    // These point into the strings of args, so args must not change from here on.
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const std::string dir = Orvik::toUtf8(workingDir);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;

    // The child only forks again and exits; the grandchild becomes the program.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // Twice forked, so that the program is no child of ours that would need reaping.
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            const int devNull = ::open("/dev/null", O_RDONLY);
            // The program finds the end of its input at once instead of sharing our stdin. dup2
            // leaves the copy open across exec.
            if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
            int error = 0;
            // A directory that can't be entered stops the start; the program never runs in a wrong
            // one.
            if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
                error = errno;
            } else {
                ::execvp(pointers[0], pointers.data());
                error = errno;
            }
            WriteAll(report[1], &error, sizeof error);
            ::_exit(127);
        }
        // Without a grandchild nobody else would report, and the empty pipe would look like
        // success.
        if (grandchild < 0) {
            const int error = errno;
            WriteAll(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    // Reaps the middle child, which exits right after its fork, so this wait is short.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n = 0;
    // Blocks until data comes or the last write end is closed. That is why the parent closed its
    // own copy first.
    do {
        n = ::read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    // End of file without data means that exec closed the pipe; an errno value or a read error
    // means failure.
    return n == 0;
}

namespace {

// A static inside the function is built on first use, whatever the order in which other statics
// are initialized.
Shell::OpenHook& OpenDocumentHook() {
    static Shell::OpenHook hook;
    return hook;
}

}  // namespace

void Shell::SetOpenDocumentHook(OpenHook hook) { OpenDocumentHook() = std::move(hook); }

bool Shell::OpenDocument(std::u16string_view target) {
    if (target.empty()) return false;
    // The hook's answer is final: when it returns false, xdg-open is not tried.
    if (OpenDocumentHook()) return OpenDocumentHook()(target);
    std::u16string argument(target);
    // mailto: is tested by itself because it has no "://". Anything else counts as a file name.
    const bool isUrl = argument.find(u"://") != std::u16string::npos || argument.starts_with(u"mailto:");
    if (!isUrl) {
        // Joined by hand: the name is taken as it stands, without quote or %NAME% handling.
        if (!FilePathString::isAbsolute(argument))
            argument = FileSystem::getCurrentDirectory() + u"/" + argument;
    }
    return StartProcess({u"xdg-open", argument});
}

void Shell::ShowInFileManager(std::u16string_view path) { FileSystem::showFileInExplorer(path); }

std::u16string Shell::MailtoUrl(std::u16string_view to, std::u16string_view subject,
                                std::u16string_view body) {
    std::u16string url = u"mailto:";
    AppendPercentEncoded(url, to);
    // The first field present takes '?', a later one '&': a body alone gives ?body=..., both give
    // ?subject=...&body=...
    char16_t separator = u'?';
    if (!subject.empty()) {
        url += separator;
        url += u"subject=";
        AppendPercentEncoded(url, subject);
        separator = u'&';
    }
    if (!body.empty()) {
        url += separator;
        url += u"body=";
        AppendPercentEncoded(url, body);
    }
    return url;
}

bool Shell::SendMail(std::u16string_view to, std::u16string_view subject, std::u16string_view body) {
    return StartProcess({u"xdg-open", MailtoUrl(to, subject, body)});
}

bool Shell::IsElevated() { return ::geteuid() == 0; }

// Asks for membership in an administrators' group, whereas IsElevated looks at the rights the
// process has now.
bool Shell::IsUserAdministrator() {
    const int count = ::getgroups(0, nullptr);
    if (count < 0) return false;
    // One more than the count, because a size of 0 would again only ask for the number.
    std::vector<gid_t> groups(size_t(count) + 1);
    const int n = ::getgroups(int(groups.size()), groups.data());
    if (n < 0) return false;
    groups.resize(size_t(n));
    // The primary group counts too: getgroups need not list it.
    groups.push_back(::getegid());
    std::vector<char> buffer(16384);
    for (const char* name : {"sudo", "wheel", "admin"}) {
        group entry{};
        group* found = nullptr;
        // A group that doesn't exist gives 0 with found left null. The strings of entry lie in
        // buffer, which the next name overwrites.
        if (::getgrnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) continue;
        for (const gid_t g : groups) {
            if (g == found->gr_gid) return true;
        }
    }
    return false;
}

std::u16string Shell::GetExecutablePath() {
    std::string path(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path without an error, so a completely filled buffer is treated as a
    // failure.
    if (n <= 0 || size_t(n) >= path.size()) return {};
    path.resize(size_t(n));
    return Orvik::fromUtf8(path);
}

// The result only tells whether pkexec was started, not whether the program behind it ran.
bool Shell::StartElevated(const std::vector<std::u16string>& argv) {
    if (argv.empty()) return false;
    std::vector<std::u16string> withTool{u"pkexec"};
    withTool.insert(withTool.end(), argv.begin(), argv.end());
    return StartProcess(withTool);
}

// Returns the exit code, 128 plus the signal number for a killed program (signal 9 gives 137), or
// -1 when it couldn't be started or waited for.
int Shell::RunProcess(const std::vector<std::u16string>& argv, bool elevated) {
    if (argv.empty() || argv[0].empty()) return -1;
    std::vector<std::string> args;
    if (elevated) args.emplace_back("pkexec");
    for (const std::u16string& a : argv) args.push_back(Orvik::toUtf8(a));
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    // posix_spawn reports a failed exec as its result, and needs no care about other threads.
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    // The error number is the return value here; errno is not used for it.
    const int error = ::posix_spawnp(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    pid_t waited = -1;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace plat

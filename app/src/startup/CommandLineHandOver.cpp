/*
 * Lets a second start of the program pass its command line to the instance that already runs. On
 * the sending side HandOver packs the arguments and tries to deliver them, or claims the role of
 * first instance. On the receiving side Listen attaches that role to the frame, and
 * OnCommandMessage reads the text, has Receive parse it and gives the options to the frame's
 * callback.
 */
#include "app/CommandLineHandOver.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/ProcessState.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"
#include "platform/shell/SingleInstance.h"

namespace vuna {
namespace {

// With the pause below, 50 attempts wait for about one second in all before HandOver gives up.
constexpr int kClaimAttempts = 50;
constexpr std::chrono::milliseconds kClaimPause{20};

// FNV-1a: the same executable gives the same folder in every process and every build.
uint64_t PathHash(const std::string& path) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : path) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Resolves symbolic links, so a start through a link and a direct start hash the same path. A path
// that cannot be resolved is used as it stands.
std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer)) return buffer;
    return path;
}

bool IsAbsoluteOrUrl(std::u16string_view argument) {
    return argument.starts_with(u'/') || argument.find(u"://") != std::u16string_view::npos;
}

}  // namespace

// The folder depends on the executable's path, so copies in different places each have their own
// running instance.
std::u16string CommandLineHandOver::InstanceFolder(std::u16string_view executable) {
    // Sixteen hex digits and the terminating zero.
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx",
                  static_cast<unsigned long long>(PathHash(RealPath(Orvik::toUtf8(executable)))));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative runtime folder would put the rendezvous in whatever folder the program started in.
    if (runtime && runtime[0] == '/') return Orvik::fromUtf8(std::string(runtime) + "/vuna-" + suffix);
    // The user id keeps the instances of different users apart in the shared folder.
    return Orvik::fromUtf8("/tmp/vuna-" + std::to_string(::geteuid()) + "-" + suffix);
}

std::u16string CommandLineHandOver::PackArguments(const std::vector<std::u16string>& arguments,
                                                  std::u16string_view workingFolder) {
    std::vector<std::u16string> packed = arguments;
    // The receiver has a working folder of its own, so relative file names are made absolute here,
    // while switches and their values stay untouched. "../a.log" started in /var/log/app becomes
    // /var/log/a.log.
    for (const size_t at : FileArgumentPositions(arguments)) {
        if (packed[at].empty() || IsAbsoluteOrUrl(packed[at]) || workingFolder.empty()) continue;
        const std::filesystem::path joined =
            std::filesystem::path(Orvik::toUtf8(workingFolder)) / Orvik::toUtf8(packed[at]);
        packed[at] = Orvik::fromUtf8(joined.lexically_normal().string());
    }
    std::u16string text;
    for (const std::u16string& argument : packed) {
        text += argument;
        // A zero follows the last argument too. Receive knows this form by its zeros, and
        // arguments with blanks inside need no quotes.
        text += char16_t(0);
    }
    return text;
}

// Returns an exit code when this start is to end, 0 after a delivery, and nullopt when the program
// is to go on with its own window.
std::optional<int> CommandLineHandOver::HandOver(plat::SingleInstance& instance,
                                                 const std::vector<std::u16string>& arguments,
                                                 std::u16string_view workingFolder) {
    using Result = plat::SingleInstance::Result;
    using Claim = plat::SingleInstance::Claim;
    const std::u16string text = PackArguments(arguments, workingFolder);
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        switch (instance.SendCommandLine(text)) {
            case Result::Delivered:
                return 0;
            case Result::Failed:
                // An instance runs but did not read the files: a second window would fight it for
                // the settings, so this start ends, and says so.
                std::fprintf(stderr, "vuna: the running instance did not take the command line\n");
                return kNotTakenExitCode;
            case Result::Refused:
                return std::nullopt;
            // Leaves only the switch; the claim below decides what happens next.
            case Result::NoneRunning:
                break;
        }
        // Of starts at the same moment one becomes the first instance; the others hand over to it.
        switch (instance.ClaimPrimary()) {
            case Claim::Primary:
            // A failed claim does not keep the program from starting; it goes on like a first
            // instance.
            case Claim::Failed:
                return std::nullopt;
            case Claim::OtherListens:
                // The other start won the claim but may not be ready to read yet, so the next
                // round sends again after a pause.
                std::this_thread::sleep_for(kClaimPause);
                break;
        }
    }
    std::fprintf(stderr, "vuna: the running instance did not take the command line\n");
    return kNotTakenExitCode;
}

CommandLineOptions CommandLineHandOver::Receive(std::u16string_view text) {
    CommandLineOptions options;
    // Text without a zero is an ordinary command line, split at blanks and quotes.
    if (text.find(char16_t(0)) == std::u16string_view::npos) {
        options.SplitCommandLine(text);
    } else {
        std::vector<std::u16string> arguments;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find(char16_t(0), start);
            if (end == std::u16string_view::npos) end = text.size();
            // Empty arguments are dropped: "a", zero, zero, "b", zero gives a and b.
            if (end > start) arguments.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        options.SetArguments(std::move(arguments));
    }
    // Parsing fills macros and folderToRemove, so they can be cleared only after it.
    options.ParseCommandLineFlags();
    // Another process never runs macros or removes folders here.
    options.macros.clear();
    options.folderToRemove.clear();
    return options;
}

std::unique_ptr<plat::SingleInstance> CommandLineHandOver::Listen(
    plat::Hwnd frame, std::u16string_view executable, std::unique_ptr<plat::SingleInstance> claimed) {
    // An instance claimed in HandOver is used further, and the executable is then not looked at.
    std::unique_ptr<plat::SingleInstance> instance =
        claimed ? std::move(claimed) : std::make_unique<plat::SingleInstance>(InstanceFolder(executable));
    if (!instance->Listen(frame)) return nullptr;
    return instance;
}

plat::LResult CommandLineHandOver::OnCommandMessage(
    plat::Hwnd frame, plat::WParam wParam,
    const std::function<void(const CommandLineOptions&)>& processCommandLine) {
    // 0 announces a command line to read, 1 only asks for the window to come to the front; other
    // values are ignored.
    if (wParam == 0) {
        const std::u16string text = plat::SingleInstance::ReadCommandLine();
        if (text.empty()) return 0;
        const CommandLineOptions options = Receive(text);
        if (processCommandLine) processCommandLine(options);
        plat::DesktopIntegration::BringToFront(frame);
    } else if (wParam == 1) {
        plat::DesktopIntegration::BringToFront(frame);
    }
    return 0;
}

}  // namespace vuna

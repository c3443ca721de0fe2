#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLineOptions.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"

namespace plat {
class SingleInstance;
}

namespace vuna {

// The single-instance hand-over of a second start's command line to the instance that runs.
class CommandLineHandOver {
public:
    // The rendezvous folder of this executable: $XDG_RUNTIME_DIR/vuna-<hash>, without a runtime
    // folder /tmp/vuna-<uid>-<hash>; <hash> is 16 hex digits of a hash of the executable's real
    // path, so that a copy of the program in another folder is another program.
    static std::u16string InstanceFolder(std::u16string_view executable);

    // The text a second start sends: every file argument made absolute against workingFolder
    // (the running instance has another one), each argument ended by U+0000, as an argument may
    // hold blanks and quotes that no quoted form survives.
    static std::u16string PackArguments(const std::vector<std::u16string>& arguments,
                                        std::u16string_view workingFolder);
    // The exit code of a start whose files no running instance took.
    static constexpr int kNotTakenExitCode = 1;

    // Hands the arguments over; the exit code when the start ends here (0 delivered,
    // kNotTakenExitCode when an instance runs but did not take them), none when it starts
    // normally: no instance runs, or one that is not ours. Of starts at the same moment exactly
    // one goes on, holding instance's claim (see SingleInstance::ClaimPrimary); the others hand
    // over to it.
    static std::optional<int> HandOver(plat::SingleInstance& instance,
                                       const std::vector<std::u16string>& arguments,
                                       std::u16string_view workingFolder);

    // The running instance's side: the options of a received text (split at U+0000, a text
    // without one as a command line). Only files and their search mode act for another process:
    // its macros and folder to remove are dropped; "/Screenshot" sets the screenshot flag.
    static CommandLineOptions Receive(std::u16string_view text);

    // The running instance starts taking hand-overs for frame once its window exists, through the
    // instance that HandOver claimed, or a new one; null when it cannot (another instance
    // listens, or the folder is not the user's own).
    static std::unique_ptr<plat::SingleInstance> Listen(plat::Hwnd frame, std::u16string_view executable,
                                                        std::unique_ptr<plat::SingleInstance> claimed = {});

    // The frame's handler of "CMainFrame::Command". wParam 0: a received text is parsed and handed
    // to processCommandLine, then the frame comes to the front; an empty text does nothing.
    // wParam 1: the frame only comes to the front. The result is always 0.
    static plat::LResult OnCommandMessage(
        plat::Hwnd frame, plat::WParam wParam,
        const std::function<void(const CommandLineOptions&)>& processCommandLine);
};

}  // namespace vuna

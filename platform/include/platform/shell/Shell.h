#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Handing things to other programs. Programs are always started with an argument vector, never
// through a shell, so no text the user or a file supplied can change what is run.
class Shell {
public:
    // Starts argv[0] (looked up in PATH when it has no '/') with the remaining arguments, each one
    // passed exactly as given, in workingDir when not empty. Not waited for, and never left as a
    // child to reap. False when the program could not be started.
    static bool StartProcess(const std::vector<std::u16string>& argv, std::u16string_view workingDir = {});

    // Opens a file or a URL with the user's default program (xdg-open). A relative path is made
    // absolute first, so that it cannot pass for an option.
    static bool OpenDocument(std::u16string_view target);
    // Tests see what would be opened instead; an empty function opens again.
    using OpenHook = std::function<bool(std::u16string_view target)>;
    static void SetOpenDocumentHook(OpenHook hook);
    // The folder of the path (or the folder itself) in the file manager.
    static void ShowInFileManager(std::u16string_view path);

    // A "mailto:" address with subject and body, percent-encoded as UTF-8.
    static std::u16string MailtoUrl(std::u16string_view to, std::u16string_view subject,
                                    std::u16string_view body);
    // Opens the user's mail program with a prepared message.
    static bool SendMail(std::u16string_view to, std::u16string_view subject, std::u16string_view body);

    static bool IsElevated();
    // Whether the user could act as administrator: a member of the group "sudo", "wheel" or "admin".
    static bool IsUserAdministrator();
    // The absolute path of the running program; empty when it cannot be told.
    static std::u16string GetExecutablePath();
    // Starts argv with administrator rights through pkexec, which asks the user. Only ever called
    // for an action the user chose explicitly; nothing here elevates on its own.
    static bool StartElevated(const std::vector<std::u16string>& argv);

    // For worker threads: runs argv (through pkexec when elevated) with standard input from
    // /dev/null, waits for it and reaps it. The exit status; 128 + the signal number when a signal
    // ended it; -1 when it could not be started.
    static int RunProcess(const std::vector<std::u16string>& argv, bool elevated = false);
};

}  // namespace plat

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/core/SystemMetrics.h"

namespace plat {

// What the program tells the desktop about itself and asks of it. Registrations are files of the
// current user under $XDG_DATA_HOME (~/.local/share): the desktop entry "vuna.desktop", the MIME
// type of session files (*.vnsf) and the types the user wants the program offered for in
// "Open with". None needs administrator rights.
class DesktopIntegration {
public:
    static constexpr std::u16string_view kSessionMimeType = u"application/x-vuna-session";

    // The desktop entry starts executable (empty: this program) with the chosen files. False when
    // a file cannot be written or the path cannot be put into a desktop entry.
    static bool RegisterApplication(std::u16string_view executable = {});
    static bool UnregisterApplication();

    // Extensions in oldText that are not in newText leave the "Open with" list, those in newText
    // join it; texts hold extensions separated by blanks ("*.log", "log" and ".log" are the same).
    static bool UpdateOpenWithRegistration(std::u16string_view oldText, std::u16string_view newText);
    // The extensions of such a text as ".ext"; tokens with characters outside letters, digits and
    // "_+-." are dropped, as they cannot be a glob of their own.
    static std::vector<std::u16string> NormalizeExtensions(std::u16string_view text);
    // The extensions the desktop entry is registered for now.
    static std::vector<std::u16string> RegisteredExtensions();

    // A D-Bus session service "<name>.service" under DataHome()/dbus-1/services: the bus starts
    // executable with the arguments when a peer asks for the name. False for a name that is not a
    // well-known bus name, a program or argument that cannot stand on the Exec line, or a file
    // that cannot be written.
    static bool RegisterDBusService(std::u16string_view name, std::u16string_view executable,
                                    const std::vector<std::u16string>& arguments,
                                    std::u16string_view description);
    // True when the file is gone (also when it never existed).
    static bool UnregisterDBusService(std::u16string_view name);
    // Empty for a name that is not a well-known bus name.
    static std::u16string DBusServicePath(std::u16string_view name);

    // Where the registrations live.
    static std::u16string DesktopEntryPath();
    static std::u16string DataHome();

    // The desktop uses a dark colour scheme.
    static bool IsDarkMode();
    static int32_t GetSystemMetrics(int32_t index);
    // Families of fixed-pitch fonts, in the font database's order.
    static std::vector<std::u16string> FixedPitchFonts();
    // The machine's systemd/D-Bus id (32 hexadecimal digits); empty when the system has none.
    static std::u16string MachineId();

    // Shows the top-level window of hwnd, restores it when minimised and asks the window manager
    // to activate it.
    static void BringToFront(Hwnd hwnd);
};

}  // namespace plat

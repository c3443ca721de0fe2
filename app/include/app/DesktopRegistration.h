#pragma once

#include <string>
#include <string_view>

namespace vuna {

// What "/RegServer" and "/UnregServer", the settings editor and the first run tell the desktop
// about the program: the desktop entry with the session-file type, the log-file extensions it is
// offered for, and the bus services that start it for automation peers.

// One extension token: every "*" and blank removed, "." put in front; the case stays, so "*.log",
// "log" and ".log" give ".log" and "*.LOG" gives ".LOG".
std::u16string NormalizeExtension(std::u16string_view token);

// The bus services "Vuna.Application" and "Vuna.ScriptHost", which start executable with
// "/Automation"; false when one could not be written or removed.
bool UpdateServerRegistration(bool registering, const std::u16string& executable);

// The desktop entry and the session-file type.
bool RegisterSessionFileType(bool registering, const std::u16string& executable);

// Every extension of the text (blank-separated, as the setting RegisteredExtensions holds them)
// joins the desktop entry's types, or leaves them; extensions the text does not name stay.
bool RegisterLogFileTypes(std::u16string_view extensions, bool registering);

// The entry's "Open with" extensions follow the change from oldText to newText.
bool UpdateOpenWithRegistration(std::u16string_view oldText, std::u16string_view newText);

}  // namespace vuna

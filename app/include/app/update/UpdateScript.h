#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vuna {

// Where the files of an unpacked portable package go.
struct UpdateScriptFolders {
    std::u16string unpacked;  // the folder the package was unpacked into
    std::u16string programFolder;
    std::u16string userDataFolder;
    std::u16string commonDataFolder;
};

// A path as one shell word: in single quotes, each "'" written as "'\''", so that blanks, quotes,
// "$", back-quotes and line ends stay part of the name.
std::u16string ShellQuote(std::u16string_view path);

// The POSIX shell script that puts an unpacked portable package in place and starts the new
// program. listing holds the package's files relative to the unpacked folder ("vuna",
// "libx.so.1", "programdata/help/..."). Copies the program and its shared libraries of the
// package's top level, the help folder and both macro interface files that the package has, then
// runs the program.
std::u16string WriteUpdateScript(const std::vector<std::u16string>& listing,
                                 const UpdateScriptFolders& folders);

}  // namespace vuna

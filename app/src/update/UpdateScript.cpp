/*
 * Writes the shell script that copies an unpacked update into place and starts the program again.
 * The listing of unpacked entries decides which copy lines appear. They follow a short wait in a
 * fixed order: libraries, program, help, macro files, and last the start. Paths pass through
 * ShellQuote, so spaces and quotes in folder names stay part of the path.
 */
#include "app/update/UpdateScript.h"

#include <algorithm>

namespace vuna {
namespace {

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
    std::u16string out(folder);
    if (out.empty() || out.back() != u'/') out += u'/';
    out += name;
    return out;
}

// The program and the shared libraries it loads: "vuna", "*.so" and "*.so.<version>".
bool IsProgramFile(std::u16string_view name) {
    if (name == u"vuna") return true;
    // Searching from position 1 keeps a bare ".so" from counting as a library. "libx.so.1" matches
    // by the dot after ".so", while "libx.sorted" does not.
    for (size_t so = name.find(u".so", 1); so != name.npos; so = name.find(u".so", so + 1)) {
        const std::u16string_view rest = name.substr(so + 3);
        if (rest.empty() || rest.front() == u'.') return true;
    }
    return false;
}

// cp -f -- 'source' 'target folder/'
std::u16string CopyLine(std::u16string_view source, std::u16string_view targetFolder, bool recursive) {
    std::u16string folder(targetFolder);
    // With the trailing slash cp accepts the target only as a folder and cannot create a file of
    // that name.
    if (folder.empty() || folder.back() != u'/') folder += u'/';
    return std::u16string(recursive ? u"cp -Rf -- " : u"cp -f -- ") + ShellQuote(source) + u" " +
           ShellQuote(folder) + u"\n";
}

}  // namespace

std::u16string ShellQuote(std::u16string_view path) {
    std::u16string out = u"'";
    for (const char16_t c : path) {
        // A single quote cannot be written inside single quotes, so the text is closed, an escaped
        // quote added and the text reopened: it's becomes 'it'\''s'.
        if (c == u'\'') {
            out += u"'\\''";
        } else {
            out += c;
        }
    }
    out += u'\'';
    return out;
}

std::u16string WriteUpdateScript(const std::vector<std::u16string>& listing,
                                 const UpdateScriptFolders& folders) {
    std::vector<std::u16string> libraries;
    bool program = false;
    bool help = false;
    bool userMacros = false;
    bool commonMacros = false;
    for (const std::u16string& entry : listing) {
        // An entry with a slash lies in a subfolder and is no program file, whatever its name ends
        // in.
        if (entry.find(u'/') == entry.npos) {
            if (entry == u"vuna") {
                program = true;
            } else if (IsProgramFile(entry)) {
                libraries.push_back(entry);
            }
        }
        help = help || entry.starts_with(u"programdata/help/");
        userMacros = userMacros || entry == u"data/macros/Interfaces.cs";
        commonMacros = commonMacros || entry == u"programdata/macros/Interfaces.cs";
    }
    // Sorting makes the script independent of the order of the listing.
    std::sort(libraries.begin(), libraries.end());

    // The ending program must have let go of its files first.
    std::u16string script = u"sleep 1\n";
    for (const std::u16string& library : libraries)
        script += CopyLine(Join(folders.unpacked, library), folders.programFolder, false);
    if (program) script += CopyLine(Join(folders.unpacked, u"vuna"), folders.programFolder, false);
    // The folder's content, merged into the help folder that may exist already.
    if (help)
        script += CopyLine(Join(folders.unpacked, u"programdata/help/."),
                           Join(folders.commonDataFolder, u"help"), true);
    if (userMacros)
        script += CopyLine(Join(folders.unpacked, u"data/macros/Interfaces.cs"),
                           Join(folders.userDataFolder, u"macros"), false);
    if (commonMacros)
        script += CopyLine(Join(folders.unpacked, u"programdata/macros/Interfaces.cs"),
                           Join(folders.commonDataFolder, u"macros"), false);
    // With exec the program takes over the shell's process, so no shell stays behind waiting for
    // it.
    script += u"exec " + ShellQuote(Join(folders.programFolder, u"vuna")) + u"\n";
    return script;
}

}  // namespace vuna

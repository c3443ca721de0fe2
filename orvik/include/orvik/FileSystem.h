#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/CritSect.h"
#include "orvik/FileTime.h"
#include "orvik/OrvikApi.h"

// The library's file-system services: taking paths apart and testing them, file and folder
// operations, temporary files and file identities. All members are static.
//
// Paths are UTF-16 texts in the form of FilePathString ("/" separates, names are case-sensitive),
// taken as they stand: only setTempFolder and the names given to getTempFileName and guidFile go
// through FilePathString::changeDir (quotes, %NAME%). Names found on the disk are never expanded.
// Failures are reported by the result only (false, 0 or an empty text); nothing is logged.
class ORVIK_API FileSystem {
public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = default;
    FileSystem& operator=(const FileSystem&) { return *this; }
    FileSystem& operator=(FileSystem&&) noexcept { return *this; }

    // Folder constants for getSystemFolderPath, with their customary numbers. They map to the
    // XDG folders of the user.
    static constexpr int CSIDL_PERSONAL = 0x0005;          // XDG_DOCUMENTS_DIR
    static constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;  // XDG_DESKTOP_DIR
    static constexpr int CSIDL_APPDATA = 0x001a;           // XDG_CONFIG_HOME
    static constexpr int CSIDL_LOCAL_APPDATA = 0x001c;     // XDG_DATA_HOME
    static constexpr int CSIDL_COMMON_APPDATA = 0x0023;    // first of XDG_CONFIG_DIRS
    static constexpr int CSIDL_PROFILE = 0x0028;           // HOME
    static constexpr int CSIDL_FLAG_MASK = 0xff00;         // flag bits, ignored

    // --- Names and tests -------------------------------------------------------------------
    // Parts of the last element: name "a.tar.gz", title "a.tar", extension ".gz" (with the dot).
    static std::u16string getFileName(std::u16string_view path);
    static std::u16string getFileTitle(std::u16string_view path);
    static std::u16string getFileExtension(std::u16string_view path);
    // Everything up to and including the last "/"; empty for a bare name.
    static std::u16string getFileDirectory(std::u16string_view path);
    // A missing dot is added in front of a non-empty extension; an empty one removes the old.
    static std::u16string changeFileExtension(std::u16string_view path, std::u16string_view extension);
    // Appends text to the name in front of the extension: /x/a.log with _1 gives /x/a_1.log.
    static std::u16string extendFileName(std::u16string_view path, std::u16string_view text);
    // The folder names of the path (the last element counts as a file name and is left out).
    // With withDrive, the root is put in front: "/" for an absolute path, "" for a relative one.
    static std::vector<std::u16string> getPathAsArray(std::u16string_view path, bool withDrive);
    static bool endsWithSeparator(std::u16string_view text);
    // True for the root "/" (and "//").
    static bool isDriveOrNetworkRoot(std::u16string_view text);
    // True for a text with two leading separators and for paths in one of the folders that
    // setNetworkDrives named.
    static bool isNetworkPath(std::u16string_view path);
    // Folders (mount points) whose contents count as network paths, separated by ":"; empty for
    // none. Not locked: set it while no other thread calls isNetworkPath.
    static void setNetworkDrives(std::u16string_view folders);
    // A whole name against a wildcard mask, case-sensitive: only "*" (any run) and "?" (one
    // character) are special; "*" and "*.*" take every name.
    static bool matchesMask(std::u16string_view name, std::u16string_view mask);
    // A symbolic link (the link itself, not its target).
    static bool isLink(std::u16string_view path);
    // Both texts cleaned up as FilePathString does, then compared exactly; no file-system lookup,
    // no expansion, no ".." steps.
    static bool checkIdenticalPath(std::u16string_view a, std::u16string_view b);
    static bool checkIdenticalPaths(std::u16string_view a, std::u16string_view b);
    // Links are followed: a link to a regular file is a file.
    static bool existsFile(std::u16string_view path);
    static bool existsDir(std::u16string_view path);
    static std::u16string getCurrentDirectory();
    // One of the CSIDL_ constants; empty for an unknown one.
    static std::u16string getSystemFolderPath(int csidl);

    // --- File and folder operations --------------------------------------------------------
    // Creates every missing folder above path, not path itself. False for an empty path.
    static bool createDirsForFile(std::u16string_view path);
    static bool createDirectory(std::u16string_view path, bool withParents);
    // Copies content, mode and last-write time. A target that is an existing folder receives the
    // file under the source's name. Never copies a file onto itself.
    static bool copyFile(std::u16string_view source, std::u16string_view target, bool failIfExists);
    static bool copyFile(std::u16string_view sourceFolder, std::u16string_view targetFolder,
                         std::u16string_view fileName, bool failIfExists);
    // Copies source over target when no file is at the target or the contents differ (as
    // FileTools::compareFiles sees them); the result is that copy's, false when none was needed.
    // With removeSource the source is removed afterwards, but only when the target now holds its
    // content: never after a failed copy, and never when target and source are the same file.
    static bool replaceIfNotEqual(std::u16string_view target, std::u16string_view source, bool removeSource);
    // Copies the files that match pattern and, whole, the matching subfolders (not those whose name
    // begins with a dot). Symbolic links to folders are not descended. Always true.
    static bool copyDirectory(std::u16string_view target, std::u16string_view source,
                              std::u16string_view pattern, bool unused = false);
    // Copies the matching files and descends into the matching subfolders with the same pattern.
    // True when every copy succeeded; a failed copy does not stop the walk.
    static bool copyRecursive(std::u16string_view source, std::u16string_view target,
                              std::u16string_view pattern);
    // Copies folder + name over the target when the last-write times differ; true without copying
    // when they are equal (also when both files are missing).
    static bool updateFile(std::u16string_view sourceFolder, std::u16string_view targetFolder,
                           std::u16string_view fileName);
    // Removes everything inside the folder; the folder stays. Symbolic links are removed, never
    // followed, and a folder that is itself a link is refused. Stops with false at the first entry
    // that cannot be removed.
    static bool clearDirectory(std::u16string_view folder);
    static bool removeDirectory(std::u16string_view folder);
    static bool removeFile(std::u16string_view path);
    // Removes the files matching a wildcard path (folder/mask), with subfolders when asked.
    static bool removeFiles(std::u16string_view wildcardPath, bool withSubfolders);
    // Without overwrite an existing entry at newPath is never replaced; with it the replacement is
    // atomic.
    static bool rename(std::u16string_view oldPath, std::u16string_view newPath, bool overwrite);
    // Gives the owner the write permission; true when the file is writable afterwards.
    static bool makeWritable(std::u16string_view path);
    // Creates the folders, then writes the whole buffer; false when any write or the close fails.
    static bool saveFile(const std::string& bytes, std::u16string_view path);
    static bool saveFile(const std::vector<std::uint8_t>& bytes, std::u16string_view path);
    static bool saveFile(const void* data, std::uint64_t length, std::u16string_view path);
    // Sets the last-write time of an existing file to now; a missing file is left alone.
    static void touch(std::u16string_view path);
    // Sets last-access and last-write time (Linux keeps no settable creation time).
    static void setTimestamp(std::u16string_view path, std::uint64_t fileTime);
    // Last-write time as a file time count; 0 on failure.
    static std::uint64_t getFileTime(std::u16string_view path);
    static std::uint64_t getFileSize(std::u16string_view path);
    static std::uint64_t getFileSize(int fd);
    // Stores time and the low 32 bits of the size; false, with the outputs untouched, when the
    // time cannot be read.
    static bool getFileInfo(std::u16string_view path, FileTime& time, std::uint32_t& size);
    // The same with the whole 64-bit size, read with the time from one status of the file.
    static bool getFileInfo(std::u16string_view path, FileTime& time, std::uint64_t& size);
    static FileTime fileTimeFromUint64(std::uint64_t value);
    static std::uint64_t uint64FromFileTime(const FileTime& time);
    // The full target path of a symbolic link; any other path comes back unchanged; empty when the
    // link cannot be resolved.
    static std::u16string resolveLink(std::u16string_view path);
    // Opens the folder of the path (or the folder itself) in the desktop's file manager through
    // xdg-open, started with an argument vector; nothing is waited for or reported.
    static void showFileInExplorer(std::u16string_view path);

    // --- Temporary files and identities ----------------------------------------------------
    struct FileInfo {
        std::u16string versionText;
        std::int32_t versionMajor = 0;
        std::int32_t versionMinor = 0;
        std::int32_t versionBuild = 0;
        std::int32_t versionNumber = 0;  // major * 16777216 + minor * 65536 + build
    };

    // A folder that does not exist falls back to the default temporary folder. Always true.
    // Must not run while other threads take temporary names.
    static bool setTempFolder(std::u16string_view folder);
    // Makes sure a temporary folder is known and exists. The default is a private folder of the
    // user (mode 0700) under $TMPDIR or /tmp.
    static void checkTempFolder();
    static std::u16string getTempFolder();
    // prefix + number (at least digits digits) + extension for the first number 0..999 whose name
    // is free; the file is created empty (mode 0600) to reserve the name. Empty when none is free.
    static std::u16string getTempFileName(std::u16string_view prefix, std::u16string_view extension,
                                          int digits, bool registerFile);
    // The temporary folder joined with name; not created, not tested.
    static std::u16string getTempFileName(std::u16string_view name, std::u16string_view unused,
                                          bool registerFile);
    // The temporary folder joined with a new guidString and the extension (empty for none); the
    // file is created empty (mode 0600).
    static std::u16string getTempFileName(std::u16string_view extension, bool registerFile);
    // The registered names, which the caller now owns; the list is emptied.
    static std::vector<std::u16string> getTempFileList();
    // 32 upper-case hex digits of a random (version 4) GUID in memory order.
    static std::u16string guidString();
    static std::u16string guidFile(std::u16string_view folder);
    // 32 lower-case hex digits of the MD5 of last-write time and size (both 64-bit little endian);
    // empty when both are 0. Changes whenever time or size change, independent of name and content.
    static std::u16string getFileId(std::u16string_view path);
    // The version that a shared library carries in its file name (libx.so.8.2.0.1), links
    // resolved: highest 16-bit part first; 0 when there is none.
    static std::uint64_t getFileVersion(std::u16string_view path);
    // "a.b.c.d" of getFileVersion; "0.0.0.0" without version.
    static std::u16string getFileVersionString(std::u16string_view path);
    // The version of the module that holds address (a function or object of it; null names the
    // program), read from its file name as getFileVersion does. Empty fields without a version.
    static FileInfo getModuleInfo(const void* address);

private:
    static void registerTempFile(const std::u16string& path);

    static std::u16string m_netDrives;
    static std::u16string m_tempFolder;
    static std::vector<std::u16string> m_registeredTempFiles;
    static CritSect m_tempFileListLock;
    static CritSect m_tempFolderLock;
};

// Plain text versions of the run time's path split and join, with "/" as the separator. Linux
// has no drive, so the drive part is always empty. Each output may be null.
ORVIK_API void makepathLinux(std::u16string* out, std::u16string_view drive, std::u16string_view folder,
                             std::u16string_view name, std::u16string_view extension);
ORVIK_API void splitpathLinux(std::u16string_view path, std::u16string* drive, std::u16string* folder,
                              std::u16string* name, std::u16string* extension);

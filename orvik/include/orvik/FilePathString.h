#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/OrvikApi.h"

// A file or folder path as UTF-16 text, kept in one canonical form and moved like a shell's
// current folder. Pure text work: nothing here touches the file system, apart from reading
// environment variables for %NAME% references.
//
// Canonical form (after construction from a text and after every assignment):
//  - "/" is the separator; a backslash is an ordinary character of a name;
//  - runs of "/" collapse into one, and a trailing "/" is removed, except for the root "/";
//  - a URL text (one that holds "://") keeps its slashes; only one trailing "/" is removed.
// A leading "/" makes a path absolute. The empty text is a valid, empty path.
//
// changeDir appends a relative argument as given, so it may leave a trailing or doubled "/"
// that the argument brought; only assignment and absolute arguments run the clean-up.
class ORVIK_API FilePathString {
public:
    FilePathString() = default;
    FilePathString(const FilePathString& other) = default;
    FilePathString(FilePathString&& other) noexcept = default;
    // A null text gives the empty path.
    FilePathString(const char16_t* text);        // NOLINT: implicit by design, paths are texts
    FilePathString(const std::u16string& text);  // NOLINT
    FilePathString(std::u16string_view text, bool expand = false);
    // With expand set, %NAME% references are expanded and parent steps resolved after the clean-up.
    // base is assigned; s1..s4 follow by changeDir only when s1 is given. A null base gives the
    // empty path.
    FilePathString(const char16_t* base, const char16_t* s1, const char16_t* s2 = nullptr,
                   const char16_t* s3 = nullptr, const char16_t* s4 = nullptr);
    virtual ~FilePathString() = default;

    FilePathString& operator=(const FilePathString& other);
    FilePathString& operator=(FilePathString&& other) noexcept;
    FilePathString& operator=(const char16_t* text);  // null empties the path
    FilePathString& operator=(const std::u16string& text);
    FilePathString& operator=(std::u16string_view text);

    // Moves the path by one argument: a quoted text, %NAME% references, an absolute path (which
    // replaces the path), ".." steps, "." and names. False only when a ".." step cannot be taken
    // (at the root "/"); the steps before it stay applied and the rest of the argument is dropped.
    bool changeDir(std::u16string_view arg);
    FilePathString& operator<<(std::u16string_view arg);
    FilePathString& operator+=(std::u16string_view arg);
    FilePathString operator+(std::u16string_view arg) const;
    FilePathString getRelative(std::u16string_view arg) const;

    // Removes the last element. "/x" goes back to "/"; a relative name to the empty path; a path of
    // ".." steps grows by one more. False, with the path unchanged, at the root "/".
    bool goBack();
    // Replaces the path by its form relative to base ("./x", "../x", "." for the base itself).
    // Paths that share nothing (an absolute and a relative one) stay unchanged.
    void makeRelative(std::u16string_view base);
    // Expands %NAME% references of the held text and cleans the end again when anything changed.
    void replaceEnvironmentStrings();

    const char16_t* c_str() const { return m_path.c_str(); }
    operator const std::u16string&() const { return m_path; }
    operator std::u16string_view() const { return m_path; }
    std::uint64_t size() const { return m_path.size(); }
    bool isEmpty() const { return m_path.empty(); }

    // Exact comparison: names are case-sensitive.
    bool operator==(const FilePathString& other) const { return m_path == other.m_path; }
    bool operator!=(const FilePathString& other) const { return m_path != other.m_path; }

    // The form the operating system takes; on Linux it is the held text itself.
    std::u16string getWindowsPath() const { return m_path; }

    bool isAbsolute() const { return isAbsolute(m_path); }
    static bool isAbsolute(std::u16string_view text);
    // Two leading separators, as a typed server path; the held form never has them.
    bool isNetworkPath() const { return isNetworkPath(m_path); }
    static bool isNetworkPath(std::u16string_view text);
    // A non-empty text without a separator after its first character ("/", "/srv", "abc").
    bool isRoot() const;
    // The empty path, "." and the root "/".
    bool isRootPath() const;
    static bool isUrlPath(std::u16string_view text);
    static bool isPathDivider(char16_t c) { return c == u'/'; }
    // Linux has one root instead of drive letters: 0 for an absolute path, else -1.
    static int getDriveIndex(std::u16string_view text);
    // The first element of the path ("srv" of "/srv/share/x"); a text without separator whole.
    static std::u16string rootName(std::u16string_view text);
    // The elements after the root, empty ones included; the stretch after the last separator is
    // always added (one empty name for the empty text or a trailing separator).
    static std::vector<std::u16string> getNames(std::u16string_view text);
    // An empty path moved by a and b, then by each of c, d, e that is not empty.
    static std::u16string combine(std::u16string_view a, std::u16string_view b, std::u16string_view c = {},
                                  std::u16string_view d = {}, std::u16string_view e = {});
    // The separator step of the clean-up. "/" is already the separator of Linux, so the text stays
    // as it is; kept so that callers written for the clean-up steps read the same.
    static void normalize(std::u16string& text);

private:
    void assign(std::u16string_view text);
    bool changeDirDepth(std::u16string_view arg, int depth);
    static void cleanupEnd(std::u16string& text);
    static void resolveBackDots(std::u16string& text);
    static bool replaceEnvironmentValues(std::u16string& text);

    std::u16string m_path;
};

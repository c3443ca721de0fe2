#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orvik/OrvikApi.h"

// Completion of a path while it is typed: the subfolders (and, when asked for, the files) of the
// folder the text points into, those whose path begins with the text, and the longest beginning
// they share. The folder is read again only when the typed text moves to another folder.
// A path field derives from it and reads the fields after each checkUpdate.
class ORVIK_API PathAdvice {
public:
    PathAdvice(const PathAdvice&) = default;
    PathAdvice(PathAdvice&&) = default;
    PathAdvice& operator=(const PathAdvice&) = default;
    PathAdvice& operator=(PathAdvice&&) = default;
    ~PathAdvice() = default;

protected:
    explicit PathAdvice(bool listFiles);

    // Brings the suggestions and the advice up to date for the typed text; a relative text is
    // taken relative to the folder of the previous call. Always false.
    bool checkUpdate(const char16_t* typed);

    bool m_listFiles;
    // The longest common beginning of the suggestions (letters A-Z compared ignoring case),
    // spelt as in the first one.
    std::u16string m_advice;
    std::u16string m_folder;  // the folder held in m_folders and m_files
    bool m_reload = true;
    // Full paths: matching folders with a "/" at the end (true), then matching files (false).
    std::vector<std::pair<std::u16string, bool>> m_suggestions;
    std::vector<std::u16string> m_folders;
    std::vector<std::u16string> m_files;

private:
    void readFolder();
};

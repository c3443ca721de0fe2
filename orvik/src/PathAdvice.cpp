#include "orvik/PathAdvice.h"

#include "orvik/NameCompare.h"
#include "orvik/FileFind.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"

namespace {

char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c; }

}  // namespace

PathAdvice::PathAdvice(bool listFiles) : m_listFiles(listFiles) {}

void PathAdvice::readFolder() {
    m_suggestions.clear();
    m_folders.clear();
    m_files.clear();
    // Only an absolute folder that is there is read: a relative one would be read against
    // whatever the process's current folder happens to be.
    if (!FilePathString::isAbsolute(m_folder)) return;
    if (!FileSystem::existsDir(m_folder) && !FileSystem::isDriveOrNetworkRoot(m_folder)) return;
    Orvik::FileFind finder;
    finder.listFolder(m_folder, true, m_listFiles);
    for (std::uint64_t i = 0; i < finder.size(); ++i) {
        const bool isFolder = (finder.getFileInfo(i)->attributes & Orvik::FileFind::attributeDirectory) != 0;
        (isFolder ? m_folders : m_files).push_back(finder.path(i));
    }
}

bool PathAdvice::checkUpdate(const char16_t* typed) {
    struct ReloadDone {
        bool& reload;
        ~ReloadDone() { reload = false; }
    } done{m_reload};

    const std::u16string_view text(typed != nullptr ? typed : u"");
    // A server path has no listing here; the path clean-up would turn it into a local one.
    if (FilePathString::isNetworkPath(text)) {
        m_folder.clear();
        m_folders.clear();
        m_files.clear();
        m_suggestions.clear();
        m_advice.clear();
        return false;
    }
    FilePathString path;
    path.changeDir(m_folder);
    path.changeDir(text);
    FilePathString folder = path;
    folder.replaceEnvironmentStrings();
    const std::u16string typedPath = folder;
    if (!FileSystem::getFileName(text).empty()) folder.changeDir(u"..");

    const std::u16string_view folderText = folder;
    if (m_reload || folderText != m_folder) {
        m_folder = folderText;
        readFolder();
    }

    m_suggestions.clear();
    for (const std::u16string& f : m_folders) {
        if (OrvikNames::startsWithNoCase(f, typedPath)) m_suggestions.emplace_back(f + u"/", true);
    }
    for (const std::u16string& f : m_files) {
        if (OrvikNames::startsWithNoCase(f, typedPath)) m_suggestions.emplace_back(f, false);
    }

    m_advice.clear();
    if (m_suggestions.size() == 1) {
        m_advice = m_suggestions.front().first;
    } else if (m_suggestions.size() > 1 && !m_suggestions.front().first.empty()) {
        const std::u16string& head = m_suggestions.front().first;
        for (std::size_t i = 0; i < head.size(); ++i) {
            bool common = true;
            for (std::size_t k = 1; k < m_suggestions.size() && common; ++k) {
                const std::u16string& a = m_suggestions[k - 1].first;
                const std::u16string& b = m_suggestions[k].first;
                common = a.size() > i && b.size() > i && lowerAscii(a[i]) == lowerAscii(b[i]);
            }
            if (!common) break;
            m_advice.push_back(head[i]);
        }
    }
    return false;
}

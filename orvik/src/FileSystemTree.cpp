/*
 * Keeps a list of root entries, filled from the mount snapshot and extended by shares and further
 * sources, and resolves typed or stored paths against it. A lookup splits the path into elements,
 * picks a root by the first one and leaves the rest to that root; a server path no root can
 * resolve is translated to its local mount and looked up again. Suggestions walk down the children
 * for all but the last element and match that one in the folder reached. Icon indexes are cached
 * by file extension in a static map that all trees share.
 */
#include "orvik/FileSystemTree.h"

#include <climits>

#include "orvik/NameCompare.h"
#include "orvik/DriveEntry.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/MountTable.h"
#include "orvik/ShareEntry.h"
#include "orvik/SplitString.h"

std::map<std::u16string, int> FileSystemTree::m_loadedExtensions;

namespace {

// Built on first use, so a provider may be set during static initialisation whatever the order of
// the source files.
FileSystemTree::IconProvider& iconProvider() {
    static FileSystemTree::IconProvider provider;
    return provider;
}

bool isServerPath(std::u16string_view text) { return text.size() >= 2 && text[0] == u'/' && text[1] == u'/'; }

// Path elements below a root. Linux takes "a//b" for "a/b", so empty elements are dropped.
std::vector<std::u16string> elementsOf(std::u16string_view text) {
    return splitString(text, u"/", INT_MAX, true);
}

}  // namespace

FileSystemTree::FileSystemTree() {
    // The sources of the mount snapshot in place of drive letters; the root "/" comes first.
    const std::shared_ptr<const Orvik::MountTable> mounts = Orvik::MountTable::current();
    // The index equals the entry's position in m_rootEntries; addSource continues the count with
    // the current size.
    int index = 0;
    for (const Orvik::MountSource& source : mounts->sources())
        m_rootEntries.push_back(std::make_shared<DriveEntry>(source, index++));
}

bool FileSystemTree::addShare(const char16_t* name, bool verify) {
    // A name with a slash would span several path elements, while find compares just the first one
    // with a root.
    if (name == nullptr || *name == 0 || std::u16string_view(name).find(u'/') != std::u16string_view::npos)
        return false;
    auto entry = std::make_shared<ShareEntry>(name);
    // A root with the same element, case ignored, counts as success, so adding a share twice
    // leaves one entry. This test comes before the mount check, which an existing root therefore
    // skips.
    for (const Ptr& root : m_rootEntries) {
        if (OrvikNames::equalsNoCase(root->path_element(), entry->path_element())) return true;
    }
    // Linux browses no servers: verifying means the server has a mount.
    if (verify && !Orvik::MountTable::current()->isHostMounted(name)) return false;
    m_rootEntries.push_back(std::move(entry));
    return true;
}

bool FileSystemTree::addSource(const Orvik::MountSource& source) {
    for (const Ptr& root : m_rootEntries) {
        if (root->path() == source.root) return false;
    }
    m_rootEntries.push_back(std::make_shared<DriveEntry>(source, static_cast<int>(m_rootEntries.size())));
    return true;
}

void FileSystemTree::removeShare(const char16_t* name) {
    if (name == nullptr) return;
    const std::u16string_view wanted(name);
    for (auto it = m_rootEntries.begin(); it != m_rootEntries.end(); ++it) {
        // The name must match in case as well, unlike in addShare, and roots of other types are
        // passed over.
        if ((*it)->type() == eShare && wanted == (*it)->name()) {
            m_rootEntries.erase(it);
            return;
        }
    }
}

FileSystemTree::Ptr FileSystemTree::find(const char16_t* path) {
    if (path == nullptr) return nullptr;
    const std::u16string_view text(path);
    // The first element has to look like a root's path_element: "//srv/data/x" becomes "//srv",
    // "data", "x", and "/usr/lib" becomes "/", "usr", "lib". A relative path gives null.
    std::vector<std::u16string> elements;
    if (isServerPath(text)) {
        elements = elementsOf(text.substr(2));
        if (elements.empty()) return nullptr;
        elements.front().insert(0, u"//");
    } else if (!text.empty() && text.front() == u'/') {
        elements = elementsOf(text.substr(1));
        elements.insert(elements.begin(), u"/");
    } else {
        return nullptr;
    }
    for (const Ptr& root : m_rootEntries) {
        if (!OrvikNames::equalsNoCase(root->path_element(), elements.front())) continue;
        if (elements.size() == 1) return root;
        // A root that matches but lacks the rest does not end the search; later roots still get
        // their turn. The 1 is the index of the first element below the root.
        if (Ptr found = root->find(elements, 1)) return found;
    }
    // A server path that no server root holds is looked up at its mounted share.
    if (isServerPath(text)) {
        const std::u16string local = Orvik::MountTable::current()->resolveNetworkPath(text);
        if (!local.empty()) return find(local.c_str());
    }
    return nullptr;
}

void FileSystemTree::clear() {
    for (const Ptr& root : m_rootEntries) root->clear();
}

std::vector<FileSystemTree::Ptr> FileSystemTree::getSuggestions(const char16_t* typed, bool folders,
                                                                bool files) {
    if (typed == nullptr) return {};
    const std::u16string_view text(typed);
    Ptr root;
    std::u16string absolute;
    // It is 0 for local paths and 1 for server paths, where the server's name comes first in the
    // list. "/usr/li" gives "usr", "li" and walks through "usr"; "//srv/da" gives "srv", "da" and
    // matches "da" directly below the share.
    std::size_t first = 0;  // the first element below the root
    if (isServerPath(text)) {
        const std::u16string_view rest = text.substr(2);
        const std::u16string_view server = rest.substr(0, rest.find(u'/'));
        for (const Ptr& r : m_rootEntries) {
            if (r->type() == eShare && OrvikNames::equalsNoCase(r->name(), server)) {
                root = r;
                break;
            }
        }
        // Normalised as an absolute path, the server is its first element.
        absolute = u"/";
        absolute.append(rest);
        first = 1;
    } else if (!text.empty() && text.front() == u'/') {
        for (const Ptr& r : m_rootEntries) {
            if (r->type() == eDrive) {
                root = r;
                break;
            }
        }
        absolute = text;
    }
    if (!root) return {};

    // Expands %NAME% references and resolves ".." steps, as a typed path means them.
    FilePathString normalised;
    normalised.changeDir(absolute);
    const std::vector<std::u16string> elements = elementsOf(normalised);
    // Without an element below the root, as for "/" or "//srv", there is nothing to match.
    if (elements.size() < first + 1) return {};

    Ptr current = root;
    for (std::size_t i = first; i + 1 < elements.size(); ++i) {
        Ptr next;
        for (const Ptr& child : current->children()) {
            if (OrvikNames::equalsNoCase(child->name(), elements[i])) {
                next = child;
                break;
            }
        }
        if (!next) return {};
        current = std::move(next);
    }
    return current->getMatches(elements.back(), folders, files);
}

std::vector<FileSystemTree::SuggestionPath> FileSystemTree::getSuggestionPaths(const char16_t* typed,
                                                                               bool folders, bool files) {
    std::vector<SuggestionPath> paths;
    for (const Ptr& entry : getSuggestions(typed, folders, files))
        paths.emplace_back(entry->path(), entry->type());
    return paths;
}

FileInfoEx FileSystemTree::registerIcon(const std::u16string& path) {
    FileInfoEx info;
    const std::u16string extension = FileSystem::getFileExtension(path);
    auto cached = m_loadedExtensions.find(extension);
    if (isServerPath(path)) {
        if (cached != m_loadedExtensions.end()) info.networkIconIndex = cached->second;
        return info;
    }
    if (cached == m_loadedExtensions.end()) {
        int index = -1;
        const IconProvider& provider = iconProvider();
        // A failed request is not cached, so the next file with this extension asks the provider
        // again. Server paths never get here: they use an index that a local file has already
        // loaded, or none.
        if (!provider || !provider(path, index)) return info;
        cached = m_loadedExtensions.emplace(extension, index).first;
    }
    info.iconIndex = cached->second;
    return info;
}

void FileSystemTree::setIconProvider(IconProvider provider) { iconProvider() = std::move(provider); }

#include "dialogs/PathSuggestions.h"

#include <algorithm>

#include "orvik/DebugMessenger.h"
#include "orvik/FilePathString.h"
#include "orvik/MountTable.h"
#include "orvik/NameCompare.h"

namespace vuna {

std::vector<SuggestItem> GetSuggestions(FileSystemTree& tree, std::u16string_view typed,
                                        std::u16string_view currentFolder, bool includeFolders,
                                        bool includeFiles) {
    std::u16string text(typed);
    if (FilePathString::isNetworkPath(text)) {
        // No network browsing: a server path counts only through its mounted share.
        std::u16string local = Orvik::MountTable::current()->resolveNetworkPath(text);
        if (local.empty()) return {};
        if (text.back() == u'/') local += u'/';
        text = std::move(local);
    }
    FilePathString path;
    path.changeDir(text);
    path.replaceEnvironmentStrings();
    const std::u16string search = text.empty() ? std::u16string(u"*.*") : text;
    if (!path.isAbsolute()) {
        if (currentFolder.empty()) return {};
        path = currentFolder;
        path.changeDir(search);
    }
    if (search.back() == u'/') path.changeDir(u"*.*");
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (log.getLevel() > 2) log.writeMessage(u"Getting suggests for %s", path.c_str());

    const std::vector<FileSystemTree::SuggestionPath> candidates =
        tree.getSuggestionPaths(path.c_str(), includeFolders, includeFiles);
    std::vector<SuggestItem> items;
    items.reserve(candidates.size());
    for (const auto& [candidate, kind] : candidates)
        items.push_back({candidate, kind == eDirectory ? kFolderIcon : kDocumentIcon, false});
    std::sort(items.begin(), items.end(), [](const SuggestItem& a, const SuggestItem& b) {
        if (a.image != b.image) return a.image < b.image;
        const int order = OrvikNames::compareNoCase(a.text, b.text);
        return order != 0 ? order < 0 : a.text < b.text;
    });
    return items;
}

std::u16string GetCommonPrefix(std::u16string_view typed, const std::vector<SuggestItem>& list) {
    if (list.size() < 2) return {};
    const std::u16string& first = list.front().text;
    size_t n = first.size();
    for (size_t j = 1; j < list.size(); ++j) {
        const std::u16string& other = list[j].text;
        size_t common = 0;
        while (common < n && common < other.size() &&
               OrvikNames::foldCase(first[common]) == OrvikNames::foldCase(other[common]))
            ++common;
        n = common;
    }
    // The popup's list may still belong to an older text: it completes only what was typed.
    if (n <= typed.size() || !OrvikNames::startsWithNoCase(first, typed)) return {};
    return first.substr(0, n);
}

std::u16string GetTypedPath(std::u16string_view text, std::u16string_view currentFolder) {
    FilePathString path;
    if (!FilePathString::isAbsolute(text)) path.changeDir(currentFolder);
    path.changeDir(text);
    return path.c_str();
}

}  // namespace vuna

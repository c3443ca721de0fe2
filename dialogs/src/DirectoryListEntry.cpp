/*
 * A node of the folder tree. It owns its children through shared pointers and refers to its parent
 * by a plain pointer, so a parent must outlive its children. Child folders are read from the file
 * system entry once, when first asked for.
 */
#include "dialogs/DirectoryListEntry.h"

#include <algorithm>

namespace vuna {

DirectoryListEntry::DirectoryListEntry(FileSystemEntry::Ptr folderEntry, DirectoryListEntry* parentEntry)
    : parent(parentEntry), folder(std::move(folderEntry)) {
    if (folder) {
        sortKey = folder->name();
        for (char16_t& c : sortKey) {
            // Only ASCII letters are folded, so other letters still sort by case.
            if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
        }
    }
}

void DirectoryListEntry::LoadChildren() {
    if (childrenLoaded) return;
    if (folder) {
        children.clear();
        for (const FileSystemEntry::Ptr& child : folder->children()) {
            if (child->type() == eDirectory)
                children.push_back(std::make_shared<DirectoryListEntry>(child, this));
        }
        std::sort(children.begin(), children.end(), [](const Ptr& a, const Ptr& b) {
            // Names that differ only in ASCII case get a fixed order by their real spelling:
            // "Docs" comes before "docs".
            if (a->sortKey != b->sortKey) return a->sortKey < b->sortKey;
            return std::u16string_view(a->folder->name()) < std::u16string_view(b->folder->name());
        });
    }
    // Set even without a folder or with no children found, so an empty result is not looked up
    // again.
    childrenLoaded = true;
}

bool DirectoryListEntry::HasChildren() {
    LoadChildren();
    return !children.empty();
}

void DirectoryListEntry::Toggle() {
    expanded = !expanded;
    if (expanded) LoadChildren();
}

void DirectoryListEntry::BuildPath(FilePathString& path) const {
    std::vector<const DirectoryListEntry*> chain;
    for (const DirectoryListEntry* e = this; e; e = e->parent) chain.push_back(e);
    // Names are joined as they are: changeDir would expand a folder named "%HOME%" or unquote one
    // named with quotes.
    std::u16string text = path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!(*it)->folder) continue;
        const std::u16string_view element = (*it)->folder->path_element();
        // An absolute element replaces what was collected so far. A root "/home/me" followed by
        // "docs" gives "/home/me/docs", whatever the path held before.
        if (!element.empty() && element.front() == u'/') {
            text = element;
        } else {
            if (!text.empty() && text.back() != u'/') text += u'/';
            text += element;
        }
    }
    path = text;
}

std::u16string DirectoryListEntry::GetName() const { return folder ? folder->name() : u""; }

std::u16string DirectoryListEntry::GetDisplayName() const { return folder ? folder->displayName() : u""; }

}  // namespace vuna

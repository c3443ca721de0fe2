#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/FileSystemTree.h"
#include "toolkit/SuggestControl.h"

namespace vuna {

// Icon resources of the open dialog's lists and suggestions.
constexpr int32_t kFolderIcon = 10097;
constexpr int32_t kOpenFolderIcon = 10098;
constexpr int32_t kDocumentIcon = 10240;
constexpr int32_t kSourceIcon = 10357;
constexpr int32_t kFavoritesIcon = 10359;

// The open dialog's suggestions for a typed folder or file path: a relative text is taken from
// currentFolder (the folder pane's), "%NAME%" references are expanded, a trailing "/" lists the
// whole folder and "//host/share/..." goes through its mounted share. Folders first, then the
// rest, each in alphabetical order ignoring case (exact text on ties).
std::vector<SuggestItem> GetSuggestions(FileSystemTree& tree, std::u16string_view typed,
                                        std::u16string_view currentFolder, bool includeFolders,
                                        bool includeFiles);
// What Tab completes in the path edit: the common beginning of the listed suggestions, in the first
// one's case, when it is longer than typed and begins with it ignoring case; else "".
std::u16string GetCommonPrefix(std::u16string_view typed, const std::vector<SuggestItem>& list);
// The path the file-name field's text names: an absolute text as it is, else from currentFolder.
std::u16string GetTypedPath(std::u16string_view text, std::u16string_view currentFolder);

}  // namespace vuna

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vuna {

// How the favourite-set editor asks for files: the start text (a path or pattern) and whether
// the dialog offers the favourite sets as a source; the chosen paths in the dialog's order, none
// on Cancel. Until the program's own open dialog is installed, the standard open dialog answers.
using FavoriteFileChooser =
    std::function<std::vector<std::u16string>(std::u16string_view start, bool favorites)>;

// An empty chooser brings the standard open dialog back.
void SetFavoriteFileChooser(FavoriteFileChooser chooser);
std::vector<std::u16string> ChooseFavoriteFiles(std::u16string_view start, bool favorites);
// The standard dialog: several files that must exist, starting in the start text's folder (or
// the text itself when it names a folder).
std::vector<std::u16string> ChooseFavoriteFilesWithStandardDialog(std::u16string_view start);

}  // namespace vuna

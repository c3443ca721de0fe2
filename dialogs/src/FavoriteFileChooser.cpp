/*
 * Asks the user for one or more files, through an installed chooser if there is one and otherwise
 * through the standard open dialog.
 */
#include "dialogs/FavoriteFileChooser.h"

#include <utility>

#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "platform/controls/FileDialog.h"

namespace vuna {
namespace {

// Created empty on first use; while it is empty the standard dialog answers.
FavoriteFileChooser& Slot() {
    static FavoriteFileChooser chooser;
    return chooser;
}

}  // namespace

std::vector<std::u16string> ChooseFavoriteFilesWithStandardDialog(std::u16string_view start) {
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Open;
    request.title = u"Open file";
    request.filter = u"All files|*.*|";
    request.flags = plat::OFN_ALLOWMULTISELECT | plat::OFN_FILEMUSTEXIST | plat::OFN_PATHMUSTEXIST |
                    plat::OFN_EXPLORER | plat::OFN_HIDEREADONLY;
    if (!start.empty()) {
        if (FileSystem::existsDir(start)) {
            request.initialFolder = std::u16string(start);
        } else {
            // A start that is no existing folder is taken as a file: its parent becomes the folder
            // shown and the start itself fills the name field.
            FilePathString folder(std::u16string(start).c_str());
            folder.changeDir(u"..");
            request.initialFolder = folder.c_str();
            request.fileName = std::u16string(start);
        }
    }
    plat::FileDialogAnswer answer;
    if (!plat::FileDialog::Run(request, answer)) return {};
    return answer.files;
}

void SetFavoriteFileChooser(FavoriteFileChooser chooser) { Slot() = std::move(chooser); }

// The favorites flag reaches only an installed chooser; the standard dialog has no use for it.
std::vector<std::u16string> ChooseFavoriteFiles(std::u16string_view start, bool favorites) {
    if (Slot()) return Slot()(start, favorites);
    return ChooseFavoriteFilesWithStandardDialog(start);
}

}  // namespace vuna

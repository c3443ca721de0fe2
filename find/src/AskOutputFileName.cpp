/*
 * Runs the platform's file dialog and returns the first chosen file, or an empty text when the
 * dialog is cancelled or answers with no file.
 */
#include "find/AskOutputFileName.h"

#include "orvik/FileSystem.h"
#include "platform/controls/FileDialog.h"

namespace vuna {

std::u16string AskOutputFileName(std::u16string_view defaultExtension, std::u16string_view defaultName,
                                 plat::Hwnd owner, bool askOverwrite, std::u16string_view folder,
                                 std::u16string_view title, std::u16string_view buttonText) {
    // The folder of the last choice; user-interface thread only, like every dialog.
    static std::u16string lastFolder;
    (void)buttonText;
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Open;
    request.owner = owner;
    request.title = title;
    // A folder given by the caller wins; otherwise the dialog starts where the last successful
    // choice was made.
    request.initialFolder = folder.empty() ? lastFolder : std::u16string(folder);
    request.fileName = defaultName;
    std::u16string extension(defaultExtension);
    // "*.txt" becomes "txt"; an extension given without the "*." is used as it is.
    if (extension.starts_with(u"*.")) extension.erase(0, 2);
    request.defaultExtension = extension;
    request.filter = u"All Files (*.*)|*.*|";
    if (askOverwrite) request.flags |= plat::OFN_OVERWRITEPROMPT;
    plat::FileDialogAnswer answer;
    if (!plat::FileDialog::Run(request, answer) || answer.files.empty()) return {};
    // Reached only after a choice, so a cancelled dialog keeps the remembered folder.
    lastFolder = ::FileSystem::getFileDirectory(answer.files.front());
    return answer.files.front();
}

}  // namespace vuna

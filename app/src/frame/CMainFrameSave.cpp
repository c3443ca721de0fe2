// The save dialog the views ask for.
#include "app/frame/CMainFrame.h"
#include "platform/controls/FileDialog.h"

namespace vuna {

// Fills a save request, runs the dialog over the frame and returns the first path of the answer.
// The proposed name and the start folder are taken as the caller gives them.
std::optional<std::u16string> CMainFrame::ChooseSaveFile(const std::u16string& title,
                                                         const std::u16string& filter,
                                                         const std::u16string& storageKey,
                                                         const std::u16string& defaultExtension,
                                                         const std::u16string& proposedName,
                                                         const std::u16string& folder) {
    (void)storageKey;
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Save;
    request.owner = GetHwnd();
    request.title = title;
    request.initialFolder = folder;
    request.fileName = proposedName;
    request.defaultExtension = defaultExtension;
    // "Name (patterns)" becomes the dialog's pair of name and patterns.
    const size_t open = filter.rfind(u'(');
    // Searching from the end skips parentheses inside the name: "Text (old) (*.txt;*.log)" yields
    // the patterns "*.txt;*.log", and the request gets "Text (old) (*.txt;*.log)|*.txt;*.log|". A
    // filter without parentheses falls back to "*.*".
    const size_t close = filter.rfind(u')');
    const std::u16string patterns =
        open != std::u16string::npos && close > open ? filter.substr(open + 1, close - open - 1) : u"*.*";
    request.filter = filter + u"|" + patterns + u"|";
    request.flags = plat::OFN_EXPLORER | plat::OFN_ENABLESIZING | plat::OFN_HIDEREADONLY;
    plat::FileDialogAnswer answer;
    // A cancelled dialog and an answer without files look the same to the caller.
    if (!plat::FileDialog::Run(request, answer) || answer.files.empty()) return std::nullopt;
    return answer.files.front();
}

}  // namespace vuna

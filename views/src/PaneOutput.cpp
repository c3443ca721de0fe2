#include "views/PaneOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "orvik/BufferedOutputFile.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"

namespace vuna {

bool CopyPaneText(const std::u16string& text, bool append, plat::Hwnd owner) {
    if (text.empty()) {
        return false;
    }
    return Orvik::ClipboardHelper::copyString(text, append, owner ? uint64_t(owner.ToLParam()) : 0);
}

bool AskOutputFileName(plat::Hwnd owner, std::u16string& path) {
    plat::FileDialogRequest request;
    request.kind = plat::FileDialogRequest::Kind::Save;
    request.owner = owner;
    request.title = u"Save file";
    request.fileName = u"Output.txt";
    request.defaultExtension = u"txt";
    request.filter = u"Text files (*.txt)|*.txt|";
    request.flags = plat::OFN_OVERWRITEPROMPT | plat::OFN_PATHMUSTEXIST | plat::OFN_HIDEREADONLY;
    plat::FileDialogAnswer answer;
    if (!plat::FileDialog::Run(request, answer) || answer.files.empty() || answer.files.front().empty()) {
        return false;
    }
    path = answer.files.front();
    return true;
}

bool SaveTextAsUtf8(plat::Hwnd owner, const std::u16string& path, const std::u16string& text) {
    const std::string target = Orvik::toUtf8(path);
    const std::string temporary = target + ".part-" + std::to_string(::getpid());
    std::string bytes = "\xEF\xBB\xBF";
    Orvik::appendUtf8(bytes, text);
    std::string reason;
    {
        BufferedOutputFile file(Orvik::fromUtf8(temporary), false);
        StreamCloseInfo info;
        if (file.write(bytes.data(), 1, bytes.size()) != bytes.size()) {
            reason = "out of memory";
        } else if (file.close(&info, false); !info.written) {
            reason = std::strerror(errno);
        }
    }
    if (reason.empty() && std::rename(temporary.c_str(), target.c_str()) != 0) {
        reason = std::strerror(errno);
    }
    if (reason.empty()) {
        return true;
    }
    ::unlink(temporary.c_str());
    plat::MessageBox(owner, u"The file could not be written:\n" + path + u"\n" + Orvik::fromUtf8(reason),
                     u"Save file", plat::MB_OK | plat::MB_ICONERROR);
    return false;
}

bool SavePaneText(plat::Hwnd owner, const std::u16string& text) {
    if (text.empty()) {
        return true;
    }
    std::u16string path;
    if (!AskOutputFileName(owner, path)) {
        return true;
    }
    return SaveTextAsUtf8(owner, path, text);
}

}  // namespace vuna

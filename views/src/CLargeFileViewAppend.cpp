/*
 * Joins further files to the one a view shows, and steps between the numbered parts of a split
 * file. Both ways of appending start from the view's own file and end in RunAppend, which merges
 * the list in a progress task and shows the result as derived content. The stepping commands only
 * post a message; OpenNextSplitFile works out the neighbour's name from the current one and
 * requests it if it exists.
 */
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/VirtualLineFile.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "ViewSupport.h"
#include "views/CLargeFileView.h"
#include "views/RunWithProgress.h"
#include "views/ViewDialogs.h"
#include "views/ViewMessages.h"

namespace vuna {

using viewsupport::FlagScope;

bool CLargeFileView::RunAppend(const std::vector<std::u16string>& files) {
    if (!m_originalFile || files.size() < 2) {
        return false;
    }
    BackToOrigin();
    ProgressTask<std::unique_ptr<VirtualLineFile>> task;
    task.caption = u"Append files...";
    task.showDelay = 500;
    const VirtualLineFile* original = m_originalFile;
    std::unique_ptr<VirtualLineFile> joined =
        RunWithProgress(task, [original, &files](std::atomic<uint16_t>* progress, std::atomic<bool>* cancel) {
            return VirtualLineFile::CreateMergedFile(*original, files, progress, cancel);
        });
    // A null result ends here, after BackToOrigin has run: whatever that call undid is not put
    // back.
    if (!joined) {
        return false;
    }
    ShowDerivedContent(std::move(joined), kContentAppended, eSave_Translated, {}, {});
    UpdateToolbar();
    return true;
}

void CLargeFileView::AppendMoreFiles() {
    if (!m_originalFile || !RequireSavedChanges()) {
        return;
    }
    ViewDialogs* dialogs = GetViewDialogs();
    if (!dialogs) {
        return;
    }
    std::optional<std::vector<std::u16string>> files;
    {
        // The focused window may be destroyed while the dialog is up, so its handle is checked
        // again before it gets the focus back.
        const plat::Hwnd focus = plat::GetFocus();
        // The current line may move while the dialog is up: the other views stay where they are.
        FlagScope holdBack(m_inSyncReceive, true);
        files = dialogs->ChooseAppendFiles({Orvik::fromUtf8(m_originalFile->GetPath())});
        if (focus && plat::IsWindow(focus)) {
            plat::SetFocus(focus);
        }
    }
    // One entry leaves nothing to join. The block above has ended by now, so the sync flag is no
    // longer held during the append.
    if (files && files->size() >= 2) {
        RunAppend(*files);
    }
}

bool CLargeFileView::AppendFile(const std::u16string& path) {
    FilePathString expanded(path);
    expanded.replaceEnvironmentStrings();
    const std::u16string file = expanded;
    if (!m_originalFile || !FileSystem::existsFile(file)) {
        return false;
    }
    // The view's own file stays first, as with the command; the join would drop it otherwise.
    RunAppend({Orvik::fromUtf8(m_originalFile->GetPath()), file});
    return true;
}

// Keeps the text before the last underscore and counts the number after it up or down, wrapping at
// both ends. With 12 parts, "data_07" gives "data_08" and "data_11" gives "data_00"; going back
// from "data_00" gives "data_11". An empty result means there is no neighbour.
std::u16string CLargeFileView::NeighbourPartName(const std::u16string& fileName, int32_t splitCount,
                                                 bool next) {
    if (splitCount < 1) {
        return {};
    }
    const std::u16string title = FileSystem::getFileTitle(fileName);
    const std::u16string extension = FileSystem::getFileExtension(fileName);
    const size_t last = title.rfind(u'_');
    if (last == std::u16string::npos) {
        return {};
    }
    // A part that is no number reads as 0.
    int64_t number = 0;
    for (size_t i = last + 1; i < title.size() && title[i] >= u'0' && title[i] <= u'9'; ++i) {
        // The cap keeps a long run of digits from overflowing; a number that large then wraps to 0
        // below.
        number = std::min<int64_t>(number * 10 + (title[i] - u'0'), int64_t(1) << 40);
    }
    number += next ? 1 : -1;
    if (number < 0) {
        number = splitCount - 1;
    } else if (number >= splitCount) {
        number = 0;
    }
    // Parts count from 0, so 10 parts still need one digit and 100 need two.
    const int width = splitCount <= 10 ? 1 : splitCount <= 100 ? 2 : 3;
    std::u16string digits = Orvik::fromUtf8(std::to_string(number));
    if (digits.size() < size_t(width)) {
        digits.insert(0, size_t(width) - digits.size(), u'0');
    }
    return title.substr(0, last) + u"_" + digits + extension;
}

bool CLargeFileView::OpenNextSplitFile(bool next) {
    if (m_contentState == kContentRemoved || m_contentState == kContentSelectionKept || !m_recentFile.get() ||
        !m_originalFile) {
        return false;
    }
    const std::u16string name = FileSystem::getFileName(std::u16string(m_recentFile.getCurrentPath()));
    const std::u16string neighbour = NeighbourPartName(name, m_recentFile.getSplitCount(), next);
    if (neighbour.empty()) {
        return false;
    }
    const std::u16string path =
        FilePathString::combine(Orvik::fromUtf8(m_originalFile->GetPath()), u"..", neighbour);
    if (!FileSystem::existsFile(path)) {
        return false;
    }
    // The pointer refers to a local string and holds only until this method returns.
    RequestOpenFile(plat::PackPointer<plat::LParam>(const_cast<char16_t*>(path.c_str())));
    return true;
}

void CLargeFileView::NextSplitFile() {
    if (IsWindow()) {
        plat::PostMessage(GetHwnd(), OpenNextMessageId(), 1, 0);
    }
}

void CLargeFileView::PreviousSplitFile() {
    if (IsWindow()) {
        plat::PostMessage(GetHwnd(), OpenNextMessageId(), 0, 0);
    }
}

}  // namespace vuna
